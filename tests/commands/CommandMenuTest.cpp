// The command menu on the headless screen: its captions, the entries the
// front-ends refuse, a click outside, the side panels' place and its frame.
#include "tests/ui/CommonDialogFixture.h"

#include <memory>
#include <vector>

#include "commands/entries/CommandEntry.h"
#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "tests/support/CommandFixtureWorld.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/ScopedMessageBank.h"
#include "world/records/EnumTexts.h"
#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

namespace {

// The command world, set up beside the dialog fixture.
class CommandWorld : public CommandFixtureWorld {
public:
    // The world is itself a googletest fixture, and TestBody is pure virtual there. An empty body
    // lets it be built as a plain member instead of being run as a test.
    void TestBody() override { }
    // The framework does not call SetUp and TearDown on a member object, so the owning fixture
    // must call Open and Close itself, in pairs.
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    CForceData* Player() const { return player; }
    CCityData* EnemyCity() const { return enemyCity; }
    CCityData* City() const { return city; }
    CUnitData* Unit() const { return fieldUnit; }
    CUnitData* WorksUnit() const { return worksUnit; }
    // The type indexes the array directly with no range check, so callers must pass a kind the
    // fixture world has a facility for.
    CBuildingData* Facility(int type) const { return facilities[type]; }
};

// A front-end that refuses with a message, or runs.
class CAnsweringEntry : public CCommandEntry {
public:
    // The counter is held by reference and written again in the destructor, so it must outlive the
    // entry.
    CAnsweringEntry(CTask* parent, CForceData* actor, int refusal, int& alive)
        : CCommandEntry(parent, 0, actor)
        , m_refusal(refusal)
        , m_alive(alive)
    {
        // Counted up here and down in the destructor, so a count of zero after a menu is gone
        // means each front-end made for it was deleted.
        ++m_alive;
    }
    ~CAnsweringEntry() override { --m_alive; }
    int CanRun() override
    {
        // The base class's own refusal comes first. In that case the answer is 0 and the test's
        // message id is not set.
        if (!CCommandEntry::CanRun())
            return 0;
        // The id is set for both answers, so an entry that can run carries a text too. With
        // kNoOfficersLeft the result is 1 and the menu still has a line to show as its
        // explanation.
        SetRefusalId(m_refusal);
        return m_refusal == kGarrisonConfused ? 0 : 1;
    }

private:
    int m_refusal;
    int& m_alive;
};

// The turn whose attack is refused (5999) and whose works-unit advance runs
// (its explanation 5970).
class CAnsweringTurn : public CPlayerTurnTask {
public:
    CAnsweringTurn(CForceData* force, CMapObjectData* object, int& alive)
        : CPlayerTurnTask(nullptr, force, object)
        , m_alive(alive)
    {
    }
    // Two commands have a front-end here: 38, which refuses, and 52, which runs. Any other index
    // gives null, which the menu has to show as a disabled entry with an empty explanation. The
    // new entry belongs to the caller.
    CCommandEntry* CreateCommandEntry(int index) override
    {
        if (index == 38)
            return new CAnsweringEntry(this, GetForce(), CCommandEntry::kGarrisonConfused, m_alive);
        if (index == 52)
            return new CAnsweringEntry(this, GetForce(), CCommandEntry::kNoOfficersLeft, m_alive);
        return nullptr;
    }

private:
    int& m_alive;
};

// The real menu with its probe turn replaced, so which entries are enabled is decided by
// CAnsweringTurn and not by the rules of the game world.
class CTestCommandMenu : public CCommandMenuDlg {
public:
    CTestCommandMenu(POINT point, int menu, CForceData* force, CMapObjectData* object, int& alive)
        : CCommandMenuDlg(point, menu, force, object)
        , m_alive(alive)
    {
    }
    // Items of the test's own in place of the menu's.
    void SetEntries(const MenuEntry* entries, int count)
    {
        // The array is handed over as a pointer with its count, so it has to stay alive as long as
        // the menu uses it. The count must match, since nothing here checks it.
        m_entries = entries;
        m_entryCount = count;
    }

protected:
    // Each call makes a fresh turn for the menu's own force and clicked object and hands it to the
    // caller. The shared counter goes along, so front-ends made by any of these turns are counted
    // together.
    CPlayerTurnTask* NewProbeTurn() override
    {
        return new CAnsweringTurn(GetForce(), GetClickedObject(), m_alive);
    }

private:
    int& m_alive;
};

// A turn whose map has the player's city at (400, 300) and the enemy's at
// (40, 700); it writes down every pick.
class CPickingTurn : public CPlayerTurnTask {
public:
    CPickingTurn(CForceData* force, CMapObjectData* first, CMapObjectData* second)
        : CPlayerTurnTask(nullptr, force, FALSE)
        , m_first(first)
        , m_second(second)
    {
    }
    // Only x decides the object, y is merely recorded. A pick that hits neither place is still
    // written down and gives null.
    CMapObjectData* PickMapObject(POINT point) override
    {
        picks.push_back(point);
        return point.x == 400 ? m_first : point.x == 40 ? m_second : nullptr;
    }
    // In the order of the calls, so the first element is the pick that opened the menu and the
    // second the one after the click outside.
    std::vector<POINT> picks;

private:
    CMapObjectData* m_first;
    CMapObjectData* m_second;
};

class CommandMenuTest : public CommonDialogFixture {
protected:
    void SetUp() override
    {
        // The dialog fixture is set up before the world, and TearDown undoes the two in the
        // opposite order.
        CommonDialogFixture::SetUp();
        world.Open();
        // The command menus' frame, their item parts (style rows 7..12) and side panels.
        for (PictureId id = 6001; id <= 6003; ++id)
            ASSERT_TRUE(m_pictures.AddFilled(id, 16, 16, static_cast<BYTE>(id - 5990)));
        for (PictureId id = 5975; id <= 5992; ++id)
            ASSERT_TRUE(m_pictures.AddFrames(id, 8, 32, 4, 30));
        ASSERT_TRUE(m_pictures.AddFilled(5996, 180, 150, 20));
        ASSERT_TRUE(m_pictures.AddFilled(5997, 172, 110, 21));
    }
    void TearDown() override
    {
        // The world goes first, while the dialog fixture it was opened on top of is still up.
        world.Close();
        CommonDialogFixture::TearDown();
    }

