/*
 * Keeps a value, the fill length derived from it and the knob's place in step. Setup must come
 * first, as it sets the range and the track length that the conversions between value and pixels
 * rest on. After that SetValue and SetFromPoint store a value, recompute the fill and call
 * PlaceKnob. Draw paints the filled part, and HitTest also accepts the knob, which stands outside
 * the bar.
 */
#include "ui/dialog/SliderCtrl.h"

#include <algorithm>

#include "framework/draw/VisualObject.h"

IMPLEMENT_DYNAMIC(CVornCGSliderCtrl, CButtonSprite)

int CVornCGSliderCtrl::Clamp(int value) const
{
    if (value < m_minimum)
        return m_minimum;
    if (value > m_maximum)
        return m_maximum;
    return value;
}

int CVornCGSliderCtrl::ValueToPixels(int value) const
{
    const long long v = Clamp(value);
    if (m_minimum == m_maximum)
        return m_trackLength;
    if (m_maximum < m_minimum)
        return 0;
    // With 0..100 on a 200-pixel track, 25 gives 50; the division drops the fraction. The 64-bit
    // product keeps wide ranges from overflowing.
    return static_cast<int>((v - m_minimum) * m_trackLength / (static_cast<long long>(m_maximum) - m_minimum));
}

int CVornCGSliderCtrl::PixelsToValue(int pixels) const
{
    if (m_trackLength <= 0)
        return m_minimum;
    const long long p = std::clamp<long long>(pixels, 0, m_trackLength);
    return static_cast<int>(m_minimum + p * (static_cast<long long>(m_maximum) - m_minimum) / m_trackLength);
}

void CVornCGSliderCtrl::Setup(
    CVisualObject* track, PictureId picture, int minimum, int maximum, int value, BOOL vertical, CVisualObject* knob)
{
    m_pTrack = track;
    m_minimum = minimum;
    m_maximum = maximum;
    m_vertical = vertical;
    if (!AttachPicture(picture)) {
        // No bar: no track either.
        m_width = 0;
        m_height = 0;
    }
    m_trackLength = std::max<LONG>(0, vertical ? m_height : m_width);
    m_value = value == -1 ? minimum : Clamp(value);
    m_fillLength = ValueToPixels(m_value);
    if (knob) {
        m_pKnob = knob;
        PlaceKnob();
    }
}

void CVornCGSliderCtrl::SetValue(int value)
{
    m_value = Clamp(value);
    m_fillLength = ValueToPixels(m_value);
    PlaceKnob();
}

int CVornCGSliderCtrl::SetFromPoint(int x, int y)
{
    const int pixels = m_vertical ? m_trackLength - y : x;
    const int value = PixelsToValue(pixels);
    if (value != m_value) {
        m_value = value;
        // The fill follows the value, not the pointer: pixel 10 of 30 on 0..100 is value 33, whose
        // fill is 9.
        m_fillLength = ValueToPixels(m_value);
        PlaceKnob();
    }
    return m_value;
}

void CVornCGSliderCtrl::PlaceKnob()
{
    if (!m_pTrack)
        return;
    m_pTrack->Invalidate();
    if (!m_pKnob)
        return;
    SIZE knob {0, 0};
    m_pKnob->GetSize(&knob);
    const LONG x = m_pTrack->m_x, y = m_pTrack->m_y;
    // The knob is centred on the end of the fill: a horizontal track at x 100 with fill 50 puts a
    // 16-pixel knob at 142.
    if (m_vertical)
        m_pKnob->SetPos(x + m_width, y + m_height - m_fillLength - knob.cy / 2);
    else
        m_pKnob->SetPos(x + m_fillLength - knob.cx / 2, y + m_height);
}

BOOL CVornCGSliderCtrl::HitTest(int x, int y) const
{
    if (CButtonSprite::HitTest(x, y))
        return TRUE;
    if (!m_pTrack || !m_pKnob || !m_pKnob->m_pSprite)
        return FALSE;
    // The point is relative to the track, so it is turned into the knob's own coordinates first.
    return m_pKnob->m_pSprite->HitTest(
        static_cast<int>(m_pTrack->m_x + x - m_pKnob->m_x), static_cast<int>(m_pTrack->m_y + y - m_pKnob->m_y));
}

void CVornCGSliderCtrl::Draw(int x, int y, const RECT& clip)
{
    CMemDIB* target = GetBackBuffer();
    if (IsHidden() || m_fillLength <= 0)
        return;
    const int fill = std::min<int>(m_fillLength, m_vertical ? m_height : m_width);
    // A vertical bar fills from its bottom.
    const int top = m_vertical ? m_height - fill : 0;
    RECT dest;
    if (!Destination(x, y + top, m_vertical ? m_width : fill, m_vertical ? fill : m_height, clip, target, &dest))
        return;
    // The source moves by as much as the destination was clipped or pushed down: with 50 of 200
    // rows filled, a vertical bar starts at source row 150.
    DrawSource(target, dest, m_rcCell.left + dest.left - x, m_rcCell.top + dest.top - y, true, m_colourKey);
}
