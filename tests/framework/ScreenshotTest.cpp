// The screenshot file on the headless backend: numbering, the file's size and
// pixels against the presented frame, the Pause key, and a folder that
// cannot be written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PresentFixture.h"
#include "framework/draw/MemDIB.h"
#include "framework/view/Screenshot.h"
#include "platform/win32/FileSystem.h"
#include "tests/framework/MessageDevice.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"

namespace {

// The program folder is a temporary one, so numbering starts at 000 in each test. m_program comes
// before m_folders because the constructor takes its path.
class ScreenshotTest : public ScreenFixture {
protected:
    ScreenshotTest()
        : m_folders("", m_program.Path() + "/")
    {
    }
    std::string Shot(int n) const
    {
        char name[32];
        // The number is padded to three digits: 7 gives Scene007.bmp. Forward slashes let the same
        // path go to std::remove.
        std::snprintf(name, sizeof name, "/Scene/Scene%03d.bmp", n);
        return m_program.Path() + name;
    }
    static bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    TempDir m_program;
    ScopedAppFolders m_folders;
};

TEST_F(ScreenshotTest, TakesTheFirstFreeNumber)
{
    SaveScreenshot();
    EXPECT_TRUE(Exists(Shot(0))) << "the folder is made on the way";
    SaveScreenshot();
    SaveScreenshot();
    EXPECT_TRUE(Exists(Shot(2))) << "with 000 and 001 present the next is 002";
    // Proves that the search starts from 0 at every shot instead of going on from the last number
    // used.
    ASSERT_EQ(std::remove(Shot(1).c_str()), 0);
    SaveScreenshot();
    EXPECT_TRUE(Exists(Shot(1))) << "a gap is filled first";
    EXPECT_FALSE(Exists(Shot(3)));
    EXPECT_EQ(std::string(GetScreenshotPath("a.bmp")), m_program.Path() + "/Scene\\a.bmp");
}

TEST_F(ScreenshotTest, FileHoldsTheFramePixelsAt24Bits)
{
    CMemDIB* back = GetBackBuffer();
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            // The mask keeps the value within the 15 colour bits. The weights 7 and 13 and the
            // exclusive-or make rows and columns differ, so a flipped or shifted picture cannot
            // pass.
            const WORD v = static_cast<WORD>((x * 7 + y * 13 + (x ^ y)) & 0x7FFF);
            std::memcpy(back->PixelAddress(x, y), &v, 2);
        }
    // The pixels were written straight into the buffer and no view knows of them, so a whole
    // present is needed before Shown can serve as the reference.
    ASSERT_TRUE(PresentWhole());
    SaveScreenshot();

    const std::string file = TempDir::ReadText(Shot(0));
    // A row of 1,024 x 3 = 3,072 bytes is a multiple of 4, so no padding is added to the size.
    EXPECT_EQ(file.size(), 2360374u) << "1,078 + 1,024 x 768 x 3";
    CMemDIB shot;
    ASSERT_TRUE(shot.LoadFile(Shot(0).c_str()));
    ASSERT_EQ(shot.GetBitCount(), 24);
    // Counting mismatches gives one failure at the end instead of up to 786,432 of them.
    int wrong = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const BYTE* p = shot.PixelAddress(x, y);
            const WORD shown = Shown(x, y);
            // Five bits become eight by a shift alone, so full intensity 31 turns into 248, not
            // 255. The file stores blue first.
            const BYTE blue = static_cast<BYTE>((shown & 0x1F) << 3),
                       green = static_cast<BYTE>(((shown >> 5) & 0x1F) << 3),
                       red = static_cast<BYTE>(((shown >> 10) & 0x1F) << 3);
            if (p[0] != blue || p[1] != green || p[2] != red)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(ScreenshotTest, PauseKeySavesThroughTheInstalledWriter)
{
    CVOWindow* view = MakeView(RECT {0, 0, 200, 100}, 0x600);
    ASSERT_NE(view, nullptr);
    // Clearing the handler first means that a saved file can only come from the writer installed
    // on the next line. The old handler is put back before the check.
    const ScreenshotHandler previous = SetScreenshotHandler(nullptr);
    InstallScreenshotWriter();
    ::SendMessage(view->m_hWnd, WM_KEYUP, VK_PAUSE, 0);
    SetScreenshotHandler(previous);
    EXPECT_TRUE(Exists(Shot(0)));
}

TEST_F(ScreenshotTest, UnwritableFolderShowsTheMessageAndGoesOn)
{
    // A plain file already has the folder's name, so neither the folder nor a screenshot in it can
    // be made.
    TempDir::WriteText(m_program.File("Scene"), "a file where the folder should be");
    CMessageDevice device;
    SaveScreenshot();
    EXPECT_EQ(device.messages, std::vector<std::string> {"Failed to open file"});
    FreeScreenBuffers();
    SaveScreenshot(); // no back buffer: nothing, not even a message
    EXPECT_EQ(device.messages.size(), 1u);
}

} // namespace
