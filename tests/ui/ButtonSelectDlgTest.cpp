// The button selection dialog: its panel, title plate and sub-command
// buttons, and the explanation line that follows the pointer.
#include "tests/ui/DialogKitFixture.h"

#include "tests/support/TempDir.h"
#include "tools/bankwriter/MessageBankWriter.h"
#include "ui/dialog/ButtonSelectDlg.h"
#include "ui/message/MessageText.h"

namespace {

// Draws pictures of one flat colour each into the back buffer and reads single pixels back, so a
// pixel's colour tells which picture painted it.
class ButtonSelectTest : public DialogKitFixture {
protected:
    WORD Colour(BYTE index) const { return CSyntheticPictures::Colour(index); }
    WORD Pixel(int x, int y) const
    {
        const BYTE* p = GetBackBuffer()->PixelAddress(x, y);
        // A pixel is a 16-bit word stored low byte first.
        return static_cast<WORD>(p[0] | (p[1] << 8));
    }
    static constexpr RECT kAll {0, 0, 1024, 768};
};

} // namespace

TEST_F(ButtonSelectTest, TheSmallestPanelHasOneTopLeftAndOneTopRightPartAndNoEdges)
{
    // The eight frame parts take colours 11 to 18 in the order of their picture ids, and the
    // background takes 19.
    ASSERT_TRUE(m_pictures.AddFilled(461, 100, 6, 11));
    ASSERT_TRUE(m_pictures.AddFilled(462, 16, 6, 12));
    ASSERT_TRUE(m_pictures.AddFilled(463, 100, 6, 13));
    ASSERT_TRUE(m_pictures.AddFilled(464, 6, 16, 14));
    ASSERT_TRUE(m_pictures.AddFilled(465, 6, 16, 15));
    ASSERT_TRUE(m_pictures.AddFilled(466, 100, 6, 16));
    ASSERT_TRUE(m_pictures.AddFilled(467, 16, 6, 17));
    ASSERT_TRUE(m_pictures.AddFilled(468, 100, 6, 18));
    ASSERT_TRUE(m_pictures.AddFilled(460, 300, 300, 19));
    CButtonSelectDIB panel;
    // The smallest size, with no steps either way; the finished panel is 15 larger in each
    // direction, 204 x 208.
    panel.Create(189, 193);
    EXPECT_EQ(panel.GetColumnSteps(), 0);
    EXPECT_EQ(panel.GetRowSteps(), 0);
    EXPECT_EQ(panel.GetWidth(), 204);
    EXPECT_EQ(panel.GetHeight(), 208);
    GetBackBuffer()->Fill(0);
    panel.Draw(100, 100, kAll);
    // The frame starts one pixel outside the given point, at 99. The top-left part is 100 wide and
    // covers x 99 to 198, so the top-right part begins at 199 and reaches 298.
    EXPECT_EQ(Pixel(99, 99), Colour(11));
    EXPECT_EQ(Pixel(199, 99), Colour(13)) << "top-right directly after the top-left";
    EXPECT_EQ(Pixel(298, 99), Colour(13));
    EXPECT_EQ(Pixel(99, 203), Colour(16)) << "bottom-left at y + 103";
    EXPECT_EQ(Pixel(199, 203), Colour(18));
    // The background starts at 100, so a 200 x 200 cut ends at 299 although the picture is 300
    // wide; the two pixels checked next lie just beyond it.
    EXPECT_EQ(Pixel(299, 299), Colour(19)) << "the background cut to 200 x 200";
    EXPECT_EQ(Pixel(300, 250), 0);
    EXPECT_EQ(Pixel(150, 300), 0);

    // One step wider and taller: one edge part each way.
    panel.Create(189 + 16, 193 + 31);
    // 16 more columns make one step. The 31 extra rows also count as one, and the bottom parts
    // move down by 16, from 203 to 219.
    EXPECT_EQ(panel.GetColumnSteps(), 1);
    EXPECT_EQ(panel.GetRowSteps(), 1);
    EXPECT_EQ(panel.GetWidth(), 220);
    GetBackBuffer()->Fill(0);
    panel.Draw(100, 100, kAll);
    // The 16 pixel top edge part now fills x 199 to 214 and pushes the top-right part to 215.
    EXPECT_EQ(Pixel(199, 99), Colour(12));
    EXPECT_EQ(Pixel(215, 99), Colour(13));
    EXPECT_EQ(Pixel(99, 203), Colour(14)) << "left edge at y + 103";
    EXPECT_EQ(Pixel(307, 203), Colour(15)) << "right edge at x + 191 + 16";
    EXPECT_EQ(Pixel(99, 219), Colour(16)) << "bottom-left one step lower";
    EXPECT_EQ(Pixel(199, 219 + 92), Colour(17)) << "the bottom edge 92 below the bottom parts";

    // Panels far beyond the background's steps draw no background.
    panel.Create(189 + 16 * 8, 193);
    GetBackBuffer()->Fill(0);
    panel.Draw(100, 100, kAll);
    // With no steps this point lay on the background; at 8 column steps it keeps the cleared
    // value.
    EXPECT_EQ(Pixel(150, 150), 0);
}

