// The picture archive loader on archives written by the archive writer: file
// order into palettes and sheets, single and indexed records, refusals that
// leave everything as it was, cut and damaged files, and the screen set-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/draw/PictureArchive.h"
#include "framework/draw/PictureCache.h"
#include "platform/mfc/File.h"
#include "platform/win32/FileSystem.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"

namespace {

using picarchive::ArchiveWriter;
using picarchive::Bytes;

// Overwrites four bytes with v, lowest byte first as the archives store numbers. at + 3 has to be
// inside b, as nothing checks it.
void SetLe32(Bytes& b, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Gives a test its own data and program folders, with the application's folders pointed at them,
// and a sheet registry. Archives are built in memory, written with Write and loaded by bare name,
// so a test also covers the choice of folder. Palette slots belong to the CFrameBuffer class and
// are reached without the registry object.
class PictureArchiveTest : public ::testing::Test {
protected:
    PictureArchiveTest()
        : folders(data.Path() + "/", program.Path() + "/")
    {
    }

    std::string Write(const std::string& name, const Bytes& bytes, bool inProgram = false)
    {
        const std::string path = (inProgram ? program : data).File(name);
        TempDir::WriteText(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    std::string Write(const std::string& name, const ArchiveWriter& w, bool inProgram = false)
    {
        return Write(name, w.GetBytes(), inProgram);
    }
    CFrmBufElement* Register(int sheet, int palette = 0)
    {
        return registry.RegisterPictureSheet(PictureSheetEntry {static_cast<PictureId>(sheet), palette}, false);
    }
    void SetDepth(int slot, int bits)
    {
        CFrameBuffer::GetPaletteSlot(slot)->bmiHeader.biBitCount = static_cast<WORD>(bits);
    }
    // Answers the number that MarkedPicture put into the sheet's pixels, or -1 when the sheet has
    // no picture.
    int Marker(int sheet) const { return SheetMarker(registry, sheet); }
    // Sheets 10 and 12 on palette 4, 11 on palette 5, with pixels that a
    // refused load must keep; answers a good archive for them (a 16-bit
    // palette at slot 5, then three pictures), empty when the set-up failed.
    Bytes PrepareThreeSheets()
    {
        for (int sheet : {10, 11, 12}) {
            CPictureSurface& s = Register(sheet, sheet == 11 ? 5 : 4)->m_surface;
            if (!s.Init(registry.GetPicturePalette(static_cast<PictureId>(sheet)), 2, 2, nullptr, true))
                return {};
            // The surface is 2 rows high and 0xAB fills them completely, so a stray write by a
            // refused load shows up in the snapshot.
            std::memset(s.m_pixels, 0xAB, static_cast<size_t>(s.m_stride) * 2);
        }
        return ArchiveWriter()
            .AddPaletteBlock({MarkedPalette(40), MarkedPalette(41, 16)})
            .AddPictureBlock({MarkedPicture(1, 4, 2), MarkedPicture(2, 3, 2, 16), MarkedPicture(3, 4, 2)})
            .GetBytes();
    }

    // Everything a refused load must leave alone: every palette slot and the
    // pixels of every registered sheet.
    struct Snapshot {
        std::vector<BYTE> palettes;
        std::vector<std::vector<BYTE>> sheets;
        bool operator==(const Snapshot&) const = default;
        friend void PrintTo(const Snapshot& s, std::ostream* out)
        {
            *out << s.palettes.size() << " palette bytes, " << s.sheets.size() << " sheets";
        }
    };
    Snapshot Take(const std::vector<int>& sheets) const
    {
        Snapshot s;
        for (int i = 0; i < kPaletteCount; ++i) {
            const BYTE* p = reinterpret_cast<const BYTE*>(CFrameBuffer::GetPaletteSlot(i));
            s.palettes.insert(s.palettes.end(), p, p + sizeof(BITMAPINFO256));
        }
        for (int sheet : sheets) {
            const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(sheet));
            // Width and height are cut to one byte, enough for sheets under 256 pixels. A sheet
            // without pixels adds these two bytes and nothing more.
            std::vector<BYTE> bytes {static_cast<BYTE>(surface->m_width), static_cast<BYTE>(surface->m_height)};
            if (surface->m_pixels)
                bytes.insert(bytes.end(), surface->m_pixels,
                    surface->m_pixels + static_cast<size_t>(surface->m_stride) * surface->m_height);
            s.sheets.push_back(bytes);
        }
        return s;
    }

    // The order of these members matters: folders is built from the paths of data and program, so
    // both must come before it, and they are still there when it is destroyed.
    TempDir data;
    TempDir program;
    ScopedAppFolders folders;
    CFrameBuffer registry;
};

TEST_F(PictureArchiveTest, PalettesAndPicturesLoadInFileOrder)
{
    Register(10, 5);
    Register(11, 6);
    Register(12, 5);
    Write("G_Test.r7",
        ArchiveWriter()
            .AddPaletteBlock({MarkedPalette(77), MarkedPalette(78, 16)})
            .AddPictureBlock({MarkedPicture(1, 5, 3), MarkedPicture(2, 3, 2, 16), MarkedPicture(3, 7, 1)}));
    // The load starts at palette slot 5 and sheet 10 and counts up from there: palettes to 5 and
    // 6, pictures to 10, 11 and 12.
    ASSERT_TRUE(LoadPictureArchive("G_Test.r7", 5, 10)) << GetPictureArchiveError();

    // This load leaves marker 77 in rgbBlue, while the single record calls tested further down
    // leave theirs in rgbRed, so check which call filled a slot before reading its colours.
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(5)->bmiColors[1].rgbBlue, 77) << "stored as red, green, blue, opacity";
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(6)->bmiHeader.biBitCount, 16);
    const CPictureSurface* first = registry.GetPictureSurface(10);
    EXPECT_EQ(first->m_width, 5);
    EXPECT_EQ(first->m_stride, 5) << "8-bit rows are not padded";
    // A marked pixel is marker + x + y: row 2, column 4 of picture 1 holds 1 + 4 + 2 = 7.
    EXPECT_EQ(first->m_pixels[2 * 5 + 4], 1 + 4 + 2);
    const CPictureSurface* second = registry.GetPictureSurface(11);
    EXPECT_EQ(second->BitCount(), 16) << "the depth comes with the palette loaded just before";
    // Three 16-bit pixels take 6 bytes, rounded up to a multiple of 4. Row 1 therefore starts at
    // byte 8, and its pixel 2 at 8 + 2 x 2 = 12.
    EXPECT_EQ(second->m_stride, 8);
    EXPECT_EQ(second->m_pixels[8 + 2 * 2], 2 + 2 + 1);
    EXPECT_EQ(Marker(12), 3);
}

TEST_F(PictureArchiveTest, BlockOfLengthFourLoadsNothing)
{
    Register(10);
    // A block's length counts its own four bytes, so 4 means no records. That is a success that
    // leaves the sheet without a picture.
    Write("G_Empty.r7", ArchiveWriter().AddPictureBlock({}));
    EXPECT_TRUE(LoadPictureArchive("G_Empty.r7", -1, 10));
    EXPECT_EQ(Marker(10), -1);
}

TEST_F(PictureArchiveTest, UnregisteredSheetStopsTheBlockAfterTheRecordsBeforeIt)
{
    Register(20);
    Register(22);
    Write("G_Gap.r7",
        ArchiveWriter().AddPictureBlock({MarkedPicture(1, 4, 4), MarkedPicture(2, 4, 4), MarkedPicture(3, 4, 4)}));
    // Sheet 21 is missing, so the second record ends the load with a refusal. Unlike a damaged
    // archive this is not undone: sheet 20 keeps its new picture and 22 is not reached.
    EXPECT_FALSE(LoadPictureArchive("G_Gap.r7", -1, 20));
    EXPECT_EQ(Marker(20), 1);
    EXPECT_EQ(Marker(22), -1);
}

TEST_F(PictureArchiveTest, ProgramFolderArchiveAndMissingArchives)
{
    Register(30);
    Write("G_LocCVX.r7", ArchiveWriter().AddPictureBlock({MarkedPicture(9, 2, 2)}), true);
    EXPECT_FALSE(LoadPictureArchive("G_LocCVX.r7", -1, 30)) << "not in the data folder";
    EXPECT_TRUE(LoadProgramPictureArchive("G_LocCVX.r7", -1, 30));
    EXPECT_EQ(Marker(30), 9);
    EXPECT_FALSE(LoadPictureArchiveFile(nullptr, -1, 30));
}

TEST_F(PictureArchiveTest, SingleRecordsOfAPaletteAndPictureArchive)
{
    Register(40, 7);
    Write("G_Four.r7",
        ArchiveWriter()
            .AddPaletteBlock({MarkedPalette(50), MarkedPalette(51), MarkedPalette(52, 16), MarkedPalette(53)})
            .AddPictureBlock({MarkedPicture(60, 2, 2), MarkedPicture(61, 2, 2), MarkedPicture(62, 3, 3, 16),
                MarkedPicture(63, 2, 2)}));
    // Loads palette record 2 into slot 7 and picture record 2 into sheet 40. The palette has to
    // count first, since it makes the sheet 16-bit, as the picture with marker 62 is.
    ASSERT_TRUE(LoadPictureRecords("G_Four.r7", 7, 40, 2, 2)) << GetPictureArchiveError();
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(7)->bmiColors[1].rgbRed, 52);
    EXPECT_EQ(Marker(40), 62) << "16-bit with the palette read in the same call";

