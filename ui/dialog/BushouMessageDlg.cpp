/*
 * Shows two kinds of message: a person's speech in a frame with name, portrait and force, and
 * plain text centred on a black screen. The speech box's constructors reduce their arguments to
 * copied names, a face number and a frame position, from which CreateControls later builds
 * everything. The black screen runs on a timer: its countdown is set from the message speed, a
 * click can cut it to zero, and the timer then closes the dialog.
 */
#include "ui/dialog/BushouMessageDlg.h"

#include <algorithm>
#include <climits>

#include "framework/draw/PictureCache.h"
#include "framework/draw/TextEngine.h"
#include "ui/dialog/DialogSound.h"
#include "ui/message/BoundedText.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/GameConfig.h"

IMPLEMENT_DYNAMIC(CBushouMessageDlg, CNarrationDlg)
IMPLEMENT_DYNAMIC(CBlackBackMessageDlg, CVornDlg)

namespace {

DialogTemplate g_speechTemplate {static_cast<DWORD>(CBushouMessageDlg::kTemplateId), "", WS_POPUP | WS_BORDER, 0, 0, 0,
    nullptr, RECT {0, 0, CVornDlg::kScreenWidth, CVornDlg::kScreenHeight}};
DialogTemplate g_blackBackTemplate {static_cast<DWORD>(CBlackBackMessageDlg::kTemplateId), "", WS_POPUP, 0, 0, 0,
    nullptr, RECT {0, 0, CVornDlg::kScreenWidth, CVornDlg::kScreenHeight}};

constexpr char kForceSuffix[] = "軍";
constexpr char kNoName[] = " ";
constexpr BlendMode kPartBlend = 64;
constexpr LONG kFrameDepth = 1;
constexpr LONG kFaceDepth = 0;
constexpr LONG kTextDepth = 2;
constexpr LONG kMarkDepth = 3;
constexpr int kNameColour = 7;
constexpr int kPortraitWidth = 160;
constexpr int kPortraitHeight = 180;
constexpr int kEffectChannel = 0;

} // namespace

// The repeated 452 holds the mark on one picture for seven steps before the other seven steps
// animate it.
const PictureId CBushouMessageDlg::kMoreMarkFrames[kMoreMarkFrameCount]
    = {452, 452, 452, 452, 452, 452, 452, 447, 448, 449, 450, 449, 450, 451};

CBushouMessageDlg::CBushouMessageDlg(CPersonData* person, LPCSTR text, int sound, int style, int, BOOL withForce)
    : CNarrationDlg(text, sound, &g_speechTemplate)
    , m_style(style)
{
    LPCSTR name = nullptr;
    CString forceName;
    // An invalid person leaves the name null, which SetNames turns into a blank, and m_face at its
    // initial value.
    if (IsGameObjectValid(person)) {
        name = person->GetFullName();
        m_face = person->GetFaceNumber();
        CForceData* force = withForce ? person->GetForce() : nullptr;
        if (IsGameObjectValid(force))
            forceName = force->GetName();
    }
    // SetNames copies both texts, so the box does not depend on the person's name or on the local
    // string afterwards.
    SetNames(name, forceName);
    PlaceFrame();
}

CBushouMessageDlg::CBushouMessageDlg(LPCSTR name, int face, LPCSTR text, int sound, int style, int, LPCSTR forceName)
    : CNarrationDlg(text, sound, &g_speechTemplate)
    , m_face(face)
    , m_style(style)
{
    SetNames(name, forceName);
    PlaceFrame();
}

CBushouMessageDlg::~CBushouMessageDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

void CBushouMessageDlg::SetNames(LPCSTR name, LPCSTR forceName)
{
    // Longer names are cut at a whole character to what the plates hold.
    CopyBoundedText(m_name, kNameSize, name && *name ? name : kNoName);
    // An empty m_force is what tells CreateControls to leave out the force's plate and text.
    m_force[0] = '\0';
    if (forceName && *forceName) {
        // The name is bounded on its own before the suffix is added, so a long name loses its end
        // rather than the suffix. The length used tells where the suffix goes.
        const size_t used = CopyBoundedText(m_force, kForceNameBytes + 1, forceName);
        AppendBoundedText(m_force, kForceSize, used, kForceSuffix, sizeof kForceSuffix - 1, true);
    }
}

void CBushouMessageDlg::PlaceFrame()
{
    m_content.left = kLeft;
    m_content.right = kRight;
    // Only the low four bits of the style choose the height; any value there but kLowStyle gives
    // the middle position.
    m_content.top = (m_style & 0xF) == kLowStyle ? kLowTop : kMiddleTop;
    m_content.bottom = m_content.top + kHeight;
}

