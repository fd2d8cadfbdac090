/*
 * Implements the behaviour common to buildings and cities: combat figures, map shape, names,
 * ownership, troop limits and lookups of who is based here. Most answers are worked out on demand
 * from the kind record, the owning city and the embedded garrison unit, each with a fallback where
 * the kind or city may be missing. Setting the kind drives the map side: the rectangle is refitted
 * to the footprint, then the garrison's square is looked up again. Unit and person lookups scan
 * the world tables for records whose base pointer is this facility, so the garrison's base must
 * keep pointing back here.
 */
#include "world/records/ChiikiBuildingData.h"

#include <cstring>

#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/ChikeiData.h"
#include "world/records/CityData.h"
#include "world/records/EnumTexts.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CChiikiBuildingData, CMapObjectData)

CCityData* AsCity(CGameData* object)
{
    // The record kind is tested before the downcast, so a null object or any other kind gives
    // null.
    return object && object->GetKind() == kGameDataCity ? DynamicDowncast<CCityData>(object) : nullptr;
}

CChiikiBuildingData::CChiikiBuildingData()
    : m_influence()
    , m_regionMarks()
    , m_range()
{
    m_garrison.SetBase(this);
}

// The order matters. Once the kind is building, the state 0 and the kind record null, the slot
// counts as vacant, so the refit started by SetFixedBuilding stops before touching the rectangle.
// The garrison's own settings come after its Clear, which could otherwise undo them.
void CChiikiBuildingData::Clear()
{
    CMapObjectData::Clear();
    SetKind(kGameDataBuilding);
    std::memset(m_name, 0, sizeof(m_name));
    std::memset(m_secondName, 0, sizeof(m_secondName));
    m_nameId = 0;
    m_secondNameId = 0;
    m_state = 0;
    m_flags = 0;
    m_regionSize = 0;
    m_owningCity = nullptr;
    SetFixedBuilding(nullptr);
    m_tactics.Clear();
    m_garrison.Clear();
    m_garrison.SetKind(kGameDataUnit);
    m_garrison.SetFlagWord(CUnitData::kFlagGarrison);
    m_garrison.SetBase(this);
    m_garrison.SetState(CUnitData::kStateNormal);
    m_garrison.SetFormationIndex(kGarrisonFormation);
    m_influence.RemoveAll();
    m_regionMarks.RemoveAll();
    m_range.RemoveAll();
}

CForceData* CChiikiBuildingData::GetOwningCityCorps() const
{
    // A facility that is its own owning city gets null. Without that test, GetCorps on such a
    // record could call this method and be called back by it without end.
    return m_owningCity && m_owningCity != this ? m_owningCity->GetCorps() : nullptr;
}

int CChiikiBuildingData::GetPrestigeLevel() const
{
    // Without troops the level is 0, whatever force holds the place.
    if (m_garrison.GetTroopCount() <= 0)
        return 0;
    CForceData* force = GetForce();
    return IsGameObjectValid(force) ? force->GetPrestigeLevel() : 0;
}

int CChiikiBuildingData::GetKindName(CString& text)
{
    text.Empty();
    if (m_kind)
        text += m_kind->GetName();
    return text.GetLength();
}

int CChiikiBuildingData::GetDefencePower()
{
    // Uses the same mode 1 power that GetAttackPower returns, with formation and durability added
    // to the calculation.
    return CalcDefencePower(GetFormation(), GetPower(1), GetDurability());
}

void CChiikiBuildingData::SyncSquare()
{
    m_garrison.SetSquare(GetSquareAtPoint(GetSquarePosition()));
}

int CChiikiBuildingData::GetPower(int mode)
{
    // Confusion lowers the factor given to the power formula from 10 to 8.
    const int factor = m_garrison.GetState() == CUnitData::kStateConfused ? 8 : 10;
    return CalcUnitPower(
        m_garrison.GetLeaderLeadership(), m_garrison.GetTroops(), factor, m_garrison.GetMorale(), mode);
}

