// The radar chart control and the officer card that shows it.
#include "tests/ui/DrawableFixture.h"

#include <cstdlib>

#include "framework/draw/RadarChart.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"
#include "ui/dialog/RadarChartCtrl.h"

namespace {

constexpr int kR = 25; // template 0

class RadarChartCtrlTest : public DrawableTest {
protected:
    RadarChartCtrlTest()
        : m_folders(m_data.Path() + "/")
    {
    }
    void SetUp() override
    {
        // A diamond of radius R, one bright colour inside, black outside.
        CMemDIB dib;
        const int side = 2 * kR + 1;
        ASSERT_TRUE(dib.Create(24, side, side, nullptr, true));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (std::abs(x - kR) + std::abs(y - kR) <= kR) {
                    BYTE* p = dib.PixelAddress(x, y);
                    p[0] = 0xF8; // blue
                    p[1] = 0x80;
                    p[2] = 0x08;
                }
        ASSERT_TRUE(dib.SaveFile(m_data.File("G_Radar.r7").c_str()));
    }
    static WORD Inside() { return Rgb555(0x08, 0x80, 0xF8); }

    TempDir m_data;
    ScopedAppFolders m_folders;
};

} // namespace

TEST(RadarChartRadius, ExamplesOfTheThreeTemplates)
{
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
    EXPECT_EQ(At(100 + 2, 100 + kR), Inside()) << "far left: war is full";
    EXPECT_EQ(At(100 + kR, 100 + 2), Inside()) << "far up: leadership is full";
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
    EXPECT_EQ(chart.SetValues(50, 50, 50, 50, 1), 1) << "no G_RadarL.r7";
    EXPECT_EQ(chart.m_pMemDIB, old);
}
