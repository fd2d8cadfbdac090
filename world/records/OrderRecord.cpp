/*
 * Stores a unit's order as a code, two id words, a roll and a value, and answers where the order
 * leads, what to call its target, whether it still holds for a unit and whether it touches a
 * force. The ids are resolved anew at each question, so a record keeps no pointers to game
 * objects. Ownership is compared between main forces, which makes the corps of one force count as
 * one side. The second word holds either another typed id or a supply, its kind above bit 20 and
 * its amount or item index below. MakeOrderRecordOfCode turns a plain record into the class that
 * answers for its code.
 */
#include "world/records/OrderRecord.h"

#include <type_traits>

#include "platform/dovaded/Dovaded.h"
#include "world/records/BuildingData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

namespace {
// The id word for no record; Reset and the constructors store it where an order names nothing.
constexpr DWORD kNone = 0xFFFFFFFFu;
const char kTargetDashes[] = "－－－－－";
const char kSecondDashes[] = "－－－－";

// Lets the order constructors take a null record and store kNone for it.
DWORD IdWordOf(const CGameData* record)
{
    return record ? record->GetIdWord() : kNone;
}

bool IsKind(DWORD id, int kind)
{
    // The empty id is ruled out before its bits are read as a kind.
    return !IsNoTypedGameDataId(id) && GetTypedIdKind(id) == kind;
}

// Takes unit ids alone; a facility id gives null here, unlike in
// CKougekiOrderRecord::GetTargetUnit, which goes on to the garrison.
CUnitData* UnitOf(DWORD id)
{
    if (!IsKind(id, kGameDataUnit))
        return nullptr;
    return DowncastGameObject<CUnitData>(GetGameObjectByTypedId(id));
}

// Filters out records that are no longer valid, so callers need no more than a null test. PersonOf
// does the same for persons.
CForceData* ForceOf(DWORD id)
{
    if (!IsKind(id, kGameDataForce))
        return nullptr;
    CForceData* force = GetForceByIndex(GetTypedIdIndex(id));
    return IsGameObjectValid(force) ? force : nullptr;
}

CPersonData* PersonOf(DWORD id)
{
    if (!IsKind(id, kGameDataPerson))
        return nullptr;
    CPersonData* person = GetPersonByIndex(GetTypedIdIndex(id));
    return IsGameObjectValid(person) ? person : nullptr;
}

// Leads a corps or a main force to the main force, the level at which sides are compared.
CForceData* MainOf(const CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetMainForce() : nullptr;
}

// The main force of a unit's force (null without force).
CForceData* UnitMain(const CUnitData* unit)
{
    return unit ? MainOf(unit->GetForce()) : nullptr;
}

// Two sides without a main force do not count as the same, because null never matches here. The
// tests written as !SameMain therefore let through targets that belong to nobody.
bool SameMain(const CForceData* a, const CForceData* b)
{
    const CForceData* ma = MainOf(a);
    return ma && ma == MainOf(b);
}

// Leaves the point alone when the object is not valid, so callers first set it to (0, 0) as the
// answer for no target.
void CentreOf(const CMapObjectData* object, POINT& point)
{
    if (IsGameObjectValid(object))
        point = object->GetMapPosition();
}

// Valid, not vacant and of the unit's own force.
bool IsOwnFacility(const CChiikiBuildingData* facility, const CUnitData* unit)
{
    // UnitMain is null for a null unit, which ends the test before unit->GetForce() is reached.
    return IsGameObjectValid(facility) && !facility->IsVacant() && UnitMain(unit)
        && SameMain(facility->GetForce(), unit->GetForce());
}

bool IsOwnedBy(const CChiikiBuildingData* facility, const CForceData* force)
{
    return IsGameObjectValid(facility) && facility->IsOwnedByForce(force);
}

void AppendFacilityName(const CChiikiBuildingData* facility, CString& text)
{
    if (IsGameObjectValid(facility))
        facility->AppendNameWithKind(text);
}
} // namespace