int CChiikiBuildingData::GetFightingPower(int mode)
{
    // Power is scaled by troops per hundred: power 60 with 5000 troops gives 60 * 5000 / 100 =
    // 3000. The result is at least 1, even for an empty garrison.
    return max(1, muldiv(GetPower(mode), m_garrison.GetTroops(), 100));
}

BOOL CChiikiBuildingData::IsWithinReach(CMapObjectData* object, int squares)
{
    if (!object)
        return FALSE;
    // Works on a copy grown by the reach on all four sides, then tests for overlap, so diagonal
    // distance counts like straight distance. The comparisons are strict and touching edges do not
    // count: with reach 1, a one-square facility reaches the adjacent square, but not one with a
    // full square between them.
    RECT grown = GetMapRect();
    const LONG d = static_cast<LONG>(squares) * kMapUnitsPerSquare;
    grown.left -= d;
    grown.top -= d;
    grown.right += d;
    grown.bottom += d;
    const RECT& other = object->GetMapRect();
    return grown.left < other.right && other.left < grown.right && grown.top < other.bottom && other.top < grown.bottom
        ? TRUE
        : FALSE;
}

void CChiikiBuildingData::OnTroopsChanged()
{
    // The square is looked up again only after a refit; an invalid record or vacant site keeps the
    // one it had.
    if (FitRectToKind())
        SyncSquare();
}

bool CChiikiBuildingData::FitRectToKind()
{
    if (!IsValid() || IsVacant())
        return false;
    POINT footprint;
    GetKindFootprint(footprint);
    // Read before SetMapRect, because the new rectangle starts at the origin and the old place
    // would be lost. PlaceCenterAt then moves it back, so a change of footprint grows or shrinks
    // the facility around its centre.
    const POINT centre = GetMapPosition();
    SetMapRect(RECT {0, 0, footprint.x * kMapUnitsPerSquare, footprint.y * kMapUnitsPerSquare});
    PlaceCenterAt(centre);
    return true;
}

CAreaData* CChiikiBuildingData::GetArea()
{
    return m_owningCity && m_owningCity != this ? m_owningCity->GetArea() : nullptr;
}

int CChiikiBuildingData::GetAreaIndex()
{
    CAreaData* area = GetArea();
    return area ? area->GetIndex() : -1;
}

int CChiikiBuildingData::GetMaxDurability()
{
    return m_kind ? m_kind->GetMaxDurability() : 0;
}

void CChiikiBuildingData::UpdateName()
{
    // First and second names alternate in the message table: id 0 reads 166 here and 167 in
    // UpdateSecondName, id 3 reads 172 and 173. The two ids are separate fields and may differ.
    CopyRecordMessageText(m_name, kNameSize, 166 + 2 * static_cast<DWORD>(m_nameId));
}

void CChiikiBuildingData::UpdateSecondName()
{
    CopyRecordMessageText(m_secondName, kSecondNameSize, 167 + 2 * static_cast<DWORD>(m_secondNameId));
}

void CChiikiBuildingData::SetName(const char* text)
{
    CopyRecordName(m_name, kNameSize, text ? text : "");
}

void CChiikiBuildingData::SetSecondName(const char* text)
{
    CopyRecordName(m_secondName, kSecondNameSize, text ? text : "");
}

// --- state ------------------------------------------------------------------

void CChiikiBuildingData::SetUnderConstruction(bool on)
{
    // The flag shares m_state with the durability, whose low 15 bits stay as they are.
    m_state
        = on ? static_cast<WORD>(m_state | kUnderConstructionBit) : static_cast<WORD>(m_state & ~kUnderConstructionBit);
}

void CChiikiBuildingData::SetDurability(int n)
{
    // The clamp keeps the value inside its 15 bits, clear of the construction bit: 40000 is stored
    // as 32767. The kind's maximum is not applied here, only in AddDurability.
    set_bit_data(&m_state, kDurabilityMask, static_cast<DWORD>(minmax(n, 0, 0x7FFF)));
}

int CChiikiBuildingData::AddDurability(int n)
{
    // The limit comes from the virtual GetMaxDurability, which is 0 in this class when there is no
    // kind record. The return value is what was stored, after clamping.
    SetDurability(limadd(GetDurability(), n, GetMaxDurability()));
    return GetDurability();
}

