// A thousand seeded random steps of the unit rules, and a thousand of the
// force, facility and person rules, on one small world each: after every
// step each person stands in exactly one list of one unit and each force's
// city and unit lists match the records' corps.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/RulesWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kSteps = 1000;

// Builds a small world that is dense enough for the rules to collide, and offers random choices
// over its live records. The tests look the records up anew for each choice, since one step may
// destroy what the step before it used.
class RandomRulesTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        // Two generators are seeded here, the one behind game_srand and the fixture's own, which
        // picks the steps. Setting RULES_SEED gives both the same number and replays a chosen run.
        // Without it each has a fixed seed, so an ordinary run repeats as well.
        const char* seed = getenv("RULES_SEED");
        game_srand(seed ? atoi(seed) : 20240611);
        random.seed(seed ? atoi(seed) : 1234);
        // Four forces, the first the player's with a corps; eight cities,
        // six buildings; persons in the garrisons; a few field units.
        const int places[8][2] = {{2, 2}, {8, 2}, {15, 3}, {3, 9}, {10, 8}, {17, 12}, {5, 14}, {13, 14}};
        for (int f = 0; f < 4; ++f) {
            // The rulers start without a unit because there is no city yet. A force needs its
            // ruler and a city needs its owner, so the order is person, force, city, and only then
            // the ruler's place in a garrison.
            CPersonData* ruler = NewPerson(f, kPersonRuler, nullptr, 70, 70);
            forces.push_back(NewForce(f, ruler));
        }
        forces[0]->SetPlayerControlled(true);
        for (int c = 0; c < 8; ++c) {
            // The remainder gives each force two cities: force 0 owns cities 0 and 4, force 1 owns
            // 1 and 5, and so on.
            CForceData* owner = forces[c % 4];
            cities.push_back(NewCity(c, owner, places[c][0], places[c][1], 8000));
        }
        // The same four person numbers are used again, now with the garrison of each force's first
        // city.
        for (int f = 0; f < 4; ++f)
            NewPerson(f, kPersonRuler, &cities[f]->GetGarrison(), 70, 70);
        // Visits each pair once. Forces next to each other in number get 20 and the other pairs
        // 60, so 0 and 1 have 20 while 0 and 2 have 60.
        for (int f = 0; f < 4; ++f)
            for (int g = f + 1; g < 4; ++g)
                forces[f]->SetFriendshipWith(forces[g], g == f + 1 ? 20 : 60);
        const int kinds[6] = {7, 7, 8, 9, 6, 1};
        for (int b = 0; b < 6; ++b) {
            CCityData* owner = cities[b];
            buildings.push_back(NewBuilding(b, kinds[b], owner->GetCorps(), owner, places[b][0] + 1, places[b][1] + 1, 2000));
        }
        // Numbers start at 10, clear of the rulers. The eight cities take 10 to 41, with three
        // officers and one free person each. The two last figures stay between 30 and 89: person
        // 11 gets 41 and 47.
        int person = 10;
        for (CCityData* city : cities)
            for (int i = 0; i < 4; ++i, ++person)
                NewPerson(person, i == 3 ? kPersonFree : kPersonOfficer, &city->GetGarrison(), 30 + person % 60,
                    30 + (person * 7) % 60);
        for (int u = 0; u < 6; ++u) {
            CCityData* base = cities[u];
            // The leader is made without a unit and handed to NewFieldUnit, so he never stands in
            // a garrison list as well. These six take the numbers 42 to 47.
            CPersonData* leader = NewPerson(person++, kPersonOfficer, nullptr, 40 + u * 5, 50);
            NewFieldUnit(u, base->GetCorps(), base, base->GetSquarePosition().x + 1, base->GetSquarePosition().y, 3000 + 1000 * u, 60, {leader});
        }
        // City 4 belongs to force 0, so its garrison can supply the commander and the city itself
        // can pass to the new corps in slot 4.
        CPersonData* commander = NewPerson(person++, kPersonOfficer, &cities[4]->GetGarrison());
        CForceData* corps = GetForceByIndex(4);
        corps->Clear();
        corps->SetIndex(4);
        CChiikiBuildingList held;
        held.Add(cities[4]);
        corps->FormCorps(forces[0], commander, held, 0, 0xFFFFFFFFu, 10000, 10000);
        // The starting world must already keep both rules, or a later failure would be blamed on a
        // step. A fatal failure in SetUp also stops the test body from running.
        ASSERT_TRUE(PersonsStandInOneList());
        ASSERT_TRUE(ForceListsMatchCorps());
    }

    // Gives 0 to n - 1. The guard returns 0 for an empty range, where the remainder would divide
    // by zero.
    int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }

    std::vector<CUnitData*> ValidFieldUnits()
    {
        std::vector<CUnitData*> units;
        for (int i = 0; i < kUnitCount; ++i)
            if (GetUnitByIndex(i)->IsValid())
                units.push_back(GetUnitByIndex(i));
        return units;
    }
    std::vector<CChiikiBuildingData*> ValidFacilities()
    {
        std::vector<CChiikiBuildingData*> list;
        // Map ids below the first unit cover the facilities. An id without a record and a vacant
        // facility are both left out.
        for (int id = 0; id < kMapObjectFirstUnit; ++id)
            if (CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id); facility && !facility->IsVacant())
                list.push_back(facility);
        return list;
    }
    std::vector<CForceData*> ValidForces()
    {
        std::vector<CForceData*> list;
        for (int i = 0; i < kForceCount; ++i)
            if (GetForceByIndex(i)->IsValid())
                list.push_back(GetForceByIndex(i));
        return list;
    }
    // Both ends are included, so a call with the same status twice asks for that status alone.
    // Wider calls depend on the order of the status values.
    std::vector<CPersonData*> PersonsOfStatus(int low, int high)
    {
        std::vector<CPersonData*> list;
        for (int i = 0; i < kPersonCount; ++i) {
            CPersonData* person = GetPersonByIndex(i);
            if (person->IsValid() && person->GetStatus() >= low && person->GetStatus() <= high)
                list.push_back(person);
        }
        return list;
    }
    // Answers null for an empty list. The steps empty these lists in the course of a run, so
    // callers test the result or pass it on where null is allowed.
    template <class T> T* Any(const std::vector<T*>& list) { return list.empty() ? nullptr : list[Pick(static_cast<int>(list.size()))]; }

    // One time in five there is no victor. Of the remaining 80 percent, 70 percent are field
    // units, which is 56 in a hundred, and the last 24 are the unit of a facility. An empty list
    // also gives null.
    CMapObjectData* AnyVictor()
    {
        if (Chance(20))
            return nullptr;
        if (Chance(70))
            return Any(ValidFieldUnits());
        CChiikiBuildingData* facility = Any(ValidFacilities());
        return facility ? facility->GetUnit() : nullptr;
    }

    // Forms a field unit out of a garrison's members.
    void FormUnit()
    {
        CChiikiBuildingData* base = Any(ValidFacilities());
        CUnitData* record = FindFreeUnitSlot();
        if (!base || !record || !base->GetGarrison().HasMembers())
            return;
        CPersonList persons;
        persons.Add(base->GetGarrison().GetMemberList().GetTail());
        // Index 1 is taken only when there are more than two members. With exactly two it would be
        // the tail, and the same person would be listed twice.
        if (Chance(50) && base->GetGarrison().GetMemberCount() > 2)
            persons.Add(base->GetGarrison().GetMemberList().GetAtIndex(1));
        const POINT at = base->GetSquarePosition();
        // The unit starts one square to the right of its base, held to the last column at the
        // map's edge. Its size is between 1000 and 8999.
        record->Form(base->GetCorps(), base, persons, GetSquareAtXY(min(at.x + 1, kMapWidth - 1), at.y), Pick(12),
            1000 + Pick(8000));
        record->SetOrderCode(38, TRUE);
        record->SetFlags(TRUE, CUnitData::kFlagOnField);
    }

    std::mt19937 random {1234};
    // These lists serve the set-up alone. The tests ask the Valid functions instead, as forces and
    // facilities change hands or disappear along the way.
    std::vector<CForceData*> forces;
    std::vector<CCityData*> cities;
    std::vector<CBuildingData*> buildings;
};

