// The diplomacy front-ends at a clicked facility: when each may be given
// and why not, the forces and facilities it offers, and the executor it
// builds from the dialog's choice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/GaikouExec.h"
#include "commands/entries/DiplomacyEntries.h"
#include "commands/entries/OrderDialogs.h"
#include "commands/turn/PlayerTurnTask.h"
#include "tests/game/TaskProbe.h"
#include "tests/support/CommandFixtureWorld.h"
#include "tests/support/ScopedMessageBank.h"
#include "world/records/ItemData.h"
#include "world/store/WorldStore.h"

namespace {

// The numbered bank holds a text for these numbers alone, so a refusal that a test compares must
// have its number in this list.
constexpr int kIds[] = {5970, 5985, 5986, 5989, 5990, 5999, 6000, 6040, 6054, 6055, 6057, 6126};

// Each message's text is its number.
std::string NumberedBank()
{
    // Each line is the message number, a blank and the text: 6054 becomes "6054 6054". A test can
    // then compare a refusal text with the number it expects.
    std::string lines;
    for (int id : kIds)
        lines += std::to_string(id) + " " + std::to_string(id) + "\n";
    return lines;
}

// Answers every diplomacy dialog with 執行 (or the code set): the first
// officer, the first force, and a gift of 1000 funds, the first facility or
// the first captive.
class RecordingDiplomacyDialogs : public IOrderDialogs {
public:
    // The object installs itself and keeps the dialogs it displaced, which the destructor puts
    // back. Two of these must therefore end in the reverse order of their making.
    RecordingDiplomacyDialogs() { m_previous = SetOrderDialogs(this); }
    ~RecordingDiplomacyDialogs() override { SetOrderDialogs(m_previous); }

    int OrderZoutei(const CPersonList& o, const CForceList& f, ZouteiChoice& c) override
    {
        // The gift is the same whatever the force owns; the test that uses it raises the player's
        // funds to 5000 first.
        c.gift.Set(1000, 0, 0, nullptr);
        return Answer(o, f, c.envoy, c.target);
    }
    int OrderYousei(const CPersonList& o, const CForceList& f, const CChiikiBuildingList& t, YouseiChoice& c) override
    {
        c.facility = DowncastGameObject<CChiikiBuildingData>(t.GetHead());
        return Answer(o, f, c.envoy, c.target);
    }
    int OrderHenkan(const CPersonList& o, const CForceList& f, const CPersonList& t, HenkanChoice& c) override
    {
        c.captive = DowncastGameObject<CPersonData>(t.GetHead());
        return Answer(o, f, c.envoy, c.holder);
    }
    int OrderKankoku(const CPersonList& o, const CForceList& f, KankokuChoice& c) override
    {
        return Answer(o, f, c.envoy, c.target);
    }

    int code = kOrderDialogConfirmed;

private:
    // The choice is filled in whatever the code is. With kOrderDialogCancelled an entry that
    // looked only at the choice would still find a complete one, so the cancel case really tests
    // the code.
    int Answer(const CPersonList& o, const CForceList& f, CPersonData*& envoy, CForceData*& target)
    {
        envoy = DowncastGameObject<CPersonData>(o.GetHead());
        target = DowncastGameObject<CForceData>(f.GetHead());
        return code;
    }
    IOrderDialogs* m_previous = nullptr;
};

// The table tests call TearDown and SetUp themselves between cases, so the two must work as a pair
// any number of times within one test.
class DiplomacyEntriesTest : public CommandFixtureWorld {
protected:
    void SetUp() override
    {
        CommandFixtureWorld::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
        // One short of the bounds for a gift: the cases below show that 1000 funds or 10000
        // provisions are enough by themselves.
        player->SetFunds(999);
        player->SetProvisions(9999);
    }
    void TearDown() override
    {
        // The host goes before the world it was made in. Entries built on it are locals of the
        // test or of one loop pass, so they are already gone by now.
        delete host;
        CommandFixtureWorld::TearDown();
    }
    // The caller owns the entry. Any number outside the first three yields the surrender entry, so
    // callers must keep to 33 to 36.
    CCommandEntry* Make(int command)
    {
        switch (command) {
        case CZouteiEntry::kCommandIndex:
            return new CZouteiEntry(host, player, city);
        case CYouseiEntry::kCommandIndex:
            return new CYouseiEntry(host, player, city);
        case CHenkanEntry::kCommandIndex:
            return new CHenkanEntry(host, player, city);
        default:
            return new CKankokuEntry(host, player, city);
        }
    }
    static CItemData* GiveItem(int index, CPersonData* holder)
    {
        CItemData* item = GetItemByIndex(index);
        item->Clear();
        // Set after Clear, so that the record has its number whatever Clear resets.
        item->SetIndex(index);
        item->SetState(CItemData::kStateHeld);
        item->GiveTo(holder, TRUE);
        return item;
    }
    // A person of the player held captive in the city.
    CPersonData* Captive(int index, CCityData* where)
    {
        CPersonData* captive = NewPerson(index, kPersonCaptive, &where->GetGarrison());
        // His home corps is the player's while the garrison he sits in belongs to the city's
        // force; this split makes that force his holder.
        captive->SetHomeCorps(player);
        return captive;
    }
    // A city of the force with its own place on the map.
    CCityData* CityOf(int index, CForceData* force) { return NewCity(index, force, 4 + 3 * index, 14); }