    const Snapshot before = Take({40});
    // A picture number past the last one is a success here, unlike ReadPaletteRecord below, which
    // refuses record 4 where 0 to 3 exist.
    EXPECT_TRUE(LoadPictureRecords("G_Four.r7", -1, 40, 0, 10)) << "no record 10: nothing loaded";
    EXPECT_EQ(Take({40}), before);
    // Slot 7 would have received palette 50 here. The snapshot covers the palettes too, so its
    // staying equal shows that no palette is changed for a missing sheet.
    EXPECT_FALSE(LoadPictureRecords("G_Four.r7", 7, 41, 0, 0)) << "unregistered sheet";
    EXPECT_EQ(Take({40}), before);

    BITMAPINFO256 record {};
    EXPECT_TRUE(ReadPaletteRecord("G_Four.r7", &record, 3));
    EXPECT_EQ(record.bmiColors[1].rgbRed, 53);
    EXPECT_FALSE(ReadPaletteRecord("G_Four.r7", &record, 4));
    // The range includes its last record: 1, 2 and 3 go to slots 100, 101 and 102.
    EXPECT_TRUE(LoadPaletteRecords(100, "G_Four.r7", 1, 3));
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(102)->bmiColors[1].rgbRed, 53);
    EXPECT_TRUE(LoadPaletteRecords(110, "G_Four.r7", 0, -1));
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(110)->bmiColors[1].rgbRed, 50);
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(111)->bmiColors[1].rgbRed, 1) << "last -1: the first record only";
    EXPECT_FALSE(LoadPaletteRecords(348, "G_Four.r7", 0, 3)) << "past slot 349";

    CPictureSurface surface;
    const std::string path = data.File("G_Four.r7");
    BITMAPINFO* grey = reinterpret_cast<BITMAPINFO*>(CFrameBuffer::GetPaletteSlot(0));
    EXPECT_FALSE(ReadPictureRecordFromFile(path.c_str(), &surface, grey, 0)) << "the file does not begin with pictures";
    Write("G_Pics.r7", ArchiveWriter().AddPictureBlock({MarkedPicture(70, 2, 2), MarkedPicture(71, 2, 2)}));
    const std::string pics = data.File("G_Pics.r7");
    EXPECT_TRUE(ReadPictureRecordFromFile(pics.c_str(), &surface, grey, 1));
    EXPECT_EQ(SurfaceMarker(surface), 71);
    EXPECT_FALSE(ReadPictureRecordFromFile(pics.c_str(), &surface, grey, 2));
    EXPECT_EQ(SurfaceMarker(surface), 71);
}