int CChiikiBuildingData::SubDurability(int n)
{
    // The result cannot go below 0, since SetDurability clamps it as well.
    SetDurability(limsub(GetDurability(), n));
    return GetDurability();
}

void CChiikiBuildingData::SetFlags(WORD bits, bool on)
{
    m_flags = on ? static_cast<WORD>(m_flags | bits) : static_cast<WORD>(m_flags & ~bits);
}

void CChiikiBuildingData::AddRegionSquare(int n)
{
    // The running total is limited to the number of squares on the map.
    m_regionSize = limadd(m_regionSize, n, kSquareCount);
}

void CChiikiBuildingData::AddRegionMarkSquare(CSquareData* square)
{
    if (IsGameObjectValid(square))
        m_regionMarks.Add(square);
}

bool CChiikiBuildingData::IsRangeSquare(const CSquareData* square) const
{
    return IsGameObjectValid(square) && m_range.Contains(square);
}

// --- kind -------------------------------------------------------------------

void CChiikiBuildingData::SetFixedBuilding(CFixedBuildingData* kind)
{
    // Stored first, because the refit reads the footprint through m_kind.
    m_kind = kind;
    OnTroopsChanged();
}

const char* CChiikiBuildingData::GetFacilityTypeName() const
{
    // Without a kind record only a city still has a type name; other facilities give an empty
    // text.
    if (!m_kind && !IsCity())
        return "";
    return ::GetFacilityTypeName(GetFacilityType());
}

const char* CChiikiBuildingData::GetTypeShortText() const
{
    return GetFacilityNameSuffix(GetFacilityType());
}

int CChiikiBuildingData::GetKindValue2() const
{
    return m_kind ? m_kind->GetKindValue2() : 0;
}

int CChiikiBuildingData::GetKindValue9() const
{
    return m_kind ? m_kind->GetKindValue9() : 0;
}

void CChiikiBuildingData::GetKindFootprint(POINT& point) const
{
    // A facility without a kind record takes up a single square.
    if (m_kind)
        m_kind->GetFootprint(point);
    else
        point = POINT {1, 1};
}

int CChiikiBuildingData::GetKindSpecialTactic() const
{
    return m_kind ? m_kind->GetSpecialTactic() : -1;
}

// --- names ------------------------------------------------------------------

void CChiikiBuildingData::AppendNameWithKind(CString& text) const
{
    text += m_name;
    const int type = GetFacilityType();
    // Cities and passes go by their bare name; the other types get the type name appended.
    if (type != kFacilityCity && type != kFacilityPass)
        text += GetFacilityTypeName();
}

CString CChiikiBuildingData::GetNameWithKind() const
{
    CString text;
    AppendNameWithKind(text);
    return text;
}

void CChiikiBuildingData::AppendFullName(CString& text) const
{
    AppendNameWithKind(text);
    // The city is added only for a facility with a kind record and a valid owning city; otherwise
    // the text ends after the name.
    if (m_kind && IsGameObjectValid(m_owningCity)) {
        text += "〈";
        text += m_owningCity->GetName();
        text += "〉";
    }
}

CString CChiikiBuildingData::GetFullName() const
{
    CString text;
    AppendFullName(text);
    return text;
}

void CChiikiBuildingData::AppendSecondNameWithType(CString& text) const
{
    text += m_secondName;
    text += GetTypeShortText();
}

const char* CChiikiBuildingData::GetOwningCityName() const
{
    return m_owningCity ? m_owningCity->GetName() : "";
}

void CChiikiBuildingData::AppendCityTag(CString& text) const
{
    // Unlike AppendFullName, this writes the brackets and escape sequences even without an owning
    // city, around an empty name.
    text += "〈\x1b[4b";
    text += GetOwningCityName();
    text += "\x1b[b〉";
}

const char* CChiikiBuildingData::GetAreaName()
{
    CAreaData* area = GetArea();
    if (!area)
        return "";
    // Area index 14 is shown as dashes instead of its name, while having no area at all gives an
    // empty text.
    if (area->GetIndex() == 14)
        return "－－";
    return area->GetFirstName();
}

