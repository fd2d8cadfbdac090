/*
 * Walks the player through one delegation and turns his choices into a single decision record.
 * SetupChoices and ChangeContent fix the mode and the corps; ComputeCandidates derives from them
 * the cities that may be picked, and ChangeCities, ChangePolicy and ChangeAmount fill in the rest.
 * These members are the shared state: UpdatePreview reads them for texts and enabling, OnTick for
 * the explanation of what still fails, and OnOK copies them out. m_corps has to be set before
 * candidates or available funds are computed, since both treat the chosen corps' holdings as free
 * to hand out again.
 */
#include "orders/person/OrderIninDlg.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "orders/unit/SelectMapObjectDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(CIninChoiceDlg, CButtonSelectDlg)
IMPLEMENT_DYNAMIC(CIninNaiyouDlg, CIninChoiceDlg)
IMPLEMENT_DYNAMIC(CIninHoushinDlg, CIninChoiceDlg)
IMPLEMENT_DYNAMIC(COrderIninDlg, CPersonnelDlg)

namespace {

// The prompts serve twice: as the prompt of a selection and as the explanation of a button that
// stays disabled until that selection has been made or is possible.
constexpr int kCorpsPrompt = 8044;
constexpr int kCitiesPrompt = 8046;
constexpr int kForcePrompt = 8056;
constexpr int kFacilityPrompt = 8180;
constexpr int kNoRoom = 8042;
constexpr int kNoCity = 5903;
constexpr int kNothingChanged = 8045;
constexpr int kNoGovernor = 8263;
constexpr int kNoPolicy = 8048;
constexpr int kMostCorps = COrderIninDlg::kMostCorps;
// Force parameters: the officer count, the soldiers (two words), the
// funds and provisions balances, the corps' funds and provisions and the
// corps' sort key.
constexpr int kOfficersParam = 138;
// Both parameters are added up in OwnSoldierBase; either one alone would give too small a base for
// the soldier shares.
constexpr int kSoldiersParams[2] = {26, 25};
constexpr int kFundsBalanceParam = 16;
constexpr int kProvisionsBalanceParam = 18;
constexpr int kCorpsFundsParam = 19;
constexpr int kCorpsProvisionsParam = 21;
constexpr int kCorpsOrderParam = 140;
constexpr int kFriendlinessParam = 130;
constexpr int kCityOrderParam = 10;

// Indexed by m_mode, which comes from the 0-based button index of CIninNaiyouDlg, so this order,
// the captions in NaiyouTemplate and the CIninData mode values have to agree.
const char* const kModeNames[] = {"新增", "變更", "解除"};
// Indexed by the policy number. ChangePolicy relies on the same order: 2 asks for a target force
// and 3 for a target facility.
const char* const kPolicyNames[] = {"委任", "重視內政", "打倒敵勢", "攻略設施"};

CityTotals TotalsOf(const CCityList& cities)
{
    CityTotals t;
    cities.SumTerritoryTotals(t.officers, t.soldiers, t.funds, t.provisions);
    return t;
}

void CitiesOfCorps(const CForceData* corps, CCityList& cities)
{
    // Cleared before the check, so that an invalid corps yields an empty list and not the cities
    // left from an earlier call.
    cities.RemoveAll();
    if (IsGameObjectValid(corps))
        corps->GetCorpsCities(cities);
}

// Visits the records of type T and passes over those that fail the downcast. The position moves on
// before fn runs. The callers change a different list from the one they walk, and a new callback
// should keep to that.
template <class T, class Fn> void ForEach(const CGameDataList& list, Fn fn)
{
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
        if (T* record = DowncastGameObject<T>(CGameDataList::GetNext(pos)))
            fn(record);
}

// The same records, whatever their order.
bool SameRecords(const CGameDataList& a, const CGameDataList& b)
{
    // Equal counts plus containment in one direction are enough as long as neither list holds a
    // record twice: {A, B} and {B, A} match, {A, B} and {A, C} fail at B.
    if (a.GetCount() != b.GetCount())
        return false;
    bool same = true;
    for (CGameDataList::Position pos = a.GetHeadPosition(); pos && same;)
        same = b.Contains(CGameDataList::GetNext(pos));
    return same;
}

// Reads a parameter as 0 when the record is missing or invalid, so sums and differences can be
// formed without a ruling force.
int ParamOf(CGameData* record, int param)
{
    return IsGameObjectValid(record) ? record->GetParam(param) : 0;
}

// The key of a city's garrison leader: the corps commander above all, then
// by rank; 0 without leader.
int CityLeaderKey(CListBlock* block)
{
    auto* city = static_cast<CCityData*>(block->element);
    CPersonData* leader = city->GetLeader();
    if (!IsGameObjectValid(leader))
        return 0;
    CForceData* corps = city->GetCorps();
    const bool commander = IsGameObjectValid(corps) && corps->GetLeader() == leader;
    // The rank is cut to 30 bits so that bit 30 is free for the commander and the key never turns
    // negative. A commander with rank key 5 gets 0x40000005, which beats any other leader's key,
    // at most 0x3FFFFFFF.
    return static_cast<int>((leader->GetRankKey() & 0x3FFFFFFF) | (commander ? 0x40000000u : 0u));
}

int CityOrderKey(CListBlock* block)
{
    return block->element->GetParam(kCityOrderParam);
}

// The least friendly forces first.
int FacilityTargetKey(CListBlock* block)
{
    // Both casts are unchecked: the list must hold facilities, and the sort must be given a
    // CListRefTest whose reference is the ruling force, as ChangePolicy does.
    auto* facility = static_cast<CChiikiBuildingData*>(block->element);
    CForceData* force = facility->GetForce();
    CForceData* ruling = static_cast<CForceData*>(static_cast<CListRefTest*>(block)->reference);
    if (!IsGameObjectValid(force) || !ruling)
        return 0;
    // Friendship fills the high part of the key and the force index only breaks ties, a lower
    // index giving the larger key. Friendship 30 and index 4 give 70 * 1048576 + 46 = 73400366;
    // friendship 31 gives a smaller key for any index in the ordinary small range.
    return (100 - force->GetFriendship(ruling)) * 1048576 + 50 - force->GetIndex();
}

DialogTemplate& ChoiceTemplate(int id, LPCSTR className, RECT rect, std::initializer_list<LPCSTR> captions)
{
    // The templates hold raw pointers into these control arrays, so both live for the whole run.
    // When the outer vector grows, the inner vectors are moved and keep their buffers, which
    // leaves the stored data() pointers valid.
    static std::vector<std::vector<DialogControl>> keep;
    static std::vector<DialogTemplate> templates;
    auto& controls = keep.emplace_back();
    // Buttons are stacked 60 apart and are 52 high, leaving gaps of 8. Three captions land at 47,
    // 107 and 167, the last ending at 219 within a height of 247; four end at 279 within 307.
    int y = 47;
    int buttonId = 1000;
    for (LPCSTR caption : captions) {
        controls.push_back(MakeGameControl(kKindSubCommandButton, kCtlPushButton, buttonId++, 72, y, 156, 52, caption));
        y += 60;
    }
    // Reserved before the first element is added, so the references handed out stay valid for up
    // to four templates. A fifth would move the storage and leave the earlier references dangling.
    templates.reserve(4);
    return templates.emplace_back(DialogTemplate {static_cast<DWORD>(id), className, WS_POPUP, 1, 0,
        static_cast<DWORD>(controls.size()), controls.data(), rect});
}

DialogTemplate& NaiyouTemplate()
{
    // The static reference makes ChoiceTemplate run once; calling it for each dialog would append
    // another template every time and use up the reserved places.
    static DialogTemplate& t
        = ChoiceTemplate(470, "CIninNaiyouDlg", RECT {362, 260, 662, 507}, {"新增", "變更", "解除"});
    return t;
}

DialogTemplate& HoushinTemplate()
{
    static DialogTemplate& t = ChoiceTemplate(
        475, "CIninHoushinDlg", RECT {362, 230, 662, 537}, {"委任", "重視內政", "打倒敵勢", "攻略設施"});
    return t;
}

OrderDialogLayout& Layout()
{
    const DWORD b = kPersonnelButtonFlags, p = kPersonnelPlateFlags;
    // Static because the layout below keeps only a pointer to the array. The ids are tied to
    // GetControlPicture, which turns 1000 to 1004, 1100 to 1107 and 1108 to 1123 into array
    // indexes, so a new control needs an entry there and room in the member array.
    static DialogControl controls[] = {
        MakeGameControl(kKindPartsButton, b, 1000, 0, 0, 104, 40, "委任內容"),
        MakeGameControl(kKindOrderValuePlate, p, 1108, 104, 0, 48, 32),
        MakeGameControl(kKindPartsButton, b, 1001, 0, 40, 104, 40, "都市"),
        MakeGameControl(kKindOrderValuePlate, p, 1109, 104, 40, 64, 32),
        MakeGameControl(kKindOrderCaptionPlate, p, 1100, 0, 80, 96, 32, "都督"),
        MakeGameControl(kKindCardItem, p, 2200, 104, 80, 0, 0),
        MakeGameControl(kKindPartsButton, b, 1002, 0, 208, 104, 40, "委任方針"),
        MakeGameControl(kKindOrderValuePlate, p, 1110, 104, 208, 80, 32),
        MakeGameControl(kKindOrderCaptionPlate, p, 1101, 0, 248, 96, 32, "目標"),
        MakeGameControl(kKindOrderValuePlate, p, 1111, 104, 248, 160, 32),
        MakeGameControl(kKindParamPlateText, p, 1102, 104, 288, 48, 24, "委任"),
        MakeGameControl(kKindParamPlateText, p, 1103, 200, 288, 48, 24, "君主"),
        MakeGameControl(kKindPartsButton, b, 1003, 0, 320, 104, 40, "資金"),
        MakeGameControl(kKindOrderValuePlate, p, 1112, 104, 320, 72, 32),
        MakeGameControl(kKindOrderValuePlate, p, 1113, 200, 320, 72, 32),
        MakeGameControl(kKindPartsButton, b, 1004, 0, 360, 104, 40, "兵糧"),
        MakeGameControl(kKindOrderValuePlate, p, 1114, 104, 360, 72, 32),
        MakeGameControl(kKindOrderValuePlate, p, 1115, 200, 360, 72, 32),
        MakeGameControl(kKindOrderCaptionPlate, p, 1104, 0, 400, 96, 32, "武將"),
        MakeGameControl(kKindOrderValuePlate, p, 1116, 104, 400, 40, 32),
        MakeGameControl(kKindOrderValuePlate, p, 1117, 200, 400, 40, 32),
        MakeGameControl(kKindOrderCaptionPlate, p, 1105, 0, 440, 96, 32, "總士兵"),
        MakeGameControl(kKindOrderValuePlate, p, 1118, 104, 440, 88, 32),
        MakeGameControl(kKindOrderValuePlate, p, 1119, 200, 440, 88, 32),
        MakeGameControl(kKindOrderCaptionPlate, p, 1106, 0, 488, 96, 32, "資金收支"),
        MakeGameControl(kKindOrderValuePlate, p, 1120, 112, 488, 72, 32),
        MakeGameControl(kKindOrderValuePlate, p, 1121, 200, 488, 72, 32),
        MakeGameControl(kKindOrderCaptionPlate, p, 1107, 0, 528, 96, 32, "兵糧收支"),
        MakeGameControl(kKindOrderValuePlate, p, 1122, 112, 528, 72, 32),
        MakeGameControl(kKindOrderValuePlate, p, 1123, 200, 528, 72, 32),
    };
    static OrderDialogLayout layout {214, "COrderIninDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(std::size(controls)), controls, {360, 148, 664, 620}};
    return layout;
}

} // namespace

// --- 委任內容 ---------------------------------------------------------------------------------

int CIninNaiyouDlg::RefuseNewCorps(const CForceList& corps, const CCityList& candidates)
{
    // The limit is exceeded from the seventh corps on: six corps still allow a new one. This test
    // comes first, so its explanation wins over the one for missing cities.
    if (corps.GetCount() > kMostCorps)
        return 8047;
    CCityList free;
    free.CopyFrom(candidates);
    // Strips the cities that already belong to a corps, as the caller's candidates may include
    // those of the corps chosen for a change. What remains is what a new corps could really take.
    ForEach<CForceData>(corps, [&](CForceData* c) {
        CCityList own;
        CitiesOfCorps(c, own);
        ForEach<CCityData>(own, [&](CCityData* city) { free.Remove(city); });
    });
    // Cities without a single officer count as no cities at all, the same rule ComputeCandidates
    // applies at its end.
    if (!free.IsEmpty() && TotalsOf(free).officers <= 0)
        free.RemoveAll();
    return free.IsEmpty() ? kNoCity : 0;
}

bool CIninNaiyouDlg::HasCorpsToChange(const CForceList& corps)
{
    if (corps.GetCount() > 1)
        return true;
    // With exactly one entry the answer depends on whether it is the main force, which can be
    // neither changed nor dissolved here. An empty list or a failed downcast gives false.
    auto* only = corps.IsEmpty() ? nullptr : DowncastGameObject<CForceData>(corps.GetHead());
    return only && !only->IsMainForce();
}

CIninChoiceDlg::CIninChoiceDlg(
    LPCSTR title, DialogTemplate* dialogTemplate, int defaultExplanation, int buttons, int result)
    : CButtonSelectDlg(title, dialogTemplate, defaultExplanation)
    , m_buttonCount(std::min(buttons, kMostButtons))
    , m_result(result)
{
}

CIninChoiceDlg::~CIninChoiceDlg()
{
    // The window goes while m_buttons still exists: members are destroyed only after this body,
    // and GetControlPicture has handed out pointers to them.
    if (m_hWnd)
        DestroyWindow();
}

CDIB* CIninChoiceDlg::GetControlPicture(int id)
{
    return id >= 1000 && id < 1000 + m_buttonCount ? &m_buttons[id - 1000] : CButtonSelectDlg::GetControlPicture(id);
}

BOOL CIninChoiceDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    if (id >= 1000 && id < 1000 + m_buttonCount) {
        // Stored before the loop ends, because callers read GetResult as soon as DoModal has
        // returned 1. Id 1002 gives result 2.
        m_result = id - 1000;
        EndModalLoop(1);
        return TRUE;
    }
    return CButtonSelectDlg::OnCommand(wParam, lParam);
}

