// The list kinds, their factory and pages, the city and force lists' map
// mode, and the choose functions, on the headless backend over the
// full-size world: a script answers each list dialog as it opens.
#include "panels/list/ListKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/display/PersonDialogs.h"
#include "game/turn/ForceSelection.h"
#include "panels/list/ListDialogServices.h"
#include "panels/list/ListSelection.h"
#include "tests/panels/ListRecords.h"
#include "tests/panels/ListScript.h"
#include "tests/support/FullWorld.h"
#include "tests/support/ScopedMessageBank.h"
#include "tests/ui/DialogKitFixture.h"
#include "tests/ui/KitWindows.h"
#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KanshakuData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "ui/dialog/MapObjectMenu.h"
#include "world/records/KokugouData.h"
#include "world/records/RuleDialogs.h"
#include "world/store/GameConfig.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Fixture for the list tests. SetUp loads the full-size world and fills three short lists, so that
// before any sort row i of persons is Person(i), row i of forces is force i, and row i of cities
// is city 3 + i. The tests name expected records by these row numbers, so changing the fill breaks
// them.
class ListKindsTest : public testing::Test {
protected:
    // The screen size and colour depth are set before the buffers are created, and the reference
    // links are installed before the world is loaded. A failed ASSERT here makes googletest skip
    // the test body, but TearDown still runs.
    void SetUp() override
    {
        windows.Start();
        SetScreenRect({0, 0, 1024, 768});
        SetScreenColourDepth(16);
        ASSERT_TRUE(CreateScreenBuffers());
        InstallStoreReferenceLinks();
        ASSERT_TRUE(fullworld::Load());
        CSyntheticPictures& p = windows.pictures;
        ASSERT_TRUE(p.AddFilled(1163, 800, 400, 1));
        ASSERT_TRUE(p.AddFilled(1161, 800, 400, 0));
        ASSERT_TRUE(p.AddFilled(1162, 800, 400, 0));
        ASSERT_TRUE(p.AddFilled(1167, 800, 400, 1));
        ASSERT_TRUE(p.AddFilled(1165, 800, 400, 0));
        ASSERT_TRUE(p.AddFilled(1166, 800, 400, 0));
        ASSERT_TRUE(p.AddFilled(1164, 100, 100, 0));
        ASSERT_TRUE(p.AddFrames(1154, 8, 8, 4, 10));
        ASSERT_TRUE(p.AddFilled(381, 200, 200, 12));
        // Cities start at index 3 while persons and forces start at 0, so city row 0 is
        // GetCityByIndex(3). The summary panel test relies on this when it takes city 3 as the
        // record of the first marker.
        for (int i = 0; i < 3; ++i) {
            persons.Add(GetPersonByIndex(i));
            cities.Add(GetCityByIndex(3 + i));
            forces.Add(GetForceByIndex(i));
        }
        // Taken after the world is loaded and before a test touches the settings, so TearDown can
        // put back the flags every test started with.
        savedFlags = GetGameConfig().GetFlagData();
    }
    void TearDown() override
    {
        // SetFlagDataBits only changes the bits in its mask, to on or off. Clearing all of them
        // first is needed because raising the saved bits alone would leave behind a bit the test
        // had set: with 0x2000 saved and 0x8000 set by the test, the result would be 0xA000.
        GetGameConfig().SetFlagDataBits(0xFFFFFFFF, FALSE);
        GetGameConfig().SetFlagDataBits(savedFlags, TRUE);
        // The windows stop while the world still exists. The world is then cleared before its
        // reference links are withdrawn, the reverse of the order in SetUp.
        windows.Stop();
        ClearWorld();
        SetReferenceLinks(nullptr);
    }
    CPersonData* Person(int i) { return GetPersonByIndex(i); }

    CKitWindows windows;
    CPersonList persons;
    CCityList cities;
    CForceList forces;
    DWORD savedFlags = 0;
};

// Makes a std::string so that comparisons look at the characters and not at the addresses. Null
// becomes an empty string, because building a std::string from a null pointer is undefined.
std::string Text(LPCSTR text)
{
    return text ? text : "";
}

