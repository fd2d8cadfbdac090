/*
 * Moves the small files kept outside the saves into and out of the person and item tables.
 * Registered persons, user items and person edit data go through two shared helpers that check or
 * write a leading stamp; face points are read raw, without one. Edit data passes through a static
 * byte table: reading fills it and applying copies it onto the persons, while capturing refills it
 * from them and writing stores it as it stands. A count of the records read goes with that table
 * and limits what may be applied.
 */
#include "world/store/SideFiles.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/FileSystem.h"
#include "world/records/ByteCursor.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/TourokuPersonData.h"
#include "world/store/FileNames.h"
#include "world/store/PersonTable.h"
#include "world/store/ReferenceTables.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/SaveFormat.h"
#include "world/store/StoreFileIo.h"
#include "world/store/WorldStore.h"

namespace {

// Kept as the file's raw bytes, not as structs. Byte 0 of a record is its edited flag and byte 1
// its first base ability, and some functions below read these two directly.
BYTE g_personEdit[kPersonEditCount][kPersonEditRecordSize];
// Records from this index on were not in the last file read; they stay
// zero and are never applied (a cut file must not wipe the persons behind
// its end).
int g_personEditRecordsRead = kPersonEditCount;
// Two bytes per face, x then y. GetFacePoint numbers the faces of the second array on from the end
// of the first.
std::vector<BYTE> g_facePoints[2];

// The bytes of the file behind its stamp; false when missing or foreign.
bool ReadStampedFile(const char* path, DWORD stamp, std::vector<BYTE>& rest, size_t limit)
{
    rest.clear();
    std::vector<BYTE> bytes;
    // The limit counts the bytes behind the stamp, so the four stamp bytes are added here. The
    // size test comes before the cursor reads a stamp from the buffer.
    if (!ReadWholeStoreFile(path, bytes, limit + 4) || bytes.size() < 4)
        return false;
    ByteCursor cursor(static_cast<const void*>(bytes.data()), bytes.size());
    if (ReadUInt32(cursor) != stamp)
        return false;
    rest.assign(bytes.begin() + 4, bytes.end());
    return true;
}

// Writes stamp + body through a temporary file, after the free-space check.
bool WriteStampedFile(const char* path, DWORD stamp, const BYTE* body, size_t size)
{
    if (!path || !*path || !body)
        return false;
    // Asks for one byte more than the 4 + size bytes written. The check comes before anything is
    // built or written, so a refusal leaves the old file alone.
    if (GetPathFreeSpace(path) < size + 5) {
        ShowStoreNarration(kMessageSideFileDiskFull, kDiskFullPicture);
        return false;
    }
    std::vector<BYTE> bytes(4 + size);
    ByteCursor cursor(static_cast<void*>(bytes.data()), bytes.size());
    WriteUInt32(cursor, stamp);
    WriteBytes(cursor, body, static_cast<int>(size));
    return WriteFileAtomically(StorePosixPath(path), bytes.data(), bytes.size());
}

} // namespace

// --- registered persons ----------------------------------------------------------

bool ReadRegisteredPersonsFile(std::vector<BYTE>& records)
{
    char path[kPathBufferSize];
    GetRegisteredPersonsPath(path, sizeof(path));
    // The records need 100 * 231 = 23100 bytes, while up to 23200 are accepted, so a file without
    // its full tail still loads.
    if (!ReadStampedFile(path, kRegisteredPersonsStamp, records, kRegisteredPersonsBufferSize)
        || records.size() < static_cast<size_t>(kRegisteredPersonFileRecords * kRegisteredPersonRecordSize)) {
        records.clear();
        return false;
    }
    return true;
}

bool WriteRegisteredPersonsFile(const BYTE* buffer)
{
    char path[kPathBufferSize];
    GetRegisteredPersonsPath(path, sizeof(path));
    return WriteStampedFile(path, kRegisteredPersonsStamp, buffer, kRegisteredPersonsBufferSize);
}

// The table is reset before reading and again after a failed parse, since a parse that stops
// midway may have filled some of the persons.
bool LoadRegisteredPersonsFile()
{
    ResetRegisteredPersons();
    std::vector<BYTE> records;
    bool read = false;
    if (ReadRegisteredPersonsFile(records)) {
        ByteCursor cursor(static_cast<const void*>(records.data()), records.size());
        read = ReadRegisteredPersons(cursor);
        if (!read)
            ResetRegisteredPersons();
    }
    PlaceRegisteredPersons();
    return read;
}

// The buffer starts as zeros, so whatever the records do not fill reaches the file as zeros. An
// overrun is caught before the file is touched.
bool SaveRegisteredPersonsFile()
{
    std::vector<BYTE> buffer(kRegisteredPersonsBufferSize, 0);
    ByteCursor cursor(static_cast<void*>(buffer.data()), buffer.size());
    WriteRegisteredPersons(cursor);
    if (cursor.Overrun())
        return false;
    return WriteRegisteredPersonsFile(buffer.data());
}

