/*
 * Edits one city's numbers and tactic flags directly in the live record, with a backup list from
 * the caller as reference. LoadRecord is the hub: it finds the city and its backup, fills the rows
 * and decides whether the restore button is enabled. A press arrives in OnEditCommand, which sends
 * it to the number pad, a toggle, a tactic radio or the restore, and then has LoadRecord show the
 * result. Control ids from 1000 up also serve as indexes into the limit, name and help tables, so
 * ids, rows and tables must keep one order.
 */
#include "panels/edit/EditCityDlg.h"

#include <algorithm>
#include <iterator>

#include "game/display/DisplayRequests.h"
#include "panels/edit/EditLayout.h"
#include "world/records/CityData.h"

IMPLEMENT_DYNAMIC(CEditCityDlg, CEditBaseDlg)

namespace {

constexpr int kTemplateId = 325;
constexpr int kExplanation = 8487;
constexpr int kNameParam = 27;
constexpr RECT kRect {0, 0, 1024, 768};
constexpr int kOrderScale = 1000;
constexpr int kPopulationScale = 1000000;
constexpr int kRecruitScale = 500000;
constexpr int kTroopScale = 500000;
constexpr int kGivenMorale = 70;
constexpr int kCaptionWidth = 60;

const EditRowDesc kRows[8] = {{0, 121, 425, 88, 8, 120, 50, 1}, {0, 121, 461, 88, 8, 120, 51, 1},
    {0, 121, 497, 88, 8, 120, 53, 1}, {0, 121, 533, 88, 8, 120, 55, 1}, {0, 461, 424, 88, 8, 168, 32, 1},
    {0, 461, 460, 88, 8, 168, 33, 1}, {0, 461, 496, 88, 8, 168, 2, 1}, {0, 461, 532, 88, 8, 168, 5, 1}};
constexpr const char* kCaps[3] = {"最大收益", "最大收穫", "最大耐久"};

// The 21 entries are 8 rows, 3 caps, 2 toggles and 8 radios, so one more control needs a larger
// array. The table is filled once, during static initialisation, and the dialog's base is given
// the array and its count.
struct CityLayout {
    DialogControl controls[21];
    int count = 0;
    CityLayout()
    {
        // Rows 0..3 take one look and rows 4..7 another. The second call starts at row 4, and its
        // result is the count at which the remaining controls are appended.
        CEditBaseDlg::MakeRowControls(kRows, 4, controls, editlayout::kLookRecordValue);
        count = CEditBaseDlg::MakeRowControls(kRows, 8, controls, editlayout::kLookPeople, 4);
        // Cap i belongs to row i + 1 and stands on its line: tops 460, 496 and 532 beside rows at
        // 461, 497 and 533.
        for (int i = 0; i < 3; ++i)
            controls[count++] = MakeGameControl(CEditBaseDlg::LabelKind(editlayout::kLookCap), kCtlPushButton,
                static_cast<DWORD>(CEditCityDlg::kMaxCommerce + i), 341, 460 + 36 * i, 88, 28, kCaps[i]);
        controls[count++] = MakeGameControl(CEditBaseDlg::LabelKind(editlayout::kLookCap),
            kCtlPushButton | kCtlGroupToggle, CEditCityDlg::kRockToggle, 557, 581, 52, 28, "落石");
        controls[count++] = MakeGameControl(CEditBaseDlg::LabelKind(editlayout::kLookCap),
            kCtlPushButton | kCtlGroupToggle, CEditCityDlg::kPlatformToggle, 613, 581, 52, 28, "射台");
        static constexpr const char* kSpecials[8] = {"齊射", "連射", "連弩", "妖術", "混亂", "陷阱", "攻心", "幻術"};
        static constexpr POINT kAt[8]
            = {{212, 581}, {268, 581}, {324, 581}, {380, 581}, {212, 617}, {268, 617}, {324, 617}, {380, 617}};
        // Controls 1013..1020 in order of their tactics: 1020 (妖術) stands fourth in the first line.
        static constexpr int kPlace[8] = {0, 1, 2, 4, 5, 6, 7, 3};
        for (int i = 0; i < 8; ++i)
            controls[count++] = MakeGameControl(CEditBaseDlg::LabelKind(editlayout::kLookSpecial),
                kCtlPushButton | kCtlGroupRadio, static_cast<DWORD>(CEditCityDlg::kFirstSpecial + i), kAt[kPlace[i]].x,
                kAt[kPlace[i]].y, 52, 28, kSpecials[kPlace[i]]);
    }
};
const CityLayout kLayout;

// Compares the eleven numbers that a restore writes back; the tactics are compared in LoadRecord.
// A number added to the restore must be added here too, or a change to it alone would leave the
// button disabled.
bool SameValues(CCityData& a, CCityData& b)
{
    return a.GetCivilianPopulation() == b.GetCivilianPopulation() && a.GetRecruitPool() == b.GetRecruitPool()
        && a.GetPopularSupport() == b.GetPopularSupport() && a.GetCommerce() == b.GetCommerce()
        && a.GetAgriculture() == b.GetAgriculture() && a.GetCommerceCap() == b.GetCommerceCap()
        && a.GetMaxAgriculture() == b.GetMaxAgriculture() && a.GetMaxDurability() == b.GetMaxDurability()
        && a.GetDurability() == b.GetDurability() && a.GetTroops() == b.GetTroops() && a.GetMorale() == b.GetMorale();
}

CString Ratio(LPCSTR format, int value, int maximum)
{
    CString text;
    text.Format(format, value, maximum);
    return text;
}

} // namespace

