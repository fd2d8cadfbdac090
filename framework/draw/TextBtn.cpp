/*
 * Draws a button in the fill of its state with a text centred on it; SetText works out the offsets
 * that Draw reuses, so a later change of size needs SetText again.
 */
#include "framework/draw/TextBtn.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTextBtn, CButtonSprite)

CTextBtn::~CTextBtn()
{
    delete m_pTextSprite;
}

void CTextBtn::SetText(LPCSTR text, int a, int b, DWORD colour)
{
    delete m_pTextSprite;
    m_pTextSprite = nullptr;
    m_baseColour = colour;
    if (!text)
        return;
    m_pTextSprite = CreateTextSprite(text, a, b);
    if (!m_pTextSprite)
        return;
    const int g = m_pTextSprite->GetGlyphSize(m_pTextSprite->m_font);
    // Width is counted in bytes of half a glyph each: 6 bytes at glyph size 12 on 100 pixels give
    // (100 - 36) / 2 = 32.
    m_nTextX = std::max(0, (m_width - TextMaxLineWidth(text, TRUE) * (g / 2)) / 2);
    m_nTextY = std::max(0, (m_height - g * TextLineCount(text)) / 2);
}

void CTextBtn::Draw(int x, int y, const RECT& clip)
{
    // A hidden button shows neither its fill nor its text.
    if (IsHidden())
        return;
    m_fillColour = (m_state & 0x2) ? 0x800000FFu : (m_state & 0x1) ? 0x80000080u : m_baseColour;
    CDIB::Draw(x, y, clip);
    if (m_pTextSprite)
        m_pTextSprite->Draw(x + m_nTextX, y + m_nTextY, clip);
}