TEST_F(ButtonSelectTest, TheTitlePlateRunsItsMiddleEvery24PixelsUpToItsWidth)
{
    ASSERT_TRUE(m_pictures.AddFilled(472, 32, 44, 21));
    ASSERT_TRUE(m_pictures.AddFilled(473, 24, 44, 22));
    ASSERT_TRUE(m_pictures.AddFilled(474, 20, 44, 23));
    CButtonSelectText title;
    title.SetTitle("ab"); // font 0: 2 x 12 + 2 x 32, less 4
    EXPECT_EQ(title.GetWidth(), 84);
    EXPECT_EQ(title.GetHeight(), 44);
    EXPECT_EQ(title.m_marginX, 32);
    GetBackBuffer()->Fill(0);
    title.Draw(10, 10, kAll);
    EXPECT_EQ(Pixel(10, 10), Colour(21));
    // The left end covers x 10 to 41, so the one middle part runs from 42 to 65. The right end
    // follows it directly and ends at 85, short of the 84 pixel width, which would reach 93.
    EXPECT_EQ(Pixel(42, 10), Colour(22));
    EXPECT_EQ(Pixel(66, 10), Colour(23)) << "the right end where the middle stopped (56 is not below 84 - 28)";
}

TEST_F(ButtonSelectTest, ASubCommandButtonShowsTheCellOfItsState)
{
    // Eight cells per sheet, cell i filled with base + i.
    ASSERT_TRUE(
        m_pictures.Add(PictureGridId(469, 8, 1), 80, 40, [](int x, int) { return static_cast<BYTE>(10 + x / 10); }));
    ASSERT_TRUE(
        m_pictures.Add(PictureGridId(470, 8, 1), 32, 40, [](int x, int) { return static_cast<BYTE>(30 + x / 4); }));
    ASSERT_TRUE(
        m_pictures.Add(PictureGridId(471, 8, 1), 80, 40, [](int x, int) { return static_cast<BYTE>(50 + x / 10); }));
    // The end sheets are 80 wide with cells of 10, hence x / 10, and the middle sheet is 32 wide
    // with cells of 4, hence x / 4. A colour less its sheet's base is the cell number.
    CSubCommandBtn button;
    button.Create("ab", 60, 40, -1);
    ASSERT_NE(button.GetButtonPicture(), nullptr);
    EXPECT_EQ(button.GetButtonPicture()->GetFrameCount(), 8);
    EXPECT_EQ(button.m_textColours[0], 13);
    EXPECT_EQ(button.m_outlineColours[1], 9);
    GetBackBuffer()->Fill(0);
    button.Draw(100, 100, kAll);
    // A fresh button shows cell 0 of all three sheets. The right end is 10 wide and finishes at x
    // 159, the last column of a 60 wide button at 100.
    EXPECT_EQ(Pixel(100, 100), Colour(10));
    EXPECT_EQ(Pixel(130, 100), Colour(30)) << "the middle between the ends";
    EXPECT_EQ(Pixel(159, 139), Colour(50)) << "the right end at the right edge";
    // The two flags together select cell 5: 10 + 5 on the left end and 50 + 5 on the right.
    button.SetState(CVornTextBtn::kFlagHighlight | CVornTextBtn::kFlagDisabled);
    button.Draw(100, 100, kAll);
    EXPECT_EQ(Pixel(100, 100), Colour(15));
    EXPECT_EQ(Pixel(159, 100), Colour(55));

    // A width of 0 leaves the button without a picture.
    CSubCommandBtn empty;
    empty.Create("ab", 0, 40, -1);
    EXPECT_EQ(empty.GetButtonPicture(), nullptr);
}

