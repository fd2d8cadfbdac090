// The service offer's treatment dialog over the demo scenario, on the
// headless screen with the demo data's fonts, texts and pictures.
#include <gtest/gtest.h>

#include "orders/answer/OrderShoguuDlg.h"
#include "tests/orders/SortieFixture.h"
#include "tests/support/ImageDiff.h"
#include "ui/message/MissingMessages.h"

namespace {

using ShoguuDemoTest = SortieDemoFixture;

} // namespace

TEST_F(ShoguuDemoTest, TheServiceOfferShowsTheOfficerAndItsTwoAnswersAndMissesNoText)
{
    CMissingMessages missing;
    COrderShikanShoguuDlg dialog(Officer(1));
    ASSERT_TRUE(Open(dialog));
    dialog.OnTick();
    DrawAlone(dialog);
    EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, "shikan_offer_demo"));
    for (const CMissingMessages::Entry& m : missing.Messages())
        ADD_FAILURE() << "no text for message " << m.number;
}
