// The shared helpers of the dialog kit: square positions, palette records,
// the archive picture loader (also against damaged archives), the screen
// snapshot, the hidden-window list, phased sprites, the static text tables,
// the biography text service and the paging cursor.
#include "tests/ui/DialogKitFixture.h"

#include <random>

#include "framework/draw/PictureArchive.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"
#include "tools/archive/PictureArchiveWriter.h"
#include "tools/bankwriter/MessageBankWriter.h"
#include "ui/PagingCursor.h"
#include "ui/SquarePos.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/dialog/ScreenHelpers.h"
#include "ui/dialog/StaticTexts.h"
#include "ui/message/BiographyTexts.h"
#include "ui/message/MessageText.h"
#include "world/records/BiographyComposer.h"

namespace {

// A palette file of one record whose colour i is red i, green 2i, blue 3i.
picarchive::Palette KnownPalette()
{
    // The casts keep the low byte, so the green and blue ramps wrap: colour 200 gets green 400 -
    // 256 = 144 and blue 600 - 512 = 88.
    picarchive::Palette p;
    for (int i = 0; i < 256; ++i)
        p.colours[static_cast<size_t>(i)]
            = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(2 * i), static_cast<std::uint8_t>(3 * i), 0x80};
    return p;
}

// SetUp writes a palette file and an archive of two 8-bit pictures, and keeps the archive's bytes
// in m_archive. A test can therefore damage a copy of them, put it on disk with Write and load it
// under the same name.
class ArchivePictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(picarchive::ArchiveWriter().AddPaletteBlock({KnownPalette()}).WriteFile(m_dir.File("P.r7")));
        // In the 5 x 3 picture the pixel value 10 * y + x is different everywhere, for example 24
        // at (4, 2), so a shifted or swapped row shows up at once. The second picture is 2 x 2 and
        // filled with 7, which tells it apart by both size and content.
        m_archive = picarchive::ArchiveWriter()
                        .AddIndexedBlock({picarchive::MakePicture8(5, 3, [](int x, int y) { return 10 * y + x; }),
                            picarchive::MakePicture8(2, 2, [](int, int) { return 7; })})
                        .GetBytes();
        Write(m_archive);
    }
    void Write(const picarchive::Bytes& bytes)
    {
        // Mode "wb" empties the old file first, so a shorter archive does not keep the tail of the
        // longer one written before it.
        FILE* f = std::fopen(m_dir.File("A.r7").c_str(), "wb");
        // A fatal assertion leaves just this function: the calling test goes on after a failed
        // open, with the failure recorded.
        ASSERT_NE(f, nullptr);
        // An empty archive still produces a file, of length zero, which is a different case from a
        // missing file.
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // The declaration order matters: m_folders is built from the path of m_dir, so m_dir has to be
    // constructed before it and destroyed after it.
    TempDir m_dir;
    ScopedAppFolders m_folders {m_dir.Path()};
    picarchive::Bytes m_archive;
};

} // namespace

TEST(SquarePosition, IsSetAndMinus)
{
    // One negative coordinate is enough to make a position unset, while (0, 0) is a real square
    // and counts as set.
    const struct {
        LONG x, y;
        bool set;
    } cases[] = {{-1, 5, false}, {0, 0, true}, {5, -1, false}, {3, 4, true}};
    for (const auto& c : cases)
        EXPECT_EQ(CSquarePos(c.x, c.y).IsSet(), c.set) << c.x << "," << c.y;
    // The subtraction works on each axis alone and does not stop at zero: 5 - 2 = 3 and 7 - 9 =
    // -2.
    const CSquarePos moved = CSquarePos(POINT {5, 7}).Minus(2, 9);
    EXPECT_EQ(moved.x, 3);
    EXPECT_EQ(moved.y, -2);
}

