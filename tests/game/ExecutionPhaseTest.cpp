// The execution phase: its ten recorded days and their playback, the
// penalties for attacks on garrisons, the runners' orders and the music.
#include "game/turn/ExecutionPhaseTask.h"
#include "game/turn/GameCommands.h"
#include "game/turn/UnitOrderRunner.h"
#include "tests/game/TurnWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/JinkeiData.h"
#include "world/records/KanshakuData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// The units whose executors the runners ask for, in order; none is made.
class CRecordingExecutors : public IGameCommands {
public:
    // Takes the place of the installed commands for as long as the object lives. The destructor
    // puts the previous ones back, so the object must go out of scope before anything needs the
    // real commands again.
    CRecordingExecutors() { m_previous = SetGameCommands(this); }
    ~CRecordingExecutors() override { SetGameCommands(m_previous); }

    CTask* CreatePlayerTurnTask(CTask*, CForceData*, BOOL) override { return nullptr; }
    // Notes the unit and the kind, then returns null. The runners have to cope with getting no
    // child task and move on to the next unit, which lets a test read the whole order in one run.
    CTask* CreateUnitExecutor(CTask*, CUnitData* unit, int kind) override
    {
        units.push_back(unit->GetIndex());
        kinds.push_back(kind);
        return nullptr;
    }
    CTask* CreateAttackExecutor(CTask*, CGameData*) override { return nullptr; }
    CTask* CreateRecallExecutor(CTask*, CUnitData*, int, BOOL) override { return nullptr; }
    CTask* CreateUnitTacticSequence(CTask*, CUnitData*) override { return nullptr; }

    std::vector<int> units;
    std::vector<int> kinds;

private:
    IGameCommands* m_previous = nullptr;
};

// Sets up the player's force a and the computer's force t with one city each, and an officer of a
// whose loyalty shows the penalties.
class ExecutionPhaseTest : public TurnWorldTest {
protected:
    void SetUp() override
    {
        TurnWorldTest::SetUp();
        home = NewCity(0, nullptr, 3, 3);
        ruler = NewPerson(0, kPersonRuler, &home->GetGarrison());
        a = NewForce(0, ruler);
        a->AddCity(home);
        a->SetPlayerControlled(true);
        CCityData* other = NewCity(1, nullptr, 15, 10);
        t = NewForce(1, NewPerson(1, kPersonRuler, &other->GetGarrison()));
        t->AddCity(other);
        officer = NewPerson(2, kPersonOfficer, &home->GetGarrison());
        // The loyalty penalties are worked out from this 7: the whole of it takes 50 down to 43,
        // and half of it, cut to 3, takes 50 down to 47.
        officer->SetRighteousness(7);
        officer->SetLoyalty(50);
    }

    // The calls expected of the phase's ten days on the map.
    static std::string TenDays()
    {
        // Each day gives the same five notices and one snapshot. The string opens with a separator
        // because it is pasted in behind the "redraw" of the expected line.
        std::string days;
        for (int d = 0; d < 10; ++d)
            days += "; notify 2; notify 3; notify 4; notify 5; notify 7; snapshot";
        return days;
    }

    CCityData* home = nullptr;
    CPersonData* ruler = nullptr;
    CPersonData* officer = nullptr;
    CForceData* a = nullptr;
    CForceData* t = nullptr;
    TaskJournal journal;
};

} // namespace

