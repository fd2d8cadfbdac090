// The small side files beside the saves: registered persons, user items,
// per-person edit data and face points. Each is a 32-bit stamp and raw
// records; a missing file, or one that does not begin with its stamp, is
// ignored. Files are written through a temporary file, so a failed write
// leaves the old one in place.
#pragma once

#include <vector>

#include "platform/win32/Types.h"

// Free-space refusals of the side files: message and picture of the narration.
constexpr DWORD kMessageSideFileDiskFull = 7561;

// --- registered persons ("D_TPrsn.R7") ---------------------------------------
constexpr DWORD kRegisteredPersonsStamp = 0x39221211;
constexpr int kRegisteredPersonFileRecords = 100;
constexpr int kRegisteredPersonRecordSize = 231;
// The records packed one behind the other, then a tail no reader interprets.
constexpr int kRegisteredPersonsBufferSize = 23200;
constexpr int kRegisteredPersonsFileSize = 4 + kRegisteredPersonsBufferSize;

// The bytes behind the stamp (at least the 100 records). false (records
// empty) when the file is missing, foreign, or too short for its records.
bool ReadRegisteredPersonsFile(std::vector<BYTE>& records);
// Writes the stamp and the kRegisteredPersonsBufferSize bytes of buffer.
// With too little room on the drive, the disk-full narration and false.
bool WriteRegisteredPersonsFile(const BYTE* buffer);

// Resets the 100 registered persons, reads them from the file when it is
// there, complete and stamped (a bad file leaves them all reset, never half
// read), then places them in the world in every case. true when the file
// was read.
bool LoadRegisteredPersonsFile();
// Writes the 100 records and the zero tail. With too little room on the
// drive, the disk-full narration, nothing written and false.
bool SaveRegisteredPersonsFile();
// World persons 700..799 become copies of the registered persons (keeping
// their own kind and index); then every valid one without a family id gets
// one: its parent's, or, without a valid parent, its own person index,
// handed down to its children.
void PlaceRegisteredPersons();
// Every person 700..799 whose parent index is parent gets familyId, and the
// same for that person's children. Each person is visited once, so a loop
// of parents in a bad file ends.
void PropagateFamilyId(int parent, int familyId);

// --- user items ("D_TItem.r7") -------------------------------------------------
constexpr DWORD kUserItemsStamp = 0x39720911;
constexpr int kUserItemsFileSize = 4 + 20 * 126;
// Reads items 100..119 from the file; true when they were read. A file too
// short for all 20 records changes nothing.
bool LoadUserItemsFile();

// --- per-person edit data ("D_Person.r7") ---------------------------------------
constexpr DWORD kPersonEditStamp = 0x20030725;
constexpr int kPersonEditCount = 850;
constexpr int kPersonEditRecordSize = 40;
constexpr int kPersonEditFileSize = 4 + kPersonEditCount * kPersonEditRecordSize;

// One person's edited fields (40 bytes in the file).
struct PersonEditRecord {
    BYTE edited = 0; // 0 or 1
    BYTE baseAbility[4] = {}; // leadership, war, intelligence, politics
    BYTE righteousness = 0;
    BYTE ambition = 0;
    BYTE compatibility = 0;
    BYTE lifespan = 0;
    BYTE personality = 0;
    WORD proficiency[9] = {}; // tactic groups 0..8
    DWORD masteredBits = 0; // bit 3 + g: group g mastered
    BYTE learnedTactics[6] = {}; // bit t % 8 of byte t / 8

    void FromBytes(const BYTE* bytes);
    void ToBytes(BYTE* bytes) const;
};

void ClearPersonEditData();
// The edited flag of person n; 0 outside 0..849.
int GetPersonEditFlag(int n);
// Stores flag 0 or 1 for n in 0..849; any other flag or index is ignored.
void SetPersonEditFlag(int n, int flag);
// The record of person n (an empty record outside 0..849).
PersonEditRecord GetPersonEditRecord(int n);
void SetPersonEditRecord(int n, const PersonEditRecord& record);
// Records of the registered persons in play (700..799) count only when
// their flag is set; all other records always count.
bool PersonEditRecordCounts(int n);
// Clears the records and reads the file into them (at most the 850 records;
// a shorter file leaves the rest zero). true when the file began with its stamp.
bool ReadPersonEditFile();
// Writes the stamp and the 850 records; the disk-full narration and false
// when the drive has too little room.
bool WritePersonEditFile();
// How many whole records the last ReadPersonEditFile found in the file.
int GetPersonEditRecordsRead();

// Copies the edited fields of every valid person whose record counts into
// his record (the edited flags stay as they are).
void CapturePersonEditData();
// Sets the edited fields of every valid person whose record counts and was
// read from the file (or captured): base abilities (the current ones
// recomputed), character values, proficiencies with their mastered marks,
// learned tactics.
void ApplyPersonEditData();
// Clears the records, snapshots the persons, reads the file and, when it
// was there and stamped, applies it. true when applied.
bool LoadPersonEditData();
// Captures the persons and writes the file (the disk-full narration and
// false when the drive is short).
bool SavePersonEditData();
// LoadPersonEditData, then applies again every record that counts and has a
// base leadership other than 0.
void ReapplyPersonEditData();

// --- face points ("D_FacPnt.r7", "D_FcPtVX.r7") -----------------------------------
// Reads both files (each a byte array of x, y pairs), each from the base Face
// folder or, when missing there, from the data folder. When the first is
// missing neither is read.
void LoadFacePoints();
void FreeFacePoints();
// The point of face n: pair n of the first file, then of the second; (0, 0)
// for any other face, negative numbers included.
POINT GetFacePoint(int n);
