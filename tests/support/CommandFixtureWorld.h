// The world the command tests share: the player's force with a corps, an
// enemy force, a coalition leader and member, a city of the player with one
// facility of every type 1..10 around it, a vacant slot and a facility under
// construction, and units on the map with flag bit 3 alone, with bit 20 (a
// works unit) and with bits 20 and 21 (a transport), and one without bit 3.
#pragma once

#include "tests/support/RulesWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/UnitData.h"
#include "world/store/StoreReferenceLinks.h"

class CommandFixtureWorld : public RulesWorldTest {
protected:
    // The fixed-building kind of each facility type 1..10.
    static constexpr int kKindOfType[11] = {0, 1, 2, 6, 7, 8, 9, 10, 12, 14, 16};
    static constexpr DWORD kWorksUnitFlag = CUnitData::kFlagSentOutA; // bit 20
    static constexpr DWORD kTransportUnitFlag = CUnitData::kFlagSentOutB; // bit 21

    void SetUp() override
    {
        RulesWorldTest::SetUp();
        // Dates, titles and items reach the records through the store's links.
        InstallStoreReferenceLinks();
        player = NewForce(0, NewPerson(0, kPersonRuler, nullptr));
        enemy = NewForce(1, NewPerson(1, kPersonRuler, nullptr));
        leader = NewForce(2, NewPerson(2, kPersonRuler, nullptr));
        member = NewForce(3, NewPerson(3, kPersonRuler, nullptr));
        corps = NewForce(4, NewPerson(4, kPersonCommander, nullptr), player);
        player->SetPlayerControlled(true);
        leader->SetCoalitionLeader(true);
        member->SetCoalitionMember(true);
        city = NewCity(0, player, 2, 2);
        enemyCity = NewCity(1, enemy, 17, 10);
        ruler = NewPerson(0, kPersonRuler, &city->GetGarrison());
        NewPerson(1, kPersonRuler, &enemyCity->GetGarrison());
        officer = NewPerson(5, kPersonOfficer, &city->GetGarrison());
        for (int type = 1; type <= 10; ++type)
            facilities[type] = NewBuilding(type, kKindOfType[type], player, city, type, 5);
        vacant = GetBuildingByIndex(11);
        vacant->SetOwningCity(city);
        vacant->MoveToSquareXY(11, 5);
        building = NewBuilding(12, kKindOfType[3], player, city, 12, 5);
        building->SetUnderConstruction(true);
        fieldUnit = NewFieldUnit(0, player, city, 3, 7, 1000, 60, {NewPerson(6, kPersonOfficer, nullptr)});
        worksUnit = NewFieldUnit(1, player, city, 4, 7, 1000, 60, {NewPerson(7, kPersonOfficer, nullptr)});
        worksUnit->SetFlag(kWorksUnitFlag, TRUE);
        transportUnit = NewFieldUnit(2, player, city, 5, 7, 1000, 60, {NewPerson(8, kPersonOfficer, nullptr)});
        transportUnit->SetFlag(kTransportUnitFlag, TRUE);
        hiddenUnit = NewFieldUnit(3, player, city, 6, 7, 1000, 60, {NewPerson(9, kPersonOfficer, nullptr)});
        hiddenUnit->SetFlag(CUnitData::kFlagOnField, FALSE);
    }
    void TearDown() override
    {
        SetReferenceLinks(nullptr);
        RulesWorldTest::TearDown();
    }

    CForceData* player = nullptr;
    CForceData* enemy = nullptr;
    CForceData* leader = nullptr; // of the coalition
    CForceData* member = nullptr;
    CForceData* corps = nullptr; // the player's second corps
    CCityData* city = nullptr;
    CCityData* enemyCity = nullptr;
    CPersonData* ruler = nullptr;
    CPersonData* officer = nullptr;
    CBuildingData* facilities[11] = {}; // by facility type 1..10
    CBuildingData* vacant = nullptr;
    CBuildingData* building = nullptr; // under construction
    CUnitData* fieldUnit = nullptr; // bit 3
    CUnitData* worksUnit = nullptr; // bits 3 and 20
    CUnitData* transportUnit = nullptr; // bits 3, 20 and 21
    CUnitData* hiddenUnit = nullptr; // no bit 3
};
