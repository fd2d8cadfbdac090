/*
 * Keeps a second, static person table that SnapshotPersons fills from the world's persons and that
 * both lookups read; until the first snapshot its entries are just as their constructor left them.
 */
#include "world/store/PersonSnapshot.h"

#include "world/records/PersonData.h"
#include "world/store/PersonTable.h"
#include "world/store/WorldStore.h"

namespace {
CPersonData* Table()
{
    static CPersonData table[kPersonCount];
    return table;
}
} // namespace

void SnapshotPersons()
{
    for (int i = 0; i < kPersonCount; ++i)
        Table()[i].CopyFrom(*GetPersonByIndex(i));
}

CPersonData* GetSnapshotPersonByIndex(int index)
{
    return index >= 0 && index < kPersonCount ? &Table()[index] : nullptr;
}

CPersonData* FindSnapshotPersonByIndex(int n)
{
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = &Table()[i];
        // Compares the index stored in the record, not the slot number i.
        if (person->IsValid() && person->GetIndex() == n)
            return person;
    }
    return nullptr;
}
