/*
 * Fills a person list from the person table and from 16-bit ids, checking which slots count as
 * persons and that indexes outside the table yield null.
 */
#include <gtest/gtest.h>

#include "tests/support/PersonFixtures.h"
#include "world/lists/TypedLists.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/PersonTable.h"
#include "world/store/WorldStore.h"

namespace {

TEST(PersonList, DrawsTheValidPersonsOfTheTable)
{
    ScopedForcePersonTables tables;
    // The first and last slots are used to catch a fill that stops short at either end.
    for (int index : {0, 411, 849})
        GetPersonByIndex(index)->SetStatusValue(kPersonOfficer);
    GetPersonByIndex(500)->SetStatusValue(kPersonDead); // dead persons are still records

    CPersonList persons;
    EXPECT_EQ(persons.GetCapacity(), kPersonCount);
    EXPECT_EQ(persons.GetElement(849), GetPersonByIndex(849));
    EXPECT_EQ(persons.GetElement(850), nullptr);
    EXPECT_EQ(persons.GetElement(-1), nullptr);

    EXPECT_EQ(persons.FillAll(), 4) << "dormant slots are left out";
    EXPECT_EQ(persons.GetHead(), GetPersonByIndex(0));
    EXPECT_EQ(persons.GetTail(), GetPersonByIndex(849));

    const WORD ids[] = {849, 1, 411, 850, 0xFFFF, 0};
    // Replaces the four persons drawn before and starts with the first id given, so 849 now leads
    // instead of 0.
    EXPECT_EQ(persons.FillFromWordIds(ids, 6), 2) << "an empty slot and an index past the table add nothing";
    EXPECT_EQ(persons.GetHead(), GetPersonByIndex(849));

    EXPECT_TRUE(persons.IsElementKind(GetPersonByIndex(0)));
    EXPECT_FALSE(persons.IsElementKind(GetForceByIndex(0)));
}

} // namespace
