// A button sprite with a text centred on it: the button draws its fill (or
// its bound picture) in the colour of its state, then its text sprite. The
// game's button class makes the text sprite in its own font and colours.
#pragma once

#include "framework/draw/TextBase.h"

class CTextBtn : public CButtonSprite {
    DECLARE_DYNAMIC(CTextBtn)
public:
    CTextBtn() = default;
    ~CTextBtn() override;

    // A new text sprite laid out with the text; a and b are the game's.
    virtual CTextBase* CreateTextSprite(LPCSTR text, int a, int b) = 0;

    // Replaces the text sprite (none without text) and centres it on the
    // button; the colour fills the button.
    void SetText(LPCSTR text, int a, int b, DWORD colour);
    // The fill is red while the button is down (state 2 set), dark red while
    // it is current (state 1 set), else the button's colour.
    void Draw(int x, int y, const RECT& clip) override;

    CTextBase* m_pTextSprite = nullptr; // owned
    LONG m_nTextX = 0;
    LONG m_nTextY = 0;
    DWORD m_baseColour = 0;
};
