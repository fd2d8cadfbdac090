/*
 * Presents the terms of a diplomatic question as a title and a run of captioned rows, with
 * acceptance and refusal below. The constructor picks a layout and its row count together; a
 * derived CreateControls then runs the base version, sets the header, adds rows in display order
 * and closes with EndRows, which hides what was left unused. AddRow fills the next free slot, so
 * the order of the calls decides where a row appears. ConfirmAcceptance stands beside the dialogs
 * as a shared last check that their OnOK handlers run before ending with a yes.
 */
#include "orders/answer/OrderTurnDlg.h"

#include <algorithm>
#include <iterator>

#include "game/display/DisplayRequests.h"
#include "ui/message/MessageText.h"
#include "world/lists/ForceList.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderTurnDlg, CAnswerDlg)
IMPLEMENT_DYNAMIC(COrderHanteiKankokuDlg, COrderTurnDlg)
IMPLEMENT_DYNAMIC(COrderHanteiZouteiDlg, COrderTurnDlg)
IMPLEMENT_DYNAMIC(COrderHoryoHenkanDlg, COrderTurnDlg)
IMPLEMENT_DYNAMIC(COrderHanteiYouseiDlg, COrderTurnDlg)

namespace {

constexpr DWORD kPlateFlags = kOrderControlFlag;
constexpr int kRowStep = 36;
constexpr int kFirstRowY = 40;
constexpr int kAttackedQuestion = 6122;
constexpr int kTargetedQuestion = 6123;
const char kArrow[] = "→";

// Row k owns two consecutive ids, the odd one for its caption and the even one for its value. Row
// 3 has 1107 and 1108 at y = 40 + 36 * 3 = 148. AddRow, EndRows and GetControlPicture all count on
// this numbering.
constexpr DialogControl Row(int k, bool value)
{
    return value ? MakeGameControl(kKindOrderValuePlate, kPlateFlags, static_cast<DWORD>(1102 + 2 * k), 104,
                       kFirstRowY + kRowStep * k, 200, 32)
                 : MakeGameControl(kKindOrderCaptionPlate, kPlateFlags, static_cast<DWORD>(1101 + 2 * k), 0,
                       kFirstRowY + kRowStep * k, 96, 32);
}

// The full layout of eight rows with the officer's card to their right; the last row starts at y =
// 292 and ends at 324. Static, since dialogs keep using it through its address.
OrderDialogLayout& Layout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderTitlePlate, kPlateFlags, 1100, 0, 0, 256, 32),
        Row(0, false), Row(0, true), Row(1, false), Row(1, true), Row(2, false), Row(2, true), Row(3, false),
        Row(3, true), Row(4, false), Row(4, true), Row(5, false), Row(5, true), Row(6, false), Row(6, true),
        Row(7, false), Row(7, true),
        MakeGameControl(kKindCardItem, kPlateFlags, 2200, 312, 40, 0, 0),
    };
    static OrderDialogLayout layout {0, "COrderTurnDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {304, 200, 720, 528}};
    return layout;
}

// Two columns of three rows side by side: the demanding force's on the
// left, the replying force's on the right, each a caption and its value.
constexpr int kColumnRows = 3;
// One column is 104 + 96 = 200 wide, which leaves 8 pixels between the two.
constexpr int kColumnStep = 208;

// The ids run on as in Row, but the position wraps after three rows: k = 4 is column 1, row 1, so
// its caption is at x 208, y 76 and its value at x 312, with ids 1109 and 1110. Slots 0 to 2
// therefore make up the left column and 3 to 5 the right.
constexpr DialogControl ColumnRow(int k, bool value)
{
    const int x = kColumnStep * (k / kColumnRows);
    const int y = kFirstRowY + kRowStep * (k % kColumnRows);
    return value
        ? MakeGameControl(kKindOrderValuePlate, kPlateFlags, static_cast<DWORD>(1102 + 2 * k), x + 104, y, 96, 32)
        : MakeGameControl(kKindOrderCaptionPlate, kPlateFlags, static_cast<DWORD>(1101 + 2 * k), x, y, 96, 32);
}

