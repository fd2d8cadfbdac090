// 建設 as the player gives it by clicks in one command phase (see
// RoadConstruction), and the works unit it formed as the run goes on; then
// 進軍 of that unit in a later command phase (see RoadReorder).
#pragma once

#include "platform/win32/Types.h"
#include "tests/road/RoadClicks.h"
#include "tests/road/RoadRun.h"

class COrderKensetsuDlg;
class COrderKousakuDlg;
class COrderShingunDlg;
class CUnitData;

class CRoadKensetsuClicks : public CRoadOrderClicks {
public:
    using CRoadOrderClicks::CRoadOrderClicks;

    // Answers the command menu, the party (its person list and the works
    // list), the site on the map and the policy. Where the order cannot go
    // on, every stage is cancelled and the run notes it.
    bool Poll() override;
    // Once the order is given: the works unit the first chosen officer
    // serves in, at the first call, and its square at every call while it
    // stands on its works order.
    void NoteUnit();
    const RoadConstruction& GetResult() const { return m_result; }

protected:
    // The force's city other than the ruler's: its officers and troops are
    // not the other orders'.
    CChiikiBuildingData* ActingFacility(CForceData* force) override;

private:
    void AnswerParty(COrderKensetsuDlg& party);
    // The works list: the row of the 陣.
    bool AnswerWorksList(CVornListDlg& list);
    void AnswerSite(COrderKousakuDlg& site);

    RoadConstruction m_result;
    POINT m_sitePoint {-1, -1};
};

class CRoadKousakuShingunClicks : public CRoadOrderClicks {
public:
    CRoadKousakuShingunClicks(
        CHeadlessBackend& backend, std::vector<std::string>& dialogs, const CRoadKensetsuClicks& construction)
        : CRoadOrderClicks(backend, dialogs)
        , m_construction(construction)
    {
    }

    // Clicks the works unit where the view shows it alone.
    bool Start(CMainmapView& view, CForceData* force) override;
    // Answers the unit's menu (進軍), the target on the map (an own facility
    // near the unit, clicked twice) and the policy.
    bool Poll() override;
    // Once the order is given: the unit's order as the turn found it.
    void NoteOrder();
    const RoadReorder& GetResult() const { return m_result; }

private:
    void AnswerTarget(COrderShingunDlg& pick);

    const CRoadKensetsuClicks& m_construction;
    RoadReorder m_result;
    CUnitData* m_unit = nullptr;
    // The unit's row in the menu that asks which object the click meant,
    // when the click picked others as well; -1 none.
    int m_chooserRow = -1;
};
