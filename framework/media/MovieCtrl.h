// The movie control: a child window of the class "MovieCtrl" that plays a
// movie file into its own area of the screen (or over the whole screen) and
// tells its parent of mouse events and of the movie's end. Notifications
// reach the parent as WM_COMMAND with wParam (code << 16) | 100: 1 left
// button down, 2 left button up, 3 right button down, 5 left double click,
// 6 mouse move (lParam 1 when the point lies on the picture), 7 the movie
// ended (a non-zero answer plays it again from the start).
//
// The pictures are decoded on a window timer against the program's clock
// and drawn into the back buffer at the control's place; the end of a
// playback comes back through the real window as MM_MCINOTIFY, which the
// frame forwards to the main view's control (OnMciNotify).
#pragma once

#include "platform/mfc/Wnd.h"
#include "platform/reroviro/MpegVideo.h"

class CMovieCtrl : public CWnd {
    DECLARE_DYNCREATE(CMovieCtrl)
public:
    // Style bits (the low 16 bits of the creation style).
    static constexpr DWORD kStyleNotify = 0x1; // report mouse events, centre the picture
    static constexpr DWORD kStylePlayAtOnce = 0x4;
    // Play options.
    static constexpr DWORD kOptionFullScreen = 0x2;
    static constexpr DWORD kOptionRepeat = 0x4;
    static constexpr DWORD kOptionReverse = 0x8;
    static constexpr DWORD kOptionDestination = 0x10;
    static constexpr DWORD kOptionSpeed = 0x20;
    static constexpr DWORD kOptionFollowClient = 0x40;
    // The id every notification carries, whatever the control's own id.
    static constexpr WORD kNotifyId = 100;
    static constexpr WPARAM kNotifySuccessful = 1;

    CMovieCtrl() = default;
    ~CMovieCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Answers the options before.
    DWORD SetPlayOptions(DWORD options, const RECT* rect, int speed);
    // Opens the movie at the game path; plays at once with style bit 2.
    BOOL Open(LPCSTR file);
    // From the beginning (from the end when played backwards).
    BOOL Play();
    int Close();
    BOOL PutDestination();
    // Left, top, width, height: the destination with options 0x10 or 0x40,
    // else the movie's own size.
    void GetVideoRect(RECT* out);
    void CentreVideo(const RECT& client);
    void FitWindowToVideo(DWORD flags);
    LRESULT OnMciNotify(WPARAM wParam, LPARAM lParam);
    LRESULT NotifyParent(WORD code, LPARAM value);
    void NotifyMouse(WORD code, POINT point);

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

    bool IsPlaying() const { return m_bPlaying; }
    // Where the picture window lies in the control (client coordinates).
    const RECT& GetVideoWindowRect() const { return m_rcVideoWindow; }
    bool IsVideoWindowShown() const { return m_bVideoShown; }

    DWORD m_dwStyleBits = 0;
    UINT m_nDeviceId = 0;
    BOOL m_bOpen = FALSE;
    DWORD m_dwOptions = 1;
    RECT m_rcDest {}; // left, top, width, height
    int m_nSpeed = 1000;

protected:
    // Where the picture's top-left corner lies on the screen and the area it
    // may show in (real-client coordinates).
    bool PicturePlace(POINT& origin, RECT& clip) const;
    void DrawPicture();
    void StepPlayback();

    RECT m_rcVideoWindow {};
    RECT m_rcPut {}; // the picture inside its window: left, top, width, height
    bool m_bVideoShown = false;
    bool m_bPlaying = false;
    ULONGLONG m_startTime = 0;
    long long m_lastShown = -1; // the picture shown when playing backwards
    CMpegVideo m_video;
};

// Registers the class "MovieCtrl" (TRUE when it exists already with the
// control's procedure); unregistering removes it.
BOOL RegisterMovieCtrlClass();
void UnregisterMovieCtrlClass();
