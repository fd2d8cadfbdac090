// The pre-ending dialog: the full-screen scene that leads into the game's
// ending once the player's force has won. It plays a scripted epilogue one
// step per 50 ms refresh: the victory narration and the chronicle, the
// player's choice of four officers and of the kind of reign, four tableaux
// that judge the reign by the state of the world, and one of eight closing
// texts. Texts run page by page in three lines at the foot of the screen;
// pictures stand in six layers of visual objects.
#pragma once

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/Sprite.h"
#include "platform/mfc/String.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

class CForceData;
class CPersonData;
class CPersonList;
class CVisualObject;

class CPreEndingDlg : public CVornDlg {
    DECLARE_DYNAMIC(CPreEndingDlg)
public:
    static constexpr int kTemplateId = 702;
    static constexpr DWORD kRefreshInterval = 50;
    // Script states: waiting for a page, fading in, the end.
    static constexpr int kStateWaitForPages = 7;
    static constexpr int kStateFadeIn = 5;
    static constexpr int kStateEnd = 50;
    static constexpr int kLastClosingKind = 49;
    // The text lines (controls 1100..1102) and the command that ends the scene.
    static constexpr int kFirstLine = 1100;
    static constexpr int kLineCount = 3;
    static constexpr int kEndCommand = 1000;
    static constexpr int kMaxTextBytes = 399;
    static constexpr int kMaxLineBytes = 247;
    // Layer flags of the dialog's objects.
    static constexpr DWORD kBackgroundLayer = 0x10000;
    static constexpr DWORD kFrameLayer = 0x20000;
    static constexpr DWORD kPortraitLayer = 0x80000;
    static constexpr DWORD kCaptionLayer = 0x100000;
    static constexpr DWORD kScrollLayer = 0x200000;
    static constexpr DWORD kBarLayer = 0x400000;
    static constexpr PictureId kCaptionFramePicture = 3050;
    // The four offices, the heir last.
    static constexpr int kOfficeCount = 4;

    // The dialog of template 702 (null: its own).
    explicit CPreEndingDlg(DialogTemplate* dialogTemplate = nullptr);
    ~CPreEndingDlg() override;

    // --- the operations the script is built on
    // The caption frame (picture 3050) at (240, 176) and the picture 16
    // pixels in from its left and top edges, both at depth 5 in the caption
    // layer, under one update lock. An unregistered picture still adds its
    // object.
    void ShowFramedPicture(PictureId picture);
    // Force records 0..49 that are valid and marked (main forces and corps
    // alike, each once).
    int CountMarkedForces();
    // The text has no further page: the scene waits for the player.
    void EndTextPages();
    // The ruler's speech at the start of the scene: with 5 officers or more
    // message 7579 (the ruler, the force) and then state 2, else message 7578
    // (the ruler) and state 3. Answers the speech's result.
    int ShowRulerSpeech();

    // The scene's start: the player's force and its ruler, the victory
    // narration, the chronicle, the background and music, a state title.
    // Without a player force the scene ends at its first refresh.
    void Prepare();
    // One step of the script.
    void RunScript();
    // The next page of the text (a text other than the current one starts
    // at its first page) in the three lines; the script waits for it.
    void ShowTextPage(LPCSTR text);
    // Removes the objects of the layer(s); all six layers under one lock.
    void RemoveLayer(DWORD flag);
    void ClearLayers();
    void ShowBars(LONG topDepth, LONG bottomDepth);
    void ShowConquestPortraits(int n);
    void ShowProsperityPortrait(int n);
    // The background at a position in its layer, with the blend word.
    void ShowBackground(PictureId picture, LONG x, LONG y, BlendMode blend);
    // Empties the three lines.
    void ClearTexts();
    // The first officer's politics reaches 80 and either the fourth's is
    // above 70 with them close in compatibility (below 16), or the fourth is
    // of the ruler's family and very close (at most 5).
    static bool IsWorthySuccession(const CPersonData* ruler, const CPersonData* first, const CPersonData* fourth);
    // Items of kind 11 or 12 held by valid persons of the force.
    int CountForceItems(const CForceData* force);

    // --- the dialog
    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    void OnDialogShown() override;
    void Refresh() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The text lines by id (1100..1102); null for another.
    CVornText* GetControl(int id);

    CForceData* m_pForce = nullptr; // the scene's force, set when the scene begins
    CPersonData* m_pRuler = nullptr; // its ruler
    CPersonData* m_pOfficers[kOfficeCount] = {}; // the chancellor, marshal, protector and heir
    int m_nOfficerCount = 0; // the force's serving officers, counted when the scene begins
    int m_nState = 0; // the script's state
    int m_nNextState = 0; // the state that follows a wait or a fade
    int m_nClosingKind = kLastClosingKind;
    int m_nYear = 0;
    int m_nLinesShown = 0; // of the current text
    int m_nFadeLevel = 0;
    int m_bMorePages = 0; // 1 while the shown text has further pages
    int m_bWeakReign = 0;
    int m_bTableauSucceeded = 0;
    int m_bClicked = 0;
    DWORD m_readAt = 0; // the motion clock at which the shown page counts as read
    CString m_strText; // the current text
    // Scrolling layers: the object of each layer and of its copy one screen
    // to its right, and each layer's x, reset x, y and limit.
    CVisualObject* m_pScroll[kLineCount] = {};
    CVisualObject* m_pScrollCopy[kLineCount] = {};
    int m_scrollX[kLineCount] = {};
    int m_scrollReset[kLineCount] = {};
    int m_scrollY[kLineCount] = {};
    int m_scrollLimit[kLineCount] = {};
    // Embedded drawables: never counted, so releasing their objects keeps them.
    CSprite m_frameSprite;
    CSprite m_pictureSprite;
    CSprite m_background;
    CSprite m_portraitFrames[kOfficeCount];
    CSprite m_portraits[kOfficeCount];
    CSprite m_scrollSprites[kLineCount];
    CSprite m_bars[2];
    CSprite m_pillars[2];
    CVornText m_lines[kLineCount];

private:
    // The waits, the fade and the scrolling of each refresh.
    void StepWait();
    void StepFade();
    void StepScroll();
    // The page and the state that follows it.
    void Page(const CString& text, int next);
    // A speech by the person (sound none, no name plate, his force named).
    void Say(CPersonData* speaker, const CString& text);
    void Narrate(const CString& text);
    // State 2: the four officers; false when the player started over.
    bool ChooseOfficers();
    int ChooseReign();
    // The tableaux; each sets the tableau flag.
    void ConquestTableau(int n);
    void ProsperityTableau(int n);
    // After a failed tableau: the closing text by the officers and the succession.
    void DecideClosing(int worthyKind, int otherKind);
    void StartScrollLayers(
        const PictureId* pictures, const POINT* at, BlendMode blend, const int* resets, const int* limits, bool copies);
    // States 36..41: the closing tableau of either reign.
    void CloseReign(PictureId background, DWORD message, int next);
    void SlideBackground(DWORD waitHalfSeconds);
    CVisualObject* Add(CDIB* drawable, LONG x, LONG y, LONG depth, DWORD layer);
};

// Waits n x 500 ms on the game's clock, handling no messages.
void WaitHalfSeconds(int n);