// --- the base record -------------------------------------------------------------

COrderRecord::COrderRecord(int code, DWORD objectId, DWORD secondId, int roll)
    : m_objectId(objectId)
    , m_secondId(secondId)
    , m_code(code)
    , m_roll(roll)
    , m_value(0)
{
}

void COrderRecord::Reset()
{
    m_objectId = kNone;
    m_secondId = kNone;
    m_code = -1;
    m_roll = -1;
    m_value = 0;
}

// Copies the five data fields; the target keeps its own class, so its answers still follow that
// class and not the copied code.
void COrderRecord::CopyFrom(const COrderRecord& other)
{
    m_objectId = other.m_objectId;
    m_secondId = other.m_secondId;
    m_code = other.m_code;
    m_roll = other.m_roll;
    m_value = other.m_value;
}

void COrderRecord::AddValue(int n)
{
    // Hands limadd 65535 as the ceiling for the sum.
    m_value = limadd(m_value, n, 65535);
}

// Packs the supply kind above the low 20 bits and the amount into them, so the amount has to lie
// in 0..1,048,575. This replaces any second record id the order held.
void COrderRecord::SetSuppliedFunds(int amount)
{
    m_secondId = (static_cast<DWORD>(kSupplyFunds) << 20) | (static_cast<DWORD>(amount) & 0xFFFFF);
}

void COrderRecord::SetSuppliedProvisions(int amount)
{
    m_secondId = (static_cast<DWORD>(kSupplyProvisions) << 20) | (static_cast<DWORD>(amount) & 0xFFFFF);
}

void COrderRecord::SetSuppliedItem(const CGameData* item)
{
    // A wrong or invalid item leaves the second word as it was.
    if (!IsGameObjectValid(item) || item->GetKind() != kGameDataItem)
        return;
    m_secondId = (static_cast<DWORD>(kSupplyItem) << 20) | (static_cast<DWORD>(item->GetIndex()) & 0xFFFFF);
}

CItemData* COrderRecord::GetSuppliedItem() const
{
    // Accepts just the words with 7 above the low 20 bits: 0x700005 means item index 5. A typed id
    // or kNone outside that range yields null.
    if (m_secondId < 0x700000u || m_secondId > 0x7FFFFFu)
        return nullptr;
    const int index = static_cast<int>(m_secondId & 0xFFFFF);
    // The index can be as large as 1,048,575, so it is checked against the item count before the
    // lookup.
    CItemData* item = index < kItemCount ? GetItemByIndex(index) : nullptr;
    return IsGameObjectValid(item) ? item : nullptr;
}

int COrderRecord::GetSupplyAmount() const
{
    // For an item the low bits hold its index and not a quantity, so the amount is fixed at 1.
    return GetSupplyKind() == kSupplyItem ? 1 : static_cast<int>(m_secondId & 0xFFFFF);
}

// Returns what the lookup finds without a validity test, so the callers that depend on a live
// facility make that test themselves. GetSecondFacility works the same way.
CChiikiBuildingData* COrderRecord::GetObjectFacility() const
{
    return GetRegionalBuildingByTypedId(m_objectId);
}
CUnitData* COrderRecord::GetObjectUnit() const
{
    return UnitOf(m_objectId);
}
CForceData* COrderRecord::GetObjectForce() const
{
    return ForceOf(m_objectId);
}
CSquareData* COrderRecord::GetObjectSquare() const
{
    if (!IsKind(m_objectId, kGameDataSquare))
        return nullptr;
    return GetSquareByIndex(GetTypedIdIndex(m_objectId));
}
CForceData* COrderRecord::GetSecondForce() const
{
    return ForceOf(m_secondId);
}
CChiikiBuildingData* COrderRecord::GetSecondFacility() const
{
    return GetRegionalBuildingByTypedId(m_secondId);
}

