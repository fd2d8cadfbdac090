// The person and city information panels over the full-size world with the
// demo data's fonts, labels and pictures: their own values, their pages and
// their related-list buttons; the stored pictures of both over the demo
// world.
#include <gtest/gtest.h>

#include <string>

#include "panels/info/ChiikiBuildingInfoDlg.h"
#include "panels/info/CityInfoDlg.h"
#include "panels/info/CorpsInfoDlg.h"
#include "panels/info/ForceInfoDlg.h"
#include "panels/info/InfoPanels.h"
#include "panels/info/ItemInfoDlg.h"
#include "panels/info/PersonInfoDlg.h"
#include "panels/info/UnitInfoDlg.h"
#include "tests/panels/DemoScreenFixture.h"
#include "tests/ui/DialogKitFixture.h"
#include "ui/message/MissingMessages.h"
#include "world/lists/UnitList.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"

namespace {

// Gives the tests a list of persons and a list of cities, and a way to press controls in a panel
// that runs its own modal loop.
class InfoPanelsTest : public DemoScreenFixture {
protected:
    void SetUp() override
    {
        DemoScreenFixture::SetUp();
        // Stops at 30 valid persons, which keeps the tests that page through the whole list short.
        for (int i = 0; i < kPersonCount && persons.GetCount() < 30; ++i)
            if (IsGameObjectValid(GetPersonByIndex(i)))
                persons.Add(GetPersonByIndex(i));
        for (int i = 0; i < kCityCount; ++i)
            if (IsGameObjectValid(GetCityByIndex(i)))
                cities.Add(GetCityByIndex(i));
        // The tests page by fixed entry numbers, so short lists must stop them here: after a fatal
        // failure in SetUp the test body does not run.
        ASSERT_GT(persons.GetCount(), 20);
        ASSERT_GT(cities.GetCount(), 20);
    }
    static void Command(CInfoDlg& panel, int id)
    {
        ::SendMessage(panel.m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    static std::string Value(CInfoDlg& panel, int slot)
    {
        return std::string(panel.GetValueText(slot)->GetShownText());
    }
    // Runs the kind's panel on the list's first record as the user would:
    // pages to the third entry and presses the control. A press that does not
    // close the panel ends it with 99. opened: the class of the panel that ran.
    static InfoPanelResult RunPagedToThirdAndPress(
        InfoPanelKind kind, const CGameDataList& list, int pressed, std::string& opened)
    {
        // ShowInfoPanel does not return until its panel closes, so the presses have to come from
        // inside the loop. The hooked clock gives the way in: its onSleep runs when the loop
        // sleeps.
        CHookedClock clock;
        CScopedClock scoped(&clock);
        clock.onSleep = [&](ULONGLONG) {
            // The panel is made inside ShowInfoPanel and no pointer to it is handed out, so it is
            // found as the active window. The downcast gives null for a window of another class.
            auto* d = DynamicDowncast<CInfoDlg>(CWnd::FromHandle(::GetActiveWindow()));
            // Waits until an information panel is up and its modal loop runs, and acts once. A
            // filled opened marks the work as done, so callers must pass an empty string;
            // otherwise nothing would be pressed and the loop would not end.
            if (!opened.empty() || !d || !(d->GetModalFlags() & CDialog::kContinueModal))
                return;
            // The name is taken before the presses, since these may close the panel.
            opened = d->GetRuntimeClass()->m_lpszClassName;
            Command(*d, CInfoDlg::kFirstEntry + 2);
            Command(*d, pressed);
            // Still running means that the press did not close the panel. 99 ends the loop with a
            // result that none of the callers expects.
            if (d->GetModalFlags() & CDialog::kContinueModal)
                d->EndModalLoop(99);
        };
        return ShowInfoPanel(kind, list.GetHead(), &list);
    }

    CGameDataList persons;
    CGameDataList cities;
};

TEST(PersonInfoAbility, AnAbilityReadsItsBaseAndTheBonusOrMalus)
{
    // The base takes three places, then come the sign and the difference in two. 57 - 50 gives "+
    // 7" and 38 - 50 gives "-12"; no difference leaves three blanks, so the width stays at six.
    EXPECT_EQ(std::string(CPersonInfoDlg::FormatAbility(50, 50)), " 50   ");
    EXPECT_EQ(std::string(CPersonInfoDlg::FormatAbility(50, 57)), " 50+ 7");
    EXPECT_EQ(std::string(CPersonInfoDlg::FormatAbility(50, 38)), " 50-12");
}

TEST_F(InfoPanelsTest, ThePersonPanelShowsTheAbilitiesAndKeepsTheTacticsPageWhenPaging)
{
    CPersonInfoDlg panel(persons.GetHead(), &persons);
    panel.m_pDoc = &m_doc;
    ASSERT_TRUE(panel.CreateDefault());
    auto* person = DowncastGameObject<CPersonData>(panel.GetShownRecord());
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(
        Value(panel, 2), std::string(CPersonInfoDlg::FormatAbility(person->GetBaseAbility(2), person->GetAbility(2))));
    // The items button is enabled only for a person who has at least one item.
    EXPECT_EQ(panel.IsControlEnabled(CPersonInfoDlg::kItemsButton), person->CountItems() > 0);
    EXPECT_EQ(panel.GetPage(), 0);
    // Slot 4 belongs to the status page and kFirstTacticSlot to the tactics page; exactly one of
    // the two is visible at a time.
    EXPECT_FALSE(panel.GetValueText(4)->IsHidden());
    EXPECT_TRUE(panel.GetValueText(CPersonInfoDlg::kFirstTacticSlot)->IsHidden());
    Command(panel, CPersonInfoDlg::kTacticsButton);
    Command(panel, CInfoDlg::kFirstEntry + 3);
    EXPECT_EQ(panel.GetShownIndex(), 3);
    EXPECT_EQ(panel.GetPage(), 1) << "paging keeps the tactics page";
    EXPECT_TRUE(panel.GetValueText(4)->IsHidden());
    EXPECT_FALSE(panel.GetValueText(CPersonInfoDlg::kFirstTacticSlot)->IsHidden());
    auto* shown = DowncastGameObject<CPersonData>(panel.GetShownRecord());
    // Three of the tactics are sampled. A badge is dimmed when the person now shown cannot use its
    // tactic, so the badges must have been redone for entry 3.
    for (int tactic : {0, 17, 30})
        EXPECT_EQ(panel.GetBadge(tactic).IsDimmed(), !shown->CanUseHeihouIndex(tactic)) << tactic;
}

TEST_F(InfoPanelsTest, PagingOnTheStatusPageToAPersonOfOtherTacticsLeavesEveryBadgeHidden)
{
    auto* first = DowncastGameObject<CPersonData>(persons.GetAtIndex(0));
    auto* second = DowncastGameObject<CPersonData>(persons.GetAtIndex(1));
    int tactic = 0;
    // Looks for the first tactic that the first person cannot use. If there is none, the loop
    // stops at kBadgeCount and the assertion ends the test.
    while (tactic < CPersonInfoDlg::kBadgeCount && first->CanUseHeihouIndex(tactic))
        ++tactic;
    ASSERT_LT(tactic, CPersonInfoDlg::kBadgeCount) << "the first person needs a tactic it cannot use";
    // The second person can now use what the first cannot, so paging must change that badge from
    // dimmed to normal.
    second->SetLearnedHeihou(tactic, true);
    CPersonInfoDlg panel(first, &persons);
    panel.m_pDoc = &m_doc;
    ASSERT_TRUE(panel.CreateDefault());
    ASSERT_EQ(panel.GetPage(), 0);
    Command(panel, CInfoDlg::kFirstEntry + 1);
    ASSERT_FALSE(panel.GetBadge(tactic).IsDimmed()) << "the badge's look changed";
    // Changing a badge's look must not bring it into view: the status page is still the one shown,
    // so the badges stay hidden.
    for (int k = 0; k < CPersonInfoDlg::kBadgeCount; ++k)
        EXPECT_TRUE(panel.GetBadge(k).IsHidden()) << k;
}

TEST_F(InfoPanelsTest, ARecordOfAnotherClassLeavesThePersonPanelAsItWas)
{
    CGameDataList mixed;
    mixed.Add(persons.GetHead());
    // A city in a list for a person panel: entry 1 is a valid record, but the downcast to a person
    // fails.
    mixed.Add(cities.GetHead());
    CPersonInfoDlg panel(persons.GetHead(), &mixed);
    panel.m_pDoc = &m_doc;
    ASSERT_TRUE(panel.CreateDefault());
    const std::string name(panel.GetNameText());
    const std::string war = Value(panel, 1);
    ASSERT_FALSE(name.empty());
    Command(panel, CInfoDlg::kFirstEntry + 1);
    // 0 says that no values were drawn; the name and the abilities of the person shown before stay
    // on the panel.
    EXPECT_EQ(panel.DrawValues(), 0);
    EXPECT_EQ(std::string(panel.GetNameText()), name);
    EXPECT_EQ(Value(panel, 1), war);
}

TEST_F(InfoPanelsTest, TheItemsButtonClosesThePanelWithItsIdAndTheShownPerson)
{
    CPersonInfoDlg panel(persons.GetHead(), &persons);
    panel.m_pDoc = &m_doc;
    ASSERT_TRUE(panel.CreateDefault());
    Command(panel, CInfoDlg::kFirstEntry + 2);
    // The button reports its id and the person paged to, not the one the panel was opened with, so
    // that a caller can open that person's items.
    Command(panel, CPersonInfoDlg::kItemsButton);
    EXPECT_EQ(panel.GetClosingButton(), CPersonInfoDlg::kItemsButton);
    EXPECT_EQ(panel.GetLastRecord(), panel.GetShownRecord());
    EXPECT_EQ(panel.GetShownIndex(), 2);
}

TEST_F(InfoPanelsTest, ShowInfoPanelRunsTheKindsPanelAndTellsTheButtonAndTheRecordItWasLeftWith)
{
    const struct {
        int pressed;
        int modalResult;
        int button;
    } cases[] = {
        {CPersonInfoDlg::kItemsButton, IDOK, CPersonInfoDlg::kItemsButton},
        {CInfoDlg::kCloseId, IDCANCEL, -1},
    };
    // A related-list button ends the run with IDOK and its own id. The close button ends it with
    // IDCANCEL and -1, yet both tell the record that was last shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        std::string opened;
        const InfoPanelResult result = RunPagedToThirdAndPress(InfoPanelKind::Person, persons, c.pressed, opened);
        EXPECT_EQ(opened, "CPersonInfoDlg");
        EXPECT_EQ(result.modalResult, c.modalResult);
        EXPECT_EQ(result.button, c.button);
        // The panel opens on the head of the list with the bar at 0, so its third entry is index
        // 2.
        EXPECT_EQ(result.lastRecord, persons.GetAtIndex(2)) << "the record paged to";
    }
}

TEST(InfoPanelKinds, EveryKindsPanelIsKnownAsAnInformationPanel)
{
    // RunPagedToThirdAndPress finds the running panel by a downcast to CInfoDlg, which works
    // through this class chain. A panel class outside it would not be recognised and its run would
    // not be ended.
    for (const CRuntimeClass* kind : {RUNTIME_CLASS(CChiikiBuildingInfoDlg), RUNTIME_CLASS(CCityInfoDlg),
             RUNTIME_CLASS(CCorpsInfoDlg), RUNTIME_CLASS(CForceInfoDlg), RUNTIME_CLASS(CItemInfoDlg),
             RUNTIME_CLASS(CPersonInfoDlg), RUNTIME_CLASS(CUnitInfoDlg)})
        EXPECT_TRUE(kind->IsDerivedFrom(RUNTIME_CLASS(CInfoDlg))) << kind->m_lpszClassName;
}

TEST_F(InfoPanelsTest, TheCityAndForcePanelsPageAndCloseByTheCloseButtonOrTheCross)
{
    CGameDataList forces;
    // Three forces are needed, since the run pages to the third entry.
    for (int i = 0; i < fullworld::kMainForces && forces.GetCount() < 4; ++i)
        forces.Add(GetForceByIndex(i));
    const struct {
        InfoPanelKind kind;
        const CGameDataList* list;
        const char* panel;
        int pressed;
    } cases[] = {
        {InfoPanelKind::City, &cities, "CCityInfoDlg", CInfoDlg::kCloseId},
        {InfoPanelKind::City, &cities, "CCityInfoDlg", CInfoDlg::kCloseBoxId},
        {InfoPanelKind::Force, &forces, "CForceInfoDlg", CInfoDlg::kCloseId},
        {InfoPanelKind::Force, &forces, "CForceInfoDlg", CInfoDlg::kCloseBoxId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + std::to_string(c.pressed));
        std::string opened;
        const InfoPanelResult result = RunPagedToThirdAndPress(c.kind, *c.list, c.pressed, opened);
        // The class name shows that the kind opened its own panel and not another one that closes
        // in the same way.
        EXPECT_EQ(opened, c.panel);
        EXPECT_EQ(result.modalResult, IDCANCEL) << "the press closed the panel";
        EXPECT_EQ(result.button, -1);
        EXPECT_EQ(result.lastRecord, c.list->GetAtIndex(2)) << "the record paged to";
    }
}

TEST_F(InfoPanelsTest, TheCityPanelShowsMoraleOnlyWithTroopsAndEnablesItsButtonsByWhatIsThere)
{
    auto* city = DowncastGameObject<CCityData>(cities.GetHead());
    CCityInfoDlg panel(city, &cities);
    panel.m_pDoc = &m_doc;
    ASSERT_TRUE(panel.CreateDefault());
    CString paramText;
    city->GetParamText(5, paramText);
    // The ratio is shown only when troops are there, so it is checked only if the loaded world
    // gives this city some; the other case is forced further down.
    if (city->GetTroops() > 0) {
        CString ratio;
        // Morale is shown against a fixed 100, three places each, so 64 reads " 64/100".
        ratio.Format("%3d/%3d", city->GetMorale(), 100);
        EXPECT_EQ(Value(panel, 13), std::string(ratio));
    }
    CString text;
    text.Format("%4d/%4d", city->GetCommerce(), city->GetCommerceCap());
    EXPECT_EQ(Value(panel, 10), std::string(text));
    CUnitList units;
    // The regions button has no condition, unlike the two below, which need field units or persons
    // in the city.
    EXPECT_TRUE(panel.IsControlEnabled(CCityInfoDlg::kRegionsButton));
    EXPECT_EQ(panel.IsControlEnabled(CCityInfoDlg::kUnitsButton), city->GetFieldUnitsHere(units) > 0);
    EXPECT_EQ(panel.IsControlEnabled(CCityInfoDlg::kPersonsButton), city->CountPersonsHere() > 0);

    city->SetTroops(0, city->GetMaxTroops());
    // The panel was filled before the troops were taken away, so the record is shown again to
    // refill its values.
    panel.ShowRecord(0);
    city->GetParamText(5, paramText);
    EXPECT_EQ(Value(panel, 13), std::string(paramText)) << "without troops the parameter's own text stays";
    Command(panel, CCityInfoDlg::kPersonsButton);
    EXPECT_EQ(panel.GetClosingButton(), CCityInfoDlg::kPersonsButton);
}

TEST_F(InfoPanelsTest, AFacilityWithoutTroopsKeepsItsMoraleParameterTextAndWithTroopsShowsTheRatio)
{
    CGameDataList facilities;
    for (int i = 0; i < kBuildingCount && facilities.GetCount() < 5; ++i)
        if (IsGameObjectValid(GetBuildingByIndex(i)))
            facilities.Add(GetBuildingByIndex(i));
    ASSERT_GT(facilities.GetCount(), 0);
    auto* facility = DowncastGameObject<CChiikiBuildingData>(facilities.GetHead());
    // Starts without troops, so slot 11 must keep the plain text of parameter 5. Troops and morale
    // are set further down and the record is shown again.
    facility->SetTroops(0, facility->GetMaxTroops());
    CChiikiBuildingInfoDlg panel(facility, &facilities);
    panel.m_pDoc = &m_doc;
    ASSERT_TRUE(panel.CreateDefault());
    CString text;
    facility->GetParamText(5, text);
    EXPECT_EQ(Value(panel, 11), std::string(text));
    EXPECT_EQ(
        panel.IsControlEnabled(CChiikiBuildingInfoDlg::kPersonsButton) != FALSE, facility->CountPersonsHere() > 0);
    facility->SetTroops(1200, facility->GetMaxTroops());
    facility->GetGarrison().SetMorale(64);
    panel.ShowRecord(0);
    EXPECT_EQ(Value(panel, 11), " 64/100");
    // Troops are padded to six places here, so 1200 gets two blanks in front.
    EXPECT_EQ(Value(panel, 9), "  1200/250000");
    Command(panel, CChiikiBuildingInfoDlg::kUnitsButton);
    EXPECT_EQ(panel.GetClosingButton(), CChiikiBuildingInfoDlg::kUnitsButton);
    EXPECT_EQ(panel.GetLastRecord(), facility);
}

TEST_F(InfoPanelsTest, TheFacilityPanelsUnitsAndPersonsButtonsFollowWhatStandsThere)
{
    CGameDataList facilities;
    for (int i = 0; i < kBuildingCount; ++i)
        if (IsGameObjectValid(GetBuildingByIndex(i)))
            facilities.Add(GetBuildingByIndex(i));
    ASSERT_GT(facilities.GetCount(), 1);
    // A unit on a field order based at the second facility.
    CUnitData* fielded = nullptr;
    // Takes the first valid unit that is on a field order; a unit without one would not count for
    // the button.
    for (int i = 0; i < kUnitCount && !fielded; ++i)
        if (CUnitData* unit = GetUnitByIndex(i); IsGameObjectValid(unit) && unit->IsOnFieldOrder())
            fielded = unit;
    ASSERT_NE(fielded, nullptr);
    // Makes sure that one facility has a field unit. The panel is created after this, so it
    // already sees the new base.
    fielded->SetBase(DowncastGameObject<CChiikiBuildingData>(facilities.GetAtIndex(1)));
    CChiikiBuildingInfoDlg panel(facilities.GetHead(), &facilities);
    panel.m_pDoc = &m_doc;
    ASSERT_TRUE(panel.CreateDefault());
    // These counts guard against an empty check: a button that is always enabled would pass the
    // loop if each facility had units. At least one facility with and one without are required for
    // both buttons.
    int withUnits = 0, withPersons = 0;
    for (int i = 0; i < facilities.GetCount(); ++i) {
        auto* facility = DowncastGameObject<CChiikiBuildingData>(facilities.GetAtIndex(i));
        // ShowRecord takes the index in the whole list, not the row on the panel, so the loop can
        // go past the visible rows.
        panel.ShowRecord(i);
        CUnitList units;
        const bool hasUnits = facility->GetFieldUnitsHere(units) > 0, hasPersons = facility->CountPersonsHere() > 0;
        withUnits += hasUnits ? 1 : 0;
        withPersons += hasPersons ? 1 : 0;
        EXPECT_EQ(panel.IsControlEnabled(CChiikiBuildingInfoDlg::kUnitsButton) != FALSE, hasUnits) << i;
        EXPECT_EQ(panel.IsControlEnabled(CChiikiBuildingInfoDlg::kPersonsButton) != FALSE, hasPersons) << i;
    }
    // Both rules seen both ways.
    EXPECT_GT(withUnits, 0);
    EXPECT_LT(withUnits, facilities.GetCount());
    EXPECT_GT(withPersons, 0);
    EXPECT_LT(withPersons, facilities.GetCount());
}

TEST_F(InfoPanelsTest, ThePersonsItemsButtonAndTheForcesUnitsButtonFollowTheirEnableRules)
{
    // One holder at least: the second person is given an item for the test.
    auto* holder = DowncastGameObject<CPersonData>(persons.GetAtIndex(1));
    CItemData* item = GetItemByIndex(0);
    ASSERT_NE(item, nullptr);
    // Remembered so that the item is taken back only if this test gave it.
    const bool held = holder->HasItem(item);
    if (!held)
        holder->AddItemToList(item);
    CPersonInfoDlg personPanel(persons.GetHead(), &persons);
    personPanel.m_pDoc = &m_doc;
    ASSERT_TRUE(personPanel.CreateDefault());
    bool seen[2] = {false, false};
    int i = 0;
    // GetNext moves pos on while ++i keeps the panel's index in step with the list, so the person
    // read and the record shown are the same.
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos; ++i) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        personPanel.ShowRecord(i);
        const bool holds = person->CountItems() > 0;
        // The bool is the index: false marks seen[0] and true marks seen[1]. Both must be set at
        // the end, or one side of the rule was not tried.
        seen[holds] = true;
        EXPECT_EQ(personPanel.IsControlEnabled(CPersonInfoDlg::kItemsButton) != FALSE, holds) << i;
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "the list holds persons with and without items";
    if (!held)
        holder->RemoveItemFromList(item);