CString CChiikiBuildingData::GetTrainingName()
{
    // The special city number doubles as the index of the troop kind whose name is used.
    const int number = GetSpecialCityNumber();
    if (number < 0)
        return CString();
    CString text = GetTroopKindName(number);
    text += "修行";
    return text;
}

// --- ownership --------------------------------------------------------------

bool CChiikiBuildingData::IsOwnedByForce(const CForceData* force) const
{
    if (!IsGameObjectValid(force))
        return false;
    CForceData* own = GetForce();
    // Main forces are compared, so two different forces under the same main force count as one
    // owner. Both must be valid.
    return IsGameObjectValid(own) && own->GetMainForce() == force->GetMainForce();
}

bool CChiikiBuildingData::IsSameForceAs(const CGameData* object) const
{
    // A plain pointer comparison without a validity test: two objects that both have a null force
    // count as the same.
    return object && object->GetForce() == GetForce();
}

bool CChiikiBuildingData::IsUnowned() const
{
    // A vacant site is not reported as unowned, even though it may have no corps.
    return !IsVacant() && !IsGameObjectValid(GetCorps());
}

bool CChiikiBuildingData::IsOwnedByActingForce() const
{
    return IsOwnedByForce(GetGameProgress().GetActingForce());
}

// --- troops -----------------------------------------------------------------

int CChiikiBuildingData::GetMaxTroops() const
{
    // Only a city passes its id and the 500000 default to HardMaxTroops; every other type passes
    // -1 and 250000.
    const bool city = GetFacilityType() == kFacilityCity;
    return HardMaxTroops(city ? GetId() : -1, city ? kCityTroopCapacity : kTroopCapacity);
}

void CChiikiBuildingData::SetTroops(int n, int cap)
{
    // A cap of 0 or less means the facility's own maximum; a positive cap replaces it, even if
    // larger.
    m_garrison.SetTroops(n, cap > 0 ? cap : GetMaxTroops());
}

void CChiikiBuildingData::AddTroops(int n)
{
    m_garrison.AddTroops(n, GetMaxTroops());
}

void CChiikiBuildingData::SubTroops(int n)
{
    m_garrison.SubTroops(n);
}

void CChiikiBuildingData::SetWounded(int n, int cap)
{
    m_garrison.SetWounded(n, cap > 0 ? cap : GetMaxTroops());
}

void CChiikiBuildingData::AddWounded(int n)
{
    m_garrison.AddWounded(n, GetMaxTroops());
}

void CChiikiBuildingData::SubWounded(int n)
{
    m_garrison.SubWounded(n);
}

// --- units based here ---------------------------------------------------------

namespace {
// Walks the whole unit table and refills the list from empty. Validity is checked before the base
// and the test, so a test never sees null or an unused slot.
template <class Test> int CollectUnitsOf(const CChiikiBuildingData* base, CUnitList& list, Test test)
{
    list.RemoveAll();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->GetBase() == base && test(unit))
            list.Add(unit);
    }
    return list.GetCount();
}
} // namespace

namespace {
// The person counterpart of CollectUnitsOf. It goes by each person's base, so it can also find
// people in units out in the field, whom GetPersonsHere misses.
template <class Test> int CollectPersonsAtBase(const CChiikiBuildingData* base, CPersonList& list, Test test)
{
    list.RemoveAll();
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && person->GetBase() == base && test(*person))
            list.Add(person);
    }
    return list.GetCount();
}
} // namespace

// Reads only the garrison's member list instead of scanning all persons. When appending, the
// returned count includes the entries that were already in the list.
int CChiikiBuildingData::GetPersonsHere(CPersonList& list, ListPredicate predicate, CListBlock* block, bool append)
{
    if (!append)
        list.RemoveAll();
    const CPersonList& members = m_garrison.GetMemberList();
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos;) {
        CGameData* person = CGameDataList::GetNext(pos);
        if (!predicate || TestListPredicate(predicate, block, person))
            list.Add(person);
    }
    return list.GetCount();
}

int CChiikiBuildingData::GetServingPersonsAtBase(CPersonList& list)
{
    return CollectPersonsAtBase(this, list, [](const CPersonData& person) { return person.IsServing(); });
}

