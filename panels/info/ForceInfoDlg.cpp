/*
 * Fills a force's panel on top of CInfoDlg and adds a block about the coalition. BuildPanel lays
 * out 27 slots and looks through the forces for the coalition's leader and target; DrawValues
 * later reads those two pointers for each force it shows. Three slots have no parameter of their
 * own, so both their labels and their values are written here by hand.
 */
#include "panels/info/ForceInfoDlg.h"

#include "world/lists/UnitList.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CForceInfoDlg, CInfoDlg)

namespace {

const InfoDlgKind kForceKind {8357, 2, 4, 14, {0, 0, 0, 0}};

const DialogControl kForceControls[] = {
    CInfoDlg::RelatedButton(CForceInfoDlg::kCorpsButton, 453, "軍團"),
    CInfoDlg::RelatedButton(CForceInfoDlg::kCitiesButton, 497, "都市"),
    CInfoDlg::RelatedButton(CForceInfoDlg::kRegionsButton, 541, "地域"),
    CInfoDlg::RelatedButton(CForceInfoDlg::kUnitsButton, 585, "部隊"),
    CInfoDlg::RelatedButton(CForceInfoDlg::kPersonsButton, 629, "武將"),
    CInfoDlg::CardControl(),
};

const InfoButtonHelp kForceHelp[] = {{CForceInfoDlg::kCorpsButton, 8346, 8346},
    {CForceInfoDlg::kCitiesButton, 8347, 8348}, {CForceInfoDlg::kRegionsButton, 8349, 8349},
    {CForceInfoDlg::kUnitsButton, 8350, 8351}, {CForceInfoDlg::kPersonsButton, 8353, 8353}};

// Slots 21 to 23 have parameter -1: BuildItems gives them empty labels and FillParamItems passes
// over them.
const InfoParamItem kForceItems[CForceInfoDlg::kItemCount] = {{2, 366, 120, 4, 6, 6, 2}, {2, 366, 152, 4, 6, 14, 2},
    {2, 366, 184, 4, 6, 12, 1}, {2, 366, 216, 4, 6, 72, 2}, {2, 508, 120, 4, 8, 10, 2}, {2, 508, 152, 4, 8, 136, 1},
    {2, 508, 184, 4, 8, 137, 1}, {2, 508, 216, 4, 8, 177, 1}, {0, 96, 288, 8, 8, 23, 1}, {0, 96, 320, 8, 8, 24, 1},
    {0, 96, 352, 8, 8, 25, 1}, {0, 96, 384, 8, 8, 26, 1}, {0, 304, 288, 8, 10, 159, 1}, {0, 304, 320, 8, 10, 161, 1},
    {0, 304, 352, 8, 10, 163, 1}, {0, 304, 384, 8, 10, 165, 1}, {0, 528, 288, 8, 8, 167, 1},
    {0, 528, 320, 8, 8, 169, 1}, {0, 528, 352, 8, 8, 171, 1}, {0, 528, 384, 8, 8, 173, 1},
    {0, 96, 428, 8, 8, 130, 2}, {0, 96, 460, 8, 8, -1, 2}, {0, 96, 492, 8, 8, -1, 2}, {0, 96, 524, 8, 8, -1, 1},
    {0, 304, 428, 8, 10, 131, 2}, {0, 304, 460, 8, 10, 132, 2}, {0, 304, 492, 8, 10, 134, 1}};

// Positions of the three -1 rows in kForceItems; they must move with those rows.
constexpr int kLeaderSlot = 21;
constexpr int kTargetSlot = 22;
constexpr int kPeriodSlot = 23;
constexpr int kCoalitionCounterParam = 135;

} // namespace

// The 6 counts the five related buttons and the card in kForceControls.
CForceInfoDlg::CForceInfoDlg(CGameData* first, const CGameDataList* list)
    : CInfoDlg(kTemplateId, list, first, &kForceKind, kForceControls, 6)
{
}

CForceInfoDlg::~CForceInfoDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

void CForceInfoDlg::BuildPanel()
{
    CInfoDlg::BuildPanel();
    AddCardPlates({76, 100, 670, 260}, {76, 268, 740, 568}, "勢力情報", 8, "君主");
    BuildItems(kForceItems, kItemCount, 0);
    // Only after BuildItems, which creates the labels; before it SetLabelText finds none and does
    // nothing.
    SetLabelText(kLeaderSlot, "聯盟盟主");
    SetLabelText(kTargetSlot, "聯盟標的");
    SetLabelText(kPeriodSlot, "聯盟期間");
    AddHorizontalSeparator(96, 416, 192);
    AddHorizontalSeparator(304, 416, 208);
    AddHorizontalSeparator(528, 416, 192);
    // Two columns by two blocks give four bars, the lower pair starting at y 428 beside the
    // coalition rows.
    for (int x : {294, 518})
        for (int y : {288, 428})
            AddVerticalSeparator(x, y, 120);
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        // An index may hold no valid force, so this test comes before any question to it.
        if (!IsGameObjectValid(force))
            continue;
        // The first match is kept. CreateControls runs BuildPanel before DrawValues, so both
        // pointers are settled when the values are first drawn.
        if (!m_leader && force->IsCoalitionLeader())
            m_leader = force;
        if (!m_target && force->IsCoalitionTarget())
            m_target = force;
    }
}

int CForceInfoDlg::DrawValues()
{
    auto* force = DowncastGameObject<CForceData>(GetShownRecord());
    if (!force)
        return 0;
    LockUpdate();
    FillParamItems(force);
    CString text;
    force->GetParamText(154, text);
    SetSecondPlate(text);
    m_cardControl.SetGameObject(force->GetRuler());
    // Three cases: no coalition leader found gives dashes, a force taking part gives names and
    // counter, any other force gives blanks. Each case writes all three slots, since
    // FillParamItems leaves them alone and the previous record's text would otherwise remain.
    if (!m_leader) {
        SetValueText(kLeaderSlot, "－－－－", kAlignTextCentre);
        SetValueText(kTargetSlot, "－－－－", kAlignTextCentre);
        SetValueText(kPeriodSlot, "--", kAlignTextRight);
    } else if (force->IsCoalitionMember() || force->IsCoalitionLeader() || force->IsCoalitionTarget()) {
        SetValueText(kLeaderSlot, m_leader->GetRulerName(), kAlignTextCentre);
        // A leader can be found without a target, in which case the slot is left empty.
        SetValueText(kTargetSlot, m_target ? m_target->GetRulerName() : CString(), kAlignTextCentre);
        // The counter is read from the shown force, unlike the two names, which come from the
        // pointers kept by BuildPanel.
        text.Format("%d", force->GetParam(kCoalitionCounterParam));
        SetValueText(kPeriodSlot, text, kAlignTextRight);
    } else {
        for (int slot : {kLeaderSlot, kTargetSlot, kPeriodSlot})
            SetValueText(slot, "", kAlignTextCentre);
    }
    EnableControl(kCitiesButton, force->CountCities() > 0);
    CUnitList units;
    force->GetUnits(units);
    // Counts only units on a field order, so a force whose units have none gets a disabled button.
    EnableControl(kUnitsButton, CountFieldOrderUnits(units) > 0);
    InvalidateAll();
    UnlockUpdate();
    return 1;
}

int CForceInfoDlg::GetControlHelpMessage(int id, BOOL enabled)
{
    const int help = FindButtonHelp(id, enabled, kForceHelp, 5);
    return help != -1 ? help : CInfoDlg::GetControlHelpMessage(id, enabled);
}
