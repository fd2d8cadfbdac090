// The picture archives and their loader. An archive is a plain run of blocks
// with no magic number, no index and no compression (all numbers 32-bit
// little-endian; tools/archive/PictureArchiveWriter.h writes them):
//   palette block   count, then count records of 1,064 bytes, each copied
//                   into one palette slot of the picture registry;
//   picture block   total length (itself included), then records: length
//                   (its 16-byte head included), width, an unused word,
//                   height, pixels top row first (8-bit rows width bytes,
//                   16-bit rows padded to four bytes);
//   indexed archive count n, n absolute file offsets, picture records.
// Loading an archive fills a run of palette slots and a run of registered
// sheets in file order; the indexed form is read one record at a time.
//
// Every loader checks what it reads before it changes anything: a palette
// run past slot 349, a palette depth other than 8 or 16, a record shorter
// than its head or longer than its block or file, pixels that are not
// height x stride of the sheet's depth, or an offset outside the file make it
// answer false with the palettes and sheets as they were. A record aimed at
// an unregistered sheet stops a picture block with false, the records before
// it loaded. Read errors of the file are caught here and answer false.
#pragma once

#include "framework/draw/FrameBuffer.h"

class CFile;

// --- whole archives -----------------------------------------------------------
// The name joined with the data folder (or the program's folder). A palette
// base below 0 reads no palette block (the file begins with its picture
// block); a picture base of -1 reads no picture block. True when every block
// asked for was read.
bool LoadPictureArchive(LPCSTR name, int paletteBase, int pictureBase);
bool LoadProgramPictureArchive(LPCSTR name, int paletteBase, int pictureBase);
bool LoadPictureArchiveFile(LPCSTR path, int paletteBase, int pictureBase);
// A palette block at the file's position into slots base, base + 1, ...
bool LoadPaletteBlock(CFile& file, int base);
// A picture block at the file's position into sheets base, base + 1, ...; a
// block of length 4 loads nothing and answers true.
bool LoadPictureBlock(CFile& file, int base);

// --- single records -----------------------------------------------------------
// Palette record paletteRecord of the archive's palette block into the slot
// (when the slot is 0 or above), then picture record pictureRecord of the
// following picture block into the sheet (when it is not -1). A record the
// archive does not have loads nothing and answers true.
bool LoadPictureRecords(LPCSTR name, int paletteSlot, int sheet, int paletteRecord, int pictureRecord);
bool LoadProgramPictureRecords(LPCSTR name, int paletteSlot, int sheet, int paletteRecord, int pictureRecord);
// Whether the program-folder archive holds both the palette record and the
// picture record (a damaged archive holds neither).
bool HasProgramPictureRecords(LPCSTR name, int paletteRecord, int pictureRecord);
// Palette record n (1,064 bytes) of a data-folder archive into buffer.
bool ReadPaletteRecord(LPCSTR name, BITMAPINFO256* buffer, int n);
// Records first..last (last -1: first only) into slots slot, slot + 1, ...;
// false at the first that cannot be read.
bool LoadPaletteRecords(int slot, LPCSTR name, int first, int last);
// Record n of the picture block the file begins with, drawn with header;
// false when the file cannot be opened or has fewer than n + 1 records.
bool ReadPictureRecordFromFile(LPCSTR path, CPictureSurface* surface, BITMAPINFO* header, int n);
// Record n of an indexed data-folder archive; false for n outside the count
// (the surface untouched).
bool ReadIndexedPicture(LPCSTR name, CPictureSurface* surface, BITMAPINFO* header, int n);
// Indexed records first..last (last -1: first only) into sheets sheet,
// sheet + 1, ..., each with its own registered palette; false when a sheet is
// unregistered or a read fails.
bool LoadIndexedPictures(int sheet, LPCSTR name, int first, int last);

// --- the sheets of every screen -------------------------------------------------
// The resident table: sheets 0..1424 with their grids and palettes, kept for
// the life of the program.
constexpr int kResidentSheetCount = 1425;
const PictureSheetEntry* GetResidentPictureSheets();
bool RegisterResidentPictureSheets();

// The archives loaded once with the resident sheets, in loading order.
struct CommonPictureArchive {
    LPCSTR name;
    int paletteBase;
    int pictureBase; // -1: palettes only
    bool programFolder;
};
constexpr int kCommonPictureArchiveCount = 9;
extern const CommonPictureArchive kCommonPictureArchives[kCommonPictureArchiveCount];

// The main view's two picture hooks (the view of id 0xE900): its own sheets
// (not resident), then its archives. The game's base view installs an answer
// that asks the view shown under that id; uninstalled, there is nothing to
// register or load and both answer true.
class IMainViewPictures {
public:
    virtual ~IMainViewPictures() = default;
    virtual bool RegisterPictures() = 0;
    virtual bool LoadArchives() = 0;
};
// Answers the one it replaces.
IMainViewPictures* SetMainViewPictures(IMainViewPictures* hooks);

// Empties the face and still caches, frees the per-screen sheets and runs the
// main view's two hooks; the first call on a registry also registers the
// resident sheets (before the archive hook) and then loads the common
// archives. False at the first step that fails.
bool PrepareScreenPictures();
// Whether a PrepareScreenPictures has registered the resident sheets and
// loaded the common archives of the current registry (the game's own
// message box needs them).
bool AreCommonPicturesLoaded();

// Why the last refused load was refused (a file name and the fault); empty
// when none was refused since the program started.
const char* GetPictureArchiveError();
// How many archive files the loaders have opened, for tests that count reads.
int GetPictureArchiveOpenCount();