CEditCityDlg::CEditCityDlg(CGameData* first, const CGameDataList* list, const CGameDataList* backups)
    : CEditBaseDlg(kTemplateId, kRect, list, first, kExplanation, kNameParam, FALSE, kLayout.controls, kLayout.count)
    , m_backups(backups)
{
    SetRestoreHelpIds(8500, 8501);
}

CEditCityDlg::~CEditCityDlg()
{
    // Destroying the window while the object is still a CEditCityDlg lets virtual calls made
    // during the teardown reach this class's overrides; from the base destructor they no longer
    // would.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

void CEditCityDlg::BuildEditLayout()
{
    CEditBaseDlg::BuildEditLayout();
    AddLayoutPlates(editlayout::kCityPlates, 2);
    AddPicture(kLayoutPicture, kLayoutAt, 1);
    AddTitleBar("編輯都市", 4, true, true);
    AddCaption("兵法", {127, 587}, kCaptionWidth);
    AddCaption("特性", {467, 587}, kCaptionWidth);
    // The order of kRows gives the indexes 0..7 under which LoadRecord sets the value texts.
    AddParamRows(kRows, 8);
}

// Runs for a newly shown record and again after an edit. If the current record is not a city it
// returns FALSE before touching the members.
BOOL CEditCityDlg::LoadRecord()
{
    auto* city = DowncastGameObject<CCityData>(GetCurrentRecord());
    if (!city)
        return FALSE;
    // Only a newly shown city gets this set-up, because it also resets m_specialAtLoad. Done again
    // after a press, it would hide that the special tactic had changed.
    if (city != m_city) {
        m_city = city;
        SetUpTactics();
    }
    // The backup is a separate object, so it is matched by index, and the last match wins. With a
    // null list or no match m_backup stays null and there is nothing to restore.
    m_backup = nullptr;
    for (CGameDataList::Position pos = m_backups ? m_backups->GetHeadPosition() : nullptr; pos;) {
        auto* backup = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos));
        if (backup && backup->GetIndex() == city->GetIndex())
            m_backup = backup;
    }
    LockUpdate();
    SetNameText(city->GetName());
    SetSecondText(116);
    SetThirdText(4);
    CString header;
    city->GetParamText(124, header);
    SetFourthText(header);
    RefreshParamValues();
    // Set after the general refresh, so that these texts are the ones left in the rows. The
    // right-hand figure is the city's own cap for commerce, agriculture and durability, and a
    // fixed scale for the others: commerce 450 under a cap of 800 reads 450/800.
    SetParamValueText(0, Ratio("%4d/%4d", city->GetPopularSupport(), kOrderScale));
    SetParamValueText(1, Ratio("%4d/%4d", city->GetCommerce(), city->GetCommerceCap()));
    SetParamValueText(2, Ratio("%4d/%4d", city->GetAgriculture(), city->GetMaxAgriculture()));
    SetParamValueText(3, Ratio("%4d/%4d", city->GetDurability(), city->GetMaxDurability()));
    SetParamValueText(4, Ratio("%6d/%6d", city->GetCivilianPopulation(), kPopulationScale));
    SetParamValueText(5, Ratio("%6d/%6d", city->GetRecruitPool(), kRecruitScale));
    SetParamValueText(6, Ratio("%6d/%6d", city->GetTroops(), kTroopScale));
    SetParamValueText(
        7, city->GetTroops() < 1 || city->GetMorale() < 1 ? CString("---") : Ratio("%3d/%3d", city->GetMorale(), 100));
    EnableControl(kMorale, city->GetTroops() > 0);
    SetMapSnapshot(city, kSnapshotRect, kSnapshotDepth);
    // The test for a backup has to stay first, since the comparisons after it dereference
    // m_backup.
    EnableRestore(m_backup
        && (!SameValues(*city, *m_backup) || m_special != m_specialAtLoad
            || IsFlagOn(*city, kRockToggle) != IsFlagOn(*m_backup, kRockToggle)
            || IsFlagOn(*city, kPlatformToggle) != IsFlagOn(*m_backup, kPlatformToggle)));
    InvalidateAll();
    UnlockUpdate();
    return TRUE;
}

