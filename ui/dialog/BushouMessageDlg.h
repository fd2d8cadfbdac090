// The officer speech: a narration in a speech frame with the officer's
// face, his name on a plate and, when asked, the name of his force. It pages,
// times and takes clicks as the narration does, but plays no music of its
// own; its effect plays on effect channel 0. The low four bits of its style
// word choose where the frame stands: 3 low on the screen, else in the middle.
//
// The black-back message: a text on a black screen, shown when a trial-story
// stage begins. Without the wait flag it goes at the first timer tick; with
// it, it stays for the message-speed time or until a click.
#pragma once

#include "framework/draw/Sprite.h"
#include "platform/mfc/String.h"
#include "ui/dialog/NarrationDlg.h"

class CPersonData;

class CBushouMessageDlg : public CNarrationDlg {
    DECLARE_DYNAMIC(CBushouMessageDlg)
public:
    static constexpr int kTemplateId = 301;
    static constexpr int kNameSize = 21; // 20 bytes of name and the terminator
    static constexpr int kForceSize = 23; // 20 bytes of name, "軍" and the terminator
    static constexpr int kForceNameBytes = 20;
    static constexpr LONG kLeft = 168;
    static constexpr LONG kRight = 856;
    static constexpr LONG kLowTop = 480;
    static constexpr LONG kMiddleTop = 260;
    static constexpr LONG kHeight = 248;
    static constexpr int kLowStyle = 3;
    static constexpr PictureId kFrameLeft = 168;
    static constexpr PictureId kFrameMiddle = 169;
    static constexpr PictureId kFrameRight = 170;
    static constexpr PictureId kForcePlate = 171;
    static constexpr int kFrameMiddleCount = 7;
    static constexpr int kMoreMarkFrameCount = 14;
    static const PictureId kMoreMarkFrames[kMoreMarkFrameCount];

    // The officer's full name and face, and with withForce his force's name.
    CBushouMessageDlg(CPersonData* person, LPCSTR text, int sound, int style, int ignored, BOOL withForce);
    // The name, face and force name given (an empty force name: none).
    CBushouMessageDlg(LPCSTR name, int face, LPCSTR text, int sound, int style, int ignored, LPCSTR forceName);
    ~CBushouMessageDlg() override;

    int CreateControls() override;
    void OnDestroy() override;

    LPCSTR GetName() const { return m_name; }
    LPCSTR GetForceText() const { return m_force; }
    int GetFace() const { return m_face; }
    int GetStyle() const { return m_style; }
    // The face's object (null without a face) and the force plate's (null without a force name).
    CVisualObject* GetFaceObject() const { return m_pFaceObject; }
    CVisualObject* GetForcePlateObject() const { return m_pForcePlateObject; }

private:
    void PlaceFrame();
    void SetNames(LPCSTR name, LPCSTR forceName);

    int m_face = -1;
    int m_style = 0;
    char m_name[kNameSize] = {};
    char m_force[kForceSize] = {};
    CSprite m_frameParts[3];
    CSprite m_forcePlate;
    CVornText m_nameText;
    CVornText m_forceText;
    CVisualObject* m_pFaceObject = nullptr;
    CVisualObject* m_pForcePlateObject = nullptr;
};

class CBlackBackMessageDlg : public CVornDlg {
    DECLARE_DYNAMIC(CBlackBackMessageDlg)
public:
    static constexpr int kTemplateId = 304;
    static constexpr UINT_PTR kTimerId = 304;
    static constexpr UINT kTick = 50;
    static constexpr DWORD kBlack = 0x80000000u;
    static constexpr LONG kTextDepth = 4;

    // The text is copied; the block is 12 pixels a half-width unit of its
    // longest line wide and 24 a line high, centred on the screen.
    CBlackBackMessageDlg(LPCSTR text, int colour, BOOL wait);
    ~CBlackBackMessageDlg() override;

    int CreateControls() override;
    void Refresh() override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

    const RECT& GetTextRect() const { return m_textRect; }
    int GetCountdown() const { return m_countdown; }
    BOOL IsShown() const { return m_shown; }

private:
    int m_colour;
    int m_countdown = 0;
    CVornText m_text;
    CDIB m_black;
    RECT m_textRect {0, 0, 0, 0};
    CString m_string;
    BOOL m_shown = FALSE;
    BOOL m_wait;
};
