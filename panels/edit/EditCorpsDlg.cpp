/*
 * Edits the funds and provisions of the corps under one main force, eight at most, in the live
 * records. FillSlots sorts the live corps and their backups by the same key and pairs them by
 * position; LoadRecord shows the pairs and compares them for the restore button. An accepted edit
 * or a restore writes to the live corps and calls LoadRecord again. Slot j ties the parts
 * together: its funds are row j, its provisions row 8 + j, and the corps, backup and name arrays
 * use j too.
 */
#include "panels/edit/EditCorpsDlg.h"

#include <algorithm>

#include "panels/edit/EditLayout.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CEditCorpsDlg, CEditBaseDlg)

namespace {

constexpr int kTemplateId = 324;
constexpr int kExplanation = 8514;
constexpr int kNameParam = 4;
constexpr RECT kRect {0, 0, 1024, 768};
constexpr int kNamePlateWidth = 96;

// Slot j's column and line: its funds row stands at this point, its
// provisions row below, its name plate at the column's left.
POINT SlotAt(int j)
{
    return {j % 2 == 0 ? 241 : 578, 277 + 96 * (j / 2)};
}

// Funds fill entries 0..7 and provisions 8..15, in step with the ids 1000..1007 and 1008..1015.
// The ruler's card takes the seventeenth control.
struct CorpsLayout {
    EditRowDesc rows[16];
    DialogControl controls[17];
    int count = 0;
    CorpsLayout()
    {
        for (int j = 0; j < CEditCorpsDlg::kSlots; ++j) {
            const auto [x, y] = SlotAt(j);
            rows[j] = {0, x, y, 56, 8, 84, 160, 1};
            rows[CEditCorpsDlg::kSlots + j] = {0, x, y + 36, 56, 8, 84, 168, 1};
        }
        count = CEditBaseDlg::MakeRowControls(rows, 16, controls, editlayout::kLookCorps);
        controls[count++] = MakeGameControl(kKindCardItem, 0, CEditCorpsDlg::kRulerCard, 181, 120,
            CVornCardItemCtrl::kWidth, CVornCardItemCtrl::kHeight);
    }
};
const CorpsLayout kLayout;

// The force's own values, shown but not edited.
const EditRowDesc kInfoRows[8] = {{0, 437, 132, 56, 8, 68, 6, 1}, {0, 437, 164, 56, 8, 68, 14, 1},
    {0, 437, 196, 56, 8, 68, 12, 1}, {0, 437, 228, 56, 8, 68, 72, 1}, {0, 577, 132, 56, 8, 68, 10, 1},
    {0, 577, 164, 56, 8, 68, 136, 1}, {0, 577, 196, 56, 8, 68, 15, 1}, {0, 577, 228, 56, 8, 68, 17, 1}};

std::vector<CForceData*> ForcesOf(const CGameDataList* list)
{
    std::vector<CForceData*> forces;
    for (CGameDataList::Position pos = list ? list->GetHeadPosition() : nullptr; pos;)
        if (auto* force = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos)))
            forces.push_back(force);
    return forces;
}

} // namespace

CEditCorpsDlg::CEditCorpsDlg(CGameData* first, const CGameDataList* list, const CGameDataList* backups)
    : CEditBaseDlg(kTemplateId, kRect, list, first, kExplanation, kNameParam, FALSE, kLayout.controls, kLayout.count)
    , m_backups(backups)
{
    SetRestoreHelpIds(8517, 8518);
}