// This layout has no card: the second column takes up the place where the others put it.
OrderDialogLayout& TwoColumnLayout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderTitlePlate, kPlateFlags, 1100, 0, 0, 256, 32),
        ColumnRow(0, false), ColumnRow(0, true), ColumnRow(1, false), ColumnRow(1, true), ColumnRow(2, false),
        ColumnRow(2, true), ColumnRow(3, false), ColumnRow(3, true), ColumnRow(4, false), ColumnRow(4, true),
        ColumnRow(5, false), ColumnRow(5, true),
    };
    static OrderDialogLayout layout {0, "COrderTurnDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {304, 264, 720, 464}};
    return layout;
}

// Six rows and the four condition buttons below them.
OrderDialogLayout& ConditionLayout()
{
    // The buttons' ids 1000 to 1003 are the ones COrderJoukenDlg handles in OnCommand. They start
    // at y = 264, 12 pixels below the sixth row, which ends at 40 + 36 * 5 + 32 = 252.
    const DWORD b = kCtlPushButton | kOrderControlFlag;
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderTitlePlate, kPlateFlags, 1100, 0, 0, 256, 32),
        Row(0, false), Row(0, true), Row(1, false), Row(1, true), Row(2, false), Row(2, true), Row(3, false),
        Row(3, true), Row(4, false), Row(4, true), Row(5, false), Row(5, true),
        MakeGameControl(kKindCardItem, kPlateFlags, 2200, 312, 40, 0, 0),
        MakeGameControl(kKindPartsButton, b, 1000, 0, 264, 104, 40, "俘虜武將"),
        MakeGameControl(kKindPartsButton, b, 1001, 104, 264, 104, 40, "資金"),
        MakeGameControl(kKindPartsButton, b, 1002, 208, 264, 104, 40, "寶物"),
        MakeGameControl(kKindPartsButton, b, 1003, 312, 264, 104, 40, "無"),
    };
    static OrderDialogLayout layout {0, "COrderJoukenDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {304, 200, 720, 512}};
    return layout;
}

// Must agree with RowCountOf: a count above the layout's rows would make EndRows address controls
// that the layout does not have, and a lower one would leave rows that are never filled or hidden.
OrderDialogLayout& LayoutOf(COrderTurnDlg::RowLayout rows)
{
    switch (rows) {
    case COrderTurnDlg::RowLayout::kTwoColumns:
        return TwoColumnLayout();
    case COrderTurnDlg::RowLayout::kConditions:
        return ConditionLayout();
    default:
        return Layout();
    }
}

int RowCountOf(COrderTurnDlg::RowLayout rows)
{
    switch (rows) {
    case COrderTurnDlg::RowLayout::kTwoColumns:
        return 2 * kColumnRows;
    case COrderTurnDlg::RowLayout::kConditions:
        return COrderTurnDlg::kConditionRows;
    default:
        return COrderTurnDlg::kRows;
    }
}

CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

// Shows a change in one value plate: 500 and 380 give 500→380.
CString BeforeAfter(int before, int after)
{
    CString text;
    text.Format("%d%s%d", before, kArrow, after);
    return text;
}


} // namespace

// Warns of what an acceptance would collide with and returns true when there is nothing to ask or
// all questions were answered yes. The first no stops the rest. The caller supplies the way to
// ask, so the function needs no dialog of its own.
bool ConfirmAcceptance(
    CForceData* accepting, CForceData* other, const std::function<bool(int message, LPCSTR text)>& ask)
{
    // An invalid force on either side leaves nothing to compare, so the acceptance goes through
    // without a question.
    if (!IsGameObjectValid(accepting) || !IsGameObjectValid(other))
        return true;
    // Asked once however many units are found; the text is not even built when there are none.
    CUnitList attackers;
    if (attackers.FillOrder38UnitsOn(accepting, other) > 0
        && !ask(kAttackedQuestion, GetMessageText(kAttackedQuestion, 1, other)))
        return false;
    CForceList corps;
    corps.FillCorpsTargeting(accepting, other);
    // One question for each corps found, naming its leader. GetNext moves the position on before
    // the body runs, so the loop needs no step of its own.
    for (CGameDataList::Position pos = corps.GetHeadPosition(); pos;) {
        auto* c = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos));
        if (c && !ask(kTargetedQuestion, GetMessageText(kTargetedQuestion, 2, other, c->GetLeader())))
            return false;
    }
    return true;
}

// The message number is not used here: the text arrives finished, and a yes is true.
bool COrderTurnDlg::AskQuestion(int, LPCSTR text)
{
    return AskYesNo(text);
}

// --- the base ---------------------------------------------------------------------------------