// A macro and not a function, because ASSERT_TRUE returns from the function it stands in. In a
// helper it would leave the helper only and the run would go on with a broken world. The loop
// around it makes the macro a single statement.
#define CHECK_WORLD(step, what)                                                                                        \
    do {                                                                                                               \
        ASSERT_TRUE(PersonsStandInOneList()) << "step " << (step) << ": " << (what);                                   \
        ASSERT_TRUE(ForceListsMatchCorps()) << "step " << (step) << ": " << (what);                                    \
    } while (false)

TEST_F(RandomRulesTest, AThousandUnitStepsKeepEveryPersonInOneList)
{
    for (int step = 0; step < kSteps; ++step) {
        // Eight operations, with 7 falling to the default label. The unit is drawn for every step
        // and is null once none is left, so the cases test it before use.
        const int op = Pick(8);
        CUnitData* unit = Any(ValidFieldUnits());
        std::string what;
        switch (op) {
        case 0:
            what = "form";
            FormUnit();
            break;
        case 1:
            what = "march";
            if (unit)
                if (CChiikiBuildingData* target = Any(ValidFacilities()))
                    unit->MarchTo(target, Chance(50));
            break;
        case 2:
            what = "damage";
            if (unit)
                unit->TakeDamage(Pick(4000), AnyVictor(), 0, true);
            break;
        case 3: {
            what = "destroy";
            if (!unit)
                break;
            const bool forced = Chance(50);
            CMapObjectData* victor = AnyVictor();
            const bool report = Chance(50);
            unit->CheckDestroyed(forced, victor, nullptr, report);
            break;
        }
        case 4:
            what = "enter garrison";
            if (unit && unit->GetBase())
                unit->GetBase()->ReceiveUnit(unit, Chance(50));
            break;
        case 5:
            what = "scatter";
            if (unit)
                unit->ScatterMembers(AnyVictor());
            break;
        case 6: {
            what = "release";
            CChiikiBuildingData* facility = Any(ValidFacilities());
            // Captives can sit in a garrison as well as in a field unit, so about half the draws
            // use a facility's garrison when there is one.
            CUnitData* holder = Chance(50) && facility ? &facility->GetGarrison() : unit;
            if (holder)
                holder->ReleaseCaptives(AnyVictor(), Chance(30) ? Any(ValidForces()) : nullptr);
            break;
        }
        default:
            what = "change corps";
            // The draw is over all live forces, so it may give the unit the corps it already has.
            // That case must keep the lists whole too.
            if (unit)
                unit->TransferToCorps(Any(ValidForces()), true, nullptr);
            break;
        }
        CHECK_WORLD(step, what);
    }
}