    TaskJournal journal;
    CProbeTask* host = nullptr;
};

std::vector<CGameData*> Members(const CGameDataList& list)
{
    std::vector<CGameData*> members;
    // GetNext returns the member at pos and moves pos on. The copy keeps the list's order, so a
    // comparison of two vectors checks order as well as content.
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
        members.push_back(CGameDataList::GetNext(pos));
    return members;
}

} // namespace

TEST_F(DiplomacyEntriesTest, EachCommandMayRunOrNamesItsRefusal)
{
    CScopedMessageBank bank(NumberedBank());
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    struct Case {
        const char* what;
        int command;
        std::function<void()> arrange;
        int can;
        // The text is read in each case, even when the command may run: with can at 1 it is
        // another number, such as 6055 for a gift that is possible.
        std::string refusal;
    };
    // The lambdas read the fixture's pointers when they are called, after the loop has set up the
    // world, not when the table is built. The two request rows differ by one city: a request needs
    // a force to ask and a facility of a different foreign force, so the enemy's facilities alone
    // give 0.
    const Case cases[] = {
        {"贈與 with 999 funds, 9999 provisions and an empty-handed ruler", 33, [] {}, 0, "6054"},
        {"贈與 with 1000 funds alone", 33, [&] { player->SetFunds(1000); }, 1, "6055"},
        {"贈與 with 10000 provisions alone", 33, [&] { player->SetProvisions(10000); }, 1, "6055"},
        {"贈與 with one item of the ruler alone", 33, [&] { GiveItem(3, ruler); }, 1, "6055"},
        {"請求 when every foreign facility is the enemy's", 34, [] {}, 0, "6040"},
        {"請求 with facilities of two forces", 34, [&] { CityOf(2, leader); }, 1, "5986"},
        {"交還 without a captive abroad", 35, [] {}, 0, "5989"},
        {"交還 with a captive in the enemy's city", 35, [&] { Captive(20, enemyCity); }, 1, "5990"},
        {"勸降 on the rivals", 36, [] {}, 1, "6057"},
        {"勸降 without a rival", 36,
            [&] {
                // With all three rivals marked no force is left to ask, and the refusal changes
                // from 6057 to 5985.
                for (CForceData* f : {enemy, leader, member})
                    f->SetForceMarked(true);
            },
            0, "5985"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first pass tears down the world the framework has just set up, and the world of the
        // last case is left for the framework's own TearDown.
        TearDown();
        SetUp();
        c.arrange();
        std::unique_ptr<CCommandEntry> entry(Make(c.command));
        EXPECT_EQ(entry->CheckCanRun(), c.can);
        CString text;
        entry->GetRefusalText(text);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(text)), c.refusal);
    }
}

TEST_F(DiplomacyEntriesTest, TheForcesAskedFollowTheActorsPlaceInTheCoalition)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<CGameData*> asked;
    };
    // The expected pointers are taken here, from the first world, while the loop sets the world up
    // anew for each case. The comparison relies on the forces standing at the same addresses each
    // time.
    const Case cases[] = {
        {"outside the coalition: every other main force", [] {}, {enemy, leader, member}},
        {"its target: those outside it", [&] { player->SetCoalitionTarget(true); }, {enemy}},
        {"a member: all but its target",
            [&] {
                player->SetCoalitionMember(true);
                // The target is marked as well, since it is the one force a member may not ask;
                // the leader and the other member remain.
                enemy->SetCoalitionTarget(true);
            },
            {leader, member}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.arrange();
        CYouseiEntry entry(host, player, city);
        // The result is not needed, but the check comes before the list is read, as in each test
        // here that reads an entry's lists.
        entry.CheckCanRun();
        EXPECT_EQ(Members(entry.GetTargetForces()), c.asked);
    }
}

TEST_F(DiplomacyEntriesTest, AMemberOfTheCoalitionIsOfferedNoFacilityOfItsPartners)
{
    // CityOf places city 2 at column 4 + 3 * 2 = 10 and city 3 at column 13, so the two do not
    // share a square.
    CCityData* partners = CityOf(2, leader);
    CCityData* outsider = CityOf(3, enemy);
    player->SetCoalitionMember(true);
    CYouseiEntry entry(host, player, city);
    entry.CheckCanRun();
    // The partner's city is left out although its force is not the player's; both cities of the
    // enemy stay on offer.
    EXPECT_FALSE(entry.GetFacilities().Contains(partners));
    EXPECT_TRUE(entry.GetFacilities().Contains(outsider));
    EXPECT_TRUE(entry.GetFacilities().Contains(enemyCity));
}

