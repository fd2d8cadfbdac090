/*
 * Builds the about box and answers its buttons. The template supplies the four controls,
 * GetControlPicture pairs their ids with member buttons, and CreateControls adds the background,
 * frame, plates, pictures and texts around them at screen positions. Commands then either close
 * the box or hand a web address to the desktop's opener. The object list refers to members of the
 * dialog, so the destructor empties it before those members go.
 */
#include "ui/dialog/AboutDlg.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "framework/draw/Sprite.h"
#include "platform/win32/ProgramLauncher.h"
#include "ui/dialog/PartsBitmapBuilder.h"
#include "ui/dialog/StaticTexts.h"

IMPLEMENT_DYNAMIC(CAboutTitlePlate, CVornPartsPlateText)
IMPLEMENT_DYNAMIC(CAboutDlg, CVornDlg)

namespace {

constexpr char kOpener[] = "xdg-open";
constexpr BlendMode kPartBlend = 64;
constexpr DWORD kButton = kCtlPushButton;
// The depths rise from the background to the texts, so plates and pictures lie between the frame
// and the writing.
constexpr LONG kBackDepth = 0;
constexpr LONG kFrameDepth = 1;
constexpr LONG kPlateDepth = 2;
constexpr LONG kTitleDepth = 3;
constexpr LONG kTextDepth = 4;
constexpr int kTextColour = 7;
constexpr int kOkTextColours[CVornTextBtn::kStateCount] = {13, 7, 7, 7, 15, 0, 15, 0};
constexpr int kOkOutlineColours[CVornTextBtn::kStateCount] = {0, 20, 20, 20, 0, 7, 0, 7};
// Listed in the order of CVornBasePlate::Part; the fifth entry, the centre, has no picture, so the
// frame leaves the background visible inside it.
constexpr PictureId kFrameParts[CVornBasePlate::kPartCount] = {434, 435, 436, 437, kNoPicture, 438, 439, 440, 441};
constexpr PictureId kSmallPlate = 134;

// clang-format off
DialogControl g_aboutControls[] = {
    MakeGameControl(kKindPartsButtonRow13, kButton, CAboutDlg::kSecondLinkId, 261, 96, 280, 16),
    MakeGameControl(kKindPartsButtonRow13, kButton, CAboutDlg::kFirstLinkId, 261, 176, 280, 16),
    MakeGameControl(kKindTextButton, kButton, CAboutDlg::kOkId, 412, 284, 112, 48),
    MakeSystemButtonControl(0, CAboutDlg::kCloseId, 521, 8, CAboutDlg::kClosePicture),
};
// clang-format on

DialogTemplate g_aboutTemplate {static_cast<DWORD>(CAboutDlg::kTemplateId), "", WS_POPUP, 0, 0,
    static_cast<DWORD>(sizeof(g_aboutControls) / sizeof(g_aboutControls[0])), g_aboutControls,
    RECT {228, 212, 796, 556}};

} // namespace

void OpenWebLink(LPCSTR address)
{
    // A null or empty address is dropped before any program is started.
    if (!address || !*address)
        return;
    // Without an opener there is nothing to open it with: nothing happens.
    GetProgramLauncher().Launch(std::vector<std::string> {kOpener, address});
}

void CAboutTitlePlate::Draw(int x, int y, const RECT& clip)
{
    if (!RectMeetsClip(x, y, GetWidth(), GetHeight(), clip))
        return;
    if (m_pPlate)
        m_pPlate->Draw(x, y, clip);
    // Inside this class the name means the class's own 14, which hides the 7 defined at the top
    // for the other texts.
    SetTextColor(kTextColour);
    SetOutlineColor(kOutlineColour);
    // Calls the text's drawing directly, past the immediate base class, since the plate has been
    // drawn above and the colours set here have to hold.
    CVornText::Draw(x, y, clip);
}

CAboutDlg::CAboutDlg()
    : CVornDlg(&g_aboutTemplate)
{
    // The template is shared by all boxes, so its captions are bound once, at the first
    // construction; the comma expression only gives the static something to hold.
    static const bool captioned = (BindTemplateCaptions(g_aboutTemplate), true);
    (void)captioned;
}

