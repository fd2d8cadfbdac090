#include "world/store/PersonTable.h"

#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {
// Made on first use, like the other world tables, so that no global
// constructor can reach it unbuilt.
CPersonData* Table()
{
    static CPersonData* persons = [] {
        static CPersonData table[kPersonCount];
        for (int i = 0; i < kPersonCount; ++i)
            table[i].SetIndex(i);
        return table;
    }();
    return persons;
}
} // namespace

CPersonData* GetPersonByIndex(int index)
{
    return index >= 0 && index < kPersonCount ? &Table()[index] : nullptr;
}