TEST(PaletteRecord, SwapExchangesRedAndBlueOfEveryEntry)
{
    // The record is a 40-byte header followed by 256 entries of four bytes. The last entry starts
    // at 40 + 4 * 255 = 1060, so the loops below need at least 1064 bytes.
    std::vector<BYTE> record(kPaletteRecordSize, 0);
    for (int i = 0; i < 256; ++i) {
        BYTE* e = &record[40 + 4 * static_cast<size_t>(i)];
        // Four different values make any wrong exchange visible: just the first and third byte may
        // trade places, and the fourth has to stay.
        e[0] = 1;
        e[1] = 2;
        e[2] = 3;
        e[3] = 4;
    }
    // The rest of the header is zero, so a non-zero mark is needed to notice a swap that starts
    // too early.
    record[0] = 9;
    SwapPaletteRedBlue(record.data());
    for (int i = 0; i < 256; ++i) {
        const BYTE* e = &record[40 + 4 * static_cast<size_t>(i)];
        ASSERT_EQ((std::vector<BYTE> {e[0], e[1], e[2], e[3]}), (std::vector<BYTE> {3, 2, 1, 4}));
    }
    EXPECT_EQ(record[0], 9) << "the header is left alone";
}

TEST_F(ArchivePictureTest, NarrowPictureLoadsUnskewedWithItsColours)
{
    // A width of 5 is not a multiple of four, and the rows of a Windows bitmap are padded to four
    // bytes, here to 8. A loader that copied the pixels as one run would shift row 1 by three
    // pixels and row 2 by six.
    CMemDIB dib;
    ASSERT_EQ(LoadArchivePicture(&dib, "A.r7", 0, "P.r7", 0), 1);
    EXPECT_EQ(dib.GetWidth(), 5);
    EXPECT_EQ(dib.GetHeight(), 3);
    EXPECT_EQ(dib.GetBitCount(), 8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(*dib.PixelAddress(x, y), 10 * y + x) << x << "," << y;
    // Entry 5 has red 5, green 10 and blue 15. As the three differ, a palette loaded with red and
    // blue exchanged would fail here.
    const RGBQUAD c = dib.GetColours()[5];
    EXPECT_EQ(c.rgbRed, 5);
    EXPECT_EQ(c.rgbGreen, 10);
    EXPECT_EQ(c.rgbBlue, 15);
}

TEST_F(ArchivePictureTest, RefusalsLeaveTheBitmapUntouched)
{
    CMemDIB dib;
    // The 2 x 2 picture is loaded first so that the bitmap has a known size and content. After a
    // refusal, width 2 and pixel value 7 prove that the old picture is still there.
    ASSERT_EQ(LoadArchivePicture(&dib, "A.r7", 1, "P.r7", 0), 1);
    ASSERT_EQ(dib.GetWidth(), 2);
    // Valid indices are 0 and 1, so 2 is the first one out of range. The huge index catches a
    // range check done with signed numbers, where 0xFFFFFFFF would be -1 and pass as smaller than
    // the count.
    const struct {
        const char* what;
        LPCSTR archive;
        DWORD index;
        LPCSTR palette;
        int paletteIndex;
    } cases[] = {
        {"index equal to the count", "A.r7", 2, "P.r7", 0},
        {"a huge index", "A.r7", 0xFFFFFFFFu, "P.r7", 0},
        {"no archive", "none.r7", 0, "P.r7", 0},
        {"no palette file", "A.r7", 0, "none.r7", 0},
        {"no such palette record", "A.r7", 0, "P.r7", 1},
        {"null archive name", nullptr, 0, "P.r7", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadArchivePicture(&dib, c.archive, c.index, c.palette, c.paletteIndex), 0);
        EXPECT_EQ(dib.GetWidth(), 2);
        EXPECT_EQ(*dib.PixelAddress(1, 1), 7);
    }
    EXPECT_EQ(LoadArchivePicture(nullptr, "A.r7", 0, "P.r7", 0), 0);
}

TEST_F(ArchivePictureTest, CutAndFlippedArchivesStayInBounds)
{
    // The seed is fixed and the sequence of mt19937 is laid down by the standard, so a failing
    // round comes back the same on the next run.
    std::mt19937 random(20261214);
    // The cuts run from the empty file up to one byte short of the whole archive. The return value
    // is not looked at: what counts is that the loader comes back from each prefix.
    for (size_t cut = 0; cut < m_archive.size(); ++cut) {
        Write(picarchive::Bytes(m_archive.begin(), m_archive.begin() + static_cast<std::ptrdiff_t>(cut)));
        CMemDIB dib;
        for (DWORD index : {0u, 1u})
            LoadArchivePicture(&dib, "A.r7", index, "P.r7", 0);
    }
    for (int round = 0; round < 400; ++round) {
        picarchive::Bytes bytes = m_archive;
        // One to four bits are flipped. The same bit can be drawn twice and flip back, so a round
        // may also load an undamaged archive.
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        Write(bytes);
        CMemDIB dib;
        // The index is 0, 1 or 2, and 2 lies past the two pictures, so damage to the archive is
        // also combined with an index out of range.
        const int loaded = LoadArchivePicture(&dib, "A.r7", random() % 3, "P.r7", 0);
        // A damaged archive may still load, for example when a flip hits nothing but a pixel.
        // Success is therefore allowed, but it must come with pixels.
        if (loaded) {
            ASSERT_NE(dib.GetPixels(), nullptr);
        }
    }
    // A record longer than its picture is refused.
    picarchive::Bytes longer = m_archive;
    // Bytes 4 to 7, low byte first, give the offset of the first picture's record. Raising the
    // byte found there makes the record claim more data than its 5 x 3 picture needs, and the
    // loader has to refuse it.
    const DWORD offset = longer[4] | (longer[5] << 8) | (longer[6] << 16) | (longer[7] << 24);
    longer[offset] += 1;
    Write(longer);
    CMemDIB dib;
    EXPECT_EQ(LoadArchivePicture(&dib, "A.r7", 0, "P.r7", 0), 0);
}

class ScreenHelpersTest : public DialogKitFixture { };

TEST_F(ScreenHelpersTest, SnapshotCopiesTheScreenAsItNowLooks)
{
    EXPECT_EQ(SnapshotScreen(nullptr), 0);
    // The control begins at the dialog's corner, (200, 100) on the screen, and is 100 x 50, so the
    // pixel read below at (210, 110) lies ten pixels inside it.
    std::vector<DialogControl> controls {MakeGameControl(kKindBlank, 0, 10, 0, 0, 100, 50)};
    DialogTemplate t = MakeTemplate(controls, {200, 100, 600, 400});
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    // The colour changes after the dialog was created and nothing here asks for a redraw. The
    // snapshot can show the new colour only if SnapshotScreen brings the screen up to date before
    // it copies.
    dialog.GetControlPicture(10)->m_fillColour = 0x00FF0000; // blue, drawn once the screen is redrawn
    CMemDIB snapshot;
    ASSERT_EQ(SnapshotScreen(&snapshot), 1);
    ASSERT_EQ(snapshot.GetWidth(), 1024);
    // The snapshot holds two bytes a pixel, low byte first, so both are joined before the
    // comparison with the 555 colour.
    const BYTE* p = snapshot.PixelAddress(210, 110);
    EXPECT_EQ(static_cast<WORD>(p[0] | (p[1] << 8)), ColourTo555(0x00FF0000));
}

TEST_F(ScreenHelpersTest, HiddenWindowsComeBackWithTheirOwnShowStates)
{
    HWND popup = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, popup);
    // This window lacks WS_VISIBLE. It must stay out of the list, or ShowAll would reveal a window
    // that was hidden all along.
    HWND hidden = Make(WS_POPUP, 0, 0, 100, 100);
    CHiddenWindowList list;
    list.ShowAll(); // nothing to do
    list.HideAll();
    // The main window is counted although it is not hidden, as the check on m_main below shows.
    // The count is thus one higher than the number of windows that disappear.
    EXPECT_EQ(list.GetCount(), 3) << "the main window, the pop-up and its child";
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_TRUE(IsWindowVisible(m_main)) << "the main window stays";
    // A second hide shows the first set again before taking its own.
    list.HideAll();
    EXPECT_EQ(list.GetCount(), 3);
    list.ShowAll();
    // Showing empties the list, so a further ShowAll has nothing left to act on.
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(IsWindowVisible(popup));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_FALSE(IsWindowVisible(hidden)) << "never collected, stays hidden";
}