void COrderRecord::GetTargetPos(POINT& point) const
{
    point = POINT {0, 0};
}

// Derives the square from the map position. CShuuiOrderRecord goes the other way and derives the
// position from the square.
void COrderRecord::GetTargetSquare(POINT& point) const
{
    GetTargetPos(point);
    MapPointToSquare(point);
}

void COrderRecord::GetTargetName(CString& text) const
{
    text = kTargetDashes;
}

void COrderRecord::GetSecondName(CString& text) const
{
    text = kSecondDashes;
}

// Without a rule of its own an order counts as valid, and in Concerns below as touching no force.
BOOL COrderRecord::IsValidFor(CUnitData*) const
{
    return TRUE;
}

BOOL COrderRecord::Concerns(CForceData*) const
{
    return FALSE;
}

CSquareData* COrderRecord::GetTargetSquareData() const
{
    // Starts off the map, so a GetTargetSquare that leaves the point alone ends in null at the
    // range test.
    POINT p {-1, -1};
    GetTargetSquare(p);
    if (p.x < 0 || p.y < 0 || p.x >= GetMapWidth() || p.y >= GetMapHeight())
        return nullptr;
    return GetSquareAtPoint(p);
}

// --- facility orders -------------------------------------------------------------

void CFacilityOrderRecord::GetTargetPos(POINT& point) const
{
    point = POINT {0, 0};
    CentreOf(GetObjectFacility(), point);
}

void CFacilityOrderRecord::GetTargetName(CString& text) const
{
    text.Empty();
    AppendFacilityName(GetObjectFacility(), text);
}

// Holds while the facility is occupied and on the unit's own side; losing it to another force or
// finding it vacant ends the order.
BOOL CFacilityOrderRecord::IsValidFor(CUnitData* unit) const
{
    return IsOwnFacility(GetObjectFacility(), unit) ? TRUE : FALSE;
}

BOOL CFacilityOrderRecord::Concerns(CForceData* force) const
{
    return IsOwnedBy(GetObjectFacility(), force) ? TRUE : FALSE;
}

// Sets just the code and the object; the other fields keep what the default constructor gave them.
// The orders with codes 37 and 52 are built alike.
CIdouOrderRecord::CIdouOrderRecord(const CGameData* facility)
{
    m_code = 22;
    m_objectId = IdWordOf(facility);
}

CTekkaiOrderRecord::CTekkaiOrderRecord(const CGameData* facility)
{
    m_code = 37;
    m_objectId = IdWordOf(facility);
}

CTettaiOrderRecord::CTettaiOrderRecord(const CGameData* facility)
{
    m_code = 52;
    m_objectId = IdWordOf(facility);
}

CYakiuchiOrderRecord::CYakiuchiOrderRecord(const CGameData* facility, int roll)
{
    m_code = 30;
    m_objectId = IdWordOf(facility);
    m_roll = roll;
}

BOOL CYakiuchiOrderRecord::IsValidFor(CUnitData* unit) const
{
    const CChiikiBuildingData* facility = GetObjectFacility();
    // Another side's facility will do, and so will one without a main force, since SameMain is
    // false for it.
    return IsGameObjectValid(facility) && !facility->IsVacant() && unit
            && !SameMain(facility->GetForce(), unit->GetForce())
        ? TRUE
        : FALSE;
}

CDasshuOrderRecord::CDasshuOrderRecord(const CGameData* facility, int roll)
{
    m_code = 31;
    m_objectId = IdWordOf(facility);
    m_roll = roll;
}

BOOL CDasshuOrderRecord::IsValidFor(CUnitData* unit) const
{
    const CChiikiBuildingData* facility = GetObjectFacility();
    // Differs from the order with code 30 by the IsUnowned test: a facility that belongs to nobody
    // is no target here.
    return IsGameObjectValid(facility) && !facility->IsVacant() && !facility->IsUnowned() && unit
            && !SameMain(facility->GetForce(), unit->GetForce())
        ? TRUE
        : FALSE;
}