TEST_F(PictureArchiveTest, IndexedRecordsOneAtATime)
{
    Write("G_Index.r7",
        ArchiveWriter().AddIndexedBlock({MarkedPicture(1, 3, 3), MarkedPicture(2, 5, 1), MarkedPicture(3, 2, 2, 16)}));
    BITMAPINFO* grey = reinterpret_cast<BITMAPINFO*>(CFrameBuffer::GetPaletteSlot(0));
    CPictureSurface surface;
    ASSERT_TRUE(ReadIndexedPicture("G_Index.r7", &surface, grey, 1));
    EXPECT_EQ(SurfaceMarker(surface), 2);
    EXPECT_EQ(surface.m_width, 5);
    EXPECT_FALSE(ReadIndexedPicture("G_Index.r7", &surface, grey, 3)) << "index = count";
    EXPECT_FALSE(ReadIndexedPicture("G_Index.r7", &surface, grey, -1));
    EXPECT_EQ(SurfaceMarker(surface), 2) << "left as it was";
    EXPECT_EQ(surface.m_width, 5);

    Register(50, 0);
    Register(51, 0);
    Register(52, 9);
    SetDepth(9, 16);
    EXPECT_TRUE(LoadIndexedPictures(50, "G_Index.r7", 0, -1));
    EXPECT_EQ(Marker(50), 1);
    EXPECT_EQ(Marker(51), -1) << "last -1: the first record only";
    // Record 1 goes to sheet 51 and record 2 to sheet 52. Their depths differ, so one palette for
    // the whole call could not serve both.
    EXPECT_TRUE(LoadIndexedPictures(51, "G_Index.r7", 1, 2)) << "each record with its own sheet's palette";
    EXPECT_EQ(Marker(52), 3);
    EXPECT_FALSE(LoadIndexedPictures(52, "G_Index.r7", 0, 1)) << "record 0 is 8-bit, sheet 52 16-bit";
    EXPECT_FALSE(LoadIndexedPictures(53, "G_Index.r7", 0, 0)) << "unregistered";
}

