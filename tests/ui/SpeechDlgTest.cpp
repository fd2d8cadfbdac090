// The officer speech (its frame's place by the style, its name and force
// plates, its effect) and the black-back message (its text block and how
// long it stays).
#include "tests/ui/CommonDialogFixture.h"

#include "ui/dialog/BushouMessageDlg.h"

namespace {

// The fixture supplies the pictures the speech dialogs need and a sound object that records the
// calls made to it, so a test can compare the whole log.
class SpeechDlgTest : public CommonDialogFixture {
protected:
    void SetUp() override
    {
        CommonDialogFixture::SetUp();
        for (PictureId id : {168u, 170u, 171u})
            ASSERT_TRUE(m_pictures.AddFilled(id, 40, 20, 70));
        ASSERT_TRUE(m_pictures.AddFilled(169, 24, 20, 71));
    }
    RecordingDialogSound m_sound;
};

} // namespace

TEST_F(SpeechDlgTest, LowStyleBitsChooseWhereTheFrameStands)
{
    struct Case {
        int style;
        LONG top;
    };
    // The lower place, top 480, needs both of the lowest two bits: 3 and 19 (binary 10011) have
    // them, while 0 and 2 do not. Higher bits make no difference. The rectangle is known from the
    // constructor on, before a window exists.
    for (const Case& c : {Case {3, 480}, Case {19, 480}, Case {0, 260}, Case {2, 260}, Case {0x13, 480}}) {
        SCOPED_TRACE(c.style);
        CBushouMessageDlg speech("Name", -1, "text", 170, c.style, 0, "");
        EXPECT_EQ(speech.GetContentRect().top, c.top);
        EXPECT_EQ(speech.GetContentRect().bottom, c.top + 248);
        EXPECT_EQ(speech.GetContentRect().left, 168);
        EXPECT_EQ(speech.GetContentRect().right, 856);
    }
}

TEST_F(SpeechDlgTest, ForcePlateOnlyWithAForceName)
{
    CBushouMessageDlg without("Name", -1, "text", 170, 0, 0, "");
    ASSERT_TRUE(without.CreateDefault());
    EXPECT_EQ(without.GetForcePlateObject(), nullptr);
    // Without a force name the text is empty too: the suffix seen in the next part is not added to
    // nothing.
    EXPECT_STREQ(without.GetForceText(), "");

    CBushouMessageDlg with("Name", -1, "text", 170, 3, 0, "曹操");
    ASSERT_TRUE(with.CreateDefault());
    ASSERT_NE(with.GetForcePlateObject(), nullptr);
    // The plate is placed relative to the content rectangle, which for style 3 begins at (168,
    // 480).
    EXPECT_EQ(with.GetForcePlateObject()->m_x, 168 + 328);
    EXPECT_EQ(with.GetForcePlateObject()->m_y, 480 + 32);
    EXPECT_STREQ(with.GetForceText(), "曹操軍");
    EXPECT_EQ(with.GetFaceObject(), nullptr) << "no face number, no face";
}

TEST_F(SpeechDlgTest, NamesAreCutAtAWholeCharacterAndAMissingNameIsABlank)
{
    // 11 double-byte characters: 22 bytes, of which 20 fit.
    CBushouMessageDlg speech("一二三四五六七八九十百", -1, "text", 170, 0, 0, "一二三四五六七八九十百");
    EXPECT_STREQ(speech.GetName(), "一二三四五六七八九十");
    // The name is cut before the suffix is added, so the force text may be 20 + 2 = 22 bytes long
    // and keeps its last character.
    EXPECT_STREQ(speech.GetForceText(), "一二三四五六七八九十軍");
    // One single-byte and nine double-byte characters make 19 bytes. The next would end at 21,
    // past the limit of 20, so the cut comes one byte early.
    CBushouMessageDlg odd("a一二三四五六七八九十", -1, "text", 170, 0, 0, nullptr);
    EXPECT_STREQ(odd.GetName(), "a一二三四五六七八九") << "never half a character";
    CBushouMessageDlg none(nullptr, -1, "text", 170, 0, 0, nullptr);
    EXPECT_STREQ(none.GetName(), " ");
    // The cast selects the constructor that takes a person. A null person is accepted and gives a
    // blank name and no face.
    CBushouMessageDlg invalid(static_cast<CPersonData*>(nullptr), "text", 170, 0, 0, TRUE);
    EXPECT_STREQ(invalid.GetName(), " ");
    EXPECT_EQ(invalid.GetFace(), -1);
}