// --- 23 search ---------------------------------------------------------------------

CTansakuOrderRecord::CTansakuOrderRecord(const CGameData* place, int roll)
{
    m_code = 23;
    m_objectId = IdWordOf(place);
    m_roll = roll;
}

void CTansakuOrderRecord::GetTargetPos(POINT& point) const
{
    point = POINT {0, 0};
    CentreOf(GetObjectFacility(), point);
}

void CTansakuOrderRecord::GetSecondName(CString& text) const
{
    // Emptied first, so a missing facility does not leave the caller's old text behind.
    text.Empty();
    if (const CChiikiBuildingData* facility = GetObjectFacility())
        text = facility->GetName();
}

BOOL CTansakuOrderRecord::IsValidFor(CUnitData* unit) const
{
    const CChiikiBuildingData* facility = GetObjectFacility();
    if (!IsGameObjectValid(facility))
        return FALSE;
    CForceData* force = facility->GetForce();
    // Open to places without a valid force, even for a null unit; a place that has one must be on
    // the unit's side.
    return !IsGameObjectValid(force) || (unit && SameMain(force, unit->GetForce())) ? TRUE : FALSE;
}

// --- unit targets ------------------------------------------------------------------

void CUnitTargetOrderRecord::GetTargetPos(POINT& point) const
{
    point = POINT {0, 0};
    CentreOf(GetObjectUnit(), point);
}

void CUnitTargetOrderRecord::GetTargetName(CString& text) const
{
    text.Empty();
    if (CUnitData* target = GetObjectUnit())
        target->GetNameString(text);
}

BOOL CUnitTargetOrderRecord::Concerns(CForceData* force) const
{
    const CUnitData* target = GetObjectUnit();
    return target && SameMain(target->GetForce(), force) ? TRUE : FALSE;
}

BOOL CUnitTargetOrderRecord::IsFieldUnitOf(CUnitData* unit, bool own) const
{
    const CUnitData* target = GetObjectUnit();
    if (!target || !unit || !target->TestFlags(CUnitData::kFlagOnField))
        return FALSE;
    // One test serves both friendly and hostile targets: own picks which answer of SameMain
    // counts. With own false, a target without a main force passes too.
    return SameMain(target->GetForce(), unit->GetForce()) == own ? TRUE : FALSE;
}

CGihouOrderRecord::CGihouOrderRecord(const CGameData* unit, int roll)
    : CUnitTargetOrderRecord(25, IdWordOf(unit), kNone, roll)
{
}
CKakuranOrderRecord::CKakuranOrderRecord(const CGameData* unit, int roll)
    : CUnitTargetOrderRecord(26, IdWordOf(unit), kNone, roll)
{
}
CGekireiOrderRecord::CGekireiOrderRecord(const CGameData* unit, int roll)
    : CUnitTargetOrderRecord(27, IdWordOf(unit), kNone, roll)
{
}
// The second word starts as a supply word instead of kNone; the SetSupplied functions write to the
// same word.
CKyuuenOrderRecord::CKyuuenOrderRecord(const CGameData* unit, int roll)
    : CUnitTargetOrderRecord(28, IdWordOf(unit), kRescueSupplyWord, roll)
{
}

// --- persons -----------------------------------------------------------------------

CPersonData* CPersonTargetOrderRecord::GetObjectPerson() const
{
    return PersonOf(m_objectId);
}

// The person fills in the point; with no valid person it stays (0, 0).
void CPersonTargetOrderRecord::GetTargetPos(POINT& point) const
{
    point = POINT {0, 0};
    if (const CPersonData* person = GetObjectPerson())
        person->GetMapPosition(point);
}

