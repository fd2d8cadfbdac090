/*
 * Draws the demo scenario's whole ground into a 16-bit bitmap and compares it with a stored
 * picture twice, first without a land region cache and then with the one the first pass leaves
 * behind. The second ground object registers no pictures and loads no archives, so it depends on
 * the first having done both under the same registry. The fixture redirects the program's folders
 * to a copy of the data before the scenario is loaded.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"
#include "framework/draw/PictureArchive.h"
#include "framework/draw/VisualObject.h"
#include "map/ground/MainmapGround.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/ScopedAppFolders.h"
#include "ui/motion/MotionVO.h"
#include "world/records/MapGeometry.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Reads each pixel as a 16-bit word of three five-bit channels, so the bitmap must have been
// created with depth 16. A channel is only shifted up by three: full intensity 31 becomes 248, not
// 255, and the stored picture has to be on the same scale.
RgbImage ToRgb(const CMemDIB& bitmap)
{
    RgbImage image;
    image.width = bitmap.GetWidth();
    image.height = bitmap.GetHeight();
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const WORD*>(bitmap.PixelAddress(0, y));
        for (int x = 0; x < image.width; ++x) {
            BYTE* p = image.At(x, y);
            p[0] = static_cast<BYTE>(((row[x] >> 10) & 31) << 3);
            p[1] = static_cast<BYTE>(((row[x] >> 5) & 31) << 3);
            p[2] = static_cast<BYTE>((row[x] & 31) << 3);
        }
    }
    return image;
}

class DemoMapGroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_copy.IsReady());
        CMotionVO::InitPool();
        ASSERT_TRUE(LoadScenarioByNumber(0));
    }
    void TearDown() override
    {
        m_list.RemoveAll(TRUE);
        ClearWorld();
    }

    // The order of these members matters: the folders' initialiser reads the copy's path, so the
    // copy must be built first.
    DemoDataCopy m_copy;
    ScopedAppFolders m_folders {m_copy.Path() + "/"};
    CFrameBuffer m_registry;
    CVisualObjectList m_list;
};

// The whole map with a margin of border: terrain, then the filled outside;
// the water, bridge and decoration objects are the view's to draw.
TEST_F(DemoMapGroundTest, TheDemoMapsFullViewMatchesItsStoredPicture)
{
    CMainmapGround ground;
    ASSERT_TRUE(ground.RegisterTerrainPictures());
    ASSERT_TRUE(ground.LoadTerrainArchives()) << GetPictureArchiveError();
    ground.LoadLandRegions();
    EXPECT_FALSE(ground.WasCacheRead());
    const int w = GetMapWidth(), h = GetMapHeight();
    // With w = h = 100 this gives left -64, top -96, right 6464 and bottom 3264, a bitmap of 6528
    // by 3360.
    const RECT view {(w - h) * 32 - 64, -96, 2 * w * 32 + 64, (w + h) * 16 + 64};
    auto picture = std::make_unique<CMemDIB>();
    ASSERT_TRUE(picture->Create(16, view.right - view.left, view.bottom - view.top, nullptr, true));
    ground.ComposeTerrainRect(&m_list, picture.get(), view, view);
    ground.DrawMapBorder(&m_list, view.left, view.top, view.right, view.bottom, picture.get());
    EXPECT_FALSE(m_list.IsEmpty()) << "water, bridge and decorations";
    EXPECT_TRUE(ImageDiff().Matches(ToRgb(*picture), "map_ground_demo"));

    // A second start reads the cache the first one wrote and draws the same.
    CMainmapGround again;
    again.LoadLandRegions();
    EXPECT_TRUE(again.WasCacheRead());
    auto second = std::make_unique<CMemDIB>();
    ASSERT_TRUE(second->Create(16, view.right - view.left, view.bottom - view.top, nullptr, true));
    // Without a list no map objects are collected, yet the pixels must still equal the first
    // picture.
    again.ComposeTerrainRect(nullptr, second.get(), view, view);
    again.DrawMapBorder(nullptr, view.left, view.top, view.right, view.bottom, second.get());
    EXPECT_TRUE(ImageDiff().Matches(ToRgb(*second), "map_ground_demo"));
}

} // namespace
