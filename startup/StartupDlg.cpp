/*
 * Gives the start-up screens their common parts: system buttons, an explanation line, an optional
 * caption and a periodic refresh that can also drive the view behind. The constructor looks up
 * that view and enters the two system buttons. The visible lines are added later in
 * CreateControls, which reads the explanation and caption members, so a derived screen sets those
 * before calling it. Mouse moves and control presses both arrive at OnHover as a control id.
 * Finish ends a screen by storing the result and then taking the normal OK path.
 */
#include "startup/StartupDlg.h"

#include <algorithm>
#include <iterator>

#include "framework/view/GameDoc.h"
#include "framework/window/GameApp.h"
#include "platform/mfc/Document.h"
#include "startup/StartupView.h"
#include "ui/dialog/VornView.h"
#include "ui/message/MessageText.h"

IMPLEMENT_DYNAMIC(CStartupDlg, CVornDlg)

namespace {

// Per display state 0..7 (hot 1 + pressed 2 + disabled 4).
struct LookColours {
    int text[CVornTextBtn::kStateCount];
    int outline[CVornTextBtn::kStateCount];
    POINT pressShift;
    POINT textAt; // kNoOverride: centred
    BlendMode blend;
};
constexpr LONG kCentred = CVornTextBtn::kNoOverride;
constexpr BlendMode kMenuBlend = 64;
// Five colours (normal, hot, pressed, disabled, disabled and hot) fill the
// eight states as 1, 2, 3, 3, 4, 5, 4, 5.
constexpr LookColours kLooks[] = {
    {{22, 22, 6, 6, 15, 0, 15, 0}, {21, 21, 9, 9, 8, 7, 8, 7}, {0, 0}, {100, kCentred}, kMenuBlend},
    {{13, 7, 7, 7, 15, 0, 15, 0}, {0, 20, 20, 20, 0, 7, 0, 7}, {2, 2}, {kCentred, kCentred}, BLEND_PALETTE_ALPHA},
    {{13, 7, 7, 7, 15, 0, 15, 0}, {0, 21, 21, 21, 0, 7, 0, 7}, {2, 2}, {kCentred, kCentred}, BLEND_PALETTE_ALPHA},
    {{7, 22, 22, 22, 15, 15, 15, 15}, {0, 19, 19, 19, 8, 2, 8, 2}, {0, 0}, {128, 48}, kMenuBlend},
    {{18, 18, 18, 8, 18, 8, 18, 8}, {0, 0, 0, 18, 0, 18, 0, 18}, {1, 1}, {kCentred, kCentred}, BLEND_PALETTE_ALPHA},
    {{7, 22, 22, 22, 15, 15, 15, 15}, {0, 19, 19, 19, 8, 2, 8, 2}, {0, 0}, {kCentred, kCentred}, kMenuBlend},
    {{22, 22, 22, 22, 15, 15, 15, 15}, {19, 19, 19, 19, 8, 2, 8, 2}, {0, 0}, {kCentred, kCentred}, kMenuBlend},
    {{22, 22, 6, 6, 15, 0, 15, 0}, {21, 21, 9, 9, 8, 7, 8, 7}, {0, 0}, {kCentred, kCentred}, BLEND_PALETTE_ALPHA},
    {{13, 7, 13, 7, 15, 0, 15, 0}, {0, 5, 0, 5, 15, 2, 15, 2}, {2, 2}, {kCentred, kCentred}, 0},
    {{13, 7, 7, 7, 15, 0, 15, 0}, {0, 12, 12, 12, 0, 7, 0, 7}, {2, 2}, {kCentred, kCentred}, kMenuBlend},
};
// The look's enum value is the row index, so the rows must keep the order of the enum. This checks
// only their number, counted up to kRateRun as the last name.
static_assert(std::size(kLooks) == static_cast<size_t>(StartupButtonLook::kRateRun) + 1, "one look per name");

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
    // Another application class, no game document or a view of another class each lead to null.
    // Refresh tests m_backgroundView for that before using it.
    auto* app = DynamicDowncast<CGameApp>(AfxGetApp());
    CGameDoc* doc = app ? app->GetGameDoc() : nullptr;
    return doc ? DynamicDowncast<CVornView>(doc->FindView(CGameDoc::kMainViewId)) : nullptr;
}

} // namespace

