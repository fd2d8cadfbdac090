// The map's value bars and tinted facility parts, drawn into a back buffer of
// their own from synthetic pictures.
#include "tests/ui/DrawableFixture.h"

#include <climits>
#include <cstring>

#include "framework/draw/VisualObject.h"
#include "map/display/MapDisplayData.h"
#include "map/display/MapInfoPictures.h"
#include "map/display/MapSprites.h"
#include "tests/ui/KitDrawFixture.h"
#include "ui/font/VornText.h"

namespace {

// Frame 74 x 12 of index 10 (style 0); segments 68 x 6 of 20, 21, 22.
class BarTest : public DrawableTest {
protected:
    // Every picture has a colour of its own, so one pixel tells which was drawn. The numbers do
    // not follow the order of the segments: 395 is the second (21) and 394 the third (22).
    void SetUp() override
    {
        ASSERT_TRUE(m_pictures.AddFilled(390, 74, 12, 10));
        ASSERT_TRUE(m_pictures.AddFilled(392, 68, 6, 20));
        ASSERT_TRUE(m_pictures.AddFilled(395, 68, 6, 21));
        ASSERT_TRUE(m_pictures.AddFilled(394, 68, 6, 22));
    }
    // The colour a drawn bar shows inside its segments at (x, y + 3 + 1).
    WORD Inside(int x) const { return At(100 + 3 + x, 200 + 4); }
    // The buffer is cleared before each drawing, so a pixel read afterwards cannot come from the
    // phase drawn before.
    void Draw(CMapInfoBarDIB& bar)
    {
        Clear();
        bar.Draw(100, 200, kAll);
    }
};

TEST_F(BarTest, TheStateFollowsTheValueAt20And40PercentOfTheMaximum)
{
    // (value, maximum, state, fill width)
    const int cases[][4] = {{19, 100, 2, 13}, {20, 100, 1, 13}, {39, 100, 1, 26}, {40, 100, 0, 27}, {100, 100, 0, 68},
        {150, 100, 0, 68}, {0, 0, 0, 0}, {-1, 0, 2, 0}, {5, 0, 0, 0}, {INT_MAX, INT_MAX, 0, 68},
        {INT_MAX / 2, INT_MAX, 0, 34}, {INT_MAX / 10, INT_MAX, 2, 7}, {INT_MIN, 100, 2, 0}};
    // One bar takes all the rows in turn, so SetValue must replace the state and width of the row
    // before completely.
    CMapInfoBarDIB bar;
    ASSERT_TRUE(bar.Setup(100, 100, 0, 0));
    // The width is a share of the 68 pixels of a segment: 40 of 100 gives 27.2, so 27. A value
    // above the maximum stops at 68, a maximum of 0 gives 0, and the INT_MAX rows fail if 68 times
    // the value is formed in 32 bits.
    for (const auto& c : cases) {
        bar.SetValue(c[0], c[1], FALSE);
        EXPECT_EQ(bar.GetState(), c[2]) << c[0] << "/" << c[1];
        EXPECT_EQ(bar.GetFillWidth(), c[3]) << c[0] << "/" << c[1];
    }
}

TEST_F(BarTest, NormalBarsAreSteadyLowOnesPulseAndCriticalOnesCrossFade)
{
    CMapInfoBarDIB bar;
    ASSERT_TRUE(bar.Setup(40, 100, 0, 0));
    Draw(bar);
    EXPECT_EQ(Inside(0), Colour(20));
    // 40 of 100 fills 27 pixels, so column 26 is the last one filled and column 27 the first of
    // bare frame.
    EXPECT_EQ(Inside(26), Colour(20));
    EXPECT_EQ(Inside(27), Colour(10)) << "the frame beyond the fill";

    bar.SetValue(20, 100, TRUE);
    Draw(bar);
    EXPECT_EQ(Inside(0), Colour(20)) << "phase 0: the pulse is off";
    bar.Advance(4);
    Draw(bar);
    EXPECT_EQ(Inside(0), Colour(21)) << "phase 4: the second segment at full strength";

    // The phase was 4 after the last Advance. Setting the value brings it back to 0, as at phase 4
    // a critical bar would already show the third segment.
    bar.SetValue(19, 100, TRUE);
    Draw(bar);
    EXPECT_EQ(Inside(0), Colour(20)) << "phase 0: the first segment alone";
    bar.Advance(4);
    Draw(bar);
    EXPECT_EQ(Inside(0), Colour(22)) << "phase 4: the third segment alone";
    bar.Advance(4);
    Draw(bar);
    EXPECT_EQ(Inside(0), Colour(20)) << "the phase runs round in eight";
}

TEST_F(BarTest, NeighbouringBarsStartOutOfStep)
{
    CMapInfoBarDIB a, b;
    ASSERT_TRUE(a.Setup(10, 100, 0, 1));
    ASSERT_TRUE(b.Setup(10, 100, 0, 2));
    // The last argument of Setup spaces the start phases 11 apart. The phase runs round in eight,
    // so 11 and 22 stand at 3 and 6 of the cycle and neighbours do not pulse together.
    EXPECT_EQ(a.GetPhase(), 11);
    EXPECT_EQ(b.GetPhase(), 22);
    CMapInfoBarDIB missing;
    EXPECT_FALSE(missing.Setup(10, 100, 1, 0)) << "style 1's frame is not registered";
}

TEST_F(BarTest, ATintDrawsThePartInTheModeOfItsStrongestBit)
{
    ASSERT_TRUE(m_pictures.AddFilled(5663, 20, 10, 40));
    CVisualObject object;
    CVornMapBuildingData record;
    // The object keeps a pointer to the record and no copy, so the record must stay alive as long
    // as the object uses it.
    ASSERT_TRUE(SetupBuildingObject(&object, &record, 5663, POINT {5, 6}, 1234, 0, 0, 0x40200400));
    auto* sprite = DynamicDowncast<CBuildingSprite>(object.GetSprite());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(object.m_nKey, kDisplayKindBuilding);
    EXPECT_EQ(object.m_pOwner, &record);
    EXPECT_EQ(object.m_z, 1234);
    EXPECT_EQ(sprite->GetTintedMode(), 0u);
    Clear();
    sprite->Draw(0, 0, kAll);
    const WORD plain = At(1, 1);
    EXPECT_EQ(plain, Colour(40));

    // SetTint reports whether the tint changed, so setting a bit that is already set returns
    // FALSE.
    EXPECT_TRUE(sprite->SetTint(kTintHighlight, TRUE));
    EXPECT_FALSE(sprite->SetTint(kTintHighlight, TRUE)) << "no change";
    EXPECT_EQ(sprite->GetTintedMode(), 0xF5FBDE08u);
    // The bits add up but one mode is drawn: dimmed wins over highlighted, and candidate, set
    // next, wins over both.
    EXPECT_TRUE(sprite->SetTint(kTintDimmed, TRUE));
    EXPECT_EQ(sprite->GetTintedMode(), 0xF7842108u) << "dimmed goes before highlighted";
    EXPECT_TRUE(sprite->SetTint(kTintCandidate, TRUE));
    EXPECT_EQ(sprite->GetTintedMode(), 0xF3FFFF08u);
    Clear();
    sprite->Draw(0, 0, kAll);
    EXPECT_NE(At(1, 1), plain) << "tinted";
    EXPECT_EQ(sprite->m_blendMode, 0u) << "the sprite's own mode is kept";
    // Hiding goes before tinting: with all three tints still set, nothing may be drawn.
    sprite->m_blendMode |= BLEND_HIDDEN;
    Clear();
    sprite->Draw(0, 0, kAll);
    EXPECT_TRUE(Untouched(1, 1));
    EXPECT_FALSE(SetupBuildingObject(&object, &record, 5664, POINT {0, 0}, 0, 0, 0, 0)) << "an unregistered picture";
}

} // namespace

