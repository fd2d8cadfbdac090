// Window icons over the headless backend: an icon keeps its own copy of its
// picture, a bad size makes none, and the real window shows its big icon, or
// its small one when it has no big one, and whether it is minimised.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/Icon.h"
#include "platform/win32/System.h"
#include "tests/platform/SystemWindowFixture.h"

namespace {

class WindowIcon : public SystemWindowTest {
protected:
    // The icons go first, then the base fixture resets the system and withdraws its backend. The
    // base call is needed because this override replaces it, and m_backend would otherwise stay
    // registered after the fixture is gone.
    void TearDown() override
    {
        for (HICON icon : m_icons)
            DestroyIcon(icon);
        SystemWindowTest::TearDown();
    }
    // Makes a square icon of one colour and records it, so that TearDown destroys it; a test using
    // this need not.
    HICON Solid(int side, DWORD colour)
    {
        const std::vector<DWORD> pixels(static_cast<size_t>(side * side), colour);
        HICON icon = CreateIconFromPixels(side, side, pixels.data());
        m_icons.push_back(icon);
        return icon;
    }
    // The result is the icon that the slot held before, 0 when it held none.
    LRESULT Set(WPARAM which, HICON icon)
    {
        return sys::SendMessage(m_window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }

    std::vector<HICON> m_icons;
};

} // namespace

TEST_F(WindowIcon, AnIconKeepsItsOwnPictureAndABadSizeMakesNone)
{
    std::vector<DWORD> pixels(4, 0xFF102030u);
    HICON icon = CreateIconFromPixels(2, 2, pixels.data());
    ASSERT_NE(icon, nullptr);
    // Blanks the caller's pixels after the icon is made; picture.argb[3], the last of the 2 x 2
    // pixels, must still show the old colour.
    pixels.assign(4, 0);
    IconPicture picture;
    ASSERT_TRUE(GetIconPicture(icon, picture));
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.argb[3], 0xFF102030u) << "a copy, not the caller's pixels";
    // One fault per row: no width, a negative height, a side one past kMaxIconSide, and no pixels
    // for a good size.
    const struct {
        int width, height;
        const DWORD* pixels;
    } bad[] = {{0, 2, pixels.data()}, {2, -1, pixels.data()}, {kMaxIconSide + 1, 1, pixels.data()}, {2, 2, nullptr}};
    for (const auto& b : bad)
        EXPECT_EQ(CreateIconFromPixels(b.width, b.height, b.pixels), nullptr) << b.width << " x " << b.height;
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon)) << "gone";
    EXPECT_FALSE(GetIconPicture(icon, picture));
    EXPECT_FALSE(GetIconPicture(nullptr, picture));
}

TEST_F(WindowIcon, TheWindowShowsItsBigIconElseItsSmallOne)
{
    HICON small = Solid(16, 0xFF0000FFu);
    HICON big = Solid(32, 0xFFFF0000u);
    EXPECT_EQ(Set(ICON_SMALL, small), 0);
    EXPECT_EQ(m_backend.m_iconWidth, 16) << "the small one while there is no big one";
    EXPECT_EQ(Set(ICON_BIG, big), 0);
    EXPECT_EQ(m_backend.m_iconWidth, 32);
    EXPECT_EQ(m_backend.m_icon, std::vector<DWORD>(32 * 32, 0xFFFF0000u));
    EXPECT_EQ(sys::SendMessage(m_window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(Set(ICON_BIG, nullptr), reinterpret_cast<LRESULT>(big)) << "answers the icon it replaces";
    // With the big slot empty the backend falls back to the small icon, still set from before.
    EXPECT_EQ(m_backend.m_iconWidth, 16);
    Set(ICON_SMALL, nullptr);
    EXPECT_TRUE(m_backend.m_icon.empty()) << "no icon left";
    // big is still a live icon here, so the refusal comes from the 7 and not from the handle.
    EXPECT_EQ(Set(7, big), 0) << "no such icon size";
    EXPECT_TRUE(m_backend.m_icon.empty());
}

TEST_F(WindowIcon, OnlyTheBackendWindowIsMinimised)
{
    EXPECT_FALSE(sys::IsIconic(m_window));
    sys::ShowWindow(m_window, SW_MINIMIZE);
    EXPECT_TRUE(sys::IsIconic(m_window));
    sys::ShowWindow(m_window, SW_RESTORE);
    EXPECT_FALSE(sys::IsIconic(m_window));
    EXPECT_FALSE(sys::IsIconic(nullptr));
}