void CIninChoiceDlg::SetExplanations(int button, int enabled, int disabled)
{
    if (button < 0 || button >= m_buttonCount)
        return;
    m_buttons[button].SetExplanationId(enabled, TRUE);
    m_buttons[button].SetExplanationId(disabled, FALSE);
}

CIninNaiyouDlg::CIninNaiyouDlg(int mode, const CForceList& corps, const CCityList& candidates)
    : CIninChoiceDlg("委任內容", &NaiyouTemplate(), 8300, 3, mode)
    , m_newRefusal(RefuseNewCorps(corps, candidates))
    , m_canChange(HasCorpsToChange(corps))
{
}

int CIninNaiyouDlg::CreateControls()
{
    // The base call comes first, since the controls have to exist before they can be enabled or
    // disabled.
    const int result = CIninChoiceDlg::CreateControls();
    EnableControl(1000, m_newRefusal == 0);
    EnableControl(1001, m_canChange);
    EnableControl(1002, m_canChange);
    return result;
}

void CIninNaiyouDlg::OnTick()
{
    SetExplanations(0, 8185, m_newRefusal ? m_newRefusal : 8185);
    SetExplanations(1, 8186, kCorpsPrompt);
    SetExplanations(2, 8187, kCorpsPrompt);
}

// --- 委任方針 ---------------------------------------------------------------------------------

