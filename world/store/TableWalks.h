// The walks over the valid records of the world's unit and person tables.
#pragma once

#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

// Whether test(record) holds for a valid record of a table, walking in
// table order and stopping at the first that passes. The tables are arrays
// that live for the whole run: they are walked by address rather than looked
// up slot by slot (the whole-world passes walk them often, and a lookup is a
// call with its own range test).
template <class Record, class Test> bool AnyValidRecordIn(Record* table, int count, Test test)
{
    for (int i = 0; i < count; ++i)
        if (table[i].IsValid() && test(table[i]))
            return true;
    return false;
}

// Calls step(record) for every valid record of a table, in table order.
template <class Record, class Step> void ForEachValidRecordIn(Record* table, int count, Step step)
{
    AnyValidRecordIn(table, count, [&](Record& record) {
        step(record);
        return false;
    });
}

template <class Step> void ForEachValidUnit(Step step)
{
    ForEachValidRecordIn(GetUnitByIndex(0), kUnitCount, step);
}

template <class Step> void ForEachValidPerson(Step step)
{
    ForEachValidRecordIn(GetPersonByIndex(0), kPersonCount, step);
}

template <class Test> bool AnyValidUnit(Test test)
{
    return AnyValidRecordIn(GetUnitByIndex(0), kUnitCount, test);
}
