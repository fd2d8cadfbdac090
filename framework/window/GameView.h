// The framework's main view: a view that scrolls over a large background
// and can host one movie child window (child id 100).
#pragma once

#include "framework/window/ViewSeam.h"

class CGameView : public CVOWindow {
    DECLARE_DYNCREATE(CGameView)
public:
    CGameView() = default;
    ~CGameView() override;

    virtual POINT GetHomePosition() { return {0, 0}; }
    // Moves the view origin when the point lies within the scroll range;
    // the whole view is marked dirty in every case.
    virtual void ScrollTo(POINT point);
    // Plays a movie in a child window over the client area; 1 when it started.
    virtual int PlayMovie(LPCSTR movie, DWORD flags, DWORD options, const RECT* rect, int speed);
    virtual void StopMovie();
    virtual void GetScrollLimits(POINT* out);

    LRESULT OnBackgroundChanged(CDIB* drawable) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

    static constexpr UINT kMovieChildId = 100;

    int m_cxContent = 0, m_cyContent = 0;
    int m_cxPage = 0, m_cyPage = 0;
    int m_cxLine = 0, m_cyLine = 0;
    int m_xScrollPos = 0, m_yScrollPos = 0;
    int m_xScrollMin = 0, m_yScrollMin = 0;
    int m_xScrollMax = 0, m_yScrollMax = 0;
    CMovieCtrl* m_pMovie = nullptr;
    DWORD m_dwMovieFlags = 0; // bit 0 playing; bits 1-3 the stop rules

    // Sets the content size and steps (0 steps take a tenth) and recomputes the ranges.
    void SetScrollSizes(int cx, int cy, int pageX, int pageY, int lineX, int lineY);
    void RecalcScrollRanges();
};
