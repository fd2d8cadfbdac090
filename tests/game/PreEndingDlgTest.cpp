// The pre-ending scene on the headless backend: the dialog's shared
// operations, its pages and waits, the choice of officers, the script's way
// through either reign, and the task around it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/draw/VisualObject.h"
#include "framework/view/GameDoc.h"
#include "game/ending/PreEndingDlg.h"
#include "game/ending/PreEndingTask.h"
#include "game/task/GameFlowTask.h"
#include "game/task/GameSceneStandIns.h"
#include "tests/game/GuidanceFixture.h"
#include "tests/support/ScopedHome.h"
#include "ui/motion/MotionClock.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace {

// Plays the scene dialog on a simulated clock and judges it by its state numbers, its layers and
// the messages, lists and titles the fixture records. A test queues its answers (listAnswers,
// yesNo, selections) before the script runs. It then either sets m_nState and calls RunScript for
// a single step, or lets RunToTheEnd refresh the dialog through the whole scene. Officers have to
// exist before Dialog() is called, because the dialog has taken its force and officer count by the
// time it is returned. The last test drives the surrounding task through the game flow root
// instead.
class PreEndingTest : public GuidanceScreenTest {
protected:
    // The dialog points at m_doc, so it is destroyed before the base fixture takes its world down.
    void TearDown() override
    {
        m_dialog.reset();
        GuidanceScreenTest::TearDown();
    }

    // The player's force with officers 1..n besides the ruler.
    void Officers(int n)
    {
        // Both 40 + i and 50 + i rise with the index, so a list sorted by leadership starts with
        // the highest index: officer 6 (46) stands before officer 5 (45).
        for (int i = 1; i <= n; ++i)
            Officer(i, 40 + i, 50, 50, 50 + i);
    }
    // Each call replaces the dialog of the call before, so a reference kept from an earlier call
    // dangles. The document is set before CreateDefault so that it is already there while the
    // window is being created.
    CPreEndingDlg& Dialog()
    {
        m_dialog = std::make_unique<CPreEndingDlg>();
        m_dialog->m_pDoc = &m_doc;
        EXPECT_TRUE(m_dialog->CreateDefault());
        return *m_dialog;
    }
    // Refreshes every 50 ms until the scene ends; the states it went through.
    std::vector<int> RunToTheEnd(CPreEndingDlg& dialog, int limit = 20000)
    {
        // Starts with the state on entry and adds a state only when it differs from the last one.
        // States entered and left within one Refresh are not seen, so a missing number means that
        // no refresh ended there.
        std::vector<int> states {dialog.m_nState};
        // The default limit is 20000 steps of 50 ms, or 1000 simulated seconds. Reaching it, or
        // losing the window, ends the loop without a failure, so callers check for kStateEnd
        // themselves.
        for (int i = 0; i < limit && dialog.m_hWnd && dialog.m_nState != CPreEndingDlg::kStateEnd; ++i) {
            m_clock.Advance(50);
            dialog.Refresh();
            if (states.back() != dialog.m_nState)
                states.push_back(dialog.m_nState);
        }
        return states;
    }
    static bool Visited(const std::vector<int>& states, int state)
    {
        return std::find(states.begin(), states.end(), state) != states.end();
    }
    int LayerCount(CPreEndingDlg& dialog, DWORD layer)
    {
        int count = 0;
        CVisualObjectList* list = dialog.GetObjectList();
        // One shared bit is enough, so an object flagged for two layers counts in both.
        for (POSITION pos = list->GetHeadPosition(); pos;)
            if (static_cast<CVisualObject*>(list->GetNext(pos))->m_dwFlags & layer)
                ++count;
        return count;
    }

    std::unique_ptr<CPreEndingDlg> m_dialog;
};

