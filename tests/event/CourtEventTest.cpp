// The court's events: ranks rise for every force that qualifies, rank 1 and
// rank 0 come only from the throne, and the throne passes only to the king
// who holds the emperor's city.
#include <gtest/gtest.h>

#include <memory>

#include "Event/CourtEvents.h"
#include "Event/DiplomacyScene.h"
#include "game/task/TaskHost.h"
#include "tests/event/StoryWorld.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/RecordingSoundManager.h"
#include "tests/support/FixedRolls.h"
#include "tests/support/HardRulesScope.h"
#include "world/records/AreaData.h"
#include "world/records/ChronicleLog.h"
#include "world/records/KanshakuData.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"

namespace {

// The diplomacy scenes run, by kind.
class RecordingDiplomacy : public IDiplomacyScene {
public:
    // SetDiplomacyScene hands back the scene it replaces; keeping that lets the destructor put it
    // back, so the recorder is in force just for its own lifetime.
    RecordingDiplomacy()
        : m_previous(SetDiplomacyScene(this))
    {
    }
    ~RecordingDiplomacy() override { SetDiplomacyScene(m_previous); }
    // Nothing is drawn: a call adds one entry with the kind, the force and the two message
    // numbers, and the person is dropped. The length of scenes is therefore the number of
    // audiences held so far in the test.
    void RunDiplomacyScene(int kind, CForceData* force, CPersonData*, const DisplayText& message,
        const DisplayText& line) override
    {
        scenes.push_back({kind, force, message.number, line.number});
    }
    struct Scene {
        int kind;
        CForceData* force;
        DWORD message;
        DWORD line;
    };
    // Declared before m_previous, so the list already exists when the constructor hands out this
    // object.
    std::vector<Scene> scenes;

private:
    IDiplomacyScene* m_previous;
};

// Gives the tests a known ladder of ranks, both cities in one shared area and a fixed day. A test
// that needs a whole area owned, or another date, changes that itself.
class CourtEventTest : public StoryWorldTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the lines below use its cities.
        StoryWorldTest::SetUp();
        // Rank r asks for 100 * (8 - r) prestige; its persons gain r loyalty.
        for (int r = 0; r < 9; ++r) {
            CKanshakuData* rank = GetKanshakuByIndex(r);
            rank->Clear();
            rank->SetIndex(r);
            // Rank 4 asks for 400, rank 2 for 600 and rank 0 for 800. The prestige figures in the
            // tests are chosen against these thresholds, so a change here shifts what they prove.
            rank->SetValues(50000, r, 0, r, 100 * (8 - r));
        }
        // Area 0 holds both cities: no force owns a whole area.
        CAreaData* area = GetAreaByIndex(0);
        area->Clear();
        area->SetIndex(0);
        cityA->SetArea(area);
        cityB->SetArea(area);
        SetToday(200, 4, 1);
    }
    // Sets the current prestige only. The base prestige is a separate value, which the tests read
    // through GetBasePrestige.
    static void Rank(CForceData* force, int rank, int prestige)
    {
        force->SetKanshakuIndex(rank);
        force->SetPrestige(prestige);
    }

    // As a fixture member it is installed before SetUp and removed after TearDown, so no scene of
    // the test body escapes it.
    RecordingDiplomacy diplomacy;
};

} // namespace

TEST_F(CourtEventTest, EachEmperorsDeathTakesItsOwnPersonFromItsOwnDate)
{
    // Both deaths, in April 189 and April 197, lie after this start, while the fixture's day in
    // 200 is past both.
    SetStart(189, 1, 1);
    CPersonData* first = NewPerson(563, kPersonFree, &cityA->GetGarrison());
    CPersonData* second = NewPerson(564, kPersonFree, &cityA->GetGarrison());
    const FixedRolls rolls(99); // the roll that would spare him fails
    // The cases own their events, which are freed at the end of the test body while the host given
    // as their parent still stands.
    struct Case {
        std::unique_ptr<CEmperorDeathEvent> event;
        int number;
        CPersonData* person;
        int year, month;
    };
    Case cases[] = {{std::make_unique<CEventFirstEmperorDeath>(host), 24, first, 189, 4},
        {std::make_unique<CEventSecondEmperorDeath>(host), 25, second, 197, 4}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.event->GetValue(), c.number);
        // The day count of the first of the month less one is the eve of the date, when the
        // condition must still refuse.
        GetGameProgress().SetDayCount(DateToDayCount(c.year, c.month, 1) - 1);
        EXPECT_FALSE(c.event->Condition());
        SetToday(c.year, c.month, 1);
        // The after-step is only meaningful once the condition holds, so a failure here ends the
        // test.
        ASSERT_TRUE(c.event->Condition());
        c.event->AfterStep();
        EXPECT_EQ(c.person->GetStatus(), kPersonDead);
    }
}

