// The units' remarks of the daily pass: a table of rows, each a condition
// on the unit, the members who may speak, an optional second object and a
// message. A unit listed by a row is marked at once, whether or not it
// speaks (15 %), so that it takes part in no later row that day.
#include "game/display/DisplayRequests.h"
#include "game/turn/DailyPassTask.h"
#include "game/turn/ExecutionPhaseTask.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {

constexpr int kRemarkChance = 15;
constexpr int kCautious = 3; // the personality that keeps quiet

enum class Speakers {
    kAll,
    kNotCautious,
    kBold, // rash or daring, in the front row
};

bool IsSpeaker(const CPersonData* person, Speakers speakers)
{
    switch (speakers) {
    case Speakers::kNotCautious:
        return person->GetPersonality() != kCautious;
    case Speakers::kBold:
        return person->GetPersonality() <= 1 && person->GetFormationRow() == 0;
    default:
        return true;
    }
}

int CollectSpeakers(CUnitData* unit, Speakers speakers, CPersonList& out)
{
    CPersonList members;
    unit->GetMembers(members);
    out.RemoveAll();
    for (auto pos = members.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
        if (person && IsSpeaker(person, speakers))
            out.Add(person);
    }
    return out.GetCount();
}

CMapObjectData* SecondUnit(CUnitData* unit)
{
    CMapObjectData* second = unit->GetOrderSecondUnit();
    return IsGameObjectValid(second) ? second : nullptr;
}

CChiikiBuildingData* SecondFacility(CUnitData* unit)
{
    CChiikiBuildingData* facility = unit->GetOrderSecondFacility();
    return IsGameObjectValid(facility) ? facility : nullptr;
}

// The leader of the second unit when both are valid.
CGameData* SecondLeader(CUnitData* unit)
{
    CMapObjectData* second = SecondUnit(unit);
    CPersonData* leader = second ? second->GetLeader() : nullptr;
    return IsGameObjectValid(leader) ? leader : nullptr;
}

int CountInReach(CGameData* object)
{
    auto* unit = DowncastGameObject<CUnitData>(object);
    if (!unit)
        return 0;
    CUnitList units;
    return units.FillUnitsInReach(unit);
}

// A second unit or facility; a second unit in the field must stand in a
// water formation.
bool HasTarget(CUnitData* unit)
{
    CMapObjectData* second = SecondUnit(unit);
    if (!second && !SecondFacility(unit))
        return false;
    auto* secondUnit = DynamicDowncast<CUnitData>(second);
    if (!secondUnit || secondUnit->IsGarrison())
        return true;
    const CJinkeiData* formation = secondUnit->GetFormation();
    return IsGameObjectValid(formation) && formation->IsWaterFormation();
}

bool InFormation(CUnitData* unit, std::initializer_list<int> indexes)
{
    for (int n : indexes) {
        if (unit->HasFormationIndex(n))
            return true;
    }
    return false;
}

bool OrderIn(CUnitData* unit, int low, int high)
{
    return unit->GetOrderCode() >= low && unit->GetOrderCode() <= high;
}

CChiikiBuildingData* RegionFacilityOf(CSquareData* square)
{
    CChiikiBuildingData* facility = IsGameObjectValid(square) ? square->GetChiikiBuilding() : nullptr;
    return IsGameObjectValid(facility) ? facility : nullptr;
}

struct RemarkRow {
    bool (*matches)(CUnitData* unit);
    Speakers speakers;
    // Rows whose unit must have someone who may speak to match at all.
    bool needsSpeaker;
    // The second object of the text; null when the row names none.
    CGameData* (*second)(CUnitData* unit);
    // The remark is dropped when the second object is missing.
    bool secondRequired;
    DWORD (*message)(CUnitData* unit, CGameData* second);
};

template <DWORD N> DWORD Fixed(CUnitData*, CGameData*)
{
    return N;
}

