// The narration: a text cut into pages of three lines, shown a page at a
// time in a narration frame in the middle of the screen, each page staying
// for the time the message-speed setting gives or until the player clicks,
// with an animated "more" mark beside the frame. A narration may play an
// effect when it opens and a music piece of its own while it runs; the
// music and the looping effects that were playing before come back when it
// closes. The officer speech derives from it and keeps its paging, timing
// and clicks.
//
// The still narration shows a still picture (a large face or an event
// picture) in a tiled frame and runs a narration below it.
#pragma once

#include "framework/media/SoundManager.h"
#include "ui/dialog/NarrationDIB.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

// Cuts the text into pages of linesPerPage lines: a page ends at its
// linesPerPage-th line break (the break itself is dropped) or at the end of
// the text, so a text that ends in the break after a full page has a last,
// empty page. Each page is copied, whole characters only and terminated,
// into a buffer of pageSize bytes of the pages buffer (maxPages buffers one
// after another); the pages after maxPages are dropped. A null or empty
// text gives 0 pages and an empty first buffer. Answers the page count.
int SplitTextPages(LPCSTR text, int linesPerPage, int maxPages, int pageSize, char* pages);
// The height a narration of the text takes on the screen: 24 x lines + 112.
int NarrationFrameHeight(LPCSTR text);

class CMotionVO;

class CNarrationDlg : public CVornDlg {
    DECLARE_DYNAMIC(CNarrationDlg)
public:
    static constexpr int kTemplateId = 300;
    static constexpr int kLinesPerPage = 3;
    static constexpr int kMaxPages = 16;
    static constexpr int kPageSize = 2049;
    static constexpr int kEffectCount = 170;
    static constexpr int kNoMusic = 27;
    // The piece during which clicks and cancel wait for its end.
    static constexpr int kHoldingMusic = 26;
    static constexpr UINT_PTR kTimerId = 300;
    static constexpr UINT kTick = 50;
    static constexpr int kShortestPage = 50;
    // The page times of message speeds 0 and 1; speed 2 waits for a click.
    static constexpr int kFastPage = 2000;
    static constexpr int kNormalPage = 4000;
    static constexpr int kWaitForClick = 0x7FFFFFFF;
    static constexpr int kMusicFadeSteps = 30;
    static constexpr DWORD kEffectFadeStep = 250;
    static constexpr int kMoreMarkFrames = 7;
    static constexpr PictureId kFirstMoreMark = 453;
    static constexpr DWORD kMoreMarkInterval = 100;

    // The plain narration, centred.
    CNarrationDlg(LPCSTR text, int sound);
    // Placement 1 moves it down by (offset + 32) / 2; any other centres it.
    CNarrationDlg(LPCSTR text, int sound, int placement, int offset);
    // For a derived dialog with a template of its own; centred.
    CNarrationDlg(LPCSTR text, int sound, DialogTemplate* dialogTemplate);
    ~CNarrationDlg() override;

    // The piece to play while the narration runs (27: none); before DoModal.
    void SetMusic(int piece);
    // To the next page: TRUE when there was none (the narration is done).
    virtual BOOL NextPage();
    // The current page in the label, and its time starts again.
    void ShowPage();

    int CreateControls() override;
    void OnOK() override;
    void OnCancel() override;
    void OnModalIdle() override;
    void Refresh() override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

    int GetPageCount() const { return m_pageCount; }
    int GetPageIndex() const { return m_pageIndex; }
    LPCSTR GetPage(int index) const { return index >= 0 && index < kMaxPages ? m_pages[index] : ""; }
    int GetCountdown() const { return m_countdown; }
    const RECT& GetContentRect() const { return m_content; }
    BOOL IsReady() const { return m_ready; }
    BOOL IsMusicPlaying() const { return m_musicFlag; }
    CVornText& GetPageLabel() { return m_label; }

    // The page time of the message-speed setting.
    static int GetPageTime();

protected:
    // Adds the "more" mark: a motion object cycling through the pictures,
    // one every 100 ms. Null when it could not be made.
    CMotionVO* AddMoreMark(LONG x, LONG y, LONG depth, const PictureId* frames, int count);
    // The page label's object at the point.
    void PlacePageLabel(LONG x, LONG y, LONG depth);

    char m_pages[kMaxPages][kPageSize] = {};
    int m_pageCount = 0;
    int m_pageIndex = 0;
    int m_sound = -1;
    int m_textColour = 0; // 0: the default colour
    int m_countdown = 0;
    CVornText m_label;
    RECT m_content {0, 0, 0, 0};
    CNarrationDIB m_frame;
    BOOL m_ready = FALSE;
    int m_music = kNoMusic;
    int m_previousMusic = kNoMusic;
    DWORD m_savedPosition = 0;
    BOOL m_savedLoop = TRUE;
    int m_savedVolume = 0;
    BOOL m_musicFlag = FALSE;
    BOOL m_hold = FALSE;
    BOOL m_musicTaken = FALSE; // the music and effects stepped aside for the piece
    CSoundSnapshot m_snapshot;

private:
    void Layout(LPCSTR text);
    void StartMusic();
    void RestoreMusic();
};

class CStillNarrationDlg : public CVornDlg {
    DECLARE_DYNAMIC(CStillNarrationDlg)
public:
    static constexpr int kTemplateId = 550;
    static constexpr DWORD kRefreshInterval = 16;
    static constexpr int kFrameMargin = 32;
    static constexpr PictureId kTopLeft = 426;
    static constexpr PictureId kTopEdge = 427;
    static constexpr PictureId kTopRight = 428;
    static constexpr PictureId kLeftEdge = 429;
    static constexpr PictureId kRightEdge = 430;
    static constexpr PictureId kBottomLeft = 431;
    static constexpr PictureId kBottomEdge = 432;
    static constexpr PictureId kBottomRight = 433;
    static constexpr int kEventStillCount = 41;

    // kind 0, 1: the large face of that number in face set 0 or 1; 2: event
    // still 0..40; 3: still 172 + picture (0..99, else 172). The text is copied.
    CStillNarrationDlg(int picture, int kind, LPCSTR text, int sound, int music);
    ~CStillNarrationDlg() override;

    int CreateControls() override;
    // The first one runs the narration, then ends the still.
    void Refresh() override;
    void OnDestroy() override;

    int GetFrameHeight() const { return m_frameHeight; }
    CVisualObject* GetPictureObject() const { return m_pPictureObject; }
    CVisualObject* GetFrameObject() const { return m_pFrameObject; }
    // The narration the still runs, while it runs (tests).
    CNarrationDlg* GetNarration() const { return m_pNarration; }

    // A new drawable of the still's picture (counted for the caller), null for none.
    static CDIB* NewStillPicture(int picture, int kind);

private:
    void BuildStill();

    int m_picture;
    int m_kind;
    CString m_text;
    int m_sound;
    int m_music;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    CVisualObject* m_pFrameObject = nullptr;
    CVisualObject* m_pPictureObject = nullptr;
    BOOL m_narrated = FALSE;
    CNarrationDlg* m_pNarration = nullptr;
};
