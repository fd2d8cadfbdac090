/*
 * Lets the player pick a guide and one of three policies, and keeps the answer in members that the
 * caller reads through the getters. The constructor fixes the candidate list, CreateControls
 * derives the starting state from the soldier, and OnCommand turns clicks into changes of m_guide
 * and m_policy. The soldier's record is only read here, so applying the choice is left to the
 * caller. Drawables are members looked up by control id, so the ids in the control table, the
 * explanation table and GetControlPicture have to agree.
 */
#include "game/guidance/HoushinDlg.h"

#include "framework/draw/VisualObject.h"
#include "ui/dialog/ExplanationLine.h"
#include "ui/message/MessageText.h"
#include "world/lists/ListRows.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/rules/WorldRules.h"

IMPLEMENT_DYNAMIC(CHoushinDlg, CVornDlg)

namespace {

constexpr RECT kDialogRect {312, 220, 712, 500};
// 712 - 312 gives 400, so the right-aligned controls follow the rectangle: execute starts at x =
// 320 and cancel at x = 232.
constexpr LONG kWidth = kDialogRect.right - kDialogRect.left;
constexpr DWORD kButton = kCtlPushButton;
constexpr DWORD kToggle = kCtlPushButton | kCtlGroupRadio;
constexpr int kTitleKind = 10;
constexpr int kExecuteKind = 27;
constexpr int kCancelKind = 28;
constexpr DWORD kHelpPicture = 252;
constexpr DWORD kClosePicture = 251;
constexpr LONG kFrameDepth = 0;

// Explanations by control: while enabled, while disabled.
struct Explanation {
    int id;
    int enabled;
    int disabled;
};
// The ids are literals that repeat kPolicyFirst onwards, kChooseGuide, kExecute and kCancel, so a
// renumbering in the class must be carried over here. Execute is the one entry with two real
// texts, because its state changes while the dialog is open; cancel has only a disabled text,
// since nothing here ever enables it.
constexpr Explanation kExplanations[] = {
    {1000, 12619, 12619},
    {1001, 12618, 12618},
    {1002, 12620, 12620},
    {1003, 12617, 12617},
    {3001, 12622, 12621},
    {3002, -1, 12623},
};

// clang-format off
DialogControl g_controls[] = {
    MakeGameControl(kKindText + 1, 0, CHoushinDlg::kSoldierCaption, 16, 8, 368, 24),
    MakeGameControl(kKindText + 1, 0, CHoushinDlg::kPolicyCaption, 16, 44, 160, 24, "指導方針"),
    MakeGameControl(kKindTextButton, kToggle, 1000, 16, 76, 160, 40, "均衡"),
    MakeGameControl(kKindTextButton, kToggle, 1001, 16, 120, 160, 40, "嚴格"),
    MakeGameControl(kKindTextButton, kToggle, 1002, 16, 164, 160, 40, "躬親"),
    MakeGameControl(kKindBasePlateSeparator, 0, CHoushinDlg::kSeparator, 188, 44, 2, 160),
    MakeGameControl(kKindPartsButton, kButton, CHoushinDlg::kChooseGuide, 204, 44, 180, 40, "指導武將"),
    MakeGameControl(kKindCardItem, 0, CHoushinDlg::kGuideCard, 196, 100, 200, 120),
    MakeGameControl(kTitleKind, 0, CHoushinDlg::kTitle, 16, -60, 96, 32, "指導內容"),
    MakeGameControl(kExecuteKind, kButton, CHoushinDlg::kExecute, kWidth - 80, 224, 80, 48, "執行"),
    MakeGameControl(kCancelKind, kButton, CHoushinDlg::kCancel, kWidth - 168, 224, 80, 48, "中止"),
    MakeSystemButtonControl(0, CHoushinDlg::kClose, kWidth - 8, -36, kClosePicture),
    MakeSystemButtonControl(0, CHoushinDlg::kHelp, kWidth - 40, -56, kHelpPicture),
    MakeExplanationLineControl(kDialogRect),
};
// clang-format on

DialogTemplate g_template {CHoushinDlg::kTemplateId, "", WS_POPUP, 0, 0,
    static_cast<DWORD>(sizeof(g_controls) / sizeof(g_controls[0])), g_controls, kDialogRect};

} // namespace

CHoushinDlg::CHoushinDlg(const CPersonList& candidates, CUserHeishiPersonData* soldier, BOOL showCurrentGuide)
    : CVornDlg(&g_template)
    , m_soldier(soldier)
    , m_showCurrentGuide(showCurrentGuide)
{
    // Candidates in name order; records of another kind are left out.
    CPersonList sorted;
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;)
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            sorted.Add(person);
    // The list is sorted in place first and copied afterwards, so m_candidates receives its
    // entries already in display order.
    CListSorter(sorted, CompareByName).SortInto(sorted, FALSE);
    for (CGameDataList::Position pos = sorted.GetHeadPosition(); pos;)
        m_candidates.Add(CGameDataList::GetNext(pos));
}