namespace {

class InfoPictureTest : public KitDrawFixture {
protected:
    void SetUp() override
    {
        KitDrawFixture::SetUp();
        ASSERT_TRUE(m_pictures.AddFilled(390, 74, 12, 10));
        // The segments share one colour because these tests read the bar's state and width and not
        // its pixels.
        for (int picture : {392, 394, 395})
            ASSERT_TRUE(m_pictures.AddFilled(picture, 68, 6, 20));
        // The icon's number less 1200 gives a colour index that fits a byte, 41 for picture 1241.
        for (int icon : {1241, 1242, 1253})
            ASSERT_TRUE(m_pictures.AddFilled(icon, 12, 12, static_cast<BYTE>(icon - 1200)));
    }
};

TEST_F(InfoPictureTest, AUnitsPictureShowsItsEngagementOrCandidacyAndTakesTheHighlightColour)
{
    CVornMapUnitData record;
    record.m_object = 3;
    record.m_troops = 1200;
    // The bar is filled from this percentage and not from the 1200 troops: 30 lies between the
    // limits of 20 and 40, hence state 1.
    record.m_percentage = 30;
    record.m_flags = kDisplayShown | kDisplayBusy;
    std::strcpy(record.m_familyName, "A");
    CMapUnitInfoDIB picture;
    ASSERT_TRUE(picture.Update(&record));
    EXPECT_EQ(picture.GetWidth(), 76);
    EXPECT_EQ(picture.GetHeight(), 47);
    ASSERT_NE(picture.m_stateIcon, nullptr);
    EXPECT_EQ(picture.m_stateIcon->m_pictureId, 1241u);
    EXPECT_FALSE(picture.m_stateIcon->IsHidden());
    EXPECT_EQ(picture.m_troops->GetState(), 1) << "30 of 100";
    // The marker may be missing or merely hidden; both count as not shown.
    EXPECT_TRUE(picture.m_marker == nullptr || picture.m_marker->IsHidden());

    record.m_flags = kDisplayShown | kDisplayCandidate;
    ASSERT_TRUE(picture.Update(&record));
    EXPECT_EQ(picture.m_stateIcon->m_pictureId, 1242u);
    // With neither flag set the icon object stays and is hidden, so it can be read here without a
    // null check.
    record.m_flags = kDisplayShown;
    // The percentage is still 30, so an empty bar shows that a count of 0 troops overrides it.
    record.m_troops = 0;
    ASSERT_TRUE(picture.Update(&record));
    EXPECT_TRUE(picture.m_stateIcon->IsHidden());
    EXPECT_EQ(picture.m_troops->GetFillWidth(), 0) << "no troops: an empty bar";

    picture.SetHighlight(TRUE);
    EXPECT_EQ(picture.m_name->m_mainColour, 6);
    picture.SetHighlight(FALSE);
    EXPECT_EQ(picture.m_name->m_mainColour, 7);
    CVornMapBuildingData building;
    // Update takes the common base of the records and tests the kind itself. A wrong kind is
    // refused with FALSE.
    EXPECT_FALSE(picture.Update(&building)) << "a facility's record is not a unit's";
}

} // namespace
