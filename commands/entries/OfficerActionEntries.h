// The officer action front-ends given at a clicked facility: 召來 (summon
// officers of the other own facilities to it). CanRun gathers the
// candidates (or names the refusal), CreateExecutor runs the order dialog
// on them and builds the executor with the player's choice.
#pragma once

#include "commands/entries/CommandEntry.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"

// The own garrison facilities the facility's commands reach, the facility
// itself left out: those of the acting corps when the facility's corps is
// led by someone other than the ruler (or by nobody), else those of the
// acting force.
int FillOwnGarrisonFacilities(CChiikiBuildingList& list, CChiikiBuildingData* facility, CForceData* actor);

class CYobiyoseEntry : public CCommandEntry {
public:
    static constexpr int kCommandIndex = 21;
    static constexpr int kNoOtherFacility = 6059;
    static constexpr int kNoFacilityAtPeace = 6060;
    static constexpr int kNobodyToSummon = 6062;
    static constexpr int kExplanation = 6064;

    CYobiyoseEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* destination)
        : CCommandEntry(parent, kCommandIndex, actor)
        , m_destination(destination)
    {
    }
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;
    CTask* CreateExecutor() override;
    const CPersonList& GetCandidates() const { return m_candidates; }

private:
    CPersonList m_candidates;
    CChiikiBuildingData* m_destination;
};