// Each case damages a good archive (a 16-bit palette at slot 5 for sheet 11,
// then pictures for sheets 10..12) and expects a refusal that changes nothing.
struct Damage {
    const char* what;
    // The slot where the load starts. The first case uses it alone to fail: two palettes from 349
    // would need slot 350, and its bytes stay good.
    int paletteBase;
    std::function<void(Bytes&)> change;
};

TEST_F(PictureArchiveTest, DamagedArchivesAreRefusedWithEverythingKept)
{
    const Bytes good = PrepareThreeSheets();
    ASSERT_FALSE(good.empty());
    // Four bytes of palette count and two records of 1064 bytes, a 40-byte header with 256 colours
    // of 4 bytes each, put the picture block at 2132.
    const size_t block = 4 + 2 * 1064; // the picture block
    // Past the block's 4-byte length and the first record, a 16-byte head with 4 x 2 = 8 pixel
    // bytes, the second record starts at 2132 + 28 = 2160. Its length stands first and counts the
    // head, so 12 is too small; its pixels take 3 x 2 x 2 = 12 bytes, so 28 is right and 29 is one
    // too many. In the palette depth case, byte 14 of the header is the bit count.
    const size_t second = block + 4 + 16 + 8; // the second record
    const Damage cases[] = {
        {"palettes past slot 349", 349, [](Bytes&) {}},
        {"palette depth 24", 4, [](Bytes& b) { b[4 + 1064 + 14] = 24; }},
        {"record shorter than its head", 4, [&](Bytes& b) { SetLe32(b, second, 12); }},
        {"record longer than its block", 4, [&](Bytes& b) { SetLe32(b, second, 16 + 12 + 1); }},
        {"block longer than the file", 4, [&](Bytes& b) { SetLe32(b, block, static_cast<std::uint32_t>(b.size())); }},
        {"8-bit sized pixels for a 16-bit sheet", 4, [&](Bytes& b) { SetLe32(b, second + 4, 8); }},
        {"height that does not match", 4, [&](Bytes& b) { SetLe32(b, second + 12, 3); }},
        {"width 0", 4, [&](Bytes& b) { SetLe32(b, second + 4, 0); }},
        {"palette count past the file", 4, [](Bytes& b) { SetLe32(b, 0, 3); }},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        c.change(bytes);
        Write("G_Bad.r7", bytes);
        const Snapshot before = Take({10, 11, 12});
        EXPECT_FALSE(LoadPictureArchive("G_Bad.r7", c.paletteBase, 10));
        EXPECT_EQ(Take({10, 11, 12}), before);
        EXPECT_STRNE(GetPictureArchiveError(), "");
    }
}