CString COrderTurnDlg::Friendship(const CForceData* from, const CForceData* to)
{
    // Stays empty unless both forces are valid, so a row can be added without testing them first.
    // The grade is asked of the first force about the second.
    CString text;
    if (IsGameObjectValid(from) && IsGameObjectValid(to))
        from->AppendFriendshipGradeName(text, to);
    return text;
}

CString COrderTurnDlg::ForceName(const CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetName() : CString();
}

CForceData* COrderTurnDlg::ForceOf(const CPersonData* person)
{
    // Both an invalid person and an invalid force come out as null, so callers can test the result
    // as a plain pointer.
    CForceData* force = IsGameObjectValid(person) ? person->GetForce() : nullptr;
    return IsGameObjectValid(force) ? force : nullptr;
}

// Both layout and row count come from the same argument, which keeps them in step. All dialogs
// built on this one end with 1 for the first answer and 2 for the second.
COrderTurnDlg::COrderTurnDlg(int commandIndex, int explanation, int acceptHint, int refuseHint, RowLayout rows)
    : CAnswerDlg(&LayoutOf(rows), {commandIndex, explanation, "允諾", 1, "拒絕", 2})
    , m_acceptHint(acceptHint)
    , m_refuseHint(refuseHint)
    , m_rowCount(RowCountOf(rows))
{
}

COrderTurnDlg::~COrderTurnDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* COrderTurnDlg::GetControlPicture(int id)
{
    if (id == kHeader)
        return &m_header;
    // Undoes the numbering of the rows: 1105 and 1106 both give k = 2, the odd offset being the
    // caption and the even one the value. The test covers the full set of rows, whichever layout
    // is in use.
    if (id > kHeader && id <= kHeader + 2 * kRows) {
        const int k = (id - kHeader - 1) / 2;
        // The cast gives the two branches a common type, as the plates are of different classes.
        return (id - kHeader) % 2 ? static_cast<CDIB*>(&m_captionPlates[k]) : &m_valuePlates[k];
    }
    if (id == kCardId)
        return &m_card;
    return CAnswerDlg::GetControlPicture(id);
}

void COrderTurnDlg::OnTick()
{
    // The dialog's own hint is set for TRUE and the default explanation for FALSE. A button whose
    // picture is not a CVornTextBtn is passed over.
    if (auto* accept = DynamicDowncast<CVornTextBtn>(GetControlPicture(kOrderExecuteId))) {
        accept->SetExplanationId(m_acceptHint, TRUE);
        accept->SetExplanationId(GetDefaultExplanation(), FALSE);
    }
    if (auto* refuse = DynamicDowncast<CVornTextBtn>(GetControlPicture(kOrderCancelId))) {
        refuse->SetExplanationId(m_refuseHint, TRUE);
        refuse->SetExplanationId(GetDefaultExplanation(), FALSE);
    }
}

void COrderTurnDlg::SetHeader(LPCSTR format, const CForceData* force)
{
    CString text;
    // The format must hold exactly one %s. The cast is needed because Format takes variable
    // arguments and would otherwise be passed the string object; the temporary lives until the
    // call is done.
    text.Format(format, static_cast<LPCSTR>(ForceName(force)));
    SetValueText(kHeader, text);
}

// Takes the next free slot; the third row added, k = 2, puts its value in control 1106. A row
// beyond the layout's count is dropped without notice, so a dialog must not add more than its
// layout holds.
void COrderTurnDlg::AddRow(LPCSTR caption, LPCSTR value)
{
    if (m_nextRow >= m_rowCount)
        return;
    const int k = m_nextRow++;
    m_captions[k] = caption;
    m_captionPlates[k].ChangeText(caption, kAlignTextCentre);
    SetValueText(1102 + 2 * k, value);
}

void COrderTurnDlg::ClearRows()
{
    // Only the counter goes back: the old texts stay on their plates until AddRow overwrites them
    // or EndRows hides them.
    m_nextRow = 0;
}

void COrderTurnDlg::EndRows()
{
    // Rows in use are shown as well as the others hidden, because a row hidden by an earlier pass
    // may be needed again after a refresh. With five rows added in the full layout, ids 1101 to
    // 1110 show and 1111 to 1116 are hidden.
    for (int k = 0; k < m_rowCount; ++k)
        for (int id : {1101 + 2 * k, 1102 + 2 * k}) {
            if (k < m_nextRow)
                ShowControl(id);
            else
                HideControl(id);
        }
}

