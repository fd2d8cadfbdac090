// The base of every full-screen scene view (title, start-up, ending, movie,
// maker logo, the map views): the framework's main view with a visual-object
// list that also animates motion objects, a fixed-rate frame pump that the
// application's idle handler drives, and four scene hooks the main frame
// calls. The game has no timer of its own: every animation of a scene runs
// in the pump, one tick per frame interval inside an update lock.
#pragma once

#include "framework/window/GameView.h"
#include "ui/motion/MotionVOList.h"

class CVornView : public CGameView {
    DECLARE_DYNCREATE(CVornView)
public:
    static constexpr DWORD kFrameInterval = 100;
    // While waiting for a tick the pump sleeps 1 ms at most once in this many.
    static constexpr DWORD kYieldPeriod = 30;

    CVornView();
    ~CVornView() override;

    CVisualObjectList* GetObjectList() override { return &m_objectList; }
    CMotionVOList* GetMotionList() { return &m_objectList; }
    // A playing movie's filter sees every message first.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Every scene view ticks every 100 ms from its first update on.
    void OnInitialUpdate() override;
    // Stops ticking and deletes the view's objects.
    void OnDestroy() override;

    // The main view's picture hooks: its own sheets (none here: false), then its archives (none: true).
    virtual bool RegisterPictures() { return false; }
    virtual bool LoadArchives() { return true; }
    // The main frame's view switch: 0 on the view left (after it is hidden),
    // 1 on the view switched to (after it is shown).
    virtual void OnLeave(int) { }
    // One frame: a step of a running screen fade, else an update of the
    // object list. lateFrames: frames missed since the last tick.
    virtual void OnTick(DWORD lateFrames);

    // 0 stops the ticking; the next frame is due now.
    void SetFrameInterval(DWORD milliseconds);
    DWORD GetFrameInterval() const { return m_frameInterval; }
    DWORD GetNextFrameTime() const { return m_nextFrameTime; }
    // Milliseconds until the next tick is due: 0 when it is due now,
    // INFINITE for a view that does not tick.
    DWORD GetTimeToNextFrame() const;
    // Rests until the next tick is due or a message arrives, whichever comes
    // first (a view that does not tick: at most one interval); a message
    // already queued ends it at once. TRUE when a message is queued.
    BOOL WaitForNextFrame();
    // One pass of the pump: a tick when one is due, else a short yield.
    // 1 while the view ticks, 0 when it does not (nothing done).
    int PumpFrames();
    // A visual object showing the drawable (the caller's reference passes to
    // the list), placed and added to the view's list.
    CVisualObject* AddVisualObject(CDIB* drawable, LONG x, LONG y, LONG depth, DWORD flags);
    // Starts a screen fade of the kind and pumps frames until the fade
    // state is the end state: 1, or 0 at once when no fade could start.
    int RunScreenFade(int kind, int endState);
    // Gives the document a near-black drawable of the screen's size as the
    // main view's background (a drawable that cannot be made is dropped).
    void SetBlankBackground();

    // The near-black of the plain scenes (0x00BBGGRR, top bit set).
    static constexpr DWORD kBlankColour = 0x80080808u;

protected:
    CMotionVOList m_objectList;
    DWORD m_frameInterval = 0;
    DWORD m_nextFrameTime = 0;
    DWORD m_lastYieldTime = 0;
};

// The main view's picture hooks answered by the view shown under the main
// view id (a CVornView); with none shown there is nothing to register or load.
void InstallMainViewPictures();

// Plays movie 0..37 through the application's sound manager; other numbers
// do nothing.
void PlayMovieByIndex(int movie, BOOL skippable);
// The settings' music requests ("base view music") play movies: installs
// the answer that calls PlayMovieByIndex.
void InstallBaseViewMusic();