TEST_F(PictureArchiveTest, IndexedOffsetsOutsideTheFileAreRefused)
{
    const Bytes good = ArchiveWriter().AddIndexedBlock({MarkedPicture(1, 2, 2), MarkedPicture(2, 2, 2)}).GetBytes();
    // Here the count is at byte 0 and the offsets at 4 and 8. Records are 16 + 4 bytes, so they
    // lie at 12 and 32 and the file ends at 52. The offsets tried for record 1 are the end itself,
    // 0xFFFFFFF0, where adding a 16-byte head wraps to 0 in 32 bits, and 42, where 10 bytes are
    // left for the head. In the last case 32 + 24 = 56 passes 52.
    const std::function<void(Bytes&)> cases[] = {
        [](Bytes& b) { SetLe32(b, 8, static_cast<std::uint32_t>(b.size())); },
        [](Bytes& b) { SetLe32(b, 8, 0xFFFFFFF0u); },
        [](Bytes& b) { SetLe32(b, 8, static_cast<std::uint32_t>(b.size() - 10)); },
        [](Bytes& b) { SetLe32(b, 0, 1000); }, // the offset table is cut
        [](Bytes& b) { SetLe32(b, 32, 24); }, // the second record runs past the end
    };
    BITMAPINFO* grey = reinterpret_cast<BITMAPINFO*>(CFrameBuffer::GetPaletteSlot(0));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Bytes bytes = good;
        cases[i](bytes);
        Write("G_BadIndex.r7", bytes);
        CPictureSurface surface;
        // The surface starts with a 1 x 1 picture, so a refused read that had already resized it
        // would be seen.
        surface.Init(grey, 1, 1, nullptr, true);
        // With a count of 1000, entry 500 would lie at 4 + 4 x 500 = 2004, far past the end, while
        // entry 1 would still be found whole.
        const int index = i == 3 ? 500 : 1;
        EXPECT_FALSE(ReadIndexedPicture("G_BadIndex.r7", &surface, grey, index));
        EXPECT_EQ(surface.m_width, 1);
    }
}

