// The narration: its pages, its place, the time a page stays, the clicks
// that turn it, the music it plays and what comes back when it closes; the
// still narration that runs one below a picture.
#include "tests/ui/CommonDialogFixture.h"

#include <cstring>
#include <string>

#include "tests/support/PictureFixtures.h"
#include "ui/dialog/NarrationDlg.h"

namespace {

// Runs the dialogs with a sound object that logs its calls and holds the state of music and
// effects, so tests can set what was playing before and read what was done.
class NarrationDlgTest : public CommonDialogFixture {
protected:
    void SetUp() override
    {
        CommonDialogFixture::SetUp();
        // At speed 2 pages wait for a click. Tests of timed pages set speed 0 themselves, which
        // gives a page 2,000 ms.
        GetGameConfig().SetMessageSpeed(2);
    }
    RecordingDialogSound m_sound;
};

// Runs SplitTextPages on a buffer of pages slots of size bytes and returns the pages as strings.
// The buffer starts full of 'x', so a page left without its terminator shows up as extra text.
std::vector<std::string> Split(const char* text, int lines, int pages, int size, int* count)
{
    std::vector<char> buffer(static_cast<size_t>(pages * size), 'x');
    *count = SplitTextPages(text, lines, pages, size, buffer.data());
    std::vector<std::string> out;
    // An empty or null text gives a count of 0 but still writes an empty first page, so slot 0 is
    // read in any case.
    for (int i = 0; i < std::max(*count, 1); ++i)
        out.emplace_back(buffer.data() + static_cast<size_t>(i * size));
    return out;
}

} // namespace

