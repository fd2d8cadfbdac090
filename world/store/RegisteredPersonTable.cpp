/*
 * Owns three tables that exist beside the world's person table: registered persons, guidance
 * trainees and generated biographies. Each is built on first use and then reset, searched, read or
 * written as a whole. Reading checks the space for the complete table before touching a record,
 * and both directions go in index order, so written data can be read back into the same slots. A
 * dormant record is a free slot, which is how the searches tell used entries from unused ones.
 */
#include "world/store/RegisteredPersonTable.h"

#include "world/records/ByteCursor.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/TourokuPersonData.h"
#include "world/store/WorldStore.h"

namespace {

// Made on first use, like the other world tables, so that no global
// constructor can reach them unbuilt.
CTourokuPersonData* Registered()
{
    // The outer static makes the lambda run once, so later calls do not reset the records. The
    // inner table is static too, which keeps the returned pointer valid after the lambda ends.
    static CTourokuPersonData* records = [] {
        static CTourokuPersonData table[kRegisteredPersonCount];
        for (int i = 0; i < kRegisteredPersonCount; ++i)
            table[i].ResetToIndex(i);
        return table;
    }();
    return records;
}

CUserHeishiPersonData* Trainees()
{
    static CUserHeishiPersonData* records = [] {
        static CUserHeishiPersonData table[kTraineeCount];
        for (int i = 0; i < kTraineeCount; ++i)
            table[i].ResetToIndex(i);
        return table;
    }();
    return records;
}

// These records are given an index only, where the two tables above reset theirs completely.
CHeishiPersonData* Biographies()
{
    static CHeishiPersonData* records = [] {
        static CHeishiPersonData table[kGeneratedBiographyCount];
        for (int i = 0; i < kGeneratedBiographyCount; ++i)
            table[i].SetIndex(i);
        return table;
    }();
    return records;
}

// Tells whether count records of size bytes are still ahead of the cursor: 3 records of 10 bytes
// need 30 remaining. The factors are widened before multiplying, so the product is not formed in
// int.
bool HasRoom(const ByteCursor& cursor, int count, int size)
{
    return !cursor.IsNull() && cursor.Remaining() >= static_cast<size_t>(count) * static_cast<size_t>(size);
}

} // namespace

CTourokuPersonData* GetRegisteredPersonByIndex(int index)
{
    return index >= 0 && index < kRegisteredPersonCount ? &Registered()[index] : nullptr;
}

CUserHeishiPersonData* GetTraineeByIndex(int index)
{
    return index >= 0 && index < kTraineeCount ? &Trainees()[index] : nullptr;
}

CHeishiPersonData* GetGeneratedBiographyByIndex(int index)
{
    return index >= 0 && index < kGeneratedBiographyCount ? &Biographies()[index] : nullptr;
}

CTourokuPersonData* GetTourokuPersonData(const CPersonData* person)
{
    // World person 700 belongs to record 0 and person 742 to record 42. A null person, or one who
    // is not a registered person, gives null, and so does an index that falls outside the record
    // table.
    return person && person->IsTourokuPerson() ? GetRegisteredPersonByIndex(person->GetPersonIndex() - 700) : nullptr;
}

// --- registered persons ----------------------------------------------------------

void ResetRegisteredPersons()
{
    for (int i = 0; i < kRegisteredPersonCount; ++i)
        Registered()[i].ResetToIndex(i);
}

bool ReadRegisteredPersons(ByteCursor& cursor)
{
    // Checked for the whole table at once, so data that is too short leaves all records as they
    // were instead of replacing some of them.
    if (!HasRoom(cursor, kRegisteredPersonCount, CTourokuPersonData::kRecordSize))
        return false;
    for (int i = 0; i < kRegisteredPersonCount; ++i)
        Registered()[i].ReadRecord(cursor, i);
    return true;
}

void WriteRegisteredPersons(ByteCursor& cursor)
{
    if (cursor.IsNull())
        return;
    for (int i = 0; i < kRegisteredPersonCount; ++i)
        Registered()[i].WriteRecord(cursor);
}

