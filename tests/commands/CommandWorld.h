// A small world for the executors: the player's force A with its ruler and
// three officers in city 0, a second force B in city 1, a host task to run
// executors under, and the display recorded.
#pragma once

#include <list>
#include <string>

#include "platform/dovaded/Dovaded.h"
#include "tests/game/TaskProbe.h"
#include "tests/support/FixedRolls.h"
#include "world/search/GameDataAround.h"
#include "tests/support/RulesWorld.h"
#include "world/lists/MapLists.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/UnitData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldStore.h"

class CommandWorldTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        // Items and titles reach the persons through the store's links.
        InstallStoreReferenceLinks();
        forceA = NewForce(0, NewPerson(0, kPersonRuler, nullptr));
        forceB = NewForce(1, NewPerson(1, kPersonRuler, nullptr));
        forceA->SetPlayerControlled(true);
        cityA = NewCity(0, forceA, 2, 2);
        cityB = NewCity(1, forceB, 17, 13);
        rulerA = NewPerson(0, kPersonRuler, &cityA->GetGarrison());
        rulerB = NewPerson(1, kPersonRuler, &cityB->GetGarrison());
        for (int i = 0; i < 3; ++i)
            officers[i] = NewPerson(2 + i, kPersonOfficer, &cityA->GetGarrison());
        forceA->SetFunds(10000);
        forceA->SetProvisions(10000);
    }
    void TearDown() override
    {
        delete host;
        SetReferenceLinks(nullptr);
        RulesWorldTest::TearDown();
    }

    // Runs the task as the host's child until control is back with the host
    // (at most a hundred steps).
    void RunAsChild(CTask* child)
    {
        host->onStep = [child, started = false](CProbeTask& self) mutable {
            if (!started) {
                self.SetNext(child, TRUE);
                started = true;
            }
        };
        host->RunStep();
        for (int step = 0; step < 100 && (step == 0 || host->GetChild()); ++step)
            host->RunStep();
    }
    // An item lying in the city, held by nobody.
    static CItemData* LayItem(int index, CCityData* city)
    {
        CItemData* item = GetItemByIndex(index);
        item->Clear();
        item->SetIndex(index);
        item->SetState(CItemData::kStateAtPlace);
        item->SetLocation(city->GetIndex());
        return item;
    }
    // The person left the agent and walks home in a unit on a recall (37).
    static bool IsGoingHome(CPersonData* person, CUnitData* agent)
    {
        CUnitData* unit = person->GetUnitData();
        return unit && unit != agent && unit->GetOrderCode() == 37;
    }
    // The map's west half is city A's region, the east half the other
    // city's (B's by default): the two cities are around each other.
    void BorderCities() { BorderCities(cityB); }
    void BorderCities(CCityData* east)
    {
        for (int y = 0; y < kMapHeight; ++y)
            for (int x = 0; x < kMapWidth; ++x)
                ShapeSquare(x, y, 1, 3, x < kMapWidth / 2 ? cityA->GetId() : east->GetId());
        CCityAround::MarkStale(true);
        CChiikiBuildingAround::MarkStale(true);
    }
    // Force A's strategist, new in city A.
    CPersonData* AppointStrategist(int index)
    {
        CPersonData* strategist = NewPerson(index, kPersonStrategist, &cityA->GetGarrison());
        forceA->SetStrategist(strategist);
        return strategist;
    }
    static void SetAbility(CPersonData* person, int ability, int value)
    {
        person->SetBaseAbility(ability, value);
        person->RecalcAbilities();
    }
    static void SetIntelligence(CPersonData* person, int value) { SetAbility(person, kAbilityIntelligence, value); }
    // Lists that live as long as the test.
    CCityList& ListOfCities(std::initializer_list<CCityData*> cities)
    {
        CCityList& list = m_cityLists.emplace_back();
        for (CCityData* c : cities)
            list.Add(c);
        return list;
    }
    CPersonList& ListOf(std::initializer_list<CPersonData*> persons)
    {
        CPersonList& list = m_personLists.emplace_back();
        for (CPersonData* p : persons)
            list.Add(p);
        return list;
    }

    TaskJournal journal;
    CProbeTask* host = nullptr;
    CForceData* forceA = nullptr;
    CForceData* forceB = nullptr;
    CCityData* cityA = nullptr;
    CCityData* cityB = nullptr;
    CPersonData* rulerA = nullptr;
    CPersonData* rulerB = nullptr;
    CPersonData* officers[3] = {};

private:
    std::list<CCityList> m_cityLists;
    std::list<CPersonList> m_personLists;
};