int CEditCityDlg::ValueOf(int id) const
{
    CCityData& c = *m_city;
    switch (id) {
    case kPublicOrder:
        return c.GetPopularSupport();
    case kCommerce:
        return c.GetCommerce();
    case kAgriculture:
        return c.GetAgriculture();
    case kDurability:
        return c.GetDurability();
    case kCivilians:
        return c.GetCivilianPopulation();
    case kRecruits:
        return c.GetRecruitPool();
    case kTroops:
        return c.GetTroops();
    case kMorale:
        return c.GetMorale();
    case kMaxCommerce:
        return c.GetCommerceCap();
    case kMaxAgriculture:
        return c.GetMaxAgriculture();
    default:
        return c.GetMaxDurability();
    }
}

// Each branch writes its value. The result tells EditNumber whether to refresh the city's display
// as well: public order, commerce and the populations are stored but return false.
bool CEditCityDlg::StoreValue(int id, int value)
{
    CCityData& c = *m_city;
    switch (id) {
    case kPublicOrder:
        c.SetPopularSupport(value);
        return false;
    case kCommerce:
        c.SetCommerce(value);
        return false;
    case kAgriculture:
        c.SetAgriculture(value);
        return true;
    case kDurability:
        c.SetDurability(value);
        return true;
    case kCivilians:
        c.SetCivilianPopulation(value);
        return false;
    case kRecruits:
        c.SetRecruitPool(value);
        return false;
    case kTroops:
        // An emptied garrison has no morale; a new one starts at 70.
        if (value < 1)
            c.GetGarrison().SetMorale(0);
        else if (c.GetTroops() < 1)
            c.GetGarrison().SetMorale(kGivenMorale);
        // The morale step above has to run before this, while GetTroops still gives the old count.
        // From 0 to 5000 troops morale becomes 70, from 5000 to 8000 it is left alone, and down to
        // 0 it becomes 0.
        c.SetTroops(value, c.GetMaxTroops());
        return true;
    case kMorale:
        c.GetGarrison().SetMorale(value);
        return true;
    case kMaxCommerce:
        c.SetMaxCommerce(value);
        // A cap set below the current value pulls the value down with it: with commerce at 800, a
        // cap of 500 leaves commerce at 500 and returns true, while a cap of 900 leaves it alone
        // and returns false. The other two caps work the same way.
        if (c.GetCommerce() <= value)
            return false;
        c.SetCommerce(value);
        return true;
    case kMaxAgriculture:
        c.SetMaxAgriculture(value);
        if (c.GetAgriculture() <= value)
            return false;
        c.SetAgriculture(value);
        return true;
    default:
        c.SetMaxDurability(value);
        if (c.GetDurability() <= value)
            return false;
        c.SetDurability(value);
        return true;
    }
}