// Returns the first dormant record without reserving it: until the caller fills it, the next call
// gives the same one. Null means the table is full.
CTourokuPersonData* FindFreeRegisteredPerson()
{
    for (int i = 0; i < kRegisteredPersonCount; ++i)
        if (Registered()[i].IsDormant())
            return &Registered()[i];
    return nullptr;
}

int CountUsedRegisteredPersons()
{
    int count = 0;
    for (int i = 0; i < kRegisteredPersonCount; ++i)
        if (!Registered()[i].IsDormant())
            ++count;
    return count;
}

CTourokuPersonData* FindRegisteredPersonByNumber(int number)
{
    // Dormant records are passed over, so a number left in an unused slot is not found.
    for (int i = 0; i < kRegisteredPersonCount; ++i)
        if (!Registered()[i].IsDormant() && Registered()[i].GetPersonNumber() == number)
            return &Registered()[i];
    return nullptr;
}

// Looks at the world's persons from index 700 on, not at the registered records, since status and
// city during a game are kept there.
bool IsRegisteredOfficerInCity45()
{
    const CCityData* city = GetCityByIndex(45);
    // The city is part of the loop condition, so a missing city 45 skips the search and answers
    // false; otherwise a person without a city would match the null.
    for (int i = 0; city && i < kRegisteredPersonCount; ++i) {
        const CPersonData* person = GetPersonByIndex(700 + i);
        if (IsGameObjectValid(person) && !person->IsDormant() && person->GetStatus() != kPersonDead
            && person->GetCity() == city)
            return true;
    }
    return false;
}

// --- guidance trainees --------------------------------------------------------------

void ResetTrainees()
{
    for (int i = 0; i < kTraineeCount; ++i)
        Trainees()[i].ResetToIndex(i);
}

// Like the search for a free registered person, it does not claim the slot it returns.
CUserHeishiPersonData* FindFreeTrainee()
{
    for (int i = 0; i < kTraineeCount; ++i)
        if (Trainees()[i].IsDormant())
            return &Trainees()[i];
    return nullptr;
}

bool ReadTrainees(ByteCursor& cursor)
{
    // The size is that of a trainee's save form, which ReadSave consumes; it must match what
    // WriteSave puts out.
    if (!HasRoom(cursor, kTraineeCount, CUserHeishiPersonData::kTraineeSaveFormSize))
        return false;
    for (int i = 0; i < kTraineeCount; ++i)
        Trainees()[i].ReadSave(cursor, i);
    return true;
}

void WriteTrainees(ByteCursor& cursor)
{
    if (cursor.IsNull())
        return;
    for (int i = 0; i < kTraineeCount; ++i)
        Trainees()[i].WriteSave(cursor);
}

// --- generated-person biographies -----------------------------------------------------

void ClearGeneratedBiographies()
{
    for (int i = 0; i < kGeneratedBiographyCount; ++i)
        Biographies()[i].Clear();
}

const char* GetGeneratedBiographyText(int n)
{
    const CHeishiPersonData* record = GetGeneratedBiographyByIndex(n);
    // An index outside the table gives an empty string and not null, so callers can use the result
    // without a check.
    return record ? record->GetText() : "";
}

void SetGeneratedBiographyText(int n, const char* text)
{
    // An index outside the table is ignored without notice.
    if (CHeishiPersonData* record = GetGeneratedBiographyByIndex(n))
        record->SetText(text);
}

bool ReadGeneratedBiographies(ByteCursor& cursor)
{
    // On false neither the texts nor the cursor have been touched.
    if (!HasRoom(cursor, kGeneratedBiographyCount, CHeishiPersonData::kTextSize))
        return false;
    for (int i = 0; i < kGeneratedBiographyCount; ++i)
        Biographies()[i].ReadSave(cursor, i);
    return true;
}

void WriteGeneratedBiographies(ByteCursor& cursor)
{
    if (cursor.IsNull())
        return;
    for (int i = 0; i < kGeneratedBiographyCount; ++i)
        Biographies()[i].WriteSave(cursor);
}
