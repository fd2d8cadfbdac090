// The force assessment: the per-turn marks, the ranking every 45 days with
// its shield and restraint marks, and the threatened facilities.
#include <vector>

#include "ai/ForceAssessmentTask.h"
#include "tests/ai/AiWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/UnitData.h"

namespace {

// Each test builds its forces, runs one assessment to its end and reads the result from the spare
// words of forces or facilities. The starting day must be a ranking turn, since the ranking tests
// never set it; tests that want no ranking call SetDay first.
class ForceAssessmentTest : public AiWorldTest {
protected:
    // A main force with a field unit of the given troops.
    CForceData* ForceWithTroops(int index, int troops, bool player = false)
    {
        // One index serves for the force, its city and its unit, and 200 more for the leader. It
        // must therefore be unique within a test, and unit i can later be fetched as the unit of
        // force i.
        CForceData* force = MakeForce(index);
        force->SetPlayerControlled(player);
        CPersonData* leader = NewPerson(200 + index, kPersonOfficer, nullptr);
        NewFieldUnit(index, force, GetCityByIndex(index), index % 20, 5, troops, 50, {leader});
        return force;
    }
    void Assess()
    {
        host->Give(new CForceAssessmentTask(host));
        // A failure here only leaves this helper; the calling test goes on with its own checks.
        ASSERT_GT(host->RunToEnd(), 0);
    }
    static bool Shielded(const CForceData* force) { return Word(force).IsShielded(); }
    static bool Restrained(const CForceData* force) { return Word(force).IsRestrained(); }
    // The word is read, changed and stored back, so the bits not touched here survive. Without the
    // store the force would keep its old marks, as the setters work on a copy.
    static void Mark(CForceData* force, bool shield, bool restraint)
    {
        CPolicyWord word(force->GetSpareWord());
        word.SetForceFlag(shield);
        word.SetRestrained(restraint);
        force->SetSpareWord(word.GetWord());
    }
};

TEST_F(ForceAssessmentTest, EveryForceLosesItsConscriptionStop)
{
    CForceData* force = MakeForce(0);
    // The second force is a corps under the first, so the test covers a subordinate as well as a
    // main force.
    CForceData* corps = MakeForce(1, force);
    for (CForceData* f : {force, corps}) {
        CPolicyWord word(f->GetSpareWord());
        word.SetConscriptionStop(true);
        f->SetSpareWord(word.GetWord());
    }
    // The last multiple of 45 is 450 and the next is 495, so the stop has to be cleared by the
    // part that runs every turn.
    SetDay(460); // no ranking turn
    Assess();
    EXPECT_FALSE(Word(force).IsConscriptionStopped());
    EXPECT_FALSE(Word(corps).IsConscriptionStopped());
}

TEST_F(ForceAssessmentTest, FewerThanFourComputerAndPlayerForcesLeaveNoShieldOrRestraint)
{
    CForceData* forces[3] = {ForceWithTroops(0, 100), ForceWithTroops(1, 200), ForceWithTroops(2, 300, true)};
    // Both marks are set beforehand, so the checks prove that the assessment removes them and not
    // merely that it grants none.
    for (CForceData* f : forces)
        Mark(f, true, true);
    Assess();
    for (CForceData* f : forces) {
        EXPECT_FALSE(Shielded(f));
        EXPECT_FALSE(Restrained(f));
    }
}

TEST_F(ForceAssessmentTest, OneComputerForceBesideThreePlayersIsRestrained)
{
    // One computer force and three players just reach the four that the marks need. With 5,000
    // troops against 100 each, it is restrained despite being by far the largest.
    CForceData* computer = ForceWithTroops(0, 5000);
    for (int i = 1; i <= 3; ++i)
        ForceWithTroops(i, 100, true);
    Assess();
    EXPECT_FALSE(Shielded(computer));
    EXPECT_TRUE(Restrained(computer));
}

TEST_F(ForceAssessmentTest, OfTwoComputerForcesTheOneWithMoreTroopsIsShieldedAndATieGoesByStrength)
{
    CForceData* weak = ForceWithTroops(0, 1000);
    CForceData* strong = ForceWithTroops(1, 2000);
    ForceWithTroops(2, 100, true);
    ForceWithTroops(3, 100, true);
    Assess();
    EXPECT_TRUE(Shielded(strong));
    EXPECT_FALSE(Restrained(strong));
    EXPECT_TRUE(Restrained(weak));
    EXPECT_FALSE(Shielded(weak));

    // Unit 0 belongs to the weak force. Raising it from 1,000 to 2,000 makes the troops equal, so
    // only the strength rank can decide; the second run must also swap the marks left by the
    // first.
    GetUnitByIndex(0)->SetTroops(2000, 60000);
    weak->SetPrestige(500); // ranked first by strength
    Assess();
    EXPECT_TRUE(Shielded(weak)) << "equal troops: the stronger by rank";
    EXPECT_TRUE(Restrained(strong));
}

TEST_F(ForceAssessmentTest, WhenEveryComputerRulerIsSpecialTheOneWithFewestTroopsIsRestrained)
{
    CForceData* few = ForceWithTroops(0, 100);
    CForceData* many = ForceWithTroops(1, 900);
    // The numbers have to be set before the assessment, which reads them from the rulers. Both
    // computer rulers get one, so no ordinary ruler is left to take the restraint.
    few->GetRuler()->SetPersonNumber(36);
    many->GetRuler()->SetPersonNumber(60);
    ForceWithTroops(2, 100, true);
    ForceWithTroops(3, 100, true);
    Assess();
    EXPECT_TRUE(Shielded(many));
    EXPECT_FALSE(Shielded(few));
    EXPECT_TRUE(Restrained(few));
}

TEST_F(ForceAssessmentTest, AMarkedForceIsShieldedOnceTheGroupsReachFour)
{
    // The marked force has no more troops than the smallest of the other four, whose troops run
    // from 100 to 400, so its shield can't come from its size.
    CForceData* marked = ForceWithTroops(0, 100);
    marked->SetForceMarked(true);
    for (int i = 1; i <= 4; ++i)
        ForceWithTroops(i, 100 * i);
    // It starts with the opposite of the expected marks, so the assessment must both set the
    // shield and lift the restraint.
    Mark(marked, false, true);
    Assess();
    EXPECT_TRUE(Shielded(marked));
    EXPECT_FALSE(Restrained(marked));
}

TEST_F(ForceAssessmentTest, TwelveForcesGetRankingPointsFiftyDownToThirtyNine)
{
    std::vector<CForceData*> forces;
    for (int i = 0; i < 12; ++i) {
        forces.push_back(MakeForce(i));
        // Prestige rises with the index, so force 11 ranks first and gets 50 points while force 0
        // ranks twelfth and gets 39. No force has a field unit, which leaves prestige to make the
        // order.
        forces.back()->SetPrestige(100 + i);
    }
    Assess();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Word(forces[i]).GetRankingPoints(), 39 + i) << "force " << i;
}