TEST_F(ExecutionPhaseTest, TenRecordedDaysThenPlaybackAgentsAndTheMonthStart)
{
    ScopedMainMapView view(journal);
    ASSERT_EQ(GetGameProgress().GetDay(), 1);
    CHostTask root(&view.document);
    root.Give(new CExecutionPhaseTask(&root));
    root.RunStep();
    root.RunStep(); // the phase starts and takes its first step
    EXPECT_EQ(GetQueuedDisplay(), 1) << "the days are recorded";
    // The map is made busy before the playback begins, so that the phase can be caught waiting for
    // it. The loop stops after 500 steps, which lets a phase that never reaches its playback fail
    // instead of hanging.
    view.map.idle = false;
    for (int n = 0; n < 500 && view.map.Count("playback") == 0; ++n)
        root.RunStep();
    EXPECT_EQ(GetQueuedDisplay(), 0);
    // Ten days from day 1 end on day 11.
    EXPECT_EQ(GetGameProgress().GetDay(), 11) << "the date stops at the eleventh day";
    // Further steps while the map is busy must change nothing; the month may start only once the
    // playback is over.
    for (int n = 0; n < 5; ++n)
        root.RunStep();
    EXPECT_EQ(view.map.Count("month start"), 0) << "the phase waits for the playback";
    view.map.idle = true;
    EXPECT_GT(root.RunToEnd(), 0);
    // The full sequence: the opening notices, the ten days, one playback, then the end of the
    // execution mode and the start of the month.
    EXPECT_EQ(view.map.Take(),
        "ranking 0; notify 0; notify 10=15; redraw" + TenDays() + "; playback; execution mode 0 1; month start");
}

TEST_F(ExecutionPhaseTest, AttackPenaltiesFollowTheFriendshipGrade)
{
    // Each row gives a friendship, which decides the grade, and the state expected after one
    // attack. The third row starts with only 4 prestige to show that the cut of 10 stops at 0, not
    // at -6.
    struct Case {
        int friendship;
        int basePrestige;
        int prestigeAfter;
        int loyaltyAfter;
        bool told;
    } cases[] = {
        {25, 50, 50, 50, false}, // grade 1: no message, no penalty
        {45, 50, 50, 50, true}, // grade 2: told, no penalty
        {65, 4, 0, 47, true}, // grade 3: at most 10 prestige, half the fidelity
        {85, 100, 80, 43, true}, // grade 4: at most 20 prestige, the whole fidelity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friendship);
        // Messages from the row before would satisfy Has(), so the list is emptied first. The
        // values an attack changes are likewise set afresh in each round.
        display.Clear();
        a->SetFriendshipWith(t, c.friendship);
        a->SetBasePrestige(c.basePrestige);
        officer->SetLoyalty(50);
        CExecutionPhaseTask::PunishAttack(a, t);
        EXPECT_EQ(a->GetBasePrestige(), c.prestigeAfter);
        EXPECT_EQ(officer->GetLoyalty(), c.loyaltyAfter);
        EXPECT_EQ(display.Has(5757), c.told);
        EXPECT_EQ(display.Has(5760), c.told);
        EXPECT_EQ(display.Has(10113), c.told);
        // The two penalty messages follow the real change: at grade 2 the attack is told, but
        // neither appears because nothing was lost.
        EXPECT_EQ(display.Has(9411), c.prestigeAfter != c.basePrestige);
        EXPECT_EQ(display.Has(9412), c.loyaltyAfter != 50);
        // An attack that is told brings the friendship to 35 wherever it stood, be it 45, 65 or
        // 85. At grade 1 it keeps its value.
        EXPECT_EQ(a->GetFriendship(t), c.told ? 35 : c.friendship);
    }
    // Never more loyalty than he has.
    officer->SetLoyalty(2);
    a->SetFriendshipWith(t, 85);
    CExecutionPhaseTask::PunishAttack(a, t);
    EXPECT_EQ(officer->GetLoyalty(), 0);
}

TEST_F(ExecutionPhaseTest, TheLinkRuleAppliesWhateverTheGrade)
{
    // At 10 the friendship lies below the 25 of the grade 1 case, where nothing is told. What
    // happens here can therefore come only from the link, and the missing 5760 confirms it.
    a->SetFriendshipWith(t, 10);
    a->SetLinkedForce(t);
    ASSERT_TRUE(a->IsLinkedWith(t));
    CExecutionPhaseTask::PunishAttack(a, t);
    EXPECT_FALSE(a->IsLinkedWith(t));
    EXPECT_TRUE(display.Has(5767));
    EXPECT_FALSE(display.Has(5760));
}