// Real-client coordinates of the middle of a control's object.
POINT CentreOf(CVornDlg& d, int id)
{
    // Starts as all zeros, so an id without an object gives the point (0, 0) instead of
    // uninitialised coordinates.
    RECT r {};
    if (CVisualObject* o = d.GetControlObject(id))
        o->GetRect(&r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

// --- the factory ---------------------------------------------------------------------------------

TEST_F(ListKindsTest, TheFactoryBuildsEachKindsClassWithItsCapacityHelpFixedColumnAndTitles)
{
    // One row per kind number. The column rows is the capacity of the dialog's table, not a number
    // of records, and browse and selection are the two titles the same dialog can carry.
    const struct {
        int kind;
        const char* className;
        int rows, help, fixedFirst;
        const char* browse;
        const char* selection;
    } cases[] = {
        {0, "CChiikiBuildingListDlg", 200, 440, 15, "工作物一覽", "選擇設施"},
        {1, "CChiikiListDlg", 250, 435, 100, "地域一覽", "選擇地域"},
        {2, "CCityListDlg", 50, 430, 27, "都市一覽", "選擇都市"},
        {3, "CCorpsListDlg", 50, 425, 4, "軍團一覽", "選擇軍團"},
        {4, "CFixedBuildingListDlg", 17, 466, 1, "工作物一覽", "選擇工作物"},
        {5, "CForceListDlg", 50, 420, 2, "勢力一覽", "選擇勢力"},
        {6, "CHeihouListDlg", 41, 405, 1, "兵法一覽", "選擇兵法"},
        {7, "CItemListDlg", 120, 445, 1, "寶物一覽", "選擇寶物"},
        {8, "CKanshakuListDlg", 9, 455, 1, "官爵一覽", "選擇官爵"},
        {9, "CKokugouListDlg", 20, 450, 1, "國號一覽", "選擇國號"},
        {10, "CPersonListDlg", 850, 400, 3, "武將一覽", "選擇武將"},
        {11, "CShakuiListDlg", 77, 460, 1, "爵位一覽", "選擇爵位"},
        {12, "CUnitListDlg", 850, 415, 11, "部隊一覽", "選擇部隊"},
        {13, "CJinkeiListDlg", 28, 465, 1, "陣形一覽", "選擇陣形"},
        {14, "CMapObjectListDlg", 1100, 467, 0, "對象一覽", "選擇對象"},
        {15, "CShipListDlg", 28, 468, 19, "船一覽", "選擇船"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // No list is passed, so the capacity, help number, columns and titles checked below come
        // from the dialog class itself. The caller owns what the factory returns, hence the
        // unique_ptr.
        std::unique_ptr<CVornListDlg> d(CreateListDlg(c.kind, nullptr, 1, 0, nullptr));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Text(d->GetRuntimeClass()->m_lpszClassName), c.className);
        EXPECT_EQ(d->GetTable().GetCapacity(), c.rows);
        EXPECT_EQ(d->GetHelpNumber(), c.help);
        EXPECT_EQ(d->GetColumns().fixedFirst, c.fixedFirst);
        EXPECT_EQ(Text(d->GetBrowseTitle()), c.browse);
        EXPECT_EQ(Text(d->GetTitle()), c.selection);
    }
    // The kinds run from 0 to 15, so these are the nearest numbers outside the range on each side.
    // The factory answers them with null instead of a default dialog, so a caller has to check the
    // result.
    for (int kind : {16, -1})
        EXPECT_EQ(CreateListDlg(kind, nullptr, 1, 0, nullptr), nullptr) << kind;
    // The obstacle list has no kind number: only its constructor makes it.
    CShougaibutsuListDlg obstacles(nullptr, 1, 0, 0, nullptr);
    EXPECT_EQ(obstacles.GetHelpNumber(), 443);
    EXPECT_EQ(obstacles.GetColumns().fixedFirst, 137);
    EXPECT_EQ(Text(obstacles.GetBrowseTitle()), "障礙物一覽");
    EXPECT_EQ(Text(obstacles.GetTitle()), "選擇障礙物");
}

// --- pages ---------------------------------------------------------------------------------------

TEST_F(ListKindsTest, AnExtraPageComesFirstAndTheTwelveStarredPagesShowOnlyTheNineAptitudePagesInTheAlternateLook)
{
    // A page handed to the constructor is put at index 0 and moves the kind's own pages up by one:
    // six pages here are the delegation page and five of the city list's own, the first of which
    // is now at index 1.
    CCityListDlg city(&cities, 1, 0, 0, &kCityPageDelegate);
    EXPECT_EQ(city.GetPageCount(), 6);
    EXPECT_EQ(city.GetPage(0), &kCityPageDelegate);
    EXPECT_EQ(Text(city.GetPage(1)->tabName), "所屬");

    // Each of these pages turns the person list to its alternate look, which replaces the usual
    // set of pages behind the extra one. A page added with the same behaviour belongs in this
    // array too.
    const ListPage* starred[] = {&kPersonPagePlacement, &kPersonPageWithdraw, &kPersonPageAppear, &kPersonPageChange,
        &kPersonPageDelete, &kPersonPageParents, &kPersonPageAffinity, &kPersonPageRegistered[0],
        &kPersonPageRegistered[1], &kPersonPageRegistered[2], &kPersonPageRuler, &kPersonPageEdit};
    for (const ListPage* page : starred) {
        SCOPED_TRACE(Text(page->tabName));
        CPersonListDlg d(&persons, 1, 0, 0, page);
        EXPECT_TRUE(d.IsAlternateLook());
        // Ten is the given page at index 0 plus the nine aptitude pages at 1 to 9. The ASSERT
        // matters because GetPage(9) is read and dereferenced below.
        ASSERT_EQ(d.GetPageCount(), 10);
        EXPECT_EQ(d.GetPage(0), page);
        EXPECT_EQ(Text(d.GetPage(1)->tabName), "步兵");
        EXPECT_EQ(Text(d.GetPage(9)->tabName), "策略");
        // Masking and comparing with the whole constant demands all of its bits, which a plain
        // non-zero test would not if the constant had more than one.
        EXPECT_EQ(d.GetStyle() & CGameListDlg::kStyleTwoTabRows, CGameListDlg::kStyleTwoTabRows);
    }
    EXPECT_EQ(kPersonPageEdit.idCount, 7);
    EXPECT_EQ(kPersonPageEdit.ids[6], 186);

    std::unique_ptr<CVornListDlg> plain(CreateListDlg(kListPerson, &persons, 1, 0, nullptr));
    // The cast is unchecked. It holds because the factory builds a CPersonListDlg for the person
    // kind, which the class names in the factory test confirm.
    EXPECT_FALSE(static_cast<CPersonListDlg&>(*plain).IsAlternateLook());
    ASSERT_EQ(plain->GetPageCount(), 13);
    EXPECT_EQ(Text(plain->GetPage(0)->tabName), "能力");
    EXPECT_EQ(plain->GetStyle() & CGameListDlg::kStyleTwoTabRows, CGameListDlg::kStyleTwoTabRows)
        << "thirteen pages take two tab rows";
    CPersonListDlg appointment(&persons, 1, 0, 0, &kPersonPageChancellor);
    EXPECT_FALSE(appointment.IsAlternateLook()) << "a page without a star keeps the main template";
    // Fourteen is the one extra page plus the thirteen of the plain person list above. Here
    // nothing is replaced, unlike with the starred pages.
    EXPECT_EQ(appointment.GetPageCount(), 14);
}

// A single page could do without a tab, but the list still shows one. The step collects the names
// of the tabs that are shown, then looks for an object placed at the panel's offset from the
// frame, before it closes the dialog.
TEST_F(ListKindsTest, AListWithOnePageShowsItsOneTabNamedAfterThePageOnTheTabPanel)
{
    CKanshakuList offices;
    for (int i = 0; i < 3; ++i)
        offices.Add(GetKanshakuByIndex(i));
    CListScript script;
    std::vector<std::string> tabs;
    bool tabPanel = false;
    script.Add([&](CVornListDlg& d) {
        // Goes through every possible tab slot and not just the first, so that a leftover second
        // tab would add another name and fail the comparison with the single expected one.
        for (int i = 0; i < CVornListDlg::kPageTabs; ++i)
            if (d.IsControlShown(CGameListDlg::kFirstPage + i))
                tabs.push_back(static_cast<LPCSTR>(d.GetTab(i).GetName()));
        const RECT f = d.GetFrame();
        for (POSITION pos = d.GetObjectList()->GetHeadPosition(); pos;) {
            auto* o = static_cast<CVisualObject*>(d.GetObjectList()->GetNext(pos));
            // The panel is recognised by its position alone, 40 right and 64 down from the frame's
            // corner. The earlier result is kept with the or, so later objects in the list cannot
            // undo a match.
            tabPanel = tabPanel || (o->m_x == f.left + 40 && o->m_y == f.top + 64);
        }
        CListScript::Command(d, CVornListDlg::kCancelButton);
    });
    std::unique_ptr<CVornListDlg> d(CreateListDlg(kListOffice, &offices, 1, 0, nullptr));
    // 2 is IDCANCEL, the result of a dialog closed with its cancel button. The other tests that
    // expect 2 from DoModal mean the same.
    EXPECT_EQ(d->DoModal(), 2);
    EXPECT_EQ(tabs, std::vector<std::string> {"就任"});
    EXPECT_TRUE(tabPanel);
}

// --- map mode ------------------------------------------------------------------------------------

TEST_F(ListKindsTest, CityAndForceListsOpenInTheModeTheSettingsSayAndWriteTheModeLeftBack)
{
    // A set bit means that the list view is preferred and a clear one that the map is, so bitSet
    // and opensOnMap are opposites in each row. Cities and forces have a bit of their own.
    const struct {
        const char* what;
        int kind;
        DWORD bit;
        bool bitSet;
        bool opensOnMap;
    } cases[] = {
        {"city, list view preferred", kListCity, 0x8000, true, false},
        {"city, map preferred", kListCity, 0x8000, false, true},
        {"force, list view preferred", kListForce, 0x2000, true, false},
        {"force, map preferred", kListForce, 0x2000, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GetGameConfig().SetFlagDataBits(c.bit, c.bitSet ? TRUE : FALSE);
        CListScript script;
        // Starts at the opposite of the expected value, so the check below also fails if the step
        // never ran. Other tests here preset their results in the same way.
        bool onMap = !c.opensOnMap;
        script.Add([&](CVornListDlg& d) {
            // The mode is read before the switch, because the command on the next lines changes
            // it. The dialog stays open after switching, so the script needs a second step to
            // close it.
            onMap = d.IsMapViewShown();
            // The user switches to the other mode and closes.
            CListScript::Command(d, onMap ? CVornListDlg::kListButton : CVornListDlg::kMapButton);
        });
        script.Add([&](CVornListDlg& d) { CListScript::Command(d, CVornListDlg::kCancelButton); });
        // The cast gives both branches of the conditional one pointer type. CCityList* and
        // CForceList* are different types, and the compiler would not look for their common base
        // on its own.
        std::unique_ptr<CVornListDlg> d(
            CreateListDlg(c.kind, c.kind == kListCity ? static_cast<CGameDataList*>(&cities) : &forces, 1, 0, nullptr));
        EXPECT_EQ(d->DoModal(), 2);
        // The dialog is destroyed before the flags are read, so the check sees the setting as it
        // stands once the list is completely gone.
        d.reset();
        EXPECT_EQ(onMap, c.opensOnMap);
        // Example: with 0x8000 set the city list opens as a list, the script switches it to the
        // map, and closing on the map clears the bit. The masked value is then 0, which gives
        // false, the same as opensOnMap in that row.
        EXPECT_EQ((GetGameConfig().GetFlagData() & c.bit) != 0, c.opensOnMap) << "the next list opens as this one closed";
    }
}

TEST_F(ListKindsTest, ThePlacementPageAlwaysOpensOnTheMapAndLeavesTheStoredChoice)
{
    // The set bit asks for the list view, so a map on opening can only come from the page and not
    // from the setting.
    GetGameConfig().SetFlagDataBits(0x8000, TRUE);
    CListScript script;
    bool onMap = false;
    script.Add([&](CVornListDlg& d) {
        onMap = d.IsMapViewShown();
        CListScript::Command(d, CVornListDlg::kCancelButton);
    });
    {
        CCityListDlg d(&cities, 1, 0, 0, &kCityPagePlacement);
        EXPECT_EQ(d.DoModal(), 2);
    }
    EXPECT_TRUE(onMap);
    // An ordinary city list closed on the map would have cleared this bit. With the placement page
    // the stored choice has to survive, since the map was not the user's decision.
    EXPECT_NE(GetGameConfig().GetFlagData() & 0x8000, 0u);
}

// The same button has two meanings. In a unit list it ends the dialog with a result of its own, so
// that the caller can act on it; in a force list it changes the view and the modal loop goes on.
TEST_F(ListKindsTest, TheMapButtonEndsAUnitListWith7503AndSwitchesAForceListToItsMap)
{
    CUnitList units;
    units.Add(GetUnitByIndex(0));
    CListScript script;
    script.Add([&](CVornListDlg& d) { CListScript::Command(d, CVornListDlg::kMapButton); });
    {
        CUnitListDlg d(&units, 1, 0, 0, nullptr);
        // The button is switched on for this dialog before DoModal, since the script presses it as
        // soon as the list opens.
        d.SetMapButton(true);
        EXPECT_EQ(d.DoModal(), 7503);
    }
    // Makes the force list open in its list view, so that the map button has a view to switch to.
    GetGameConfig().SetFlagDataBits(0x2000, TRUE);
    bool stayed = false;
    script.Add([&](CVornListDlg& d) { CListScript::Command(d, CVornListDlg::kMapButton); });
    script.Add([&](CVornListDlg& d) {
        // Read in the step after the button press. Both halves are needed: the map must be showing
        // and the dialog must still be running, or the button would have ended it as in the unit
        // list.
        stayed = d.IsMapViewShown() && (d.GetModalFlags() & CDialog::kContinueModal);
        CListScript::Command(d, CVornListDlg::kCancelButton);
    });
    CForceListDlg force(&forces, 1, 0, 0, nullptr);
    EXPECT_EQ(force.DoModal(), 2);
    EXPECT_TRUE(stayed);
}

// --- the choose functions ------------------------------------------------------------------------

TEST_F(ListKindsTest, AListOfAnotherClassOrAnEmptyListOpensNothing)
{
    // The script has no steps and serves as a counter: opened has to stay 0, because each call
    // must be refused before a dialog is made. The output pointers must stay null as well.
    CListScript script;
    CGameData* record = nullptr;
    CForceData* force = nullptr;
    CForceList empty;
    EXPECT_FALSE(SelectFromList(kListForce, record, cities, 0)) << "a city list for the force list";
    EXPECT_FALSE(SelectForce(force, empty, 0));
    CCityList chosen;
    // The source list fits the kind this time, but the list for the result holds another class, so
    // the picked forces could not be stored in it.
    EXPECT_FALSE(SelectSeveral(kListForce, chosen, forces, 3, 0)) << "forces are no cities";
    EXPECT_FALSE(SelectFromList(kListKindCount, record, forces, 0)) << "no dialog for kind 16";
    EXPECT_EQ(script.opened, 0);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(force, nullptr);
}

// The person passed in is Person(1), a record that is in the list. A preselection would therefore
// show as a count of 1 at the start instead of 0.
TEST_F(ListKindsTest, SelectPersonWithoutOptionsPreselectsNothingAndAnswersTheClickedPerson)
{
    CListScript script;
    int selectedAtStart = -1;
    script.Add([&](CVornListDlg& d) {
        selectedAtStart = d.GetCounter(1);
        // With a single pick allowed, the click on the row also confirms, so the script needs no
        // OK command.
        CListScript::Command(d, CGameListDlg::kFirstRow + 2);
    });
    CPersonData* person = Person(1);
    EXPECT_TRUE(SelectPerson(person, persons, 8037));
    EXPECT_EQ(selectedAtStart, 0);
    EXPECT_EQ(person, Person(2));
    EXPECT_EQ(script.opened, 1);
}

// The step changes as much as it can before cancelling: it marks a second row and sorts by a
// header. The chosen list must still hold only Person(0), and the source list must keep its order,
// so the dialog may write to neither before a confirmation.
TEST_F(ListKindsTest, CancellingSelectPersonsLeavesBothListsAsTheyWere)
{
    CPersonList chosen;
    chosen.Add(Person(0));
    CListScript script;
    int preselected = -1;
    script.Add([&](CVornListDlg& d) {
        // Counter 1 is the number of selected rows. It is 1 here because kApplyMarkList marks the
        // records already in chosen when the list opens.
        preselected = d.GetCounter(1);
        CListScript::Command(d, CGameListDlg::kFirstRow + 1);
        CListScript::Command(d, CGameListDlg::kFirstHeader); // sorts the rows
        CListScript::Command(d, CVornListDlg::kCancelButton);
    });
    EXPECT_FALSE(SelectPersons(chosen, persons, 3, 0, nullptr, CVornListDlg::kApplyMarkList));
    EXPECT_EQ(preselected, 1);
    ASSERT_EQ(chosen.GetCount(), 1);
    EXPECT_EQ(chosen.GetHead(), Person(0));
    ASSERT_EQ(persons.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(persons.GetAtIndex(i), Person(i));
}

TEST_F(ListKindsTest, AConfirmationGivesTheSelectionAndEveryRowInDisplayOrder)
{
    CPersonList chosen;
    CListScript script;
    script.Add([&](CVornListDlg& d) {
        // Row 2 is clicked before row 0, so a result built in click order would be Person(2),
        // Person(0). The expected result is 0 and then 2, which is how the rows stand on the
        // screen.
        CListScript::Command(d, CGameListDlg::kFirstRow + 2);
        CListScript::Command(d, CGameListDlg::kFirstRow + 0);
        CListScript::Command(d, CVornListDlg::kOkButton);
    });
    EXPECT_TRUE(SelectPersons(chosen, persons, 3, 0));
    ASSERT_EQ(chosen.GetCount(), 2);
    EXPECT_EQ(chosen.GetAtIndex(0), Person(0)) << "in display order, not in the order of the clicks";
    EXPECT_EQ(chosen.GetAtIndex(1), Person(2));
    EXPECT_EQ(persons.GetCount(), 3);
}

TEST_F(ListKindsTest, TheTacticListStillOffersConfirmInsteadOfSelectAllOnceItIsShown)
{
    // Both start at the opposite of what is expected, so a step that did not run cannot pass for a
    // correct pair of buttons.
    bool confirm = false, selectAll = true;
    CHeihouList tactics;
    for (int i : {0, 1, 2})
        tactics.Add(GetHeihouByIndex(i));
    CListScript script;
    script.Add([&](CVornListDlg& d) {
        confirm = d.IsControlShown(CVornListDlg::kOkButton);
        selectAll = d.IsControlShown(CVornListDlg::kSelectAllButton);
        CListScript::Command(d, CVornListDlg::kCancelButton);
    });
    CHeihouListDlg d(&tactics, 3, 0, 0, nullptr);
    EXPECT_EQ(d.DoModal(), 2);
    EXPECT_TRUE(confirm);
    EXPECT_FALSE(selectAll);
}

TEST_F(ListKindsTest, ConfirmStaysDisabledWhileFewerRowsThanTheMinimumAreChosen)
{
    // Both rows of the table select exactly one force. With a minimum of 1 that is enough, and
    // with 2 it is one too few.
    const struct {
        int minimum;
        bool enoughWithOneRow;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum);
        CForceList chosen;
        CListScript script;
        bool before = true, openAfterEarlyConfirm = false, after = !c.enoughWithOneRow;
        script.Add([&](CVornListDlg& d) {
            before = d.IsControlEnabled(CVornListDlg::kOkButton);
            // Calling OnOK directly goes past the disabled button, so this tests the dialog's own
            // check of the minimum and not just the state of the control.
            d.OnOK(); // a confirmation below the minimum is refused
            openAfterEarlyConfirm = (d.GetModalFlags() & CDialog::kContinueModal) != 0;
        });
        script.Add([&](CVornListDlg& d) {
            CListScript::Command(d, CGameListDlg::kFirstRow + 1);
            // The state of the button is read within the same step as the click, so it is brought
            // up to date here first.
            d.UpdateButtons();
            after = d.IsControlEnabled(CVornListDlg::kOkButton);
            CListScript::Command(d, CVornListDlg::kOkButton);
            // With a minimum of 2 the confirmation is refused and the dialog is still running, so
            // it has to be cancelled or DoModal would not return. SelectForces then answers false.
            if (d.GetModalFlags() & CDialog::kContinueModal)
                CListScript::Command(d, CVornListDlg::kCancelButton);
        });
        const bool confirmed = SelectForces(chosen, forces, 3, 0, &kForcePageSelect2, 0, nullptr, c.minimum);
        EXPECT_FALSE(before);
        EXPECT_TRUE(openAfterEarlyConfirm);
        EXPECT_EQ(after, c.enoughWithOneRow);
        EXPECT_EQ(confirmed, c.enoughWithOneRow);
        if (c.enoughWithOneRow) {
            ASSERT_EQ(chosen.GetCount(), 1);
            EXPECT_EQ(chosen.GetHead(), GetForceByIndex(1));
        }
    }
}

// --- sort keys -----------------------------------------------------------------------------------

TEST(ListSortKeys, CityAndItemKeysOrderAListAsTheyCompute)
{
    std::vector<CListTestRecord> records(3);
    // Cities: (15 - parameter 18) * 2^20 + parameter 31; items: parameter 5 * 1024 + parameter 9.
    const int values[3][4] = {{15, 900, 1, 5}, {14, 2, 0, 2000}, {15, 100, 1, 3}};
    // One set of records serves both keys, since cities read parameters 18 and 31 and items 5 and
    // 9. City keys: 0 + 900 = 900, 2^20 + 2, 0 + 100 = 100. Item keys: 1024 + 5 = 1029, 0 + 2000 =
    // 2000, 1024 + 3 = 1027. Parameter 9 can outweigh parameter 5 once it passes 1024, as the
    // second record shows.
    for (int i = 0; i < 3; ++i) {
        records[i].params[18].value = values[i][0];
        records[i].params[31].value = values[i][1];
        records[i].params[5].value = values[i][2];
        records[i].params[9].value = values[i][3];
    }
    CGameDataList list;
    FillList(list, records);
    // With 1 as the second argument the smallest key comes first. The list holds pointers into the
    // records vector, so the vector must neither grow nor go away while the list is in use.
    list.SortByKey(&CityListSortKey, 1);
    EXPECT_EQ(list.GetAtIndex(0), &records[2]); // 100
    EXPECT_EQ(list.GetAtIndex(1), &records[0]); // 900
    EXPECT_EQ(list.GetAtIndex(2), &records[1]); // 2^20 + 2
    list.SortByKey(&ItemListSortKey, 1);
    EXPECT_EQ(list.GetAtIndex(0), &records[2]); // 1027
    EXPECT_EQ(list.GetAtIndex(1), &records[0]); // 1029
    EXPECT_EQ(list.GetAtIndex(2), &records[1]); // 2000
}

// --- the city list's delegation page -------------------------------------------------------------

TEST_F(ListKindsTest, OnTheDelegationPageTheRulerKeepsACityAndCitiesWithoutTroopsCannotBeHandedOver)
{
    // Replaces the messages with short words, so that the hint shown on the screen tells which of
    // the two refusals the page chose.
    CScopedMessageBank bank("8429 KEEP\n8425 NOTROOPS\n8037 CHOOSE\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    // The first main force whose own cities hold troops, and a city without any.
    CCityList own;
    CCityList empty;
    // The loop ends as soon as own is left filled. A force whose cities have no troops empties it
    // again, which sends the loop on to the next force; without troops the case would meet the
    // other refusal too.
    for (int i = 0; i < fullworld::kMainForces && own.IsEmpty(); ++i) {
        GetForceByIndex(i)->GetCorpsCities(own);
        int strength = 0, b = 0, c = 0, d = 0;
        own.SumTerritoryTotals(strength, b, c, d);
        if (strength <= 0)
            own.RemoveAll();
    }
    // The garrisons of a city of another force leave its territory.
    CCityData* deserted = nullptr;
    // Takes the first valid city that is not one of the ruler's in the other case, so that
    // clearing its troops below cannot change the strength just found for own.
    for (int i = 0; i < 50 && !deserted; ++i)
        if (IsGameObjectValid(GetCityByIndex(i)) && !own.Contains(GetCityByIndex(i)))
            deserted = GetCityByIndex(i);
    ASSERT_NE(deserted, nullptr);
    // The ids from the first city up to the first unit cover the regional buildings, the city
    // itself included. Each garrison that answers to this city is emptied, because the territory
    // total adds up more than the city's own troops.
    for (MapObjectId id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id)
        if (CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
            IsGameObjectValid(facility) && facility->GetOwningCity() == deserted)
            facility->GetGarrison().ClearMembers();
    // Units in the field count for the territory of the city that owns their base, so they are
    // emptied as well. A unit may have no base, hence the null check before its owner is asked
    // for.
    for (int i = 0; i < fullworld::kFieldUnits; ++i)
        if (CUnitData* unit = GetUnitByIndex(i);
            IsGameObjectValid(unit) && unit->GetBase() && unit->GetBase()->GetOwningCity() == deserted)
            unit->ClearMembers();
    empty.Add(deserted);
    // Starts at -1 so that the 0 asserted below must have been written by the call and cannot be
    // left over from the initialisation.
    int strength = -1, b = 0, c = 0, d = 0;
    empty.SumTerritoryTotals(strength, b, c, d);
    ASSERT_EQ(strength, 0);
    ASSERT_FALSE(own.IsEmpty());
    ASSERT_FALSE(empty.IsEmpty());
    const struct {
        const char* what;
        CCityList* cities;
        const char* hint;
    } cases[] = {{"all the ruler's own cities", &own, "KEEP"}, {"a city without troops", &empty, "NOTROOPS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CListScript script;
        bool okEnabled = true;
        std::string hint;
        script.Add([&](CVornListDlg& d) {
            // Selects every row, which is what triggers the first refusal: handing over all of the
            // ruler's cities at once. In the second case it simply picks the one city.
            CListScript::Command(d, CVornListDlg::kSelectAllButton);
            d.UpdateButtons();
            okEnabled = d.IsControlEnabled(CVornListDlg::kOkButton);
            const POINT at = CentreOf(d, CVornListDlg::kOkButton);
            // The click goes through the backend as real mouse input and not as a command, because
            // the hint belongs to a press on the disabled button. The pointer is moved there
            // first.
            windows.backend.MouseMove(at.x, at.y);
            windows.backend.MouseDown(0, at.x, at.y);
        });
        // Does nothing on purpose. It gives the dialog one more turn to handle the queued click
        // and show the hint, which the next step reads.
        script.Add([&](CVornListDlg&) { });
        script.Add([&](CVornListDlg& d) {
            hint = static_cast<LPCSTR>(d.GetExplanationItem().GetShownHint());
            CListScript::Command(d, CVornListDlg::kCancelButton);
        });
        // A maximum above 1 keeps 決定 on the screen for a single city too.
        CCityListDlg d(c.cities, CCityListDlg::kRows, 8037, 0, &kCityPageDelegate);
        EXPECT_EQ(d.DoModal(), 2);
        EXPECT_FALSE(okEnabled);
        EXPECT_EQ(hint, c.hint);
    }
}

// --- the seams the program answers with the lists ------------------------------------------------

class ListSeamsTest : public ListKindsTest {
protected:
    // The world and the windows of the base fixture come first, then the list dialogs are
    // installed as the program's answers to its dialog interfaces. TearDown withdraws them before
    // the base takes the world away.
    void SetUp() override
    {
        ListKindsTest::SetUp();
        InstallListDialogs();
    }
    void TearDown() override
    {
        WithdrawListDialogs();
        ListKindsTest::TearDown();
    }
    // Notes the dialog's first page, then clicks the row (a single pick confirms).
    CListScript::Step PickRow(int row)
    {
        // The step runs after PickRow has returned, so row is captured by value. The fixture is
        // captured through this and outlives the script in the test body.
        return [this, row](CVornListDlg& d) {
            firstPage = d.GetPage(0);
            cancellable = d.IsControlEnabled(CVornListDlg::kCancelButton);
            CListScript::Command(d, CGameListDlg::kFirstRow + row);
            // A list that allows several rows stays open after the click and needs OK; one with a
            // single pick has already ended, and a second command must not reach it.
            if (d.GetModalFlags() & CDialog::kContinueModal)
                CListScript::Command(d, CVornListDlg::kOkButton);
        };
    }
    // Kept as a pointer so that tests can compare the page itself and not just its tab name. It
    // shows the list opened last, as each picked row overwrites it.
    const ListPage* firstPage = nullptr;
    bool cancellable = false;
};

TEST_F(ListSeamsTest, TheMonthTasksListAndThePreEndingsFourListsOpenThePersonListAndAnswerThePick)
{
    CListScript script;
    script.Add(PickRow(1));
    CPersonList chosen;
    EXPECT_EQ(GetPersonDialogs().RunPersonListDlg(persons, 1, 8038, chosen), kPersonDialogChosen);
    ASSERT_EQ(chosen.GetCount(), 1);
    EXPECT_EQ(chosen.GetHead(), Person(1));
    EXPECT_EQ(Text(firstPage->tabName), "能力") << "no purpose page";
    // The pre-ending's layouts name the appointment pages by title and columns.
    for (const ListPage* page : kPersonAppointmentPages) {
        SCOPED_TRACE(Text(page->tabName));
        std::vector<int> columns(page->ids, page->ids + page->idCount);
        // The layout only points into columns, so the vector has to live until the call returns.
        // The title and columns are copied from a known page, and the dialog must find its way
        // back to that same page object, which the pointer comparison below proves.
        const PersonListLayout layout {page->tabName, columns.data(), page->idCount};
        script.Add(PickRow(0));
        EXPECT_EQ(GetPersonDialogs().RunPersonListDlg(persons, 1, 8038, chosen, &layout), kPersonDialogChosen);
        EXPECT_EQ(firstPage, page);
        // The same chosen list is passed in every round, so a count of 1 also shows that the
        // earlier pick was replaced and not added to.
        ASSERT_EQ(chosen.GetCount(), 1);
        EXPECT_EQ(chosen.GetHead(), persons.GetHead());
    }
    // One list without a layout and one for each of the four appointment pages.
    EXPECT_EQ(script.opened, 5);
}

TEST_F(ListSeamsTest, TheSuccessorTheStateTitleTheForcesToTakeOverAndOthersOpenTheirLists)
{
    CListScript script;
    script.Add(PickRow(2));
    // This interface returns the picked record itself, while the person list above returns a
    // result code and fills a list.
    EXPECT_EQ(GetRuleDialogs().SelectPerson(persons, DisplayText(7184, {})), Person(2));
    EXPECT_EQ(firstPage, &kPersonPageSuccessor);

    CKokugouList titles;
    titles.Add(GetKokugouByIndex(0));
    titles.Add(GetKokugouByIndex(1));
    script.Add(PickRow(1));
    EXPECT_EQ(GetRuleDialogs().RunKokugouListDlg(titles, 8267), GetKokugouByIndex(1));
    EXPECT_FALSE(cancellable) << "the rules would only ask again";

    CForceList chosen;
    script.Add(PickRow(0));
    EXPECT_EQ(GetForceSelection().SelectForces(forces, chosen, 1, 2, 8038), 1);
    EXPECT_EQ(firstPage, &kForcePageSelect2);
    EXPECT_EQ(chosen.GetHead(), GetForceByIndex(0));

    CUnitList units;
    units.Add(GetUnitByIndex(0));
    units.Add(GetUnitByIndex(1));
    script.Add(PickRow(1));
    // The chooser is a pointer that the installation in SetUp provides. The ASSERT stops the test
    // before the next line would follow a null.
    ASSERT_NE(GetMapObjectListChooser(), nullptr);
    EXPECT_EQ(GetMapObjectListChooser()->ChooseFromMapObjectList(units), GetUnitByIndex(1));
    EXPECT_EQ(script.opened, 4);
}

// --- the map mode's summary panel ----------------------------------------------------------------

TEST_F(ListKindsTest, TheSummaryPanelShowsTheRecordUnderThePointerAndTheCityRatiosOnlyInTheNormalLookAndGoesWithTheMap)
{
    GetGameConfig().SetFlagDataBits(0x8000 | 0x2000, FALSE); // both open on the map
    CCityData* city = GetCityByIndex(3);
    // Gives the text a record makes for one of its parameters, which is what the panel shows
    // wherever it does not build a ratio.
    const auto paramText = [](CGameData* record, int id) {
        CString text;
        record->GetParamText(id, text);
        return std::string(static_cast<LPCSTR>(text));
    };
    // The expected ratio is built from the two raw numbers and not from the record's texts: values
    // of 300 and 1000 would read 300/1000.
    const std::string ratio = std::to_string(city->GetParam(55)) + "/" + std::to_string(city->GetParam(56));
    // Here item is a position on the panel and not a parameter id. The same id 55 is item 1 in the
    // normal look and item 5 in the alternate one, since the two looks lay out different sets, 16
    // and 13 items.
    const struct {
        const char* what;
        int kind;
        const ListPage* page;
        int items;
        int item; // of the id looked at
        std::string expected;
    } cases[] = {
        {"city, id 55 as a ratio", kListCity, nullptr, 16, 1, ratio},
        {"city, alternate look: its text", kListCity, &kCityPagePlacement, 13, 5, paramText(city, 55)},
        {"force: every item its text", kListForce, nullptr, 16, 2, paramText(GetForceByIndex(0), 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CListScript script;
        int items = -1, itemsInList = -1;
        std::string value;
        script.Add([&](CVornListDlg& d) {
            // Valid for both kinds in the table, as the city and the force dialog share this base
            // for their map mode.
            auto& map = static_cast<CListMapKindDlg&>(d);
            items = map.GetMapPanel().GetItemCount();
            map.OnMapHover(true); // the pointer over the first row's marker
            value = static_cast<LPCSTR>(map.GetMapPanel().GetValueText(c.item));
            CListScript::Command(d, CVornListDlg::kListButton);
            // Read in the same step as the switch, so the panel must lose its items at once and
            // not at some later redraw.
            itemsInList = map.GetMapPanel().GetItemCount();
            CListScript::Command(d, CVornListDlg::kCancelButton);
        });
        // Built with the constructors and not with the factory. The cast to the common base gives
        // both branches one type, and the unique_ptr deletes the dialog through it.
        std::unique_ptr<CVornListDlg> d(c.kind == kListCity ? static_cast<CVornListDlg*>(new CCityListDlg(
                                                                  &cities, 1, 0, 0, c.page))
                                                            : new CForceListDlg(&forces, 1, 0, 0, c.page));
        EXPECT_EQ(d->DoModal(), 2);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(itemsInList, 0) << "back in the list no panel text stays on the screen";
    }
}

// --- the picture column --------------------------------------------------------------------------

TEST_F(ListKindsTest, TheKindsWithPicturesShowTheCurrentRowsRecordInTheirStill)
{
    CListScript script;
    bool pictured = false, columnStyle = false;
    CGameData* first = nullptr;
    CGameData* followed = nullptr;
    script.Add([&](CVornListDlg& d) {
        pictured = d.HasRowPicture();
        columnStyle = (d.GetStyle() & CGameListDlg::kStylePictureColumn) != 0;
        first = d.GetRowPictureRecord();
        // Moves the current row to row 2 without a click, which in this single-pick list would
        // confirm and close it. The picture is then looked at in the next step, after the dialog
        // has had a turn to follow.
        d.GetTable().SetFlags(2, kRowCurrent, kRowFlagsSet);
    });
    script.Add([&](CVornListDlg& d) {
        followed = d.GetRowPictureRecord();
        CListScript::Command(d, CVornListDlg::kCancelButton);
    });
    CPersonListDlg d(&persons, 1, 0, 0, nullptr);
    EXPECT_EQ(d.DoModal(), 2);
    EXPECT_TRUE(pictured);
    EXPECT_FALSE(columnStyle) << "the person list keeps the core's layout";
    EXPECT_EQ(first, Person(0));
    EXPECT_EQ(followed, Person(2));

    // The same script goes on with a second dialog. pictured is still true from the person list,
    // so the false expected below must come from this step.
    script.Add([&](CVornListDlg& f) {
        pictured = f.HasRowPicture();
        CListScript::Command(f, CVornListDlg::kCancelButton);
    });
    CForceListDlg forceList(&forces, 1, 0, 0, nullptr);
    forceList.DoModal();
    EXPECT_FALSE(pictured) << "a kind without pictures has no still";
}

TEST_F(ListKindsTest, TheFormationListShowsItsStillLeftOfTheRowsAndItsTabsFrom232And115)
{
    CJinkeiList formations;
    for (int i = 0; i < 3; ++i)
        formations.Add(GetJinkeiByIndex(i));
    CListScript script;
    bool pictured = false, columnStyle = false;
    // Stays at (0, 0) if the second tab has no object, which fails the position checks below
    // instead of following a null pointer.
    POINT second {};
    script.Add([&](CVornListDlg& d) {
        pictured = d.HasRowPicture();
        columnStyle = (d.GetStyle() & CGameListDlg::kStylePictureColumn) != 0;
        if (CVisualObject* tab = d.GetControlObject(CGameListDlg::kFirstPage + 1))
            second = POINT {tab->m_x, tab->m_y};
        CListScript::Command(d, CVornListDlg::kCancelButton);
    });
    std::unique_ptr<CVornListDlg> d(CreateListDlg(kListFormation, &formations, 1, 0, nullptr));
    EXPECT_EQ(d->DoModal(), 2);
    EXPECT_TRUE(pictured);
    EXPECT_TRUE(columnStyle);
    // The tabs start at x 232 and each is 62 further right, so the second one, index 1, stands at
    // 294. The y of 115 is the same for the row.
    EXPECT_EQ(second.x, 232 + 62);
    EXPECT_EQ(second.y, 115);
}