// Cut at every length and with every byte flipped: never a read or write out
// of bounds (the sanitizers watch), and a cut archive changes nothing.
TEST_F(PictureArchiveTest, CutAndFlippedArchivesNeverReadOutOfBounds)
{
    const Bytes good = PrepareThreeSheets();
    ASSERT_FALSE(good.empty());
    const Bytes indexed = ArchiveWriter().AddIndexedBlock({MarkedPicture(1, 3, 2), MarkedPicture(2, 2, 2)}).GetBytes();
    BITMAPINFO* grey = reinterpret_cast<BITMAPINFO*>(CFrameBuffer::GetPaletteSlot(0));
    const size_t pictures = 4 + 2 * 1064; // inside the palette records every cut fails alike: sample them
    // Cuts run from 0 to 9 one by one, then 22, 35 and so on to 2128, and singly again from there,
    // so the end of the palettes and the whole picture block are covered byte by byte.
    for (size_t cut = 0; cut < good.size(); cut += (cut > 8 && cut < pictures - 8 ? 13 : 1)) {
        Write("G_Cut.r7", Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
        const Snapshot before = Take({10, 11, 12});
        EXPECT_FALSE(LoadPictureArchive("G_Cut.r7", 4, 10)) << cut;
        // The call comes first in the condition, so it is made for every cut. From 2132 on, with
        // the palettes whole, either answer will do, but the snapshot must still match.
        EXPECT_FALSE(LoadPictureRecords("G_Cut.r7", 4, 11, 1, 1) && cut < pictures) << cut;
        ASSERT_EQ(Take({10, 11, 12}), before) << cut;
    }
    for (size_t cut = 0; cut < indexed.size(); ++cut) {
        Write("G_Cut.r7", Bytes(indexed.begin(), indexed.begin() + static_cast<long>(cut)));
        CPictureSurface surface;
        EXPECT_FALSE(ReadIndexedPicture("G_Cut.r7", &surface, grey, 1)) << cut;
        EXPECT_EQ(surface.m_pixels, nullptr);
    }
    for (size_t at = 0; at < good.size(); at += (at > 8 && at < pictures - 8 ? 13 : 1)) {
        Bytes bytes = good;
        bytes[at] ^= 0xFF;
        Write("G_Flip.r7", bytes);
        // The answers are ignored: a flipped byte in a colour or a pixel leaves a valid archive
        // that loads. Later rounds run on whatever the earlier ones left in the slots and sheets.
        LoadPictureArchive("G_Flip.r7", 4, 10);
        LoadPictureRecords("G_Flip.r7", 5, 11, 1, 1);
        for (int sheet : {10, 11, 12}) {
            const CPictureSurface* s = registry.GetPictureSurface(static_cast<PictureId>(sheet));
            // Depth comes with the palette slot and the pixels belong to the sheet, so a palette
            // that changed without its pictures could leave rows too short: 4 pixels fit a 4-byte
            // row at 8 bits but need 8 bytes at 16.
            EXPECT_TRUE(!s->m_pixels || s->m_stride * 8 >= s->m_width * s->BitCount()) << at;
        }
    }
    for (size_t at = 0; at < indexed.size(); ++at) {
        Bytes bytes = indexed;
        bytes[at] ^= 0xFF;
        Write("G_Flip.r7", bytes);
        CPictureSurface surface;
        ReadIndexedPicture("G_Flip.r7", &surface, grey, 1);
    }
}

TEST_F(PictureArchiveTest, ReadErrorsOfTheFileAnswerFalse)
{
    // A folder opens but cannot be read.
    ASSERT_TRUE(CreateDirectoryA(data.File("G_Folder.r7").c_str(), nullptr));
    Register(10);
    EXPECT_FALSE(LoadPictureArchive("G_Folder.r7", -1, 10));
    CFile file;
    EXPECT_FALSE(LoadPictureBlock(file, 10)) << "a file that is not open";
}

// The main view's hooks, recording what the registry held when each ran.
class RecordingHooks : public IMainViewPictures {
public:
    // Installs itself and keeps the hooks it replaces for the destructor to put back. It holds a
    // reference, so the registry has to outlive it.
    explicit RecordingHooks(CFrameBuffer& registry)
        : m_registry(registry)
    {
        m_previous = SetMainViewPictures(this);
    }
    ~RecordingHooks() override { SetMainViewPictures(m_previous); }
    bool RegisterPictures() override
    {
        // The state is noted at the moment of the call, since after the set-up the resident sheets
        // are there either way.
        calls.push_back(std::string("register") + (Resident() ? " after resident" : ""));
        m_registry.RegisterPictureSheet(PictureSheetEntry {5000, 0}, false);
        return registerAnswer;
    }
    bool LoadArchives() override
    {
        calls.push_back(std::string("load") + (Resident() ? " after resident" : ""));
        return loadAnswer;
    }
    bool Resident() const
    {
        // Sheet 0 stands for the whole resident set; before the first set-up it has no element at
        // all.
        const CFrmBufElement* e = m_registry.GetPictureElement(0);
        return e && e->m_resident;
    }

    std::vector<std::string> calls;
    bool registerAnswer = true;
    bool loadAnswer = true;

private:
    CFrameBuffer& m_registry;
    IMainViewPictures* m_previous = nullptr;
};

TEST_F(PictureArchiveTest, FirstScreenLoadsTheResidentSheetsLaterOnesOnlyTheViewsOwn)
{
    WriteCommonPictureArchives(data.Path(), program.Path());
    WriteFaceArchives(data.Path(), program.Path(), 4);
    RecordingHooks hooks(registry);
    int opens = GetPictureArchiveOpenCount();
    ASSERT_TRUE(PrepareScreenPictures()) << GetPictureArchiveError();
    EXPECT_EQ(GetPictureArchiveOpenCount() - opens, kCommonPictureArchiveCount);
    EXPECT_EQ(hooks.calls, (std::vector<std::string> {"register", "load after resident"}));
    EXPECT_EQ(Marker(0), 0);
    // The markers are the low byte of the sheet number: 491 gives 235 and 1368 gives 88.
    EXPECT_EQ(Marker(491), 491 & 0xFF) << "G_Flag.r7";
    EXPECT_EQ(Marker(1368), 1368 & 0xFF) << "G_LocCVX.r7 from the program folder";
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(317)->bmiColors[1].rgbRed, 317 & 0xFF) << "P_Face.r7, palettes only";
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(284)->bmiColors[1].rgbRed, 284 & 0xFF);
    EXPECT_NE(registry.GetPictureElement(5000), nullptr);
    EXPECT_EQ(registry.GetPictureElement(PictureGridId(491, 4, 8))->m_id, PictureGridId(491, 4, 8));

    // Opens the face archive and caches the face. It has to happen before opens is read again, or
    // that open would be charged to the second set-up.
    const int face = GetLargeFace(2, 0);
    Register(6000);
    opens = GetPictureArchiveOpenCount();
    hooks.calls.clear();
    ASSERT_TRUE(PrepareScreenPictures());
    EXPECT_EQ(GetPictureArchiveOpenCount(), opens) << "no archive opened again";
    EXPECT_EQ(hooks.calls, (std::vector<std::string> {"register after resident", "load after resident"}));
    EXPECT_EQ(registry.GetPictureElement(6000), nullptr) << "per-screen sheets are freed";
    EXPECT_NE(registry.GetPictureElement(5000), nullptr) << "and the view's registered again";
    EXPECT_EQ(Marker(491), 491 & 0xFF) << "resident sheets keep their pictures";
    EXPECT_EQ(GetLargeFace(2, 0), face);
    EXPECT_EQ(GetPictureArchiveOpenCount(), opens + 1) << "the face cache was emptied";
}