// The dialog ----------------------------------------------------------------------------

namespace {

// Buttons 10 and 11 explain with message 2, button 12 with message 3.
class CDelegation : public CButtonSelectDlg {
public:
    CDelegation(DialogTemplate* t, CGameDoc* doc, int defaultId)
        : CButtonSelectDlg("title", t, defaultId)
    {
        m_pDoc = doc;
    }
    ~CDelegation() override
    {
        // The window goes while the button members still exist; by the time the base destructor
        // runs they are already destroyed.
        if (m_hWnd)
            DestroyWindow();
    }
    CDIB* GetControlPicture(int id) override
    {
        // Ids 10 to 12 map to buttons[0] to buttons[2]; other ids keep the pictures of the base
        // dialog.
        if (id >= 10 && id <= 12)
            return &buttons[id - 10];
        return CButtonSelectDlg::GetControlPicture(id);
    }
    int CreateControls() override
    {
        CButtonSelectDlg::CreateControls();
        buttons[0].SetExplanationId(2, TRUE);
        buttons[1].SetExplanationId(2, TRUE);
        buttons[2].SetExplanationId(3, TRUE);
        return 1;
    }
    void OnTick() override
    {
        // Ends the loop on the third tick with result 1, so a modal run finishes without input.
        if (++ticks == 3)
            EndModalLoop(1);
    }
    CSubCommandBtn buttons[3];
    int ticks = 0;
};

// Installs a message bank of its own for each test, so that explanation ids resolve to known
// texts.
class ButtonSelectDlgTest : public ButtonSelectTest {
protected:
    void SetUp() override
    {
        ButtonSelectTest::SetUp();
        const std::string path = m_dir.File("M_MsgVX.r7");
        // A message's id is its position here, so id 1 reads "one", and ids 2 and 3 are the
        // buttons' explanations.
        const msgbank::Bytes bank = msgbank::BuildBank(
            {"zero" + msgbank::kEnd, "one" + msgbank::kEnd, "two" + msgbank::kEnd, "three" + msgbank::kEnd});
        ASSERT_TRUE(msgbank::WriteArchiveFile(path, {bank}));
        m_bank = std::make_unique<CGameMessageManager>(path.c_str());
        ASSERT_TRUE(m_bank->Init(0, static_cast<DWORD>(bank.size()), kMessageWorkSize));
        InstallMessageBanks(m_bank.get(), nullptr);
    }
    void TearDown() override
    {
        // Uninstalled first, because the installed pointer does not own the bank, which is
        // destroyed with the fixture after this.
        InstallMessageBanks(nullptr, nullptr);
        ButtonSelectTest::TearDown();
    }

    std::vector<DialogControl> Controls() const
    {
        return {MakeGameControl(kKindSubCommandButton, kCtlPushButton, 10, 10, 10, 80, 40, "a"),
            MakeGameControl(kKindSubCommandButton, kCtlPushButton, 11, 10, 60, 80, 40, "b"),
            MakeGameControl(kKindSubCommandButton, kCtlPushButton, 12, 10, 110, 80, 40, "c")};
    }

