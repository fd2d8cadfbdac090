// The rules that change a regional facility in play, apart from its
// capture: persons here, entry and release of the garrison, construction,
// the influence area and the facility's striking range.
#include "platform/dovaded/Dovaded.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/MapGeometry.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/records/TrialStoryNotifications.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {
constexpr int kInfluenceTactic = 39;
constexpr int kArrowTowerTactic = 40;
constexpr int kMarshClass = 3;
// The number of rings around the facility that the influence can fill, one ring for each pass.
constexpr int kInfluencePasses = 5;
constexpr WORD kEnteredHomeTutorialFlag = 0x800;

// The edges are half open: a rectangle ending at 10 and one starting at 10 touch but do not meet.
bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Works on its own copy and moves all four sides, so growing by 1 widens a rectangle by 2.
RECT GrownBy(RECT rect, LONG by)
{
    rect.left -= by;
    rect.top -= by;
    rect.right += by;
    rect.bottom += by;
    return rect;
}

} // namespace

// --- persons here --------------------------------------------------------------

void CChiikiBuildingData::AddPersonHere(CPersonData* person, bool asLeader)
{
    m_garrison.AddMember(person, asLeader);
}

// Nobody added this way becomes leader; use AddPersonHere for that.
void CChiikiBuildingData::AddPersonsHere(const CGameDataList& persons)
{
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;)
        AddPersonHere(DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)), false);
}

int CChiikiBuildingData::CountPersonsHere()
{
    return m_garrison.GetMemberCount();
}

bool CChiikiBuildingData::HasPersonHere(const CPersonData* person) const
{
    return m_garrison.HasMember(person);
}

// Looks for the force's ruler among the garrison's members; without a ruler the answer is false.
bool CChiikiBuildingData::IsRulerHere()
{
    CPersonData* ruler = GetForceRuler();
    return ruler && m_garrison.HasMember(ruler);
}

CPersonData* CChiikiBuildingData::GetCorpsLeader() const
{
    CForceData* corps = GetCorps();
    return corps ? corps->GetLeader() : nullptr;
}

void CChiikiBuildingData::TransferToCorps(CForceData* corps, bool removeFirst)
{
    m_garrison.TransferToCorps(corps, removeFirst, nullptr);
}

bool CChiikiBuildingData::IsHostileTo(const CForceData* force) const
{
    // A vacant place is hostile to nobody, and nothing is hostile to an invalid force, so target
    // searches pass over both.
    if (!IsGameObjectValid(force) || IsVacant())
        return false;
    if (IsCityFacility())
        return true;
    return force->IsHostileFacility(this);
}

bool CChiikiBuildingData::IsHostileToObject(const CGameData* object) const
{
    return object && IsHostileTo(object->GetForce());
}

// --- entry and release ------------------------------------------------------------

int CChiikiBuildingData::ReceiveUnit(CUnitData* unit, bool report)
{
    if (!IsGameObjectValid(unit) || !IsGarrisonFacility())
        return 0;
    // The order code is read before the unit enters the garrison, while it still carries the order
    // that brought it here.
    if (!unit->IsAgent() && unit->GetOrderCode() == 52 && unit->IsPlayerCorps())
        GetGameProgress().SetTutorialFlag(kEnteredHomeTutorialFlag, TRUE);
    GetTrialStoryNotifications().NotifyTrialUnitEntersFacility(unit, this);
    return m_garrison.EnterGarrison(unit, report);
}

// Dissolves the garrison without changing the owner and returns 1 if there was anyone to release.
// Unless forced, it acts only once morale is gone. CaptureFacility falls back on it when there is
// no valid attacker.
int CChiikiBuildingData::ReleaseGarrison(bool forced)
{
    const int n = GetTroops() + GetWounded();
    if ((!forced && GetMorale() > 0) || n <= 0)
        return 0;
    if (IsPlayerCorps())
        GetDisplayRequests().AddMapLog(DisplayText(10004, {this}), 1, this, GetForce());
    // Troops and wounded both return to the owning city as recruits: 300 and 200 add 500 to its
    // pool. Without an owning city they are simply gone.
    if (CCityData* city = GetOwningCity())
        city->AddRecruitPool(n);
    m_garrison.SetTroops(0, CUnitData::kMaxTroops);
    m_garrison.SetWounded(0, CUnitData::kMaxWounded);
    m_garrison.SetMorale(0);
    return 1;
}

void CChiikiBuildingData::ScatterPersons(CMapObjectData* victor)
{
    if (!IsForceMarked() || !IsCity()) {
        m_garrison.ScatterMembers(victor);
        return;
    }
    // A marked force's city: its persons die with it.
    CPersonList members;
    // Walks a copy, because taking a person out of the unit changes the garrison's own member
    // list.
    members.CopyFrom(m_garrison.GetMemberList());
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos;)
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos))) {
            person->RemoveFromUnit();
            person->SetStatus(kPersonDead, nullptr);
            person->DropItems();
        }
}

