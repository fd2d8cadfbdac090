// A small world for the computer player's tests: the rules' test world with
// the store's reference links, a seeded generator, a root task to run a
// computer task under (the turn tests' host), and helpers that make computer forces and corps, each
// with a leader in a city of its own.
#pragma once

#include "platform/dovaded/Dovaded.h"
#include "tests/commands/CommandWorld.h" // FixedRolls
#include "tests/game/TurnWorld.h" // CHostTask
#include "tests/support/RulesWorld.h"
#include "world/records/AreaData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/ReferenceLinks.h"
#include "world/search/MapCaches.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldStore.h"

class AiWorldTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        InstallStoreReferenceLinks();
        m_seed = game_grand();
        game_srand(20261215);
        GetWorldHeader().startDayCount = 0;
        GetWorldHeader().scenarioKind = 0;
        GetGameProgress().SetDifficulty(1);
        SetDay(450);
    }
    void TearDown() override
    {
        delete host;
        game_srand(m_seed);
        GetWorldHeader().scenarioKind = 0;
        SetReferenceLinks(nullptr);
        RulesWorldTest::TearDown();
    }

    static void SetDay(int day) { GetGameProgress().SetDayCount(day); }

    // A force record (main null: a main force) whose leader has person
    // index 100 + index and stands in city index, at square (index, 1).
    CForceData* MakeForce(int index, CForceData* main = nullptr)
    {
        CCityData* city = NewCity(index, nullptr, index % 20, 1 + index / 20);
        CPersonData* leader = NewPerson(100 + index, main ? kPersonOfficer : kPersonRuler, &city->GetGarrison());
        CForceData* force = NewForce(index, leader, main);
        force->AddCity(city);
        return force;
    }
    // The city's agriculture and commerce at the given percent of caps of
    // 1000, its public order at order.
    static void SetDevelopment(CCityData* city, int percent, int order)
    {
        city->SetMaxAgriculture(1000);
        city->SetMaxCommerce(1000);
        city->SetAgriculture(percent * 10);
        city->SetCommerce(percent * 10);
        city->SetPopularSupport(order);
    }
    static void SetPolicyKind(CForceData* force, int kind, int target = -1)
    {
        CPolicyWord word(force->GetSpareWord());
        word.SetPolicy(kind, target);
        force->SetSpareWord(word.GetWord());
    }
    static int PolicyKind(const CForceData* force) { return CPolicyWord(force->GetSpareWord()).GetPolicyKind(); }
    static CPolicyWord Word(const CGameData* record) { return CPolicyWord(record->GetSpareWord()); }

    CHostTask* host = new CHostTask;

private:
    int m_seed = 0;
};

// The same with the map's caches installed, and cities given regions on the
// map so that the adjacency and frontier searches see them.
class AiMapWorldTest : public AiWorldTest {
protected:
    void SetUp() override
    {
        AiWorldTest::SetUp();
        InstallMapCaches();
    }
    void TearDown() override
    {
        ReleaseMapCaches();
        AiWorldTest::TearDown();
    }
    // The region of the facility (map id) over the squares x0..x0+4,
    // y0..y0+2; a city's region puts it in area 0.
    void ShapeRegion(int mapId, int x0, int y0)
    {
        for (int y = y0; y < y0 + 3; ++y)
            for (int x = x0; x < x0 + 5; ++x)
                ShapeSquare(x, y, 1, 2, mapId);
        if (mapId < kCityCount) {
            CAreaData* area = GetAreaByIndex(0);
            area->SetIndex(0);
            GetCityByIndex(mapId)->SetArea(area);
        }
        InvalidateAllMapCaches();
    }
};
