/*
 * Fills the registry's palette slots and sheets, or a surface the caller passes, from archive
 * files. Loaders given a name turn it into a path, open the file through OpenArchive and read
 * inside Guarded, which turns a thrown read error into false. Whole archives go in two phases:
 * ReadPaletteRun and ReadPictureRun read and check in memory, then the Apply methods copy palettes
 * first and pixels second. Single records are reached by seeking, with FindBlockRecord walking the
 * picture block. Refusals leave their reason in g_error, and PrepareScreenPictures compares the
 * registry's serial to decide whether the common archives must be loaded again.
 */
#include "framework/draw/PictureArchive.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/draw/PictureCache.h"
#include "framework/file/AppFolders.h"
#include "platform/mfc/File.h"

namespace {

// A file record has the same layout as the struct in memory, so it is copied into a slot as it is.
// Changing BITMAPINFO256 would shift every offset computed from this size.
constexpr DWORD kPaletteRecordSize = sizeof(BITMAPINFO256);
// Within the head the length is at byte 0, the width at 4 and the height at 12; the readers below
// skip the four bytes at 8.
constexpr DWORD kHeadSize = 16;

// A successful load does not clear this text, so it means something only after a loader has
// answered false. Some false answers, such as the one for a missing registry, leave the older text
// standing.
std::string g_error;
int g_opens = 0;
IMainViewPictures* g_mainView = nullptr;
unsigned g_preparedSerial = 0; // the registry whose resident sheets and common archives are loaded

void Refuse(const CFile& file, const std::string& why)
{
    g_error = std::string(file.GetFilePath().GetString()) + ": " + why;
}

// For refusals made before a file is open, when there is no CFile to ask for its path. A null path
// is printed as (none) because a std::string cannot be built from null.
void RefusePath(LPCSTR path, const std::string& why)
{
    g_error = std::string(path ? path : "(none)") + ": " + why;
}

// Puts the number together byte by byte, so neither alignment nor the host's byte order matters:
// 10 14 00 00 (hex) gives 0x1410, which is 5136. The top byte is widened to DWORD before the
// shift, since 0x80 or more shifted by 24 does not fit a signed int.
DWORD Le32(const BYTE* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24;
}

// Answers null only when memory runs out: a size of 0 still allocates one byte, so an empty block
// is not taken for a failure. The nothrow form matters because Guarded does not catch
// std::bad_alloc.
std::unique_ptr<BYTE[]> NewBytes(size_t size)
{
    return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[size > 0 ? size : 1]);
}

// Opens an archive for reading; the open is counted.
bool OpenArchive(CFile& file, LPCSTR path)
{
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        RefusePath(path, "cannot be opened");
        return false;
    }
    // Counted after the open has succeeded, so a missing file does not raise the number.
    ++g_opens;
    return true;
}

// Clamped at 0 because a seek can leave the position past the end; the unsigned difference would
// then wrap to a huge number and let every size check through.
ULONGLONG Remaining(CFile& file)
{
    const ULONGLONG length = file.GetLength(), position = file.GetPosition();
    return position < length ? length - position : 0;
}

// CFile::Read takes a UINT count, so larger reads are cut into pieces of at most 1 GiB. A short
// piece means the file ended and answers false, with the buffer partly written. A count of 0
// succeeds without a read.
bool ReadExactly(CFile& file, void* buffer, ULONGLONG count)
{
    BYTE* out = static_cast<BYTE*>(buffer);
    while (count > 0) {
        const UINT chunk = count > 0x40000000u ? 0x40000000u : static_cast<UINT>(count);
        if (file.Read(out, chunk) != chunk)
            return false;
        out += chunk;
        count -= chunk;
    }
    return true;
}

bool ReadWord(CFile& file, DWORD* value)
{
    BYTE b[4];
    if (!ReadExactly(file, b, 4))
        return false;
    *value = Le32(b);
    return true;
}

// The depth a palette record (or slot) gives its sheets: 8 or 16, else 0.
int PaletteDepth(const void* record)
{
    const WORD bits = static_cast<const BITMAPINFO256*>(record)->bmiHeader.biBitCount;
    return bits == 8 || bits == 16 ? bits : 0;
}

// Same answer as PaletteDepth, for a record still in a raw byte buffer. biBitCount sits at offset
// 14 of the header, behind three 4-byte fields and one 2-byte field.
int PaletteDepthOfBytes(const BYTE* record)
{
    const int bits = record[14] | record[15] << 8;
    return bits == 8 || bits == 16 ? bits : 0;
}