void CPersonTargetOrderRecord::GetSecondName(CString& text) const
{
    text.Empty();
    if (const CPersonData* person = GetObjectPerson())
        text = person->GetFullName();
}

BOOL CPersonTargetOrderRecord::Concerns(CForceData* force) const
{
    const CPersonData* person = GetObjectPerson();
    // The corps can be passed directly because SameMain climbs to the main force. An officer of
    // one corps thus concerns the whole force.
    return person && SameMain(person->GetCorps(), force) ? TRUE : FALSE;
}

CTouyouOrderRecord::CTouyouOrderRecord(const CGameData* person, int roll)
    : CPersonTargetOrderRecord(24, IdWordOf(person), kNone, roll)
{
}

BOOL CTouyouOrderRecord::IsValidFor(CUnitData* unit) const
{
    const CPersonData* person = GetObjectPerson();
    if (!person || !unit)
        return FALSE;
    const int status = person->GetStatus();
    // A person without a main force passes the first test, so those in nobody's service can be
    // targets; the dead, rulers and the unit's own side cannot.
    if (SameMain(person->GetForce(), unit->GetForce()) || status == kPersonDead || status == kPersonRuler)
        return FALSE;
    // Among captives, one flagged as a captured ruler is refused, while other captives remain
    // possible.
    return status == kPersonCaptive && person->TestFlags(CPersonData::kFlagCapturedRuler) ? FALSE : TRUE;
}

CRikanOrderRecord::CRikanOrderRecord(const CGameData* person, int roll)
    : CPersonTargetOrderRecord(29, IdWordOf(person), kNone, roll)
{
}

BOOL CRikanOrderRecord::IsValidFor(CUnitData* unit) const
{
    const CPersonData* person = GetObjectPerson();
    if (!person || !unit || SameMain(person->GetForce(), unit->GetForce()))
        return FALSE;
    // The force test above does not rule out persons without a force, so IsServing has to decide
    // about them.
    return person->IsServing() && !person->IsRuler() ? TRUE : FALSE;
}

// --- forces ------------------------------------------------------------------------

void CForceOrderRecord::GetTargetPos(POINT& point) const
{
    point = POINT {0, 0};
    const CForceData* force = GetObjectForce();
    const CPersonData* ruler = force ? force->GetRuler() : nullptr;
    if (IsGameObjectValid(ruler))
        ruler->GetMapPosition(point);
}

void CForceOrderRecord::GetSecondName(CString& text) const
{
    text.Empty();
    if (const CForceData* force = GetObjectForce())
        text = force->GetName();
}

BOOL CForceOrderRecord::Concerns(CForceData* force) const
{
    return SameMain(GetObjectForce(), force) ? TRUE : FALSE;
}

BOOL CForceOrderRecord::IsOtherForce(CUnitData* unit) const
{
    CForceData* force = GetObjectForce();
    // Compares the main forces directly instead of through SameMain. A unit without a main force
    // may thus address a force that has one, but two missing main forces compare equal and are
    // refused.
    return force && unit && MainOf(force) != UnitMain(unit) ? TRUE : FALSE;
}

CRyuugenOrderRecord::CRyuugenOrderRecord(const CGameData* force, const CGameData* target, int roll)
    : CForceOrderRecord(32, IdWordOf(force), IdWordOf(target), roll)
{
}

// The second force is the one shown as target, while GetSecondName of the base shows the force the
// order is addressed to.
void CRyuugenOrderRecord::GetTargetName(CString& text) const
{
    text.Empty();
    if (const CForceData* target = GetSecondForce())
        text = target->GetName();
}

BOOL CRyuugenOrderRecord::IsValidFor(CUnitData* unit) const
{
    CForceData* a = GetObjectForce();
    CForceData* b = GetSecondForce();
    if (!a || !b || !unit)
        return FALSE;
    CForceData* own = UnitMain(unit);
    // Asks for three different sides: neither force may be the unit's own, and the two may not be
    // corps of one main force.
    return MainOf(a) != own && MainOf(b) != own && !SameMain(a, b) ? TRUE : FALSE;
}

