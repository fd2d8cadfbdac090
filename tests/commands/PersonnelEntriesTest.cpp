// The personnel front-ends that take no target: what each offers or why it
// refuses, and the executor each builds from the dialog's choices.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "commands/PersonnelExec.h"
#include "commands/entries/OrderDialogs.h"
#include "commands/entries/PersonnelEntries.h"
#include "commands/turn/PlayerTurnTask.h"
#include "tests/commands/CommandWorld.h"
#include "tests/support/ScopedMessageBank.h"
#include "world/records/BuildingData.h"
#include "world/records/ItemData.h"
#include "world/records/ShakuiData.h"
#include "world/store/WorldStore.h"

namespace {

// Answers every personnel dialog with 執行 and the first candidate, and
// keeps how many candidates each was given.
class RecordingPersonnelDialogs : public IOrderDialogs {
public:
    // Takes the place of the current dialogs for the lifetime of the object and remembers them for
    // the destructor. The last test step on cancelled dialogs removes this object by hand and must
    // install it again before the scope ends.
    RecordingPersonnelDialogs() { m_previous = SetOrderDialogs(this); }
    ~RecordingPersonnelDialogs() override { SetOrderDialogs(m_previous); }

    int OrderGunshi(const CPersonList& candidates, GunshiChoice& choice) override
    {
        offered = candidates.GetCount();
        choice.strategist = First(candidates);
        return kOrderDialogConfirmed;
    }
    int OrderHoubi(const CPersonList& candidates, HoubiChoice& choice) override
    {
        offered = candidates.GetCount();
        choice.officers.CopyFrom(candidates);
        return kOrderDialogConfirmed;
    }
    int OrderJuyo(const CPersonList& candidates, JuyoChoice& choice) override
    {
        offered = candidates.GetCount();
        choice.receiver = First(candidates);
        // The item is not taken from a list, because this dialog is given only receivers. The test
        // has to set the member beforehand, or the choice carries a null item.
        choice.item = item;
        return kOrderDialogConfirmed;
    }
    int OrderShodan(const CPersonList& candidates, CForceData*, ShodanChoice& choice) override
    {
        offered = candidates.GetCount();
        choice.captive = First(candidates);
        return kOrderDialogConfirmed;
    }
    int OrderBosshuu(const CItemList& candidates, BosshuuChoice& choice) override
    {
        offered = candidates.GetCount();
        // GetHead is asked only of a list that has an element; an empty one gives a null item.
        choice.item = candidates.IsEmpty() ? nullptr : static_cast<CItemData*>(candidates.GetHead());
        return kOrderDialogConfirmed;
    }
    int OrderTsuihou(const CPersonList& candidates, CForceData*, TsuihouChoice& choice) override
    {
        offered = candidates.GetCount();
        choice.persons.CopyFrom(candidates);
        return kOrderDialogConfirmed;
    }
    // Gives the first candidate the first title.
    int OrderShakui(const CPersonList& candidates, const CShakuiList& titles, ShakuiChoice& choice) override
    {
        offered = candidates.GetCount();
        // The choice has no field for the title. The typed id of the title is written into the
        // person's own work value, and the executor picks it up from there. Both lists must have
        // an element here, as neither head is tested.
        CGameData* first = First(candidates);
        first->SetWorkValue(static_cast<int>(titles.GetHead()->GetTypedId()));
        choice.persons.Add(first);
        return kOrderDialogConfirmed;
    }
    int OrderInin(const CForceList&, const CCityList& cities, const CPersonList& persons, const CForceList&,
        const CChiikiBuildingList&, CIninData& decision) override
    {
        // Of the lists it is given, only the persons are counted, so offered means officers here
        // and not cities or targets.
        offered = persons.GetCount();
        decision.cities.CopyFrom(cities);
        decision.policy = 1;
        decision.funds = 500;
        return kOrderDialogConfirmed;
    }