// 8-bit rows are not padded, so a width of 5 takes 5 bytes. 16-bit rows round up to four bytes: a
// width of 3 is 48 bits, (48 + 31) / 32 = 2 words, 8 bytes. The sum is done in 64 bits because
// 65535 x 65535 at 16 bits passes the DWORD range.
ULONGLONG PixelBytes(int depth, DWORD width, DWORD height)
{
    const ULONGLONG stride = depth == 8 ? width : (static_cast<ULONGLONG>(width) * depth + 31) / 32 * 4;
    return stride * height;
}

// A record head that can be loaded into a sheet of the given depth.
bool CheckHead(DWORD length, DWORD width, DWORD height, int depth, std::string* why)
{
    char text[160];
    if (depth == 0) {
        *why = "the sheet's palette is neither 8- nor 16-bit";
        return false;
    }
    // The bound keeps both numbers positive when they are later cast to int for Init.
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF) {
        std::snprintf(text, sizeof text, "picture size %u x %u out of range", width, height);
        *why = text;
        return false;
    }
    // Callers must already have shown that length is at least the head size, or this unsigned
    // subtraction wraps. An 8-bit picture of 64 x 80 needs a length of 16 + 5120 = 5136 exactly; a
    // longer record is refused just like a shorter one.
    if (length - kHeadSize != PixelBytes(depth, width, height)) {
        std::snprintf(
            text, sizeof text, "%u pixel bytes are not %u x %u at %d bits", length - kHeadSize, width, height, depth);
        *why = text;
        return false;
    }
    return true;
}

// A palette block read and checked, not yet copied.
struct PaletteRun {
    // The defaults stand for "no palette block": with no records DepthOf asks the slots as they
    // are now, and with a count of 0 Apply copies nothing.
    int base = -1;
    DWORD count = 0;
    std::unique_ptr<BYTE[]> records;

    // The depth slot will have once the run is copied, else its present one.
    int DepthOf(int slot) const
    {
        // Slots inside the run are answered from the bytes still waiting to be copied. With base
        // 10 and count 3, slots 10 to 12 take this path. The test against base comes first so that
        // the cast difference is not negative.
        if (records && slot >= base && static_cast<DWORD>(slot - base) < count)
            return PaletteDepthOfBytes(records.get() + static_cast<size_t>(slot - base) * kPaletteRecordSize);
        const BITMAPINFO256* p = CFrameBuffer::GetPaletteSlot(slot);
        return p ? PaletteDepth(p) : 0;
    }
    // Uses GetPaletteSlot's answer unchecked, relying on ReadPaletteRun having held base and count
    // within the table.
    void Apply() const
    {
        for (DWORD i = 0; i < count; ++i)
            std::memcpy(CFrameBuffer::GetPaletteSlot(base + static_cast<int>(i)),
                records.get() + static_cast<size_t>(i) * kPaletteRecordSize, kPaletteRecordSize);
    }
};

bool ReadPaletteRun(CFile& file, int base, PaletteRun* run)
{
    DWORD count = 0;
    if (!ReadWord(file, &count)) {
        Refuse(file, "palette block cut short");
        return false;
    }
    // The count is compared with the room left instead of being added to base, so a huge count
    // from a damaged file cannot wrap around. With 349 as the last slot, base 340 admits at most
    // 10 records.
    if (base < 0 || base >= kPaletteCount || count > static_cast<DWORD>(kPaletteCount - base)) {
        Refuse(file, "palettes " + std::to_string(base) + " + " + std::to_string(count) + " pass slot 349");
        return false;
    }
    const ULONGLONG bytes = static_cast<ULONGLONG>(count) * kPaletteRecordSize;
    if (bytes > Remaining(file)) {
        Refuse(file, "palette block cut short");
        return false;
    }
    run->records = NewBytes(bytes);
    if (!run->records || !ReadExactly(file, run->records.get(), bytes)) {
        Refuse(file, run->records ? "palette block cannot be read" : "out of memory");
        return false;
    }
    // One bad record refuses the whole run, so a block is never half copied into the slots.
    for (DWORD i = 0; i < count; ++i) {
        if (!PaletteDepthOfBytes(run->records.get() + static_cast<size_t>(i) * kPaletteRecordSize)) {
            Refuse(file, "palette " + std::to_string(i) + " is neither 8- nor 16-bit");
            return false;
        }
    }
    // Set last, so a run refused above still has count 0 and neither Apply nor DepthOf will use
    // its records.
    run->base = base;
    run->count = count;
    return true;
}

