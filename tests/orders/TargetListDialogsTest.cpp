// The program's list side of the pickers: the candidates open in the list
// dialog of their kind with its map button and the caller's purpose page; a
// picked row is the choice, the map button hands the choice back to the map,
// an empty list opens nothing.
#include "orders/unit/TargetListDialogs.h"

#include "orders/base/OrderUnitDlg.h"
#include "panels/list/ListKinds.h"

#include "panels/list/VornListDlg.h"
#include "tests/orders/MapPickFixture.h"
#include "tests/ui/DialogKitFixture.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"

namespace {

class TargetListDialogsTest : public PickingWorldFixture {
protected:
    // Sends the command to the first list dialog that runs its modal loop
    // and records what it showed.
    int Run(const TargetListRequest& request, int command, CGameData*& chosen)
    {
        CHookedClock clock;
        CScopedClock scoped(&clock);
        clock.onSleep = [&](ULONGLONG) {
            auto* d = DynamicDowncast<CVornListDlg>(CWnd::FromHandle(::GetActiveWindow()));
            if (!d || !(d->GetModalFlags() & CDialog::kContinueModal))
                return;
            if (++m_sleeps == 1) {
                CGameDataList rows;
                m_rows = d->GetRows(rows, 4); // every row in display order
                m_mapButton = d->HasMapButton();
                m_page = d->GetPage(0);
                ::SendMessage(d->m_hWnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
            } else if (m_sleeps > 200) {
                d->EndModalLoop(99);
            }
        };
        CListDialogTargetRunner runner;
        return runner.RunTargetList(request, chosen);
    }

    int m_sleeps = 0;
    int m_rows = -1;
    bool m_mapButton = false;
    const ListPage* m_page = nullptr;
};

TEST_F(TargetListDialogsTest, ThePickedRowIsTheChoiceAndTheMapButtonHandsTheChoiceBack)
{
    ASSERT_FALSE(m_units.IsEmpty());
    TargetListRequest request;
    request.kind = kTargetListUnits;
    request.rows = &m_units;
    CGameData* chosen = nullptr;
    EXPECT_EQ(Run(request, CGameListDlg::kFirstRow, chosen), 1);
    EXPECT_EQ(m_rows, m_units.GetCount());
    EXPECT_TRUE(m_mapButton);
    EXPECT_TRUE(m_units.Contains(chosen));

    m_sleeps = 0;
    EXPECT_EQ(Run(request, CVornListDlg::kMapButton, chosen), kTargetListMapButton);
    EXPECT_EQ(chosen, nullptr);
}

TEST_F(TargetListDialogsTest, TheAreasOpenInTheAreaListOnTheCallersPage)
{
    CChiikiBuildingList places;
    for (CGameDataList::Position pos = m_facilities.GetHeadPosition(); pos;)
        if (auto* place = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos)))
            places.Add(place);
    TargetListRequest request;
    request.kind = kTargetListAreas;
    request.rows = &places;
    request.extra = &kAreaPageSearch;
    CGameData* chosen = nullptr;
    EXPECT_EQ(Run(request, CGameListDlg::kFirstRow, chosen), 1);
    EXPECT_EQ(m_page, &kAreaPageSearch);
    EXPECT_TRUE(m_mapButton);
    EXPECT_TRUE(places.Contains(chosen));
}

TEST_F(TargetListDialogsTest, ARequestWithoutRowsOrOfAnotherKindOpensNothing)
{
    TargetListRequest request;
    request.kind = kTargetListFacilities;
    request.rows = &m_facilities;
    request.filter = [](CGameData*) -> BOOL { return FALSE; };
    CGameData* chosen = nullptr;
    EXPECT_EQ(Run(request, CGameListDlg::kFirstRow, chosen), kTargetListMapButton) << "every row filtered out";
    request.filter = nullptr;
    request.kind = 5;
    EXPECT_EQ(Run(request, CGameListDlg::kFirstRow, chosen), 2) << "no picker lists this kind";
    EXPECT_EQ(m_sleeps, 0) << "no dialog ran";
}

} // namespace
