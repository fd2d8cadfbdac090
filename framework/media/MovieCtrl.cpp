/*
 * Plays a movie in a child window by decoding pictures on a timer and copying them into the shared
 * 16-bit back buffer. Open loads the file, works out the picture's place and may start Play; from
 * then on each tick runs StepPlayback, which chooses the picture by elapsed clock time and has
 * DrawPicture show it. The end is posted as MM_MCINOTIFY, and OnMciNotify turns it into a question
 * to the parent, whose answer may start another run. The window class has to be registered before
 * a control is created.
 */
#include "framework/media/MovieCtrl.h"

#include <algorithm>
#include <cstring>

#include "framework/draw/DIB.h"
#include "framework/draw/MemDIB.h"
#include "framework/draw/RectMath.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "platform/mfc/WinApp.h"
#include "platform/win32/Clock.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

IMPLEMENT_DYNCREATE(CMovieCtrl, CWnd)

namespace {

const char kMovieClass[] = "MovieCtrl";
constexpr UINT_PTR kPlaybackTimer = 1;
constexpr UINT kPlaybackPeriodMs = 10;
constexpr int kOpenAttempts = 5;
// The frame sizes a window style adds (our windows draw none of their own,
// but a control sized for a movie keeps the room the style asks for).
constexpr int kBorder = 1;
constexpr int kScrollBar = 16;

// Each successful Open takes a new number, so an end message still queued for an earlier movie no
// longer matches in OnMciNotify.
UINT g_nextDevice = 1;

// The object given to a "MovieCtrl" window made by its class name alone; it
// goes with its window.
class CAdoptedMovieCtrl : public CMovieCtrl {
public:
    WNDPROC m_pfnClassProc = nullptr; // the procedure in place before the object took the window
    // The last call a window makes on its object, so nothing may touch the object afterwards; it
    // has to come from new.
    void PostNcDestroy() override { delete this; }
};

LRESULT MovieClassProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window that already has its object needs nothing more from the class procedure.
    if (CWnd::FromHandlePermanent(h))
        return 0;
    // Reached by a window without an object: one is made and attached, later messages are routed
    // to AfxWndProc, and the message in hand is passed on at the end so that it is not lost.
    auto* control = new CAdoptedMovieCtrl;
    control->Attach(h);
    control->m_pfnClassProc
        = reinterpret_cast<WNDPROC>(::SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    // The low 16 bits of the creation style are the control's own bits.
    if (message == WM_CREATE && lParam) {
        // Style 0x50000005, for example, leaves 0x5 (notify and play at once) in m_dwStyleBits and
        // 0x50000000 as the window's own style.
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        control->m_dwStyleBits = static_cast<DWORD>(cs->style) & 0xFFFF;
        ::SetWindowLong(h, GWL_STYLE, static_cast<LONG_PTR>(static_cast<DWORD>(cs->style) & 0xFFFF0000u));
    }
    return AfxWndProc(h, message, wParam, lParam);
}

LONG Width(const RECT& r)
{
    return r.right - r.left;
}
LONG Height(const RECT& r)
{
    return r.bottom - r.top;
}

} // namespace

CMovieCtrl::~CMovieCtrl() = default;

BOOL CMovieCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Stored before the window exists, because messages sent during creation can already reach
    // handlers that read these bits.
    m_dwStyleBits = style & 0xFFFF;
    // The media device probe of the platform this stands in for has nothing
    // to probe here: the answer depends on the window alone.
    return CreateEx(0, kMovieClass, "", style & 0xFFFF0000u, rect, parent, id);
}

DWORD CMovieCtrl::SetPlayOptions(DWORD options, const RECT* rect, int speed)
{
    // The values are only stored here. A new destination reaches m_rcPut at the next
    // PutDestination, while StepPlayback reads the speed and the repeat and reverse bits at every
    // tick.
    const DWORD previous = m_dwOptions;
    m_dwOptions = options;
    // A null rect keeps the earlier destination.
    if (rect)
        m_rcDest = *rect;
    m_nSpeed = speed;
    return previous;
}

