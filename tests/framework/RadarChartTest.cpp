// The radar chart cut out of a diamond template, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/draw/MemDIB.h"
#include "framework/draw/RadarChart.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"

namespace {

// Also the full distance from the centre to a corner, which makes the template 2 * 25 + 1 = 51
// pixels wide and high.
constexpr int kR = 25; // template 0

class RadarChartTest : public ::testing::Test {
protected:
    RadarChartTest()
        : m_folders(m_data.Path() + "/")
    {
        WriteTemplate("G_Radar.r7", 2 * kR + 1, 24);
    }
    // A filled diamond of radius R around (R, R), every pixel its own colour.
    void WriteTemplate(const char* name, int side, int depth)
    {
        CMemDIB dib;
        ASSERT_TRUE(dib.Create(depth, side, side, nullptr, true));
        if (depth == 24)
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (std::abs(x - kR) + std::abs(y - kR) <= kR) {
                        // The constant third byte keeps every painted pixel from being black, so
                        // Cleared can tell a removed pixel from a kept one. The coordinates in the
                        // other two bytes would reveal a pixel copied from the wrong place.
                        BYTE* p = dib.PixelAddress(x, y);
                        p[0] = static_cast<BYTE>(x + 1);
                        p[1] = static_cast<BYTE>(y + 1);
                        p[2] = 0x80;
                    }
        ASSERT_TRUE(dib.SaveFile(m_data.File(name).c_str()));
    }
    static bool Cleared(const CMemDIB& dib, int x, int y)
    {
        const BYTE* p = dib.PixelAddress(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }

    // Must stay declared before m_folders, whose initializer reads this folder's path.
    TempDir m_data;
    ScopedAppFolders m_folders;
};

TEST_F(RadarChartTest, RadiusGrowsByRPerHundredFifteenPoints)
{
    // The values fit (points - 1) * R / 115 + 1 in whole numbers, with R = 25, 80 and 41 for
    // templates 0, 1 and 2. For 100 points on template 1: 99 * 80 / 115 = 68, plus 1 is 69. Going
    // past 115 points passes R itself: 116 on template 0 gives 26.
    EXPECT_EQ(RadarChartRadius(1, 1), 1);
    EXPECT_EQ(RadarChartRadius(100, 1), 69);
    EXPECT_EQ(RadarChartRadius(116, 0), 26);
    EXPECT_EQ(RadarChartRadius(58, 2), 21);
}

TEST_F(RadarChartTest, FullDistancesLeaveTheTemplateUnchanged)
{
    CMemDIB original;
    ASSERT_TRUE(original.LoadFile(m_data.File("G_Radar.r7").c_str()));
    // The distances go left, top, right, bottom, then the template number. The caller owns the one
    // reference and must release it.
    CMemDIB* chart = BuildRadarChartDIB(kR, kR, kR, kR, 0);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetRefCount(), 1);
    for (int y = 0; y <= 2 * kR; ++y)
        for (int x = 0; x <= 2 * kR; ++x)
            ASSERT_EQ(std::memcmp(chart->PixelAddress(x, y), original.PixelAddress(x, y), 3), 0) << x << "," << y;
    chart->Release();
}

TEST_F(RadarChartTest, TopZeroClearsTheUpperHalfButTheCentreRowBetweenLeftAndRight)
{
    const int left = 10, right = 15;
    CMemDIB* chart = BuildRadarChartDIB(left, 0, right, kR, 0);
    ASSERT_NE(chart, nullptr);
    // Above the centre, row y of the diamond reaches y pixels to each side of the axis, so the
    // loop visits just the painted pixels.
    for (int y = 0; y < kR; ++y)
        for (int x = kR - y; x <= kR + y; ++x)
            ASSERT_TRUE(Cleared(*chart, x, y)) << x << "," << y;
    for (int x = 0; x <= 2 * kR; ++x)
        EXPECT_EQ(Cleared(*chart, x, kR), x < kR - left || x > kR + right) << x;
    // Below: inside the edges from L and Rt down to B stays, outside goes.
    EXPECT_FALSE(Cleared(*chart, kR - 5, kR + 5));
    // The left edge runs from (15, 25) to (25, 50) and crosses row 26 at x 15.4, so 14 is outside.
    // The right edge from (40, 25) crosses it at 39.4, so 38 stays and 42 goes.
    EXPECT_TRUE(Cleared(*chart, kR - left - 1, kR + 1));
    EXPECT_FALSE(Cleared(*chart, kR + right - 2, kR + 1));
    EXPECT_TRUE(Cleared(*chart, kR + right + 2, kR + 1));
    EXPECT_FALSE(Cleared(*chart, kR, 2 * kR)) << "bottom corner at full distance";
    chart->Release();
}

TEST_F(RadarChartTest, EdgesBetweenTheCornersAreRounded)
{
    // Upper left with left = top = 10: the edge from (15, 25) to (25, 15).
    CMemDIB* chart = BuildRadarChartDIB(10, 10, kR, kR, 0);
    ASSERT_NE(chart, nullptr);
    for (int y = 15; y < kR; ++y) {
        // With equal distances the edge moves one pixel per row: x 25 on row 15, x 16 on row 24.
        // The pixel on the edge belongs to the chart; its left neighbour is cleared.
        const int edge = static_cast<int>(15 + 10.0 * (kR - y) / 10 + 0.5);
        EXPECT_TRUE(Cleared(*chart, std::min(edge, kR) - 1, y)) << y;
        EXPECT_FALSE(Cleared(*chart, std::min(edge, kR), y)) << y;
    }
    EXPECT_TRUE(Cleared(*chart, kR, 14)) << "above T's row the axis column goes too";
    // Upper right: top < R cuts along the edge from T (25, 15) to Rt (50, 25), x 37.5 on row 20.
    EXPECT_FALSE(Cleared(*chart, 37, 20));
    EXPECT_TRUE(Cleared(*chart, 38, 20));
    EXPECT_FALSE(Cleared(*chart, kR - 1, kR + 1)) << "the lower left quadrant is full";
    chart->Release();
}

TEST_F(RadarChartTest, TemplatesThatCannotHoldTheChartAreRefused)
{
    EXPECT_EQ(BuildRadarChartDIB(0, 0, 0, 0, 3), nullptr) << "no such template";
    // Has to come before the template is written below, as the same call is then refused for
    // another reason.
    EXPECT_EQ(BuildRadarChartDIB(0, 0, 0, 0, 1), nullptr) << "no file";
    // Template 1 has R = 80 and needs 161 pixels a side; 160 is one short.
    WriteTemplate("G_RadarL.r7", 2 * 80, 24);
    EXPECT_EQ(BuildRadarChartDIB(0, 0, 0, 0, 1), nullptr) << "smaller than 2R + 1";
    WriteTemplate("G_RadarM.r7", 2 * 41 + 1, 8);
    EXPECT_EQ(BuildRadarChartDIB(0, 0, 0, 0, 2), nullptr) << "not 24-bit";
    // A negative top acts like 0 and clears the upper corner. A right distance far beyond R keeps
    // the right corner instead of failing.
    CMemDIB* chart = BuildRadarChartDIB(-5, -100, 1000, -1, 0);
    ASSERT_NE(chart, nullptr) << "distances outside the template are taken as they fit";
    EXPECT_TRUE(Cleared(*chart, kR, 0));
    EXPECT_FALSE(Cleared(*chart, 2 * kR, kR));
    chart->Release();
}

} // namespace