TEST_F(PreEndingTest, FramedPictureLiesOverItsFrameInTheCaptionLayer)
{
    CFrameBuffer registry;
    // Sheet 3050 is the one the frame sprite is expected to hold below; it is registered before
    // the dialog shows the picture.
    registry.RegisterPictureSheet(PictureSheetEntry {3050, 0}, false);
    CPreEndingDlg& dialog = Dialog();
    dialog.ShowFramedPicture(3022);
    ASSERT_EQ(LayerCount(dialog, CPreEndingDlg::kCaptionLayer), 2);
    CVisualObjectList* list = dialog.GetObjectList();
    CVisualObject* frame = nullptr;
    CVisualObject* picture = nullptr;
    // The objects are told apart by the sprite they point at, both sprites being members of the
    // dialog, so the test doesn't depend on their order in the list.
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(list->GetNext(pos));
        if (o->m_pSprite == &dialog.m_frameSprite)
            frame = o;
        if (o->m_pSprite == &dialog.m_pictureSprite)
            picture = o;
    }
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(frame->m_x, 240);
    EXPECT_EQ(frame->m_y, 176);
    // The picture sits 16 pixels inside the frame on both axes: 240 + 16 = 256 and 176 + 16 = 192.
    EXPECT_EQ(picture->m_x, 256);
    EXPECT_EQ(picture->m_y, 192);
    EXPECT_EQ(frame->m_z, 5);
    EXPECT_EQ(dialog.m_frameSprite.m_pictureId, 3050u);
    // Removing the layer empties it of its objects, but the sprites belong to the dialog and
    // outlive them, which the picture id read afterwards shows.
    dialog.RemoveLayer(CPreEndingDlg::kCaptionLayer);
    EXPECT_EQ(LayerCount(dialog, CPreEndingDlg::kCaptionLayer), 0);
    EXPECT_EQ(dialog.m_frameSprite.m_pictureId, 3050u) << "the embedded drawable stays";
}

TEST_F(PreEndingTest, CountsValidMarkedForcesMainAndCorpsAlike)
{
    CPreEndingDlg& dialog = Dialog();
    EXPECT_EQ(dialog.CountMarkedForces(), 0);
    // Force 7 is made under enemy and never marked itself. Marking enemy alone must raise the
    // count from 0 to 2.
    CForceData* corps = NewForce(7, NewPerson(50, kPersonCommander, nullptr), enemy);
    enemy->SetForceMarked(true);
    EXPECT_EQ(dialog.CountMarkedForces(), 2) << "the corps answers from its main force";
    (void)corps;
}

TEST_F(PreEndingTest, TheRulerSpeaksAloneUpToFourOfficersWithHisForceFromFive)
{
    CPreEndingDlg& dialog = Dialog();
    for (int officers : {4, 5}) {
        shown.clear();
        // The count is written directly, with no officers made, since this step branches on the
        // number alone: 4 goes on to state 3, past the choice, while 5 goes to state 2, where the
        // officers are chosen.
        dialog.m_nOfficerCount = officers;
        dialog.m_nState = 1;
        dialog.RunScript();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].message, officers == 4 ? 7578 : 7579);
        EXPECT_EQ(shown[0].speaker, 0);
        EXPECT_EQ(dialog.m_nState, officers == 4 ? 3 : 2);
    }
}

