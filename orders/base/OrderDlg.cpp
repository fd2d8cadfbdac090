/*
 * Builds and runs the part of a modal order dialog that does not depend on the command.
 * CreateStandardControls registers the entries held in m_standard, GetControlPicture maps an
 * entry's id to a member drawable, and PrepareControl gives a drawable its text, size and style.
 * CreateControls then adds the frame, sized from the layout rectangle saved by the constructor.
 * While the dialog is open, OnModalIdle calls the leaf's OnTick and OnWndMsg keeps the explanation
 * line in step with the pointer. OnOK and OnCancel set m_closing, which stops the ticks.
 */
#include "orders/base/OrderDlg.h"

#include <cstring>

#include "framework/draw/VisualObject.h"
#include "ui/dialog/ExplanationLine.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/PlateText.h"
#include "ui/message/MessageText.h"
#include "world/records/EnumTexts.h"

IMPLEMENT_DYNAMIC(COrderDlg, CVornDlg)

namespace {

constexpr LONG kFrameDepth = 0;
constexpr int kTitleColour = 6;
constexpr int kTitleStyle = 2;
constexpr int kTitleOutline = 9;
// 執行 and 中止: one text colour table, an outline table each, the
// buttons drawn with blend word 64.
constexpr int kConfirmTextColours[CVornTextBtn::kStateCount] = {13, 7, 7, 7, 15, 0, 15, 0};
constexpr int kExecuteOutlines[CVornTextBtn::kStateCount] = {0, 12, 12, 12, 0, 7, 0, 7};
constexpr int kCancelOutlines[CVornTextBtn::kStateCount] = {0, 21, 21, 21, 0, 7, 0, 7};
constexpr BlendMode kConfirmBlend = 64;
// Kinds the order dialogs prepare in their own way.
constexpr int kKindOrderBlank = 20;
constexpr DWORD kOrderBlankFill = 0x80808000u;
constexpr int kKindCaptionPlate = 64; // 64, 65: styles 0, 1
constexpr int kKindValuePlate = 68; // 68, 69: lines 1, 2
constexpr int kValuePlateColour = 7;
// Byte lengths of "執行" and "中止".
constexpr int kConfirmCaptionLength = 4;
// Shown when a command has no explanation of its own: "%sの説明文が用意されていません！"
// in the Japanese code page, where its kana are.
constexpr const char kNoExplanationFormat[] = "%s\x82\xCC\x90\xE0\x96\xBE\x95\xB6\x82\xAA\x97p\x88\xD3\x82\xB3\x82\xEA"
                                              "\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81I";

// Counts bytes, not characters: a name of two double-byte characters gives 4. A null name counts
// as 0, which leaves the title tab at its minimum width of 32.
int TextLength(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

} // namespace

COrderDlg::COrderDlg(OrderDialogLayout* layout, DWORD, int commandIndex, int defaultExplanation, BOOL translucent)
    : CVornDlg(layout, translucent)
    , m_commandIndex(commandIndex)
    , m_shownExplanation(defaultExplanation)
    , m_defaultExplanation(defaultExplanation)
{
    // Without a layout the rectangle stays at zeros, so every width and height derived from it is
    // 0.
    if (layout)
        m_layoutRect = layout->rect;
}

COrderDlg::~COrderDlg()
{
    // The drawables are members: the window goes while they still exist.
    if (m_hWnd)
        DestroyWindow();
    // The list belongs to the base, which outlives this class's members, so it is emptied here
    // before m_frame and the other drawables are destroyed.
    m_objectList.RemoveAll(TRUE);
}

void COrderDlg::CreateStandardControls()
{
    // Fills all six entries before the first is added. They are members because AddControlEntry is
    // given their addresses.
    MakeOrderStandardControls(m_layoutRect, GetCommandName(m_commandIndex), m_standard);
    AddControlEntry(&m_standard.title);
    AddControlEntry(&m_standard.execute);
    AddControlEntry(&m_standard.cancel);
    AddControlEntry(&m_standard.close);
    AddControlEntry(&m_standard.help);
    AddExplanationLine();
}

void COrderDlg::AddExplanationLine()
{
    // Only the DialogControl part is assigned, which overwrites the flags, so the order flag has
    // to be set again afterwards. Filling the entry here also lets this method work when
    // CreateStandardControls has not run.
    static_cast<DialogControl&>(m_standard.explanation) = MakeExplanationLineControl(m_layoutRect);
    m_standard.explanation.flags |= kOrderControlFlag;
    m_standard.explanation.pNext = nullptr;
    AddControlEntry(&m_standard.explanation);
}

CString COrderDlg::GetDefaultExplanationText() const
{
    // Message 0 means that the command has no explanation, so the command's name is put into the
    // fallback sentence instead of looking up a message.
    if (m_defaultExplanation != 0)
        return CString(GetMessageText(static_cast<DWORD>(m_defaultExplanation)));
    CString text;
    text.Format(kNoExplanationFormat, GetCommandName(m_commandIndex));
    return text;
}

void COrderDlg::StyleConfirmButton(CVornTextBtn& button, BOOL cancel)
{
    button.SetStateColors(kConfirmTextColours);
    button.SetOutlineColors(cancel ? kCancelOutlines : kExecuteOutlines);
    button.m_blendMode = kConfirmBlend;
    // Comes last, so the button is notified once, with both colour tables and the blend word
    // already in place.
    button.OnChanged();
}

BOOL COrderDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only the id in the low word decides; the notification code in the high word is ignored for
    // these four ids.
    switch (static_cast<int>(LOWORD(wParam))) {
    case kOrderExecuteId:
        // A virtual call, so a leaf's own OnOK runs first and may ask further questions.
        OnOK();
        return TRUE;
    case kOrderCancelId:
    case kOrderCloseId:
        OnCancel();
        return TRUE;
    case kOrderHelpId:
        ShowHelp();
        return TRUE;
    default:
        return CVornDlg::OnCommand(wParam, lParam);
    }
}