TEST_F(ScreenHelpersTest, PhasedSpritesAreMadeAndCopiedCellForCell)
{
    ASSERT_TRUE(m_pictures.AddFrames(70, 10, 8, 3, 1));
    CPhasedSprite* made = CreatePhasedSprite(70, 3);
    ASSERT_NE(made, nullptr);
    // The new sprite starts with one reference, which belongs to the caller and is given back by
    // CSprite::Release at the end of the test.
    EXPECT_EQ(made->GetRefCount(), 1);
    EXPECT_EQ(made->GetWidth(), 10);
    // Picture 71 was not added, and a missing picture gives null instead of an empty sprite.
    EXPECT_EQ(CreatePhasedSprite(71, 3), nullptr);
    // The column is moved off its start so that the copy has to carry over the current cell and
    // not just the picture and the number of columns.
    made->SetColumn(2);
    CPhasedSprite copy;
    CopyPhasedSprite(&copy, made);
    EXPECT_EQ(copy.m_pictureId, 70u);
    EXPECT_EQ(copy.m_columns, 3);
    EXPECT_EQ(copy.m_column, 2);
    EXPECT_EQ(copy.GetWidth(), 10);
    // The reference count is not part of what is copied: the copy is a local object that nobody
    // holds a reference to, and it must not be released.
    EXPECT_EQ(copy.GetRefCount(), 0);
    CSprite::Release(made);
}