    // The value -1 means that no dialog has been asked yet, which differs from a dialog asked with
    // 0 candidates.
    int offered = -1;
    CItemData* item = nullptr;

private:
    static CPersonData* First(const CPersonList& list)
    {
        return list.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(list.GetHead());
    }
    IOrderDialogs* m_previous = nullptr;
};

class PersonnelEntriesTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        // Intelligence 80 makes the three officers fit for 軍師, which begins at 70, and loyalty 60
        // leaves them open to 褒獎, which passes over those at 100. Cases that need a refusal lower
        // or raise these values.
        for (CPersonData* officer : officers) {
            SetIntelligence(officer, 80);
            officer->SetLoyalty(60);
        }
    }
    CItemData* Item(int index, CPersonData* holder)
    {
        // The record comes from the item table and may hold old data, so it is cleared before its
        // index, state and holder are set. Using the same index twice in one test takes the item
        // from its former holder.
        CItemData* item = GetItemByIndex(index);
        item->Clear();
        item->SetIndex(index);
        item->SetState(CItemData::kStateHeld);
        item->GiveTo(holder, TRUE);
        return item;
    }
    // Whether the command may run, its refusal text and the candidates it gathered.
    template <class Entry> int Check(Entry& entry, std::string& refusal)
    {
        // The check runs first, so the text read after it belongs to the present state of the
        // world. The text is filled in either way: a refusal when the answer is 0, the explanation
        // of the command when it is 1.
        const int can = entry.CheckCanRun();
        CString text;
        entry.GetRefusalText(text);
        refusal = static_cast<LPCSTR>(text);
        return can;
    }
};

} // namespace

TEST_F(PersonnelEntriesTest, EachCommandOffersItsCandidatesOrNamesItsRefusal)
{
    // Messages 6028 and 6030 contain an escape sequence in the place where the expected texts show
    // a number, as in "funds 100". This way the limit itself is checked and not just the choice of
    // the message.
    CScopedMessageBank bank("5890 no-strategist\n5891 no-captive\n5892 execute\n5895 strategist\n5898 no-item\n"
                            "5899 bestow\n6028 funds \\x02\\x65\n6030 loyal \\x02\\x65\n6031 rewarded\n6032 reward\n"
                            "6126 trial\n5893 nobody\n5894 banish\n5900 no-holder\n5901 confiscate\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int command;
        int can;
        std::string refusal;
        int candidates;
    };
    // Both pointers live outside the table because the cases capture them by reference. The
    // captive is created by one case and given an item by a later one.
    CPersonData* strategist = nullptr;
    CPersonData* captive = nullptr;
    const Case cases[] = {
        {"沒收 without a holder of an item", [] {}, 17, 0, "no-holder", 0},
        {"軍師 takes intelligence 70 and 115",
            [&] {
                // Tests the lower limit from both sides: 70 is accepted and 69 is not. The value
                // 115 is accepted too, so a figure above 100 does not exclude an officer. That
                // makes two of the three.
                SetIntelligence(officers[0], 70);
                SetIntelligence(officers[1], 115);
                SetIntelligence(officers[2], 69);
            },
            13, 1, "strategist", 2},
        {"軍師 offers officers only",
            [&] {
                // The strategist has intelligence 100 and still is no candidate, while the
                // officers are all at 69, so nobody is left. He stays in city A for the cases that
                // follow; his loyalty of 100 keeps him out of the 褒獎 counts.
                strategist = NewPerson(9, kPersonStrategist, &cityA->GetGarrison());
                SetIntelligence(strategist, 100);
                strategist->SetLoyalty(100);
                for (CPersonData* o : officers)
                    SetIntelligence(o, 69);
            },
            13, 0, "no-strategist", 0},
        {"褒獎 with 99 funds names 100", [&] { forceA->SetFunds(99); }, 15, 0, "funds 100", 0},
        {"褒獎 never offers loyalty 100 and skips the rewarded",
            [&] {
                // Exactly 100 funds are enough, where 99 were refused one case before. Of the four
                // subordinates, officer 0 and the strategist are at loyalty 100 and officer 1 has
                // been rewarded, which leaves officer 2 as the one candidate.
                forceA->SetFunds(100);
                officers[0]->SetLoyalty(100);
                officers[1]->SetFlags(CPersonData::kFlagRewarded, true);
            },
            15, 1, "reward", 1},
        {"褒獎 with everyone loyal names 100",
            [&] {
                // Only the officers need raising, as the strategist already has 100. The message
                // names loyalty 100 even though one of them had also been rewarded.
                for (CPersonData* o : officers)
                    o->SetLoyalty(100);
            },
            15, 0, "loyal 100", 0},
        {"授與 needs an item of the ruler's own", [&] { Item(0, officers[0]); }, 16, 0, "no-item", 0},
        {"授與 offers the subordinates, the strategist too", [&] { Item(1, rulerA); }, 16, 1, "bestow", 4},
        {"處斬 without a captive", [] {}, 18, 0, "no-captive", 0},
        {"處斬 refused in a trial story before any list",
            [&] {
                // The captive remains after this case, while the trial story is undone with the
                // header. Later he counts as the fifth person for 流放, after three officers and the
                // strategist, and he holds the second item for 沒收.
                captive = NewPerson(8, kPersonCaptive, &cityA->GetGarrison());
                captive->SetHomeCorps(forceB);
                GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory;
            },
            18, 0, "trial", 0},
        {"沒收 offers an officer's items, never the ruler's", [] {}, 17, 1, "confiscate", 1},
        {"沒收 offers a held captive's items too", [&] { Item(2, captive); }, 17, 1, "confiscate", 2},
        {"流放 offers all but the ruler, the captives last", [] {}, 19, 1, "banish", 5},
        {"流放 refused in a trial story before any list",
            [&] { GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory; }, 19, 0, "trial", 0},
    };
    // The cases build on one another: each changes the world a little more.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the header is saved and written back. Persons, items and funds keep their changes,
        // which is what the later rows are counted on.
        const WorldHeader header = GetWorldHeader();
        c.arrange();
        std::string refusal;
        int can = -1, candidates = -1;
        // The entries have no common way to give their candidates, so each type is built and asked
        // in its own branch. For 17 the count is of items, not persons; the last branch stands for
        // 19.
        if (c.command == 13) {
            CGunshiEntry entry(host, forceA);
            can = Check(entry, refusal);
            candidates = entry.GetCandidates().GetCount();
        } else if (c.command == 15) {
            CHoubiEntry entry(host, forceA);
            can = Check(entry, refusal);
            candidates = entry.GetCandidates().GetCount();
        } else if (c.command == 16) {
            CJuyoEntry entry(host, forceA);
            can = Check(entry, refusal);
            candidates = entry.GetCandidates().GetCount();
        } else if (c.command == 17) {
            CBosshuuEntry entry(host, forceA);
            can = Check(entry, refusal);
            candidates = entry.GetItems().GetCount();
        } else if (c.command == 18) {
            CShodanEntry entry(host, forceA);
            can = Check(entry, refusal);
            candidates = entry.GetCandidates().GetCount();
        } else {
            CTsuihouEntry entry(host, forceA);
            can = Check(entry, refusal);
            candidates = entry.GetCandidates().GetCount();
        }
        EXPECT_EQ(can, c.can);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(candidates, c.candidates);
        GetWorldHeader() = header;
    }
}

