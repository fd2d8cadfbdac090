// The answer and title dialogs over the demo scenario, on the headless
// screen with the demo data's fonts, texts and pictures.
#include <gtest/gtest.h>

#include <vector>

#include "game/turn/MonthTask.h"
#include "orders/answer/OrderShoguuDlg.h"
#include "orders/person/OrderShakuiDlg.h"
#include "tests/orders/SortieFixture.h"
#include "tests/support/ImageDiff.h"
#include "tests/ui/DialogKitFixture.h"
#include "ui/message/MissingMessages.h"
#include "world/records/ForceData.h"
#include "world/store/WorldStore.h"

namespace {

using ShoguuDemoTest = SortieDemoFixture;

// A task to hang the month task under.
class CRootTask : public CTask {
public:
    CRootTask()
        : CTask(static_cast<CGameDoc*>(nullptr))
    {
    }
    void Step() override { }
};

} // namespace

// Person 41 waits free in city 5; the city is made the player's and the
// person keen: the month's offer opens the dialog, 允諾 enlists him.
TEST_F(ShoguuDemoTest, TheMonthsServiceOfferToThePlayerOpensTheDialogAndAcceptingEnlistsTheOfficer)
{
    CMissingMessages missing;
    CForceData* player = GetForceByIndex(0);
    CCityData* town = GetCityByIndex(5);
    CPersonData* free = GetPersonByIndex(41);
    ASSERT_EQ(free->GetStatus(), kPersonFree);
    ASSERT_EQ(free->GetBase(), town);
    player->SetPlayerControlled(true);
    if (CForceData* owner = town->GetCorps(); IsGameObjectValid(owner))
        owner->RemoveCity(town);
    player->AddCity(town);
    free->SetCompatibility(player->GetRuler()->GetCompatibility());
    free->SetLoyaltyTo(150, player);
    const int today = GetGameProgress().GetDayCount();
    GetWorldHeader().startDayCount = today - 720;
    InstallTreatmentDialogs();
    int opened = 0;
    bool pictureMatches = false;
    CHookedClock clock;
    CScopedClock scoped(&clock);
    clock.onSleep = [&](ULONGLONG) {
        auto* d = DynamicDowncast<COrderShikanShoguuDlg>(CWnd::FromHandle(::GetActiveWindow()));
        if (!d || !(d->GetModalFlags() & CDialog::kContinueModal) || d->IsClosing())
            return;
        ++opened;
        d->OnTick();
        DrawAlone(*d);
        pictureMatches = ImageDiff().FrameMatches(m_backend, "shikan_offer_month_demo");
        ::SendMessage(d->m_hWnd, WM_COMMAND, kOrderExecuteId, 0);
    };
    CRootTask root;
    CMonthTask month(&root);
    month.CheckFreePersonOffers();
    WithdrawTreatmentDialogs();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(pictureMatches);
    EXPECT_EQ(free->GetStatus(), kPersonOfficer);
    EXPECT_EQ(free->GetBase(), town);
    for (const CMissingMessages::Entry& m : missing.Messages())
        ADD_FAILURE() << "no text for message " << m.number;
}

// The change table's row marks drawn with the demo data's fonts: a mark
// changes the pixels right of the name column, and the two marks differ.
TEST_F(ShoguuDemoTest, TheTitleTablesRowMarksDrawTheirPictures)
{
    CShakuiTable table;
    table.SetSize(504, 248);
    table.SetLayout(CShakuiTable::kRows, 2);
    table.SetColumnBoundary(0, 80);
    // The area of row 0's mark, relative to the table's corner at (100, 100).
    const int left = 100 + table.ColumnWidth(0) + 3, top = 100 + CVornParamTable::kFirstRowBelowHeader;
    auto drawn = [&](int mark) {
        table.SetRowMark(0, mark);
        GetBackBuffer()->Fill(0);
        table.Draw(100, 100, RECT {0, 0, 1024, 768});
        std::vector<WORD> pixels;
        for (int y = top; y < top + 20; ++y)
            for (int x = left; x < left + 20; ++x)
                pixels.push_back(*reinterpret_cast<WORD*>(GetBackBuffer()->PixelAddress(x, y)));
        return pixels;
    };
    const std::vector<WORD> none = drawn(CShakuiTable::kNoMark);
    const std::vector<WORD> up = drawn(CShakuiTable::kPromotion);
    const std::vector<WORD> down = drawn(CShakuiTable::kDemotion);
    EXPECT_NE(up, none);
    EXPECT_NE(down, none);
    EXPECT_NE(up, down);
}