void COrderDlg::OnOK()
{
    CVornDlg::OnOK();
    // Nothing here clears the flag again, so an override that wants to keep the dialog open must
    // return without calling this method.
    m_closing = TRUE;
}

void COrderDlg::OnCancel()
{
    CVornDlg::OnCancel();
    m_closing = TRUE;
}

int COrderDlg::CreateControls()
{
    CVornDlg::CreateControls();
    const LONG width = m_layoutRect.right - m_layoutRect.left;
    const LONG height = m_layoutRect.bottom - m_layoutRect.top;
    const RECT& origin = GetFrameOrigin();
    // The tab width uses the same formula as the title entry, so frame and title agree: a 4-byte
    // name gives 8 * 4 + 32 = 64. The button strip is 12 * (2 * 4 + 6) = 168 wide, exactly two
    // 80-wide buttons and the gap of 8 between them.
    m_frame.Create(width, height, GetOrderTitleTabWidth(TextLength(GetCommandName(m_commandIndex))),
        12 * (2 * kConfirmCaptionLength + 6), 0);
    AddVisualObject(&m_frame, origin.left, origin.top, kFrameDepth, 0);
    m_title.SetTextColor(kTitleColour);
    m_title.SetShadowColor(-1);
    m_title.SetOutlineColor(kTitleOutline);
    StyleConfirmButton(m_execute, FALSE);
    StyleConfirmButton(m_cancel, TRUE);
    return 1;
}

void COrderDlg::OnModalIdle()
{
    if (!m_closing)
        OnTick();
    // Still runs once closing has begun; only the leaf's hook is held back.
    CVornDlg::OnModalIdle();
}

// The drawables returned stay members of the dialog, so a caller must not delete them. An id not
// listed gives null, and a leaf has to override this to supply its own.
CDIB* COrderDlg::GetControlPicture(int id)
{
    switch (id) {
    case kOrderTitleId:
        return &m_title;
    case kOrderExecuteId:
        return &m_execute;
    case kOrderCancelId:
        return &m_cancel;
    case kOrderHelpId:
        return &m_helpButton;
    case kOrderCloseId:
        return &m_closeButton;
    case kExplanationLineId:
        return &m_explanation;
    default:
        return nullptr;
    }
}