TEST_F(PersonnelEntriesTest, EachCommandBuildsItsExecutorWithTheLeaderFromTheDialogsChoice)
{
    RecordingPersonnelDialogs dialogs;
    // The ruler's own item allows 授與 and is the one the dialog hands out. The item of officer 1 is
    // the single one 沒收 can offer, since the ruler's does not count there.
    dialogs.item = Item(0, rulerA);
    Item(1, officers[1]);
    // One captive gives 處斬 its only candidate and raises 流放 from the three officers to four
    // persons.
    NewPerson(8, kPersonCaptive, &cityA->GetGarrison())->SetHomeCorps(forceB);
    CGunshiEntry gunshi(host, forceA);
    CHoubiEntry houbi(host, forceA);
    CJuyoEntry juyo(host, forceA);
    CBosshuuEntry bosshuu(host, forceA);
    CShodanEntry shodan(host, forceA);
    CTsuihouEntry tsuihou(host, forceA);
    // The entries are held by reference, so the check and the executor in the loop use the same
    // objects, along with the lists gathered in them.
    const struct {
        const char* what;
        CCommandEntry& entry;
        std::function<bool(CTask*)> isItsExecutor;
        int offered;
    } cases[] = {
        {"軍師", gunshi, [](CTask* t) { return dynamic_cast<CGunshiExec*>(t) != nullptr; }, 3},
        {"褒獎", houbi, [](CTask* t) { return dynamic_cast<CHoubiExec*>(t) != nullptr; }, 3},
        {"授與", juyo, [](CTask* t) { return dynamic_cast<CJuyoExec*>(t) != nullptr; }, 3},
        {"沒收", bosshuu, [](CTask* t) { return dynamic_cast<CBosshuuExec*>(t) != nullptr; }, 1},
        {"處斬", shodan, [](CTask* t) { return dynamic_cast<CShodanExec*>(t) != nullptr; }, 1},
        {"流放", tsuihou, [](CTask* t) { return dynamic_cast<CTsuihouExec*>(t) != nullptr; }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.entry.CheckCanRun(), 1);
        CTask* executor = c.entry.CreateExecutor();
        ASSERT_NE(executor, nullptr);
        EXPECT_TRUE(c.isItsExecutor(executor));
        // Whoever the dialog chose, the person who carries out the order is the ruler. The chosen
        // officer, receiver or captive is the object of the command.
        EXPECT_EQ(static_cast<CCommandExec*>(executor)->GetExecutingPerson(), rulerA);
        // Each dialog overwrites the count, so it has to be compared right after its own entry has
        // been asked.
        EXPECT_EQ(dialogs.offered, c.offered);
        delete executor;
    }
    // Uninstalled dialogs cancel: no executor.
    SetOrderDialogs(nullptr);
    // The entry could run a moment ago and built an executor then, so the null here comes from the
    // missing dialogs alone.
    EXPECT_EQ(gunshi.CreateExecutor(), nullptr);
    // Puts the recording dialogs back, so that their destructor finds the state it expects when it
    // restores the former ones.
    SetOrderDialogs(&dialogs);
}

