// The officer action front-ends at a clicked facility: what 召來, 移動, 探索
// and 登庸 offer or why they refuse, and the executors they build from the
// dialogs' choices.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/PersonCommandExec.h"
#include "commands/TansakuExec.h"
#include "commands/TouyouExec.h"
#include "commands/entries/OfficerActionEntries.h"
#include "commands/entries/OrderDialogs.h"
#include "commands/turn/PlayerTurnTask.h"
#include "tests/commands/CommandWorld.h"
#include "tests/support/ScopedMessageBank.h"
#include "world/store/WorldStore.h"

namespace {

// Answers the summon dialog with 執行 and every candidate.
class RecordingSummonDialog : public IOrderDialogs {
public:
    // The constructor installs this object as the current dialogs and keeps the pointer that was
    // installed before; the destructor puts that one back. Objects of this kind therefore have to
    // end in the reverse order of their creation, which scoped locals do by themselves.
    RecordingSummonDialog() { m_previous = SetOrderDialogs(this); }
    ~RecordingSummonDialog() override { SetOrderDialogs(m_previous); }
    int OrderYobiyose(const CPersonList& candidates, CChiikiBuildingData* to, YobiyoseChoice& choice) override
    {
        destination = to;
        // The whole candidate list becomes the choice, so the executor built from it is given
        // whatever the entry gathered.
        choice.persons.CopyFrom(candidates);
        return kOrderDialogConfirmed;
    }
    // Stays null until the dialog is asked, so a test that finds a facility here also knows that
    // the dialog really ran.
    CChiikiBuildingData* destination = nullptr;

private:
    IOrderDialogs* m_previous = nullptr;
};

// Extends the shared command world, where city A holds the ruler and three officers of force A, by
// a second city of the same force. Summons and moves need it, because they work between two
// facilities of one side.
class OfficerActionEntriesTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        // Force A's second city with an officer and a strategist.
        cityC = NewCity(2, forceA, 6, 6);
        officerC = NewPerson(5, kPersonOfficer, &cityC->GetGarrison());
        strategistC = NewPerson(6, kPersonStrategist, &cityC->GetGarrison());
        // Both garrisons start in state 1, the one the entries accept. The tests set state 6 to
        // provoke a refusal, and with an unset state the plain cases would depend on whatever the
        // shared setup left there.
        for (CCityData* city : {cityA, cityC})
            city->GetGarrison().SetState(1);
    }
    CCityData* cityC = nullptr;
    CPersonData* officerC = nullptr;
    CPersonData* strategistC = nullptr;
};

} // namespace

TEST_F(OfficerActionEntriesTest, SummonOffersTheOfficersOfTheOtherFacilitiesAtPeaceOrNamesItsRefusal)
{
    // One distinct word per message id lets a test tell by the text which message was picked. The
    // text is also filled in when the command can run: 6064 is the explanation, the other three
    // are refusals.
    CScopedMessageBank bank("6059 only\n6060 unrest\n6062 nobody\n6064 summon\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        CCityData* destination;
        int can;
        std::string refusal;
        std::vector<CPersonData*> candidates;
    };
    // The cases build on one another, because the loop restores nothing but the world header.
    // Officer 1 acts in the third case and is still missing from the fourth; city A is still in
    // state 6 in the last one, but by then it belongs to force B, so the answer is "only" and not
    // "unrest". Reordering the rows changes the expected lists.
    const Case cases[] = {
        {"to city A: city C's officer and strategist, the leader stands there", [] {}, cityA, 1,
            "summon", {officerC, strategistC}},
        {"to city C: the leader first, though a ruler", [] {}, cityC, 1, "summon",
            {rulerA, officers[0], officers[1], officers[2]}},
        {"an officer who acted stays", [&] { officers[1]->SetFlags(CPersonData::kFlagActed, true); }, cityC, 1,
            "summon", {rulerA, officers[0], officers[2]}},
        {"a trial story does not refuse",
            [] { GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory; }, cityC, 1, "summon",
            {rulerA, officers[0], officers[2]}},
        {"every other garrison not at peace", [&] { cityA->GetGarrison().SetState(6); }, cityC, 0, "unrest", {}},
        {"the only facility of the force", [&] { cityA->SetCorps(forceB); }, cityC, 0, "only", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of the header taken before the case changes it. Writing it back at the end of the
        // round undoes the trial story, which would otherwise last into the following cases.
        const WorldHeader header = GetWorldHeader();
        c.arrange();
        // Built after the case has arranged the world, and anew for each case, so that no list
        // from an earlier round can be mistaken for this one's.
        CYobiyoseEntry entry(host, forceA, c.destination);
        EXPECT_EQ(entry.CheckCanRun(), c.can);
        CString text;
        entry.GetRefusalText(text);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(text)), c.refusal);
        std::vector<CPersonData*> offered;
        // GetNext returns the element at the position and moves the position on, so the loop ends
        // when it becomes null. The vectors are then compared element by element, which checks the
        // order as well: the ruler has to come before his officers.
        for (CGameDataList::Position pos = entry.GetCandidates().GetHeadPosition(); pos;)
            offered.push_back(static_cast<CPersonData*>(CGameDataList::GetNext(pos)));
        EXPECT_EQ(offered, c.candidates);
        GetWorldHeader() = header;
    }
}

