// The stages of the command front-ends that send or order a unit, as a test
// answers them: every order dialog from one script, written down with what
// it was given, and the application's yes-no questions from another.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "commands/DeployExec.h"
#include "commands/entries/OrderDialogs.h"
#include "world/records/MapObjectData.h"
#include "platform/mfc/WinApp.h"
#include "tests/support/ScriptedBoxes.h"
#include "world/lists/GameDataList.h"
#include "world/records/JinkeiData.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

// Stands in for the order dialogs: while a RecordingStages object lives, it is the installed
// IOrderDialogs, so a command that opens a dialog lands in one of its overrides. An override words
// its arguments as a line of text and hands that to Next, which logs it and takes the next answer.
// Only a confirmed answer fills the plan or choice, from fixed values or from fields the test set
// beforehand; otherwise both stay as they came in.
inline std::string IdOf(CGameData* object)
{
    return object ? std::to_string(object->GetId()) : "none";
}

// Answers the stages' dialogs from one script (cancel when it runs out) and
// writes down each stage with what it was given.
class RecordingStages : public IOrderDialogs {
public:
    // The former dialogs are kept and put back on destruction. Two such objects must therefore die
    // in reverse order of creation, or the later restore would install a pointer to a dead one.
    RecordingStages() { m_previous = SetOrderDialogs(this); }
    ~RecordingStages() override { SetOrderDialogs(m_previous); }

    int RunShutsujinDialog(CChiikiBuildingData*, const CGameDataList& candidates, CHoushinKetteiData& plan) override
    {
        return MakeUp("make-up", candidates, plan);
    }
    int RunYusouDialog(CChiikiBuildingData*, const CGameDataList& candidates, CHoushinKetteiData& plan) override
    {
        return MakeUp("transport", candidates, plan);
    }
    int RunShingunDialog(CMapObjectData*, const CGameDataList& candidates, int mode, ShingunChoice& choice) override
    {
        // The text is built before Target overwrites the choice, so it shows the preselection:
        // mode 0 with no target gives "target 0 none".
        return Target("target " + std::to_string(mode) + " " + IdOf(choice.target), candidates, choice);
    }
    int RunShingunRetreatDialog(
        CMapObjectData*, const CGameDataList& candidates, CSquareData* destination, ShingunChoice& choice) override
    {
        return Target("target towards " + IdOf(destination), candidates, choice);
    }
    int RunShutsujinHoushinDialog(CHoushinKetteiData& plan) override { return Policy("policy", plan); }
    int RunYusouHoushinDialog(CHoushinKetteiData& plan) override { return Policy("transport policy", plan); }
    int RunKensetsuDialog(CChiikiBuildingData*, const CGameDataList& candidates, CHoushinKetteiData& plan) override
    {
        const int answer = MakeUp("works make-up", candidates, plan);
        if (answer == kOrderDialogConfirmed)
            plan.buildingKind = worksKind;
        return answer;
    }
    int RunKousakuDialog(CChiikiBuildingData*, const CChiikiBuildingList&, CHoushinKetteiData& plan) override
    {
        // Logs the site that came in, not siteAnswer, because the text is made before the plan
        // changes.
        const int answer = Next("site " + std::to_string(plan.buildingKind) + " " + IdOf(plan.site));
        if (answer == kOrderDialogConfirmed) {
            plan.site = siteAnswer;
            plan.relay = relay;
        }
        return answer;
    }
    int RunKensetsuHoushinDialog(CHoushinKetteiData& plan) override
    {
        // Taken before the answer is read, so the site is recorded even when the policy is
        // cancelled.
        site = plan.site;
        return Policy("works policy", plan);
    }

    std::deque<int> answers;
    std::vector<std::string> stages;
    CMapObjectData* target = nullptr;
    CSquareData* relay = nullptr;
    // Stays -1 until a target stage runs, which tells "never asked" from an empty list, 0.
    int offered = -1;
    CSquareData* site = nullptr; // the site the works policy was given
    int worksKind = 6; // the kind the works make-up chooses
    CSquareData* siteAnswer = nullptr; // the site the site stage chooses

private:
    int Next(const std::string& stage)
    {
        // Logged before the script is checked, so a stage that finds no answer left still appears
        // in the log.
        stages.push_back(stage);
        if (answers.empty())
            return kOrderDialogCancelled;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int Target(const std::string& stage, const CGameDataList& candidates, ShingunChoice& choice)
    {
        offered = candidates.GetCount();
        const int answer = Next(stage);
        if (answer == kOrderDialogConfirmed) {
            choice.target = target;
            choice.relay = relay;
        }
        return answer;
    }
    int MakeUp(const std::string& stage, const CGameDataList& candidates, CHoushinKetteiData& plan)
    {
        const int answer = Next(stage);
        if (answer == kOrderDialogConfirmed) {
            // Emptied first so that a make-up confirmed again after a step back still leaves one
            // officer, not two.
            plan.officers.RemoveAll();
            plan.officers.Add(candidates.GetHead());
            plan.formation = GetJinkeiByIndex(12);
            plan.secondFormation = GetJinkeiByIndex(24);
            plan.troops = 800;
        }
        return answer;
    }
    int Policy(const std::string& stage, CHoushinKetteiData& plan)
    {
        const int answer = Next(stage);
        if (answer == kOrderDialogConfirmed) {
            plan.attackOnApproach = TRUE;
            plan.retreatAllowed = TRUE;
            plan.pursuitAllowed = FALSE;
            plan.fieldOrderKind = TRUE;
            plan.departureDelay = 2;
        }
        return answer;
    }
    IOrderDialogs* m_previous = nullptr;
};

using ScriptedBoxes = ScriptedBoxesOn<CWinApp>;