// One checked record of a picture block.
struct SheetRecord {
    int sheet;
    DWORD width;
    DWORD height;
    // Points into PictureRun::bytes, so a record is usable only while the run that holds it is
    // alive.
    const BYTE* pixels;
};

// A picture block read and checked, not yet loaded.
struct PictureRun {
    std::unique_ptr<BYTE[]> bytes;
    std::vector<SheetRecord> records;
    bool stopped = false; // a record aimed at an unregistered sheet ends the run

    // Element and palette are used without a null check because ReadPictureRun kept only records
    // whose sheet was registered; the registry must not change in between. The palette is fetched
    // here, not earlier, so Init sees the slots after the new palettes went in. If Init fails, the
    // sheets before that one stay loaded.
    bool Apply(const CFrameBuffer& registry) const
    {
        for (const SheetRecord& r : records) {
            CFrmBufElement* e = registry.GetPictureElement(static_cast<PictureId>(r.sheet));
            BITMAPINFO* header = registry.GetPicturePalette(static_cast<PictureId>(r.sheet));
            if (!e->m_surface.Init(header, static_cast<int>(r.width), static_cast<int>(r.height), r.pixels, true))
                return false;
        }
        return !stopped;
    }
};

bool ReadPictureRun(CFile& file, int base, const PaletteRun& palettes, PictureRun* run)
{
    const CFrameBuffer* registry = GetFrameBuffer();
    DWORD total = 0;
    // The total includes its own four bytes, which have just been read, so 4 is an empty block and
    // anything less would wrap in the subtraction.
    if (!ReadWord(file, &total) || total < 4 || total - 4 > Remaining(file)) {
        Refuse(file, "picture block cut short");
        return false;
    }
    DWORD left = total - 4;
    run->bytes = NewBytes(left);
    if (!run->bytes || !ReadExactly(file, run->bytes.get(), left)) {
        Refuse(file, run->bytes ? "picture block cannot be read" : "out of memory");
        return false;
    }
    const BYTE* p = run->bytes.get();
    for (int k = 0; left > 0; ++k) {
        // Widened before adding, so a large base plus k cannot overflow an int.
        const long long sheet = static_cast<long long>(base) + k;
        const CFrmBufElement* e = registry && sheet >= 0 && sheet < kSheetCount
            ? registry->GetPictureElement(static_cast<PictureId>(sheet))
            : nullptr;
        // Answers true although the run is cut here: the caller must still apply the records
        // collected so far, and Apply then turns stopped into false. The test comes before the
        // head is looked at, so the bytes from this record on are not checked.
        if (!e) {
            run->stopped = true;
            Refuse(file, "sheet " + std::to_string(sheet) + " is not registered");
            return true;
        }
        std::string why;
        if (left < kHeadSize) {
            Refuse(file, "record " + std::to_string(k) + " head cut short");
            return false;
        }
        const DWORD length = Le32(p), width = Le32(p + 4), height = Le32(p + 12);
        // Besides keeping the record inside its block, the lower limit makes the loop advance by
        // at least 16 bytes; a length of 0 would repeat the same record without end.
        if (length < kHeadSize || length > left) {
            Refuse(file, "record " + std::to_string(k) + " length " + std::to_string(length) + " outside its block");
            return false;
        }
        // Checked against the depth the sheet will have after the palettes are applied, since the
        // same archive may turn an 8-bit slot into a 16-bit one.
        if (!CheckHead(length, width, height, palettes.DepthOf(e->m_palette), &why)) {
            Refuse(file, "record " + std::to_string(k) + ": " + why);
            return false;
        }
        run->records.push_back(SheetRecord {static_cast<int>(sheet), width, height, p + kHeadSize});
        p += length;
        left -= length;
    }
    return true;
}