    // Declared before the bank, so the folder outlives the manager that was opened on a file in
    // it.
    TempDir m_dir;
    std::unique_ptr<CGameMessageManager> m_bank;
};

} // namespace

TEST_F(ButtonSelectDlgTest, TheFrameAndTitleStandAtTheDialogAndTheLineAtTheScreensFoot)
{
    auto controls = Controls();
    // 489 - 300 and 393 - 200 give 189 x 193, the smallest panel, hence the frame width of 204
    // below.
    DialogTemplate t = MakeTemplate(controls, RECT {300, 200, 489, 393});
    CDelegation dialog(&t, &m_doc, 1);
    ASSERT_TRUE(dialog.CreateDefault());
    EXPECT_EQ(dialog.GetFrame().GetWidth(), 204);
    CVisualObject* line = dialog.GetControlObject(CButtonSelectDlg::kExplanationId);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_x, 0);
    EXPECT_EQ(line->m_y, 736);
    EXPECT_EQ(dialog.GetExplanation().GetExplanationText(), CString("one")) << "the default explanation";
    EXPECT_EQ(dialog.GetShownExplanation(), 1);
}

TEST_F(ButtonSelectDlgTest, ADefaultIdOf0LeavesTheLineEmpty)
{
    auto controls = Controls();
    DialogTemplate t = MakeTemplate(controls, RECT {300, 200, 600, 500});
    CDelegation dialog(&t, &m_doc, 0);
    ASSERT_TRUE(dialog.CreateDefault());
    EXPECT_TRUE(dialog.GetExplanation().GetExplanationText().IsEmpty());
}

TEST_F(ButtonSelectDlgTest, TheLineFollowsThePointerAndIsNotRepaintedForTheSameExplanation)
{
    auto controls = Controls();
    DialogTemplate t = MakeTemplate(controls, RECT {300, 100, 600, 400});
    CDelegation dialog(&t, &m_doc, 1);
    ASSERT_TRUE(dialog.CreateDefault());
    Pump();
    // Writes a marker into the presented frame inside the explanation line, which starts at y 736.
    // Any repaint of the line overwrites it, so a surviving marker means that no repaint took
    // place.
    auto mark = [&] { m_backend.m_frame[static_cast<size_t>(750) * 1024 + 512] = 0x1234; };
    auto moveTo = [&](int id) {
        const POINT p = At(dialog, id, 5, 5);
        m_backend.MouseMove(p.x, p.y);
        Pump();
    };
    moveTo(10);
    EXPECT_EQ(dialog.GetShownExplanation(), 2);
    // Set after the move to button 10 has been pumped, so that the repaint for message 2 cannot
    // wipe it.
    mark();
    // Button 11 shares message 2 with button 10, so the pointer changes buttons but the
    // explanation does not.
    moveTo(11);
    EXPECT_EQ(dialog.GetShownExplanation(), 2);
    EXPECT_EQ(Shown(512, 750), 0x1234) << "the same explanation: the line is not repainted";
    moveTo(12);
    EXPECT_EQ(dialog.GetShownExplanation(), 3);
    EXPECT_NE(Shown(512, 750), 0x1234) << "another explanation repaints the line";
    // This point is outside the dialog's rectangle of 300 to 600 by 100 to 400.
    m_backend.MouseMove(1000, 10);
    Pump();
    EXPECT_EQ(dialog.GetShownExplanation(), 1) << "off the buttons: the default";
}

TEST_F(ButtonSelectDlgTest, TheDerivedHookRunsOnEveryPass)
{
    auto controls = Controls();
    DialogTemplate t = MakeTemplate(controls, RECT {300, 100, 600, 400});
    CDelegation dialog(&t, &m_doc, 1);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.ticks, 3);
}