TEST_F(PictureArchiveTest, ScreenSetUpStopsAtTheFirstFailure)
{
    WriteCommonPictureArchives(data.Path(), program.Path());
    RecordingHooks hooks(registry);
    // The stages are made to fail in the order the set-up runs them: the view's registration, its
    // archives, the common archives. What the stages after a failure would have produced must be
    // absent.
    hooks.registerAnswer = false;
    EXPECT_FALSE(PrepareScreenPictures());
    EXPECT_EQ(registry.GetPictureElement(0), nullptr) << "no resident sheets after a refused registration";
    hooks.registerAnswer = true;
    hooks.loadAnswer = false;
    EXPECT_FALSE(PrepareScreenPictures());
    EXPECT_EQ(Marker(0), -1) << "no common archive after a refused view archive";

    hooks.loadAnswer = true;
    ASSERT_EQ(std::remove(program.File("G_EditVX.r7").c_str()), 0);
    EXPECT_FALSE(PrepareScreenPictures());
    EXPECT_EQ(Marker(1220), 1220 & 0xFF) << "the archives before the missing one are loaded";
    WriteCommonPictureArchives(data.Path(), program.Path());
    const int opens = GetPictureArchiveOpenCount();
    EXPECT_TRUE(PrepareScreenPictures()) << "an unfinished first set-up is done again";
    // The full count shows that the archives loaded before the failure are opened again too, not
    // just the missing one.
    EXPECT_EQ(GetPictureArchiveOpenCount() - opens, kCommonPictureArchiveCount);
}