TEST_F(PreEndingTest, APageOfThirtyBytesWaitsThreeSecondsAtSpeedZeroUnlessClicked)
{
    CPreEndingDlg& dialog = Dialog();
    const std::string page = "一二三四五六七八九十一二三四五"; // 15 double-byte characters
    // The wait depends on bytes, not characters: 30 bytes at 100 ms each make 3000 ms. The check
    // guards the encoding of the literal, as the same 15 characters would take 45 bytes in UTF-8
    // and wait longer.
    ASSERT_EQ(page.size(), 30u);
    for (bool click : {false, true}) {
        SCOPED_TRACE(click);
        GetGameConfig().SetMessageSpeed(0);
        dialog.m_nNextState = 42;
        dialog.ShowTextPage(page.c_str());
        dialog.m_nNextState = 99; // not a script step: the waits alone decide
        EXPECT_EQ(dialog.m_nState, CPreEndingDlg::kStateWaitForPages);
        EXPECT_EQ(std::string(dialog.m_shownLines[0]), page);
        if (click) {
            dialog.m_bClicked = 1;
            dialog.Refresh();
            EXPECT_EQ(dialog.m_nState, 99) << "a click turns at once";
            continue;
        }
        // One millisecond short of the 3000 the page must still stand; the next one turns it.
        m_clock.Advance(2999);
        dialog.Refresh();
        EXPECT_EQ(dialog.m_nState, CPreEndingDlg::kStateWaitForPages);
        m_clock.Advance(1);
        dialog.Refresh();
        EXPECT_EQ(dialog.m_nState, 99);
        dialog.m_strText.Empty();
    }
    // At speed 2 only a click turns the page.
    GetGameConfig().SetMessageSpeed(2);
    // The click pass leaves the loop body by continue, before the Empty at its end, so the text is
    // emptied here before a new page is shown.
    dialog.m_strText.Empty();
    dialog.ShowTextPage(page.c_str());
    dialog.m_nNextState = 99;
    m_clock.Advance(100000);
    dialog.Refresh();
    EXPECT_EQ(dialog.m_nState, CPreEndingDlg::kStateWaitForPages);
}

TEST_F(PreEndingTest, ATextOfMoreThanThreeLinesRunsPageByPage)
{
    CPreEndingDlg& dialog = Dialog();
    GetGameConfig().SetMessageSpeed(0);
    // Three lines fit on a page, so the fourth goes to a second one. The waits count the letters
    // without the line breaks: 1 + 2 + 3 = 6 bytes give 600 ms, then "dddd" gives 400 ms.
    dialog.ShowTextPage("a\nbb\nccc\ndddd");
    // The next state is kept while pages remain: the first turn shows page two and stays in the
    // waiting state, and only the second turn enters 99.
    dialog.m_nNextState = 99;
    EXPECT_EQ(dialog.m_bMorePages, 1);
    EXPECT_EQ(std::string(dialog.m_shownLines[2]), "ccc");
    m_clock.Advance(600);
    dialog.Refresh();
    EXPECT_EQ(dialog.m_nState, CPreEndingDlg::kStateWaitForPages) << "the second page";
    EXPECT_EQ(std::string(dialog.m_shownLines[0]), "dddd");
    EXPECT_EQ(std::string(dialog.m_shownLines[1]), "");
    EXPECT_EQ(dialog.m_bMorePages, 0);
    m_clock.Advance(400);
    dialog.Refresh();
    EXPECT_EQ(dialog.m_nState, 99);
}

TEST_F(PreEndingTest, FourOfficersOrFewerSkipTheChoiceAndCloseAfterTheFirstTableauInEitherReign)
{
    Officers(4);
    GetGameConfig().SetMessageSpeed(0);
    for (int reign : {0, 1}) {
        SCOPED_TRACE(reign);
        shown.clear();
        // The answers are assigned afresh for each reign, so nothing left over from the first pass
        // reaches the second. Selection 0 leads to the tableaux at states 9 and 12, selection 1 to
        // those at 22 and 25.
        selections = {reign};
        yesNo = {true};
        CPreEndingDlg& dialog = Dialog();
        EXPECT_EQ(dialog.m_pForce, player);
        EXPECT_EQ(dialog.m_nOfficerCount, 5) << "the ruler and four officers";
        // The count includes the ruler, so four officers give 5, which would open the choice. It
        // is lowered to 4 after creation and before the first refresh to take the short way.
        dialog.m_nOfficerCount = 4;
        const std::vector<int> states = RunToTheEnd(dialog);
        EXPECT_EQ(dialog.m_nState, CPreEndingDlg::kStateEnd);
        EXPECT_FALSE(Visited(states, 2)) << "no choice of officers";
        EXPECT_TRUE(listCandidates.empty());
        EXPECT_TRUE(Visited(states, reign == 0 ? 9 : 22)) << "the first tableau";
        EXPECT_FALSE(Visited(states, reign == 0 ? 12 : 25)) << "no second tableau";
        EXPECT_TRUE(Visited(states, 49));
        EXPECT_EQ(shown.back().message, 7639) << "the closing text";
        EXPECT_EQ(dialog.m_bWeakReign, 1);
    }
}