// Finds record n of the picture block at the file's position and leaves the
// file at its pixels. found is false when the block has fewer records.
bool FindBlockRecord(CFile& file, int n, bool* found, DWORD* length, DWORD* width, DWORD* height)
{
    *found = false;
    DWORD total = 0;
    if (!ReadWord(file, &total) || total < 4 || total - 4 > Remaining(file)) {
        Refuse(file, "picture block cut short");
        return false;
    }
    DWORD left = total - 4;
    // Walks from record to record, as the block has no index. A negative n matches nothing and
    // ends with found false. Damage in front of record n refuses the search, while damage behind
    // it goes unnoticed because the walk stops there.
    for (int k = 0; left > 0; ++k) {
        BYTE head[kHeadSize];
        if (left < kHeadSize || !ReadExactly(file, head, kHeadSize)) {
            Refuse(file, "record " + std::to_string(k) + " head cut short");
            return false;
        }
        *length = Le32(head);
        if (*length < kHeadSize || *length > left) {
            Refuse(file, "record " + std::to_string(k) + " length " + std::to_string(*length) + " outside its block");
            return false;
        }
        if (k == n) {
            *width = Le32(head + 4);
            *height = Le32(head + 12);
            *found = true;
            return true;
        }
        // The head has already been read, so only the rest is skipped: a length of 5136 moves the
        // file on by 5120 bytes.
        file.Seek(*length - kHeadSize, CFile::current);
        left -= *length;
    }
    return true;
}

// Pixels of a found record, checked against the depth, read into a new block.
std::unique_ptr<BYTE[]> ReadRecordPixels(CFile& file, DWORD length, DWORD width, DWORD height, int depth)
{
    std::string why;
    // The file must stand right behind the record's head, where FindBlockRecord leaves it.
    // Checking before the allocation means the size asked for agrees with the picture's width,
    // height and depth.
    if (!CheckHead(length, width, height, depth, &why)) {
        Refuse(file, why);
        return nullptr;
    }
    std::unique_ptr<BYTE[]> pixels = NewBytes(length - kHeadSize);
    if (!pixels || !ReadExactly(file, pixels.get(), length - kHeadSize)) {
        Refuse(file, pixels ? "pixels cut short" : "out of memory");
        return nullptr;
    }
    return pixels;
}

// Runs a loader over an open file; a read error of the file answers false.
template <class Body> bool Guarded(CFile& file, Body body)
{
    // Lengths, seeks and reads inside the body may throw. Other exceptions pass through, so the
    // bodies report what they can by returning false.
    try {
        return body();
    } catch (const CFileException&) {
        Refuse(file, "read error");
        return false;
    }
}

// Reads the wanted palette and pixels into memory first and touches the slot and the sheet only at
// the end, so a refusal while reading leaves both as they were. A negative paletteSlot means that
// the file begins with its picture block.
bool LoadRecordsAt(LPCSTR path, int paletteSlot, int sheet, int paletteRecord, int pictureRecord)
{
    CFrameBuffer* registry = GetFrameBuffer();
    CFrmBufElement* target = nullptr;
    // Settled before the file is opened, so an unregistered sheet costs no open.
    if (sheet != -1) {
        target = registry && sheet >= 0 && sheet < kSheetCount
            ? registry->GetPictureElement(static_cast<PictureId>(sheet))
            : nullptr;
        if (!target) {
            RefusePath(path, "sheet " + std::to_string(sheet) + " is not registered");
            return false;
        }
    }
    if (paletteSlot >= kPaletteCount) {
        RefusePath(path, "palette slot " + std::to_string(paletteSlot) + " outside the table");
        return false;
    }
    CFile file;
    if (!OpenArchive(file, path))
        return false;
    return Guarded(file, [&] {
        std::unique_ptr<BYTE[]> palette;
        if (paletteSlot >= 0) {
            DWORD count = 0;
            if (!ReadWord(file, &count) || static_cast<ULONGLONG>(count) * kPaletteRecordSize > Remaining(file)) {
                Refuse(file, "palette block cut short");
                return false;
            }
            // Taken before any seek within the block, because the picture block starts here
            // whichever palette record is read, or none. With 3 records the end lies 3 x 1,064 =
            // 3,192 bytes behind the count.
            const ULONGLONG blockEnd = file.GetPosition() + static_cast<ULONGLONG>(count) * kPaletteRecordSize;
            // A record number outside the block leaves palette null, which the steps below take as
            // nothing to copy.
            if (paletteRecord >= 0 && static_cast<DWORD>(paletteRecord) < count) {
                palette = NewBytes(kPaletteRecordSize);
                file.Seek(static_cast<LONGLONG>(paletteRecord) * kPaletteRecordSize, CFile::current);
                if (!palette || !ReadExactly(file, palette.get(), kPaletteRecordSize)) {
                    Refuse(file, "palette record cannot be read");
                    return false;
                }
                if (!PaletteDepthOfBytes(palette.get())) {
                    Refuse(file, "palette " + std::to_string(paletteRecord) + " is neither 8- nor 16-bit");
                    return false;
                }
            }
            file.Seek(static_cast<LONGLONG>(blockEnd), CFile::begin);
        }
        std::unique_ptr<BYTE[]> pixels;
        DWORD length = 0, width = 0, height = 0;
        if (target) {
            bool found = false;
            if (!FindBlockRecord(file, pictureRecord, &found, &length, &width, &height))
                return false;
            if (found) {
                // The new palette decides the depth only if it goes into the slot this sheet draws
                // with; otherwise the sheet's present palette does.
                const int depth = palette && target->m_palette == paletteSlot
                    ? PaletteDepthOfBytes(palette.get())
                    : PaletteDepth(registry->GetPicturePalette(static_cast<PictureId>(sheet)));
                pixels = ReadRecordPixels(file, length, width, height, depth);
                if (!pixels)
                    return false;
            }
        }
        // The palette goes in before Init, which is handed the sheet's header from the registry
        // and must find the new contents there.
        if (palette)
            std::memcpy(CFrameBuffer::GetPaletteSlot(paletteSlot), palette.get(), kPaletteRecordSize);
        if (pixels)
            return target->m_surface.Init(registry->GetPicturePalette(static_cast<PictureId>(sheet)),
                static_cast<int>(width), static_cast<int>(height), pixels.get(), true);
        return true;
    });
}

} // namespace

