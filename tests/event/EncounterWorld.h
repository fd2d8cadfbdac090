// The player's searcher in his own city with the locals' speaker, the rolls
// and the player's answers scripted, and one encounter run at a place.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "Event/SearchEncounters.h"
#include "game/task/Event.h"
#include "tests/event/StoryWorld.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"

// Draws answered from the front of a queue, then the rest value; each draw
// stays below its range.
class QueuedRolls : public IRandomScript {
public:
    QueuedRolls(const std::vector<int>& first, int rest)
        : values(first.begin(), first.end())
        , rest(rest)
        , m_previous(SetRandomScript(this))
    {
    }
    ~QueuedRolls() override { SetRandomScript(m_previous); }
    int Draw(int n, int, int) override
    {
        int value = rest;
        if (!values.empty()) {
            value = values.front();
            values.pop_front();
        }
        return n > 0 ? min(value, n - 1) : 0;
    }
    std::deque<int> values;
    int rest;

private:
    IRandomScript* m_previous;
};

class EncounterWorldTest : public StoryWorldTest {
protected:
    void SetUp() override
    {
        StoryWorldTest::SetUp();
        searcher = officers[0];
        NewPerson(671, kPersonNpc, nullptr);
        forceA->SetBasePrestige(60);
        SetArea(cityA, 0);
        SetToday(200, 1, 1);
    }
    static void SetArea(CCityData* city, int index)
    {
        CAreaData* area = GetAreaByIndex(index);
        area->Clear();
        area->SetIndex(index);
        city->SetArea(area);
    }
    // Force A's facility of the map id (its index + 50), owned by city A.
    CBuildingData* OwnFacility(int mapId) { return NewBuilding(mapId - 50, 1, forceA, cityA, 4, 4); }
    // The encounter of the kind runs at the place when its condition holds;
    // answers whether it ran.
    bool Meet(int kind, CGameData* place)
    {
        CTask* encounter = CreateSearchEncounter(host, kind, searcher, place);
        EXPECT_NE(encounter, nullptr) << kind;
        if (!encounter)
            return false;
        const size_t before = display.records.size();
        RunAsChild(encounter);
        return display.records.size() > before;
    }
    // The text values of the first request carrying the message.
    std::vector<std::string> TextsOf(DWORD message) const
    {
        const DisplayRecord* record = display.Find(message);
        return record ? record->texts : std::vector<std::string> {};
    }

    CPersonData* searcher = nullptr;
};
