// The tool-tip box: a text on a light box with a one-pixel black border,
// sized to its text; an empty text makes no box at all.
#pragma once

#include "platform/mfc/String.h"
#include "ui/font/VornText.h"

class CVornToolTips : public CSprite {
    DECLARE_DYNAMIC(CVornToolTips)
public:
    static constexpr DWORD kBorderColour = 0x80000000u;
    static constexpr DWORD kBoxColour = 0x8080E1F5u;

    CVornToolTips() = default;

    void SetText(LPCSTR text);
    void Draw(int x, int y, const RECT& clip) override;

    const CString& GetText() const { return m_text; }

private:
    CString m_text;
    CVornText m_textSprite;
};