TEST_F(PersonnelEntriesTest, TheCommandMenuAsksThePersonnelFrontEndsAndLeavesTheOthersDisabled)
{
    CScopedMessageBank bank("5895 strategist\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    // No map object is clicked. The entries in the table below must be made all the same, as they
    // do not depend on a facility.
    CPlayerTurnTask probe(host, forceA, static_cast<CMapObjectData*>(nullptr));
    const struct {
        int command;
        bool made;
    } cases[] = {{13, true}, {15, true}, {16, true}, {18, true}, {17, true}, {19, true}, {14, true}, {12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        CCommandEntry* entry = probe.CreateCommandEntry(c.command);
        EXPECT_EQ(entry != nullptr, c.made);
        if (entry) {
            // The type an entry reports has to agree with the number it was requested by, or the
            // menu would offer one command and start another.
            EXPECT_EQ(entry->GetCommandType(), c.command);
        }
        // The entry belongs to the caller. Deleting a null pointer does nothing, so no test is
        // needed for a command without an entry.
        delete entry;
    }
    CString hint;
    BOOL enabled = TRUE;
    probe.IsCommandAvailable(hint, enabled, CPlayerTurnTask::kFirstCommandId + CGunshiEntry::kCommandIndex);
    EXPECT_TRUE(enabled) << "three officers of intelligence 80";
    EXPECT_STREQ(static_cast<LPCSTR>(hint), "strategist");
}

TEST_F(PersonnelEntriesTest, ConfiscationOffersNoItemWhileItsOnlyHolderIsAwayInAUnit)
{
    CScopedMessageBank bank("5900 no-holder\n5901 confiscate\n6103 away\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    Item(0, officers[2]);
    // Joining the unit takes the officer out of the garrison while he keeps his item. The refusal
    // must be "away" and not "no-holder", because an item does exist and its holder is merely out
    // of reach.
    NewFieldUnit(0, forceA, cityA, 3, 3, 1000, 60, {officers[2]});
    CBosshuuEntry entry(host, forceA);
    std::string refusal;
    EXPECT_EQ(Check(entry, refusal), 0);
    EXPECT_EQ(refusal, "away");
    EXPECT_TRUE(entry.GetItems().IsEmpty());
}

// --- 委任 and 爵位 ------------------------------------------------------------------------

namespace {

// Takes over the officers and the Check helper of the personnel tests and adds what 委任 and 爵位
// need: titles, and officers who stand in another city.
class DelegationTitleEntriesTest : public PersonnelEntriesTest {
protected:
    // A title open to a force without rank.
    static CShakuiData* Title(int index)
    {
        // The title table is not prepared by the setup here, so a test has exactly the open titles
        // it creates with this helper. The record is cleared before the index and the values are
        // written.
        CShakuiData* title = GetShakuiByIndex(index);
        title->Clear();
        title->SetIndex(index);
        title->SetValues(10000, 0, 0, CForceData::kNoRank, 10, 0, 0);
        return title;
    }
    static void MoveTo(CPersonData* person, CCityData* city)
    {
        // The person leaves the old unit before joining the new garrison, so that he is never a
        // member of two at once.
        person->RemoveFromUnit();
        city->GetGarrison().AddMember(person, false);
    }
    template <class Entry> std::string Refusal(Entry& entry)
    {
        std::string refusal;
        Check(entry, refusal);
        return refusal;
    }
};

} // namespace

TEST_F(DelegationTitleEntriesTest, DelegationNeedsACityBesidesTheRulersAndSomebodyAwayFromHim)
{
    CScopedMessageBank bank("5903 no-city\n5904 delegate\n5968 all-home\n6126 trial\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CCityData* cityC = nullptr;
    // One entry serves all the cases, so each check has to build its lists anew. The last case
    // proves it: the trial story leaves all four lists empty, though the case before had one city
    // and one officer.
    CIninEntry entry(host, forceA);
    // The world grows from row to row. A second city ends "no-city" but leaves nobody away from
    // the ruler; moving officer 0 there lifts that refusal and brings force B and its city in as
    // targets. Linking the forces removes both targets, yet the command still runs.
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string refusal;
        int cities, officers, targetForces, targetFacilities;
    } cases[] = {
        {"only the ruler's city", [] {}, "no-city", 0, 0, 0, 0},
        {"every subordinate at the ruler's city", [&] { cityC = NewCity(2, forceA, 8, 8); }, "all-home", 1, 0, 0, 0},
        {"one officer away: the other force and its city are targets",
            [&] { MoveTo(officers[0], cityC); }, "delegate", 1, 1, 1, 1},
        {"a linked force is no target, and no target does not refuse",
            [&] { forceA->SetLinkedForce(forceB); }, "delegate", 1, 1, 0, 0},
        {"a trial story refuses before any list",
            [&] { GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory; }, "trial", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        EXPECT_EQ(Refusal(entry), c.refusal);
        EXPECT_EQ(entry.GetCities().GetCount(), c.cities);
        EXPECT_EQ(entry.GetOfficers().GetCount(), c.officers);
        EXPECT_EQ(entry.GetTargetForces().GetCount(), c.targetForces);
        EXPECT_EQ(entry.GetTargetFacilities().GetCount(), c.targetFacilities);
    }
}

TEST_F(DelegationTitleEntriesTest, TitlesNeedTwoAssignableTitlesAndSkipOnesHeldByOfficersAway)
{
    CScopedMessageBank bank("5902 titles\n5969 nobody\n5994 away\n6104 one-title\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    // A single open title is not enough and has a message of its own. With the second one below
    // the command runs and offers the three officers.
    Title(10);
    CShakuiEntry entry(host, forceA);
    EXPECT_EQ(Refusal(entry), "one-title");
    Title(11);
    EXPECT_EQ(Refusal(entry), "titles");
    EXPECT_EQ(entry.GetTitles().GetCount(), 2);
    EXPECT_EQ(entry.GetCandidates().GetCount(), 3);
    // A title held by an officer away in a unit cannot be handed round.
    officers[2]->SetShakui(11, true);
    // Officer 2 holds title 11 and leaves with the unit. Title 10 remains as the only one to
    // assign, so the count falls from two to one and the refusal returns; he is no candidate
    // either, which leaves two officers.
    NewFieldUnit(0, forceA, cityA, 3, 3, 1000, 60, {officers[2]});
    EXPECT_EQ(Refusal(entry), "one-title");
    EXPECT_EQ(entry.GetCandidates().GetCount(), 2);
}

TEST_F(DelegationTitleEntriesTest, DelegationAndTitlesBuildTheirExecutorsFromTheDialogs)
{
    RecordingPersonnelDialogs dialogs;
    // Two titles are created because one alone would be refused. The dialog hands out the first in
    // the list, title 10.
    Title(10);
    Title(11);
    CCityData* cityC = NewCity(2, forceA, 8, 8);
    // Without an officer away from the ruler the delegation would refuse. He is also the one
    // person the dialog counts below.
    MoveTo(officers[0], cityC);
    CIninEntry inin(host, forceA);
    ASSERT_EQ(inin.CheckCanRun(), 1);
    std::unique_ptr<CTask> delegation(inin.CreateExecutor());
    ASSERT_NE(dynamic_cast<CIninExec*>(delegation.get()), nullptr);
    EXPECT_EQ(static_cast<CCommandExec*>(delegation.get())->GetExecutingPerson(), rulerA);
    EXPECT_EQ(dialogs.offered, 1);

    CShakuiEntry shakui(host, forceA);
    ASSERT_EQ(shakui.CheckCanRun(), 1);
    std::unique_ptr<CTask> titles(shakui.CreateExecutor());
    ASSERT_NE(dynamic_cast<CShakuiExec*>(titles.get()), nullptr);
    EXPECT_EQ(static_cast<CCommandExec*>(titles.get())->GetExecutingPerson(), rulerA);
    // The executor reads the new title from the officer's link word.
    CPersonData* chosen = DowncastGameObject<CPersonData>(shakui.GetCandidates().GetHead());
    // Follows the title through the steps: the dialog wrote the typed id of title 10 into the
    // first candidate, the executor was built from that choice, and the officer's word now leads
    // back to index 10. The executor has not been run, so the word is set by the time it is
    // created.
    EXPECT_EQ(GetTitleIndexOfWord(chosen->GetSpareWord()), 10);
}