CAboutDlg::~CAboutDlg()
{
    // The window goes while this object is still complete; in a base destructor, virtual calls
    // would no longer reach this class's overrides.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CAboutDlg::GetControlPicture(int id)
{
    // The order follows the template, not the names: the second link is element 0 and the first
    // link element 1. Any other id answers null.
    switch (id) {
    case kSecondLinkId:
        return &m_links[0];
    case kFirstLinkId:
        return &m_links[1];
    case kOkId:
        return &m_ok;
    case kCloseId:
        return &m_close;
    default:
        return nullptr;
    }
}

BOOL CAboutDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    const BOOL result = CVornDlg::PrepareControl(drawable, entry);
    if (entry && GetControlKind(*entry) == kKindPartsButtonRow13)
        if (auto* link = DynamicDowncast<CVornTextPartsBtn>(drawable)) {
            int colours[CVornTextBtn::kStateCount];
            // One colour for every state, so a link's text keeps its colour whatever the button's
            // state.
            std::fill(std::begin(colours), std::end(colours), kLinkTextColour);
            link->SetStateColors(colours);
        }
    return result;
}

int CAboutDlg::CreateControls()
{
    CVornDlg::CreateControls();
    // The bitmap is the size of the template's rectangle: 796 - 228 = 568 by 556 - 212 = 344. If
    // it cannot be made, the box simply has no background.
    if (CMemDIB* bitmap = CreateCentredPictureDIB(568, 344, kBackgroundPicture)) {
        auto* background = new CDIB;
        background->AddRef();
        background->SetMemDIB(bitmap);
        background->m_blendMode = kPartBlend;
        AddVisualObject(background, 228, 212, kBackDepth, 0);
    }
    auto* frame = new CVornBasePlate;
    frame->AddRef();
    // Eight pixels larger than the box on each side: 568 + 16 = 584 wide, starting at 228 - 8 =
    // 220, and likewise 360 high from 204.
    frame->Create(584, 360, kFrameParts);
    AddVisualObject(frame, 220, 204, kFrameDepth, 0);

    m_title.Create(kTextVersionInformation, 256, 48, 0, 144, 145, 146);
    m_title.SetPlateBlend(kPartBlend);
    AddVisualObject(&m_title, 241, 224, kTitleDepth, 0);
    m_version.SetText(kTextVersion, 208, 24, kTextColour, 1, kAlignTextCentre);
    AddVisualObject(&m_version, 257, 384, kTextDepth, 0);
    // The first plate lies exactly under the version text. The other two lie under the links,
    // whose template positions count from the box's corner: 228 + 261 = 489 and 212 + 96 = 308,
    // which is inside the plate at 481, 304. Moving a link means moving its plate too.
    const struct {
        int width;
        LONG x, y;
    } plates[] = {{208, 257, 384}, {296, 481, 304}, {296, 481, 384}};
    for (const auto& p : plates) {
        auto* plate = new CVornBasePlate;
        plate->AddRef();
        plate->CreateFromFirst(p.width, 24, kSmallPlate);
        AddVisualObject(plate, p.x, p.y, kPlateDepth, 0);
    }
    const struct {
        PictureId id;
        LONG x, y;
        BlendMode blend;
    } pictures[] = {{1367, 244, 276, kPartBlend}, {443, 484, 348, 0}, {442, 484, 284, 0}};
    for (const auto& p : pictures)
        if (CDIB* picture = NewPictureDrawable(p.id)) {
            picture->m_blendMode = p.blend;
            AddVisualObject(picture, p.x, p.y, kPlateDepth, 0);
        }
    // The count has to match both this list and the three elements of m_notices; a further entry
    // without a value here would be placed at y = 0.
    const LONG noticeY[kAboutNoticeCount] = {424, 450, 468};
    for (int i = 0; i < kAboutNoticeCount; ++i) {
        m_notices[i].SetText(kTextAboutNotices[i], 568, 24, kTextColour, 1, kAlignTextCentre);
        AddVisualObject(&m_notices[i], 228, noticeY[i], kTextDepth, 0);
    }
    // The OK button comes from the template, so it only gets its look here and is not added as a
    // visual object.
    m_ok.AttachPicture(kOkPicture);
    m_ok.SetStateColors(kOkTextColours);
    m_ok.SetOutlineColors(kOkOutlineColours);
    m_ok.m_blendMode = kPartBlend;
    return 1;
}

void CAboutDlg::OnDialogShown()
{
    SetCurrentControl(kOkId);
    CVornDlg::OnDialogShown();
}

BOOL CAboutDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control's id; the high word is ignored. A link answers TRUE and leaves
    // the box open.
    switch (LOWORD(static_cast<DWORD_PTR>(wParam))) {
    case kOkId:
        OnOK();
        return TRUE;
    case kCloseId:
        OnCancel();
        return TRUE;
    case kFirstLinkId:
        OpenWebLink(kTextFirstWebAddress);
        return TRUE;
    case kSecondLinkId:
        OpenWebLink(kTextSecondWebAddress);
        return TRUE;
    default:
        return CVornDlg::OnCommand(wParam, lParam);
    }
}