TEST_F(CourtEventTest, TwoQualifyingForcesRiseTogetherEachWithItsOwnNews)
{
    // Force A has exactly the 400 that rank 4 asks for and force B exactly the 600 of rank 2, so
    // meeting the threshold is enough to rise by one rank.
    Rank(forceA, 5, 400);
    Rank(forceB, 3, 600);
    // Only event 22 is offered; -1 is the number at which an event set stops.
    RunEvents({22, -1});
    EXPECT_EQ(forceA->GetKanshakuIndex(), 4);
    EXPECT_EQ(forceB->GetKanshakuIndex(), 2);
    // One piece of news for each force that rose, whoever controls it.
    EXPECT_EQ(display.Count(9342), 2);
    EXPECT_EQ(display.Count(9340), 1) << "only the player's force is told in person";
    // Index 0 is read next, so the size must be certain. Both forces rose, yet only force A has an
    // audience.
    ASSERT_EQ(diplomacy.scenes.size(), 1u);
    EXPECT_EQ(diplomacy.scenes[0].kind, 5);
    EXPECT_EQ(diplomacy.scenes[0].force, forceA);
    EXPECT_EQ(forceA->GetBasePrestige(), 110);
}

TEST_F(CourtEventTest, TheCourtNeverRaisesRankOneNorAForceShortOfPrestigeOrArea)
{
    // Each case lacks one thing. Rank 1 has more than the 800 of rank 0 but may not rise this way;
    // rank 4 with 399 is short of the 500 of rank 3; rank 8 has far more than the 100 of rank 7
    // but owns no whole area.
    for (auto [rank, prestige] : {std::pair {1, 1000}, {4, 399}, {8, 1000}}) {
        SCOPED_TRACE(rank);
        Rank(forceA, rank, prestige);
        // Already at the top, force B has no rank left to rise to and stays out of the way.
        Rank(forceB, 0, 1000);
        RunEvents({22, 23, -1});
        EXPECT_EQ(forceA->GetKanshakuIndex(), rank);
    }
    // Rank 8 rises once the force owns a whole area.
    CAreaData* own = GetAreaByIndex(1);
    // City A becomes the only city of area 1, so its owner holds that area whole. Rank 8 and
    // prestige 1000 are still in place from the last case of the loop, which therefore has to stay
    // last.
    own->Clear();
    own->SetIndex(1);
    cityA->SetArea(own);
    RunEvents({22, -1});
    EXPECT_EQ(forceA->GetKanshakuIndex(), 7);
}

TEST_F(CourtEventTest, TheThroneGoesOnlyToTheKingHoldingTheEmperorsCity)
{
    CPersonData* emperor = NewPerson(563, kPersonFree, &cityA->GetGarrison());
    // Neither force meets both conditions: A has the emperor in its city but only rank 2, while B
    // has rank 1 and ample prestige but not the city.
    Rank(forceA, 2, 600);
    Rank(forceB, 1, 1000);
    RunEvents({20, 21, 22, 23});
    EXPECT_EQ(forceB->GetKanshakuIndex(), 1);
    EXPECT_FALSE(Flag(0));

    // He leaves city A's garrison before the same number is set up in city B's, so that he stands
    // in one garrison only.
    emperor->RemoveFromUnit();
    NewPerson(563, kPersonFree, &cityB->GetGarrison());
    // The same four events run again with ranks and prestige untouched; the emperor's place is the
    // only thing that differs from the run that gave nothing.
    RunEvents({20, 21, 22, 23});
    EXPECT_EQ(forceB->GetKanshakuIndex(), 0);
    EXPECT_TRUE(Flag(0));
    EXPECT_TRUE(Flag(9));
    EXPECT_TRUE(display.Has(9324));
    EXPECT_TRUE(diplomacy.scenes.empty()) << "the heir is a computer force";
}