TEST_F(ExecutionPhaseTest, TheCoalitionRuleAppliesWhateverTheGrade)
{
    // The coalition gets a leader and a target of its own in forces 2 and 3, so that a and t are
    // plain members and nothing more.
    CCityData* third = NewCity(2, nullptr, 8, 14);
    CForceData* leader = NewForce(2, NewPerson(5, kPersonRuler, &third->GetGarrison()));
    leader->AddCity(third);
    CCityData* fourth = NewCity(3, nullptr, 18, 2);
    CForceData* target = NewForce(3, NewPerson(6, kPersonRuler, &fourth->GetGarrison()));
    target->AddCity(fourth);
    leader->SetCoalitionLeader(true);
    target->SetCoalitionTarget(true);
    a->SetCoalitionMember(true);
    t->SetCoalitionMember(true);
    // The counter is part of the shared header; it is given a value for this test and set back to
    // 0 at the end.
    GetWorldHeader().coalitionCounter = 6;
    // As with the link, the friendship is too low for the grade to tell anything, which leaves the
    // coalition as the only cause.
    a->SetFriendshipWith(t, 10);
    CExecutionPhaseTask::PunishAttack(a, t);
    EXPECT_TRUE(display.Has(5761)) << "the player's ruler speaks of the coalition";
    EXPECT_TRUE(display.Has(5766));
    EXPECT_TRUE(display.Has(10115));
    EXPECT_TRUE(display.Has(9407)) << "the coalition's rule for a member attacking another";
    EXPECT_FALSE(display.Has(5760));
    GetWorldHeader().coalitionCounter = 0;
}

TEST_F(ExecutionPhaseTest, OnlyAttacksOnGarrisonsOutsideTheCityFacilitiesArePunished)
{
    // Both buildings belong to t and differ in kind, 7 against 10; only an attack on the first is
    // punished.
    CBuildingData* fort = NewBuilding(0, 7, t, GetCityByIndex(1), 12, 10);
    CBuildingData* palisade = NewBuilding(1, 10, t, GetCityByIndex(1), 14, 12);
    CUnitData* theirs = NewFieldUnit(1, t, fort, 10, 6, 2000, 60, {NewPerson(5, kPersonOfficer, nullptr)}, 22);
    struct Case {
        CGameData* target;
        bool punished;
    } cases[] = {{fort, true}, {palisade, false}, {theirs, false}, {GetCityByIndex(1), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target->GetIdWord());
        // A punished round lowers both friendship and prestige, so each round starts again from 65
        // and 100. At 65 the prestige penalty is 10, which gives the 90 expected below.
        a->SetFriendshipWith(t, 65);
        a->SetBasePrestige(100);
        // The attacker is built anew in unit record 0 with person record 4 each round, and only
        // its target differs.
        CUnitData* attacker = NewFieldUnit(0, a, home, 8, 8, 2000, 60, {NewPerson(4, kPersonOfficer, nullptr)}, 38);
        attacker->SetOrderObjectId(c.target->GetIdWord());
        CHostTask root;
        root.Give(new CExecutionPhaseTask(&root));
        root.RunStep();
        root.RunStep(); // the first step of the phase
        EXPECT_EQ(a->GetBasePrestige(), c.punished ? 90 : 100);
    }
}

