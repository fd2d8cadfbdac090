// Fixtures for tests of the world: a map size that is put back afterwards,
// squares prepared as the scenario loader would leave them, and a table
// source for the map records (cities, buildings, units).
#pragma once

#include <map>

#include "world/records/MapObjectData.h"
#include "world/store/WorldStore.h"

// Sets the map size for the test and puts 1 x 1 back at the end; every
// square of the table is cleared both times.
class ScopedWorldMap {
public:
    ScopedWorldMap(int width, int height);
    ~ScopedWorldMap();
    ScopedWorldMap(const ScopedWorldMap&) = delete;
    ScopedWorldMap& operator=(const ScopedWorldMap&) = delete;

    bool Accepted() const { return m_accepted; }

private:
    bool m_accepted;
};

// Gives every square of the table its kind and index (the state after a
// scenario was read with all fields zero).
void PrepareAllSquares();

// A map record source that answers the records a test placed in it; it
// installs itself for its lifetime.
class FakeMapRecordTables : public IMapRecordTables {
public:
    FakeMapRecordTables();
    ~FakeMapRecordTables() override;
    FakeMapRecordTables(const FakeMapRecordTables&) = delete;
    FakeMapRecordTables& operator=(const FakeMapRecordTables&) = delete;

    std::map<int, CMapObjectData*> cities;
    std::map<int, CMapObjectData*> buildings;
    std::map<int, CMapObjectData*> units;

    CMapObjectData* GetCityRecord(int index) override { return Find(cities, index); }
    CMapObjectData* GetBuildingRecord(int index) override { return Find(buildings, index); }
    CMapObjectData* GetUnitRecord(int index) override { return Find(units, index); }

private:
    static CMapObjectData* Find(const std::map<int, CMapObjectData*>& table, int index)
    {
        auto it = table.find(index);
        return it == table.end() ? nullptr : it->second;
    }
};