TEST_F(ForceAssessmentTest, FamiliesRaiseTheStrengthKey)
{
    CForceData* force = MakeForce(0);
    force->SetPrestige(300);
    // With prestige 300, family 326 adds 200, families 347 and 621 add 100 each, and 325, just
    // beside the first, adds nothing.
    struct Case {
        int family, key;
    } const cases[] = {{326, 500}, {347, 400}, {621, 400}, {325, 300}};
    for (const Case& c : cases) {
        force->GetRuler()->SetFamilyId(c.family);
        EXPECT_EQ(GetForceStrengthKey(force), c.key) << c.family;
    }
}

TEST_F(ForceAssessmentTest, OutsideRankingTurnsTheMarksStay)
{
    CForceData* computer = ForceWithTroops(0, 5000);
    for (int i = 1; i <= 3; ++i)
        ForceWithTroops(i, 100, true);
    Assess();
    ASSERT_TRUE(Restrained(computer));
    const int points = Word(computer).GetRankingPoints();
    // The former players become computer forces, so a new ranking would no longer find a lone
    // computer force to restrain. Marks that stay the same therefore show that no ranking ran.
    for (int i = 1; i <= 3; ++i)
        GetForceByIndex(i)->SetPlayerControlled(false);
    SetDay(460); // 460 mod 45 = 10
    Assess();
    EXPECT_TRUE(Restrained(computer));
    EXPECT_EQ(Word(computer).GetRankingPoints(), points);
}

