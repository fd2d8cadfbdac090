// The radar chart control and the officer card that shows it.
#include "tests/ui/DrawableFixture.h"

#include <cstdlib>

#include "framework/draw/PictureArchive.h"
#include "framework/draw/PictureCache.h"
#include "framework/draw/RadarChart.h"
#include "tests/support/PersonFixtures.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"
#include "tests/ui/KitDrawFixture.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/RadarChartCtrl.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

// The template is a square of 2 * 25 + 1 = 51 pixels a side with its centre at (25, 25). The tests
// derive their probe points from this radius, so it has to stay the one the control uses for
// template 0.
constexpr int kR = 25; // template 0

// A diamond of radius R, one bright colour inside, black outside, as chart template 0.
void WriteRadarTemplate(const TempDir& data)
{
    CMemDIB dib;
    const int side = 2 * kR + 1;
    ASSERT_TRUE(dib.Create(24, side, side, nullptr, true));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (std::abs(x - kR) + std::abs(y - kR) <= kR) {
                // Only pixels in the diamond are written, so the black outside depends on the
                // bitmap starting out zeroed.
                BYTE* p = dib.PixelAddress(x, y);
                // All three bytes are multiples of 8, so reducing them to five bits a channel (31,
                // 16 and 1) loses nothing and the probes can compare exactly.
                p[0] = 0xF8; // blue
                p[1] = 0x80;
                p[2] = 0x08;
            }
    ASSERT_TRUE(dib.SaveFile(data.File("G_Radar.r7").c_str()));
}

WORD ChartInside()
{
    // The bytes of WriteRadarTemplate, given here as red, green, blue instead of blue first.
    return Rgb555(0x08, 0x80, 0xF8);
}

class RadarChartCtrlTest : public DrawableTest {
protected:
    RadarChartCtrlTest()
        : m_folders(m_data.Path() + "/")
    {
    }
    void SetUp() override { WriteRadarTemplate(m_data); }
    static WORD Inside() { return ChartInside(); }

    // Declared before m_folders, whose initializer reads this path; members are built in
    // declaration order, not in the order of the initializer list.
    TempDir m_data;
    ScopedAppFolders m_folders;
};

} // namespace

TEST(RadarChartRadius, ExamplesOfTheThreeTemplates)
{
    // 100 of 115 on a radius of 25 is 21.7, and 22 is expected, so the result is not simply cut
    // down to 21.
    EXPECT_EQ(RadarChartRadius(100, 0), 22);
    EXPECT_EQ(RadarChartRadius(115, 1), 80);
    EXPECT_EQ(RadarChartRadius(1, 2), 1);
}

TEST_F(RadarChartCtrlTest, TheChartIsTheControlsBitmapWithItsBlackTransparent)
{
    CRadarChartCtrl chart;
    // War (left) full, leadership (up) full, politics (right) 1 pixel, intelligence (down) 1 pixel.
    EXPECT_EQ(chart.SetValues(115, 115, 1, 1, 0), 1);
    EXPECT_EQ(chart.m_colourKey, 0x80000000u);
    ASSERT_NE(chart.m_pMemDIB, nullptr);
    EXPECT_EQ(chart.GetWidth(), 2 * kR + 1);
    chart.Draw(100, 100, kAll);
    // The point (2, 25) lies 23 pixels from the centre, close to the left tip, so it is coloured
    // only when war reaches nearly the whole radius.
    EXPECT_EQ(At(100 + 2, 100 + kR), Inside()) << "far left: war is full";
    EXPECT_EQ(At(100 + kR, 100 + 2), Inside()) << "far up: leadership is full";
    // (48, 25) is also 23 from the centre and coloured in the template. Finding the old surface
    // there shows that the chart cut it away.
    EXPECT_TRUE(Untouched(100 + 2 * kR - 2, 100 + kR)) << "politics reaches 1 pixel: cut, and black is transparent";
    EXPECT_TRUE(Untouched(100 + kR, 100 + 2 * kR - 2)) << "intelligence likewise";
    EXPECT_TRUE(Untouched(100, 100)) << "outside the diamond";
}

TEST_F(RadarChartCtrlTest, AChartThatCannotBeBuiltKeepsTheOldPicture)
{
    CRadarChartCtrl chart;
    chart.SetValues(50, 50, 50, 50, 0);
    CMemDIB* old = chart.m_pMemDIB;
    ASSERT_NE(old, nullptr);
    // The folder holds only the file of template 0. The call returns 1 here just as it does on
    // success, so the test has to compare the bitmap pointer.
    EXPECT_EQ(chart.SetValues(50, 50, 50, 50, 1), 1) << "no G_RadarL.r7";
    EXPECT_EQ(chart.m_pMemDIB, old);
}

