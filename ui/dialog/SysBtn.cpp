/*
 * Takes a small picture button through press, tracking and release, keeping its look in m_state
 * and reporting a click from OnRelease. One pointer shared by all buttons names the pressed one;
 * OnPress and OnRelease do not touch it, so their caller has to keep it through SetPressed.
 */
#include "ui/dialog/SysBtn.h"

IMPLEMENT_DYNAMIC(CVornSysBtn, CSprite)

namespace {
CVornSysBtn* g_pressed = nullptr;
} // namespace

CVornSysBtn* CVornSysBtn::GetPressed()
{
    return g_pressed;
}

void CVornSysBtn::SetPressed(CVornSysBtn* button)
{
    g_pressed = button;
}

CVornSysBtn::CVornSysBtn()
{
    g_pressed = nullptr;
}

CVornSysBtn::~CVornSysBtn()
{
    // Clearing it here keeps the shared pointer from outliving the button it names.
    g_pressed = nullptr;
    delete m_pFrames;
}

void CVornSysBtn::SetPicture(PictureId id)
{
    delete m_pFrames;
    m_pFrames = new CPhasedSprite;
    m_pFrames->m_blendMode = BLEND_PALETTE_ALPHA;
    m_width = m_height = 0;
    if (!m_pFrames->SetPicture(id))
        return;
    // The frame counts go in first, so that the sizes read below are those of one frame.
    m_pFrames->SetRowCount(1);
    m_pFrames->SetColumnCount(kFrameCount);
    m_width = static_cast<SHORT>(m_pFrames->GetWidth());
    m_height = static_cast<SHORT>(m_pFrames->GetHeight());
}

bool CVornSysBtn::Inside(int x, int y) const
{
    return x >= 0 && x <= m_width && y >= 0 && y <= m_height;
}

void CVornSysBtn::OnPress(int x, int y)
{
    if (m_enabled)
        m_state = Inside(x, y) ? kPressed : kNormal;
}

BOOL CVornSysBtn::OnRelease(int x, int y)
{
    if (!m_enabled)
        return FALSE;
    m_state = kNormal;
    return Inside(x, y);
}

void CVornSysBtn::Track(int x, int y, BOOL pressed)
{
    if (m_enabled)
        m_state = Inside(x, y) ? (pressed ? kPressed : kHighlighted) : kNormal;
}

void CVornSysBtn::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !m_pFrames)
        return;
    // The disabled look is chosen here and not stored, so m_state keeps its value while the button
    // is disabled.
    m_pFrames->SetColumn(m_enabled ? m_state : kDisabled);
    m_pFrames->Draw(x, y, clip);
}

BOOL CVornSysBtn::HitTest(int x, int y) const
{
    return m_enabled && Inside(x, y);
}
