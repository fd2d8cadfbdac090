// Forces joined with their cities and units, and persons with their units:
// prestige, income, pay, provisions and their forecasts, population and
// wounded sums, the emperor's city, and a person's base, city and station.
#include <gtest/gtest.h>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/MapRecordFixtures.h"
#include "tests/support/PersonFixtures.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/JinkeiData.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldStore.h"

namespace {

// Builds small worlds of forces, corps, cities, units and persons from the indexed records and
// checks the figures these derive from one another. A test takes forces from MakeForce, gives them
// cities through MakeCity and seats persons in garrisons or units through Place, so the expected
// numbers follow from those links. Many figures are read through GetParam, whose argument picks a
// column. The indexed records are shared between tests, so TearDown empties the lists and slots
// filled here before the base fixture does its own clean-up.
class ForceEconomyTest : public MapRecordTest {
protected:
    void TearDown() override
    {
        // Formation slots go back to index -1, the unloaded state that the formation test relies
        // on for slot 5.
        for (int i = 0; i < CUnitData::kFormationCount; ++i) {
            GetJinkeiByIndex(i)->Clear();
            GetJinkeiByIndex(i)->SetIndex(-1);
        }
        GetShakuiByIndex(5)->Clear();
        GetShakuiByIndex(5)->SetIndex(-1);
        // Member lists hold plain person pointers, so a person left in a garrison or unit would
        // still be counted in the next test's pay and officer totals.
        for (int i = 0; i < kCityCount; ++i)
            GetCityByIndex(i)->GetGarrison().GetMemberList().RemoveAll();
        for (int i = 0; i < kUnitCount; ++i)
            GetUnitByIndex(i)->GetMemberList().RemoveAll();
        for (int i = 0; i < kForceCount; ++i)
            GetForceByIndex(i)->Reset();
        MapRecordTest::TearDown();
    }

    // Commerce and agriculture are the same for each city, so tests compare incomes with the
    // city's own getters instead of fixed numbers. AddCity comes last and links the city to its
    // corps; the callers vary only population, recruits and support.
    static CCityData* MakeCity(int index, CForceData* corps, int civilians, int recruits, int support)
    {
        CCityData* city = GetCityByIndex(index);
        city->SetCivilianPopulation(civilians);
        city->SetRecruitPool(recruits);
        city->SetPopularSupport(support);
        city->SetCommerce(400);
        city->SetAgriculture(300);
        corps->AddCity(city);
        return city;
    }
    // Takes a unit, a city or a facility: GetUnit gives the unit behind the object, which for a
    // city is its garrison. The link is made from both sides, the person's unit pointer and the
    // unit's list. Captives go to the captive list instead of the member list, which is what keeps
    // them apart from serving officers.
    static CPersonData* Place(int index, CMapObjectData* unitObject, int status)
    {
        CPersonData* person = GetPersonByIndex(index);
        person->SetStatusValue(status);
        auto* unit = DynamicDowncast<CUnitData>(unitObject->GetUnit());
        person->SetUnit(unit);
        if (status == kPersonCaptive)
            unit->AddCaptive(person);
        else
            unit->GetMemberList().Add(person);
        return person;
    }