BOOL CRyuugenOrderRecord::Concerns(CForceData* force) const
{
    return SameMain(GetObjectForce(), force) || SameMain(GetSecondForce(), force) ? TRUE : FALSE;
}

CZouteiOrderRecord::CZouteiOrderRecord(const CGameData* force, int roll)
    : CForceOrderRecord(33, IdWordOf(force), kNone, roll)
{
}

// Names the gift instead of a place: funds of 5000 read 資金5000, an item shows its own name.
void CZouteiOrderRecord::GetTargetName(CString& text) const
{
    text.Empty();
    switch (GetSupplyKind()) {
    case kSupplyFunds:
        text.Format("資金%d", GetSupplyAmount());
        break;
    case kSupplyProvisions:
        text.Format("兵糧%d", GetSupplyAmount());
        break;
    default:
        // A word outside the item range gives null here, and the text stays empty.
        if (const CItemData* item = GetSuppliedItem())
            text = item->GetName();
        break;
    }
}

CYouseiOrderRecord::CYouseiOrderRecord(const CGameData* force, const CGameData* facility, int roll)
    : CForceOrderRecord(34, IdWordOf(force), IdWordOf(facility), roll)
{
}

void CYouseiOrderRecord::GetTargetName(CString& text) const
{
    text.Empty();
    AppendFacilityName(GetSecondFacility(), text);
}

BOOL CYouseiOrderRecord::IsValidFor(CUnitData* unit) const
{
    // Also proves that the unit is not null, which the force comparison below relies on.
    if (!IsOtherForce(unit))
        return FALSE;
    const CChiikiBuildingData* facility = GetSecondFacility();
    if (!IsGameObjectValid(facility) || facility->IsVacant() || facility->IsUnowned())
        return FALSE;
    // The facility must belong to a third side, neither the unit's nor the force being asked.
    return !SameMain(facility->GetForce(), unit->GetForce()) && !facility->IsOwnedByForce(GetObjectForce()) ? TRUE
                                                                                                            : FALSE;
}

BOOL CYouseiOrderRecord::Concerns(CForceData* force) const
{
    // Touches both the force that is asked and the owner of the facility named in the request.
    return SameMain(GetObjectForce(), force) || IsOwnedBy(GetSecondFacility(), force) ? TRUE : FALSE;
}

CHenkanOrderRecord::CHenkanOrderRecord(const CGameData* force, const CGameData* person, int roll)
    : CForceOrderRecord(35, IdWordOf(force), IdWordOf(person), roll)
{
}

void CHenkanOrderRecord::GetTargetName(CString& text) const
{
    text.Empty();
    if (const CPersonData* person = PersonOf(m_secondId))
        text = person->GetFullName();
}

BOOL CHenkanOrderRecord::IsValidFor(CUnitData* unit) const
{
    if (!IsOtherForce(unit))
        return FALSE;
    // Nobody named, or an officer of the unit's own force held captive: the
    // envoy asks the holder to give him back.
    const CPersonData* person = PersonOf(m_secondId);
    if (!person)
        return TRUE;
    return person->GetStatus() == kPersonCaptive && SameMain(person->GetHomeForce(), unit->GetForce()) ? TRUE : FALSE;
}

CKankokuOrderRecord::CKankokuOrderRecord(const CGameData* force, int roll)
    : CForceOrderRecord(36, IdWordOf(force), kNone, roll)
{
}

// --- 38 attack -----------------------------------------------------------------------

CKougekiOrderRecord::CKougekiOrderRecord(const CGameData* target)
    : COrderRecord(38, IdWordOf(target), kNone, -1)
{
}

