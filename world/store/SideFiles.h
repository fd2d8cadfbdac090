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

// --- face points ("D_FacPnt.r7", "D_FcPtVX.r7") -----------------------------------
// Reads both files (each a byte array of x, y pairs). When the first is
// missing neither is read.
void LoadFacePoints();
void FreeFacePoints();
// The point of face n: pair n of the first file, then of the second; (0, 0)
// for any other face, negative numbers included.
POINT GetFacePoint(int n);