CIninHoushinDlg::CIninHoushinDlg(bool targetForces, bool targetFacilities)
    : CIninChoiceDlg("委任方針", &HoushinTemplate(), 8198, 4, 0)
    , m_targetForces(targetForces)
    , m_targetFacilities(targetFacilities)
{
}

int CIninHoushinDlg::CreateControls()
{
    const int result = CIninChoiceDlg::CreateControls();
    // Only the last two policies need a target, so each is offered only if there is something to
    // aim at. Otherwise ChangePolicy would open a target selection with an empty list.
    EnableControl(1002, m_targetForces);
    EnableControl(1003, m_targetFacilities);
    return result;
}

void CIninHoushinDlg::OnTick()
{
    SetExplanations(0, 8329, 8329);
    SetExplanations(1, 8330, 8330);
    SetExplanations(2, 8332, 8331);
    SetExplanations(3, 8334, 8333);
}

// --- the order dialog -------------------------------------------------------------------------

COrderIninDlg::COrderIninDlg(const CForceList& corps, const CCityList& cities, const CPersonList& persons,
    const CForceList& targetForces, const CChiikiBuildingList& targetFacilities)
    : CPersonnelDlg(&Layout(), 0, kCommandIndex, kExplanation)
{
    // Copies are kept, so later sorting and removing in the dialog leaves the caller's lists as
    // they were.
    m_corpsList.CopyFrom(corps);
    m_delegable.CopyFrom(cities);
    m_persons.CopyFrom(persons);
    m_targetForces.CopyFrom(targetForces);
    m_targetFacilities.CopyFrom(targetFacilities);
    // An empty person list leaves no ruling force: nothing can be delegated.
    auto* first = persons.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(persons.GetHead());
    CForceData* force = first ? first->GetForce() : nullptr;
    // The main force and not the person's own force is kept, since an officer may belong to a
    // corps while the shares are always split with the ruler.
    m_rulingForce = IsGameObjectValid(force) ? force->GetMainForce() : nullptr;
    // Comes after m_rulingForce is set, which AvailableFunds reads. Nothing is delegated yet, so
    // the ruler's side starts with the whole amount.
    m_rulerFunds = AvailableFunds();
    m_rulerProvisions = AvailableProvisions();
}

