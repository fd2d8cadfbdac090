// The tables beside the person table: the 100 registered persons, the 8
// guidance trainees and the 50 generated-person biographies. Each record
// knows its table index from the start; an index outside a table answers
// null (or the empty text).
#pragma once

#include "platform/win32/Types.h"

class ByteCursor;
class CPersonData;
class CTourokuPersonData;
class CUserHeishiPersonData;
class CHeishiPersonData;

CTourokuPersonData* GetRegisteredPersonByIndex(int index); // 0..99
CUserHeishiPersonData* GetTraineeByIndex(int index); // 0..7
CHeishiPersonData* GetGeneratedBiographyByIndex(int index); // 0..49

// The registered record of a world person 700..799; null for anyone else.
CTourokuPersonData* GetTourokuPersonData(const CPersonData* person);

// --- registered persons as a whole table
// Each record re-initialised with its index (ResetToIndex).
void ResetRegisteredPersons();
// The 100 records in index order at the cursor. Reading answers false and
// changes nothing when the body is null or shorter than the 100 records.
bool ReadRegisteredPersons(ByteCursor& cursor);
void WriteRegisteredPersons(ByteCursor& cursor);
// The first dormant registered person; null when none.
CTourokuPersonData* FindFreeRegisteredPerson();
int CountUsedRegisteredPersons();
// The registered person in use whose record carries the person number; null
// when none does.
CTourokuPersonData* FindRegisteredPersonByNumber(int number);
// A registered officer (world person 700..799) who is not dead stands in
// city 45.
bool IsRegisteredOfficerInCity45();

// --- guidance trainees
// Each record re-initialised with its index.
void ResetTrainees();
// The first dormant trainee; null when none.
CUserHeishiPersonData* FindFreeTrainee();
// The 8 save forms in index order; reading answers false and changes
// nothing when the body is null or too short.
bool ReadTrainees(ByteCursor& cursor);
void WriteTrainees(ByteCursor& cursor);

// --- generated-person biographies
void ClearGeneratedBiographies();
// The text of record n; the empty text outside 0..49.
const char* GetGeneratedBiographyText(int n);
// Stores a text into record n; nothing outside 0..49.
void SetGeneratedBiographyText(int n, const char* text);
// The 50 texts of 152 bytes in index order; reading answers false and
// changes nothing when the body is null or too short.
bool ReadGeneratedBiographies(ByteCursor& cursor);
void WriteGeneratedBiographies(ByteCursor& cursor);