TEST_F(DiplomacyEntriesTest, TheReturnListsEachCaptorForceOnceInTheOrderOfTheCaptives)
{
    CCityData* leaders = CityOf(2, leader);
    Captive(20, enemyCity);
    Captive(21, leaders);
    Captive(22, enemyCity);
    CHenkanEntry entry(host, player, city);
    ASSERT_EQ(entry.CheckCanRun(), 1);
    EXPECT_EQ(entry.GetCaptives().GetCount(), 3);
    // Captive 20 brings in the enemy, 21 the leader, and 22 adds nothing because the enemy is
    // already listed: three captives, two forces.
    EXPECT_EQ(Members(entry.GetHolderForces()), (std::vector<CGameData*> {enemy, leader}));
}

TEST_F(DiplomacyEntriesTest, InATrialStoryAllFourAreRefusedFirst)
{
    CScopedMessageBank bank(NumberedBank());
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    // Funds, a captive abroad and a second force's city remove the ordinary refusals of all four
    // commands, so the refusal must come from the story kind or the garrison.
    player->SetFunds(5000);
    Captive(20, enemyCity);
    CityOf(2, leader);
    GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory;
    // A confused garrison would be refused right after.
    city->SetGarrisonState(6);
    for (int command = 33; command <= 36; ++command) {
        SCOPED_TRACE(command);
        std::unique_ptr<CCommandEntry> entry(Make(command));
        EXPECT_EQ(entry->CheckCanRun(), 0);
        CString text;
        entry->GetRefusalText(text);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(text)), "6126");
    }
}

TEST_F(DiplomacyEntriesTest, EachCommandBuildsItsExecutorOnTheDialogsChoice)
{
    player->SetFunds(5000);
    CPersonData* captive = Captive(20, enemyCity);
    CityOf(2, leader);
    RecordingDiplomacyDialogs dialogs;
    // All four run in one world with no fresh setup, so building an executor must leave the next
    // command able to run.
    for (int command = 33; command <= 36; ++command) {
        SCOPED_TRACE(command);
        std::unique_ptr<CCommandEntry> entry(Make(command));
        ASSERT_EQ(entry->CheckCanRun(), 1);
        std::unique_ptr<CTask> task(entry->CreateExecutor());
        auto* executor = dynamic_cast<CGaikouExec*>(task.get());
        ASSERT_TRUE(executor);
        EXPECT_EQ(executor->GetCommand(), command);
        // The recording dialogs pick the first officer, so the executor must carry the head of the
        // entry's own list.
        EXPECT_EQ(executor->GetExecutingPerson(), static_cast<CKeiryakuEntry*>(entry.get())->GetOfficers().GetHead());
        EXPECT_TRUE(IsGameObjectValid(executor->GetTargetForce()));
        if (command == 33) {
            EXPECT_EQ(dynamic_cast<CZouteiExec&>(*executor).GetTerms().gift.GetFunds(), 1000);
        }
        if (command == 35) {
            EXPECT_EQ(dynamic_cast<CHenkanExec&>(*executor).GetTerms().captive, captive);
            // The only captive abroad sits in the enemy's city, so the enemy is the first and only
            // holder offered.
            EXPECT_EQ(executor->GetTargetForce(), enemy);
        }
    }
    // 中止 builds nothing.
    dialogs.code = kOrderDialogCancelled;
    std::unique_ptr<CCommandEntry> entry(Make(36));
    // The command may still run, so the null below comes from the cancelled dialog and not from a
    // refusal.
    ASSERT_EQ(entry->CheckCanRun(), 1);
    EXPECT_EQ(entry->CreateExecutor(), nullptr);
}

TEST_F(DiplomacyEntriesTest, TheCommandMenuMakesAFrontEndForEveryDiplomacyEntry)
{
    CScopedMessageBank bank(NumberedBank());
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    player->SetFunds(5000);
    // The turn task is not run; it is only asked for its entries and its menu state.
    CPlayerTurnTask probe(host, player, city);
    for (int command = 33; command <= 36; ++command) {
        SCOPED_TRACE(command);
        std::unique_ptr<CCommandEntry> entry(probe.CreateCommandEntry(command));
        ASSERT_TRUE(entry);
        CString hint;
        BOOL enabled = FALSE;
        // Menu ids are the command index counted from kFirstCommandId. Only the hint is checked
        // here, not whether the item is enabled.
        probe.IsCommandAvailable(hint, enabled, CPlayerTurnTask::kFirstCommandId + command);
        EXPECT_FALSE(std::string(static_cast<LPCSTR>(hint)).empty());
    }
}
