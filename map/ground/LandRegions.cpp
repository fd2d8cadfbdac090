// The land-region records: one tile draw per square for its own tile and one
// per blend of a neighbour's texture into it, sorted by tile index, then row,
// then column, and cached in "D_Land%1d%1d.r7" of the data folder:
//   0  count n (32-bit)      4  0 (anything else makes the file invalid)
//   8  n records of 13 bytes: tile index (32-bit), then one byte each: x, y,
//      elevation, direction, terrain kind, corner lifts, variant, flags, 255.
// A cache that does not fit the map (a count above the limit or other than the
// squares give, a square off the map, a direction outside 1..9, a file cut
// short or a non-zero second word) is rebuilt in the same format. The file is
// written whole through a temporary, so a failed write leaves the old one (or
// none) and only costs the next start a build.

#include <algorithm>
#include <climits>
#include <cstdint>

#include "framework/file/AppFolders.h"
#include "map/ground/MainmapGround.h"
#include "map/ground/MapGrid.h"
#include "platform/win32/FileSystem.h"
#include "world/records/ByteCursor.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/store/StoreFileIo.h"
#include "world/store/WorldStore.h"

namespace {

// The blend bits in build order: the neighbour and the direction stored.
struct BlendBit {
    int bit, dx, dy, direction;
};
constexpr BlendBit kBlendBits[8] = {
    {0x10, 1, 0, 3},
    {0x20, -1, 0, 2},
    {0x40, 0, 1, 4},
    {0x80, 0, -1, 1},
    {0x01, -1, -1, 5},
    {0x02, 1, -1, 6},
    {0x04, 1, 1, 8},
    {0x08, -1, 1, 7},
};

bool IsWaterTransitionKind(int k)
{
    return k == 9 || k == 10 || k == 11 || k == 12 || k == 15 || k == 16;
}

int SortKey(int tileIndex, int x, int y)
{
    const std::int64_t key = (static_cast<std::int64_t>(tileIndex) * GetMapHeight() + y) * GetMapWidth() + x;
    return static_cast<int>(std::clamp<std::int64_t>(key, INT_MIN, INT_MAX));
}

void Finish(LandRegionRecord& r)
{
    r.drawKey = SortKey(r.tileIndex, r.x, r.y);
    r.centre = MapSquareCenterToPixel(r.x, r.y);
}

LandRegionRecord RecordOf(const CSquareData& square, int x, int y, int direction, int flags)
{
    LandRegionRecord r;
    r.x = x;
    r.y = y;
    r.elevation = square.GetHeight();
    r.terrain = square.GetTerrainKind();
    r.lift = square.GetSlopeMask();
    r.variant = square.GetValueA();
    r.tileIndex = GetTileIndex(r.terrain, r.elevation, r.lift, r.variant);
    r.direction = direction;
    r.flags = flags;
    Finish(r);
    return r;
}

int CountBlends(int x, int y, const CSquareData& square)
{
    int n = 0;
    for (const BlendBit& b : kBlendBits)
        if ((square.GetConnectionMask() & b.bit) && IsSquareOnMap(x + b.dx, y + b.dy))
            ++n;
    return n;
}

// The cache holds squares in single bytes.
bool MapFitsCache()
{
    return GetMapWidth() <= 256 && GetMapHeight() <= 256;
}

CString CachePath()
{
    CString path;
    GetDataPath(GetLandRegionCacheName(GetWorldHeader().headerByte), path);
    return path;
}

} // namespace

// A map whose squares would give more records than the list holds keeps every
// square's own tile and the blends that come first in build order.
int CMainmapGround::CountLandRegions()
{
    const int w = GetMapWidth(), h = GetMapHeight();
    long long blends = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (const CSquareData* s = GetSquareAtXY(x, y))
                blends += CountBlends(x, y, *s);
    const long long own = static_cast<long long>(w) * h;
    return static_cast<int>(std::min<long long>(own + blends, kMaxRecords));
}