    // A right click outside closes a menu without a choice.
    static void Close(CMenuDlg& menu) { ::SendMessage(menu.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(1000, 10)); }

    CommandWorld world;
    // One message to a line: the id, a space, then the text. The doubled backslash puts a literal
    // backslash and n into the source, which the explanation panel has to turn into a line break.
    CScopedMessageBank bank {"5970 can advance\n5999 garrison confused\n9226 advance help\\nline two\n"};
    // Shared by every front-end of a test through the menu and its probe turns.
    int alive = 0;
};

} // namespace

TEST_F(CommandMenuTest, TheCaptionsComeFromTheCommandNamesAndMenuFourIssuesFiftyTwoAsAnAdvance)
{
    // Called before the tables are read, because the captions compared below are filled in from
    // the command names.
    InitCommandMenus();
    int count = 0;
    const MenuEntry* works = GetCommandMenuEntries(kWorksUnitMenu, count);
    ASSERT_EQ(count, 1);
    // The entry's pointer is cast without a check, which holds only for entries that carry a
    // MenuItem.
    const auto* advance = static_cast<const MenuItem*>(works[0].pointer);
    EXPECT_EQ(std::string(advance->label), "進軍");
    // The item's id is the command index plus 10000, so command 52 becomes 10052. DoModal returns
    // the same number when the item is chosen.
    EXPECT_EQ(advance->commandId, 10052);
    const MenuEntry* cityMenu = GetCommandMenuEntries(kCityMenu, count);
    ASSERT_EQ(count, 6);
    const auto* facilities = static_cast<const MenuItem*>(cityMenu[0].pointer);
    EXPECT_EQ(std::string(facilities->label), "設施");
    ASSERT_EQ(facilities->subItemCount, 8);
    // The submenu follows the command order from zero: sub-item i must bear the name of command i,
    // for 0 to 7.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(std::string(facilities->subItems[i]->label), GetCommandName(i)) << i;
    // An unknown menu gives null and also resets the count. It still held 6 from the city menu, so
    // the 0 proves that it was written.
    EXPECT_EQ(GetCommandMenuEntries(6, count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(CommandMenuTest, ARunTimeTypeTestForThePopUpMenuFailsOnTheCommandMenu)
{
    CCommandMenuDlg menu({400, 300}, kUnitMenu, world.Player(), world.Unit());
    // The run-time class chain is not the C++ inheritance. The menu is passed around as a
    // CMenuDlg& in these tests, yet its chain goes to CVornDlg without naming CMenuDlg, so a
    // DynamicDowncast to CMenuDlg would give null.
    EXPECT_FALSE(menu.IsKindOf(RUNTIME_CLASS(CMenuDlg)));
    EXPECT_TRUE(menu.IsKindOf(RUNTIME_CLASS(CVornDlg)));
    EXPECT_EQ(DynamicDowncast<CCommandMenuDlg>(&menu), &menu);
}

TEST_F(CommandMenuTest, ARefusingFrontEndGivesADisabledEntryWithItsRefusalAndARunningOneIsChosen)
{
    // Without the bank the explanations could not be compared with its texts, so the test stops
    // here with the bank's own error.
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    {
        // The block ends the menu's life before the counter is read below.
        CTestCommandMenu menu({400, 300}, kUnitMenu, world.Player(), world.Unit(), alive);
        // DoModal does not return while the menu is open, so the watcher has to be in place first.
        // It closes the menu from inside the loop.
        MenuPassWatcher watcher([](CMenuDlg& open, int) { Close(open); });
        EXPECT_EQ(menu.DoModal(), CCommandMenuDlg::kClosed);
        // The item records stay readable after DoModal has returned, as long as the menu object
        // itself lives.
        const CMenuDlg::ItemRecord* attack = menu.GetItemRecord(0);
        const CMenuDlg::ItemRecord* advance = menu.GetItemRecord(1);
        ASSERT_NE(attack, nullptr);
        ASSERT_NE(advance, nullptr);
        EXPECT_FALSE(attack->enabled);
        EXPECT_EQ(std::string(attack->explanation), "garrison confused");
        // The second order's command is neither 38 nor 52, so CreateCommandEntry returned null for
        // it.
        EXPECT_FALSE(advance->enabled) << "a command without a front-end";
        EXPECT_EQ(std::string(advance->explanation), "");
    }
    EXPECT_EQ(alive, 0) << "every probe front-end was freed";

    CTestCommandMenu works({400, 300}, kWorksUnitMenu, world.Player(), world.WorksUnit(), alive);
    MenuPassWatcher chooser([](CMenuDlg& open, int) {
        // The click goes to the middle of the first item, which here is command 52, the one whose
        // front-end answers 1.
        const POINT at = CentreOf(open, CMenuDlg::kFirstItemId);
        Click(open.m_hWnd, at.x, at.y);
    });
    EXPECT_EQ(works.DoModal(), 10052);
    // An enabled item has its text as well: the running front-end left its message id behind, and
    // the bank turns it into the words of 5970.
    EXPECT_EQ(std::string(works.GetItemRecord(0)->explanation), "can advance");
}

TEST_F(CommandMenuTest, AClickOutsideEndsTheMenuWithItsPointForTheNextPick)
{
    CTestCommandMenu menu({400, 300}, kCityMenu, world.Player(), world.City(), alive);
    MenuPassWatcher watcher([](CMenuDlg& open, int) { Click(open.m_hWnd, 40, 700); });
    // A left click outside has its own result, apart from the kClosed of a right click, because
    // the caller needs to know that there is a point to pick again.
    EXPECT_EQ(menu.DoModal(), CCommandMenuDlg::kClickedOutside);
    EXPECT_EQ(menu.GetClickOutsidePoint().x, 40);
    EXPECT_EQ(menu.GetClickOutsidePoint().y, 700);
}

TEST_F(CommandMenuTest, AClickOutsideOnAnotherCityReopensTheMenuThereWhichBecomesTheCommandFacility)
{
    // The facility is a global. It is cleared first so that the value checked below comes from
    // this run, and cleared at the end so that no pointer into this world is left for the next
    // test.
    CurrentCommandFacility = nullptr;
    CPickingTurn turn(world.Player(), world.City(), world.EnemyCity());
    std::vector<POINT> opened;
    MenuPassWatcher watcher([&](CMenuDlg& open, int) {
        // The watcher runs on each pass, not once for each menu. A frame is noted only when its x
        // differs from the last one, so the list counts openings at new places.
        if (opened.empty() || opened.back().x != open.GetFramePoint().x)
            opened.push_back(open.GetFramePoint());
        // The first menu gets the click on the enemy's city, the second is closed with a right
        // click, which ends the run without a command.
        if (opened.size() == 1)
            Click(open.m_hWnd, 40, 700);
        else
            Close(open);
    });
    // The point travels packed in one long, x in the low word and y in the high word.
    turn.RunCommandMenu(MAKELONG(400, 300));
    // The first pick is at the point passed in, (400, 300), the second at the point the closed
    // menu kept from the click outside.
    ASSERT_EQ(turn.picks.size(), 2u);
    EXPECT_EQ(turn.picks[1].x, 40);
    EXPECT_EQ(turn.picks[1].y, 700);
    EXPECT_EQ(opened.size(), 2u) << "the menu opened again at the new place";
    EXPECT_EQ(turn.GetSelectedObject(), world.EnemyCity());
    EXPECT_EQ(CurrentCommandFacility, world.EnemyCity());
    // Moving the selection to another city is not a choice, so the turn has to stay where it
    // started.
    EXPECT_EQ(turn.GetState(), CPlayerTurnTask::kStateStart) << "no command was chosen";
    CurrentCommandFacility = nullptr;
}

TEST_F(CommandMenuTest, TheMenuOpensUnderThePointerAndNearTheRightEdgeBothSidePanelsGoLeft)
{
    struct Seen {
        POINT frame, illustration, explanation;
    };
    // A new menu is opened and closed for each point. The places are copied out, since the menu is
    // gone when the lambda returns.
    auto open = [this](POINT at) {
        CTestCommandMenu menu(at, kCityMenu, world.Player(), world.City(), alive);
        MenuPassWatcher watcher([](CMenuDlg& m, int) { Close(m); });
        menu.DoModal();
        return Seen {menu.GetFramePoint(), menu.GetIllustrationPanelPoint(), menu.GetExplanationPanelPoint()};
    };
    const Seen middle = open({400, 300});
    // The frame begins 13 left of and 18 above the click, so (400, 300) puts it at (387, 282) with
    // the pointer just inside it.
    EXPECT_EQ(middle.frame.x, 400 - 13);
    EXPECT_EQ(middle.frame.y, 300 - 18);
    // Both panels stand to the right by default: the illustration at 387 + 144 = 531, the
    // explanation at 387 + 152 = 539 and 162 lower than the frame.
    EXPECT_EQ(middle.illustration.x, middle.frame.x + 144);
    EXPECT_EQ(middle.explanation.x, middle.frame.x + 152);
    EXPECT_EQ(middle.explanation.y, middle.frame.y + 162);
    // With the usual offsets the frame would begin at 947 and the illustration at 1091, so the
    // panels have to change sides.
    const Seen right = open({960, 300});
    EXPECT_LT(right.illustration.x, right.frame.x) << "left of the menu";
    EXPECT_LT(right.explanation.x, right.frame.x);
    // The same 152 - 144 = 8 as on the right side, so the two panels move as a pair.
    EXPECT_EQ(right.explanation.x - right.illustration.x, 8);
    const Seen left = open({20, 300});
    // The pointer offset alone would give 20 - 13 = 7. The frame is pushed to the right instead
    // and no longer lies under the pointer.
    EXPECT_EQ(left.frame.x, 268) << "room for the panels on the left";
}

TEST_F(CommandMenuTest, PointingAnItemShowsItsIllustrationAtOnceAndItsExplanationOnlyAfterASecondOfRest)
{
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CTestCommandMenu menu({400, 300}, kWorksUnitMenu, world.Player(), world.WorksUnit(), alive);
    // Both flags start with the value that fails, so a watcher that never ran cannot pass the
    // test.
    bool illustratedAtOnce = false;
    bool explainedAtOnce = true;
    ULONGLONG pointedAt = 0;
    ULONGLONG explainedAt = 0;
    MenuPassWatcher watcher([&](CMenuDlg& open, int pass) {
        auto& m = static_cast<CCommandMenuDlg&>(open);
        if (pass == 1) {
            const POINT at = CentreOf(open, CMenuDlg::kFirstItemId);
            ::SendMessage(open.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 1, at.y));
            illustratedAtOnce = m.IsIllustrationShown();
            explainedAtOnce = m.IsExplanationShown();
            pointedAt = m_clock.m_now;
        } else if (m.IsExplanationShown() || pass > 400) {
            // The cap on the passes ends the loop when the explanation never comes. The time noted
            // then is far too late for the upper bound below, so the test fails instead of
            // hanging.
            explainedAt = m_clock.m_now;
            Close(open);
        } else {
            // The fixture's clock is moved by hand in steps of ten, so the wait does not depend on
            // real time. The bounds below leave a hundred for the passes around the moment of
            // showing.
            m_clock.Advance(10);
        }
    });
    menu.DoModal();
    EXPECT_TRUE(illustratedAtOnce);
    EXPECT_FALSE(explainedAtOnce);
    EXPECT_GE(explainedAt - pointedAt, CCommandMenuDlg::kExplanationDelay);
    EXPECT_LT(explainedAt - pointedAt, CCommandMenuDlg::kExplanationDelay + 100) << "shown when the delay is up";
    // This is the help text 9226 and not the entry's 5970. Two lines of text and four line breaks
    // in all make the five lines.
    EXPECT_EQ(std::string(menu.GetExplanationText()), "advance help\nline two\n\n\n") << "padded to five lines";
}

TEST_F(CommandMenuTest, PointingAnItemShowsItsStillInTheIllustrationPanelAndOneWithoutAStillHidesThePanel)
{
    ScopedStillArchives stills(45);
    ASSERT_TRUE(stills.IsReady());
    // The unit's two orders (illustrations 22 and 30), then an item of no
    // command table, whose illustration is -1.
    int count = 0;
    const MenuEntry* orders = GetCommandMenuEntries(kUnitMenu, count);
    ASSERT_EQ(count, 2);
    const MenuItem stranger {8, "stranger", -1, -1, nullptr, 0, nullptr, 0, 0};
    // The two real orders come first, so the stranger is pointed at while a still is already
    // showing and hiding it can be seen.
    const MenuEntry entries[] = {orders[0], orders[1], MenuItemEntry(&stranger)};
    struct Seen {
        bool panel;
        bool shown;
        POINT at; // of the still, from the panel
        int still; // the marker of the picture the illustration shows
    };
    std::vector<Seen> seen;
    CTestCommandMenu menu({400, 300}, kUnitMenu, world.Player(), world.Unit(), alive);
    menu.SetEntries(entries, 3);
    MenuPassWatcher watcher([&](CMenuDlg& open, int pass) {
        auto& m = static_cast<CCommandMenuDlg&>(open);
        if (pass != 1)
            return;
        const POINT panel = m.GetIllustrationPanelPoint();
        // All three items are pointed at within one pass. The panel must therefore change while
        // the mouse message is handled, not on a later turn of the loop.
        for (int k = 0; k < 3; ++k) {
            const POINT at = CentreOf(open, CMenuDlg::kFirstItemId + k);
            ::SendMessage(open.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 1, at.y));
            const CVisualObject* object = m.GetIllustrationObject();
            const CDIB* still = object ? object->GetSprite() : nullptr;
            // The object may exist and yet be hidden, which a negative m_z marks, so both are
            // asked. Its place is taken relative to the panel, and -1 stands in when there is no
            // object or no sprite.
            seen.push_back(Seen {m.IsIllustrationShown(), object && object->m_z >= 0,
                object ? POINT {object->m_x - panel.x, object->m_y - panel.y} : POINT {-1, -1},
                still ? SheetMarker(*GetFrameBuffer(), static_cast<int>(still->m_pictureId)) : -1});
        }
        Close(open);
    });
    menu.DoModal();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].at.x, 14);
    EXPECT_EQ(seen[0].at.y, 18);
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(seen[k].panel) << k;
        EXPECT_TRUE(seen[k].shown) << k;
    }
    EXPECT_EQ(seen[0].still, 22);
    EXPECT_EQ(seen[1].still, 30) << "the still follows the pointed item";
    // An illustration of -1 takes away the panel and the still together, although the item before
    // it had shown both.
    EXPECT_FALSE(seen[2].panel);
    EXPECT_FALSE(seen[2].shown);
}