TEST_F(PictureArchiveTest, ResidentTableKeepsTheGridFormsAndPaletteRuns)
{
    const PictureSheetEntry* table = GetResidentPictureSheets();
    struct Row {
        int sheet;
        int palette;
        int columns;
        int rows;
    } rows[] = {{0, 200, 0, 0}, {8, 201, 4, 1}, {29, 202, 4, 1}, {490, 266, 0, 0}, {491, 285, 4, 8}, {543, 289, 4, 6},
        {914, 290, 4, 6}, {915, 291, 3, 3}, {1219, 310, 0, 0}, {1254, 267, 0, 0}, {1366, 282, 0, 0}, {1368, 284, 0, 0},
        {1369, 316, 0, 0}, {1393, 317, 0, 0}, {1424, 325, 0, 0},
        // The marker sheets: candidate marks in four frames, the status icons
        // and the animated square mark in eight, ring segments and badges whole.
        {1220, 311, 4, 1}, {1221, 311, 4, 1}, {1222, 311, 0, 0}, {1237, 313, 0, 0}, {1238, 313, 4, 1},
        {1241, 314, 0, 0}, {1246, 314, 8, 1}, {1247, 314, 8, 1}, {1248, 315, 8, 1}, {1249, 315, 8, 1},
        {1250, 315, 8, 1}, {1251, 315, 8, 1}, {1252, 315, 4, 1}, {1253, 315, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sheet);
        EXPECT_EQ(PictureSheetNumber(table[r.sheet].id), r.sheet);
        EXPECT_EQ(table[r.sheet].palette, r.palette);
        // Columns lie in bits 16 to 23 and rows in 24 to 30; 0x7F leaves out the top bit. Sheet
        // 491 with 4 x 8 has 0x04 and 0x08 there.
        EXPECT_EQ(static_cast<int>((table[r.sheet].id >> 16) & 0xFF), r.columns);
        EXPECT_EQ(static_cast<int>((table[r.sheet].id >> 24) & 0x7F), r.rows);
    }
    for (int i = 0; i < kResidentSheetCount; ++i) {
        const DWORD id = table[i].id;
        const int columns = (id >> 16) & 0xFF, rowCount = (id >> 24) & 0x7F;
        // Without the grid flag both counts must be 0. With it these forms are allowed: strips of
        // 2, 4 or 8 in one row, and 3 x 3, 4 x 6 and 4 x 8.
        const bool allowed = (id & kPictureGrid) == 0
            ? columns == 0 && rowCount == 0
            : (rowCount == 1 && (columns == 2 || columns == 4 || columns == 8)) || (rowCount == 3 && columns == 3)
                || (rowCount == 6 && columns == 4) || (rowCount == 8 && columns == 4);
        EXPECT_TRUE(allowed) << i;
        // An entry's place in the table is its sheet number, which is what lets table[r.sheet]
        // above find a sheet directly.
        EXPECT_EQ(PictureSheetNumber(id), i);
    }
}

} // namespace
