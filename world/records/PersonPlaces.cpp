// Where a person stands: his unit, its base and city, the square and his row
// in the unit's formation.
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

// m_status picks which of the unit's four lists the person is taken from, so it must still match
// the list that holds him. True means a list was chosen, not that he was found in it; false means
// no unit or another status.
bool CPersonData::RemoveFromUnit()
{
    CUnitData* unit = GetUnitData();
    if (!unit)
        return false;
    switch (m_status) {
    case kPersonRuler:
    case kPersonCommander:
    case kPersonStrategist:
    case kPersonOfficer:
        unit->GetMemberList().Remove(this);
        return true;
    case kPersonCaptive:
        unit->GetCaptiveList().Remove(this);
        return true;
    case kPersonFree:
        unit->GetFreeList().Remove(this);
        return true;
    case kPersonHidden:
        unit->GetHiddenList().Remove(this);
        return true;
    default:
        return false;
    }
}

void CPersonData::Erase()
{
    // Removal reads the person's unit and status, so it runs before Clear. Its answer is ignored:
    // a person without a unit is still cleared.
    RemoveFromUnit();
    Clear();
}

CChiikiBuildingData* CPersonData::GetBase() const
{
    CUnitData* unit = GetUnitData();
    return unit ? unit->GetBase() : nullptr;
}

CCityData* CPersonData::GetCity() const
{
    CUnitData* unit = GetUnitData();
    if (!unit)
        return nullptr;
    // A garrison gives its base city whatever the other two tests say; other units do so only
    // while neither agent nor on a field order.
    if (unit->IsGarrison() || (!unit->IsAgent() && !unit->IsOnFieldOrder()))
        return unit->GetBaseCity();
    return nullptr;
}

CSquareData* CPersonData::GetSquare() const
{
    CUnitData* unit = GetUnitData();
    if (!unit)
        return nullptr;
    // A garrison whose base is missing or has no square falls through to the unit's own square,
    // then to its position.
    if (unit->IsGarrison() && unit->GetBase())
        if (CSquareData* square = unit->GetBase()->GetSquare())
            return square;
    if (CSquareData* square = unit->GetSquare())
        return square;
    return GetSquareAtPoint(unit->GetSquarePosition());
}

bool CPersonData::GetMapPosition(POINT& point) const
{
    // Set first, so the caller gets 0, 0 even when the answer is false.
    point = POINT {0, 0};
    CUnitData* unit = GetUnitData();
    if (!unit)
        return false;
    point = unit->IsGarrison() && unit->GetBase() ? unit->GetBase()->GetMapPosition() : unit->GetMapPosition();
    return true;
}

int CPersonData::GetFormationRow() const
{
    constexpr int kNoRow = 3;
    CUnitData* unit = GetUnitData();
    if (!IsServing() || !unit || !unit->IsOnFieldOrder())
        return kNoRow;
    const CJinkeiData* formation = unit->GetCombatFormation();
    if (!IsGameObjectValid(formation) || formation->IsRowlessFormation()
        || formation->GetIndex() == CUnitData::kDisorderFormation)
        return kNoRow;
    const int position = GetFormationPosition();
    // Positions 0 to 8 form three rows of three: 5 gives row 1, 8 gives row 2, and 9 or -1 gives
    // 3, no row.
    return position >= 0 && position <= 8 ? position / 3 : kNoRow;
}