namespace {
constexpr int kRegisteredFirst = 700;
constexpr int kRegisteredEnd = 800;
} // namespace

// Each pass gives the id to the children of current and queues them. If 701 has parent 650 and 702
// has parent 701, the pass for 650 finds 701, the pass for 701 finds 702, and the pass for 702
// finds nobody and ends the search. An id a child already had is overwritten.
void PropagateFamilyId(int parent, int familyId)
{
    // Breadth first over the registered persons, each taken once.
    bool visited[kRegisteredEnd - kRegisteredFirst] = {};
    // One slot per registered person is enough, because the visited mark lets each of them into
    // the queue at most once.
    int queue[kRegisteredEnd - kRegisteredFirst];
    int head = 0;
    int tail = 0;
    int current = parent;
    for (;;) {
        for (int n = kRegisteredFirst; n < kRegisteredEnd; ++n) {
            CPersonData* person = GetPersonByIndex(n);
            if (visited[n - kRegisteredFirst] || person->GetParentIndex() != current)
                continue;
            visited[n - kRegisteredFirst] = true;
            person->SetFamilyId(familyId);
            queue[tail++] = n;
        }
        if (head == tail)
            break;
        current = queue[head++];
    }
}

// All copies are made before any family id is settled, because a parent may have a higher index
// than its child.
void PlaceRegisteredPersons()
{
    for (int i = 0; i < kRegisteredPersonFileRecords; ++i)
        GetRegisteredPersonByIndex(i)->CopyToWorld();
    for (int n = kRegisteredFirst; n < kRegisteredEnd; ++n) {
        CPersonData* person = GetPersonByIndex(n);
        if (!person->IsValid() || person->GetFamilyId() != -1)
            continue;
        CPersonData* parent = person->GetParent();
        if (IsGameObjectValid(parent)) {
            // A registered parent still without an id hands one down on its own turn.
            if (parent->IsTourokuPerson() && parent->GetFamilyId() == -1)
                continue;
            // Starts from the parent, so this person and any siblings among 700..799 get the id in
            // one go.
            PropagateFamilyId(parent->GetPersonIndex(), parent->GetFamilyId());
        } else {
            person->SetFamilyId(person->GetPersonIndex());
            PropagateFamilyId(person->GetPersonIndex(), person->GetFamilyId());
        }
    }
}

// --- user items ----------------------------------------------------------------------

bool LoadUserItemsFile()
{
    char path[kPathBufferSize];
    GetUserItemsPath(path, sizeof(path));
    std::vector<BYTE> records;
    // The length is checked before the first item is read, so a short file cannot leave some items
    // replaced and others not.
    if (!ReadStampedFile(path, kUserItemsStamp, records, kUserItemsFileSize)
        || records.size() < static_cast<size_t>(kUserItemCount * kRegisteredItemSize))
        return false;
    ByteCursor cursor(static_cast<const void*>(records.data()), records.size());
    for (int n = kFirstUserItem; n < kFirstUserItem + kUserItemCount; ++n) {
        if (CItemData* item = GetItemByIndex(n))
            item->ReadRegistered(cursor, n);
        else
            cursor.Skip(kRegisteredItemSize);
    }
    return !cursor.Overrun();
}

// --- per-person edit data --------------------------------------------------------------

void PersonEditRecord::FromBytes(const BYTE* bytes)
{
    // Read field by field because the file has unused bytes at offsets 9 and 11 that the struct
    // lacks. The proficiencies start at offset 12, the mastered bits at 30 and the learned tactics
    // at 34, which ends the record at 40. bytes must point to a whole record.
    ByteCursor cursor(static_cast<const void*>(bytes), kPersonEditRecordSize);
    edited = ReadByte(cursor);
    ReadBytes(cursor, baseAbility, 4);
    righteousness = ReadByte(cursor);
    ambition = ReadByte(cursor);
    compatibility = ReadByte(cursor);
    lifespan = ReadByte(cursor);
    cursor.Skip(1);
    personality = ReadByte(cursor);
    cursor.Skip(1);
    for (WORD& value : proficiency)
        value = ReadUInt16(cursor);
    masteredBits = ReadUInt32(cursor);
    ReadBytes(cursor, learnedTactics, 6);
}