TEST_F(ExecutionPhaseTest, DiplomaticMissionsComeBeforeSearchesEachByTheBestPolitics)
{
    auto agent = [&](int index, int code, int politics) {
        CPersonData* envoy = NewPerson(10 + index, kPersonOfficer, nullptr);
        envoy->SetBaseAbility(kAbilityPolitics, politics);
        // The ability that counts is derived from the base value, so it must be recalculated
        // before the order key is read.
        envoy->RecalcAbilities();
        CUnitData* unit = NewFieldUnit(index, a, home, 4 + index, 4, 0, 60, {envoy}, code);
        // The agents are taken off the field, since they are on a mission and do not stand on the
        // map as troops.
        unit->SetFlags(FALSE, CUnitData::kFlagOnField);
        return unit;
    };
    CUnitData* search = agent(0, 23, 95);
    CUnitData* request = agent(1, 34, 60);
    agent(2, 24, 99); // not a mission of this runner
    // A diplomatic mission adds 1000 to the politics of its envoy: 1000 + 60 = 1060. A search
    // counts the politics alone, so its 95 stays behind even a weak envoy's request.
    EXPECT_EQ(CAgentOrderRunner::OrderKey(request), 1060);
    EXPECT_EQ(CAgentOrderRunner::OrderKey(search), 95);
    CRecordingExecutors executors;
    CHostTask root;
    root.Give(new CAgentOrderRunner(&root));
    EXPECT_GT(root.RunToEnd(), 0);
    // Unit 2 has the best politics of the three, 99, yet it is missing because its order is not
    // one this runner handles.
    EXPECT_EQ(executors.units, (std::vector<int> {1, 0})) << "the request, then the search";
    // This runner asks for executors of kind 2, the field runner below for kind 1.
    EXPECT_EQ(executors.kinds, (std::vector<int> {2, 2}));
}

TEST_F(ExecutionPhaseTest, MobileFormationsActFirstAndTheHigherOrderAmongEquals)
{
    const int slow[11] = {0, 0, 0, 9, 10, 10, 10, 10, 4, 8, 0};
    // Writes the values into the shared record of formation 1, which only the third unit uses.
    GetJinkeiByIndex(1)->SetValues(slow);
    CUnitData* first = NewFieldUnit(0, a, home, 5, 5, 1000, 60, {NewPerson(4, kPersonOfficer, nullptr)}, 39);
    CUnitData* second = NewFieldUnit(1, a, home, 6, 5, 1000, 60, {NewPerson(5, kPersonOfficer, nullptr)}, 38);
    CUnitData* slowest = NewFieldUnit(2, a, home, 7, 5, 1000, 60, {NewPerson(6, kPersonOfficer, nullptr)}, 52);
    slowest->SetFormationIndex(1);
    // The formation fills the high part of the key and the order code the low part: 251 * 256 + 39
    // = 64295. The second unit, with order 38, comes to 64294 and so acts just after the first.
    EXPECT_EQ(CFieldOrderRunner::OrderKey(first), (255 - 4) * 256 + 39);
    EXPECT_GT(CFieldOrderRunner::OrderKey(first), CFieldOrderRunner::OrderKey(second));
    // The third unit has the highest order of all, 52, and still comes last: the order code stays
    // below 256 and can't make up for a slower formation.
    EXPECT_GT(CFieldOrderRunner::OrderKey(second), CFieldOrderRunner::OrderKey(slowest));
    CUnitData* agentUnit = NewFieldUnit(3, a, home, 8, 5, 0, 60, {NewPerson(7, kPersonOfficer, nullptr)}, 23);
    // An agent's order gets the key 0, so it takes no place among the field units.
    EXPECT_EQ(CFieldOrderRunner::OrderKey(agentUnit), 0);
}

