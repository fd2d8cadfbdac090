// The persons table is part of the world store.
#pragma once

#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

// Calls step(person) for every valid person, in table order. The person
// table is one array that lives for the whole run: it is walked by address
// rather than looked up slot by slot (a call with its own range test).
template <class Step> void ForEachValidPerson(Step step)
{
    CPersonData* const persons = GetPersonByIndex(0);
    for (int i = 0; i < kPersonCount; ++i)
        if (persons[i].IsValid())
            step(persons[i]);
}