    // As a fixture member it is constructed before SetUp and destroyed after TearDown, so it is
    // still in place while the lists are emptied.
    ScopedForcePersonTables m_persons;
};

TEST_F(ForceEconomyTest, CitiesJoinTheirCorpsAndGiveIncomePopulationAndPrestige)
{
    CForceData* main = MakeForce(1);
    CForceData* corps = MakeForce(2, main);
    // A null pointer and a unit are both turned away without changing the list.
    main->AddCity(nullptr);
    main->AddCity(GetUnitByIndex(0));
    EXPECT_EQ(main->CountOwnCities(), 0) << "only cities join the city list";

    CCityData* a = MakeCity(3, main, 90000, 10000, 800);
    CCityData* b = MakeCity(4, corps, 40000, 20000, 200);
    main->AddCity(a);
    EXPECT_EQ(main->CountOwnCities(), 1) << "a city joins once";
    EXPECT_EQ(a->GetCorps(), main);
    // City b was given to the corps, yet its force is the main one: GetCorps names the direct
    // holder, GetForce the head of the whole.
    EXPECT_EQ(b->GetForce(), main);

    // The plain incomes cover only the record's own cities; the whole income also takes in the
    // corps' city.
    EXPECT_EQ(main->GetGoldIncome(90), a->GetGoldIncome(90));
    EXPECT_EQ(main->GetFoodIncome(360), a->GetFoodIncome(360));
    EXPECT_EQ(main->GetWholeGoldIncome(90), a->GetGoldIncome(90) + b->GetGoldIncome(90));
    // Columns 27 and 28 cover the record alone, 23 and 24 the whole force. Population includes the
    // recruit pool: 90000 + 10000 = 100000 for main, 40000 + 20000 = 60000 for the corps, 160000
    // together.
    EXPECT_EQ(main->GetParam(27), 100000);
    EXPECT_EQ(main->GetParam(28), 10000);
    EXPECT_EQ(main->GetParam(23), 160000);
    EXPECT_EQ(main->GetParam(24), 30000);
    EXPECT_EQ(corps->GetParam(27), 60000);

    // Prestige: base prestige plus the recruitable share of every city of
    // the force (support 200 is below the 300 threshold and adds nothing).
    main->SetBasePrestige(300);
    // City a has support 800, which is 500 above the threshold: 100000 * 500 / 1000 = 50000, and
    // 50000 / 5000 = 10. The expected prestige is therefore 310.
    const int share = muldiv(100000, 500, 1000) / 5000;
    ASSERT_GT(share, 0);
    EXPECT_EQ(corps->RecalcPrestige(false), 300 + share);
    EXPECT_EQ(main->GetPrestige(), 0) << "not stored when not asked";
    main->SetBasePrestige(995);
    // 995 + 10 would be 1005, so the result is cut to 1000. The call goes to the corps, but the
    // value is stored in the main force.
    EXPECT_EQ(corps->RecalcPrestige(true), 1000);
    EXPECT_EQ(main->GetPrestige(), 1000);
}

TEST_F(ForceEconomyTest, TheEmperorsCityRaisesPrestigeAndMakesTheForceCourtSide)
{
    CForceData* main = MakeForce(1);
    // Set ahead of the first IsCourtSide check, which still fails: this index alone is not enough
    // without the emperor.
    main->SetKanshakuIndex(3);
    // Zero population and support keep the city's own share at nothing, so a change in prestige
    // can come only from the emperor.
    CCityData* city = MakeCity(7, main, 0, 0, 0);
    main->SetBasePrestige(100);
    EXPECT_FALSE(main->IsCourtSide());

    CPersonData* emperor = Place(300, city, 9);
    emperor->SetPersonNumber(564);
    EXPECT_EQ(FindEmperorCity(), city);
    EXPECT_TRUE(city->HoldsEmperor());
    EXPECT_EQ(city->GetParam(122), 1);
    EXPECT_TRUE(main->IsCourtSide());
    // Holding the emperor adds 100 to the base of 100.
    EXPECT_EQ(main->RecalcPrestige(false), 200);

    // A living emperor with a lower number comes first.
    CPersonData* elder = Place(301, GetCityByIndex(8), 9);
    elder->SetPersonNumber(563);
    EXPECT_EQ(FindEmperorCity(), GetCityByIndex(8));
    elder->SetStatusValue(kPersonDead);
    EXPECT_EQ(FindEmperorCity(), city) << "a dead emperor is passed over";

    // The emperor is still alive and in the city; the flag alone ends the search, and the prestige
    // bonus goes with it.
    GetGameProgress().SetEventFlag(0);
    EXPECT_EQ(FindEmperorCity(), nullptr) << "no emperor once event flag 0 is set";
    EXPECT_FALSE(city->HoldsEmperor());
    EXPECT_EQ(main->RecalcPrestige(false), 100);
}

TEST_F(ForceEconomyTest, PayAndProvisionsOfTheUnitsOfARecord)
{
    CForceData* main = MakeForce(1);
    CForceData* corps = MakeForce(2, main);
    CShakuiData* title = GetShakuiByIndex(5);
    title->Clear();
    title->SetIndex(5);
    // The 8 is the grade that pay is reckoned from, as the sum of 9 below shows.
    title->SetValues(12000, 0, 0, -1, 8, 0, 0);

    CUnitData* field = GetUnitByIndex(4);
    field->SetState(CUnitData::kStateNormal);
    field->SetOrderCode(38, TRUE);
    field->SetTroops(10000, CUnitData::kMaxTroops);
    field->SetWounded(500, CUnitData::kMaxWounded);
    corps->AddUnit(field);
    Place(10, field, kPersonRuler);
    Place(11, field, kPersonOfficer)->SetShakui(5);
    Place(12, field, kPersonOfficer);

    CCityData* city = MakeCity(5, corps, 1000, 0, 500);
    city->GetGarrison().SetTroops(4000, CUnitData::kMaxTroops);
    Place(13, city, kPersonOfficer);

    // A ruler draws nothing, a title its grade, no title 1.
    EXPECT_EQ(field->GetMembersValue(30), muldiv(9, 30, 10));
    // The officer in the city garrison adds 3, which makes 30.
    EXPECT_EQ(corps->GetSalary(30), muldiv(9, 30, 10) + muldiv(1, 30, 10)) << "the garrison is paid too";
    // The main record has no units of its own, and GetSalary does not add those of its corps.
    EXPECT_EQ(main->GetSalary(30), 0);

    // 10,500 men in the field and 4,000 standing in a city.
    const int perDay = muldiv(10500 + 333, 3, 1000) + (4000 + 499) / 500;
    EXPECT_EQ(corps->GetProvisionsUse(10), 10 * perDay);
    EXPECT_EQ(main->GetProvisionsUse(10), 0);
    EXPECT_EQ(corps->GetFoodBalance(10), corps->GetFoodIncome(10) - 10 * perDay);

    EXPECT_EQ(corps->GetParam(30), 500);
    EXPECT_EQ(main->GetParam(26), 500) << "the main force counts the wounded of its corps' units";
    EXPECT_EQ(corps->GetParam(162), corps->GetCorpsSalaryUntilSeasonEnd());
    EXPECT_EQ(corps->GetParam(170), corps->GetCorpsProvisionsUntilSummerEnd());
    // Main feeds no units itself, so its column 169 is just the corps' amount.
    EXPECT_EQ(main->GetParam(169), corps->GetCorpsProvisionsUntilSummerEnd());

    // Forecasts: never below the income, never above the treasury cap.
    corps->SetFunds(0);
    // Starting from empty funds, pay would pull the forecast under the income; the floor keeps it
    // at exactly the income.
    EXPECT_EQ(corps->GetFundsForecast(), corps->GetGoldIncome(90));
    corps->SetProvisions(0);
    EXPECT_EQ(corps->GetProvisionsForecast(), corps->GetFoodIncome(360));
    // With no provisions in store the warning depends only on whether anything is still to be
    // eaten before summer's end, so the expectation follows that amount.
    EXPECT_EQ(corps->GetParam(182), corps->GetCorpsProvisionsUntilSummerEnd() > 0 ? 1 : 0);
    corps->SetFunds(CForceData::kTreasuryCap);
    main->SetFunds(CForceData::kTreasuryCap);
    EXPECT_EQ(corps->GetFundsForecast(), CForceData::kTreasuryCap);
    // The cap holds for each record's treasury, and the force-wide figure adds the capped
    // forecasts without cutting the sum again.
    EXPECT_EQ(main->GetWholeFundsForecast(), main->GetFundsForecast() + CForceData::kTreasuryCap);
    EXPECT_EQ(corps->GetParam(181), 0);

    // The mark is set on the main force but the corps is asked, so these columns look up to the
    // force before giving a figure. They answer -3 in place of a number.
    main->SetForceMarked(true);
    for (int id : {16, 18, 20, 22, 161, 166, 174, 179})
        EXPECT_EQ(corps->GetParam(id), -3) << id;
}

TEST_F(ForceEconomyTest, APersonsPlaceFollowsHisUnit)
{
    CForceData* main = MakeForce(1);
    SetActingForce(main);
    CCityData* city = MakeCity(6, main, 0, 0, 0);
    CUnitData* field = GetUnitByIndex(20);
    field->SetState(CUnitData::kStateNormal);
    field->SetOrderCode(38, TRUE);
    field->SetBase(city);
    main->AddUnit(field);
    CUnitData* agent = GetUnitByIndex(21);
    agent->SetState(CUnitData::kStateNormal);
    agent->SetBase(city);
    COrderRecord going;
    going.SetCode(30);
    agent->SetOrderRecord(going);
    main->AddUnit(agent);
    // The order record with code 30 makes this unit an agent; without that the "agent" row below
    // would test an ordinary unit.
    ASSERT_TRUE(agent->IsAgent());

    CPersonData* atHome = Place(40, city, kPersonOfficer);
    CPersonData* inField = Place(41, field, kPersonOfficer);
    CPersonData* onTheWay = Place(42, agent, kPersonOfficer);
    CPersonData* nowhere = GetPersonByIndex(43);
    nowhere->SetStatusValue(kPersonFree);
    // Only this person gets the leader flag, and only his row expects 1 in column 23.
    inField->SetFlags(CPersonData::kFlagUnitLeader, true);

    // Being based in a city and being in it differ: the field unit and the agent have a base but
    // no city. Column 14 names the city for a garrison member, the unit for a man in the field,
    // and the person himself for one travelling with an agent. Column 117 packs 71 less the order
    // code with a marker bit: 33 | 0x200 = 545 for order 38, 41 | 0x100 = 297 for order 30.
    const struct {
        const char* name;
        CPersonData* person;
        CChiikiBuildingData* base;
        CCityData* cityOf;
        int column12;
        int column14;
        int column23;
        int column117;
    } cases[] = {
        {"garrison", atHome, city, city, 6, static_cast<int>(ConvertMessageId(city->GetTypedId())), 0, 1},
        {"field unit", inField, city, nullptr, 6, static_cast<int>(ConvertMessageId(field->GetTypedId())), 1,
            (71 - 38) | 0x200},
        {"agent", onTheWay, city, nullptr, 6, static_cast<int>(ConvertMessageId(onTheWay->GetTypedId())), 0,
            (71 - 30) | 0x100},
        {"no unit", nowhere, nullptr, nullptr, -1, -1, -2, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.person->GetBase(), c.base);
        EXPECT_EQ(c.person->GetCity(), c.cityOf);
        EXPECT_EQ(c.person->GetParam(12), c.column12);
        // Column 13 is column 12 counted down from 250, so map id 6 gives 244; the -1 for no base
        // is passed through, not subtracted.
        EXPECT_EQ(c.person->GetParam(13), c.column12 < 0 ? -1 : 250 - c.column12);
        EXPECT_EQ(c.person->GetParam(14), c.column14);
        EXPECT_EQ(c.person->GetParam(23), c.column23);
        EXPECT_EQ(c.person->GetParam(117), c.column117);
    }
    atHome->SetFlags(CPersonData::kFlagBecameFree, true);
    EXPECT_EQ(atHome->GetParam(117), 2);
    // The city's square is looked up only after this call. The assertion after it keeps two null
    // squares from comparing equal.
    city->SyncSquare();
    ASSERT_NE(city->GetSquare(), nullptr);
    EXPECT_EQ(atHome->GetSquare(), city->GetSquare());
    EXPECT_EQ(nowhere->GetSquare(), nullptr);
    CString text;
    onTheWay->GetParamText(14, text);
    EXPECT_STREQ(text, "移動中");

    // The city counts those based there who serve.
    EXPECT_EQ(city->GetParam(8), 3);
    EXPECT_EQ(city->GetParam(9), 0);

    // The reference records ask the store for a person's base and a
    // facility by map id (an item left by its holder lies at his base).
    CStoreReferenceLinks links;
    EXPECT_EQ(links.GetPersonBaseMapId(inField), 6);
    EXPECT_EQ(links.GetPersonBaseMapId(nowhere), -1);
    EXPECT_EQ(links.GetPersonBaseMapId(nullptr), -1);
    // Cities and buildings share one range of map ids: city 6 is id 6, while building 7 is id 57,
    // an offset of 50.
    EXPECT_EQ(links.GetRegionalBuildingByMapId(57), static_cast<CChiikiBuildingData*>(GetBuildingByIndex(7)));
    EXPECT_EQ(links.GetRegionalBuildingByMapId(250), nullptr);
    city->SetName("成都");
    EXPECT_STREQ(links.GetRegionalBuildingName(6), "成都");
    // An id that matches nothing gives an empty string, not a null pointer.
    EXPECT_STREQ(links.GetRegionalBuildingName(-1), "");
}

TEST_F(ForceEconomyTest, FormationRowsNeedAFieldOrderAndARowedFormation)
{
    CForceData* main = MakeForce(1);
    CUnitData* field = GetUnitByIndex(30);
    field->SetState(CUnitData::kStateNormal);
    field->SetOrderCode(38, TRUE);
    main->AddUnit(field);
    CPersonData* person = Place(50, field, kPersonOfficer);
    person->SetFormationPosition(7);
    // Only these three slots are loaded. Slot 5 stays out so that a unit can point at a formation
    // that is not there.
    for (int index : {2, 12, 27}) {
        GetJinkeiByIndex(index)->Clear();
        GetJinkeiByIndex(index)->SetIndex(index);
    }
    // Row 3 is both a real row, as for position 9 in formation 2, and the answer when no row can
    // be worked out.
    const struct {
        int formation;
        int state;
        int position;
        int row;
    } cases[] = {
        {2, CUnitData::kStateNormal, 7, 2}, {2, CUnitData::kStateNormal, 3, 1}, {2, CUnitData::kStateNormal, 9, 3},
        {12, CUnitData::kStateNormal, 0, 3}, // rowless formation
        {2, CUnitData::kStateConfused, 0, 3}, // fights in formation 27
        {5, CUnitData::kStateNormal, 0, 3}, // formation slot not loaded
    };
    for (const auto& c : cases) {
        field->SetFormationIndex(c.formation);
        field->SetState(c.state);
        person->SetFormationPosition(c.position);
        EXPECT_EQ(person->GetFormationRow(), c.row) << c.formation << " " << c.position;
    }
    // The loop ends on the unloaded formation 5, so a rowed one must be set again before the order
    // code can decide the result.
    field->SetFormationIndex(2);
    field->SetState(CUnitData::kStateNormal);
    person->SetFormationPosition(4);
    field->SetOrderCode(52, TRUE);
    EXPECT_EQ(person->GetFormationRow(), 1);
    // Position 4 was row 1 a moment ago; only the order has changed, and the answer falls back to
    // 3.
    field->SetOrderCode(-1, TRUE);
    EXPECT_EQ(person->GetFormationRow(), 3) << "not on a field order";
}

TEST_F(ForceEconomyTest, CaptivesFieldUnitsAndTheStrategistsBase)
{
    CForceData* main = MakeForce(1);
    CForceData* corps = MakeForce(2, main);
    CUnitData* a = GetUnitByIndex(50);
    CUnitData* b = GetUnitByIndex(51);
    for (CUnitData* unit : {a, b})
        unit->SetState(CUnitData::kStateNormal);
    main->AddUnit(a);
    corps->AddUnit(b);
    Place(80, a, kPersonCaptive);
    Place(81, b, kPersonCaptive);
    Place(82, b, kPersonCaptive);
    // The value comes before the flag here, the reverse of CPersonData::SetFlags.
    b->SetFlags(TRUE, CUnitData::kFlagOnField);

    // Column 139 sums captives over the force, 1 + 2 = 3, while column 142 counts those held by
    // the record's own units.
    EXPECT_EQ(main->GetParam(139), 3);
    EXPECT_EQ(main->GetParam(142), 1);
    EXPECT_EQ(corps->GetParam(142), 2);
    // Both units are in the normal state, but only b carries the on-field flag.
    EXPECT_EQ(corps->GetParam(157), 1);

    // Without a strategist there is no base to name, hence -1. Once he is placed in city 12 the
    // column gives 12, and its countdown 250 - 12 = 238.
    EXPECT_EQ(main->GetParam(144), -1);
    CCityData* city = MakeCity(12, main, 0, 0, 0);
    city->SetName("襄陽");
    CPersonData* strategist = Place(83, city, kPersonStrategist);
    main->SetStrategist(strategist);
    EXPECT_EQ(main->GetParam(144), 12);
    EXPECT_EQ(main->GetParam(145), 238);
    CString text;
    main->GetParamText(144, text);
    EXPECT_EQ(text, city->GetNameWithKind());
}

TEST_F(ForceEconomyTest, CityTotalsCoverItsFacilitiesOfItsForceAndTheUnitsBasedThere)
{
    CForceData* main = MakeForce(1);
    CForceData* rival = MakeForce(2);
    CCityData* city = MakeCity(14, main, 50000, 5000, 600);
    // The city is also its own owning city, as the facilities around it point to it.
    city->SetOwningCity(city);
    CBuildingData* fort = GetBuildingByIndex(30);
    fort->SetOwningCity(city);
    fort->SetStateWord(10);
    fort->SetFixedBuilding(GetFixedBuildingByIndex(7));
    fort->SetCorps(main);
    fort->GetGarrison().SetTroops(3000, CUnitData::kMaxTroops);
    Place(90, fort, kPersonOfficer);
    // Set up like the fort except for its corps, so the rival's 7000 men must be left out for that
    // reason alone.
    CBuildingData* taken = GetBuildingByIndex(31);
    taken->SetOwningCity(city);
    taken->SetStateWord(10);
    taken->SetFixedBuilding(GetFixedBuildingByIndex(7));
    taken->SetCorps(rival);
    taken->GetGarrison().SetTroops(7000, CUnitData::kMaxTroops);

    // Never added to a force: the totals find it through its base, the fort.
    CUnitData* based = GetUnitByIndex(60);
    based->SetState(CUnitData::kStateNormal);
    based->SetBase(fort);
    based->SetTroops(1000, CUnitData::kMaxTroops);
    based->SetWounded(100, CUnitData::kMaxWounded);
    Place(91, based, kPersonOfficer);
    CUnitData* elsewhere = GetUnitByIndex(61);
    elsewhere->SetState(CUnitData::kStateNormal);
    // Based in the rival's facility, so its 900 men drop out along with that garrison.
    elsewhere->SetBase(taken);
    elsewhere->SetTroops(900, CUnitData::kMaxTroops);

    int a = 0, b = 0, c = 0, d = 0;
    city->GetCityTotals(a, b, c, d);
    // One officer in the fort and one in the based unit. The men are the fort's 3000 plus 1000
    // troops and 100 wounded.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3000 + 1100);
    // An untitled officer draws 1 per ten days, so 9 over the 90 days.
    EXPECT_EQ(c, city->GetGoldIncome(90) - 9 - 9) << "the city's income less the pay of one officer each";
    // The fort's standing troops eat (3000 + 499) / 500 = 6 a day. The based unit eats at the
    // field rate, (1100 + 333) * 3 / 1000 = 4 a day.
    EXPECT_EQ(d, city->GetFoodIncome(360) - 360 * 6 - 360 * muldiv(1433, 3, 1000));
}

TEST_F(ForceEconomyTest, OrdersNamingPersonsAskThePersons)
{
    CForceData* own = MakeForce(1);
    CForceData* rival = MakeForce(2);
    CUnitData* agent = GetUnitByIndex(40);
    agent->SetState(CUnitData::kStateNormal);
    own->AddUnit(agent);
    CCityData* ownCity = MakeCity(10, own, 0, 0, 0);
    CCityData* rivalCity = MakeCity(11, rival, 0, 0, 0);

    CPersonData* rivalOfficer = Place(60, rivalCity, kPersonOfficer);
    CPersonData* rivalRuler = Place(61, rivalCity, kPersonRuler);
    CPersonData* ownOfficer = Place(62, ownCity, kPersonOfficer);
    CPersonData* freeMan = Place(63, rivalCity, kPersonFree);
    CPersonData* dead = Place(64, rivalCity, kPersonDead);
    CPersonData* heldRuler = Place(65, ownCity, kPersonCaptive);
    // The unit says who holds a captive, the home corps whom he belongs to; the orders need both.
    heldRuler->SetHomeCorps(rival);
    heldRuler->SetFlags(CPersonData::kFlagCapturedRuler, true);
    CPersonData* heldOfficer = Place(66, ownCity, kPersonCaptive);
    heldOfficer->SetHomeCorps(rival);
    CPersonData* heldByRival = Place(67, rivalCity, kPersonCaptive);
    heldByRival->SetHomeCorps(own);
    rivalOfficer->SetFamilyName("夏");
    rivalOfficer->SetGivenName("侯");

    // Recruiting takes a rival's officer, a free man or an ordinary captive of ours, but no ruler,
    // not even a captured one. Estranging needs an officer serving the rival, so a captive or free
    // man does not qualify. Returning asks for our own man in the hands of the force addressed.
    const struct {
        const char* name;
        CPersonData* person;
        bool recruit; // 24
        bool estrange; // 29
        bool returnTo; // 35 to the rival force: our officer it holds
    } cases[] = {
        {"rival officer", rivalOfficer, true, true, false},
        {"rival ruler", rivalRuler, false, false, false},
        {"own officer", ownOfficer, false, false, false},
        {"free person", freeMan, true, false, false},
        {"dead person", dead, false, false, false},
        {"captured ruler held by us", heldRuler, false, false, false},
        {"captive held by us", heldOfficer, true, false, false},
        {"our man held by the rival", heldByRival, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CTouyouOrderRecord(c.person, -1).IsValidFor(agent), c.recruit);
        EXPECT_EQ(CRikanOrderRecord(c.person, -1).IsValidFor(agent), c.estrange);
        EXPECT_EQ(CHenkanOrderRecord(rival, c.person, -1).IsValidFor(agent), c.returnTo);
    }
    EXPECT_TRUE(CHenkanOrderRecord(rival, nullptr, -1).IsValidFor(agent)) << "returning nobody";
    EXPECT_FALSE(CHenkanOrderRecord(own, nullptr, -1).IsValidFor(agent)) << "not to the unit's own force";

    CTouyouOrderRecord recruit(rivalOfficer, -1);
    CString text;
    recruit.GetSecondName(text);
    EXPECT_STREQ(text, "夏侯");
    recruit.GetTargetName(text);
    // The order was built with -1 as its second argument, so the target name is a row of dashes
    // though the person himself is known.
    EXPECT_STREQ(text, "－－－－－");
    EXPECT_TRUE(recruit.Concerns(rival));
    EXPECT_FALSE(recruit.Concerns(own));
    POINT at {};
    // The position is that of the city where the person stays.
    recruit.GetTargetPos(at);
    EXPECT_EQ(at.x, rivalCity->GetMapPosition().x);
    EXPECT_EQ(at.y, rivalCity->GetMapPosition().y);
    // For a return order the second name is the force addressed, not the person.
    CHenkanOrderRecord(rival, heldOfficer, -1).GetSecondName(text);
    EXPECT_STREQ(text, rival->GetName());
}

} // namespace
