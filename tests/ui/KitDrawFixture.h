// Drawing the kit's drawables straight into the back buffer: a screen-sized
// back buffer, a synthetic picture registry and the test fonts (written once
// for the test program and loaded into the text engine).
#pragma once

#include <gtest/gtest.h>

#include "framework/draw/DIB.h"
#include "framework/view/ScreenPresent.h"
#include "tests/support/GameFontFixtures.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/SyntheticPictures.h"
#include "tests/support/TempDir.h"
#include "ui/font/GameFonts.h"

class KitDrawFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_fonts = new TempDir;
        WriteTestGameFonts(s_fonts->Path(), {0xA4A4, 0xB0EA});
    }
    static void TearDownTestSuite()
    {
        delete s_fonts;
        s_fonts = nullptr;
    }
    void SetUp() override
    {
        ScopedAppFolders folders(s_fonts->Path());
        ASSERT_EQ(LoadGameFonts(), 1);
        SetScreenRect(RECT {0, 0, 1024, 768});
        SetScreenColourDepth(16);
        ASSERT_TRUE(CreateScreenBuffers());
        m_ground = Pixel(0, 0);
    }
    void TearDown() override { FreeScreenBuffers(); }

    static WORD Pixel(int x, int y)
    {
        const BYTE* p = GetBackBuffer()->PixelAddress(x, y);
        return static_cast<WORD>(p[0] | (p[1] << 8));
    }
    // The first column, from left, in row y between x0 and x1 whose pixel is the colour; -1 when none.
    static int FirstColumn(int y, int x0, int x1, WORD colour)
    {
        for (int x = x0; x < x1; ++x)
            if (Pixel(x, y) == colour)
                return x;
        return -1;
    }
    static constexpr RECT kAll {0, 0, 1024, 768};

    static inline TempDir* s_fonts = nullptr;
    CSyntheticPictures m_pictures;
    WORD m_ground = 0;
};