TEST_F(CommandMenuTest, TheFactsPanelShowsTheObjectsNameAndItsRowsByKind)
{
    // A chosen value that has to come back in the market price row, checked at the end as the 7 of
    // row 13.
    GetGameProgress().SetMonthlyDivisor(7);
    struct Case {
        const char* name;
        CMapObjectData* object;
        int menu;
        PictureId picture;
        size_t rows;
        CString first; // the first row's value
    };
    CCityData* city = world.City();
    CBuildingData* fort = world.Facility(3);
    CUnitData* unit = world.Unit();
    CString cityFirst, fortFirst;
    // The expected text is built from the record itself, so the test does not depend on the
    // fixture's numbers. The width of four pads with blanks: 500 would read " 500/1000".
    cityFirst.Format("%4d/%4d", city->GetParam(50), 1000);
    fortFirst.Format("%4d/%4d", fort->GetParam(55), fort->GetParam(56));
    CString unitFirst;
    unit->GetParamText(12, unitFirst);
    // The object's kind decides the background picture, the number of rows and what the first row
    // holds.
    const Case cases[] = {
        {"city", city, kCityMenu, 490, 17, cityFirst},
        {"facility", fort, kFortMenu, 489, 7, fortFirst},
        {"unit", unit, kUnitMenu, 488, 11, unitFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestCommandMenu menu({400, 300}, c.menu, world.Player(), c.object, alive);
        MenuPassWatcher watcher([](CMenuDlg& open, int) { Close(open); });
        menu.DoModal();
        EXPECT_EQ(menu.GetFactsPicture(), c.picture);
        const auto& rows = menu.GetFactRows();
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(std::string(rows[0].value), std::string(c.first));
        EXPECT_EQ(rows[0].at.x, 48);
        EXPECT_EQ(rows[0].at.y, 186);
        // Rows are 28 apart: 186 + 28 = 214.
        EXPECT_EQ(rows[1].at.y, 214);
    }
    CTestCommandMenu menu({400, 300}, kCityMenu, world.Player(), city, alive);
    MenuPassWatcher watcher([](CMenuDlg& open, int) { Close(open); });
    menu.DoModal();
    EXPECT_EQ(std::string(menu.GetFactsName()), std::string(city->GetNameWithKind()));
    const auto& rows = menu.GetFactRows();
    // 186 + 112 + 10 = 308, ten more than the even spacing would give.
    EXPECT_EQ(rows[4].at.y, 186 + 4 * 28 + 10) << "a gap after the third row";
    EXPECT_EQ(std::string(rows[13].label), "市價");
    EXPECT_EQ(std::string(rows[13].value), "兵糧 7/資金1");
}

TEST_F(CommandMenuTest, AMerchantOrSpecialCityShowsItsMarketPictureWhoseTipFollowsThePointer)
{
    ASSERT_TRUE(m_pictures.AddFilled(1239, 24, 20, 30));
    ASSERT_TRUE(m_pictures.AddFilled(1240, 24, 20, 31));
    CCityData* city = world.City(); // index 0: one of the nine special cities
    struct Case {
        const char* name;
        bool merchant;
        PictureId picture;
    };
    // The city is special in both cases. The second one shows that the merchant's picture 1239
    // wins over the special city's 1240.
    for (const Case& c : {Case {"special", false, 1240}, Case {"merchant", true, 1239}}) {
        SCOPED_TRACE(c.name);
        // Written in both cases, so the flag does not depend on the case before.
        city->SetCityFlags(1, c.merchant);
        CTestCommandMenu menu({400, 300}, kCityMenu, world.Player(), city, alive);
        std::vector<bool> tipShown;
        MenuPassWatcher watcher([&](CMenuDlg& open, int pass) {
            auto& m = static_cast<CCommandMenuDlg&>(open);
            if (pass == 1) {
                // Three readings: before the pointer moves, on the picture, and 25 below that. The
                // picture is only 20 high, so the last point has to be off it.
                tipShown.push_back(m.IsMarketTipShown());
                ::SendMessage(open.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(230, 150));
                tipShown.push_back(m.IsMarketTipShown());
                ::SendMessage(open.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(230, 175));
                tipShown.push_back(m.IsMarketTipShown());
                Close(open);
            }
        });
        menu.DoModal();
        EXPECT_EQ(menu.GetMarketPicture(), c.picture);
        EXPECT_EQ(tipShown, (std::vector<bool> {false, true, false}));
    }
    city->SetCityFlags(1, false);
    CTestCommandMenu fort({400, 300}, kFortMenu, world.Player(), world.Facility(3), alive);
    MenuPassWatcher watcher([](CMenuDlg& open, int) { Close(open); });
    fort.DoModal();
    // A facility has no market, so the menu must give the "no picture" value and not one left from
    // a city.
    EXPECT_EQ(fort.GetMarketPicture(), kNoPicture);
}

TEST_F(CommandMenuTest, TheFrameStacksTopMiddleAndBottomPictures)
{
    // A frame without width is refused with null before anything is built.
    EXPECT_EQ(BuildCommandMenuFrame(0, 40, 6001), nullptr);
    CMemDIB* frame = BuildCommandMenuFrame(20, 60, 6001);
    ASSERT_NE(frame, nullptr);
    // SetUp filled each picture with its id less 5990, so 6001 to 6003 show up as 11, 12 and 13.
    // The first row, one well inside and the last row of the 60 tell which picture was drawn
    // there.
    EXPECT_EQ(*frame->PixelAddress(5, 0), 11) << "top";
    EXPECT_EQ(*frame->PixelAddress(5, 30), 12) << "middle";
    EXPECT_EQ(*frame->PixelAddress(5, 59), 13) << "bottom";
    // The frame is wrapped in a sprite and let go through it, so it is not deleted here as well.
    CSprite::Release(MakeMenuFrameSprite(frame));
}