// Must keep the same order and widths as FromBytes. The two unused bytes are written as zero,
// whatever they held before.
void PersonEditRecord::ToBytes(BYTE* bytes) const
{
    ByteCursor cursor(static_cast<void*>(bytes), kPersonEditRecordSize);
    WriteByte(cursor, edited);
    WriteBytes(cursor, baseAbility, 4);
    WriteByte(cursor, righteousness);
    WriteByte(cursor, ambition);
    WriteByte(cursor, compatibility);
    WriteByte(cursor, lifespan);
    WriteByte(cursor, 0);
    WriteByte(cursor, personality);
    WriteByte(cursor, 0);
    for (WORD value : proficiency)
        WriteUInt16(cursor, value);
    WriteUInt32(cursor, masteredBits);
    WriteBytes(cursor, learnedTactics, 6);
}

void ClearPersonEditData()
{
    std::memset(g_personEdit, 0, sizeof(g_personEdit));
    g_personEditRecordsRead = kPersonEditCount;
}

int GetPersonEditFlag(int n)
{
    return n >= 0 && n < kPersonEditCount ? g_personEdit[n][0] : 0;
}

// Changes byte 0 alone, so the rest of the record stays as it was.
void SetPersonEditFlag(int n, int flag)
{
    if (n >= 0 && n < kPersonEditCount && (flag == 0 || flag == 1))
        g_personEdit[n][0] = static_cast<BYTE>(flag);
}

PersonEditRecord GetPersonEditRecord(int n)
{
    PersonEditRecord record;
    if (n >= 0 && n < kPersonEditCount)
        record.FromBytes(g_personEdit[n]);
    return record;
}

void SetPersonEditRecord(int n, const PersonEditRecord& record)
{
    if (n >= 0 && n < kPersonEditCount)
        record.ToBytes(g_personEdit[n]);
}

bool PersonEditRecordCounts(int n)
{
    if (n < 0 || n >= kPersonEditCount)
        return false;
    return n < 700 || n >= 800 || g_personEdit[n][0] != 0;
}

// When the file is refused, the table is left all zero with the count at 850, as
// ClearPersonEditData sets it.
bool ReadPersonEditFile()
{
    ClearPersonEditData();
    char path[kPathBufferSize];
    GetPersonEditPath(path, sizeof(path));
    std::vector<BYTE> records;
    // A longer file is read up to its records; the rest is not needed.
    if (!ReadStampedFile(path, kPersonEditStamp, records, kLargestStoreFile))
        return false;
    if (!records.empty())
        std::memcpy(g_personEdit, records.data(), std::min(records.size(), sizeof(g_personEdit)));
    // Only whole records are counted. With 410 bytes, ten records count; the 10 bytes left over
    // are copied into the table, but record 10 is not applied.
    g_personEditRecordsRead
        = static_cast<int>(std::min(records.size() / kPersonEditRecordSize, static_cast<size_t>(kPersonEditCount)));
    return true;
}

// Writes the table as it stands, 850 * 40 = 34000 bytes behind the stamp. Current values of the
// persons get in only if CapturePersonEditData ran first.
bool WritePersonEditFile()
{
    char path[kPathBufferSize];
    GetPersonEditPath(path, sizeof(path));
    return WriteStampedFile(path, kPersonEditStamp, &g_personEdit[0][0], sizeof(g_personEdit));
}

// --- face points -----------------------------------------------------------------------

void LoadFacePoints()
{
    // Face-point files hold two bytes per face; anything near this size is not one.
    constexpr size_t kLargestFacePointFile = 1u << 20;
    char path[kPathBufferSize];
    GetFacePointPath(path, sizeof(path));
    if (!StoreFileExists(path))
        GetDataFilePath(FacePointFileName(), path, sizeof(path));
    std::vector<BYTE> bytes;
    if (!ReadWholeStoreFile(path, bytes, kLargestFacePointFile))
        return;
    // Stored only after a successful read, so a failed one leaves the points already held in
    // place. The same goes for the second file.
    g_facePoints[0] = std::move(bytes);

    GetVXFacePointPath(path, sizeof(path));
    if (!StoreFileExists(path))
        GetDataFilePath(VXFacePointFileName(), path, sizeof(path));
    if (ReadWholeStoreFile(path, bytes, kLargestFacePointFile))
        g_facePoints[1] = std::move(bytes);
}

void FreeFacePoints()
{
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    for (std::vector<BYTE>& points : g_facePoints)
        std::vector<BYTE>().swap(points);
}

// Example: if the first file has 1000 bytes it holds faces 0..499, so face 503 is pair 3 of the
// second file, bytes 6 and 7. An odd last byte belongs to no pair and is ignored.
POINT GetFacePoint(int n)
{
    POINT point {0, 0};
    if (n < 0)
        return point;
    size_t m = static_cast<size_t>(n);
    for (const std::vector<BYTE>& points : g_facePoints) {
        const size_t count = points.size() / 2;
        if (m < count) {
            point.x = points[2 * m];
            point.y = points[2 * m + 1];
            return point;
        }
        m -= count;
    }
    return point;
}