COrderIninDlg::~COrderIninDlg()
{
    // Called here and not left to the base destructor, as the lists and controls of this class are
    // gone by the time that one runs.
    CloseBeforeMembersGo();
}

// The pool to be divided: the ruler's funds and, once a corps is chosen, that corps' funds too.
// With 5000 and 2000 the player may assign anything from 0 to 7000.
int COrderIninDlg::AvailableFunds() const
{
    return (m_rulingForce ? m_rulingForce->GetFunds() : 0) + (m_corps ? m_corps->GetFunds() : 0);
}

int COrderIninDlg::AvailableProvisions() const
{
    return (m_rulingForce ? m_rulingForce->GetProvisions() : 0) + (m_corps ? m_corps->GetProvisions() : 0);
}

// A correction to be added to a total of the whole force, so it is usually negative: all corps are
// taken off and the chosen one is put back. With corps of 8 and 5 officers and the second chosen
// it is -13 + 5 = -8; a force of 40 then leaves a base of 32.
int COrderIninDlg::OwnBase(int CityTotals::*total) const
{
    int base = 0;
    ForEach<CForceData>(m_corpsList, [&](CForceData* c) {
        CCityList own;
        CitiesOfCorps(c, own);
        base -= TotalsOf(own).*total;
    });
    if (m_corps) {
        CCityList own;
        CitiesOfCorps(m_corps, own);
        base += TotalsOf(own).*total;
    }
    return base;
}

int COrderIninDlg::OwnOfficerBase() const
{
    return ParamOf(m_rulingForce, kOfficersParam) + OwnBase(&CityTotals::officers);
}

int COrderIninDlg::OwnSoldierBase() const
{
    return ParamOf(m_rulingForce, kSoldiersParams[0]) + ParamOf(m_rulingForce, kSoldiersParams[1])
        + OwnBase(&CityTotals::soldiers);
}

