// Forming units out of persons, and the small values a formed unit carries:
// merged morale, the formation's cost and tactics, travel time.
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {
constexpr WORD kRegionMarkFlag = 0x4000;
constexpr int kNoFormationSpeed = 10;

// Without a valid formation the speed is 10, so travel time can be worked out for any unit.
int SpeedOf(const CJinkeiData* formation)
{
    return IsGameObjectValid(formation) ? formation->GetValueD() : kNoFormationSpeed;
}
} // namespace

int CUnitData::Form(CForceData* corps, CChiikiBuildingData* base, const CGameDataList& persons, CSquareData* square,
    int formation, int troops)
{
    // Clear wipes the record, so the slot's own index is kept aside and put back; FormWithPerson
    // does the same.
    const int index = GetIndex();
    Clear();
    SetIndex(index);
    SetState(kStateNormal);
    if (corps)
        corps->AddUnit(this);
    m_base = base;
    CPersonList joining;
    // Works on a copy, because the list passed in may be a unit's own member list, which
    // RemoveFromUnit would shorten during the loop.
    joining.CopyFrom(persons);
    for (CGameDataList::Position pos = joining.GetHeadPosition(); pos;)
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            person->RemoveFromUnit();
    AddMembers(joining);
    SetFormationIndex(formation);
    ResetLeaderFlag();
    MoveToSquare(square);
    SetTroops(min(troops, GetMaxTroops()), kMaxTroops);
    // Morale comes from the base, or from the force's prestige level without one. A unit formed
    // with no troops keeps what Clear left.
    if (m_troops > 0) {
        if (base)
            m_morale = base->GetMorale();
        else if (CForceData* force = GetForce())
            m_morale = force->GetPrestigeLevel();
    }
    return 1;
}

int CUnitData::FormAgent(
    CForceData* corps, CChiikiBuildingData* base, const CGameDataList& persons, CSquareData* square, int troops)
{
    Form(corps, base, persons, square, -1, troops);
    m_flags |= kFlagAgent;
    return 1;
}

int CUnitData::FormWithPerson(
    CForceData* corps, CChiikiBuildingData* base, CPersonData* person, CSquareData* square, int troops)
{
    // Tested before Clear, so an invalid person leaves the record as it was.
    if (!IsGameObjectValid(person))
        return 0;
    person->RemoveFromUnit();
    const int index = GetIndex();
    Clear();
    SetIndex(index);
    SetState(kStateNormal);
    if (corps)
        corps->AddUnit(this);
    m_base = base;
    person->SetFlags(CPersonData::kFlagUnitLeader, false);
    AddMember(person, false);
    ResetLeaderFlag();
    MoveToSquare(square);
    SetTroops(min(troops, GetMaxTroops()), kMaxTroops);
    m_flags |= kFlagAgent;
    return 1;
}

void CUnitData::MergeMorale(const CUnitData& other)
{
    // Troop numbers are the weights: 1000 men at 80 merged with 3000 at 40 give 200000 / 4000 =
    // 50. Call it before adding the other unit's troops, or they would be counted on both sides.
    m_morale = kajuu(m_morale, m_troops, other.m_morale, other.m_troops);
}

bool CUnitData::IsInOwnCityRegion()
{
    // All three must hold: a field order, a square, and the region mark on that square. Only then
    // is the city's owner compared.
    if (!IsOnFieldOrder() || !m_square || !(m_square->GetFlags() & kRegionMarkFlag))
        return false;
    CCityData* city = m_square->GetRegionCity();
    return city && city->IsOwnedByForce(GetForce());
}

int CUnitData::GetTravelTimeTo(CMapObjectData* object)
{
    return GetRouteTravelTimeBetweenObjects(
        this, object, SpeedOf(GetCombatFormation()), SpeedOf(GetWaterFormationOrDefault()));
}

void CUnitData::TryLearnTactic(int n)
{
    MembersTryLearnHeihou(n);
}

void CUnitData::TryLearnFormationTactic()
{
    const int index = GetEffectiveFormationIndex();
    // Formations 8 to 11 teach tactics 15 to 18 in order, so 10 gives 17; other formations teach
    // nothing.
    if (index >= 8 && index <= 11)
        TryLearnTactic(15 + index - 8);
}

void CUnitData::PayFormationCost()
{
    // The costs of both formations, land and water, are summed. A unit without a corps pays
    // nothing.
    if (m_corps)
        m_corps->SubFunds(SumJinkeiValues(GetJinkeiByIndex(m_formation), GetJinkeiByIndex(m_waterFormation)));
}
