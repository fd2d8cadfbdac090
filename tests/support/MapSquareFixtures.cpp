/*
 * Gives map squares chosen fields by writing them in the scenario's byte form and loading that, so
 * a test's square goes through the loader's own code.
 */
#include "tests/support/MapSquareFixtures.h"

#include "world/records/ByteCursor.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

void SetSquareFields(int x, int y, const SquareFields& f)
{
    // On a map 20 wide, square (3, 2) has index 2 * 20 + 3 = 43.
    const int index = y * GetMapWidth() + x;
    BYTE form[CSquareData::kFormSize] = {};
    ByteCursor out(static_cast<void*>(form), sizeof form);
    // The fields have no labels in the form; their place depends on the order of these writes
    // alone.
    WriteUInt16(out, static_cast<DWORD>(index));
    WriteUInt16(out, f.flags);
    // The mask turns -1, no region, into 0xFFFF.
    WriteUInt16(out, static_cast<DWORD>(f.region) & 0xFFFF);
    WriteByte(out, static_cast<DWORD>(f.variant));
    WriteByte(out, static_cast<DWORD>(f.connection));
    WriteByte(out, static_cast<DWORD>(f.height));
    WriteByte(out, static_cast<DWORD>(f.terrain));
    WriteByte(out, static_cast<DWORD>(f.slope));
    WriteByte(out, 0);
    WriteByte(out, static_cast<DWORD>(f.bridge));
    WriteByte(out, f.marks);
    ByteCursor in(static_cast<const void*>(form), sizeof form);
    GetSquareByIndex(index)->LoadFromScenario(&in, index);
}

void FillMapSquares(const SquareFields& fields)
{
    for (int y = 0; y < GetMapHeight(); ++y)
        for (int x = 0; x < GetMapWidth(); ++x)
            SetSquareFields(x, y, fields);
}