void CMainmapGround::BuildLandRegions()
{
    const int w = GetMapWidth(), h = GetMapHeight();
    const int own = w * h;
    int budget = kMaxRecords - own;
    std::vector<LandRegionRecord> records;
    records.reserve(static_cast<size_t>(CountLandRegions()));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const CSquareData* square = GetSquareAtXY(x, y);
            if (!square)
                continue;
            for (const BlendBit& b : kBlendBits) {
                if (!(square->GetConnectionMask() & b.bit) || budget <= 0)
                    continue;
                const CSquareData* other = GetMapSquare(x + b.dx, y + b.dy);
                if (!other)
                    continue;
                int flags = 0;
                if (IsWaterTransitionKind(square->GetTerrainKind()))
                    flags = 1;
                else if (other->GetHeight() == 1 && (other->GetTerrainKind() == 0 || other->GetTerrainKind() == 5))
                    flags = 2;
                records.push_back(RecordOf(*other, x + b.dx, y + b.dy, b.direction, flags));
                --budget;
            }
            records.push_back(RecordOf(*square, x, y, kOwnTileDirection, 0));
        }
    TakeRecords(std::move(records));
    m_list.ResortByDrawKey();
    m_order.clear();
    for (auto pos = m_list.GetHeadPosition(); pos;)
        m_order.push_back(static_cast<LandRegionRecord*>(CTileDrawList::GetNext(pos)));
}

void CMainmapGround::TakeRecords(std::vector<LandRegionRecord> records)
{
    m_list.RemoveAll();
    m_order.clear();
    m_inView[0].clear();
    m_inView[1].clear();
    m_records = std::move(records);
    for (LandRegionRecord& r : m_records)
        m_list.AddTail(&r);
}

void CMainmapGround::LoadLandRegions()
{
    const CString path = CachePath();
    // A cache not made yet is no file missing from the data folder: it is
    // looked for before it is opened.
    m_cacheRead = MapFitsCache() && StoreFileExists(path) && ReadLandRegionCache(path);
    if (m_cacheRead)
        return;
    BuildLandRegions();
    if (MapFitsCache())
        WriteLandRegionCache(path);
}

void LandRegionRecord::Write(ByteCursor* cursor) const
{
    if (!cursor)
        return;
    WriteUInt32(*cursor, static_cast<DWORD>(tileIndex));
    for (int value : {x, y, elevation, direction, terrain, lift, variant, flags, 255})
        WriteByte(*cursor, static_cast<DWORD>(value) & 0xFF);
}

void LandRegionRecord::Read(ByteCursor* cursor)
{
    if (!cursor)
        return;
    tileIndex = static_cast<int>(ReadUInt32(*cursor));
    x = ReadByte(*cursor);
    y = ReadByte(*cursor);
    elevation = ReadByte(*cursor);
    direction = ReadByte(*cursor);
    terrain = ReadByte(*cursor);
    lift = ReadByte(*cursor);
    variant = ReadByte(*cursor);
    flags = ReadByte(*cursor);
    ReadByte(*cursor);
}

bool CMainmapGround::ReadLandRegionCache(const char* path)
{
    std::vector<BYTE> bytes;
    const size_t largest = 8 + static_cast<size_t>(kCacheRecordSize) * kMaxRecords;
    if (!ReadWholeStoreFile(path, bytes, largest))
        return false;
    ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
    const DWORD count = ReadUInt32(in);
    const DWORD second = ReadUInt32(in);
    if (in.Overrun() || second != 0 || count > static_cast<DWORD>(kMaxRecords)
        || static_cast<int>(count) != CountLandRegions() || in.Remaining() < count * kCacheRecordSize)
        return false;
    std::vector<LandRegionRecord> records(count);
    for (LandRegionRecord& r : records) {
        r.Read(&in);
        if (!IsSquareOnMap(r.x, r.y) || r.direction < 1 || r.direction > kOwnTileDirection)
            return false;
        Finish(r);
    }
    if (in.Overrun())
        return false;
    TakeRecords(std::move(records));
    for (LandRegionRecord& r : m_records)
        m_order.push_back(&r);
    return true;
}

bool CMainmapGround::WriteLandRegionCache(const char* path) const
{
    std::vector<BYTE> bytes(8 + static_cast<size_t>(kCacheRecordSize) * m_order.size());
    ByteCursor out(static_cast<void*>(bytes.data()), bytes.size());
    WriteUInt32(out, static_cast<DWORD>(m_order.size()));
    WriteUInt32(out, 0);
    for (const LandRegionRecord* r : m_order)
        r->Write(&out);
    return !out.Overrun() && WriteFileAtomically(StorePosixPath(path), bytes.data(), bytes.size());
}
