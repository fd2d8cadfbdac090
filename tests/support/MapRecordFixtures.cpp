/*
 * Supplies message texts and a clean set of world records for tests. The text service is a member
 * of the fixture, so it is installed before SetUp and removed after TearDown. SetUp makes the map
 * before it installs and clears the record tables; TearDown empties the shared records again,
 * because they outlive the single test.
 */
#include "tests/support/MapRecordFixtures.h"

#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/SaveStamps.h"
#include "world/records/UnitData.h"
#include "world/store/MapRecordTables.h"
#include "world/store/PersonTable.h"
#include "world/store/WorldStore.h"

FakeRecordTextService::FakeRecordTextService()
{
    SetRecordTextService(this);
}

FakeRecordTextService::~FakeRecordTextService()
{
    SetRecordTextService(nullptr);
}

CString FakeRecordTextService::GetMessageText(DWORD number)
{
    for (int i = 0; i < m_count; ++i)
        if (m_entries[i].number == number)
            return m_entries[i].text;
    // A number without a text of its own still gives a distinct answer: 12 gives "M12".
    CString text;
    text.Format("M%u", static_cast<unsigned>(number));
    return text;
}

void FakeRecordTextService::Set(DWORD number, const char* text)
{
    // Setting a number again replaces its text, so a number takes up one entry at most.
    for (int i = 0; i < m_count; ++i)
        if (m_entries[i].number == number) {
            m_entries[i].text = text;
            return;
        }
    // The table holds 32 numbers; a new one beyond that is ignored and keeps its "M" answer.
    if (m_count < 32)
        m_entries[m_count++] = Entry {number, CString(text)};
}

void MapRecordTest::SetUp()
{
    m_map = new ScopedWorldMap(kMapWidth, kMapHeight);
    PrepareAllSquares();
    InstallMapRecordTables();
    ResetMapRecordTables();
    GetGameProgress().Reset();
    GetGameProgress().SetDataVersion(kWrittenSaveStamp);
    GetWorldHeader().Clear();
    for (int i = 0; i < kForceCount; ++i)
        GetForceByIndex(i)->SetIndex(i);
}

void MapRecordTest::TearDown()
{
    // The map records go back to unnumbered empty slots, as at start, so
    // that no later test meets live cities or facilities in the store.
    ResetMapRecordTables();
    for (int i = 0; i < kCityCount; ++i) {
        GetCityByIndex(i)->SetIndex(-1);
        // A garrison carries an index of its own, which must be cleared separately.
        GetCityByIndex(i)->GetGarrison().SetIndex(-1);
    }
    for (int i = 0; i < kBuildingCount; ++i) {
        GetBuildingByIndex(i)->SetIndex(-1);
        GetBuildingByIndex(i)->GetGarrison().SetIndex(-1);
    }
    for (int i = 0; i < kUnitCount; ++i)
        GetUnitByIndex(i)->SetIndex(-1);
    SetMapRecordTables(nullptr);
    GetGameProgress().Reset();
    GetWorldHeader().Clear();
    for (int i = 0; i < kForceCount; ++i) {
        GetForceByIndex(i)->SetMainForce(nullptr);
        GetForceByIndex(i)->SetFlagWord(0xF00);
        GetForceByIndex(i)->SetRuler(nullptr);
    }
    delete m_map;
    m_map = nullptr;
}

// The leader is the person with the force's own index, so forces made at different indices get
// different leaders. A null main makes a main force.
CForceData* MapRecordTest::MakeForce(int index, CForceData* main)
{
    CForceData* force = GetForceByIndex(index);
    force->SetKind(kGameDataForce);
    force->SetIndex(index);
    force->SetMainForce(main);
    force->SetRuler(GetPersonByIndex(index));  // a force slot is live only while it has a leader
    return force;
}

void MapRecordTest::SetActingForce(CForceData* force)
{
    // The old order is cleared first, which leaves this force alone in the turn order.
    GetGameProgress().ClearForceTurnOrder();
    GetGameProgress().AddForceToTurnOrder(force);
    GetGameProgress().SetVXOptions(0);
}
