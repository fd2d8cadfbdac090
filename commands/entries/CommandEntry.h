// The player's command front-end: the task through which the player decides
// one command of the acting force or corps. It says whether the command may
// be given now and why not (CanRun, FormatRefusal), runs the command's order
// dialog and, when the player confirms, makes the command's executor, which
// runs as the front-end's child. One class per command the player can give.
#pragma once

#include "game/turn/CommandBase.h"

class CChiikiBuildingData;
class CPersonList;

class CCommandEntry : public CCommandBase {
public:
    // Refusal messages the base knows.
    static constexpr int kGarrisonConfused = 5999; // F3
    static constexpr int kFacilityEngaged = 6000; // F4
    static constexpr int kNoOfficersLeft = 5970; // F5
    static constexpr int kTrialStoryRefused = 6126; // F2

    CCommandEntry(CTask* parent, int commandType, CForceData* actor)
        : CCommandBase(parent, commandType, actor)
    {
    }

    // The view remembers its centre, the command's one try runs (its order
    // dialog inside CreateExecutor), and the view goes back to the
    // remembered centre when it was scrolled far away meanwhile.
    void Step() override;
    // The actor is valid and the player's own (literal notes otherwise).
    int CanRun() override;
    // The text of a known refusal or explanation id; empty for any other.
    void FormatRefusal(CString& text, int messageId) override;

    // The standard checks on a target facility, in order: F1 the facility
    // is valid (refused without a message), F2 (only with refuseTrialStory)
    // no trial-story game, F3 its garrison is not confused, F4 it is not
    // engaged, F5 the officers there who have not acted this month fill
    // officers and are not none. True when all hold.
    bool CheckTargetFacility(CChiikiBuildingData* facility, CPersonList& officers, bool refuseTrialStory = false);
    // F1 to F4 alone, and F5 alone on a facility that passed them: for the
    // commands that look for something else between them.
    bool CheckFacilityOpen(CChiikiBuildingData* facility, bool refuseTrialStory);
    bool CheckOfficersLeft(CChiikiBuildingData* facility, CPersonList& officers);
};