BOOL CMovieCtrl::Open(LPCSTR file)
{
    if (m_bOpen)
        Close();
    bool opened = false;
    for (int attempt = 0; attempt < kOpenAttempts && !opened; ++attempt)
        opened = m_video.Open(file, true);
    if (!opened) {
        m_bOpen = FALSE;
        return FALSE;
    }
    m_nDeviceId = g_nextDevice++;
    m_bOpen = TRUE;
    // Hidden while the place is worked out, so that the DrawPicture call inside CentreVideo draws
    // nothing yet.
    m_bVideoShown = false;
    m_rcVideoWindow = {0, 0, m_video.GetWidth(), m_video.GetHeight()};
    m_rcPut = {0, 0, m_video.GetWidth(), m_video.GetHeight()};
    RECT client;
    GetClientRect(&client);
    // With both options set, the given destination wins over the client area.
    if (m_dwOptions & kOptionDestination) {
        PutDestination();
    } else if (m_dwOptions & kOptionFollowClient) {
        m_rcDest = {0, 0, Width(client), Height(client)};
        PutDestination();
    }
    // With the notify bit the window keeps its size and the picture is centred in it; without it
    // the window is resized to the picture, moving only its right and bottom edges.
    if (m_dwStyleBits & kStyleNotify)
        CentreVideo(client);
    else
        FitWindowToVideo(1);
    m_bVideoShown = true;
    if (m_dwStyleBits & kStylePlayAtOnce)
        return Play();
    return TRUE;
}

BOOL CMovieCtrl::Play()
{
    if (!m_bOpen)
        return FALSE;
    m_video.SetTargetSize((m_dwOptions & kOptionFullScreen) ? GetScreenWidth() : m_rcPut.right,
        (m_dwOptions & kOptionFullScreen) ? GetScreenHeight() : m_rcPut.bottom);
    m_video.Rewind();
    if (m_dwOptions & kOptionReverse)
        m_video.GetDuration(); // read before the clock starts
    // No picture number is negative, so the first backward step is sure to draw.
    m_lastShown = -1;
    // Taken after the rewind and the duration query, so that their time does not count as playing
    // time.
    m_startTime = GetClock().NowMilliseconds();
    m_bPlaying = true;
    // Setting a timer under the same id replaces the running one, so Play may be called during
    // playback to start over.
    SetTimer(kPlaybackTimer, kPlaybackPeriodMs, nullptr);
    // Shows the first picture now instead of one timer period later.
    StepPlayback();
    return TRUE;
}

int CMovieCtrl::Close()
{
    // OnDestroy stops the timer but leaves the movie open, so this can run with no window left;
    // hence the handle test.
    if (m_bOpen) {
        if (m_hWnd)
            KillTimer(kPlaybackTimer);
        m_video.Close();
        m_bOpen = FALSE;
        m_bPlaying = false;
        m_bVideoShown = false;
    }
    return 1;
}

BOOL CMovieCtrl::PutDestination()
{
    if (!m_bOpen)
        return FALSE;
    m_rcPut = m_rcDest;
    return TRUE;
}

void CMovieCtrl::GetVideoRect(RECT* out)
{
    // When no movie is open, out is left untouched, so callers clear their rectangle first.
    if (!m_bOpen || !out)
        return;
    if (m_dwOptions & (kOptionDestination | kOptionFollowClient))
        *out = m_rcDest;
    else
        *out = {0, 0, m_video.GetWidth(), m_video.GetHeight()};
}

