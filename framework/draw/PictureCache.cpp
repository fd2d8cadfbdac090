/*
 * Keeps recently asked-for faces and stills in runs of eight sheets, so that asking again needs no
 * file read. A request picks a cache group, finds the number's slot or chooses one to replace,
 * reads the record into that slot's sheet on a miss and answers the sheet number. The drawable
 * makers wrap that number and turn a negative one into null. Faces have a group for each size and
 * set, stills a single one. Questions about the running game go through g_world, and the groups
 * must be reset before their first lookup, which EnsureReset sees to.
 */
#include "framework/draw/PictureCache.h"

#include <algorithm>
#include <memory>
#include <new>

#include "framework/draw/PictureArchive.h"
#include "framework/draw/Sprite.h"
#include "framework/file/AppFolders.h"
#include "platform/mfc/File.h"

namespace {

constexpr int kSlots = 8;
constexpr int kLargeFaceSide = 240;
constexpr int kPortraitWidth = 160;
constexpr int kPortraitHeight = 180;
constexpr int kSmallFaceWidth = 64;
constexpr int kSmallFaceHeight = 80;
// Head plus 8-bit pixels, 16 + 64 x 80 = 5136 bytes. Every small face has this size, which lets
// LoadSmallFaceRun seek straight to one.
constexpr DWORD kSmallFaceRecord = 16 + kSmallFaceWidth * kSmallFaceHeight;

// Eight sheets kept under a least-recently-used rule. A slot holds a key
// (-1 empty) and an age that counts the other keys asked for since.
struct CacheGroup {
    int key[kSlots];
    int age[kSlots];

    void Reset()
    {
        std::fill(std::begin(key), std::end(key), -1);
        std::fill(std::begin(age), std::end(age), 0);
    }
    int Find(int k) const
    {
        for (int i = 0; i < kSlots; ++i)
            if (key[i] == k)
                return i;
        return -1;
    }
    // The first empty slot, else the oldest (the first on ties).
    int Choose() const
    {
        int best = 0;
        for (int i = 0; i < kSlots; ++i) {
            if (key[i] == -1)
                return i;
            if (age[i] > age[best])
                best = i;
        }
        return best;
    }
    // Called on hits and misses alike. The slot in use goes back to age 0 and the other filled
    // slots grow older by one; the mask keeps an age within 0 to 32767.
    void Use(int slot, int k)
    {
        key[slot] = k;
        age[slot] = 0;
        for (int i = 0; i < kSlots; ++i)
            if (key[i] != -1 && key[i] != k)
                age[i] = (age[i] + 1) & 0x7FFF;
    }
};

enum FaceSize { kLarge = 0, kSmall = 1, kTiny = 2 };

struct FaceArchive {
    LPCSTR data;
    LPCSTR edition;
};
constexpr FaceArchive kFaceArchives[3] = {
    {"G_FaceL.r7", "G_FacLVX.r7"},
    {"G_FaceS.r7", "G_FacSVX.r7"},
    {"G_FaceT.r7", "G_FacTVX.r7"},
};

DWORD Le32(const BYTE* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24;
}

// Indexed by size + 3 for the second set: small faces use group 1 or 4.
CacheGroup g_faces[6];
CacheGroup g_stills;
// Needed because the groups start zeroed, not at -1: without a reset, key 0 in every slot would
// make number 0 look cached before it was read.
bool g_cachesReset = false;

// Used while no world is installed, so g_world is never null. Stage -1 forces no face into the
// second set, and face -1 gives a person no drawable.
class CNoFaceWorld : public IFaceWorldQueries {
public:
    int GetLoadedStoryStage() override { return -1; }
    POINT GetFacePoint(int) override { return POINT {0, 0}; }
    int GetPersonFaceNumber(const CPersonData*) override { return -1; }
};
CNoFaceWorld g_noWorld;
IFaceWorldQueries* g_world = &g_noWorld;

void EnsureReset()
{
    if (!g_cachesReset)
        ResetPictureCaches();
}

// Reads the face's own record into the sheet, else record 0 of the same
// archive; true only for the face's own record. A missing archive leaves
// the sheet as it was.
bool ReadFace(FaceSize size, int face, int sheet)
{
    CFrameBuffer* registry = GetFrameBuffer();
    CFrmBufElement* e = registry ? registry->GetPictureElement(static_cast<PictureId>(sheet)) : nullptr;
    if (!e)
        return false;
    BITMAPINFO* header = registry->GetPicturePalette(static_cast<PictureId>(sheet));
    CString path;
    int record = face;
    if (face >= kFirstEditionFace) {
        GetProgramPath(kFaceArchives[size].edition, path);
        // The edition archive counts from 0 again, so face kFirstEditionFace is its record 0.
        record = face - kFirstEditionFace;
    } else {
        GetDataPath(kFaceArchives[size].data, path);
    }
    if (ReadPictureRecordFromFile(path, &e->m_surface, header, record))
        return true;
    ReadPictureRecordFromFile(path, &e->m_surface, header, 0);
    return false;
}

bool ForcedSecondSet(int face)
{
    switch (g_world->GetLoadedStoryStage()) {
    case 22:
        return face == 1 || face == 2 || face == 4 || face == 23 || face == 36;
    case 27:
        return face == 566;
    default:
        return false;
    }
}

// The set chooses the sheets, and with them their registered palettes, but not the record, which
// ReadFace picks by face alone. Small faces of the second set use group 4, so their sheets start
// 32 after the first cache sheet.
int GetFace(FaceSize size, int face, int set)
{
    if (face < 0)
        return -1;
    EnsureReset();
    if (ForcedSecondSet(face))
        set = 1;
    const int group = size + (set != 0 ? 3 : 0);
    const int first = kFaceCacheFirstSheet + group * kSlots;
    CacheGroup& g = g_faces[group];
    int slot = g.Find(face);
    if (slot < 0) {
        slot = g.Choose();
        // The answer is not used: a face replaced by record 0 still takes the slot under its own
        // number, so it is not read again while it stays cached.
        ReadFace(size, face, first + slot);
    }
    g.Use(slot, face);
    return first + slot;
}

CDIB* CopyOf(int sheet)
{
    return sheet < 0 ? nullptr : NewPictureCopyDrawable(static_cast<PictureId>(sheet));
}

CDIB* PictureOf(int sheet)
{
    return sheet < 0 ? nullptr : NewPictureDrawable(static_cast<PictureId>(sheet));
}

} // namespace

