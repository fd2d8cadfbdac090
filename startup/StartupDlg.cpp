#include "startup/StartupDlg.h"

#include "framework/view/GameDoc.h"
#include "framework/window/GameApp.h"
#include "platform/mfc/Document.h"
#include "ui/dialog/VornView.h"
#include "ui/message/MessageText.h"

IMPLEMENT_DYNAMIC(CStartupDlg, CVornDlg)

namespace {

// Per display state 0..7 (hot 1 + pressed 2 + disabled 4).
struct LookColours {
    int text[CVornTextBtn::kStateCount];
    int outline[CVornTextBtn::kStateCount];
    POINT pressShift;
};
constexpr LookColours kMenuLook {{22, 22, 6, 6, 15, 0, 15, 0}, {21, 21, 9, 9, 8, 7, 8, 7}, {0, 0}};
constexpr LookColours kDecideLook {{13, 7, 7, 7, 15, 0, 15, 0}, {0, 20, 20, 20, 0, 7, 0, 7}, {2, 2}};
constexpr LookColours kBackLook {{13, 7, 7, 7, 15, 0, 15, 0}, {0, 21, 21, 21, 0, 7, 0, 7}, {2, 2}};
constexpr LONG kMenuTextX = 100;
constexpr BlendMode kMenuBlend = 64;

// The system buttons by look: help, then close.
struct SystemButton {
    POINT at;
    PictureId picture;
};
constexpr SystemButton kStartupSystemButtons[2] = {{{920, 8}, 3623}, {{968, 8}, 3624}};
constexpr SystemButton kOtherSystemButtons[2] = {{{945, 5}, 252}, {{981, 22}, 251}};

constexpr PictureId kCaptionPlate = 3655;
constexpr LONG kCaptionPlateDepth = 2;
constexpr LONG kCaptionTextDepth = 4;
constexpr int kCaptionColour = 7;
constexpr int kCaptionOutline = 8;

// The main frame's scene view when the main window's document is the game's.
CVornView* FindBackgroundView()
{
    auto* app = DynamicDowncast<CGameApp>(AfxGetApp());
    CGameDoc* doc = app ? app->GetGameDoc() : nullptr;
    return doc ? DynamicDowncast<CVornView>(doc->FindView(CGameDoc::kMainViewId)) : nullptr;
}

} // namespace

void SetStartupButtonLook(CVornTextBtn& button, PictureId picture, StartupButtonLook look)
{
    const LookColours& colours
        = look == StartupButtonLook::kMenu ? kMenuLook : look == StartupButtonLook::kDecide ? kDecideLook : kBackLook;
    button.SetPicture(picture);
    button.SetStateColors(colours.text);
    button.SetOutlineColors(colours.outline);
    button.SetPressedOffset(colours.pressShift.x, colours.pressShift.y);
    if (look == StartupButtonLook::kMenu) {
        button.m_blendMode = kMenuBlend;
        button.SetLabelPosition(kMenuTextX, CVornTextBtn::kNoOverride);
    } else {
        button.m_blendMode = BLEND_PALETTE_ALPHA;
    }
    button.OnChanged();
}

CStartupDlg::CStartupDlg(DialogTemplate* dialogTemplate, BOOL startupLook)
    : CVornDlg(dialogTemplate)
    , m_backgroundView(FindBackgroundView())
    , m_startupLook(startupLook)
{
    const SystemButton* table = startupLook ? kStartupSystemButtons : kOtherSystemButtons;
    const RECT& origin = GetFrameOrigin();
    for (int i = 0; i < 2; ++i) {
        static_cast<DialogControl&>(m_systemEntries[i]) = MakeSystemButtonControl(0,
            static_cast<DWORD>(i == 0 ? kHelpButton : kCloseButton), table[i].at.x - origin.left,
            table[i].at.y - origin.top, table[i].picture);
        AddControlEntry(&m_systemEntries[i]);
    }
}

CStartupDlg::~CStartupDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CStartupDlg::GetControlPicture(int id)
{
    if (id == kHelpButton)
        return &m_systemButtonSprites[0];
    if (id == kCloseButton)
        return &m_systemButtonSprites[1];
    return nullptr;
}

int CStartupDlg::CreateControls()
{
    CVornDlg::CreateControls();
    m_explanation.SetHintText(GetMessageText(static_cast<DWORD>(m_explanationId)), m_explanationEnabled);
    m_explanationObject = AddVisualObject(&m_explanation, 0, m_startupLook ? 731 : 735, kExplanationDepth, 0);
    if (m_captionShown) {
        if (m_captionPlate.SetPicture(kCaptionPlate)) {
            m_captionPlate.m_blendMode = kMenuBlend;
            AddVisualObject(&m_captionPlate, 0, 0, kCaptionPlateDepth, 0);
        }
        m_captionText.SetText(m_caption, kScreenWidth - 96, 32, kCaptionColour, 1, kAlignTextLeft);
        m_captionText.SetOutlineColor(kCaptionOutline);
        AddVisualObject(&m_captionText, 48, 16, kCaptionTextDepth, 0);
    }
    SetRefreshInterval(kRefreshInterval);
    return 1;
}

BOOL CStartupDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)))) {
    case kCloseButton:
        BeforeClose();
        Finish(-1);
        return TRUE;
    case kHelpButton:
        ShowHelp();
        return TRUE;
    default:
        return CVornDlg::OnCommand(wParam, lParam);
    }
}

void CStartupDlg::Refresh()
{
    if (m_startupLook && m_backgroundView)
        m_backgroundView->PumpFrames();
    CVornDlg::Refresh();
}

void CStartupDlg::SetExplanation(int messageId, BOOL enabled)
{
    enabled = enabled ? TRUE : FALSE;
    if (messageId == m_explanationId && enabled == m_explanationEnabled)
        return;
    m_explanationId = messageId;
    m_explanationEnabled = enabled;
    m_explanation.SetHintText(GetMessageText(static_cast<DWORD>(messageId)), enabled);
    if (m_explanationObject) {
        LockUpdate();
        m_explanationObject->Invalidate();
        UnlockUpdate();
    }
}

void CStartupDlg::Finish(int result)
{
    m_result = result;
    OnOK();
}