TEST_F(ForceAssessmentTest, AUnitOrderedAgainstANearOrdinaryFacilityThreatensIt)
{
    CForceData* own = MakeForce(0);
    CForceData* other = MakeForce(1);
    CCityData* city = GetCityByIndex(1); // square (1, 1)
    CBuildingData* fort = NewBuilding(0, 7, other, city, 4, 8);
    // Its attacker stands one square away, just as the fort's does, so only the kind of building
    // can explain the different result.
    CBuildingData* wall = NewBuilding(1, 10, other, city, 8, 8); // a city facility (palisade)
    CBuildingData* far = NewBuilding(2, 7, other, city, 19, 15);
    // City 0 is no unit's target, so this old mark can only disappear if the assessment clears the
    // facilities before marking them anew.
    CPolicyWord stale;
    stale.SetEnemyNear(true);
    GetCityByIndex(0)->SetSpareWord(stale.GetWord());
    struct Order {
        CGameData* target;
        int x, y;
    };
    // Four squares is 20 map units: at speed 4 that is 5 days, not below.
    const Order orders[] = {{fort, 4, 9}, {wall, 8, 9}, {far, 15, 15}, {city, 1, 2}};
    int index = 0;
    for (const Order& o : orders) {
        CPersonData* leader = NewPerson(300 + index, kPersonOfficer, nullptr);
        CUnitData* unit = NewFieldUnit(index, own, GetCityByIndex(0), o.x, o.y, 1000, 50, {leader});
        // The threat follows from the order's target and the unit's distance to it, so each unit
        // stands near its own target and carries that target's id.
        unit->SetOrderObjectId(o.target->GetIdWord());
        ++index;
    }
    Assess();
    EXPECT_TRUE(Word(fort).IsEnemyNear());
    EXPECT_TRUE(Word(city).IsEnemyNear()) << "a city is an ordinary facility";
    EXPECT_FALSE(Word(wall).IsEnemyNear()) << "a city facility";
    EXPECT_FALSE(Word(far).IsEnemyNear()) << "five days or more away";
    EXPECT_FALSE(Word(GetCityByIndex(0)).IsEnemyNear()) << "cleared";
}

TEST_F(ForceAssessmentTest, AUnitOrderedAgainstAUnitOrAVacantSiteThreatensNothing)
{
    CForceData* own = MakeForce(0);
    MakeForce(1);
    CPersonData* first = NewPerson(300, kPersonOfficer, nullptr);
    // The two units stand on neighbouring squares, so distance can't be the reason that nothing is
    // threatened.
    CUnitData* target = NewFieldUnit(0, GetForceByIndex(1), GetCityByIndex(1), 4, 8, 1000, 50, {first});
    CPersonData* second = NewPerson(301, kPersonOfficer, nullptr);
    CUnitData* chaser = NewFieldUnit(1, own, GetCityByIndex(0), 4, 9, 1000, 50, {second});
    chaser->SetOrderObjectId(target->GetIdWord());
    CBuildingData* site = GetBuildingByIndex(5); // never built: vacant
    // The vacant site is given a city and a square next to the builder, so that it differs from a
    // threatened facility in being unbuilt and not in being ownerless or far away.
    site->SetOwningCity(GetCityByIndex(1));
    site->MoveToSquareXY(5, 9);
    CPersonData* third = NewPerson(302, kPersonOfficer, nullptr);
    CUnitData* builder = NewFieldUnit(2, own, GetCityByIndex(0), 5, 9, 1000, 50, {third});
    builder->SetOrderObjectId(site->GetIdWord());
    Assess();
    // Walking all the ids below the first unit also catches a mark put on some other facility,
    // such as the city that owns the site. Ids without a facility give null and are skipped.
    for (int id = 0; id < kMapObjectFirstUnit; ++id) {
        if (CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id)) {
            EXPECT_FALSE(Word(facility).IsEnemyNear()) << "map id " << id;
        }
    }
    // The site is checked directly, as the loop would pass over it if the lookup gave null for a
    // vacant site.
    EXPECT_FALSE(Word(site).IsEnemyNear());
}

} // namespace