    CGameDataList forces;
    for (int f = 0; f < fullworld::kMainForces; ++f)
        forces.Add(GetForceByIndex(f));
    CForceInfoDlg forcePanel(forces.GetHead(), &forces);
    forcePanel.m_pDoc = &m_doc;
    ASSERT_TRUE(forcePanel.CreateDefault());
    for (int f = 0; f < fullworld::kMainForces; ++f) {
        forcePanel.ShowRecord(f);
        // A new list for each force, so the units of one are not counted for the next.
        CUnitList units;
        // GetUnits gives the force's units whatever their orders; the button counts those on a
        // field order, so a force whose units have none keeps it disabled.
        GetForceByIndex(f)->GetUnits(units);
        EXPECT_EQ(forcePanel.IsControlEnabled(CForceInfoDlg::kUnitsButton) != FALSE,
            CInfoDlg::CountFieldOrderUnits(units) > 0)
            << f;
    }
}

TEST_F(InfoPanelsTest, TheForcePanelShowsDashesWithoutACoalitionAndTheNamesWithOne)
{
    CGameDataList forces;
    for (int i = 0; i < fullworld::kMainForces && forces.GetCount() < 3; ++i)
        forces.Add(GetForceByIndex(i));
    auto* first = DowncastGameObject<CForceData>(forces.GetHead());
    auto* other = GetForceByIndex(1);
    {
        CForceInfoDlg panel(first, &forces);
        panel.m_pDoc = &m_doc;
        ASSERT_TRUE(panel.CreateDefault());
        // The loaded world must have no coalition, or the dashes below could not be expected.
        ASSERT_EQ(panel.GetCoalitionLeader(), nullptr);
        EXPECT_EQ(Value(panel, 21), "－－－－");
        EXPECT_EQ(Value(panel, 22), "－－－－");
        // The third value uses two narrow dashes, the names four wide ones.
        EXPECT_EQ(Value(panel, 23), "--");
        EXPECT_EQ(panel.IsControlEnabled(CForceInfoDlg::kCitiesButton) != FALSE, first->CountCities() > 0);
        Command(panel, CForceInfoDlg::kRulerCard);
        EXPECT_EQ(panel.GetClosingButton(), CForceInfoDlg::kRulerCard);
    }
    // Both roles are set after the first panel is gone and before the second is created, so the
    // new panel finds the coalition when it fills its values. The first force leads and the second
    // is the target.
    first->SetCoalitionLeader(true);
    other->SetCoalitionTarget(true);
    CForceInfoDlg panel(first, &forces);
    panel.m_pDoc = &m_doc;
    ASSERT_TRUE(panel.CreateDefault());
    EXPECT_EQ(Value(panel, 21), std::string(first->GetRulerName()));
    EXPECT_EQ(Value(panel, 22), std::string(other->GetRulerName()));
    Command(panel, CInfoDlg::kFirstEntry + 2);
    // Dashes mean that there is no coalition at all; an empty text means that there is one, but
    // this force is neither its leader nor its target.
    EXPECT_EQ(Value(panel, 21), "") << "a force without a coalition role shows nothing there";
}

// The demo world, which the program plays: its persons and cities are what
// the stored pictures show.
class DemoWorldPanelsTest : public DemoScreenFixture {
protected:
    // Fills both lists as soon as the demo world is loaded. Returning false for an empty list
    // keeps the test from opening a panel on a null head.
    bool LoadWorld() override
    {
        if (!LoadDemoWorld())
            return false;
        // No limit on the persons here, unlike the fixture above: the list is drawn as part of the
        // stored picture.
        for (int i = 0; i < kPersonCount; ++i)
            if (IsGameObjectValid(GetPersonByIndex(i)))
                persons.Add(GetPersonByIndex(i));
        for (int i = 0; i < kCityCount; ++i)
            if (IsGameObjectValid(GetCityByIndex(i)))
                cities.Add(GetCityByIndex(i));
        return persons.GetCount() > 0 && cities.GetCount() > 0;
    }