TEST(StaticTexts, SharedCaptionsAreOneText)
{
    const LPCSTR execute = GetTemplateCaption(560, 1017);
    ASSERT_NE(execute, nullptr);
    EXPECT_STREQ(execute, "執行");
    // EXPECT_EQ on two C strings compares addresses and EXPECT_STREQ compares characters. These
    // checks therefore demand one shared text, not merely equal wording.
    EXPECT_EQ(GetTemplateCaption(700, 1011), execute);
    EXPECT_EQ(GetTemplateCaption(724, 1000), execute);
    EXPECT_EQ(GetTemplateCaption(727, 1009), execute);
    EXPECT_EQ(GetTemplateCaption(700, 1005), GetTemplateCaption(700, 1009)) << "\"OFF\" is one text";
    EXPECT_EQ(GetTemplateCaption(700, 1003), GetTemplateCaption(570, 1001)) << "\"詳細\" is one text";
    // A control missing from the table gives null, which a caller can tell from an empty caption.
    EXPECT_EQ(GetTemplateCaption(560, 1999), nullptr);
}

TEST(StaticTexts, NumberPadTemplateGetsItsCaptions)
{
    std::vector<DialogControl> controls;
    for (DWORD id : {1013u, 1014u, 1017u, 1018u, 1020u})
        controls.push_back(MakeGameControl(0, kCtlPushButton, id, 0, 0, 40, 20, id == 1020 ? "own" : nullptr));
    // The template holds a pointer into the vector, so the captions bound below appear in
    // controls. Adding a control after this line could move the vector's storage and leave the
    // pointer dangling.
    DialogTemplate t {560, "", WS_POPUP, 0, 1, static_cast<DWORD>(controls.size()), controls.data(), {}};
    BindTemplateCaptions(t);
    EXPECT_STREQ(controls[0].caption, "最小");
    EXPECT_STREQ(controls[1].caption, "最大");
    EXPECT_STREQ(controls[2].caption, "執行");
    EXPECT_STREQ(controls[3].caption, "中止");
    EXPECT_STREQ(controls[4].caption, "own") << "a control the table does not list keeps its caption";
}

TEST(StaticTexts, HelpTextBoxesSitInsideTheirPageOrigins)
{
    // Both boxes and both templates are alike, so the page origin alone can cause the different
    // results: the same y of 116, but x at 36 and 172.
    std::vector<DialogControl> help {MakeGameControl(8, 0, 1100, 0, 0, 264, 240)};
    std::vector<DialogControl> glossary {MakeGameControl(8, 0, 1100, 0, 0, 264, 240)};
    DialogTemplate a {129, "", WS_POPUP, 0, 1, 1, help.data(), {}};
    DialogTemplate b {129, "", WS_POPUP, 0, 1, 1, glossary.data(), {}};
    PlaceHelpTextBox(a, kHelpPageOrigin);
    PlaceHelpTextBox(b, kGlossaryPageOrigin);
    EXPECT_EQ(help[0].x, 36);
    EXPECT_EQ(help[0].y, 116);
    EXPECT_EQ(glossary[0].x, 172);
    EXPECT_EQ(glossary[0].y, 116);
}