// Answers null when the built-in default was active, so handing the result back later restores the
// earlier state either way.
IFaceWorldQueries* SetFaceWorldQueries(IFaceWorldQueries* queries)
{
    IFaceWorldQueries* previous = g_world == &g_noWorld ? nullptr : g_world;
    g_world = queries ? queries : &g_noWorld;
    return previous;
}

// Forgets the keys only and leaves the sheets alone; the next request for any number reads its
// record again.
void ResetPictureCaches()
{
    for (CacheGroup& g : g_faces)
        g.Reset();
    g_stills.Reset();
    g_cachesReset = true;
}

int GetLargeFace(int face, int set)
{
    return GetFace(kLarge, face, set);
}

int GetSmallFace(int face, int set)
{
    return GetFace(kSmall, face, set);
}

int GetTinyFace(int face, int set)
{
    return GetFace(kTiny, face, set);
}

CDIB* NewLargeFaceDrawable(int face, int set)
{
    return CopyOf(GetLargeFace(face, set));
}

CDIB* NewSmallFaceDrawable(int face, int set)
{
    return CopyOf(GetSmallFace(face, set));
}

CDIB* NewPersonLargeFaceDrawable(const CPersonData* person, int set)
{
    return person ? NewLargeFaceDrawable(g_world->GetPersonFaceNumber(person), set) : nullptr;
}

CDIB* NewPersonSmallFaceDrawable(const CPersonData* person, int set)
{
    return person ? NewSmallFaceDrawable(g_world->GetPersonFaceNumber(person), set) : nullptr;
}

// If CropFace refuses the size, the drawable comes back uncropped; without a face it is null.
CDIB* NewCroppedFaceDrawable(int face, int set, int width, int height)
{
    CDIB* drawable = NewLargeFaceDrawable(face, set);
    CropFace(drawable, face, width, height);
    return drawable;
}

bool CropFace(CDIB* drawable, int face, int width, int height)
{
    if (!drawable || drawable->GetWidth() != kLargeFaceSide || drawable->GetHeight() != kLargeFaceSide)
        return false;
    if (width <= 0 || height <= 0 || width > kLargeFaceSide || height > kLargeFaceSide)
        return false;
    // With x = 20 and a width of 100 the left edge is 20 + (160 - 100) / 2 = 50. With x = 130 it
    // would be 160, and is held at 240 - 100 = 140.
    const POINT p = g_world->GetFacePoint(face);
    // Centred in the portrait box at the face point; a point near the edge
    // would put part of the box outside the picture, so the rectangle is
    // pushed back inside.
    const LONG left = std::clamp<LONG>(p.x + (kPortraitWidth - width) / 2, 0, kLargeFaceSide - width);
    const LONG top = std::clamp<LONG>(p.y + (kPortraitHeight - height) / 2, 0, kLargeFaceSide - height);
    drawable->m_rcCell = RECT {left, top, left + width, top + height};
    drawable->m_width = static_cast<SHORT>(width);
    drawable->m_height = static_cast<SHORT>(height);
    return true;
}

bool LoadLargeFaceInto(int face, int sheet)
{
    return ReadFace(kLarge, face, sheet);
}