// On success the file stands right behind the block, so a LoadPictureBlock on the same file can
// follow.
bool LoadPaletteBlock(CFile& file, int base)
{
    return Guarded(file, [&] {
        PaletteRun run;
        if (!ReadPaletteRun(file, base, &run))
            return false;
        run.Apply();
        return true;
    });
}

// The empty PaletteRun makes the depth checks use the palettes now in the slots, so any palettes
// these sheets need must be loaded first. The whole block is read in one go, which leaves the file
// behind it even when the run stops early.
bool LoadPictureBlock(CFile& file, int base)
{
    const CFrameBuffer* registry = GetFrameBuffer();
    if (!registry)
        return false;
    return Guarded(file, [&] {
        PictureRun run;
        return ReadPictureRun(file, base, PaletteRun {}, &run) && run.Apply(*registry);
    });
}

bool LoadPictureArchiveFile(LPCSTR path, int paletteBase, int pictureBase)
{
    const CFrameBuffer* registry = GetFrameBuffer();
    CFile file;
    if (!registry || !OpenArchive(file, path))
        return false;
    return Guarded(file, [&] {
        PaletteRun palettes;
        PictureRun pictures;
        // Reads follow the order of the blocks in the file. Nothing is applied until both have
        // passed, so a bad picture block also keeps the palettes out.
        if (paletteBase >= 0 && !ReadPaletteRun(file, paletteBase, &palettes))
            return false;
        if (pictureBase != -1 && !ReadPictureRun(file, pictureBase, palettes, &pictures))
            return false;
        palettes.Apply();
        // With no picture block asked for, the run is empty and this answers true.
        return pictures.Apply(*registry);
    });
}

bool LoadPictureArchive(LPCSTR name, int paletteBase, int pictureBase)
{
    CString path;
    return LoadPictureArchiveFile(GetDataPath(name, path), paletteBase, pictureBase);
}

bool LoadProgramPictureArchive(LPCSTR name, int paletteBase, int pictureBase)
{
    CString path;
    return LoadPictureArchiveFile(GetProgramPath(name, path), paletteBase, pictureBase);
}

bool LoadPictureRecords(LPCSTR name, int paletteSlot, int sheet, int paletteRecord, int pictureRecord)
{
    CString path;
    return LoadRecordsAt(GetDataPath(name, path), paletteSlot, sheet, paletteRecord, pictureRecord);
}

bool LoadProgramPictureRecords(LPCSTR name, int paletteSlot, int sheet, int paletteRecord, int pictureRecord)
{
    CString path;
    return LoadRecordsAt(GetProgramPath(name, path), paletteSlot, sheet, paletteRecord, pictureRecord);
}