TEST_F(SpeechDlgTest, PlaysItsEffectOnChannelZeroAndNoMusic)
{
    GetGameConfig().SetMessageSpeed(0);
    Scripted<CBushouMessageDlg> speech("Name", -1, "one\ntwo", 12, 0, 0, "");
    EXPECT_EQ(speech.DoModal(), IDCANCEL);
    // The full log is compared, so any music or second effect would fail the test. The 12 is the
    // number handed to the constructor.
    const std::vector<std::string> expected {"PlayEffect 0 12 0"};
    EXPECT_EQ(m_sound.log, expected);
    EXPECT_NEAR(speech.passes, 2000, 55) << "its one page stays for the message speed";
}

TEST_F(SpeechDlgTest, BlackBackTextBlockIsCentredOnTheScreen)
{
    // Ten characters over 120 pixels and three lines over 72 make a cell 12 x 24. On the 1024 x
    // 768 screen that gives left 512 - 60 = 452 and top 384 - 36 = 348.
    CBlackBackMessageDlg message("ABCDEFGHIJ\nABCDEFGHIJ\nABCDEFGHIJ", 7, FALSE);
    const RECT& r = message.GetTextRect();
    EXPECT_EQ(r.left, 452);
    EXPECT_EQ(r.top, 348);
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.bottom - r.top, 72);
}

TEST_F(SpeechDlgTest, BlackBackWithoutWaitGoesAtTheFirstTick)
{
    Scripted<CBlackBackMessageDlg> message("stage", 7, FALSE);
    EXPECT_EQ(message.DoModal(), IDCANCEL);
    // Without the wait the message ends as soon as its first tick arrives, whatever the message
    // speed.
    EXPECT_LE(message.passes, 51);
}

TEST_F(SpeechDlgTest, BlackBackAtSpeedTwoWithWaitStaysUntilAClick)
{
    GetGameConfig().SetMessageSpeed(2);
    Scripted<CBlackBackMessageDlg> message("stage", 7, TRUE);
    int clickedAt = -1;
    message.script = [&](int pass) {
        if (pass == 20)
            Click(message.m_hWnd, 500, 400); // not shown yet: nothing
        // Pass 5000 is far beyond the roughly 2050 passes after which the message closes by itself
        // at speed 0. Still being shown here means that speed 2 has not closed it.
        if (pass == 5000) {
            EXPECT_TRUE(message.IsShown());
            Click(message.m_hWnd, 500, 400);
            clickedAt = pass;
        }
    };
    EXPECT_EQ(message.DoModal(), IDCANCEL);
    EXPECT_GT(message.passes, clickedAt);
    // The click does not have to close the message in the same pass; the limit leaves room for one
    // more tick.
    EXPECT_LE(message.passes - clickedAt, 51);
}

TEST_F(SpeechDlgTest, BlackBackWithWaitStaysForTheMessageSpeed)
{
    GetGameConfig().SetMessageSpeed(0);
    Scripted<CBlackBackMessageDlg> message("stage", 7, TRUE);
    EXPECT_EQ(message.DoModal(), IDCANCEL);
    // The accepted range is 1995 to 2105 passes. No click is scripted, so the message has to close
    // on its own.
    EXPECT_NEAR(message.passes, 2050, 55);
}