void CKougekiOrderRecord::GetTargetPos(POINT& point) const
{
    point = POINT {0, 0};
    // A valid second object takes precedence as the place to go, while the name and the validity
    // test keep to the first id. If the second is gone, the position falls back to the first.
    if (CMapObjectData* second = GetGameObjectByTypedId(m_secondId); IsGameObjectValid(second)) {
        CentreOf(second, point);
        return;
    }
    if (CChiikiBuildingData* facility = GetObjectFacility()) {
        CentreOf(facility, point);
        return;
    }
    CentreOf(GetObjectUnit(), point);
}

void CKougekiOrderRecord::GetTargetName(CString& text) const
{
    text.Empty();
    if (const CChiikiBuildingData* facility = GetObjectFacility())
        AppendFacilityName(facility, text);
    else if (CUnitData* target = GetObjectUnit())
        target->GetNameString(text);
}

BOOL CKougekiOrderRecord::IsValidFor(CUnitData* unit) const
{
    if (!unit)
        return FALSE;
    if (const CChiikiBuildingData* facility = GetObjectFacility()) {
        // Vacant sites and unfinished works are refused before ownership is looked at, so this
        // holds for city facilities too.
        if (facility->IsVacant() || facility->IsUnderConstruction())
            return FALSE;
        // City facilities may be attacked whoever owns them, the unit's own side included; other
        // facilities must not be on the unit's side.
        return facility->IsCityFacility() || !SameMain(facility->GetForce(), unit->GetForce()) ? TRUE : FALSE;
    }
    const CUnitData* target = GetObjectUnit();
    // A unit that has left the field ends the order; one without a main force counts as foreign
    // and stays a target.
    return target && target->TestFlags(CUnitData::kFlagOnField) && !SameMain(target->GetForce(), unit->GetForce())
        ? TRUE
        : FALSE;
}

BOOL CKougekiOrderRecord::Concerns(CForceData* force) const
{
    if (IsOwnedBy(GetObjectFacility(), force))
        return TRUE;
    // Reached for a unit target, and also for a facility that the force does not own; in that case
    // GetObjectUnit yields null and the answer is FALSE.
    const CUnitData* target = GetObjectUnit();
    return target && SameMain(target->GetForce(), force) ? TRUE : FALSE;
}

CUnitData* CKougekiOrderRecord::GetTargetUnit() const
{
    // A unit id names the unit itself; a facility or city id its unit.
    return DynamicDowncast<CUnitData>(GetMapObjectByTypedId(m_objectId));
}

// --- 39 advance -----------------------------------------------------------------------

CShingunOrderRecord::CShingunOrderRecord(const CGameData* facility)
{
    m_code = 39;
    m_objectId = IdWordOf(facility);
}

void CShingunOrderRecord::GetTargetPos(POINT& point) const
{
    point = POINT {0, 0};
    // Goes to the second object while it is valid, otherwise to the facility the order was given
    // for.
    if (CMapObjectData* second = GetGameObjectByTypedId(m_secondId); IsGameObjectValid(second)) {
        CentreOf(second, point);
        return;
    }
    CentreOf(GetObjectFacility(), point);
}

// --- 40..50 field works -----------------------------------------------------------------

CShuuiOrderRecord::CShuuiOrderRecord(int code, const CGameData* place)
    : COrderRecord(code, IdWordOf(place), kNone, -1)
{
}

void CShuuiOrderRecord::GetTargetSquare(POINT& point) const
{
    // A facility in the second word overrides the square in the first.
    if (const CChiikiBuildingData* facility = GetSecondFacility()) {
        point = facility->GetSquarePosition();
        return;
    }
    // Leaves the point untouched when there is no square id, so callers preset (-1, -1) to
    // recognise this.
    if (!IsKind(m_objectId, kGameDataSquare))
        return;
    const int index = GetTypedIdIndex(m_objectId);
    const int width = GetMapWidth();
    // Undoes the row-by-row numbering: index 205 on a map 100 wide is square (5, 2).
    point = POINT {index % width, index / width};
}