TEST_F(RandomRulesTest, AThousandForceAndPersonStepsKeepTheWorldWhole)
{
    for (int step = 0; step < kSteps; ++step) {
        const int op = Pick(7);
        std::string what;
        switch (op) {
        case 0: {
            what = "capture";
            CChiikiBuildingData* facility = Any(ValidFacilities());
            CUnitData* attacker = Any(ValidFieldUnits());
            if (facility && attacker && !attacker->IsAgent())
                facility->CaptureFacility(attacker, Chance(30));
            break;
        }
        case 1:
            what = "destroy force";
            // One draw in ten of one step in seven, about 14 times in a thousand steps. More often
            // would soon leave no forces for the other cases. The second draw may name the same
            // force as the first.
            if (Chance(10))
                if (CForceData* force = Any(ValidForces()))
                    force->DestroyForce(Any(ValidForces()), nullptr);
            break;
        case 2: {
            what = "found";
            CPersonData* person = Any(PersonsOfStatus(kPersonFree, kPersonFree));
            CChiikiBuildingData* facility = Any(ValidFacilities());
            // Two ways to found a force. Half the time a free person takes a random facility;
            // otherwise he founds at the base of the unit he stands in, with an empty list of
            // followers.
            if (person && facility && Chance(50))
                FoundForceAtFreeSlot(person, facility, 0);
            else if (person && person->GetUnitData())
                FoundForceWithFollowers(person, person->GetUnitData()->GetBase(), CPersonList());
            break;
        }
        case 3: {
            what = "death";
            if (CPersonData* person = Any(PersonsOfStatus(kPersonRuler, kPersonHidden)))
                person->Die(true, Chance(50), false);
            break;
        }
        case 4: {
            what = "capture person";
            CPersonData* person = Any(PersonsOfStatus(kPersonRuler, kPersonFree));
            CChiikiBuildingData* facility = Any(ValidFacilities());
            if (person && facility)
                person->BecomeCaptive(facility, true);
            break;
        }
        case 5: {
            what = "dispose of captive";
            CPersonData* captive = Any(PersonsOfStatus(kPersonCaptive, kPersonCaptive));
            CUnitData* holder = captive ? captive->GetUnitData() : nullptr;
            CForceData* captor = holder ? holder->GetForce() : nullptr;
            // A captive's holder may be without a live force, and then nobody can decide about him
            // and the step does nothing.
            if (IsGameObjectValid(captor)) {
                // The answer, 0 to 2, is queued before the call so that it is there if the rules
                // ask how to treat the captive.
                dialogs.treatments.push_back(Pick(3));
                captor->DisposeOfCaptive(captive, captive->GetHomeCorps());
            }
            break;
        }
        default: {
            what = "release captives";
            CChiikiBuildingData* facility = Any(ValidFacilities());
            if (facility)
                facility->GetGarrison().ReleaseCaptives(AnyVictor(), nullptr);
            // Puts a unit back into the field, because the capture step needs an attacker and
            // other steps use units up.
            FormUnit();
            break;
        }
        }
        CHECK_WORLD(step, what);
        // The world is checked before and after the rulers are updated, so a failure tells whether
        // the step or the update broke it.
        UpdateAllForceRulers();
        CHECK_WORLD(step, "rulers");
    }
}

} // namespace