TEST(StaticTexts, InformationItemOpensTenSubItemsAndChoosesNothingItself)
{
    EXPECT_EQ(kInfoMenuItem.commandId, -1);
    EXPECT_EQ(kInfoMenuItem.explanationId, 8261);
    // This has to be a fatal check, because the loop below reads ten entries of subItems whatever
    // the count says.
    ASSERT_EQ(kInfoMenuItem.subItemCount, 10);
    // The commands are listed in menu order, not by number. Together they cover 11020 to 11029,
    // each once.
    const int commands[10] = {11020, 11023, 11025, 11022, 11026, 11024, 11021, 11027, 11028, 11029};
    for (int i = 0; i < 10; ++i) {
        const MenuItem* sub = kInfoMenuItem.subItems[i];
        EXPECT_EQ(sub->commandId, commands[i]);
        EXPECT_EQ(sub->styleRow, 5);
        const MenuItem* item = FindStaticMenuItem(commands[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->label, sub->label) << "one label for the item and the sub-item";
        EXPECT_EQ(item->explanationId, sub->explanationId);
    }
    EXPECT_EQ(FindStaticMenuItem(11008)->styleRow, 6);
    EXPECT_STREQ(FindStaticMenuItem(11012)->label, "ＶＸ設定");
    // -1 marks an item without a command of its own, such as the one above, so a lookup with it
    // must find nothing.
    EXPECT_EQ(FindStaticMenuItem(-1), nullptr);
}

TEST(BiographyTexts, SentencesLeadWithTheNameAndFillTheWordsAndTheNumber)
{
    TempDir dir;
    // Messages are found by their index, so 12834 entries are needed to make 12833 the last one.
    // All the others hold nothing but the end mark.
    std::vector<std::string> messages(12834, msgbank::kEnd);
    // Text values 0..2 and the first number value.
    messages[12833] = std::string("\x02\x79|\x02\x7A|\x02\x7B|\x02\x65") + msgbank::kEnd;
    const msgbank::Bytes bank = msgbank::BuildBank(messages);
    const std::string path = dir.File("M_MsgVX.r7");
    ASSERT_TRUE(msgbank::WriteArchiveFile(path, {bank}));
    CGameMessageManager engine(path.c_str());
    ASSERT_TRUE(engine.Init(0, static_cast<DWORD>(bank.size()), kMessageWorkSize));
    // The installed pointer refers to a local object. It is taken out again at the end of the
    // test, before engine is destroyed, so that no later test reaches a dead manager.
    InstallMessageBanks(&engine, nullptr);
    InstallBiographyTextService();
    IBiographyTextService* service = GetBiographyTextService();
    ASSERT_NE(service, nullptr);
    BiographySentenceValues values;
    values.words[0] = "W1";
    values.words[1] = "W2";
    values.value = 190;
    // The name takes text value 0 and pushes the words one place on: words[0] fills value 1 and
    // words[1] fills value 2.
    EXPECT_STREQ(service->GetSentence(12833, nullptr, "Force", values), "Force|W1|W2|190");
    // Seven characters at three a line give 3 + 3 + 1, with a break between lines and none after
    // the last.
    EXPECT_STREQ(service->BreakLines("ABCDEFG", 3), "ABC\nDEF\nG");
    SetBiographyTextService(nullptr);
    InstallMessageBanks(nullptr, nullptr);
}

TEST(PagingCursorTest, PositionsKeepTheMarginWithinTheList)
{
    PagingCursor cursor;
    // With 30 entries and 18 on a page, top can reach 30 - 18 = 12 at most. The margin of 1 keeps
    // one entry in view above the position: position 5 gives top 4, position 20 would give 19 and
    // is held at 12, and position 0 would give -1 and is held at 0.
    cursor.Init(30, 18, 1);
    const struct {
        int position, top, offset;
    } cases[] = {{0, 0, 0}, {5, 4, 1}, {20, 12, 8}, {29, 12, 17}};
    for (const auto& c : cases) {
        cursor.SetPosition(c.position);
        EXPECT_EQ(cursor.top, c.top) << c.position;
        EXPECT_EQ(cursor.offset, c.offset) << c.position;
        // Top and offset always have to add up to the position, for example 12 + 17 = 29.
        EXPECT_EQ(cursor.GetPosition(), c.position);
    }
    // Five entries fit on one page of 18, so top has to stay 0 for any position, even though the
    // margin passed here is negative.
    cursor.Init(5, 0, -2);
    EXPECT_EQ(cursor.pageSize, 18) << "a page size of 0 keeps the one before";
    cursor.SetPosition(3);
    EXPECT_EQ(cursor.top, 0);
}
