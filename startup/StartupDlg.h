// The base of every start-up screen: a full-screen dialog over the start-up
// view (or over whatever view is shown), with help and close buttons, the
// explanation line at the bottom and, optionally, a caption plate at the
// top. Its close button ends the screen with -1, which the start-up
// controller reads as the wish to leave the program. While it runs, the
// start-up view behind it keeps animating.
#pragma once

#include "framework/draw/Sprite.h"
#include "platform/mfc/String.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

class CStartupView;
class CVornView;

// A description on the start-up screens: the text in colour 7, boxed at 8
// pixels per byte of its longest line and 20 pixels per line.
void SetStartupDescription(CVornText& label, LPCSTR text);

// The looks of the start-up screens' text buttons.
enum class StartupButtonLook {
    kMenu, // the large menu buttons
    kDecide, // "決定"
    kBack, // "返回"
    kGalleryItem, // the gallery's movie buttons
    kGalleryPage, // the gallery's page buttons
    kMusicTrack, // the music room's track buttons
    kPlayingTrack, // the music room's track now playing
    kStoryStage, // the story stage screens' story buttons: text centred, no blend level
    kRateValue, // the computer bonuses window's value buttons: text centred, no blend level
    kRateRun, // the computer bonuses window's "執行"
};
// Binds the button to its picture and gives it the look: the text and
// outline colours of each display state, the press shift and where the text
// stands; menu buttons, gallery items, music tracks and the bonuses window's
// "執行" and "中止" are drawn at blend level 64.
void SetStartupButtonLook(CVornTextBtn& button, PictureId picture, StartupButtonLook look);

class CStartupDlg : public CVornDlg {
    DECLARE_DYNAMIC(CStartupDlg)
public:
    static constexpr int kHelpButton = 1070;
    static constexpr int kCloseButton = 1071;
    static constexpr int kDefaultExplanation = 8057;
    static constexpr DWORD kRefreshInterval = 50;
    static constexpr LONG kExplanationDepth = 12;
    static constexpr int kExplanationColour = 7;
    static constexpr int kDisabledExplanationColour = 2;

    // startupLook: the screen lies over the start-up view (its system
    // buttons and explanation line sit where that view leaves room).
    CStartupDlg(DialogTemplate* dialogTemplate, BOOL startupLook);
    ~CStartupDlg() override;

    // The system buttons (derived screens answer their own controls first).
    CDIB* GetControlPicture(int id) override;
    // The screen's initialisation: the explanation line, the caption when
    // shown, and the periodic refresh.
    int CreateControls() override;
    // 1071 ends the screen with -1 (after BeforeClose), 1070 opens the help.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The start-up view's frames first, then the screen's own objects.
    void Refresh() override;
    // Called before the close button ends the screen.
    virtual void BeforeClose() { }
    // The pointer's moves and the presses of controls become hovers.
    void OnMouseMoveHook(UINT flags, int x, int y) override;
    void OnControlPressed(DialogControl* entry) override;

    // Shows the message in the explanation line, in the enabled or the
    // disabled colour; nothing when both are what it shows.
    void SetExplanation(int messageId, BOOL enabled);
    int GetExplanationId() const { return m_explanationId; }
    BOOL IsExplanationEnabled() const { return m_explanationEnabled; }
    const CString& GetExplanationText() const { return m_explanation.GetExplanationText(); }

    // -1 until the screen sets it.
    int GetResult() const { return m_result; }
    // The start-up view behind the screen, or null.
    CVornView* GetBackgroundView() const { return m_backgroundView; }

protected:
    // The control under the pointer or pressed (0: none); screens show its
    // explanation, or their default one.
    virtual void OnHover(int) { }
    // Sets the result and ends the screen as OK does.
    void Finish(int result);
    // The start-up view behind the screen when it is one, else null.
    CStartupView* StartupView() const;
    // What a menu screen does as it goes: the start-up view's menu effects
    // and plate hidden, the window destroyed and the screen's objects freed.
    void CloseMenuScreen();
    // The picture as a still of the screen; null (nothing added) when the
    // picture is missing.
    CVisualObject* AddStill(CSprite& still, PictureId picture, LONG x, LONG y, LONG depth, BlendMode blend = 0);
    // The object shows the drawable from now on (nothing without an object).
    void ShowInObject(CVisualObject* object, CDIB* drawable);

    CVornView* m_backgroundView = nullptr;
    int m_result = -1;
    int m_explanationId = kDefaultExplanation;
    BOOL m_explanationEnabled = TRUE;
    BOOL m_captionShown = TRUE;
    CString m_caption;

private:
    DialogControlEx m_systemEntries[2];
    CVornSysBtn m_systemButtonSprites[2];
    CVornExplanationItem m_explanation;
    CVisualObject* m_explanationObject = nullptr;
    BOOL m_startupLook = FALSE;
    CSprite m_captionPlate;
    CVornText m_captionText;
};