// Answers the centre of the square, (27, 12) for square (5, 2). It builds on GetTargetSquare,
// whose base version calls GetTargetPos; this class has to define both, or the two would call each
// other without end.
void CShuuiOrderRecord::GetTargetPos(POINT& point) const
{
    point = POINT {0, 0};
    POINT square {-1, -1};
    GetTargetSquare(square);
    if (square.x < 0 || square.y < 0)
        return;
    point = POINT {square.x * kMapUnitsPerSquare + 2, square.y * kMapUnitsPerSquare + 2};
}

void CShuuiOrderRecord::GetTargetName(CString& text) const
{
    text.Empty();
    const CSquareData* square = GetTargetSquareData();
    if (!IsGameObjectValid(square))
        return;
    // Names the work by the facility of the square's region with 周圍 added, not by the building
    // slot on the square itself.
    if (const CChiikiBuildingData* facility = GetRegionalBuildingByMapId(square->GetRegionFacilityId())) {
        facility->AppendNameWithKind(text);
        text += "周圍";
    }
}

CChiikiBuildingData* CShuuiOrderRecord::GetSiteSlot() const
{
    const CSquareData* square = GetTargetSquareData();
    CChiikiBuildingData* slot = square ? square->GetChiikiBuilding() : nullptr;
    // A square can hold a facility that is no CBuildingData; that is not a site for works, so it
    // counts as none.
    return slot && slot->IsKindOf(RUNTIME_CLASS(CBuildingData)) ? slot : nullptr;
}

BOOL CShuuiOrderRecord::IsValidFor(CUnitData* unit) const
{
    // Works go on while their site stands empty or is being built by the
    // unit's side (or is a city's); a square with no building slot has no
    // site to build on.
    const CChiikiBuildingData* site = GetSiteSlot();
    if (!IsGameObjectValid(site))
        return FALSE;
    // A vacant site is open to anyone, so this answer comes before the unit is looked at and holds
    // for a null unit too.
    if (site->IsVacant())
        return TRUE;
    // A finished building ends the order, even one of the unit's own side.
    return site->IsUnderConstruction()
            && (site->IsCityFacility() || (unit && SameMain(site->GetForce(), unit->GetForce())))
        ? TRUE
        : FALSE;
}

// --- 51 transport -----------------------------------------------------------------------

CYusouOrderRecord::CYusouOrderRecord(const CGameData* facility)
{
    m_code = 51;
    m_objectId = IdWordOf(facility);
}

// Position, name and Concerns go through this choice, so they agree on one destination. A second
// facility that is found but not valid still wins over the first; the helpers then give (0, 0), an
// empty name or FALSE.
CChiikiBuildingData* CYusouOrderRecord::GetDestination() const
{
    CChiikiBuildingData* second = GetSecondFacility();
    return second ? second : GetObjectFacility();
}

void CYusouOrderRecord::GetTargetPos(POINT& point) const
{
    point = POINT {0, 0};
    CentreOf(GetDestination(), point);
}

void CYusouOrderRecord::GetTargetName(CString& text) const
{
    text.Empty();
    AppendFacilityName(GetDestination(), text);
}

BOOL CYusouOrderRecord::Concerns(CForceData* force) const
{
    return IsOwnedBy(GetDestination(), force) ? TRUE : FALSE;
}

// --- the class of a code ------------------------------------------------------------------

std::unique_ptr<COrderRecord> MakeOrderRecordOfCode(const COrderRecord& record)
{
    // The visitor picks the class for the record's code and hands it over as typed. Stripping the
    // const reference from its type lets make_unique copy the full derived class instead of
    // slicing it to the base. The caller owns the copy.
    return VisitOrderRecordOfCode(record, [](const auto& typed) -> std::unique_ptr<COrderRecord> {
        return std::make_unique<std::decay_t<decltype(typed)>>(typed);
    });
}
