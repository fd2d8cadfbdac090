/*
 * Draws the link's text through m_label, underlined and outlined; Setup gives the label and the
 * base link the same text and size.
 */
#include "ui/dialog/StaticLink.h"

IMPLEMENT_DYNAMIC(CVornStaticLink, CStaticLink)

void CVornStaticLink::Setup(LPCSTR text, int width, int height, int font)
{
    m_label.SetText(text, width, height, kColour, font, kAlignTextCentre);
    m_label.SetOutlineColor(kOutline);
    m_label.SetUnderline(TRUE);
    CStaticLink::Setup(text, width, height);
}

void CVornStaticLink::Draw(int x, int y, const RECT& clip)
{
    if (!IsHidden())
        m_label.Draw(x, y, clip);
}