// Rebuilds the pickable cities from m_delegable each time, so it can be called again after every
// change of m_corps. The order counts: the other corps' cities go first, then the ruler's seat,
// and only then does the chosen corps get its own cities back.
void COrderIninDlg::ComputeCandidates()
{
    m_candidates.CopyFrom(m_delegable);
    ForEach<CForceData>(m_corpsList, [&](CForceData* c) {
        CCityList own;
        CitiesOfCorps(c, own);
        ForEach<CCityData>(own, [&](CCityData* city) { m_candidates.Remove(city); });
    });
    bool rulersCity = false;
    CForceData* firstForce = nullptr;
    if (!m_candidates.IsEmpty()) {
        // The first free city stands for the whole list when the force and its ruler are looked
        // up, so it is read before anything else is removed. If every city is in a corps,
        // firstForce stays null and the main force rule below is skipped.
        auto* first = DowncastGameObject<CCityData>(m_candidates.GetHead());
        firstForce = first ? first->GetForce() : nullptr;
        CPersonData* ruler = IsGameObjectValid(firstForce) ? firstForce->GetRuler() : nullptr;
        CChiikiBuildingData* base = IsGameObjectValid(ruler) ? ruler->GetBase() : nullptr;
        if (IsGameObjectValid(base) && base->IsCity()) {
            rulersCity = true;
            // The city where the ruler resides stays with him and also serves as the main force's
            // own city, which is why rulersCity switches off the later check.
            m_candidates.Remove(base);
        }
    }
    if (m_corps) {
        CCityList own;
        CitiesOfCorps(m_corps, own);
        ForEach<CCityData>(own, [&](CCityData* city) {
            // The corps' cities were removed above if it is in m_corpsList; the test keeps a city
            // from being listed twice if it was not.
            if (!m_candidates.Contains(city))
                m_candidates.Add(city);
        });
    }
    if (!rulersCity && IsGameObjectValid(firstForce)) {
        // Without the ruler in a city the main force must keep a city of its own.
        CCityList mainForceCities;
        ForEach<CCityData>(m_candidates, [&](CCityData* city) {
            if (city->GetCorps() == firstForce->GetMainForce())
                mainForceCities.Add(city);
        });
        if (mainForceCities.GetCount() == 1)
            m_candidates.Remove(mainForceCities.GetHead());
    }
    // Clearing the list makes IsBlocked and the count checks treat cities without officers like no
    // cities.
    if (!m_candidates.IsEmpty() && TotalsOf(m_candidates).officers <= 0)
        m_candidates.RemoveAll();
}

void COrderIninDlg::ProposeGovernor(const CGameDataList& cities)
{
    m_governor = FindDelegationCommander(cities);
}

// Proposes a division for a new corps: funds follow its share of the officers, provisions its
// share of the soldiers. In the other modes the amounts stay as stored or entered.
void COrderIninDlg::SplitShares()
{
    if (m_mode != CIninData::kCreate)
        return;
    const CityTotals chosen = TotalsOf(m_chosen);
    const int officerBase = OwnOfficerBase(), soldierBase = OwnSoldierBase();
    const int funds = AvailableFunds(), provisions = AvailableProvisions();
    // Multiplying in double avoids an int overflow, and a base of 0 or less gives the corps
    // nothing instead of dividing by it. With 10000 funds and 3 of 9 officers the corps gets 3333;
    // the fraction is dropped.
    m_funds = officerBase > 0 ? static_cast<int>(static_cast<double>(funds) * chosen.officers / officerBase) : 0;
    // Taken as the remainder and not as a share of its own, so both sides always add up to the
    // pool: 10000 - 3333 = 6667.
    m_rulerFunds = funds - m_funds;
    m_provisions
        = soldierBase > 0 ? static_cast<int>(static_cast<double>(provisions) * chosen.soldiers / soldierBase) : 0;
    m_rulerProvisions = provisions - m_provisions;
}

// The id and the two pointers describe one target and are reset together, since ChangesCorps
// compares all three with the corps.
void COrderIninDlg::ClearTarget()
{
    m_targetId = -1;
    m_targetForce = nullptr;
    m_targetFacility = nullptr;
}

bool COrderIninDlg::IsBlocked() const
{
    // A chosen corps lifts the limit on the count, because changing or dissolving it adds none.
    // Missing candidates block only the creation.
    return (m_corpsList.GetCount() > kMostCorps && !m_corps)
        || (m_mode == CIninData::kCreate && m_candidates.IsEmpty());
}

// Compares every setting with what the corps has stored; the order of the cities doesn't matter.
// Without a corps there is nothing to compare with, and the answer is true.
bool COrderIninDlg::ChangesCorps() const
{
    if (!m_corps)
        return true;
    CCityList own;
    CitiesOfCorps(m_corps, own);
    return !(SameRecords(m_chosen, own) && m_governor == m_corps->GetLeader() && m_policy == m_corps->GetPolicy()
        && m_targetId == static_cast<int>(m_corps->GetTargetId()) && m_targetForce == m_corps->GetTargetForce()
        && m_targetFacility == m_corps->GetTargetFacility() && m_funds == m_corps->GetParam(kCorpsFundsParam)
        && m_provisions == m_corps->GetParam(kCorpsProvisionsParam));
}

// --- the choices ------------------------------------------------------------------------------

bool COrderIninDlg::ChooseContent(int& mode)
{
    CIninNaiyouDlg dialog(mode, m_corpsList, m_candidates);
    if (dialog.DoModal() != 1)
        return false;
    mode = dialog.GetResult();
    return true;
}

bool COrderIninDlg::ChooseCorps(CForceList& corps, CForceData*& chosen)
{
    return SelectCorps(chosen, corps, kCorpsPrompt, &kCorpsPageDelegate);
}