TEST_F(CourtEventTest, TheNewKingKeepsTheStateTitleHeChoseAndNoOtherForceCanTakeIt)
{
    // The title records are shared by the whole program, so the test starts from blank ones with
    // valid indices and blanks them again at its end.
    for (int i = 0; i < kKokugouCount; ++i) {
        GetKokugouByIndex(i)->Clear();
        GetKokugouByIndex(i)->SetIndex(i);
    }
    NewPerson(563, kPersonFree, &cityA->GetGarrison());
    // The throne first; the court has ended when the king proclaims himself.
    struct Case {
        int event;
        DWORD titleMessage;
        int title;
    } const cases[] = {{20, 9336, 2}, {21, 9339, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // The force goes back to rank 1 without a title, so the second event has the same step to
        // make. The rest of what the first event did to the world stays.
        Rank(forceA, 1, 1000);
        forceA->SetStateTitleIndex(-1);
        // The script holds one title to pick and one yes.
        dialogs.titles = {c.title};
        dialogs.answers = {true};
        RunEvents({c.event, -1});
        EXPECT_EQ(forceA->GetKanshakuIndex(), 0);
        EXPECT_TRUE(display.Has(c.titleMessage));
        EXPECT_EQ(forceA->GetStateTitleIndex(), c.title);
        EXPECT_TRUE(IsStateTitleTaken(c.title));
        CChronicleLog& chronicle = GetChronicleLog();
        // The title must be in two places, on the force and in the chronicle's slot for its ruler.
        EXPECT_EQ(chronicle.GetStateTitle(chronicle.FindSlot(forceA->GetRuler())), c.title);
    }
    for (int i = 0; i < kKokugouCount; ++i)
        GetKokugouByIndex(i)->Clear();
}

namespace {

// Forces 2 and 3 join A and B in area 0; B has grown too strong.
class CoalitionTest : public CourtEventTest {
protected:
    // Adds two forces with one city each, at (8, 8) and (12, 12), and gives force B a field army
    // whose size decides whether it is dominant.
    void SetUp() override
    {
        CourtEventTest::SetUp();
        for (int f = 2; f <= 3; ++f) {
            CForceData* force = NewForce(f, NewPerson(10 + f, kPersonRuler, nullptr));
            NewCity(f, force, 4 * f, 4 * f)->SetArea(GetAreaByIndex(0));
            // Force 2 is others[0] and force 3 is others[1].
            others[f - 2] = force;
        }
        army = NewFieldUnit(0, forceB, cityB, 16, 12, 1000, 60, {});
        // One man above the limit of 300000. It must follow the creation of the army, which
        // SetStrength writes to.
        SetStrength(300001);
    }
    void SetStrength(int troops) { army->SetTroops(troops, troops); }
    // The coalition's run and after-step on the world as it is.
    void RunCoalition()
    {
        // The event is made and driven by hand, without asking its condition, so Run and AfterStep
        // can be checked on any world a test sets up.
        CTask* task = CreateCourtEvent(host, 26);
        auto* event = dynamic_cast<CEvent*>(task);
        // A failed ASSERT leaves only this helper, not the calling test, and needs a function that
        // returns void.
        ASSERT_NE(event, nullptr);
        event->Run();
        // Called even when Run formed nothing, which lets a test check that the after-step then
        // leaves the forces alone.
        event->AfterStep();
        delete task;
    }

    CForceData* others[2] = {};
    CUnitData* army = nullptr;
};

} // namespace

TEST_F(CoalitionTest, ADominantForceNeedsMoreThanThreeHundredThousandTroops)
{
    EXPECT_EQ(FindDominantForce(), forceB);
    // The limit is strict: 300001 from SetUp qualifies, 300000 does not.
    SetStrength(300000);
    EXPECT_EQ(FindDominantForce(), nullptr);
}

TEST_F(CoalitionTest, LinkedADominantForceNeedsMoreThanNineCities)
{
    // The linked rules apply while this object lives. The army is still 300001 strong, so the
    // missing cities alone rule force B out.
    HardRulesScope rules;
    EXPECT_EQ(FindDominantForce(), nullptr) << "B holds one city";
    // Ten more cities make eleven with city B.
    for (int c = 10; c < 20; ++c)
        NewCity(c, forceB, c, 2);
    EXPECT_EQ(FindDominantForce(), forceB);
    // Eleven cities do not make up for too few troops: both conditions have to hold.
    SetStrength(275000);
    EXPECT_EQ(FindDominantForce(), nullptr);
}

TEST_F(CoalitionTest, TheStrongerCoalitionPicksThePlayerByHisCitiesAndLeavesTheGeneratorAlone)
{
    HardRulesScope rules;
    rules.Option(hard::kStrongerCoalition);
    forceA->SetPlayerControlled(true);
    // City A and this one make two.
    NewCity(10, forceA, 10, 2); // two cities: 5 percent
    struct Case {
        // A roll below the percentage picks the player, so 4 passes against 5 percent and 5 does
        // not.
        int roll;
        bool picked;
    } const twoCities[] = { { 4, true }, { 5, false } };
    for (const Case& c : twoCities) {
        FixedRolls roll(c.roll);
        EXPECT_EQ(FindDominantForce() == forceA, c.picked) << "roll " << c.roll;
    }
    // Cities 11 to 16 add six to the two he has.
    for (int c = 11; c < 17; ++c)
        NewCity(c, forceA, c, 2); // eight cities: 95 percent
    const Case eightCities[] = { { 94, true }, { 95, false } };
    for (const Case& c : eightCities) {
        FixedRolls roll(c.roll);
        EXPECT_EQ(FindDominantForce() == forceA, c.picked) << "roll " << c.roll;
    }
    // The scripted rolls are gone by now, so the real generator is used. One draw after the search
    // must equal the first draw from the same seed without a search.
    game_srand(12345);
    FindDominantForce();
    const int after = rnd(1000);
    game_srand(12345);
    EXPECT_EQ(rnd(1000), after) << "the pick's roll is taken back";
}

TEST_F(CoalitionTest, OneJoinerFormsNothing)
{
    others[1]->SetPlayerControlled(true);
    // Force A and the second player both decline, which leaves others[0] as the only joiner.
    dialogs.answers = {false, false};
    RunCoalition();
    EXPECT_TRUE(display.Has(9396));
    EXPECT_FALSE(display.Has(9391));
    EXPECT_EQ(GetWorldHeader().coalitionCounter, 0);
    EXPECT_FALSE(others[0]->IsCoalitionMember()) << "the after-step changes nothing";
}

TEST_F(CoalitionTest, AYesTurnedDownByALinkIsAskedAgain)
{
    forceA->SetLinkedForce(others[0]);
    // Yes to joining, no to leaving the link, then no to joining.
    dialogs.answers = {true, false, false};
    RunCoalition();
    // An empty script proves that all three answers were used.
    EXPECT_TRUE(dialogs.answers.empty()) << "the join question came again";
    EXPECT_FALSE(forceA->IsCoalitionMember());
    EXPECT_TRUE(display.Has(9391)) << "the two computer forces league";
    EXPECT_TRUE(others[0]->IsCoalitionMember());
    EXPECT_TRUE(forceB->IsCoalitionTarget());
    EXPECT_EQ(GetWorldHeader().coalitionCounter, 36);
}

TEST_F(CoalitionTest, MembersGrowFriendlierButNeverAboveOneHundred)
{
    struct Case {
        int before;
        int after;
    } const cases[] = {{95, 100}, {40, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Friendship is set from one side and read from both, since it has to be the same in
        // either direction. The gain is 20: 40 becomes 60, and 95 stops at 100 instead of 115.
        others[0]->SetFriendshipWith(others[1], c.before);
        // The player declines, so the league consists of the two computer forces whose friendship
        // is measured.
        dialogs.answers = {false};
        RunCoalition();
        ASSERT_TRUE(others[1]->IsCoalitionMember());
        EXPECT_EQ(others[0]->GetFriendship(others[1]), c.after);
        EXPECT_EQ(others[1]->GetFriendship(others[0]), c.after);
    }
}

namespace {

// The tasks made while it lives find the document as the active one.
class ScopedActiveDocument : public ITaskHost {
public:
    // The host in force is saved before this one replaces it. The document is held by reference
    // and must outlive the scope.
    explicit ScopedActiveDocument(CGameDoc& document)
        : m_document(document)
        , m_previous(GetTaskHost())
    {
        SetTaskHost(this);
    }
    ~ScopedActiveDocument() override { SetTaskHost(m_previous); }
    CGameDoc* GetActiveGameDoc() override { return &m_document; }

private:
    CGameDoc& m_document;
    ITaskHost* m_previous;
};

} // namespace

TEST_F(CourtEventTest, TheThronePassingRedrawsTheMainMapAndThePlayersAudienceHasTheCourtMusic)
{
    ScopedMainMapView view(journal);
    // Declared after the view, so it is destroyed first and the former task host is back before
    // the document goes.
    ScopedActiveDocument active(view.document);
    // The fixture's host was made before the document became active. Tasks look it up when they
    // are made, so a new host has to take its place.
    delete host;
    host = new CProbeTask(journal, "host", nullptr);
    RecordingSoundManager sound;
    // The tune playing before the audience, which must be playing again afterwards.
    sound.music = 2;
    NewPerson(563, kPersonFree, &cityA->GetGarrison());
    Rank(forceA, 1, 1000);
    RunEvents({20, -1});
    ASSERT_TRUE(Flag(0)) << "the player's force took the throne";
    EXPECT_EQ(view.map.Count("redraw"), 1);
    EXPECT_EQ(sound.log, (std::vector<std::string> {"music 20", "music 2"})) << "the court's music, then the old";
    ASSERT_EQ(diplomacy.scenes.size(), 1u);

    // The throne is already taken, so force B, without the emperor's city, rises through event 21.
    // The redraw count and the sound log run on from the first event.
    Rank(forceB, 1, 1000);
    RunEvents({21, -1});
    EXPECT_EQ(forceB->GetKanshakuIndex(), 0) << "the proclamation";
    EXPECT_EQ(view.map.Count("redraw"), 2);
    EXPECT_EQ(sound.log.size(), 2u) << "a computer force's proclamation plays nothing";
}