// Officer card -----------------------------------------------------------------------

namespace {

class CardItemCtrlTest : public KitDrawFixture {
protected:
    CardItemCtrlTest()
        : m_folders(m_data.Path() + "/", m_program.Path() + "/")
    {
    }
    void SetUp() override
    {
        KitDrawFixture::SetUp();
        WriteRadarTemplate(m_data);
        WriteFaceArchives(m_data.Path(), m_program.Path(), 10);
        ASSERT_TRUE(RegisterResidentPictureSheets());
        ResetPictureCaches();
        // The card's background: a valid half of 11 and an empty half of 12.
        ASSERT_TRUE(m_pictures.Add(30, 400, 120, [](int x, int) { return static_cast<BYTE>(x < 200 ? 11 : 12); }));
        // The record needs this kind and status to count as valid; the second test breaks it by
        // changing the status alone.
        m_person = GetPersonByIndex(5);
        m_person->SetKind(kGameDataPerson);
        m_person->SetStatusValue(kPersonOfficer);
        m_person->SetFamilyName("ab");
        m_person->SetGivenName("c");
        m_person->SetFaceNumber(3);
        for (int ability : {kAbilityLeadership, kAbilityWar, kAbilityIntelligence, kAbilityPolitics})
            m_person->SetAbility(ability, 115);
    }

    TempDir m_data;
    TempDir m_program;
    ScopedAppFolders m_folders;
    ScopedForcePersonTables m_tables;
    CPersonData* m_person = nullptr;
};

} // namespace

TEST_F(CardItemCtrlTest, AValidPersonShowsNameFaceLabelsAndChart)
{
    CVornCardItemCtrl card;
    card.InitLayout();
    EXPECT_EQ(card.GetWidth(), 200);
    EXPECT_EQ(card.GetHeight(), 120);
    EXPECT_EQ(card.GetLabelPosition(1).x, 162);
    card.SetGameObject(m_person);
    ASSERT_NE(card.GetFace(), nullptr);
    EXPECT_EQ(card.GetFace()->GetWidth(), 64);
    EXPECT_EQ(card.GetName().GetWidth(), 64);
    // "ab" and "c" make three characters of 8 pixels, 24 in all, which leaves a margin of 20 on
    // each side.
    EXPECT_EQ(card.GetName().m_marginX, (64 - 3 * 8) / 2) << "the full name centred in 64";
    card.Draw(100, 100, kAll);
    EXPECT_EQ(Pixel(100 + 199, 100 + 119), CSyntheticPictures::Colour(11)) << "the card's half of the background";
    EXPECT_NE(FirstColumn(100 + 7 + 5, 100 + 8, 100 + 72, TestFontColours::kYellow), -1) << "the name";
    EXPECT_NE(Pixel(100 + 7, 100 + 28), CSyntheticPictures::Colour(11)) << "the face";
    // The chart stands at (107, 43) in the card, so its centre is at (132, 68).
    EXPECT_EQ(Pixel(100 + 107 + kR, 100 + 43 + kR), ChartInside()) << "the chart";
}

TEST_F(CardItemCtrlTest, AnInvalidRecordShowsOnlyTheEmptyHalfOfTheBackground)
{
    CVornCardItemCtrl card;
    card.InitLayout();
    card.SetGameObject(m_person);
    // The face and chart were already made for a valid person, so drawing has to check the record
    // again and not rely on what SetGameObject found.
    m_person->SetStatusValue(kPersonDormant); // the record becomes invalid after it was set
    card.Draw(100, 100, kAll);
    // Colour 12 starts at x = 200 of the sheet, so the card must take its background from the
    // second half.
    EXPECT_EQ(Pixel(100, 100), CSyntheticPictures::Colour(12));
    EXPECT_EQ(Pixel(100 + 107 + kR, 100 + 43 + kR), CSyntheticPictures::Colour(12)) << "no chart";
    EXPECT_EQ(Pixel(100 + 7, 100 + 28), CSyntheticPictures::Colour(12)) << "no face";

    card.SetGameObject(nullptr);
    EXPECT_EQ(card.GetFace(), nullptr);
    // Clearing the person drops the text runs but keeps the 64 pixel field, ready for the next
    // name.
    EXPECT_EQ(card.GetName().GetWidth(), 64);
    EXPECT_EQ(card.GetName().GetRuns(), nullptr) << "the name is emptied";
}