TEST_F(ExecutionPhaseTest, AgentsOnPersonCommandsTakeTheirDailyStepAfterTheFieldUnits)
{
    auto unit = [&](int index, int code, bool agent) {
        CUnitData* u = NewFieldUnit(index, a, home, 4 + index, 4, agent ? 0 : 1000, 60,
            {NewPerson(10 + index, kPersonOfficer, nullptr)}, code);
        u->SetFlags(agent ? TRUE : FALSE, CUnitData::kFlagAgent);
        return u;
    };
    unit(0, 22, true);
    unit(1, 38, false);
    unit(2, 37, true);
    // It has the same order as unit 0, but without the agent flag it is missing from the expected
    // list.
    unit(3, 22, false); // no agent: no step of its own
    unit(4, 21, true);
    CRecordingExecutors executors;
    CHostTask root;
    root.Give(new CFieldOrderRunner(&root));
    EXPECT_GT(root.RunToEnd(), 0);
    // Unit 0 stands before unit 1 in the table but acts after it, because all field units go
    // first. The agents then follow in the order of their indexes, with no key to sort them.
    EXPECT_EQ(executors.units, (std::vector<int> {1, 0, 2, 4})) << "the field unit, then the agents in table order";
    EXPECT_EQ(executors.kinds, (std::vector<int> {1, 1, 1, 1}));
}

TEST_F(ExecutionPhaseTest, TheMusicTellsBattlesAndMarchesOfThePlayersAndTheirHighRank)
{
    // The rank record is filled the way a scenario would do it: its stored form is written into a
    // buffer and read back through ReadScenario.
    std::vector<BYTE> bytes(kKanshakuFormSize);
    ByteCursor out(bytes.data(), bytes.size());
    WriteUInt32(out, 50000);
    for (int w : {2, 0, 0, 12, 3})
        WriteUInt16(out, static_cast<DWORD>(w));
    // A second cursor over the same bytes starts at the front again; the first one now stands
    // behind the last value written.
    ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
    GetKanshakuByIndex(2)->ReadScenario(in, 2);

    ScopedMainMapView view(journal);
    CHostTask root(&view.document);
    CExecutionPhaseTask phase(&root);
    // The situation is raised one step between the calls: no unit gives 15, a unit on the march
    // 13, an attacking one 11, and an attack by a force with the high rank 12.
    phase.QueueExecutionMusic();
    CUnitData* unit = NewFieldUnit(0, a, home, 5, 5, 1000, 60, {NewPerson(4, kPersonOfficer, nullptr)}, 39);
    phase.QueueExecutionMusic();
    unit->SetAttacking(TRUE);
    phase.QueueExecutionMusic();
    a->SetKanshakuIndex(2);
    phase.QueueExecutionMusic();
    EXPECT_EQ(view.map.Take(), "notify 10=15; notify 10=13; notify 10=11; notify 10=12");
    // The record is shared, so the values read in above are cleared again.
    GetKanshakuByIndex(2)->Clear();
}

TEST_F(ExecutionPhaseTest, ContactsLastOnlyWhileTheUnitsReachOneAnother)
{
    CUnitData* attacker = NewFieldUnit(0, a, home, 5, 5, 2000, 60, {NewPerson(4, kPersonOfficer, nullptr)}, 38);
    CUnitData* near = NewFieldUnit(1, t, nullptr, 6, 5, 2000, 60, {NewPerson(5, kPersonOfficer, nullptr)}, 22);
    CUnitData* far = NewFieldUnit(2, t, nullptr, 18, 14, 2000, 60, {NewPerson(6, kPersonOfficer, nullptr)}, 22);
    // The attacker targets the neighbour one square away. The far unit is marked as attacked
    // although no one targets it, so its mark is the one to fall in the first update.
    attacker->SetOrderSecondId(near->GetIdWord());
    attacker->SetAttacking(TRUE);
    far->SetAttacked(TRUE);
    EXPECT_TRUE(IsWithinReach(attacker, near));
    EXPECT_FALSE(IsWithinReach(attacker, far));
    CEngagementRunner::UpdateContacts();
    EXPECT_TRUE(attacker->IsAttacking());
    EXPECT_FALSE(far->IsAttacked()) << "nobody targeting it reaches it";
    // The attacking mark is still set from before, but the new target is out of reach, so the
    // second update has to remove it.
    attacker->SetOrderSecondId(far->GetIdWord());
    CEngagementRunner::UpdateContacts();
    EXPECT_FALSE(attacker->IsAttacking());
}