TEST_F(OfficerActionEntriesTest, SummonBuildsItsExecutorWithTheChosenAndTheDestination)
{
    RecordingSummonDialog dialog;
    CYobiyoseEntry entry(host, forceA, cityA);
    // The check comes before the executor is asked for, since the candidates shown to the dialog
    // are those the entry has gathered.
    ASSERT_EQ(entry.CheckCanRun(), 1);
    CTask* executor = entry.CreateExecutor();
    auto* summon = dynamic_cast<CYobiyoseExec*>(executor);
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->GetTarget(), cityA);
    EXPECT_EQ(dialog.destination, cityA);
    // The executor was never run or handed to another task, so the test deletes it itself.
    delete executor;
}

// A facility whose corps has no commander counts as a corps's, not as the
// ruler's: only the acting corps' own facilities are summoned from.
TEST_F(OfficerActionEntriesTest, SummonToAFacilityOfACorpsWithoutCommanderKeepsToTheActingCorps)
{
    // This corps has a commander, and city C passes to it. Its officer thereby leaves the
    // facilities of the acting corps, although the corps was created under force A.
    CForceData* ledCorps = NewForce(5, NewPerson(7, kPersonCommander, nullptr), forceA);
    cityC->SetCorps(ledCorps);
    CForceData* leaderless = NewForce(6, nullptr, forceA);
    // The destination belongs to the corps without a commander. City A is then the one facility
    // still held directly by force A, so its officers are offered and those of city C are not.
    CCityData* destination = NewCity(3, leaderless, 9, 9);
    CYobiyoseEntry entry(host, forceA, destination);
    ASSERT_EQ(entry.CheckCanRun(), 1);
    EXPECT_FALSE(entry.GetCandidates().Contains(officerC)) << "city C is another corps's";
    EXPECT_TRUE(entry.GetCandidates().Contains(officers[0]));
}

TEST_F(OfficerActionEntriesTest, TheCommandMenuAsksTheSummonAtTheClickedFacility)
{
    CScopedMessageBank bank("6059 only\n6064 summon\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    const struct {
        CCityData* clicked;
        BOOL enabled;
        std::string hint;
    } cases[] = {{cityC, TRUE, "summon"}, {nullptr, FALSE, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        CPlayerTurnTask probe(host, forceA, c.clicked);
        CString hint;
        // Starts as the opposite of the expected value, so the test fails if the call leaves the
        // flag untouched.
        BOOL enabled = !c.enabled;
        // The menu numbers its commands from kFirstCommandId, so the index of an entry has to be
        // added to that base. With no facility clicked the command is disabled and the hint stays
        // empty, not even a refusal is given.
        probe.IsCommandAvailable(hint, enabled, CPlayerTurnTask::kFirstCommandId + CYobiyoseEntry::kCommandIndex);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(hint)), c.hint);
    }
}