bool COrderIninDlg::ChooseCities(CCityList& candidates, CCityList& chosen)
{
    return SelectCities(chosen, candidates, candidates.GetCount(), kCitiesPrompt, &kCityPageDelegate,
        CVornListDlg::kApplyMarkList);
}

bool COrderIninDlg::ChoosePolicy(int& policy)
{
    CIninHoushinDlg dialog(!m_targetForces.IsEmpty(), !m_targetFacilities.IsEmpty());
    if (dialog.DoModal() != 1)
        return false;
    policy = dialog.GetResult();
    return true;
}

bool COrderIninDlg::ChooseTargetForce(CForceList& forces, CForceData*& chosen)
{
    return SelectForce(chosen, forces, kForcePrompt, &kForcePageDelegate);
}

bool COrderIninDlg::ChooseTargetFacility(CChiikiBuildingList& facilities, CChiikiBuildingData*& chosen)
{
    CMapObjectData* target = chosen;
    if (!SelectFacilityTarget(this, target, facilities, kFacilityPrompt, &kFacilityPageDelegate, 0, nullptr))
        return false;
    // If the picked object is no facility, chosen becomes null and the answer is false.
    // ChangePolicy passes a local pointer, so its current target survives that.
    chosen = DowncastGameObject<CChiikiBuildingData>(target);
    return chosen != nullptr;
}

bool COrderIninDlg::ChooseAmount(bool provisions, int available, int& amount)
{
    NumberRequest request;
    request.minimum = 0;
    request.maximum = available;
    request.initial = amount;
    // The two rows follow the number while it is typed: the first repeats it, the second shows
    // what is left. With 7000 available, entering 2500 shows 4500 for the ruler.
    request.rows[0] = {provisions ? "委任兵糧" : "委任資金", amount, [](int entered) { return entered; }};
    request.rows[1] = {provisions ? "君主兵糧" : "君主資金", available - amount,
        [available](int entered) { return std::max(0, available - entered); }};
    return AskNumber(request, amount) != 0;
}

// Runs until a choice is complete: a cancelled content or corps selection opens the content dialog
// again. An override of ChooseContent therefore has to answer true at some point.
void COrderIninDlg::ChangeContent()
{
    for (;;) {
        // Worked on as a copy, so m_mode and the other members stay untouched until the corps has
        // been picked as well.
        int mode = m_mode;
        if (!ChooseContent(mode))
            continue;
        if (mode == CIninData::kCreate) {
            m_mode = CIninData::kCreate;
            // Cleared before ComputeCandidates, which would otherwise offer the cities of the
            // corps chosen earlier.
            m_corps = nullptr;
            m_policy = -1;
            ClearTarget();
            ComputeCandidates();
            if (m_candidates.GetCount() <= 1) {
                m_chosen.CopyFrom(m_candidates);
            } else {
                // The earlier selection survives only as a whole: a single city that is no longer
                // a candidate drops them all, and the player picks anew.
                bool kept = true;
                ForEach<CCityData>(m_chosen, [&](CCityData* city) { kept = kept && m_candidates.Contains(city); });
                if (!kept)
                    m_chosen.RemoveAll();
            }
            ProposeGovernor(m_chosen);
            return;
        }
        CForceList corps;
        // Sorting a copy keeps the order of m_corpsList.
        corps.CopyFrom(m_corpsList);
        corps.SortByParam(kCorpsOrderParam, 0);
        CForceData* chosen = m_corps;
        if (!ChooseCorps(corps, chosen) || !IsGameObjectValid(chosen))
            continue;
        m_corps = chosen;
        CitiesOfCorps(m_corps, m_chosen);
        m_governor = m_corps->GetLeader();
        m_policy = m_corps->GetPolicy();
        m_targetId = static_cast<int>(m_corps->GetTargetId());
        m_targetForce = m_corps->GetTargetForce();
        m_targetFacility = m_corps->GetTargetFacility();
        m_funds = m_corps->GetParam(kCorpsFundsParam);
        m_provisions = m_corps->GetParam(kCorpsProvisionsParam);
        // AvailableFunds now includes the new m_corps, so taking off the corps' share leaves the
        // ruler's own. Computed before m_corps is set, the result would be too small.
        m_rulerFunds = AvailableFunds() - m_funds;
        m_rulerProvisions = AvailableProvisions() - m_provisions;
        m_mode = mode;
        ComputeCandidates();
        ProposeGovernor(m_candidates);
        return;
    }
}

void COrderIninDlg::ChangeCities()
{
    CCityList candidates;
    candidates.CopyFrom(m_candidates);
    // Cities are offered by the standing of their garrison leader; only this copy is sorted.
    candidates.SortByKey(CityLeaderKey, 0);
    CCityList chosen;
    chosen.CopyFrom(m_chosen);
    if (!ChooseCities(candidates, chosen))
        return;
    // Saved before m_chosen is overwritten, to tell below whether the selection really changed.
    CCityList before;
    before.CopyFrom(m_chosen);
    m_chosen.CopyFrom(chosen);
    ProposeGovernor(m_chosen);
    if (!m_governor || m_mode == CIninData::kEnd)
        return;
    // Both lists are put in the same city order before they are compared. If nothing changed,
    // SplitShares is skipped, which keeps amounts the player entered by hand.
    m_chosen.SortByKey(CityOrderKey, 1);
    before.SortByKey(CityOrderKey, 1);
    if (m_chosen.DiffersFrom(before))
        SplitShares();
}

