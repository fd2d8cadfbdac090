// The service offer's treatment dialog over the demo scenario, on the
// headless screen with the demo data's fonts, texts and pictures.
#include <gtest/gtest.h>

#include "game/turn/MonthTask.h"
#include "orders/answer/OrderShoguuDlg.h"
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
