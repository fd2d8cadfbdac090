// The dialog kit's drawables on a back buffer of their own: a synthetic
// picture registry and a 16-bit buffer of the screen's size whose untouched pixels
// keep a backdrop colour that no synthetic picture has.
#pragma once

#include <gtest/gtest.h>

#include "tests/framework/ViewFixture.h"
#include "tests/support/SyntheticPictures.h"

class DrawableTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr RECT kAll {0, 0, kWidth, kHeight};

    WORD At(int x, int y) const { return m_screen.At(x, y); }
    static WORD Colour(BYTE index) { return CSyntheticPictures::Colour(index); }
    WORD Backdrop() const { return m_backdrop; }
    bool Untouched(int x, int y) const { return At(x, y) == m_backdrop; }
    void Clear() { m_screen.Buffer().Fill(0x7C1F); }

    CSyntheticPictures m_pictures;
    ScopedBackBuffer m_screen {kWidth, kHeight, 0x7C1F};
    WORD m_backdrop = m_screen.At(0, 0);
};