BOOL COrderDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    // Must come before GetControlKind, which is handed the dereferenced entry.
    if (!entry)
        return CVornDlg::PrepareControl(drawable, entry);
    const int kind = GetControlKind(*entry);
    // Both kind and id are tested, because a leaf's other texts of this kind must still reach the
    // base.
    if (kind == kKindTextStyle2 && entry->id == static_cast<DWORD>(kOrderTitleId)) {
        LPCSTR name = GetCommandName(m_commandIndex);
        // The text comes from the command index, not from the entry's caption. At 12 per byte plus
        // 8, a 4-byte name is 56 wide and fits the 64-wide tab.
        m_title.SetText(name, 12 * TextLength(name) + 8, 32, kTitleColour, 0, kAlignTextCentre);
        m_title.SetStyle(kTitleStyle);
        return TRUE;
    }
    const int width = GetControlWidth(*entry);
    const int height = GetControlHeight(*entry);
    // From here on a missing caption is an empty text, so the plates never receive null.
    const LPCSTR caption = entry->caption ? entry->caption : "";
    switch (kind) {
    case kExplanationLineKind:
        m_explanation.SetText(GetDefaultExplanationText());
        return TRUE;
    case kKindOrderBlank:
        if (drawable)
            drawable->SetBlank(width, height, kOrderBlankFill);
        return TRUE;
    case kKindCaptionPlate:
    case kKindCaptionPlate + 1:
        // If the drawable is of another class the cast gives null and the plate is skipped. The
        // answer is still TRUE, so the base does not prepare this kind either; the cases below
        // follow the same rule.
        if (auto* plate = DynamicDowncast<CVornCaptionPlateText>(drawable))
            plate->Create(caption, width, height, -1, kind - kKindCaptionPlate);
        return TRUE;
    case kKindValuePlate:
    case kKindValuePlate + 1:
        if (auto* plate = DynamicDowncast<CVornBasePlateText>(drawable))
            plate->Create(caption, width, height, kValuePlateColour, kAlignTextCentre,
                kind == kKindValuePlate ? CVornBasePlateText::kPlainLine : CVornBasePlateText::kEndedLine);
        return TRUE;
    case kKindOrderSeparator:
        if (auto* separator = DynamicDowncast<COrderDlgSeparator>(drawable))
            separator->SetWidth(width);
        return TRUE;
    case kKindOrderPictureButton:
    case kKindOrderPictureButton + 1:
        if (auto* button = DynamicDowncast<COrderDlgCGButton>(drawable)) {
            button->SetButtonPicture(
                kind == kKindOrderPictureButton ? COrderDlgCGButton::kFirstPicture : COrderDlgCGButton::kSecondPicture);
            button->SetState(0);
        }
        return TRUE;
    case kKindOrderToggleButton:
        if (auto* toggle = DynamicDowncast<COrderDlgToggleButton>(drawable))
            toggle->Build();
        return TRUE;
    default:
        return CVornDlg::PrepareControl(drawable, entry);
    }
}

int COrderDlg::QueryText(CString& text, int)
{
    text.Empty();
    return 1;
}

BOOL COrderDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The explanation line is updated first, and the move still goes on to the base. The default
    // text is built anew for each move.
    if (message == WM_MOUSEMOVE)
        FollowPointerExplanation(
            *this, lParam, m_explanation, m_shownExplanation, m_defaultExplanation, GetDefaultExplanationText());
    return CVornDlg::OnWndMsg(message, wParam, lParam, result);
}

void COrderDlg::RefreshPreview()
{
    // A leaf's UpdatePreview must not call this method, since the two would call each other
    // without end.
    LockUpdate();
    InvalidateAll();
    UpdatePreview(true);
    UnlockUpdate();
}

int COrderDlg::AskNumber(const NumberRequest& request, int& value)
{
    CCalcDlg pad(request.minimum, request.maximum, request.initial, request.style, request.noCancel, request.title,
        &request.rows[0], &request.rows[1], &request.rows[2]);
    // End code 1 alone is not enough: the pad must also hold an amount it can confirm. Otherwise
    // the result counts as a cancel and value keeps what the caller put there.
    if (pad.DoModal() != 1 || !pad.CanConfirm())
        return 0;
    value = pad.GetValue();
    return 1;
}
