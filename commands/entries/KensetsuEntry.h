// The front-end of 建設 (construction of field works): officers leave a
// facility with soldiers to build a works on a site of the map. It decides
// in three stages, one order dialog a step: the party and the kind of
// works, the site (with an optional relay square) on the map, and the
// party's policy. Cancelling the site forgets it and goes back to the
// party; cancelling the policy goes back to the site, which is kept;
// cancelling the party ends the command.
#pragma once

#include "commands/entries/SortieEntries.h"
#include "world/lists/MapLists.h"

class CKensetsuEntry : public CDeployEntry {
public:
    static constexpr int kCommandIndex = 10;
    static constexpr int kExplanation = 5937;
    static constexpr int kNoSite = 5936;
    static constexpr int kNoFunds = 5889;
    static constexpr int kStageSite = 1002;
    static constexpr int kStagePolicy = 1003;
    static constexpr int kStageExecute = 1004;
    // The kind whose cost the party must at least be able to pay.
    static constexpr int kCheapestKind = 10;

    CKensetsuEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* facility);
    // The facility is valid and not confused (a battle does not stop it),
    // some vacant slot may take a works, officers are left, the garrison has
    // troops and the corps can pay for the cheapest works.
    int CanRun() override;
    // Once it has ended (stages 0 to 2) it also clears the main map's
    // pointer pictures, which the site dialog puts on the map.
    void Step() override;
    void FormatRefusal(CString& text, int messageId) override;

    // The vacant slots in whose regions a works may be built.
    const CChiikiBuildingList& GetSites() const { return m_sites; }

protected:
    bool RunStage(int stage) override;

private:
    bool CheckSites();
    bool CheckFunds();

    CChiikiBuildingList m_sites;
};