// Looks only at the counts and record heads; the pixels are not read or compared with a depth, so
// a later load can still be refused. The palette record is tested first, and without it the
// picture block is not searched.
bool HasProgramPictureRecords(LPCSTR name, int paletteRecord, int pictureRecord)
{
    CString path;
    CFile file;
    if (!OpenArchive(file, GetProgramPath(name, path)))
        return false;
    return Guarded(file, [&] {
        DWORD count = 0;
        if (!ReadWord(file, &count) || static_cast<ULONGLONG>(count) * kPaletteRecordSize > Remaining(file))
            return false;
        if (paletteRecord < 0 || static_cast<DWORD>(paletteRecord) >= count)
            return false;
        file.Seek(static_cast<LONGLONG>(count) * kPaletteRecordSize, CFile::current);
        bool found = false;
        DWORD length = 0, width = 0, height = 0;
        return FindBlockRecord(file, pictureRecord, &found, &length, &width, &height) && found;
    });
}

bool ReadPaletteRecord(LPCSTR name, BITMAPINFO256* buffer, int n)
{
    CString path;
    CFile file;
    if (!buffer || !OpenArchive(file, GetDataPath(name, path)))
        return false;
    return Guarded(file, [&] {
        DWORD count = 0;
        if (!ReadWord(file, &count) || n < 0 || static_cast<DWORD>(n) >= count) {
            Refuse(file, "no palette record " + std::to_string(n));
            return false;
        }
        // Read into a local first, so the caller's buffer changes only once the record is complete
        // and its depth accepted.
        BITMAPINFO256 record;
        file.Seek(static_cast<LONGLONG>(n) * kPaletteRecordSize, CFile::current);
        if (!ReadExactly(file, &record, kPaletteRecordSize)) {
            Refuse(file, "palette record " + std::to_string(n) + " cut short");
            return false;
        }
        if (!PaletteDepth(&record)) {
            Refuse(file, "palette " + std::to_string(n) + " is neither 8- nor 16-bit");
            return false;
        }
        *buffer = record;
        return true;
    });
}

// Opens the archive again for each record. Records 10 to 12 with slot 5 fill slots 5, 6 and 7; if
// record 12 fails, slots 5 and 6 keep their new palettes.
bool LoadPaletteRecords(int slot, LPCSTR name, int first, int last)
{
    if (last == -1)
        last = first;
    for (int r = first; r <= last; ++r) {
        BITMAPINFO256* target = CFrameBuffer::GetPaletteSlot(slot + (r - first));
        BITMAPINFO256 record;
        if (!target || !ReadPaletteRecord(name, &record, r))
            return false;
        *target = record;
    }
    return true;
}

bool ReadPictureRecordFromFile(LPCSTR path, CPictureSurface* surface, BITMAPINFO* header, int n)
{
    CFile file;
    if (!surface || !header || !OpenArchive(file, path))
        return false;
    return Guarded(file, [&] {
        bool found = false;
        DWORD length = 0, width = 0, height = 0;
        if (!FindBlockRecord(file, n, &found, &length, &width, &height))
            return false;
        if (!found) {
            Refuse(file, "no picture record " + std::to_string(n));
            return false;
        }
        // The depth comes from the caller's header, not from the file, which says nothing about it
        // in a picture block.
        std::unique_ptr<BYTE[]> pixels = ReadRecordPixels(file, length, width, height, PaletteDepth(header));
        return pixels && surface->Init(header, static_cast<int>(width), static_cast<int>(height), pixels.get(), true);
    });
}