int CChiikiBuildingData::DamageFacility(int n, CMapObjectData* attacker, bool capture)
{
    // The wounded are a share of the loss: where the divisor comes out as 10, losing 100 men adds
    // 50 wounded, up to the cap.
    m_garrison.AddWounded(
        muldiv(n, 5, HardWoundedDivisor(true, 10)), HardFacilityWoundedCap(GetMaxTroops(), CUnitData::kMaxWounded));
    m_garrison.SubTroops(n);
    // The capture is tried after the losses, so a blow that empties the garrison can take the
    // place at once. With no attacking unit, CaptureFacility can only release the garrison.
    return capture ? CaptureFacility(attacker ? DynamicDowncast<CUnitData>(attacker->GetUnit()) : nullptr, false) : 0;
}

// --- construction ---------------------------------------------------------------------

bool CChiikiBuildingData::StartConstruction(CUnitData* unit)
{
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(unit->GetCorps()))
        return false;
    CShuuiOrderRecord works;
    unit->GetOrderRecord(works, TRUE);
    // Order codes from 34 on name the building by index, so code 36 builds index 2. An unknown
    // index leaves the facility untouched, as nothing has been changed yet.
    CFixedBuildingData* kind = GetFixedBuildingByIndex(works.GetCode() - 34);
    if (!kind)
        return false;
    // Building starts from durability 0, so until that rises CaptureFacility treats a site of type
    // 3 to 10 as razed.
    SetDurability(0);
    SetUnderConstruction(true);
    m_kind = kind;
    m_garrison.SetCorps(unit->GetCorps());
    POINT square {};
    works.GetTargetSquare(square);
    MoveToSquarePos(square);
    InvalidateFrontierCaches(unit->GetCorps());
    return true;
}

// Turns the facility back into an empty slot. The order matters: pictures go while the kind is
// still known, people leave before the garrison is disbanded, and the kind is cleared last.
void CChiikiBuildingData::AbandonConstruction()
{
    // Kept for the cache refresh at the end, when the disbanded garrison can no longer be relied
    // on to tell the owner.
    CForceData* force = GetForce();
    RemoveMapPictures();
    // Anyone in the site's garrison goes before it is emptied.
    if (m_garrison.GetCaptiveCount() > 0)
        m_garrison.ReleaseCaptives(nullptr, nullptr);
    if (m_garrison.HasMembers())
        m_garrison.SendMembersHome(false);
    CCityData* city = GetOwningCity();
    // A city is not its own host, or the people taken out below would be put back into the
    // garrison being emptied.
    CUnitData* host = city && city != this ? &city->GetGarrison() : nullptr;
    // Each person is taken off the list before being placed, until the list is empty. The owning
    // city takes them in; without one they become free.
    while (CPersonData* person = DowncastGameObject<CPersonData>(m_garrison.GetFreeList().RemoveHead()))
        host ? host->AddFreePerson(person) : (void)person->BecomeFree(nullptr, false);
    while (CPersonData* person = DowncastGameObject<CPersonData>(m_garrison.GetHiddenList().RemoveHead()))
        host ? host->AddHiddenPerson(person) : (void)person->BecomeFree(nullptr, false);
    DisbandGarrison();
    SetDurability(0);
    SetUnderConstruction(false);
    SetFixedBuilding(nullptr);
    InvalidateFrontierCaches(force);
}

// --- influence and range -----------------------------------------------------------------

bool CChiikiBuildingData::HasInfluenceArea() const
{
    // An unfinished building has no influence yet, whatever its type or tactics.
    return !IsVacant() && !IsUnderConstruction()
        && (HasHeihou(kInfluenceTactic) || GetFacilityType() == kFacilityCastle);
}

bool CChiikiBuildingData::HasArrowTowerPower() const
{
    return !IsVacant() && !IsUnderConstruction()
        && (HasHeihou(kArrowTowerTactic) || GetFacilityType() == kFacilityTower);
}