void SetStartupDescription(CVornText& label, LPCSTR text)
{
    constexpr int kPixelsPerByte = 8;
    constexpr int kLineHeight = 20;
    constexpr int kColour = 7;
    int longest = 0;
    int lines = 1;
    int run = 0;
    // Lengths are counted in bytes and restart at each line feed. "abc\nde" gives a longest line
    // of 3 and 2 lines, so a box of 24 by 40; an empty or null text still gets 8 by 20.
    for (LPCSTR p = text ? text : ""; *p; ++p) {
        if (*p == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    label.SetTextPlain(text ? text : "", kPixelsPerByte * std::max(longest, 1), kLineHeight * lines, kColour, 0,
        kAlignTextLeft);
}

void SetStartupButtonLook(CVornTextBtn& button, PictureId picture, StartupButtonLook look)
{
    const LookColours& colours = kLooks[static_cast<int>(look)];
    button.SetPicture(picture);
    button.SetStateColors(colours.text);
    button.SetOutlineColors(colours.outline);
    button.SetPressedOffset(colours.pressShift.x, colours.pressShift.y);
    button.SetLabelPosition(colours.textAt.x, colours.textAt.y);
    button.m_blendMode = colours.blend;
    // Comes last, after the direct write to m_blendMode, so that the button is told of the change
    // when the whole look is in place.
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
        // The table holds positions before the frame origin is taken off: with an origin whose
        // left is 8, an x of 920 becomes 912. Entry 0 is the help button and entry 1 the close
        // button, the order GetControlPicture relies on for the sprites.
        static_cast<DialogControl&>(m_systemEntries[i]) = MakeSystemButtonControl(0,
            static_cast<DWORD>(i == 0 ? kHelpButton : kCloseButton), table[i].at.x - origin.left,
            table[i].at.y - origin.top, table[i].picture);
        AddControlEntry(&m_systemEntries[i]);
    }
}

CStartupDlg::~CStartupDlg()
{
    // A derived class that passes its own members to objects has to do this cleanup in its own
    // destructor, because those members are already destroyed when this body runs.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CStartupView* CStartupDlg::StartupView() const
{
    return DynamicDowncast<CStartupView>(m_backgroundView);
}

void CStartupDlg::CloseMenuScreen()
{
    // The effects and the plate belong to the view, so removing the dialog's own objects would not
    // take them off the screen.
    if (CStartupView* view = StartupView()) {
        view->ShowMenuEffects(CStartupView::kHideEffects);
        view->ShowMenuPlate(FALSE);
    }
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
        // When the plate's picture is missing only the plate is left out; the caption text is
        // still added.
        if (m_captionPlate.SetPicture(kCaptionPlate)) {
            m_captionPlate.m_blendMode = kMenuBlend;
            AddVisualObject(&m_captionPlate, 0, 0, kCaptionPlateDepth, 0);
        }
        // The text starts at x 48 and is 96 narrower than the screen, which leaves a margin of 48
        // on both sides.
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
        // Runs before Finish, so an override can act while the dialog has not yet been told to
        // end.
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
    // Screens without the start-up look do not advance the view behind them, even when there is
    // one.
    if (m_startupLook && m_backgroundView)
        m_backgroundView->PumpFrames();
    CVornDlg::Refresh();
}

void CStartupDlg::SetExplanation(int messageId, BOOL enabled)
{
    // Reduced to TRUE or FALSE, since the comparison below would otherwise treat two different
    // non-zero values as a change.
    enabled = enabled ? TRUE : FALSE;
    if (messageId == m_explanationId && enabled == m_explanationEnabled)
        return;
    m_explanationId = messageId;
    m_explanationEnabled = enabled;
    m_explanation.SetHintText(GetMessageText(static_cast<DWORD>(messageId)), enabled);
    // The object exists only once CreateControls has added it; until then just the members and the
    // text change.
    if (m_explanationObject) {
        LockUpdate();
        m_explanationObject->Invalidate();
        UnlockUpdate();
    }
}

void CStartupDlg::OnMouseMoveHook(UINT flags, int x, int y)
{
    CVornDlg::OnMouseMoveHook(flags, x, y);
    const DialogControl* entry = ControlEntryOf(m_objectList.HitTest(x, y, nullptr));
    // Having no control under the pointer is reported as id 0, so a screen also learns that the
    // pointer has left its buttons.
    OnHover(entry ? static_cast<int>(entry->id) : 0);
}

void CStartupDlg::OnControlPressed(DialogControl* entry)
{
    CVornDlg::OnControlPressed(entry);
    // A press reports its control too, so the screen can react to it without a mouse move before
    // it.
    OnHover(entry ? static_cast<int>(entry->id) : 0);
}

void CStartupDlg::Finish(int result)
{
    // Stored before OnOK, because the code that called DoModal reads the result as soon as the
    // dialog has ended.
    m_result = result;
    OnOK();
}

CVisualObject* CStartupDlg::AddStill(CSprite& still, PictureId picture, LONG x, LONG y, LONG depth, BlendMode blend)
{
    // A missing picture gives null, which ShowInObject accepts, so a caller may keep the returned
    // pointer without testing it.
    if (!still.SetPicture(picture))
        return nullptr;
    still.m_blendMode = blend;
    return AddVisualObject(&still, x, y, depth, 0);
}

void CStartupDlg::ShowInObject(CVisualObject* object, CDIB* drawable)
{
    if (!object)
        return;
    LockUpdate();
    object->Invalidate(); // where the old drawable was
    object->SetSprite(drawable);
    UnlockUpdate();
}