bool CEditCityDlg::IsFlagOn(const CCityData& city, int toggle)
{
    return toggle == kRockToggle ? city.HasInfluenceArea() : city.HasArrowTowerPower();
}

void CEditCityDlg::SetUpTactics()
{
    IsFlagOn(*m_city, kRockToggle) ? CheckControl(kRockToggle) : UncheckControl(kRockToggle);
    // A city may carry both (its data, not a press, set them): each shows its own.
    IsFlagOn(*m_city, kPlatformToggle) ? CheckControl(kPlatformToggle) : UncheckControl(kPlatformToggle);
    m_special = -1;
    // The radios show a single choice, so the first match in the order of kSpecialTactics is
    // taken: a city with tactics 11 and 24 lights control 1015, and m_special becomes 11. Without
    // a match it stays -1.
    for (int i = 0; i < kSpecialCount; ++i) {
        const bool first = m_special < 0 && m_city->HasHeihou(kSpecialTactics[i]);
        if (first)
            m_special = kSpecialTactics[i];
        first ? CheckControl(kFirstSpecial + i) : UncheckControl(kFirstSpecial + i);
    }
    m_specialAtLoad = m_special;
}

// A press leaves at most one of flags 39 and 40 set. Pressing 落石 while only 射台 is on clears 40 and
// then sets 39; pressing a toggle that is already on clears both.
void CEditCityDlg::PressToggle(int toggle)
{
    const int other = toggle == kRockToggle ? kPlatformToggle : kRockToggle;
    if (IsFlagOn(*m_city, toggle)) {
        // Pressed while on: neither stays.
        UncheckControl(kRockToggle);
        UncheckControl(kPlatformToggle);
        m_city->SetHeihou(39, false);
        m_city->SetHeihou(40, false);
        return;
    }
    UncheckControl(other);
    m_city->SetHeihou(other == kRockToggle ? 39 : 40, false);
    m_city->SetHeihou(toggle == kRockToggle ? 39 : 40, true);
    CheckControl(toggle);
}

void CEditCityDlg::PressSpecial(int slot)
{
    for (int i = 0; i < kSpecialCount; ++i)
        i == slot ? CheckControl(kFirstSpecial + i) : UncheckControl(kFirstSpecial + i);
    // The old flag is cleared before the new one is set, so a press on the lit radio ends with its
    // flag still on; the other way round it would be lost. With tactic 9 in force, slot 3 clears 9
    // and sets 23.
    if (m_special >= 0)
        m_city->SetHeihou(m_special, false);
    m_special = kSpecialTactics[slot];
    m_city->SetHeihou(m_special, true);
}