    CGameDataList persons;
    CGameDataList cities;
};

TEST_F(DemoWorldPanelsTest, ThePersonAndCityPanelsMatchTheirStoredPicturesAndMissNoText)
{
    // Set up before both panels, so that the texts they ask for while opening are checked too.
    CMissingMessages missing;
    {
        // Each panel has its own block, so the first is destroyed before the second is created and
        // drawn.
        CPersonInfoDlg panel(persons.GetHead(), &persons);
        panel.m_pDoc = &m_doc;
        ASSERT_TRUE(panel.CreateDefault());
        DrawAlone(panel);
        EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, "info_person"));
        // Both states of the person panel's buttons are asked for, whatever the shown person has,
        // so both texts are looked up.
        for (int id : {CPersonInfoDlg::kItemsButton, CPersonInfoDlg::kStatusButton, CPersonInfoDlg::kTacticsButton})
            for (BOOL enabled : {FALSE, TRUE})
                panel.ShowControlHelp(id, enabled);
    }
    {
        CCityInfoDlg panel(cities.GetHead(), &cities);
        panel.m_pDoc = &m_doc;
        ASSERT_TRUE(panel.CreateDefault());
        DrawAlone(panel);
        EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, "info_city"));
        // For the city only the state that each button really has is asked for.
        for (int id : {CCityInfoDlg::kRegionsButton, CCityInfoDlg::kUnitsButton, CCityInfoDlg::kPersonsButton})
            panel.ShowControlHelp(id, panel.IsControlEnabled(id));
    }
    for (const CMissingMessages::Entry& m : missing.Messages())
        ADD_FAILURE() << "no text for message " << m.number;
}

} // namespace