namespace {

// Answers the officer action dialogs with 執行 and the first of each list;
// the search and the recruitment as if every officer had been chosen together.
class FirstChoiceDialogs : public IOrderDialogs {
public:
    FirstChoiceDialogs() { m_previous = SetOrderDialogs(this); }
    ~FirstChoiceDialogs() override { SetOrderDialogs(m_previous); }
    int OrderIdou(const CChiikiBuildingList& destinations, const CPersonList& officers, IdouChoice& choice) override
    {
        choice.destination = static_cast<CChiikiBuildingData*>(destinations.GetHead());
        // A move takes the full officer list, unlike the destination, of which there is just one.
        // The executor test counts on this when it expects four persons.
        choice.officers.CopyFrom(officers);
        return kOrderDialogConfirmed;
    }
    int OrderTansaku(const CPersonList& officers, const CChiikiBuildingList& places, TansakuChoice& choice) override
    {
        choice.officer = static_cast<CPersonData*>(officers.GetHead());
        choice.place = static_cast<CChiikiBuildingData*>(places.GetHead());
        // The single officer is the head of the list, while chosenOfficers receives the whole
        // list. The two differ as soon as more than one officer is offered, so a test can see that
        // both reach the executor.
        choice.chosenOfficers.CopyFrom(officers);
        return kOrderDialogConfirmed;
    }
    int OrderTouyou(const CPersonList& officers, const CPersonList& targets, PersonTargetChoice& choice) override
    {
        choice.officer = static_cast<CPersonData*>(officers.GetHead());
        choice.target = static_cast<CPersonData*>(targets.GetHead());
        choice.chosenOfficers.CopyFrom(officers);
        return kOrderDialogConfirmed;
    }

private:
    IOrderDialogs* m_previous = nullptr;
};

} // namespace

TEST_F(OfficerActionEntriesTest, MoveSearchAndRecruitRefuseInTheirOrderWithTheirMessages)
{
    CScopedMessageBank bank("5917 search\n5970 nobody free\n5971 no target\n5972 recruit\n5999 confused\n"
                            "6000 engaged\n6063 nowhere\n6065 move\n6126 trial\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CForceData* corpsB = forceB;
    // Marks the four persons in city A and leaves the officer and strategist of city C free. The
    // expected "nobody free" thus also shows that persons elsewhere do not count for the clicked
    // facility.
    auto allActed = [&] {
        for (CPersonData* person : {rulerA, officers[0], officers[1], officers[2]})
            person->SetFlags(CPersonData::kFlagActed, true);
    };
    auto trial = [] { GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory; };
    auto confused = [&] { cityA->GetGarrison().SetState(6); };
    // For units the on/off value comes first and the flag second; for persons, as in allActed, it
    // is the other way round.
    auto engaged = [&] { cityA->GetGarrison().SetFlags(TRUE, CUnitData::kFlagAttacked); };
    auto aloneInTheForce = [&] { cityC->SetCorps(corpsB); };
    auto enemyOfficer = [&] { NewPerson(8, kPersonOfficer, &cityB->GetGarrison()); };
    struct Case {
        const char* what;
        int command;
        std::function<void()> arrange;
        std::string text;
    };
    // Where a case arranges two obstacles at once, the text shows which is tested first. For a
    // move the order is the state of the origin, then the destinations, then the officers; for a
    // recruitment the targets come before the officers. A trial story stops search and recruitment
    // but not a move.
    const Case cases[] = {
        {"move", CIdouEntry::kCommandIndex, [] {}, "move"},
        {"move: confusion at the origin before the destinations", CIdouEntry::kCommandIndex,
            [&] {
                confused();
                aloneInTheForce();
            },
            "confused"},
        {"move: battle at the origin before the destinations", CIdouEntry::kCommandIndex,
            [&] {
                engaged();
                aloneInTheForce();
            },
            "engaged"},
        {"move: the destinations before the officers", CIdouEntry::kCommandIndex,
            [&] {
                aloneInTheForce();
                allActed();
            },
            "nowhere"},
        {"move: everyone acted", CIdouEntry::kCommandIndex, allActed, "nobody free"},
        {"move in a trial story", CIdouEntry::kCommandIndex, trial, "move"},
        {"search", CTansakuEntry::kCommandIndex, [] {}, "search"},
        {"search in a trial story", CTansakuEntry::kCommandIndex, trial, "trial"},
        {"search: everyone acted", CTansakuEntry::kCommandIndex, allActed, "nobody free"},
        {"recruit: the targets before the officers", CTouyouEntry::kCommandIndex, allActed, "no target"},
        {"recruit: an officer of another force", CTouyouEntry::kCommandIndex, enemyOfficer, "recruit"},
        {"recruit: a target but everyone acted", CTouyouEntry::kCommandIndex,
            [&] {
                enemyOfficer();
                allActed();
            },
            "nobody free"},
        {"recruit in a trial story", CTouyouEntry::kCommandIndex,
            [&] {
                enemyOfficer();
                trial();
            },
            "trial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldHeader header = GetWorldHeader();
        c.arrange();
        CPlayerTurnTask probe(host, forceA, cityA);
        CString hint;
        BOOL enabled = FALSE;
        probe.IsCommandAvailable(hint, enabled, CPlayerTurnTask::kFirstCommandId + c.command);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(hint)), c.text);
        // The hint is either an explanation or a refusal, and these three words are the
        // explanations. The command has to be enabled for exactly these.
        const bool explanation = c.text == "move" || c.text == "search" || c.text == "recruit";
        EXPECT_EQ(enabled, explanation ? TRUE : FALSE);
        GetWorldHeader() = header;
        // Unlike in the summon test, each case here stands alone: flags, garrison state, the corps
        // of city C and person 8 are all put back. A new arrangement that touches anything else
        // needs its own line here.
        for (CPersonData* person : {rulerA, officers[0], officers[1], officers[2]})
            person->SetFlags(CPersonData::kFlagActed, false);
        cityA->GetGarrison().SetState(1);
        cityA->GetGarrison().SetFlags(FALSE, CUnitData::kFlagAttacked);
        cityC->SetCorps(forceA);
        // Person 8 exists only after a case has created him. Clearing him takes the recruitment
        // target away again, so that a later case starts without one.
        if (CPersonData* enemy = GetPersonByIndex(8); IsGameObjectValid(enemy))
            enemy->Clear();
    }
}