void CEditCityDlg::EditNumber(int id)
{
    CCityData& c = *m_city;
    // Both tables are indexed by id - 1000. Entries 8 and 9 fall on the toggles, which do not come
    // here, and keep the caps at 10..12. Some limits follow the city: under a commerce cap of 600,
    // commerce takes 0..600. Troops are bounded by GetMaxTroops, not by the scale shown in their
    // row.
    const int minimum[] = {0, 0, 0, 1, 3000, 0, 0, 1, 0, 0, 100, 100, 100};
    const int maximum[] = {kOrderScale, c.GetCommerceCap(), c.GetMaxAgriculture(), c.GetMaxDurability(),
        kPopulationScale, kRecruitScale, c.GetMaxTroops(), 100, 0, 0, 1000, 1000, 1000};
    const int slot = id - kPublicOrder;
    const char* const names[] = {"民心", "收益", "收穫", "耐久", "非兵役人口", "兵役人口", "士兵", "士氣", "", "",
        kCaps[0], kCaps[1], kCaps[2]};
    EditPadRequest request {minimum[slot], maximum[slot], ValueOf(id), 0, nullptr, names[slot], ValueOf(id)};
    int value = request.initial;
    if (!AskNumber(request, value) || value == request.initial)
        return;
    // The display is refreshed before LoadRecord sets the map snapshot again.
    if (StoreValue(id, std::clamp(value, request.minimum, request.maximum)))
        RefreshObjectDisplay(m_city);
    LoadRecord();
}

void CEditCityDlg::OnEditCommand(int id)
{
    if (!m_city)
        return;
    if (id == kRestoreId) {
        if (m_backup) {
            CCityData& c = *m_city;
            const CCityData& b = *m_backup;
            c.SetCivilianPopulation(b.GetCivilianPopulation());
            c.SetRecruitPool(b.GetRecruitPool());
            c.SetPopularSupport(b.GetPopularSupport());
            // The three caps go back before the values measured against them. If a cap was edited
            // from 800 to 500, it is 800 again by the time commerce 800 is written.
            c.SetMaxCommerce(b.GetCommerceCap());
            c.SetMaxAgriculture(b.GetMaxAgriculture());
            c.SetMaxDurability(m_backup->GetMaxDurability());
            c.SetCommerce(b.GetCommerce());
            c.SetAgriculture(b.GetAgriculture());
            c.SetDurability(m_backup->GetDurability());
            c.SetTroops(m_backup->GetTroops(), c.GetMaxTroops());
            c.GetGarrison().SetMorale(m_backup->GetMorale());
            // These are the two toggle flags and the eight entries of kSpecialTactics; a tactic
            // added there belongs here as well.
            for (int tactic : {39, 40, 9, 10, 11, 23, 24, 25, 26, 30})
                c.SetHeihou(tactic, m_backup->HasHeihou(tactic));
            RefreshObjectDisplay(m_city);
        }
        // LoadRecord would skip this, as the city is the same one. It has to come first, so that
        // m_special and m_specialAtLoad agree when LoadRecord decides about the restore button.
        SetUpTactics();
        LoadRecord();
        return;
    }
    // Tactics change at once, without the number pad. Id 1016, for example, is slot 3.
    if (id == kRockToggle || id == kPlatformToggle || (id >= kFirstSpecial && id < kFirstSpecial + kSpecialCount)) {
        if (id >= kFirstSpecial)
            PressSpecial(id - kFirstSpecial);
        else
            PressToggle(id);
        LoadRecord();
        return;
    }
    if ((id >= kPublicOrder && id <= kMorale) || (id >= kMaxCommerce && id <= kMaxDurability))
        EditNumber(id);
}

int CEditCityDlg::GetFieldHelpId(int id)
{
    static constexpr int kHelp[] = {8491, 8492, 8493, 8494, 8488, 8489, 8490, 8495, 8412, 8414, 8497, 8498, 8499};
    // Morale has two help texts, one with troops and one without, so it is answered before the
    // table is read. The table covers ids 1000..1012: 1010 gives entry 10, which is 8497.
    if (id == kMorale)
        return m_city && m_city->GetTroops() > 0 ? 8496 : 8495;
    static constexpr int kSpecialHelp[kSpecialCount] = {1248, 1251, 1254, 1290, 1293, 1296, 1299, 1311};
    if (id >= kPublicOrder && id < kPublicOrder + static_cast<int>(std::size(kHelp)))
        return kHelp[id - kPublicOrder];
    if (id >= kFirstSpecial && id < kFirstSpecial + kSpecialCount)
        return kSpecialHelp[id - kFirstSpecial];
    return -1;
}