TEST_F(PreEndingTest, CancellingTheThirdListReturnsToTheSecondWithItsOfficerAtTheHead)
{
    Officers(6);
    CPreEndingDlg& dialog = Dialog();
    CPersonData* a = GetPersonByIndex(6); // the highest leadership first
    CPersonData* b = GetPersonByIndex(5);
    CPersonData* c = GetPersonByIndex(4);
    CPersonData* d = GetPersonByIndex(3);
    // Answers in the order the lists open: 6 for the first, 5 for the second, null to cancel the
    // third, then 4 for the second again, 3 for the third and 2 for the fourth. That makes six
    // lists for four posts.
    listAnswers = {a, b, nullptr, c, d, GetPersonByIndex(2)};
    yesNo = {true};
    dialog.m_nState = 2;
    dialog.RunScript();
    ASSERT_EQ(listCandidates.size(), 6u);
    EXPECT_EQ(listCandidates[0].front(), a) << "sorted by leadership";
    EXPECT_EQ(listCandidates[0].size(), 6u) << "the ruler is no candidate";
    EXPECT_EQ(listTitles[2], "都護");
    EXPECT_EQ(listTitles[3], "元帥") << "back to the second list";
    // Officer 5 was released by the cancel and again has the highest leadership left once 6 is
    // taken. Officer 4 is chosen in his place, so 5 ends up with no post.
    EXPECT_EQ(listCandidates[3].front(), b) << "its officer back at the head";
    EXPECT_EQ(dialog.m_nState, 3);
    EXPECT_EQ(dialog.m_pOfficers[0], a);
    EXPECT_EQ(dialog.m_pOfficers[1], c);
    EXPECT_EQ(dialog.m_pOfficers[2], d);
    EXPECT_EQ(dialog.m_pOfficers[3], GetPersonByIndex(2));
    EXPECT_EQ(listTitles[5], "繼承人");
    EXPECT_TRUE(WasShown(7590)) << "the heir answers last";
}

TEST_F(PreEndingTest, AFailedTableauClosesByTheWorthOfTheSuccession)
{
    Officers(6);
    GetGameConfig().SetMessageSpeed(0);
    struct Case {
        int heirPolitics;
        int closing;
        int lastNarration;
    } cases[] = {{75, 47, 7637}, {60, 49, 7639}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closing);
        // Cleared for each case because the count of eight lists is checked below.
        listCandidates.clear();
        // Four answers for the refused round and four for the repeated one. They are appended, so
        // the second case relies on the first having used up all eight.
        for (int round = 0; round < 2; ++round)
            for (int i : {6, 5, 4, 3})
                listAnswers.push_back(GetPersonByIndex(i));
        // The first answer refuses the finished choice and sends the script back to the first
        // list.
        yesNo = {false, true, true};
        selections = {0};
        // The chancellor (6) and the heir (3) close in compatibility.
        SetAbilities(GetPersonByIndex(6), 80, 80, 80, 85);
        // Only the last ability, the heir's politics, differs between the cases: 75 closes through
        // 47 and 60 through 49, with all else equal.
        SetAbilities(GetPersonByIndex(3), 40, 40, 40, c.heirPolitics);
        GetPersonByIndex(6)->SetCompatibility(30);
        GetPersonByIndex(3)->SetCompatibility(35);
        shown.clear();
        CPreEndingDlg& dialog = Dialog();
        const std::vector<int> states = RunToTheEnd(dialog);
        EXPECT_EQ(listCandidates.size(), 8u) << "a no starts the choice over";
        EXPECT_TRUE(Visited(states, 9));
        EXPECT_FALSE(Visited(states, 12)) << "too few troops: the first tableau fails";
        const bool worthy = c.closing == 47;
        // The worthy way runs through states 36 to 38 and the other through 39 to 41, hence the
        // offset of 3. The check after the loop makes sure that the first state of the other way
        // was not entered.
        for (int state : {36, 37, 38})
            EXPECT_EQ(Visited(states, worthy ? state : state + 3), true) << state;
        EXPECT_FALSE(Visited(states, worthy ? 39 : 36));
        EXPECT_TRUE(Visited(states, c.closing));
        EXPECT_EQ(dialog.m_nState, CPreEndingDlg::kStateEnd);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().message, c.lastNarration);
    }
}

