#include "world/store/SideFiles.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/FileSystem.h"
#include "world/records/ByteCursor.h"
#include "world/records/ItemData.h"
#include "world/store/FileNames.h"
#include "world/store/ReferenceTables.h"
#include "world/store/SaveFormat.h"
#include "world/store/StoreFileIo.h"

namespace {

BYTE g_personEdit[kPersonEditCount][kPersonEditRecordSize];
std::vector<BYTE> g_facePoints[2];

// The bytes of the file behind its stamp; false when missing or foreign.
bool ReadStampedFile(const char* path, DWORD stamp, std::vector<BYTE>& rest, size_t limit)
{
    rest.clear();
    std::vector<BYTE> bytes;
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
    GetRegisteredPersonsPath(path);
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
    GetRegisteredPersonsPath(path);
    return WriteStampedFile(path, kRegisteredPersonsStamp, buffer, kRegisteredPersonsBufferSize);
}

// --- user items ----------------------------------------------------------------------

bool LoadUserItemsFile()
{
    char path[kPathBufferSize];
    GetUserItemsPath(path);
    std::vector<BYTE> records;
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
}

int GetPersonEditFlag(int n)
{
    return n >= 0 && n < kPersonEditCount ? g_personEdit[n][0] : 0;
}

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

bool ReadPersonEditFile()
{
    ClearPersonEditData();
    char path[kPathBufferSize];
    GetPersonEditPath(path);
    std::vector<BYTE> records;
    // A longer file is read up to its records; the rest is not needed.
    if (!ReadStampedFile(path, kPersonEditStamp, records, kLargestStoreFile))
        return false;
    std::memcpy(g_personEdit, records.data(), std::min(records.size(), sizeof(g_personEdit)));
    return true;
}

bool WritePersonEditFile()
{
    char path[kPathBufferSize];
    GetPersonEditPath(path);
    return WriteStampedFile(path, kPersonEditStamp, &g_personEdit[0][0], sizeof(g_personEdit));
}

// --- face points -----------------------------------------------------------------------

void LoadFacePoints()
{
    // Face-point files hold two bytes per face; anything near this size is not one.
    constexpr size_t kLargestFacePointFile = 1u << 20;
    char path[kPathBufferSize];
    GetFacePointPath(path);
    if (!StoreFileExists(path))
        GetDataFilePath(FacePointFileName(), path);
    std::vector<BYTE> bytes;
    if (!ReadWholeStoreFile(path, bytes, kLargestFacePointFile))
        return;
    g_facePoints[0] = std::move(bytes);

    GetVXFacePointPath(path);
    if (!StoreFileExists(path))
        std::strcpy(path, VXFacePointFileName());
    if (ReadWholeStoreFile(path, bytes, kLargestFacePointFile))
        g_facePoints[1] = std::move(bytes);
}

void FreeFacePoints()
{
    for (std::vector<BYTE>& points : g_facePoints)
        std::vector<BYTE>().swap(points);
}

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