TEST_F(OfficerActionEntriesTest, MoveSearchAndRecruitBuildTheirExecutorsWithTheDialogsChoiceOfficersIncluded)
{
    FirstChoiceDialogs dialogs;
    CPersonData* enemy = NewPerson(8, kPersonOfficer, &cityB->GetGarrison());
    CIdouEntry move(host, forceA, cityA);
    CTansakuEntry search(host, forceA, cityA);
    CTouyouEntry recruit(host, forceA, cityA);
    // All three entries are checked before the first executor is built, since the expectations
    // below read the lists those checks gathered.
    for (CCommandEntry* entry : std::initializer_list<CCommandEntry*> {&move, &search, &recruit})
        ASSERT_EQ(entry->CheckCanRun(), 1);
    std::unique_ptr<CTask> moving(move.CreateExecutor());
    auto* idou = dynamic_cast<CIdouExec*>(moving.get());
    ASSERT_NE(idou, nullptr);
    // City C is the only other facility of force A, so it heads the destinations and becomes the
    // target.
    EXPECT_EQ(idou->GetTarget(), cityC);
    EXPECT_EQ(idou->GetPersons().GetCount(), 4) << "the ruler and his three officers";
    std::unique_ptr<CTask> searching(search.CreateExecutor());
    auto* tansaku = dynamic_cast<CTansakuExec*>(searching.get());
    ASSERT_NE(tansaku, nullptr);
    // The expected place and officer are taken from the entry's own lists, because the dialog
    // chose their heads. The test therefore holds whatever places the search happens to offer.
    EXPECT_EQ(tansaku->GetTarget(), search.GetPlaces().GetHead());
    EXPECT_EQ(tansaku->GetExecutingPerson(), search.GetOfficers().GetHead());
    EXPECT_FALSE(tansaku->GetChosenOfficers().DiffersFrom(search.GetOfficers())) << "the order's own choice";
    std::unique_ptr<CTask> recruiting(recruit.CreateExecutor());
    auto* touyou = dynamic_cast<CTouyouExec*>(recruiting.get());
    ASSERT_NE(touyou, nullptr);
    EXPECT_EQ(touyou->GetTarget(), enemy);
    EXPECT_EQ(touyou->GetExecutingPerson(), recruit.GetOfficers().GetHead());
    EXPECT_FALSE(touyou->GetChosenOfficers().DiffersFrom(recruit.GetOfficers()));
}