TEST_F(PreEndingTest, TheSecondConquestTableauSumsThePublicOrderOfItsValidCitiesOnly)
{
    Officers(3);
    CPreEndingDlg& dialog = Dialog();
    // The officer is put into the third post directly, so no list has to be answered.
    dialog.m_pOfficers[2] = GetPersonByIndex(3);
    SetAbilities(dialog.m_pOfficers[2], 50, 90, 50, 50); // war enough: order decides
    for (int i : {17, 18, 19, 20})
        NewCity(i, player, i - 12, 8);
    // City 20 is in the list; it counts only while its garrison makes it a valid city.
    struct Case {
        int support[4]; // cities 17, 18, 19, 20
        bool city20Valid;
        bool succeeds;
    } cases[] = {
        {{700, 700, 599, 5000}, false, false},
        {{700, 700, 600, 5000}, false, true},
        {{0, 0, 0, 2000}, true, true},
        {{0, 0, 0, 1999}, true, false},
    };
    // The sum has to reach 2000. With city 20 invalid, 700 + 700 + 599 = 1999 fails and 600 in
    // city 19 succeeds; counting the 5000 of city 20 would let both pass. With city 20 valid, its
    // own 2000 or 1999 decides alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "city 19 " << c.support[2] << ", city 20 " << c.support[3]);
        GetCityByIndex(20)->GetGarrison().SetState(c.city20Valid ? CUnitData::kStateNormal : CUnitData::kStateEmpty);
        for (int i = 0; i < 4; ++i)
            GetCityByIndex(17 + i)->SetPopularSupport(c.support[i]);
        // Confirms that the garrison's state really switched the city's validity; without that the
        // case would prove nothing about the sum.
        ASSERT_EQ(IsGameObjectValid(GetCityByIndex(20)), c.city20Valid);
        // Set again for each case, so that every run starts at the second tableau.
        dialog.m_nState = 12;
        dialog.RunScript();
        EXPECT_EQ(dialog.m_bTableauSucceeded, c.succeeds ? 1 : 0);
    }
}

TEST_F(PreEndingTest, TheTaskSetsTheCompletedFlagPlaysTheEndingMovieAndAsksForTheLogo)
{
    ScopedHome home;
    // Without a player force the scene ends at once.
    player->SetPlayerControlled(false);
    // Cleared first, so that finding the flag set at the end proves that the task set it.
    GetGameConfig().SetFlagDataBits(CPreEndingTask::kCompletedFlag, FALSE);
    struct LogoScenes : CStandInScenes {
        int logos = 0;
        CTask* CreateLogoTask(CTask* parent) override
        {
            ++logos;
            return CStandInScenes::CreateLogoTask(parent);
        }
    } scenes;
    IGameScenes* previous = SetGameScenes(&scenes);
    CGameFlowTask root(&m_doc);
    // The mode is requested before the first step; the root takes it up while stepping.
    RequestGameMode(CGameFlowTask::kModePreEnding);
    // Stops as soon as the logo task is asked for; 12 steps are the limit, so a flow that never
    // gets there fails at the count instead of hanging.
    for (int i = 0; i < 12 && scenes.logos == 0; ++i)
        root.RunStep();
    // The scenes are a local object, so the former ones are put back before it goes out of scope.
    SetGameScenes(previous);
    EXPECT_TRUE(GetGameConfig().GetFlagData() & CPreEndingTask::kCompletedFlag);
    EXPECT_TRUE(GetGameConfig().IsArtUnlocked(CPreEndingTask::kEndingMovie)) << "the ending movie played";
    EXPECT_EQ(scenes.logos, 1) << "mode 7 follows";
    EXPECT_TRUE(shown.empty()) << "nothing told without a player force";
}

} // namespace
