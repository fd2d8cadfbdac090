/*
 * Shows a prompt over a column of text buttons and ends with the position of the chosen one. The
 * constructors take the choices and let Layout work out the size and fill the control table;
 * CreateControls later builds the pictures from the same numbers, and OnDialogShown marks the
 * starting choice. OnCommand and OnCancel move m_current before the dialog ends, so
 * GetCurrentChoice tells where the player stood.
 */
#include "ui/dialog/SelectDlg.h"

#include <algorithm>

#include "framework/draw/TextEngine.h"
#include "ui/message/BoundedText.h"

IMPLEMENT_DYNAMIC(CSelectDlg, CVornDlg)

namespace {

constexpr int kUnitWidth = 12;
constexpr int kLineHeight = 24;
constexpr int kPromptGap = 16;
constexpr int kChoiceExtraWidth = 96;
constexpr int kNoPromptTrim = 8;
constexpr POINT kFrameOffset {-96, -56};
constexpr LONG kFrameDepth = 0;
constexpr LONG kPromptDepth = 4;
constexpr int kButtonColour = 7;
constexpr int kTextColours[CVornTextBtn::kStateCount] = {7, 7, 7, 7, 15, 0, 15, 0};
constexpr int kOutlineColours[CVornTextBtn::kStateCount] = {0, 0, 10, 10, 0, 2, 0, 2};

DialogTemplate g_selectTemplate {static_cast<DWORD>(CSelectDlg::kTemplateId), "CSelectDlg", WS_POPUP, 0, 0, 0, nullptr,
    RECT {0, 0, CVornDlg::kScreenWidth, CVornDlg::kScreenHeight}};

} // namespace

CSelectDlg::CSelectDlg(const LPCSTR* texts, int count, LPCSTR prompt, Veto callback)
    : CVornDlg(&g_selectTemplate)
    , m_callback(std::move(callback))
{
    // A null array counts as no choices, and a count of 12 is cut to 10, the size of m_choices.
    m_count = texts ? std::clamp(count, 0, kMaxChoices) : 0;
    for (int i = 0; i < m_count; ++i)
        m_choices[i] = {texts[i] ? texts[i] : "", i};
    CopyBoundedText(m_prompt, kPromptSize, prompt);
    Layout();
}

CSelectDlg::CSelectDlg(const std::vector<CString>& texts, LPCSTR prompt, Veto callback)
    : CVornDlg(&g_selectTemplate)
    , m_callback(std::move(callback))
{
    m_count = std::min(static_cast<int>(texts.size()), kMaxChoices);
    // The pointers lead into the caller's strings, so changing a string or resizing the vector
    // while the dialog lives could leave them dangling.
    for (int i = 0; i < m_count; ++i)
        m_choices[i] = {static_cast<LPCSTR>(texts[static_cast<size_t>(i)]), i};
    CopyBoundedText(m_prompt, kPromptSize, prompt);
    Layout();
}

CSelectDlg::~CSelectDlg()
{
    if (m_hWnd)
        DestroyWindow();
    // The frame and the label are members given to the dialog by address and die when this body
    // ends, so the list is emptied first.
    m_objectList.RemoveAll(TRUE);
}

void CSelectDlg::Layout()
{
    m_promptWidth = kUnitWidth * TextMaxLineWidth(m_prompt, TRUE);
    int height = 0, offset = 0;
    if (m_prompt[0]) {
        m_promptHeight = kLineHeight * TextLineCount(m_prompt);
        height = m_promptHeight;
        offset = m_promptHeight + kPromptGap;
    }
    int width = m_promptWidth;
    for (int i = 0; i < m_count; ++i)
        width = std::max(width, kUnitWidth * TextMaxLineWidth(m_choices[i].text, TRUE) + kChoiceExtraWidth);
    height += kButtonPitch * m_count;
    // Without a prompt the 8 pixels between the last button and the end of its pitch are dropped:
    // three choices give 120 - 8 = 112, which is the last button's bottom at 80 + 32.
    if (!m_prompt[0])
        height -= kNoPromptTrim;
    m_content.left = (kScreenWidth - width) >> 1;
    m_content.top = (kScreenHeight - height) >> 1;
    m_content.right = m_content.left + width;
    m_content.bottom = m_content.top + height;
    for (int i = 0; i < m_count; ++i)
        m_controls[i] = MakeGameControl(kKindPartsButton + kButtonStyle, kCtlPushButton,
            static_cast<DWORD>(kFirstButtonId + i), m_content.left + m_margin,
            m_content.top + offset + kButtonPitch * i, width, kButtonHeight, m_choices[i].text);
    m_head.controls = m_controls;
    m_head.controlCount = static_cast<DWORD>(m_count);
}

CDIB* CSelectDlg::GetControlPicture(int id)
{
    if (id >= kFirstButtonId && id < kFirstButtonId + m_count)
        return &m_buttons[id - kFirstButtonId];
    return nullptr;
}

int CSelectDlg::CreateControls()
{
    CVornDlg::CreateControls();
    const int width = m_content.right - m_content.left;
    const int height = m_content.bottom - m_content.top;
    m_frame.Create(width, height);
    AddVisualObject(&m_frame, m_content.left + kFrameOffset.x, m_content.top + kFrameOffset.y, kFrameDepth, 0);
    // The prompt in the default colour.
    m_label.SetTextPlain(m_prompt, m_promptWidth, m_promptHeight, -1, 0, kAlignTextCentre);
    AddVisualObject(&m_label, m_content.left, m_content.top, kPromptDepth, 0);
    for (int i = 0; i < m_count; ++i) {
        CVornTextPartsBtn& button = m_buttons[i];
        button.SetupFromTable(m_choices[i].text, width, kButtonHeight, kButtonColour, kButtonStyle);
        button.SetStateColors(kTextColours);
        button.SetOutlineColors(kOutlineColours);
    }
    // SetCurrentChoice stores its argument unchecked, so 7 with three choices becomes 2 here. The
    // inner max keeps the upper bound at 0 without choices, since std::clamp needs its bounds in
    // order.
    m_current = std::clamp(m_current, 0, std::max(m_count - 1, 0));
    return 1;
}

void CSelectDlg::OnDialogShown()
{
    SetCurrentControl(m_count > 0 ? kFirstButtonId + m_current : -1);
    CVornDlg::OnDialogShown();
}

BOOL CSelectDlg::OnCommand(WPARAM wParam, LPARAM)
{
    const int id = LOWORD(static_cast<DWORD_PTR>(wParam));
    const int position = id - kFirstButtonId;
    if (position < 0 || position >= m_count)
        return FALSE;
    m_current = position;
    // The callback gets a copy, so what it writes there is lost. Button 1002 is position 2 and
    // reaches it as command 2042; on false the dialog stays open with m_current already moved.
    int value = m_choices[position].value;
    if (!m_callback || m_callback(kFirstCallbackId + position, &value))
        EndDialog(position);
    return TRUE;
}

void CSelectDlg::OnCancel()
{
    // A dialog without a choice could never end otherwise.
    if (!m_cancelAllowed && m_count > 0)
        return;
    // With no choice button current the difference falls outside the range, and m_current stays as
    // it was.
    const int pressed = GetCurrentControlId() - kFirstButtonId;
    if (pressed >= 0 && pressed < m_count)
        m_current = pressed;
    EndDialog(kCancelled);
}