bool ReadIndexedPicture(LPCSTR name, CPictureSurface* surface, BITMAPINFO* header, int n)
{
    CString path;
    CFile file;
    if (!surface || !header || !OpenArchive(file, GetDataPath(name, path)))
        return false;
    return Guarded(file, [&] {
        DWORD count = 0, offset = 0;
        if (!ReadWord(file, &count) || n < 0 || static_cast<DWORD>(n) >= count) {
            Refuse(file, "no indexed record " + std::to_string(n));
            return false;
        }
        const ULONGLONG fileLength = file.GetLength();
        // Place of the nth offset in the table behind the count: n = 2 gives 4 + 8 = 12. Worked in
        // 64 bits so that a large n cannot wrap past the length check.
        const ULONGLONG slot = 4 + 4 * static_cast<ULONGLONG>(n);
        if (slot + 4 > fileLength) {
            Refuse(file, "offset table cut short");
            return false;
        }
        file.Seek(static_cast<LONGLONG>(slot), CFile::begin);
        BYTE head[kHeadSize];
        if (!ReadWord(file, &offset) || static_cast<ULONGLONG>(offset) + kHeadSize > fileLength) {
            Refuse(file, "record " + std::to_string(n) + " offset outside the file");
            return false;
        }
        file.Seek(offset, CFile::begin);
        if (!ReadExactly(file, head, kHeadSize)) {
            Refuse(file, "record " + std::to_string(n) + " head cut short");
            return false;
        }
        const DWORD length = Le32(head);
        // The offset alone was good for a head; now the whole record must end inside the file,
        // again summed in 64 bits.
        if (length < kHeadSize || static_cast<ULONGLONG>(offset) + length > fileLength) {
            Refuse(file, "record " + std::to_string(n) + " length " + std::to_string(length) + " outside the file");
            return false;
        }
        std::unique_ptr<BYTE[]> pixels
            = ReadRecordPixels(file, length, Le32(head + 4), Le32(head + 12), PaletteDepth(header));
        return pixels
            && surface->Init(
                header, static_cast<int>(Le32(head + 4)), static_cast<int>(Le32(head + 12)), pixels.get(), true);
    });
}

// Goes one record at a time, so a failure leaves the sheets before it loaded. Each record opens
// the file anew through ReadIndexedPicture.
bool LoadIndexedPictures(int sheet, LPCSTR name, int first, int last)
{
    const CFrameBuffer* registry = GetFrameBuffer();
    if (!registry)
        return false;
    if (last == -1)
        last = first;
    for (int r = first; r <= last; ++r) {
        const long long number = static_cast<long long>(sheet) + (r - first);
        CFrmBufElement* e = number >= 0 && number < kSheetCount
            ? registry->GetPictureElement(static_cast<PictureId>(number))
            : nullptr;
        if (!e) {
            g_error = "sheet " + std::to_string(number) + " is not registered";
            return false;
        }
        if (!ReadIndexedPicture(name, &e->m_surface, registry->GetPicturePalette(static_cast<PictureId>(number)), r))
            return false;
    }
    return true;
}

bool RegisterResidentPictureSheets()
{
    CFrameBuffer* registry = GetFrameBuffer();
    return registry && registry->RegisterPictureSheets(kResidentSheetCount, GetResidentPictureSheets(), true);
}

// Keeps only the pointer, so the hooks must outlive their installation; null uninstalls them.
IMainViewPictures* SetMainViewPictures(IMainViewPictures* hooks)
{
    IMainViewPictures* previous = g_mainView;
    g_mainView = hooks;
    return previous;
}

bool PrepareScreenPictures()
{
    CFrameBuffer* registry = GetFrameBuffer();
    if (!registry)
        return false;
    // Compared before any step runs. A new registry has another serial, which brings the resident
    // sheets and common archives in again.
    const bool first = g_preparedSerial != registry->GetSerial();
    ResetPictureCaches();
    // Comes before the hook registers the main view's sheets, which are per-screen too and would
    // otherwise be freed again at once.
    registry->FreePictureSheets(true);
    if (g_mainView && !g_mainView->RegisterPictures())
        return false;
    // Must precede the archive loads, since a picture block stops at the first sheet that is not
    // registered.
    if (first && !RegisterResidentPictureSheets())
        return false;
    if (g_mainView && !g_mainView->LoadArchives())
        return false;
    if (first) {
        for (const CommonPictureArchive& a : kCommonPictureArchives) {
            const bool loaded = a.programFolder ? LoadProgramPictureArchive(a.name, a.paletteBase, a.pictureBase)
                                                : LoadPictureArchive(a.name, a.paletteBase, a.pictureBase);
            if (!loaded)
                return false;
        }
        // Stored only after the last archive is in, so a call that failed on the way is treated as
        // a first call next time.
        g_preparedSerial = registry->GetSerial();
    }
    return true;
}

bool AreCommonPicturesLoaded()
{
    CFrameBuffer* registry = GetFrameBuffer();
    return registry && g_preparedSerial == registry->GetSerial();
}

// The pointer belongs to g_error and may dangle after the next refusal, so copy the text to keep
// it.
const char* GetPictureArchiveError()
{
    return g_error.c_str();
}

int GetPictureArchiveOpenCount()
{
    return g_opens;
}
