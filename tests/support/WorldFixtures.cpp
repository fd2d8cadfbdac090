/*
 * Puts the shared map squares and the map record source into a known state for a test, and resets
 * them when the fixture goes.
 */
#include "tests/support/WorldFixtures.h"

#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"

namespace {
void ClearAllSquares()
{
    for (int i = 0; i < kSquareCount; ++i)
        GetSquareByIndex(i)->Clear();
}
} // namespace

ScopedWorldMap::ScopedWorldMap(int width, int height)
{
    SetMapSize(1, 1);
    ClearAllSquares();
    m_accepted = SetMapSize(width, height) != 0;
}

ScopedWorldMap::~ScopedWorldMap()
{
    SetMapSize(1, 1);
    ClearAllSquares();
}

void PrepareAllSquares()
{
    for (int i = 0; i < kSquareCount; ++i) {
        CSquareData* square = GetSquareByIndex(i);
        square->Clear();
        square->SetIndex(i);
    }
}

FakeMapRecordTables::FakeMapRecordTables()
{
    SetMapRecordTables(this);
}

FakeMapRecordTables::~FakeMapRecordTables()
{
    // Installs null, not the source set before, so an outer instance does not come back.
    SetMapRecordTables(nullptr);
}