void COrderIninDlg::ChangePolicy()
{
    for (;;) {
        // No policy yet is passed on as the first one, since the choice works with button indexes
        // from 0.
        int policy = m_policy < 0 ? 0 : m_policy;
        if (!ChoosePolicy(policy))
            continue;
        // The target is picked before anything is stored, so cancelling it returns to the policy
        // choice with the old policy and target intact. Setting one kind of target clears the
        // other, which leaves at most one.
        if (policy == 2) {
            CForceList forces;
            forces.CopyFrom(m_targetForces);
            forces.SortByParam(kFriendlinessParam, 1);
            CForceData* chosen = m_targetForce;
            if (!ChooseTargetForce(forces, chosen) || !IsGameObjectValid(chosen))
                continue;
            m_targetForce = chosen;
            m_targetId = static_cast<int>(chosen->GetTypedId());
            m_targetFacility = nullptr;
        } else if (policy == 3) {
            CChiikiBuildingList facilities;
            facilities.CopyFrom(m_targetFacilities);
            // Carries the ruling force to FacilityTargetKey, which has no other access to it, and
            // has to outlive the sort.
            CListRefTest block(m_rulingForce);
            facilities.SortByKeyWithArgs(FacilityTargetKey, &block, 0);
            CChiikiBuildingData* chosen = m_targetFacility;
            if (!ChooseTargetFacility(facilities, chosen) || !IsGameObjectValid(chosen))
                continue;
            m_targetFacility = chosen;
            m_targetId = static_cast<int>(chosen->GetTypedId());
            m_targetForce = nullptr;
        } else {
            ClearTarget();
        }
        m_policy = policy;
        return;
    }
}

void COrderIninDlg::ChangeAmount(bool provisions)
{
    // Read once and used both as the upper limit and for the ruler's remainder, so the two sides
    // add up to the same pool.
    const int available = provisions ? AvailableProvisions() : AvailableFunds();
    int amount = provisions ? m_provisions : m_funds;
    if (!ChooseAmount(provisions, available, amount))
        return;
    (provisions ? m_provisions : m_funds) = amount;
    (provisions ? m_rulerProvisions : m_rulerFunds) = available - amount;
}

// --- the dialog's hooks -----------------------------------------------------------------------

BOOL COrderIninDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Declared ahead of the switch, so it lives through whichever branch runs and its destructor
    // follows the change on every return.
    PreviewRefresher refresh(this);
    switch (static_cast<int>(LOWORD(wParam))) {
    case kContentButton:
        ChangeContent();
        return TRUE;
    case kCitiesButton:
        ChangeCities();
        return TRUE;
    case kPolicyButton:
        ChangePolicy();
        return TRUE;
    case kFundsButton:
        ChangeAmount(false);
        return TRUE;
    case kProvisionsButton:
        ChangeAmount(true);
        return TRUE;
    default:
        return COrderDlg::OnCommand(wParam, lParam);
    }
}

// Fills the record before the base handler runs, as the base may finish the dialog. Reset clears
// what an earlier attempt left; a new corps leaves the corps field as Reset set it, and dissolving
// stores nothing but the mode and the corps.
void COrderIninDlg::OnOK()
{
    m_decision.Reset();
    m_decision.mode = m_mode;
    if (m_mode == CIninData::kEnd) {
        m_decision.corps = m_corps;
    } else {
        m_decision.cities.CopyFrom(m_chosen);
        m_decision.policy = m_policy;
        m_decision.value = m_targetId;
        m_decision.funds = m_funds;
        m_decision.provisions = m_provisions;
        if (m_mode == CIninData::kChange)
            m_decision.corps = m_corps;
    }
    COrderDlg::OnOK();
}

CDIB* COrderIninDlg::GetControlPicture(int id)
{
    if (id >= kContentButton && id <= kProvisionsButton)
        return &m_buttons[id - kContentButton];
    // Tested before the range 1100 to 1107, which contains both ids and would otherwise return a
    // caption plate for them.
    if (id == 1102 || id == 1103)
        return &m_heads[id - 1102];
    if (id >= 1100 && id <= 1107)
        return &m_captions[id - 1100];
    if (id >= kModeText && id <= 1123)
        return &m_values[id - kModeText];
    if (id == kCardId)
        return &m_card;
    return COrderDlg::GetControlPicture(id);
}

void COrderIninDlg::SetupChoices()
{
    // The balance rows lie below the dialog and are never shown.
    for (int id : {1106, 1107, 1120, 1121, 1122, 1123})
        HideControl(id);
    m_mode = CIninData::kCreate;
    ComputeCandidates();
    // A single candidate leaves nothing to choose, so it is taken at once. The cities have to be
    // set before the shares are split, which read m_chosen.
    if (m_candidates.GetCount() == 1) {
        m_chosen.CopyFrom(m_candidates);
        ProposeGovernor(m_chosen);
        SplitShares();
    }
    // Without any corps, creating one is the only possible content, and that mode is already set.
    EnableControl(kContentButton, !m_corpsList.IsEmpty());
}

