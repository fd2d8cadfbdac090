// A link label of a dialog: an underlined, outlined text centred in its box
// over the framework's link, which keeps the link's text.
#pragma once

#include "framework/draw/Sprite.h"
#include "ui/font/VornText.h"

class CVornStaticLink : public CStaticLink {
    DECLARE_DYNAMIC(CVornStaticLink)
public:
    static constexpr int kColour = 7;
    static constexpr int kOutline = 9;

    CVornStaticLink() = default;

    // The text in the font, centred in width x height, outline 9, underlined;
    // the link takes the size and the text.
    void Setup(LPCSTR text, int width, int height, int font);
    void Draw(int x, int y, const RECT& clip) override;

    CVornText m_label;
};
