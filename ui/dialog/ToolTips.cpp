/*
 * SetText lays out the text and takes the box's size from it; Draw then paints the border, the
 * fill and the text over one another at that size.
 */
#include "ui/dialog/ToolTips.h"

IMPLEMENT_DYNAMIC(CVornToolTips, CSprite)

namespace {
constexpr int kTipColour = 0;
constexpr WORD kTipFont = 1;
} // namespace

void CVornToolTips::SetText(LPCSTR text)
{
    m_text = text ? text : "";
    m_textSprite.Setup(m_text, kTipColour, 0, 0, kTipFont);
    if (m_text.IsEmpty()) {
        m_width = 0;
        m_height = 0;
        return;
    }
    // The 2 is one border pixel on each side: a text of 50 x 12 makes a box of 52 x 14.
    m_width = static_cast<SHORT>(m_textSprite.GetWidth() + 2);
    m_height = static_cast<SHORT>(m_textSprite.GetHeight() + 2);
}

void CVornToolTips::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || m_text.IsEmpty())
        return;
    CDIB box;
    box.SetBlank(m_width, m_height, kBorderColour);
    box.Draw(x, y, clip);
    box.SetBlank(m_textSprite.GetWidth(), m_textSprite.GetHeight(), kBoxColour);
    box.Draw(x + 1, y + 1, clip);
    m_textSprite.Draw(x + 1, y + 1, clip);
}