TEST(SplitTextPages, PagesEndAtTheThirdLineBreakOrTheEndOfTheText)
{
    struct Case {
        const char* text;
        int count;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"a\nb\nc\nd", 2, {"a\nb\nc", "d"}},
        {"a\nb\nc\n", 2, {"a\nb\nc", ""}}, // a break after a full page leaves an empty last page
        {"a\nb", 1, {"a\nb"}},
        {"", 0, {""}},
        {nullptr, 0, {""}},
        {"1\n2\n3\n4\n5\n6\n7", 3, {"1\n2\n3", "4\n5\n6", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        int count = -1;
        EXPECT_EQ(Split(c.text, 3, 16, 2049, &count), c.pages);
        EXPECT_EQ(count, c.count);
    }
}

TEST(SplitTextPages, StopsAfterTheLastPageAndNeverSplitsACharacter)
{
    // 17 one-line pages of one line each: the 17th is dropped.
    std::string text;
    // The last letter gets no break, so the text has exactly 17 lines and no empty page after
    // them.
    for (int i = 0; i < 17; ++i)
        text += std::string(1, static_cast<char>('a' + i)) + (i < 16 ? "\n" : "");
    int count = 0;
    const std::vector<std::string> pages = Split(text.c_str(), 1, 16, 8, &count);
    EXPECT_EQ(count, 16);
    // The 16th letter: the last slot keeps its own line and takes nothing from the dropped 17th.
    EXPECT_EQ(pages.back(), "p");
    // A page of 6 bytes holds 5: "ab" and two double-byte characters would
    // need 6, so the second one stays out whole.
    const std::vector<std::string> cut = Split("ab中文", 3, 1, 6, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(cut.front(), std::string("ab中"));
}

TEST_F(NarrationDlgTest, IsCentredOnItsLongestLineAndPlacementOneMovesItDown)
{
    // The longest line, ABCDEF, is on the second page and still sets the width: 6 characters of 12
    // pixels make 72. The height is that of three rows of 24, so the box keeps its size when the
    // page turns.
    CNarrationDlg centred("ABCD\nAB\nA\nABCDEF", 170);
    const RECT& r = centred.GetContentRect();
    EXPECT_EQ(centred.GetPageCount(), 2);
    EXPECT_EQ(r.right - r.left, 12 * 6);
    EXPECT_EQ(r.bottom - r.top, 24 * 3);
    EXPECT_EQ(r.left, (1024 - 72) / 2);
    EXPECT_EQ(r.top, (768 - 72) / 2);
    CNarrationDlg moved("ABCD\nAB\nA\nABCDEF", 170, 1, 100);
    EXPECT_EQ(moved.GetContentRect().top, r.top + 66);
    EXPECT_EQ(moved.GetContentRect().bottom, r.bottom + 66);
    // With placement 0 the last argument has no effect on the position.
    CNarrationDlg other("ABCD\nAB\nA\nABCDEF", 170, 0, 100);
    EXPECT_EQ(other.GetContentRect().top, r.top);
    EXPECT_EQ(NarrationFrameHeight("a\nb\nc"), 24 * 3 + 112);
}

TEST_F(NarrationDlgTest, AtSpeedTwoAPageWaitsForAClickThatTurnsItAtTheNextTick)
{
    Scripted<CNarrationDlg> narration("one\ntwo\nthree\nfour", 3);
    int clickedAt = -1, turnedAt = -1, secondClick = -1;
    // The script runs on each pass of the dialog's loop. A pass corresponds to about 1 ms on the
    // clock, so a pass number can be read as a time.
    narration.script = [&](int pass) {
        // If this early click were kept, the first page would be gone long before the check at
        // pass 2000.
        if (pass == 10) {
            // Before the first refresh: not meant for the page.
            EXPECT_FALSE(narration.IsReady());
            Click(narration.m_hWnd, 500, 400);
        }
        if (pass == 2000) {
            EXPECT_EQ(narration.GetPageIndex(), 0) << "no page turns by itself";
            Click(narration.m_hWnd, 500, 400);
            clickedAt = pass;
            EXPECT_EQ(narration.GetPageIndex(), 0) << "the click waits for the tick";
        }
        // Keeps the first pass that sees page 1; later passes leave it alone.
        if (turnedAt < 0 && narration.GetPageIndex() == 1)
            turnedAt = pass;
        if (pass == 3000) {
            Click(narration.m_hWnd, 500, 400);
            secondClick = pass;
        }
    };
    EXPECT_EQ(narration.DoModal(), IDCANCEL);
    EXPECT_GT(turnedAt, clickedAt);
    // The click is acted on at the next tick, which comes within about 50 passes; the bound allows
    // one pass more because the script sees the new page a pass later.
    EXPECT_LE(turnedAt - clickedAt, 51);
    // Four lines make two pages, so the second click turns past the last page and closes the
    // dialog.
    EXPECT_GT(narration.passes, secondClick);
    EXPECT_LE(narration.passes - secondClick, 52);
    EXPECT_TRUE(m_sound.Logged("PlaySpare 3"));
}

TEST_F(NarrationDlgTest, PagesTurnByThemselvesAtTheMessageSpeed)
{
    GetGameConfig().SetMessageSpeed(0);
    Scripted<CNarrationDlg> narration("1\n2\n3\n4", 170);
    int turnedAt = -1;
    narration.script = [&](int pass) {
        if (turnedAt < 0 && narration.GetPageIndex() == 1)
            turnedAt = pass;
    };
    EXPECT_EQ(narration.DoModal(), IDCANCEL);
    EXPECT_NEAR(turnedAt, 2000, 55);
    // Two pages of 2,000 ms each. The tolerance is twice that of one page, because each turn can
    // wait for its tick.
    EXPECT_NEAR(narration.passes, 4000, 110);
    EXPECT_TRUE(m_sound.log.empty()) << "effect 170 is none";
}

TEST_F(NarrationDlgTest, AnEmptyTextShowsOneEmptyPageAndEndsAtTheFirstTurn)
{
    Scripted<CNarrationDlg> narration("", 170);
    narration.script = [&](int pass) {
        if (pass == 100)
            Click(narration.m_hWnd, 10, 10);
    };
    EXPECT_EQ(narration.DoModal(), IDCANCEL);
    // The click at pass 100 is acted on at the next tick, and as there is no second page the
    // dialog closes there.
    EXPECT_LT(narration.passes, 160);
}

TEST_F(NarrationDlgTest, WhileTheHoldingPieceLastsClicksAndCancelWait)
{
    GetGameConfig().SetMessageSpeed(0);
    Scripted<CNarrationDlg> narration("1\n2\n3\n4", 170);
    narration.SetMusic(CNarrationDlg::kHoldingMusic);
    narration.script = [&](int pass) {
        // The first attempt falls within the page's 2,000 ms and the second after it, so neither a
        // click nor Escape may work even once the time is up.
        if (pass == 100 || pass == 2500) {
            Click(narration.m_hWnd, 10, 10);
            ::SendMessage(narration.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            ::SendMessage(narration.m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
        }
        if (pass == 3000) {
            EXPECT_EQ(narration.GetPageIndex(), 0) << "the piece still plays";
            // Stands for the piece reaching its end; the dialog finds out by asking the sound
            // object.
            m_sound.playing = FALSE;
        }
    };
    EXPECT_EQ(narration.DoModal(), IDCANCEL);
    // The first page's time ran out long ago: it turns as soon as the piece
    // ends, the second after its own 2,000 ms.
    EXPECT_NEAR(narration.passes, 3000 + 2000, 110);
}

TEST_F(NarrationDlgTest, WhileAnotherPiecePlaysOnlyAClickTurnsThePage)
{
    GetGameConfig().SetMessageSpeed(0);
    Scripted<CNarrationDlg> narration("1\n2\n3\n4", 170);
    narration.SetMusic(5);
    int turnedAt = -1;
    narration.script = [&](int pass) {
        // Pass 5000 is later than the 4,000 ms both pages would take by the clock, so being on
        // page 0 shows that the playing piece holds back the timed turn.
        if (pass == 5000) {
            EXPECT_EQ(narration.GetPageIndex(), 0);
            Click(narration.m_hWnd, 10, 10);
        }
        if (turnedAt < 0 && narration.GetPageIndex() == 1)
            turnedAt = pass;
        // The piece is still playing, so the second page needs its own click to close the dialog.
        if (pass == 8000)
            Click(narration.m_hWnd, 10, 10);
    };
    EXPECT_EQ(narration.DoModal(), IDCANCEL);
    EXPECT_GT(turnedAt, 5000);
    EXPECT_LE(turnedAt, 5051);
}

TEST_F(NarrationDlgTest, ClosingBringsBackThePreviousMusicAndEffects)
{
    // The state that closing must bring back: piece 3, looping, at position 1234 and volume 70,
    // with effect 12 on the first channel.
    m_sound.music = 3;
    m_sound.playing = TRUE;
    m_sound.position = 1234;
    m_sound.volume = 70;
    m_sound.loop = TRUE;
    m_sound.effects.valid = TRUE;
    m_sound.effects.channels[0].effect = 12;
    const ULONGLONG sleptBefore = m_clock.m_slept;
    Scripted<CNarrationDlg> narration("text", 170);
    // Set before DoModal, because the change of music has already happened by the first pass.
    narration.SetMusic(5);
    narration.script = [&](int pass) {
        if (pass == 1) {
            // The effects stepped aside in two 250 ms steps on the clock.
            EXPECT_GE(m_clock.m_slept - sleptBefore, 500u);
            EXPECT_EQ(m_sound.music, 5);
            EXPECT_FALSE(m_sound.loop) << "the narration's piece does not loop";
        }
        if (pass == 100)
            Click(narration.m_hWnd, 10, 10);
    };
    EXPECT_EQ(narration.DoModal(), IDCANCEL);
    // The order matters. The effects are saved before they fade and stop, and their volume returns
    // to 100 once they are silent. On closing, the narration's piece fades out, then volume 0 and
    // the start position are set before piece 3 plays, so that it resumes at 1234 in silence and
    // fades up to 70. The effects come back last.
    const std::vector<std::string> expected {"SaveEffects", "EffectVolume 50", "EffectVolume 25", "StopEffects",
        "EffectVolume 100", "ChangeMusic 5 0", "FadeOut 30", "MusicVolume 0", "MusicStart 1234",
        "PlayMusic 3 1 from 1234", "FadeTo 30 70", "MusicVolume 70", "RestoreEffects 12"};
    EXPECT_EQ(m_sound.log, expected);
    EXPECT_EQ(m_sound.music, 3);
    EXPECT_TRUE(m_sound.loop);
    EXPECT_EQ(m_sound.position, 1234u);
    EXPECT_EQ(m_sound.volume, 70);
    EXPECT_EQ(m_sound.restored.channels[0].effect, 12);
}

TEST_F(NarrationDlgTest, APieceThatEndedIsNotFadedAndNoMusicBeforeStaysSilent)
{
    GetGameConfig().SetMessageSpeed(0);
    m_sound.volume = 40;
    Scripted<CNarrationDlg> narration("text", 170);
    narration.SetMusic(7);
    narration.script = [&](int pass) {
        // With the piece over and speed 0, the page ends by its own time and no click is needed.
        if (pass == 50)
            m_sound.playing = FALSE; // the piece ends by itself
    };
    EXPECT_EQ(narration.DoModal(), IDCANCEL);
    EXPECT_FALSE(m_sound.Logged("FadeOut 30"));
    // No music was playing before, so piece -1 is requested without a loop from position 0, and
    // there is nothing to fade up to the old volume.
    EXPECT_TRUE(m_sound.Logged("PlayMusic -1 0 from 0"));
    EXPECT_FALSE(m_sound.Logged("FadeTo 30 40"));
    EXPECT_EQ(m_sound.volume, 40);
}

TEST_F(NarrationDlgTest, NoPieceLeavesTheMusicAlone)
{
    Scripted<CNarrationDlg> narration("text", 170);
    narration.SetMusic(CNarrationDlg::kNoMusic);
    narration.script = [&](int pass) {
        if (pass == 60)
            Click(narration.m_hWnd, 10, 10);
    };
    EXPECT_EQ(narration.DoModal(), IDCANCEL);
    // Without a piece of its own the dialog does not touch the effects either: nothing is saved,
    // faded or restored.
    EXPECT_TRUE(m_sound.log.empty());
}

TEST_F(NarrationDlgTest, StillNarrationWithoutAPictureStillRunsItsNarration)
{
    GetGameConfig().SetMessageSpeed(0);
    EXPECT_EQ(CStillNarrationDlg::NewStillPicture(41, 2), nullptr) << "event stills are 0..40";
    EXPECT_EQ(CStillNarrationDlg::NewStillPicture(0, 4), nullptr);
    // Still 41 is out of range, so there is no picture and the frame height is 0, but the text
    // must still be told.
    Scripted<CStillNarrationDlg> still(41, 2, "told below the still", 170, 27);
    EXPECT_EQ(still.DoModal(), IDCANCEL);
    EXPECT_EQ(still.GetPictureObject(), nullptr);
    EXPECT_EQ(still.GetFrameHeight(), 0);
    // The narration ran its page's 2,000 ms inside the still's first refresh.
    EXPECT_GE(m_clock.m_now, 2000u);
    // Counts the passes of the still's own loop. Those of the narration running inside it are not
    // included, so the number stays small although 2,000 ms went by.
    EXPECT_LT(still.passes, 40);
}

TEST_F(NarrationDlgTest, StillStandsInItsFrameAboveTheNarration)
{
    ScopedStillArchives stills(200);
    ASSERT_TRUE(stills.IsReady());
    // The eight pieces of the frame, filled with their id less 400, so a pixel's value tells which
    // piece drew it.
    for (PictureId id = 426; id <= 433; ++id)
        ASSERT_TRUE(m_pictures.AddFilled(id, 16, 16, static_cast<BYTE>(id - 400)));
    GetGameConfig().SetMessageSpeed(0);
    // Still 172 + 5: a 4 x 4 picture in a frame 64 larger.
    Scripted<CStillNarrationDlg> still(5, 3, "one line", 170, 27);
    still.script = [&](int pass) {
        if (pass != 1)
            return;
        // A failed ASSERT inside the lambda leaves only the script, and the dialog runs on to its
        // end.
        ASSERT_NE(still.GetPictureObject(), nullptr);
        ASSERT_NE(still.GetFrameObject(), nullptr);
        const int frame = 4 + 64;
        // Frame and narration are centred together as one block. The frame is 4 + 64 = 68 wide, so
        // x is (1024 - 68) / 2 = 478, and the picture starts half of the 64 further in, at 510.
        const int x = (1024 - frame) / 2, y = (768 - frame - NarrationFrameHeight("one line")) / 2;
        EXPECT_EQ(still.GetFrameHeight(), frame);
        EXPECT_EQ(still.GetFrameObject()->m_x, x);
        EXPECT_EQ(still.GetFrameObject()->m_y, y);
        EXPECT_EQ(still.GetFrameObject()->GetSprite()->GetWidth(), frame);
        EXPECT_EQ(still.GetPictureObject()->m_x, x + 32);
        EXPECT_EQ(still.GetPictureObject()->m_y, y + 32);
        EXPECT_GT(still.GetFrameObject()->m_z, still.GetPictureObject()->m_z) << "the frame lies over the picture";
        // The corners of the frame bitmap.
        const CMemDIB* bitmap = still.GetFrameObject()->GetSprite()->m_pMemDIB;
        ASSERT_NE(bitmap, nullptr);
        // The pieces run from left to right and top to bottom: 426 and 428 are the upper corners,
        // 431 and 433 the lower ones, giving 26, 28, 31 and 33.
        EXPECT_EQ(*bitmap->PixelAddress(0, 0), 26);
        EXPECT_EQ(*bitmap->PixelAddress(frame - 1, 0), 28);
        EXPECT_EQ(*bitmap->PixelAddress(0, frame - 1), 31);
        EXPECT_EQ(*bitmap->PixelAddress(frame - 1, frame - 1), 33);
    };
    EXPECT_EQ(still.DoModal(), IDCANCEL);
    EXPECT_EQ(still.GetPictureObject(), nullptr) << "gone with the window";
}