void CMovieCtrl::CentreVideo(const RECT& client)
{
    if (!m_bOpen)
        return;
    RECT video {};
    GetVideoRect(&video);
    WINDOWPLACEMENT placement {};
    placement.length = sizeof placement;
    if (::GetWindowPlacement(m_hWnd, &placement) && placement.showCmd == SW_SHOWMINIMIZED) {
        m_bVideoShown = false;
        return;
    }
    // right and bottom hold width and height here. A 320 x 240 picture in a 640 x 480 client gets
    // x = 160, y = 120 and the window rectangle {160, 120, 480, 360}.
    const LONG x = Width(client) / 2 - video.right / 2;
    const LONG y = Height(client) / 2 - video.bottom / 2;
    m_rcVideoWindow = {x, y, x + video.right, y + video.bottom};
    DrawPicture();
}

// Resizes the control so that the picture fits inside the frame parts its style asks for: a 320
// wide picture with border and vertical scroll bar needs 320 + 2 + 16 = 338. Flag 2 spreads the
// change in height over top and bottom, flag 4 the change in width over left and right.
void CMovieCtrl::FitWindowToVideo(DWORD flags)
{
    if (!m_bOpen)
        return;
    RECT video {};
    GetVideoRect(&video);
    const DWORD style = GetStyle();
    const LONG width = video.right + ((style & WS_BORDER) ? 2 * kBorder : 0) + ((style & WS_VSCROLL) ? kScrollBar : 0);
    const LONG height
        = video.bottom + ((style & WS_BORDER) ? 2 * kBorder : 0) + ((style & WS_HSCROLL) ? kScrollBar : 0);
    RECT r;
    GetWindowRect(&r);
    const LONG dx = width - Width(r), dy = height - Height(r);
    if (flags & 2) {
        r.top -= dy / 2;
        // Takes the remainder of the halving, so no pixel is lost: dy = 5 moves the top up by 2
        // and the bottom down by 3.
        r.bottom += dy - dy / 2;
    } else {
        r.bottom += dy;
    }
    if (flags & 4) {
        r.left -= dx / 2;
        r.right += dx - dx / 2;
    } else {
        r.right += dx;
    }
    if ((style & WS_CHILD) && ::GetParent(m_hWnd)) {
        // GetWindowRect answers screen coordinates, but a child is moved in its parent's client
        // coordinates.
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ::ScreenToClient(::GetParent(m_hWnd), &corners[0]);
        ::ScreenToClient(::GetParent(m_hWnd), &corners[1]);
        r = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    MoveWindow(&r, TRUE);
}

LRESULT CMovieCtrl::OnMciNotify(WPARAM wParam, LPARAM lParam)
{
    if (!m_bOpen || static_cast<UINT>(lParam) != m_nDeviceId || wParam != kNotifySuccessful)
        return 0;
    // The parent may end the movie and delete the control while it answers.
    const std::shared_ptr<bool> alive = m_alive;
    // The order matters: the flag is read after the parent has answered, and the local shared_ptr
    // keeps it readable even if the control is gone by then.
    if (NotifyParent(7, 0) && *alive)
        Play();
    return 1;
}

LRESULT CMovieCtrl::NotifyParent(WORD code, LPARAM value)
{
    // A parent without a permanent CWnd object is not told, and the answer counts as 0.
    HWND parent = ::GetParent(m_hWnd);
    if (!parent || !CWnd::FromHandlePermanent(parent))
        return 0;
    // Sent rather than posted, because the answer decides about a replay. Code 7 gives wParam
    // 0x00070064.
    return ::SendMessage(parent, WM_COMMAND, (static_cast<WPARAM>(code) << 16) | kNotifyId, value);
}

void CMovieCtrl::NotifyMouse(WORD code, POINT point)
{
    // The picture window's screen rectangle in the control's client coordinates.
    RECT shown = m_rcVideoWindow;
    POINT corners[2] = {{shown.left, shown.top}, {shown.right, shown.bottom}};
    ::ClientToScreen(m_hWnd, &corners[0]);
    ::ClientToScreen(m_hWnd, &corners[1]);
    ::ScreenToClient(m_hWnd, &corners[0]);
    ::ScreenToClient(m_hWnd, &corners[1]);
    shown = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // PtInRect leaves out the right and bottom edges, so a point exactly on them reports 0.
    NotifyParent(code, m_bVideoShown && PtInRect(&shown, point) ? 1 : 0);
}

BOOL CMovieCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    WORD code = 0;
    switch (message) {
    case MM_MCINOTIFY:
        *result = OnMciNotify(wParam, lParam);
        return TRUE;
    case WM_LBUTTONDOWN:
        code = 1;
        break;
    case WM_LBUTTONUP:
        code = 2;
        break;
    case WM_RBUTTONDOWN:
        code = 3;
        break;
    case WM_LBUTTONDBLCLK:
        code = 5;
        break;
    case WM_MOUSEMOVE:
        code = 6;
        break;
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    // Without the notify bit, mouse messages take the normal route; with it, they end here and the
    // base class does not see them.
    if (!(m_dwStyleBits & kStyleNotify))
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    // These macros keep the sign, which matters for points left of or above the client area.
    NotifyMouse(code, POINT {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    *result = 0;
    return TRUE;
}

void CMovieCtrl::OnSize(UINT type, int cx, int cy)
{
    const RECT client {0, 0, cx, cy};
    // Each resize makes the whole client area the destination. With no movie open only m_rcDest
    // changes, as PutDestination and CentreVideo then do nothing.
    if (m_dwOptions & kOptionFollowClient) {
        m_rcDest = client;
        PutDestination();
        CentreVideo(client);
    } else if (m_dwStyleBits & kStyleNotify) {
        CentreVideo(client);
    }
    CWnd::OnSize(type, cx, cy);
}

void CMovieCtrl::OnPaint()
{
    // The empty BeginPaint/EndPaint pair marks the window as painted; without it WM_PAINT would
    // keep coming.
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
    // The picture lives in the back buffer, which the views may have drawn over.
    DrawPicture();
}

void CMovieCtrl::OnTimer(UINT_PTR id)
{
    if (id == kPlaybackTimer)
        StepPlayback();
    else
        CWnd::OnTimer(id);
}

void CMovieCtrl::OnDestroy()
{
    // Done before the base class runs, while the window handle can still name the timer.
    KillTimer(kPlaybackTimer);
    m_bPlaying = false;
    CWnd::OnDestroy();
}

bool CMovieCtrl::PicturePlace(POINT& origin, RECT& clip) const
{
    if (m_dwOptions & kOptionFullScreen) {
        clip = GetScreenRect();
        origin = {clip.left, clip.top};
        return true;
    }
    RECT own {};
    if (!GetWindowRectInRealClient(m_hWnd, &own))
        return false;
    // The picture lies at its place in the picture window and shows only within it.
    clip = RectOffset(m_rcVideoWindow, own.left, own.top);
    // An offset in m_rcPut shifts the picture within its window, so origin and the corner of clip
    // can differ; DrawPicture cuts one against the other.
    origin = {clip.left + m_rcPut.left, clip.top + m_rcPut.top};
    return true;
}

void CMovieCtrl::DrawPicture()
{
    CMemDIB* back = GetBackBuffer();
    const std::vector<WORD>& picture = m_video.GetPicture();
    POINT origin {};
    RECT clip {};
    // Rows are copied as raw 16-bit pixels, so a back buffer of another depth is left alone.
    if (!m_bVideoShown || !back || !back->GetPixels() || back->GetBitCount() != 16 || picture.empty()
        || !PicturePlace(origin, clip))
        return;
    const int width = m_video.GetTargetWidth();
    // The drawn area is what the picture, its clip and the back buffer have in common, which keeps
    // the copy below inside both pixel arrays.
    RECT area = RectIntersect(clip, RECT {origin.x, origin.y, origin.x + width, origin.y + m_video.GetTargetHeight()});
    area = RectIntersect(area, RECT {0, 0, back->GetWidth(), back->GetHeight()});
    // Leaving here also keeps a width of zero or less away from the unsigned count of memcpy.
    if (IsRectEmpty(&area))
        return;
    // Each row starts at the first visible column: with origin.x = -10 and area.left = 0, copying
    // begins at picture column 10. Both sides use two bytes per pixel, but the back buffer
    // advances by its own stride.
    for (LONG y = area.top; y < area.bottom; ++y)
        std::memcpy(back->GetPixels() + y * back->Stride() + area.left * 2,
            &picture[static_cast<size_t>(y - origin.y) * static_cast<size_t>(width)
                + static_cast<size_t>(area.left - origin.x)],
            static_cast<size_t>(Width(area)) * 2);
    PresentScreenRect(area);
}

void CMovieCtrl::StepPlayback()
{
    if (!m_bPlaying || !m_bOpen)
        return;
    auto elapsed = static_cast<long long>(GetClock().NowMilliseconds() - m_startTime);
    // Speed counts in thousandths: at 500, 2000 ms on the clock become 1000 ms of movie. Zero and
    // negative speeds play at the normal rate.
    if ((m_dwOptions & kOptionSpeed) && m_nSpeed != 1000 && m_nSpeed > 0)
        elapsed = elapsed * m_nSpeed / 1000;
    bool ended = false;
    if (m_dwOptions & kOptionReverse) {
        // At least 1, since it is a divisor below.
        const long long step = std::max(m_video.GetFrameMilliseconds(), 1);
        // Backwards play begins one frame before the end. With a duration of 1000, a step of 40
        // and 100 ms elapsed, at is 860, picture 21, shown at 840; after more than 960 ms it turns
        // negative and playback ends.
        const long long at = m_video.GetDuration() - step - elapsed;
        if (at < 0) {
            ended = true;
        } else if (at / step != m_lastShown) {
            // Remembered because several ticks can fall within one frame, and the same picture
            // need not be decoded again.
            m_lastShown = at / step;
            if (m_video.ShowAt(m_lastShown * step))
                DrawPicture();
            else
                ended = true;
        }
    } else {
        bool changed = false;
        // changed is looked at whatever Advance answers, so a picture that arrives together with
        // the end is still drawn.
        ended = !m_video.Advance(elapsed, &changed);
        if (changed)
            DrawPicture();
    }
    if (!ended)
        return;
    // A repeating movie starts over without an end message, so the parent gets no code 7.
    if (m_dwOptions & kOptionRepeat) {
        Play();
        return;
    }
    // Stopped before the message is posted, so that a later tick cannot announce the same end
    // again.
    m_bPlaying = false;
    KillTimer(kPlaybackTimer);
    // The end is told through the real window, as the media device told it.
    ::PostMessage(GetRealWindow(), MM_MCINOTIFY, kNotifySuccessful, static_cast<LPARAM>(m_nDeviceId));
}

BOOL RegisterMovieCtrlClass()
{
    WNDCLASS existing {};
    // An existing class of this name counts as success only if it uses this control's procedure.
    if (::GetClassInfo(nullptr, kMovieClass, &existing))
        return existing.lpfnWndProc == MovieClassProc;
    WNDCLASS wc {};
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all; without it notification code 5
    // would never be sent.
    wc.style = CS_DBLCLKS | 0x0800; // CS_SAVEBITS
    wc.lpfnWndProc = MovieClassProc;
    wc.hInstance = AfxGetApp() ? AfxGetApp()->m_hInstance : nullptr;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kMovieClass;
    return ::RegisterClass(&wc) != 0;
}

// The control's windows should be destroyed first, since UnregisterClass fails while a window of
// the class exists.
void UnregisterMovieCtrlClass()
{
    ::UnregisterClass(kMovieClass, AfxGetApp() ? AfxGetApp()->m_hInstance : nullptr);
}