bool COrderTurnDlg::HasRow(LPCSTR caption) const
{
    for (int k = 0; k < m_nextRow; ++k)
        if (m_captions[k] == caption)
            return true;
    return false;
}

// Searches the rows in use from the top and returns the value of the first match. Where two rows
// share a caption, as with the two friendship rows of a request, the later one cannot be reached
// this way. An unknown caption gives an empty string.
std::string COrderTurnDlg::GetRowText(LPCSTR caption) const
{
    for (int k = 0; k < m_nextRow; ++k)
        if (m_captions[k] == caption)
            return GetShownText(1102 + 2 * k);
    return std::string();
}

// An officer or item that is no longer valid gives an empty text, and so does a condition of any
// other kind, including none. An amount of 300 reads 資金300.
CString COrderTurnDlg::ConditionText(const AnswerCondition& condition)
{
    CString text;
    switch (condition.kind) {
    case AnswerCondition::kOfficer:
        if (IsGameObjectValid(condition.officer))
            text = condition.officer->GetFullName();
        break;
    case AnswerCondition::kFunds:
        text.Format("%s%d", "資金", condition.amount);
        break;
    case AnswerCondition::kItem:
        if (IsGameObjectValid(condition.item))
            text = condition.item->GetName();
        break;
    default:
        break;
    }
    return text;
}

// Adds a row only for a condition of funds, so the number of rows varies with the condition. It
// must be called before EndRows, which counts them.
void COrderTurnDlg::AddFundsAfterCondition(const CForceData* force, const AnswerCondition& condition)
{
    if (condition.kind != AnswerCondition::kFunds || !IsGameObjectValid(force))
        return;
    const int funds = force->GetFunds();
    // The result is held at zero: funds of 200 against a demand of 300 show 200→0.
    AddRow("資金", BeforeAfter(funds, std::max(0, funds - condition.amount)));
}

// --- 回覆勸降 ---------------------------------------------------------------------------------

COrderHanteiKankokuDlg::COrderHanteiKankokuDlg(CPersonData* demanding, CForceData* replying)
    : COrderTurnDlg(64, 6101, 8341, 8342, RowLayout::kTwoColumns)
    , m_demanding(demanding)
    , m_replying(replying)
{
}

int COrderHanteiKankokuDlg::CreateControls()
{
    COrderTurnDlg::CreateControls();
    SetHeader("回覆勢力　%s", m_replying);
    // The left column is the demanding force's, the right the replying force's.
    const struct {
        LPCSTR caption;
        const CForceData* force;
    } columns[] = {{"執行勢力", ForceOf(m_demanding)}, {"回覆勢力", m_replying}};
    // Each pass must add exactly kColumnRows rows, since the slots alone decide the column: the
    // first three land on the left and the next three on the right.
    for (const auto& column : columns) {
        // An invalid force still gets its rows, only blank; leaving them out would shift the
        // replying force's rows into the left column.
        const bool valid = IsGameObjectValid(column.force);
        AddRow(column.caption, ForceName(column.force));
        AddRow("信望", valid ? Number(column.force->GetPrestige()) : CString());
        AddRow("士兵", valid ? Number(column.force->GetTotalTroops()) : CString());
    }
    EndRows();
    return 1;
}

// --- 回覆贈與 ---------------------------------------------------------------------------------

COrderHanteiZouteiDlg::COrderHanteiZouteiDlg(
    CPersonData* giving, CForceData* receiving, const CSupplyAmounts& gift)
    : COrderTurnDlg(65, 6098, 8335, 8336)
    , m_giving(giving)
    , m_receiving(receiving)
    , m_gift(gift)
{
}