void COrderIninDlg::UpdatePreview(bool)
{
    const bool hasCities = !m_chosen.IsEmpty();
    const bool ending = m_mode == CIninData::kEnd;
    EnableControl(kCitiesButton,
        (m_corpsList.GetCount() <= kMostCorps || m_corps) && !ending && m_candidates.GetCount() >= 2);
    // The policy waits for a governor, as OnTick explains with kNoGovernor.
    EnableControl(kPolicyButton, !ending && m_governor);
    EnableControl(kFundsButton, !ending && hasCities && AvailableFunds() > 0);
    EnableControl(kProvisionsButton, !ending && hasCities && AvailableProvisions() > 0);

    // The mode name stays blank while no new corps can be created, though m_mode still says so.
    const bool newPossible = m_mode != CIninData::kCreate
        || CIninNaiyouDlg::RefuseNewCorps(m_corpsList, m_candidates) == 0;
    SetValueText(kModeText, newPossible ? kModeNames[m_mode] : "");
    CString text;
    if (m_chosen.GetCount() == 1)
        text = static_cast<CChiikiBuildingData*>(m_chosen.GetHead())->GetName();
    else if (hasCities)
        text.Format("%2d都市", m_chosen.GetCount());
    SetValueText(kCitiesText, text);
    m_card.SetGameObject(m_governor);
    // Guards the array, since m_policy is -1 until a policy is chosen.
    SetValueText(kPolicyText, m_policy >= 0 && m_policy <= 3 ? kPolicyNames[m_policy] : "");
    text.Empty();
    if (IsGameObjectValid(m_targetForce))
        text = m_targetForce->GetName();
    else if (IsGameObjectValid(m_targetFacility))
        text = m_targetFacility->GetFullName();
    SetValueText(kTargetText, text);

    // Without cities the texts are blank and not 0, so no division appears before there is one.
    auto show = [&](int id, LPCSTR format, int value) {
        CString value_text;
        if (hasCities)
            value_text.Format(format, value);
        SetValueText(id, value_text);
    };
    const CityTotals chosen = TotalsOf(m_chosen);
    show(kFundsTexts, "%7d", m_funds);
    show(kFundsTexts + 1, "%7d", m_rulerFunds);
    show(kProvisionsTexts, "%7d", m_provisions);
    show(kProvisionsTexts + 1, "%7d", m_rulerProvisions);
    show(kOfficersTexts, "%3d", chosen.officers);
    // The ruler's column is what remains of the base: with 40 officers in the force, 13 in other
    // corps and 3 in the chosen cities it shows 27 - 3 = 24.
    show(kOfficersTexts + 1, "%3d", OwnOfficerBase() - chosen.officers);
    show(kSoldiersTexts, "%9d", chosen.soldiers);
    show(kSoldiersTexts + 1, "%9d", OwnSoldierBase() - chosen.soldiers);
    show(1120, "%d", chosen.funds);
    show(1121, "%d", ParamOf(m_rulingForce, kFundsBalanceParam) - chosen.funds);
    show(1122, "%d", chosen.provisions);
    show(1123, "%d", ParamOf(m_rulingForce, kProvisionsBalanceParam) - chosen.provisions);

    // Creating needs a governor, cities and a policy; changing needs in addition a real difference
    // from the stored settings; dissolving needs just the corps. OnTick explains the same
    // conditions, so the two have to be kept in step.
    bool execute = false;
    if (m_mode == CIninData::kCreate)
        execute = m_governor && hasCities && m_policy >= 0;
    else if (m_mode == CIninData::kChange)
        execute = m_governor && m_corps && hasCities && m_policy >= 0 && ChangesCorps();
    else
        execute = m_corps != nullptr;
    EnableControl(kOrderExecuteId, execute);
}

void COrderIninDlg::OnTick()
{
    const bool blocked = IsBlocked();
    const bool hasCities = !m_chosen.IsEmpty();
    SetButtonExplanations(kContentButton, 8300, kExplanation);
    SetButtonExplanations(kCitiesButton, 8196, blocked ? kNoRoom : kExplanation);
    int policy = kExplanation;
    if (blocked)
        policy = kNoRoom;
    else if (m_mode == CIninData::kEnd)
        policy = kExplanation;
    else if (!hasCities)
        policy = kCitiesPrompt;
    else if (!m_governor)
        policy = kNoGovernor;
    SetButtonExplanations(kPolicyButton, 8198, policy);
    // The first unmet condition wins, in the order in which the player can meet them: with neither
    // cities nor a policy he is asked for the cities first.
    int execute = kExplanation;
    if (blocked)
        execute = kNoRoom;
    else if (!hasCities)
        execute = kCitiesPrompt;
    else if (!m_governor)
        execute = kNoGovernor;
    else if (m_policy < 0)
        execute = kNoPolicy;
    else if (m_mode == CIninData::kChange && !ChangesCorps())
        execute = kNothingChanged;
    SetButtonExplanations(kOrderExecuteId, 8199, execute);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}