// Spreads outward ring by ring from the border of the facility's rectangle. A square joins if it
// is open, next to a square reached in the pass before and not higher than it. So influence flows
// level or downhill, and a ridge shades the squares behind it unless another path reaches them.
void CChiikiBuildingData::BuildInfluenceSquares()
{
    m_influence.RemoveAll();
    if (!HasInfluenceArea())
        return;
    RECT rect;
    GetSquareRectCopy(rect);
    CSquareList reached;
    CollectRectBorderSquares(reached, rect);
    for (int pass = 0; pass < kInfluencePasses && !reached.IsEmpty(); ++pass) {
        rect = GrownBy(rect, 1);
        CSquareList candidates;
        // No squares on this ring means nothing further out can be reached.
        if (CollectRectBorderSquares(candidates, rect) == 0)
            break;
        CSquareList next;
        for (CGameDataList::Position pos = reached.GetHeadPosition(); pos;) {
            CSquareData* from = DynamicDowncast<CSquareData>(CGameDataList::GetNext(pos));
            // Marshes hold the influence: it spreads from them no further
            // (the squares next to the facility itself always spread).
            if (!from || (pass > 0 && from->GetTerrainClass() == kMarshClass))
                continue;
            for (CGameDataList::Position at = candidates.GetHeadPosition(); at;) {
                // The position is kept before the walk moves on, so the square can be taken out
                // without losing the place. Removal also keeps a square with several reached
                // neighbours from being added twice.
                CGameDataList::Position here = at;
                CSquareData* square = DynamicDowncast<CSquareData>(CGameDataList::GetNext(at));
                if (!square || !square->IsNotHigherThan(from) || !square->IsAdjacentTo(from) || !square->IsOpenSquare())
                    continue;
                square->SetFlags(square->GetFlags() | CSquareData::kFlagFacilityMark);
                m_influence.Add(square);
                next.Add(square);
                candidates.RemoveAt(here);
            }
        }
        // Only the squares won in this pass spread in the next one; if there are none, the loop
        // ends.
        reached.CopyFrom(next);
    }
}

// The reach in squares grows with the height advantage. From height 3, a unit at 3 or above gives
// 2, at height 2 gives 3 and at height 1 gives 4; arrow power adds one to each. Without a valid
// unit the level-ground value is returned.
int CChiikiBuildingData::GetReachLevel(CUnitData* unit)
{
    const bool arrows = HasArrowTowerPower();
    if (IsGameObjectValid(unit)) {
        if (!unit->TestFlags(CUnitData::kFlagOnField))
            return 0;
        CSquareData* own = GetSquare();
        CSquareData* theirs = unit->GetSquare();
        const int h = own ? own->GetHeight() : 0;
        const int u = theirs ? theirs->GetHeight() : 0;
        // Standing in the influence area gives the full 5 before heights are compared.
        if (HasInfluenceArea() && IsInInfluenceList(theirs))
            return 5;
        if (h - u == 1)
            return arrows ? 4 : 3;
        if (h - u > 1)
            return arrows ? 5 : 4;
    }
    return arrows ? 3 : 2;
}

bool CChiikiBuildingData::IsUnitInRange(CUnitData* unit)
{
    if (!IsGameObjectValid(unit) || GetTroops() <= 0 || unit->IsAgent() || unit->IsGarrison())
        return false;
    const int reach = GetReachLevel(unit);
    RECT theirs;
    if (reach <= 0 || !CUnitData::GetReachRect(unit, theirs))
        return false;
    // The reach is turned from squares into map units and added on all sides; the unit is in range
    // when its own reach rectangle overlaps the result.
    return Meets(GrownBy(GetMapRect(), reach * kMapUnitsPerSquare), theirs);
}

bool CChiikiBuildingData::IsTargetInRange()
{
    return IsUnitInRange(DynamicDowncast<CUnitData>(m_garrison.GetOrderSecondUnit()));
}

void CChiikiBuildingData::ChooseGarrisonTarget(CForceData* excluded)
{
    // Cleared first, so that each early return and an empty search leave the garrison without a
    // target.
    m_garrison.SetOrderSecondId(0xFFFFFFFFu);
    if (GetTroops() <= 0)
        return;
    if (!IsGameObjectValid(this))
        return;
    // The field units the facility threatens, in map-object order. Most map
    // objects are empty slots, garrisons or units off the field: the order
    // is read before the record's validity and the sides.
    CUnitList strikable;
    for (MapObjectId id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* unit = GetMapUnitById(id);
        if (unit && unit->IsOnFieldOrder() && IsGameObjectValid(unit) && IsHostileTo(unit->GetForce())
            && IsUnitInRange(unit))
            strikable.Add(unit);
    }
    if (strikable.GetCount() > 1)
        strikable.SortByKey(CUnitList::KeyTroops, 1);
    // Without a valid excluded force this stays null and excludes nobody, since the listed units
    // all have a valid force.
    CForceData* excludedForce = IsGameObjectValid(excluded) ? excluded->GetMainForce() : nullptr;
    for (CGameDataList::Position pos = strikable.GetHeadPosition(); pos;) {
        CUnitData* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos));
        if (unit && unit->GetForce() != excludedForce) {
            // The first unit in the sorted order outside the excluded force becomes the target;
            // IsTargetInRange later tests this same entry.
            m_garrison.SetOrderSecondId(unit->GetIdWord());
            return;
        }
    }
}