CEditCorpsDlg::~CEditCorpsDlg()
{
    // The window goes first, while m_card still exists: members are destroyed after this body has
    // run.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

// The parts are summed, not compared in turn. A ruler with loyalty 100, shakui index 2 and number
// 50 gets 926 + 10000 + 100 - 2 - 50 = 10974. Among others with index 0, loyalty 95 and number 40
// give 981, ahead of loyalty 100 and number 60 with 966. A negative index counts as 0, and without
// a valid leader the key is 926.
int CEditCorpsDlg::CorpsSortKey(const CForceData& corps)
{
    int key = 77 + 849;
    if (const CPersonData* leader = corps.GetLeader(); IsGameObjectValid(leader)) {
        key += leader->GetStatus() == kPersonRuler ? 10000 : 0;
        key += leader->GetLoyalty() - std::max(0, leader->GetShakuiIndex()) - leader->GetPersonNumber();
    }
    return key;
}

std::vector<CForceData*> CEditCorpsDlg::SortedCorpsOf(const CForceData& force, const std::vector<CForceData*>& records)
{
    std::vector<CForceData*> corps;
    // The validity test stands first, so that IsSameMainForce is not called on a record that fails
    // it.
    for (CForceData* record : records)
        if (IsGameObjectValid(record) && record->IsSameMainForce(&force))
            corps.push_back(record);
    // Corps with equal keys keep the order they have in the records.
    std::stable_sort(corps.begin(), corps.end(),
        [](const CForceData* a, const CForceData* b) { return CorpsSortKey(*a) > CorpsSortKey(*b); });
    return corps;
}

CDIB* CEditCorpsDlg::GetKindControlPicture(int id)
{
    return id == kRulerCard ? &m_card : nullptr;
}

void CEditCorpsDlg::BuildEditLayout()
{
    CEditBaseDlg::BuildEditLayout();
    AddLayoutPlates(editlayout::kCorpsPlates, 2);
    AddTitleBar("編輯軍團", 12, false, false);
    AddCaption("君主", {117, 126}, 60);
    AddInfoRows(kInfoRows, 8);
    AddParamRows(kLayout.rows, 2 * kSlots);
    for (int j = 0; j < kSlots; ++j)
        m_namePlates[static_cast<size_t>(j)]
            = AddTextPlate({j % 2 == 0 ? 117 : 454, SlotAt(j).y + 4}, kNamePlateWidth);
}

const CString& CEditCorpsDlg::GetCorpsNameText(int j) const
{
    // The function returns a reference, so the empty text must outlive the call.
    static const CString kEmpty;
    return j >= 0 && j < kSlots ? m_namesShown[static_cast<size_t>(j)] : kEmpty;
}

void CEditCorpsDlg::FillSlots(CForceData* force)
{
    std::vector<CForceData*> world;
    for (int i = 0; i < kForceCount; ++i)
        world.push_back(GetForceByIndex(i));
    const std::vector<CForceData*> live = SortedCorpsOf(*force, world);
    const std::vector<CForceData*> saved = SortedCorpsOf(*force, ForcesOf(m_backups));
    // With three live and two saved corps, slots 0 and 1 are filled and slot 2 stays empty; corps
    // past the eighth get no slot. m_corps[j] and m_saved[j] are thus both set or both null, and
    // LoadRecord and the restore rely on this when they read m_saved unchecked.
    for (size_t j = 0; j < kSlots; ++j) {
        const bool both = j < live.size() && j < saved.size();
        m_corps[j] = both ? live[j] : nullptr;
        m_saved[j] = both ? saved[j] : nullptr;
    }
}

BOOL CEditCorpsDlg::LoadRecord()
{
    auto* force = DowncastGameObject<CForceData>(GetCurrentRecord());
    if (!force)
        return FALSE;
    // Slots are paired when another force is shown, not after an edit, so the corps keep their
    // places while they are edited.
    if (force != m_force) {
        m_force = force;
        FillSlots(force);
    }
    LockUpdate();
    SetNameText(-1);
    SetSecondText(155);
    m_card.SetGameObject(force->GetRuler());
    RefreshParamValues();
    bool differs = false;
    for (int j = 0; j < kSlots; ++j) {
        CForceData* corps = m_corps[static_cast<size_t>(j)];
        EnableControl(kFirstFunds + j, corps != nullptr);
        EnableControl(kFirstProvisions + j, corps != nullptr);
        // For an empty slot both texts stay empty, which clears what the previous force left in
        // the rows.
        CString funds, provisions;
        if (corps) {
            funds.Format("%d", corps->GetFunds());
            provisions.Format("%d", corps->GetProvisions());
            const CForceData* saved = m_saved[static_cast<size_t>(j)];
            differs
                = differs || corps->GetFunds() != saved->GetFunds() || corps->GetProvisions() != saved->GetProvisions();
        }
        CString& name = m_namesShown[static_cast<size_t>(j)];
        name = corps ? corps->GetLeaderName() : CString();
        if (CVornText* plate = m_namePlates[static_cast<size_t>(j)])
            plate->ChangeText(name, kAlignTextCentre);
        SetParamValueText(j, funds);
        SetParamValueText(kSlots + j, provisions);
    }
    EnableRestore(differs);
    InvalidateAll();
    UnlockUpdate();
    return TRUE;
}

void CEditCorpsDlg::OnEditCommand(int id)
{
    if (!m_force)
        return;
    if (id == kRestoreId) {
        for (int j = 0; j < kSlots; ++j)
            if (CForceData* corps = m_corps[static_cast<size_t>(j)]) {
                corps->SetFunds(m_saved[static_cast<size_t>(j)]->GetFunds());
                corps->SetProvisions(m_saved[static_cast<size_t>(j)]->GetProvisions());
            }
        LoadRecord();
        return;
    }
    // Ids that belong to no row are caught by the range test: 1010 is provisions slot 2, while the
    // card's 2200 would be slot 1192 and is dropped.
    const bool funds = id < kFirstProvisions;
    const int j = id - (funds ? kFirstFunds : kFirstProvisions);
    CForceData* corps = j >= 0 && j < kSlots ? m_corps[static_cast<size_t>(j)] : nullptr;
    if (!corps)
        return;
    const int current = funds ? corps->GetFunds() : corps->GetProvisions();
    EditPadRequest request {0, kMaximum, current, 0, nullptr, funds ? "資金" : "兵糧", current};
    int value = current;
    if (!AskNumber(request, value) || value == current)
        return;
    value = std::clamp(value, 0, kMaximum);
    funds ? corps->SetFunds(value) : corps->SetProvisions(value);
    LoadRecord();
}

int CEditCorpsDlg::GetFieldHelpId(int id)
{
    if (id >= kFirstFunds && id < kFirstProvisions)
        return 8515;
    if (id >= kFirstProvisions && id < kFirstProvisions + kSlots)
        return 8516;
    return -1;
}