const RemarkRow kRemarkRows[] = {
    // 1: shaken
    {[](CUnitData* u) {
         return u->GetState() >= CUnitData::kStateNoFormation && u->GetState() <= CUnitData::kStateRouted;
     },
        Speakers::kNotCautious, false, nullptr, false, Fixed<11321>},
    // 2: before a city facility
    {[](CUnitData* u) {
         CChiikiBuildingData* facility = SecondFacility(u);
         return u->IsEngaged() && facility && facility->IsCityFacility();
     },
        Speakers::kNotCautious, true, [](CUnitData* u) -> CGameData* { return SecondFacility(u); }, true, Fixed<11339>},
    // 3..8: by formation
    {[](CUnitData* u) { return u->IsEngaged() && u->HasFormationIndex(9) && SecondFacility(u); },
        Speakers::kNotCautious, true, [](CUnitData* u) -> CGameData* { return SecondFacility(u); }, true, Fixed<11133>},
    {[](CUnitData* u) { return u->IsEngaged() && u->HasFormationIndex(8) && HasTarget(u); }, Speakers::kNotCautious,
        true, nullptr, false, Fixed<11140>},
    {[](CUnitData* u) { return u->IsEngaged() && u->HasFormationIndex(10) && HasTarget(u); }, Speakers::kNotCautious,
        true, nullptr, false, Fixed<11147>},
    {[](CUnitData* u) { return u->IsEngaged() && u->HasFormationIndex(11) && SecondFacility(u) != nullptr; },
        Speakers::kNotCautious, true, nullptr, false, Fixed<11154>},
    {[](CUnitData* u) {
         return u->IsEngaged() && InFormation(u, {20, 22, 23}) && HasTarget(u);
     },
        Speakers::kNotCautious, true, SecondLeader, true, Fixed<11161>},
    {[](CUnitData* u) { return u->IsEngaged() && u->HasFormationIndex(21) && HasTarget(u); }, Speakers::kNotCautious,
        true, SecondLeader, true, Fixed<11168>},
    // 9: a garrison under attack
    {[](CUnitData* u) { return u->IsEngaged() && u->IsGarrison() && SecondUnit(u); }, Speakers::kAll, false,
        SecondLeader, true, Fixed<11175>},
    // 10: the bold, face to face
    {[](CUnitData* u) { return u->IsEngaged() && SecondUnit(u) && IsWithinReach(u, SecondUnit(u)); }, Speakers::kBold,
        true, SecondLeader, true, Fixed<11184>},
    // 11, 12: a melee around the unit or its target
    {[](CUnitData* u) { return u->IsEngaged() && CountInReach(u) > 1; }, Speakers::kAll, false, SecondLeader, true,
        Fixed<11190>},
    {[](CUnitData* u) { return u->IsEngaged() && SecondUnit(u) && CountInReach(SecondUnit(u)) > 1; }, Speakers::kAll,
        false, SecondLeader, true, Fixed<11199>},
    // 13, 14: by strength against the target
    {[](CUnitData* u) {
         CMapObjectData* s = SecondUnit(u);
         return u->IsEngaged() && s && u->GetTroops() >= 2 * s->GetTroops() && u->GetTroops() >= 3000;
     },
        Speakers::kAll, false, SecondLeader, true, Fixed<11208>},
    {[](CUnitData* u) {
         CMapObjectData* s = SecondUnit(u);
         return u->IsEngaged() && s && u->GetTroops() < 2 * s->GetTroops() && u->GetTroops() >= 3000;
     },
        Speakers::kAll, false, SecondLeader, true, Fixed<11217>},
    // 15, 16: out of reach of the target, within reach of it
    {[](CUnitData* u) { return u->IsEngaged() && SecondUnit(u) && !IsWithinReach(u, SecondUnit(u)); },
        Speakers::kNotCautious, false, SecondLeader, true, Fixed<11226>},
    {[](CUnitData* u) { return u->IsEngaged() && SecondUnit(u) && IsWithinReach(u, SecondUnit(u)); },
        Speakers::kNotCautious, false, SecondLeader, true, Fixed<11233>},
    // 17: idle in the field with low morale
    {[](CUnitData* u) { return !u->IsGarrison() && !u->IsAgent() && !u->IsEngaged() && u->GetMorale() <= 40; },
        Speakers::kAll, false, nullptr, false, Fixed<11240>},
    // 18: on the way to attack
    {[](CUnitData* u) { return !u->IsEngaged() && u->GetOrderCode() == 38; }, Speakers::kAll, false, nullptr, false,
        Fixed<11249>},
    // 19: on the march or on the way to field works
    {[](CUnitData* u) { return !u->IsEngaged() && !u->TestFlags(CUnitData::kFlagBuilding) && OrderIn(u, 39, 51); },
        Speakers::kAll, false,
        [](CUnitData* u) -> CGameData* {
            CChiikiBuildingData* facility = u->GetOrderObjectFacility();
            return IsGameObjectValid(facility) ? facility : RegionFacilityOf(u->GetOrderObjectSquare());
        },
        false, Fixed<11258>},
    // 20: building; the remark follows the state of the works
    {[](CUnitData* u) { return u->TestFlags(CUnitData::kFlagBuilding) && OrderIn(u, 40, 50); }, Speakers::kAll, false,
        [](CUnitData* u) -> CGameData* { return RegionFacilityOf(u->GetSquare()); }, true,
        [](CUnitData*, CGameData* second) -> DWORD {
            auto* facility = static_cast<CChiikiBuildingData*>(second);
            return facility->GetDurability() < 2 * facility->GetMaxDurability() / 3 ? 11276 : 11267;
        }},
};

bool IsMarked(const CGameData* unit)
{
    return unit->GetWorkValue() == kSpokenTodayMark;
}

} // namespace

void CDailyPassTask::SpeakRemarks()
{
    CUnitList all;
    all.FillAll();
    ClearUnitMarks(all);
    CPersonList speakers;
    for (const RemarkRow& row : kRemarkRows) {
        CUnitList listed;
        for (auto pos = all.GetHeadPosition(); pos;) {
            auto* unit = static_cast<CUnitData*>(CUnitList::GetNext(pos));
            if (IsMarked(unit) || !row.matches(unit))
                continue;
            if (row.needsSpeaker && CollectSpeakers(unit, row.speakers, speakers) == 0)
                continue;
            listed.Add(unit);
        }
        MarkUnitsSpoken(listed);
        for (auto pos = listed.GetHeadPosition(); pos;) {
            auto* unit = static_cast<CUnitData*>(CUnitList::GetNext(pos));
            if (CollectSpeakers(unit, row.speakers, speakers) == 0 || !kakuritsu(kRemarkChance, 11, 1))
                continue;
            auto* speaker = static_cast<CPersonData*>(speakers.GetRandom());
            CGameData* second = row.second ? row.second(unit) : nullptr;
            if (row.secondRequired && !second)
                continue;
            CForceData* force = speaker->GetForce();
            const int colour = IsGameObjectValid(force) ? force->GetColor() : -1;
            const DWORD message = row.message(unit, second);
            GetDisplayRequests().QueueMapMessage(
                second ? DisplayText(message, {speaker, second}) : DisplayText(message, {speaker}), speaker, unit,
                colour, 0, -1);
        }
    }
    ClearUnitMarks(all);
}
