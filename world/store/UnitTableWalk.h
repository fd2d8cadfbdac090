// The walk over the valid units of the world's unit table.
#pragma once

#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

// Calls step(unit) for every valid unit, in table order. The unit table is
// one array that lives for the whole run: it is walked by address rather
// than looked up slot by slot (the whole-world passes walk it often, and a
// lookup is a call with its own range test).
template <class Step> void ForEachValidUnit(Step step)
{
    CUnitData* const units = GetUnitByIndex(0);
    for (int i = 0; i < kUnitCount; ++i)
        if (units[i].IsValid())
            step(units[i]);
}

// Whether test(unit) holds for a valid unit, walking in table order and
// stopping at the first that passes.
template <class Test> bool AnyValidUnit(Test test)
{
    CUnitData* const units = GetUnitByIndex(0);
    for (int i = 0; i < kUnitCount; ++i)
        if (units[i].IsValid() && test(units[i]))
            return true;
    return false;
}