int CChiikiBuildingData::CountServingPersonsAtBase()
{
    CPersonList list;
    return GetServingPersonsAtBase(list);
}

int CChiikiBuildingData::GetCaptivesAtBase(CPersonList& list)
{
    return CollectPersonsAtBase(
        this, list, [](const CPersonData& person) { return person.GetStatus() == kPersonCaptive; });
}

int CChiikiBuildingData::CountCaptivesAtBase()
{
    CPersonList list;
    return GetCaptivesAtBase(list);
}

int CChiikiBuildingData::GetUnitsHere(CUnitList& list, ListPredicate predicate, CListBlock* block)
{
    return CollectUnitsOf(
        this, list, [&](CUnitData* unit) { return !predicate || TestListPredicate(predicate, block, unit); });
}

int CChiikiBuildingData::GetFieldUnitsHere(CUnitList& list)
{
    return CollectUnitsOf(this, list, [](CUnitData* unit) { return unit->IsOnFieldOrder(); });
}

int CChiikiBuildingData::GetAgentOrFieldUnitsHere(CUnitList& list)
{
    return CollectUnitsOf(this, list, [](CUnitData* unit) { return unit->IsAgent() || unit->IsOnFieldOrder(); });
}

bool CChiikiBuildingData::IsInInfluenceList(const CSquareData* square) const
{
    // The flag test spares unmarked squares the search through the list.
    return IsGameObjectValid(square) && (square->GetFlags() & CSquareData::kFlagFacilityMark)
        && m_influence.Contains(square);
}

// --- tactics ----------------------------------------------------------------

int CChiikiBuildingData::GetSpecialTactic() const
{
    // The type decides before any held tactic: a tower answers 40 even if it holds 39. For other
    // types 39 is tried first, so holding both gives 39.
    switch (GetFacilityType()) {
    case kFacilityTower:
        return 40;
    case kFacilityCastle:
        return 39;
    default:
        break;
    }
    if (HasHeihou(39))
        return 39;
    if (HasHeihou(40))
        return 40;
    return -1;
}

int CChiikiBuildingData::GetCityTactic() const
{
    if (!IsCity())
        return -1;
    // The array order is the priority: a city holding 11 and 24 answers 11.
    static const int kCityTactics[] = {9, 10, 11, 23, 24, 25, 26, 30};
    for (int n : kCityTactics)
        if (HasHeihou(n))
            return n;
    return -1;
}

// --- copy -------------------------------------------------------------------

void CChiikiBuildingData::CopyCommon(const CChiikiBuildingData& other)
{
    SetKind(other.GetKind());
    SetIndex(other.GetIndex());
    std::memcpy(m_name, other.m_name, sizeof(m_name));
    std::memcpy(m_secondName, other.m_secondName, sizeof(m_secondName));
    m_nameId = other.m_nameId;
    m_secondNameId = other.m_secondNameId;
    m_state = other.m_state;
    // A source that is its own owning city must not leave the copy pointing at the source, so the
    // copy points to itself instead. AsCity reads the record kind, so SetKind has to run first; it
    // gives null if this object is not a city.
    m_owningCity = other.m_owningCity == &other ? AsCity(this) : other.m_owningCity;
    // Assigned directly rather than through SetFixedBuilding, so copying does not refit the
    // rectangle or look up the square.
    m_kind = other.m_kind;
    m_tactics.CopyFrom(other.m_tactics);
    m_garrison.CopyFrom(other.m_garrison);
    // The garrison stays this facility's own.
    m_garrison.SetBase(this);
}

void CChiikiBuildingData::CopyFrom(const CChiikiBuildingData& other)
{
    if (&other == this)
        return;
    // CopyCommon leaves out the flags, the region size and the three square lists, which are added
    // here.
    CopyCommon(other);
    m_flags = other.m_flags;
    m_regionSize = other.m_regionSize;
    m_influence.CopyFrom(other.m_influence);
    m_regionMarks.CopyFrom(other.m_regionMarks);
    m_range.CopyFrom(other.m_range);
}