// Reads count records in one open, straight into given sheets and past the cache. A failure leaves
// the faces already read in place.
bool LoadSmallFaceRun(int firstFace, int firstSheet, int count)
{
    CFrameBuffer* registry = GetFrameBuffer();
    if (count <= 0 || firstFace < 0 || !registry)
        return false;
    CString path;
    CFile file;
    if (!file.Open(GetDataPath(kFaceArchives[kSmall].data, path), CFile::modeRead | CFile::shareDenyWrite))
        return false;
    // The palette of the run's second sheet serves all of them; only if there is none does each
    // sheet use its own.
    BITMAPINFO* shared = registry->GetPicturePalette(static_cast<PictureId>(firstSheet + 1));
    try {
        // Steps over the block's length word: face 2 starts at 4 + 2 x 5136 = 10276.
        const ULONGLONG start = 4 + static_cast<ULONGLONG>(firstFace) * kSmallFaceRecord;
        if (start > file.GetLength())
            return false;
        file.Seek(static_cast<LONGLONG>(start), CFile::begin);
        BYTE record[kSmallFaceRecord];
        for (int i = 0; i < count; ++i) {
            if (file.Read(record, kSmallFaceRecord) != kSmallFaceRecord)
                return false;
            if (Le32(record) != kSmallFaceRecord || Le32(record + 4) != kSmallFaceWidth
                || Le32(record + 12) != kSmallFaceHeight)
                return false;
            const PictureId sheet = static_cast<PictureId>(firstSheet + i);
            CFrmBufElement* e = registry->GetPictureElement(sheet);
            // The record has been read by now, so skipping a sheet keeps the later faces matched
            // to their sheets.
            if (!e)
                continue;
            BITMAPINFO* header = shared ? shared : registry->GetPicturePalette(sheet);
            if (header->bmiHeader.biBitCount != 8
                || !e->m_surface.Init(header, kSmallFaceWidth, kSmallFaceHeight, record + 16, true))
                return false;
        }
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

// Every slot owns a palette slot as well as a sheet, and the same record number is read for both,
// so stills with different colours can be held together. Slot 2 uses the third palette and the
// third sheet of the cache.
int GetStillPicture(int still)
{
    if (still < 0)
        return -1;
    EnsureReset();
    int slot = g_stills.Find(still);
    if (slot < 0) {
        slot = g_stills.Choose();
        if (still >= kFirstEditionStill)
            LoadProgramPictureRecords("G_StilVX.r7", kStillCacheFirstPalette + slot, kStillCacheFirstSheet + slot,
                still - kFirstEditionStill, still - kFirstEditionStill);
        else
            LoadPictureRecords(
                "G_Still.r7", kStillCacheFirstPalette + slot, kStillCacheFirstSheet + slot, still, still);
    }
    g_stills.Use(slot, still);
    return kStillCacheFirstSheet + slot;
}

int GetCommandStill(int k)
{
    if (k < 0 || k > 44)
        k = 0;
    return GetStillPicture(k); // every command has the still of its own number
}

CDIB* NewCommandStillDrawable(int k)
{
    return PictureOf(GetCommandStill(k));
}

int GetNarrationStill(int k)
{
    if (k < 0 || k > 40)
        return 0;
    // 0 to 26 become stills 45 to 71, right behind the commands' 0 to 44; 27 to 40 become the
    // first 14 edition stills.
    return GetStillPicture(k <= 26 ? 45 + k : kFirstEditionStill + (k - 27));
}

int GetItemStill(int k)
{
    // Items take stills 72 to 171, and a number out of range shows item 0.
    return GetStillPicture(72 + (k >= 0 && k <= 99 ? k : 0));
}

CDIB* NewItemStillDrawable(int k)
{
    return PictureOf(GetItemStill(k));
}

int GetItemInfoStill(int k)
{
    // Same rule as GetItemStill, 100 stills further on: 172 to 271.
    return GetStillPicture(172 + (k >= 0 && k <= 99 ? k : 0));
}

CDIB* NewItemInfoStillDrawable(int k)
{
    return PictureOf(GetItemInfoStill(k));
}

int GetFixedBuildingStill(int kind)
{
    // Kinds 0 to 5 have no still and answer -1, as does a kind out of range, which is treated as
    // 0. The others are spread over stills 272 to 282, behind the item information.
    static constexpr int kStills[17] = {-1, -1, -1, -1, -1, -1, 276, 281, 282, 277, 278, 279, 274, 275, 272, 273, 280};
    if (kind < 0 || kind > 16)
        kind = 0;
    return kStills[kind] < 0 ? -1 : GetStillPicture(kStills[kind]);
}

CDIB* NewFixedBuildingStillDrawable(int kind)
{
    return PictureOf(GetFixedBuildingStill(kind));
}