CHoushinDlg::~CHoushinDlg()
{
    // The drawables are members: the window goes while they still exist.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

// Maps a control id to the member that draws it. The three policy buttons share an array, so id
// 1001 gives m_policies[1]. An unknown id gives null, which callers must expect.
CDIB* CHoushinDlg::GetControlPicture(int id)
{
    switch (id) {
    case kSoldierCaption:
        return &m_soldierCaption;
    case kPolicyCaption:
        return &m_policyCaption;
    case kChooseGuide:
        return &m_chooseGuide;
    case kGuideCard:
        return &m_card;
    case kSeparator:
        return &m_separator;
    case kTitle:
        return &m_title;
    case kExecute:
        return &m_execute;
    case kCancel:
        return &m_cancel;
    case kHelp:
        return &m_helpButton;
    case kClose:
        return &m_closeButton;
    case kExplanation:
        return &m_explanation;
    default:
        if (id >= kPolicyFirst && id < kPolicyFirst + kPolicyCount)
            return &m_policies[id - kPolicyFirst];
        return nullptr;
    }
}

// The explanation line and the separator need set-up from this class, a default text and a height
// taken from the table entry. Controls of other kinds, and a null entry, go to the base class.
BOOL CHoushinDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    if (entry && GetControlKind(*entry) == kExplanationKind) {
        m_explanation.SetText(GetMessageText(kDefaultExplanation));
        return TRUE;
    }
    if (entry && GetControlKind(*entry) == kKindBasePlateSeparator) {
        m_separator.Create(GetControlHeight(*entry));
        return TRUE;
    }
    return CVornDlg::PrepareControl(drawable, entry);
}

int CHoushinDlg::CreateControls()
{
    CVornDlg::CreateControls();
    const RECT& origin = GetFrameOrigin();
    m_frame.Create(origin.right - origin.left, origin.bottom - origin.top, 96, 176, 0);
    AddVisualObject(&m_frame, origin.left, origin.top, kFrameDepth, 0);

    EnableControl(kCancel, FALSE);
    CString caption("士兵");
    caption += " ";
    // Without a soldier the caption is just the word and the blank, and the dialog still opens.
    if (m_soldier)
        caption += m_soldier->GetFullName();
    m_soldierCaption.ChangeText(caption, kAlignTextLeft);

    for (const Explanation& e : kExplanations) {
        auto* button = DynamicDowncast<CVornTextBtn>(GetControlPicture(e.id));
        // An id without a drawable, or with one that is not a CVornTextBtn, is passed over.
        if (!button)
            continue;
        button->SetExplanationId(e.enabled, TRUE);
        button->SetExplanationId(e.disabled, FALSE);
    }

    CPersonData* current = m_soldier ? m_soldier->GetGuide() : nullptr;
    // Keeps execute and m_guide in step: either the current guide is taken over, or m_guide stays
    // null and execute is switched off. Closing by execute therefore implies a guide.
    if (m_showCurrentGuide && current) {
        m_guide = current;
        m_card.SetGameObject(current);
    } else {
        EnableControl(kExecute, FALSE);
    }
    const int policy = m_soldier ? m_soldier->GetPolicy() : 0;
    // A stored policy outside 0..2 falls back to 0, because the value is added to kPolicyFirst to
    // find the button. A stored 3 would otherwise address 1003, the guide button.
    m_policy = policy >= 0 && policy < kPolicyCount ? policy : 0;
    CheckControl(kPolicyFirst + m_policy);
    return 1;
}

void CHoushinDlg::ChoosePolicy(int policy)
{
    // Both conditions matter: if the policy is unchanged but its button has lost the check, the
    // code goes on and checks it again.
    if (policy == m_policy && IsControlChecked(kPolicyFirst + policy))
        return;
    m_policy = policy;
    CheckControl(kPolicyFirst + policy);
}

void CHoushinDlg::ChooseGuide()
{
    CPersonData* chosen = GetRuleDialogs().SelectPerson(m_candidates, DisplayText(kChooseGuideTitle));
    // Leaving the selection without a valid person keeps the earlier guide, card and execute state
    // as they were.
    if (!IsGameObjectValid(chosen))
        return;
    m_guide = chosen;
    // The card and the execute button change under one update lock, so both belong between this
    // call and UnlockUpdate.
    LockUpdate();
    m_card.SetGameObject(chosen);
    if (CVisualObject* object = GetControlObject(kGuideCard))
        object->Invalidate();
    EnableControl(kExecute, TRUE);
    UnlockUpdate();
}

BOOL CHoushinDlg::OnCommand(WPARAM wParam, LPARAM)
{
    // Only the low word, the control id, is looked at; a notification code in the high word makes
    // no difference.
    const int id = static_cast<int>(LOWORD(wParam));
    // The policies are tested as a range before the switch; 1003 lies just past it and reaches the
    // kChooseGuide case.
    if (id >= kPolicyFirst && id < kPolicyFirst + kPolicyCount) {
        ChoosePolicy(id - kPolicyFirst);
        return TRUE;
    }
    switch (id) {
    case kChooseGuide:
        ChooseGuide();
        return TRUE;
    case kExecute:
        // Set before OnOK so that the flag already holds when the closing code runs. It is the
        // only thing that tells execute from the other ways out, as m_guide and m_policy keep
        // their values after a cancel too.
        m_closedByExecute = TRUE;
        OnOK();
        return TRUE;
    case kCancel:
    case kClose:
        OnCancel();
        return TRUE;
    case kHelp:
        ShowHelp();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CHoushinDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The explanation follows the pointer, and the message still goes on to the base class
    // afterwards.
    if (message == WM_MOUSEMOVE)
        FollowPointerExplanation(*this, lParam, m_explanation, m_shownExplanation, kDefaultExplanation);
    return CVornDlg::OnWndMsg(message, wParam, lParam, result);
}
