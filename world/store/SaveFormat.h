// The save and scenario file format: form types, chunk ids, the chunk order
// and sizes of a save, and what a save's format stamp decides when reading.
#pragma once

#include <cstddef>

#include "platform/win32/Types.h"

// Chunk ids and form types (four characters each).
namespace ChunkId {
constexpr const char* kScenarioForm = "R7SC";
constexpr const char* kSaveForm = "R7SV";
constexpr const char* kHead = "head";
constexpr const char* kWork = "work";
constexpr const char* kArea = "area";
constexpr const char* kBuilding = "bldg";
constexpr const char* kChiiki = "ciki";
constexpr const char* kCity = "city";
constexpr const char* kFixedBuilding = "fbld";
constexpr const char* kForce = "forc";
constexpr const char* kHeihou = "hiho";
constexpr const char* kItem = "item";
constexpr const char* kKanshaku = "kans";
constexpr const char* kPerson = "prsn";
constexpr const char* kSakuryaku = "skrk";
constexpr const char* kShakui = "shak";
constexpr const char* kSquare = "squa";
constexpr const char* kUnit = "unit";
constexpr const char* kWorld = "wrld";
constexpr const char* kTourokuPerson = "turk";
constexpr const char* kTrainee = "trki";
constexpr const char* kKokugou = "kkgu";
constexpr const char* kJinkei = "jnki";
constexpr const char* kChronicle = "nenp";
constexpr const char* kUhes = "uhes";
constexpr const char* kHesi = "hesi";
} // namespace ChunkId

struct SaveChunkSpec {
    const char* id;
    int size;
};

// The 14 chunks of a save in the order written; the writer cuts the body
// into consecutive stretches of these sizes.
constexpr int kSaveChunkCount = 14;
constexpr SaveChunkSpec kSaveChunks[kSaveChunkCount] = {
    {ChunkId::kHead, 112},
    {ChunkId::kWork, 1024},
    {ChunkId::kWorld, 82},
    {ChunkId::kBuilding, 9600},
    {ChunkId::kCity, 3100},
    {ChunkId::kForce, 4600},
    {ChunkId::kItem, 1200},
    {ChunkId::kPerson, 95200},
    {ChunkId::kUnit, 35700},
    {ChunkId::kTourokuPerson, 17800},
    {ChunkId::kTrainee, 2360},
    {ChunkId::kUhes, 944},
    {ChunkId::kHesi, 7600},
    {ChunkId::kChronicle, 25664},
};

constexpr int SumOfSaveChunks()
{
    int total = 0;
    for (const SaveChunkSpec& chunk : kSaveChunks)
        total += chunk.size;
    return total;
}
constexpr int kSaveBodySize = 204986;
static_assert(SumOfSaveChunks() == kSaveBodySize);

// The 17 chunks of a scenario, tutorial or story-stage file, all required.
constexpr int kScenarioChunkCount = 17;
constexpr const char* kScenarioChunks[kScenarioChunkCount] = {
    ChunkId::kHead,
    ChunkId::kArea,
    ChunkId::kChiiki,
    ChunkId::kFixedBuilding,
    ChunkId::kHeihou,
    ChunkId::kKanshaku,
    ChunkId::kShakui,
    ChunkId::kSakuryaku,
    ChunkId::kKokugou,
    ChunkId::kJinkei,
    ChunkId::kSquare,
    ChunkId::kBuilding,
    ChunkId::kCity,
    ChunkId::kForce,
    ChunkId::kItem,
    ChunkId::kUnit,
    ChunkId::kPerson,
};

// Format stamps: the first u32 of a save's head chunk. The writer always
// writes the current stamp; saves of earlier versions carry higher stamps.
constexpr DWORD kSaveFormatStamp = 0x20029800;

// What a stamp decides when a save is read.
namespace SaveStamp {
// The file has a work chunk (read and skipped).
constexpr bool HasWorkChunk(DWORD v)
{
    return v <= 0x20030520;
}
// Person and unit chunks hold 850 records each, else 800.
constexpr int PersonAndUnitRecordCount(DWORD v)
{
    return v < 0x20030500 ? 850 : 800;
}
constexpr bool HasUhesChunk(DWORD v)
{
    return v <= 0x20030300;
}
constexpr bool HasHesiChunk(DWORD v)
{
    return v <= 0x20030200;
}
// The world chunk holds edition options and handicap percent; trainees,
// generated biographies and the chronicle are parsed from the body; each
// unit record carries its stop square.
constexpr bool IsCurrentWorldForm(DWORD v)
{
    return v <= 0x20029900;
}
// Each city record carries its maximum commerce and agriculture.
constexpr bool CityHasMaxima(DWORD v)
{
    return v <= 0x20029800;
}
// After loading, the edition options and flag word are brought up to date.
constexpr bool NeedsEditionUpgrade(DWORD v)
{
    return v > 0x20029900;
}
} // namespace SaveStamp

// A save is refused when its drive has less free space than this.
constexpr DWORD kSaveFreeSpaceNeeded = 0x30000;
// The narration that refuses a save for want of space, and its picture.
constexpr DWORD kMessageSaveDiskFull = 7564;
constexpr int kDiskFullPicture = 170;
constexpr int kDiskFullStyle = 27;
