// The defence planners' world: force 0 holds city 0 in the map's top left
// corner; force 1, hostile, holds city 1 far to the south east. The rest of
// the map is open plain, and travel times walk it.
#pragma once

#include "tests/ai/AiWorld.h"
#include "world/records/UnitData.h"
#include "world/search/UnitRouteSearch.h"

class DefenceWorldTest : public AiMapWorldTest {
protected:
    void SetUp() override
    {
        AiMapWorldTest::SetUp();
        InstallUnitRouteSearch();
        own = MakeForce(0);
        enemy = MakeForce(1);
        own->SetFriendshipWith(enemy, 10);
        enemy->SetFriendshipWith(own, 10);
        home = GetCityByIndex(0);
        far = GetCityByIndex(1);
        far->MoveToSquareXY(18, 14);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                ShapeSquare(x, y, 1, 2, -1);
        ShapeRegion(0, 0, 0);
        ShapeRegion(1, 15, 13);
    }
    void TearDown() override
    {
        ReleaseUnitRouteSearch();
        AiMapWorldTest::TearDown();
    }
    // A field unit of the force at (x, y), based at its city, attacking the
    // object.
    CUnitData* UnitOf(CForceData* force, int index, int x, int y, int troops, CMapObjectData* object)
    {
        CPersonData* leader = NewPerson(300 + index, kPersonOfficer, nullptr);
        CUnitData* unit = NewFieldUnit(index, force, force == own ? home : far, x, y, troops, 80, {leader}, 38);
        unit->SetOrderObjectId(object->GetIdWord());
        return unit;
    }

    CForceData* own = nullptr;
    CForceData* enemy = nullptr;
    CCityData* home = nullptr;
    CCityData* far = nullptr;
};