int COrderHanteiZouteiDlg::CreateControls()
{
    COrderTurnDlg::CreateControls();
    SetHeader("回覆勢力　%s", m_receiving);
    // Null when the giver or his force is invalid, which leaves the prestige blank below.
    CForceData* giver = ForceOf(m_giving);
    AddRow("執行勢力", ForceName(giver));
    AddRow("友好", Friendship(giver, m_receiving));
    AddRow("信望", giver ? Number(giver->GetPrestige()) : CString());
    const int funds = m_gift.GetFunds();
    const int provisions = m_gift.GetProvisions();
    auto* item = DowncastGameObject<CItemData>(m_gift.GetItem());
    CString gift;
    // One content is named, in this order: funds, then provisions, then the item. With none of
    // them the row stays, with an empty value.
    if (funds > 0)
        gift.Format("%s%d", "資金", funds);
    else if (provisions > 0)
        gift.Format("%s%d", "兵糧", provisions);
    else if (IsGameObjectValid(item))
        gift = item->GetName();
    AddRow("贈與內容", gift);
    if (IsGameObjectValid(m_receiving)) {
        // These rows show the receiver's stock before and after: funds of 1000 and a gift of 500
        // read 1000→1500. A gift of an item adds neither, so four rows are in use and EndRows
        // hides the other four.
        if (funds > 0)
            AddRow("資金", BeforeAfter(m_receiving->GetFunds(), m_receiving->GetFunds() + funds));
        if (provisions > 0)
            AddRow("兵糧", BeforeAfter(m_receiving->GetProvisions(), m_receiving->GetProvisions() + provisions));
    }
    EndRows();
    return 1;
}

void COrderHanteiZouteiDlg::OnOK()
{
    // The receiver is the accepting side and the giver the other. After a no the base OnOK is not
    // reached, so the dialog stays open for another answer.
    if (!ConfirmAcceptance(
            m_receiving, ForceOf(m_giving), [this](int message, LPCSTR text) { return AskQuestion(message, text); }))
        return;
    COrderTurnDlg::OnOK();
}

// --- 決定交還 ---------------------------------------------------------------------------------

COrderHoryoHenkanDlg::COrderHoryoHenkanDlg(
    CPersonData* asking, CForceData* holding, CPersonData* captive, const AnswerCondition& condition)
    : COrderTurnDlg(66, 6102, 8231, 8345)
    , m_asking(asking)
    , m_holding(holding)
    , m_captive(captive)
    , m_condition(condition)
{
}

int COrderHoryoHenkanDlg::CreateControls()
{
    COrderTurnDlg::CreateControls();
    CForceData* asker = ForceOf(m_asking);
    // The roles are turned round here: the force that asked for the captive now decides on the
    // condition, so it stands in the header and the holder in the first row.
    SetHeader("決斷勢力　%s", asker);
    AddRow("對象勢力", ForceName(m_holding));
    AddRow("友好", Friendship(asker, m_holding));
    AddRow("俘虜武將", IsGameObjectValid(m_captive) ? m_captive->GetFullName() : "");
    m_card.SetGameObject(IsGameObjectValid(m_captive) ? m_captive : nullptr);
    AddRow("條件", ConditionText(m_condition));
    // The asker's funds are shown, because it is the one who would pay the demanded amount.
    AddFundsAfterCondition(asker, m_condition);
    EndRows();
    return 1;
}

// --- 決定請求 ---------------------------------------------------------------------------------

COrderHanteiYouseiDlg::COrderHanteiYouseiDlg(
    CPersonData* asking, CForceData* requested, CChiikiBuildingData* target, const AnswerCondition& condition)
    : COrderTurnDlg(68, 6102, 8229, 8344)
    , m_asking(asking)
    , m_requested(requested)
    , m_target(target)
    , m_condition(condition)
{
}

int COrderHanteiYouseiDlg::CreateControls()
{
    COrderTurnDlg::CreateControls();
    CForceData* asker = ForceOf(m_asking);
    SetHeader("決斷勢力　%s", asker);
    AddRow("對象勢力", ForceName(m_requested));
    AddRow("友好", Friendship(asker, m_requested));
    // The target is tested once and its force is read only when it is valid; ForceName and
    // Friendship accept the null that results otherwise and give empty texts.
    const bool target = IsGameObjectValid(m_target);
    AddRow("目標設施", target ? m_target->GetFullName() : CString());
    CForceData* targetForce = target ? m_target->GetForce() : nullptr;
    AddRow("目標勢力", ForceName(targetForce));
    AddRow("友好", Friendship(targetForce, m_requested));
    AddRow("條件", ConditionText(m_condition));
    // With this row the dialog adds eight rows, as many as the full layout has, so one more would
    // be lost in AddRow. Without it the request period moves up to the seventh row and the eighth
    // is hidden.
    AddFundsAfterCondition(asker, m_condition);
    CString days;
    days.Format("%d日", kRequestDays);
    AddRow("請求期間", days);
    EndRows();
    return 1;
}