// --- per-person edit data applied to the persons ------------------------------------------

namespace {

// The count test keeps zeros behind a short file's end from overwriting a person's values.
bool RecordAppliesTo(int n)
{
    return n < g_personEditRecordsRead && PersonEditRecordCounts(n) && IsGameObjectValid(GetPersonByIndex(n));
}

// Expects an index that passed RecordAppliesTo, since the person is used without a further check.
void ApplyRecord(int n)
{
    CPersonData* person = GetPersonByIndex(n);
    const PersonEditRecord record = GetPersonEditRecord(n);
    for (int i = 0; i < 4; ++i) {
        person->SetBaseAbility(i, record.baseAbility[i]);
        person->SetAbility(i, record.baseAbility[i]);
    }
    // Items and titles add to the base; the links know how.
    GetReferenceLinks().RecomputePersonAbilities(person);
    person->SetRighteousness(record.righteousness);
    person->SetAmbition(record.ambition);
    person->SetCompatibility(record.compatibility);
    person->SetLifespan(record.lifespan);
    person->SetPersonality(record.personality);
    for (int g = 0; g < CPersonData::kTacticGroups; ++g) {
        person->SetHeihouProficiency(g, record.proficiency[g]);
        // Cleared first, so a group whose bit is absent loses its mark. Group 0 is bit 3 and group
        // 8 is bit 11.
        person->SetHeihouGroupMastered(g, false);
        if (record.masteredBits & (1u << (3 + g)))
            person->SetHeihouGroupMastered(g, true);
    }
    // Tactic 13, for example, is bit 5 of byte 1. Tactics whose bit is clear are unlearned.
    for (int t = 0; t < CPersonData::kTacticCount; ++t)
        person->SetLearnedHeihou(t, (record.learnedTactics[t / 8] >> (t % 8)) & 1);
}

} // namespace

// Starts from the stored record so that the edited flag survives; the other fields are
// overwritten. Base abilities are taken rather than current ones, or the additions of items and
// titles would be stored and then added again on applying. Persons passed over keep the record
// they had.
void CapturePersonEditData()
{
    for (int n = 0; n < kPersonEditCount; ++n) {
        const CPersonData* person = GetPersonByIndex(n);
        if (!PersonEditRecordCounts(n) || !IsGameObjectValid(person))
            continue;
        PersonEditRecord record = GetPersonEditRecord(n);
        for (int i = 0; i < 4; ++i)
            record.baseAbility[i] = static_cast<BYTE>(person->GetBaseAbility(i));
        record.righteousness = static_cast<BYTE>(person->GetRighteousness());
        record.ambition = static_cast<BYTE>(person->GetAmbition());
        record.compatibility = static_cast<BYTE>(person->GetCompatibility());
        record.lifespan = static_cast<BYTE>(person->GetLifespan());
        record.personality = static_cast<BYTE>(person->GetPersonality());
        record.masteredBits = 0;
        for (int g = 0; g < CPersonData::kTacticGroups; ++g) {
            record.proficiency[g] = static_cast<WORD>(person->GetHeihouProficiency(g));
            if (person->IsHeihouGroupMastered(g))
                record.masteredBits |= 1u << (3 + g);
        }
        std::memset(record.learnedTactics, 0, sizeof(record.learnedTactics));
        for (int t = 0; t < CPersonData::kTacticCount; ++t)
            if (person->HasLearnedHeihou(t))
                record.learnedTactics[t / 8] = static_cast<BYTE>(record.learnedTactics[t / 8] | (1u << (t % 8)));
        SetPersonEditRecord(n, record);
    }
    // Every record now holds what the persons hold.
    g_personEditRecordsRead = kPersonEditCount;
}

void ApplyPersonEditData()
{
    for (int n = 0; n < kPersonEditCount; ++n)
        if (RecordAppliesTo(n))
            ApplyRecord(n);
}

// The snapshot comes before the records are applied, so it is taken before this file's values
// reach the persons.
bool LoadPersonEditData()
{
    ClearPersonEditData();
    SnapshotPersons();
    if (!ReadPersonEditFile())
        return false;
    ApplyPersonEditData();
    return true;
}

// Capturing has to come first, because the write sees only the table and not the persons.
bool SavePersonEditData()
{
    CapturePersonEditData();
    return WritePersonEditFile();
}

// The second pass runs even when the load failed. The table is then all zero, and the test of byte
// 1 keeps those empty records from being applied.
void ReapplyPersonEditData()
{
    LoadPersonEditData();
    for (int n = 0; n < kPersonEditCount; ++n)
        if (g_personEdit[n][1] != 0 && RecordAppliesTo(n))
            ApplyRecord(n);
}

int GetPersonEditRecordsRead()
{
    return g_personEditRecordsRead;
}