int CBushouMessageDlg::CreateControls()
{
    // The base dialog's set-up only: a speech plays no music.
    CVornDlg::CreateControls();
    const LONG left = m_content.left, top = m_content.top;
    const PictureId parts[3] = {kFrameLeft, kFrameMiddle, kFrameRight};
    for (int i = 0; i < 3; ++i) {
        m_frameParts[i].SetPicture(parts[i]);
        m_frameParts[i].m_blendMode = kPartBlend;
    }
    AddVisualObject(&m_frameParts[0], left, top, kFrameDepth, 0);
    // One sprite is added repeatedly to bridge the gap between the left and right parts, 544 - 376
    // = 168 pixels. The step is the picture's own width, and at least 1 if it has none.
    LONG x = left + 376;
    for (int i = 0; i < kFrameMiddleCount; ++i) {
        AddVisualObject(&m_frameParts[1], x, top + 72, kFrameDepth, 0);
        x += std::max(1, m_frameParts[1].GetWidth());
    }
    AddVisualObject(&m_frameParts[2], left + 544, top + 72, kFrameDepth, 0);

    if (m_force[0]) {
        m_forcePlate.SetPicture(kForcePlate);
        m_forcePlate.m_blendMode = kPartBlend;
        m_pForcePlateObject = AddVisualObject(&m_forcePlate, left + 328, top + 32, kFrameDepth, 0);
        m_forceText.SetText(m_force, 88, 24, kNameColour, 1, kAlignTextCentre);
        m_forceText.SetShadowColor(0);
        AddVisualObject(&m_forceText, left + 340, top + 64, kTextDepth, 0);
    }
    // A negative face number means no portrait. The portrait has the lowest depth, below the frame
    // parts around it.
    if (m_face >= 0)
        if (CDIB* face = NewCroppedFaceDrawable(m_face, 0, kPortraitWidth, kPortraitHeight))
            m_pFaceObject = AddVisualObject(face, left + 48, top + 40, kFaceDepth, 0);
    m_nameText.SetText(m_name, 104, 32, kNameColour, 0, kAlignTextCentre);
    m_nameText.SetShadowColor(0);
    AddVisualObject(&m_nameText, left + 236, top + 56, kTextDepth, 0);

    ShowPage();
    PlacePageLabel(left + 264, top + 124, kTextDepth);
    SetRefreshInterval(kTick);
    AddMoreMark(left + 464, top + 192, kMarkDepth, kMoreMarkFrames, kMoreMarkFrameCount);
    // A number outside the effects' range, such as a negative one, leaves the speech silent.
    if (m_sound >= 0 && m_sound < kEffectCount)
        GetDialogSound().PlayEffect(kEffectChannel, m_sound, FALSE);
    return 1;
}

void CBushouMessageDlg::OnDestroy()
{
    CNarrationDlg::OnDestroy();
    // CreateControls sets these only when there is a portrait or a force, so without the reset a
    // window made again could keep pointers to the old objects.
    m_pFaceObject = m_pForcePlateObject = nullptr;
}

// --- the black back ----------------------------------------------------------------------

CBlackBackMessageDlg::CBlackBackMessageDlg(LPCSTR text, int colour, BOOL wait)
    : CVornDlg(&g_blackBackTemplate)
    , m_colour(colour)
    , m_string(text ? text : "")
    , m_wait(wait)
{
    const int width = 12 * TextMaxLineWidth(m_string, TRUE);
    const int height = 24 * TextLineCount(m_string);
    m_textRect.left = (kScreenWidth - width) / 2;
    m_textRect.top = (kScreenHeight - height) / 2;
    m_textRect.right = m_textRect.left + width;
    m_textRect.bottom = m_textRect.top + height;
}

CBlackBackMessageDlg::~CBlackBackMessageDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int CBlackBackMessageDlg::CreateControls()
{
    CVornDlg::CreateControls();
    m_black.SetBlank(kScreenWidth, kScreenHeight, kBlack);
    AddVisualObject(&m_black, 0, 0, 0, 0);
    // The countdown is in milliseconds, as it falls by the timer's period. Speed 2 sets about 24
    // days, so in practice that text stays until a click.
    switch (GetGameConfig().GetMessageSpeed()) {
    case 0:
        m_countdown = CNarrationDlg::kFastPage;
        break;
    case 2:
        m_countdown = INT_MAX;
        break;
    default:
        m_countdown = CNarrationDlg::kNormalPage;
        break;
    }
    // Raises a page time below the minimum and leaves longer ones alone.
    m_countdown = std::max(m_countdown, CNarrationDlg::kShortestPage);
    m_text.Setup(m_string, m_colour, 0, 0, 0);
    AddVisualObject(&m_text, m_textRect.left, m_textRect.top, kTextDepth, 0);
    SetRefreshInterval(kTick);
    return 1;
}

void CBlackBackMessageDlg::Refresh()
{
    // Clicks count only from the first refresh on, so one made before the text is on screen cannot
    // dismiss it.
    m_shown = TRUE;
    CVornDlg::Refresh();
}

int CBlackBackMessageDlg::OnCreate(CREATESTRUCT* cs)
{
    const int result = CVornDlg::OnCreate(cs);
    SetTimer(kTimerId, kTick, nullptr);
    return result;
}

void CBlackBackMessageDlg::OnTimer(UINT_PTR id)
{
    if (id != kTimerId) {
        CVornDlg::OnTimer(id);
        return;
    }
    // The tick that brings the countdown to 0 only stores it; the next one closes the dialog.
    // Without m_wait the first tick closes it, whatever the countdown.
    if (m_wait && m_countdown > 0) {
        m_countdown = std::max(m_countdown - static_cast<int>(kTick), 0);
        return;
    }
    CVornDlg::OnCancel();
}

BOOL CBlackBackMessageDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A click does not close the dialog itself: it ends the countdown and the next tick closes it.
    // The message still goes on to the base class.
    if (message == WM_LBUTTONUP && m_shown)
        m_countdown = 0;
    return CVornDlg::OnWndMsg(message, wParam, lParam, result);
}

void CBlackBackMessageDlg::OnDestroy()
{
    // The timer is stopped while the window it belongs to still exists. Clearing m_shown makes a
    // window created again wait for its own first refresh.
    KillTimer(kTimerId);
    m_shown = FALSE;
    CVornDlg::OnDestroy();
}
