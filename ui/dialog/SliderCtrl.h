// The slider: a bar picture that fills in proportion to a value between a
// minimum and a maximum, with a knob (a visual object of its own) that
// stands below a horizontal bar or to the right of a vertical one and that
// the player drags. The dialog drives it with the mouse (CVornDlg).
#pragma once

#include "framework/draw/Sprite.h"

class CVisualObject;

class CVornCGSliderCtrl : public CButtonSprite {
    DECLARE_DYNAMIC(CVornCGSliderCtrl)
public:
    CVornCGSliderCtrl() = default;

    // The track is the slider's own object in its dialog; the picture is the
    // bar (the fill colour is kept); a value of -1 or below the minimum
    // starts at the minimum, one above the maximum at the maximum. The knob
    // object, when given, is placed.
    void Setup(CVisualObject* track, PictureId picture, int minimum, int maximum, int value, BOOL vertical,
        CVisualObject* knob);
    void SetValue(int value);
    // Takes the value of a point of the track (for a vertical slider counted
    // from the bottom); answers the current value.
    int SetFromPoint(int x, int y);

    int GetValue() const { return m_value; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    int GetTrackLength() const { return m_trackLength; }
    int GetFillLength() const { return m_fillLength; }
    BOOL IsVertical() const { return m_vertical; }
    CVisualObject* GetKnob() const { return m_pKnob; }

    // While the left button holds it (the dialog marks and clears it).
    void SetDragging(BOOL dragging) { m_dragging = dragging; }
    BOOL IsDragging() const { return m_dragging; }

    // The bar itself or the knob's picture.
    BOOL HitTest(int x, int y) const override;
    // Only the filled part of the bar.
    void Draw(int x, int y, const RECT& clip) override;

    // The fill of a value: the whole track when minimum = maximum, else in
    // proportion; the value of a fill: the minimum for a track of no length.
    int ValueToPixels(int value) const;
    int PixelsToValue(int pixels) const;

private:
    int Clamp(int value) const;
    void PlaceKnob();

    LONG m_minimum = 0;
    LONG m_maximum = 0;
    LONG m_trackLength = 0;
    LONG m_fillLength = 0;
    LONG m_value = 0;
    CVisualObject* m_pTrack = nullptr;
    CVisualObject* m_pKnob = nullptr;
    BOOL m_vertical = FALSE;
    BOOL m_dragging = FALSE;
};
