/*
 * Exercises the city record: income and draft arithmetic, clamped changes, names, numbered
 * parameters with their texts, facility lists, and the save, older save and scenario byte forms.
 * Records come by index from shared tables, so a test first sets the figures it depends on. The
 * form tests load bytes through a ByteCursor, often into a different record, and compare the
 * rewritten bytes or the getters. Some results also depend on world-wide state, such as the start
 * day and the data version, which must be set before the call that reads it.
 */
#include "world/records/CityData.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/MapRecordFixtures.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/SaveStamps.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

class CityDataTest : public MapRecordTest { };

TEST_F(CityDataTest, Incomes)
{
    // Gold does not simply grow with commerce: 1000 gives 2160 in 90 days, yet 2500 gives nothing.
    // The first row also shows that it needs no population. In the last row 700 * 1250 * 6 / 1000
    // = 5250, times 1250 / 2500 = 2625, and twice that for 180 days is 5250. Food is 30000 for 360
    // days and half of it for 180.
    struct Case {
        int population, commerce, agriculture, days, gold, food;
    } cases[] = {
        {0, 1000, 0, 90, 2160, 0},
        {0, 0, 0, 90, 0, 0},
        {0, 2500, 0, 90, 0, 0},
        {10000, 0, 1000, 360, 0, 30000},
        {10000, 1250, 1000, 180, ((700 * 1250 * 6 / 1000) * 1250 / 2500) * 2, 15000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CityGoldIncome(c.population, c.commerce, c.days), c.gold) << c.commerce;
        EXPECT_EQ(CityFoodIncome(c.population, c.agriculture, c.days), c.food) << c.agriculture;
    }
    CCityData* city = GetCityByIndex(4);
    // Income counts civilians and recruit pool together, so 6000 + 4000 matches the 10000 passed
    // to the free functions below.
    city->SetCivilianPopulation(6000);
    city->SetRecruitPool(4000);
    city->SetCommerce(1000);
    city->SetAgriculture(1000);
    // The two parameters cover different spans: gold is given for 90 days, food for 360.
    EXPECT_EQ(city->GetParam(104), CityGoldIncome(10000, 1000, 90));
    EXPECT_EQ(city->GetParam(105), 30000);
    EXPECT_EQ(GetBuildingByIndex(4)->GetParam(104), 0) << "buildings earn nothing";
}

TEST_F(CityDataTest, ClampedAdds)
{
    CCityData* city = GetCityByIndex(2);
    city->SetRecruitPool(499000);
    // 504000 is held at the pool's ceiling of 500000, and the subtraction further down stops at 0
    // instead of going negative.
    city->AddRecruitPool(5000);
    EXPECT_EQ(city->GetRecruitPool(), 500000);
    city->SubRecruitPool(600000);
    EXPECT_EQ(city->GetRecruitPool(), 0);
    city->SetCivilianPopulation(999999);
    city->AddCivilianPopulation(10);
    EXPECT_EQ(city->GetCivilianPopulation(), 1000000);
    city->SetPopularSupport(990);
    city->AddPopularSupport(50);
    EXPECT_EQ(city->GetPopularSupport(), 1000);
    city->SetCommerce(999);
    city->AddCommerce(2);
    EXPECT_EQ(city->GetCommerce(), 1000);
    // 290 + 100 passes the city's own maximum of 300, so a caller that wants that limit kept has
    // to apply it.
    city->SetMaxAgriculture(300);
    city->SetAgriculture(290);
    city->AddAgriculture(100);
    EXPECT_EQ(city->GetAgriculture(), 390) << "the maxima are not applied by the record";
    city->SetCivilianPopulation(400000);
    city->SetRecruitPool(100000);
    city->SetPopularSupport(800);
    // The population is 400000 + 100000. Half of it is 250000, and a 5000th of that is 50; the
    // factor used is 500, not the support of 800 itself.
    EXPECT_EQ(city->GetRecruitableValue(), muldiv(500000, 500, 1000) / 5000);
}

TEST_F(CityDataTest, RenamedCityFromTheYear212)
{
    // A name id n refers to message 721 + 2n and a second name id to 722 + 2n, so these are
    // messages 725 and 728.
    m_texts.Set(721 + 2 * 2, "秣陵");
    m_texts.Set(722 + 2 * 3, "丹陽");
    // 211 and 212 are the two sides of the change. From 212 on the second name becomes a single
    // space, not an empty text.
    struct Case {
        int year;
        const char* name;
        const char* second;
    } cases[] = {{211, "秣陵", "丹陽"}, {212, "建業", " "}, {230, "建業", " "}};
    for (const Case& c : cases) {
        // The date has to be in place before UpdateName and UpdateSecondName, which work out the
        // texts that the getters return.
        GetWorldHeader().startDayCount = DateToDayCount(c.year, 1, 1);
        CCityData* city = GetCityByIndex(23);
        city->SetNameId(2);
        city->SetSecondNameId(3);
        city->UpdateName();
        city->UpdateSecondName();
        EXPECT_STREQ(city->GetName(), c.name) << c.year;
        EXPECT_STREQ(city->GetSecondName(), c.second) << c.year;
        // City 22 has the same name id but keeps its name in every year, so the renaming hangs on
        // the record's index and not on the id.
        CCityData* other = GetCityByIndex(22);
        other->SetNameId(2);
        other->UpdateName();
        EXPECT_STREQ(other->GetName(), "秣陵") << c.year;
    }
}

TEST_F(CityDataTest, ParameterColumnsDifferFromBuildings)
{
    CCityData* city = GetCityByIndex(0);
    // Id 138 stands for an id without a column: its width, kind and label are all 0.
    struct Row {
        int id, width, kind;
    } rows[] = {
        {0, 10, 2},
        {10, 2, 1},
        {11, 1, 1},
        {13, 4, 2},
        {14, 9, 0},
        {28, 7, 1},
        {57, 2, 2},
        {98, 4, 2},
        {99, 40, 0},
        {116, 15, 0},
        {126, 48, 0},
        {128, 60, 0},
        {135, 6, 1},
        {137, 10, 2},
        {138, 0, 0},
    };
    for (const Row& r : rows) {
        ParamInfo info;
        city->GetParamInfo(r.id, info);
        EXPECT_EQ(info.width, r.width) << r.id;
        EXPECT_EQ(info.displayKind, r.kind) << r.id;
        // A label's message follows from the id, so id 10 uses message 831. Where the width is 0
        // there is no label either.
        EXPECT_EQ(info.labelMessageId, r.width ? 821u + r.id : 0u) << r.id;
    }
}

TEST_F(CityDataTest, CityFiguresAsParameters)
{
    // The area is cleared and then given its index again, because the city reports that index as
    // parameter 18.
    CAreaData* area = GetAreaByIndex(14);
    area->Clear();
    area->SetIndex(14);
    CCityData* city = GetCityByIndex(20);
    city->SetArea(area);
    city->SetCivilianPopulation(30000);
    city->SetRecruitPool(12000);
    city->SetPopularSupport(640);
    city->SetCommerce(500);
    city->SetMaxCommerce(800);
    city->SetAgriculture(450);
    city->SetMaxAgriculture(900);
    city->SetMaxDurability(4000);
    city->SetDurability(3500);
    city->SetCityFlags(1, true);
    city->SetCityPoint(POINT {300, 120});
    // A row without a text checks the number alone. Parameter 31 is the sum of the next two, 30000
    // + 12000 = 42000, and 20 and 21 are the x and y of the city point.
    struct Case {
        int id;
        int value;
        const char* text;
    } cases[] = {
        {10, 20, nullptr},
        {11, 0, "都市"},
        {16, 1, "常駐"},
        {17, 2, "常駐"},
        {18, 14, "－－"},
        {19, 1, "－－"},
        {20, 300, "300"},
        {21, 120, "120"},
        {26, 20, nullptr},
        {31, 42000, "42000"},
        {32, 30000, "30000"},
        {33, 12000, "12000"},
        {50, 640, "640"},
        {51, 500, "500"},
        {52, 800, "800"},
        {53, 450, "450"},
        {54, 900, "900"},
        {55, 3500, "3500"},
        {56, 4000, "4000"},
        {122, 0, ""},
        {124, 8, "騎兵修行"},
        {125, 20, "20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(city->GetParam(c.id), c.value) << c.id;
        if (c.text) {
            CString text;
            city->GetParamText(c.id, text);
            EXPECT_EQ(text, c.text) << c.id;
        }
    }
    // Bit 1 is cleared first so that bit 2 alone decides parameter 17, whose value drops from 2 to
    // 1.
    city->SetCityFlags(1, false);
    city->SetCityFlags(2, true);
    EXPECT_EQ(city->GetParam(17), 1);
    CString text;
    city->GetParamText(17, text);
    EXPECT_EQ(text, "駐在");
    city->SetCityFlags(2, false);
    city->GetParamText(17, text);
    EXPECT_EQ(text, "") << "not stationed shows nothing";

    // City 1 is not among the numbered cities listed in SpecialCityNumbers, whereas city 20 above
    // is. A parameter without a value must still give an empty text, and the string still holds
    // whatever the previous call left.
    CCityData* plain = GetCityByIndex(1);
    EXPECT_EQ(plain->GetParam(124), kParamNoForce);
    plain->GetParamText(124, text);
    EXPECT_EQ(text, "");
}

TEST_F(CityDataTest, SpecialCityNumbers)
{
    // A city's number is its place in this list: city 3 has number 0, city 20 number 1, city 17
    // number 8. Each other index up to 49 has to answer -1.
    const int numbered[] = {3, 20, 0, 42, 25, 36, 14, 8, 17};
    for (int i = 0; i < 50; ++i) {
        int expected = -1;
        for (int n = 0; n < 9; ++n)
            if (numbered[n] == i)
                expected = n;
        EXPECT_EQ(GetCityByIndex(i)->GetSpecialCityNumber(), expected) << i;
    }
    // Index 3 is a numbered city, but a building with the same index has no number.
    EXPECT_EQ(GetBuildingByIndex(3)->GetSpecialCityNumber(), -1);
}

// Gives city 5 four buildings in different states, and building 5 to another city, to separate the
// two lists. GetAllFacilitySlots takes whatever belongs to the city, vacant or not. GetFacilities
// leaves out the palisade, the vacant slot and the building whose state word has bit 0x8000.
TEST_F(CityDataTest, FacilitySlotsOfACity)
{
    m_texts.Set(166 + 2 * 1, "甲");
    m_texts.Set(166 + 2 * 2, "乙");
    CCityData* city = GetCityByIndex(5);
    CFixedBuildingData* fortKind = GetFixedBuildingByIndex(7);
    CFixedBuildingData* palisadeKind = GetFixedBuildingByIndex(10);
    CBuildingData* fort = GetBuildingByIndex(1);
    fort->SetOwningCity(city);
    fort->SetStateWord(10);
    fort->SetFixedBuilding(fortKind);
    fort->SetNameId(1);
    fort->UpdateName();
    CBuildingData* palisade = GetBuildingByIndex(2);
    palisade->SetOwningCity(city);
    palisade->SetStateWord(10);
    palisade->SetFixedBuilding(palisadeKind);
    palisade->SetNameId(2);
    palisade->UpdateName();
    CBuildingData* vacant = GetBuildingByIndex(3);
    vacant->SetOwningCity(city);
    CBuildingData* building = GetBuildingByIndex(4);
    building->SetOwningCity(city);
    // Kind and low bits equal those of the fort, so bit 0x8000 alone keeps this one out of the
    // working facilities.
    building->SetStateWord(0x8000 | 10);
    building->SetFixedBuilding(fortKind);
    GetBuildingByIndex(5)->SetOwningCity(GetCityByIndex(6));

    CChiikiBuildingList slots;
    EXPECT_EQ(city->GetAllFacilitySlots(slots), 5) << "the city itself and its four slots";
    EXPECT_TRUE(slots.Contains(city));
    EXPECT_TRUE(slots.Contains(vacant));
    CChiikiBuildingList working;
    EXPECT_EQ(city->GetFacilities(working), 2);
    EXPECT_TRUE(working.Contains(fort));
    EXPECT_TRUE(working.Contains(city));
    // Parameter 128 counts all the slots, the city itself included, and not just the working
    // facilities.
    EXPECT_EQ(city->GetParam(128), 5);
}

TEST_F(CityDataTest, DraftShare)
{
    // Three cities give P = 3 * 400000 and S = 3 * 500. T adds the recruit pool, the building's
    // troops and the unit's troops: 50000 + 30000 + 20000.
    for (int i = 0; i < 3; ++i) {
        CCityData* city = GetCityByIndex(i);
        city->SetCivilianPopulation(400000);
        city->SetPopularSupport(500);
    }
    GetCityByIndex(0)->SetRecruitPool(50000);
    GetBuildingByIndex(0)->SetTroops(30000, 0);
    CUnitData* unit = GetUnitByIndex(0);
    // The unit's troops are part of T; the second argument of SetTroops, 60000, does not enter the
    // sum.
    unit->SetState(1);
    unit->SetTroops(20000, 60000);
    // P = 1,200,000, T = 100,000, S = 1500.
    const int v = ((1200000 - 100000 + 99999) / 100000) * 1200000 / 1000;
    // With -1 the city's own support is used: 13200 * 500 / 1500 = 4400. A given value takes its
    // place, so 300 yields 2640.
    EXPECT_EQ(GetCityByIndex(1)->GetDraftShare(-1), muldiv(v, 500, 1500));
    EXPECT_EQ(GetCityByIndex(1)->GetDraftShare(300), muldiv(v, 300, 1500));
    EXPECT_EQ(GetCityByIndex(1)->GetParam(120), muldiv(v, 500, 1500));
    EXPECT_EQ(GetBuildingByIndex(1)->GetParam(120), -1);
}

// --- forms -----------------------------------------------------------------------

namespace {
// Fills the saved fields of a city and its garrison with random values and returns the save form.
// The values come from the game's generator, so callers seed it with game_srand first to get the
// same run each time. The bounds follow the fields' limits, for instance 1000001 for civilians,
// who are capped at 1000000, so that clamping does not blur the comparison.
std::vector<BYTE> FillAndSave(CCityData* city)
{
    city->SetSpareWord(static_cast<DWORD>(rnd(0x7FFFFFFF)));
    city->SetCityFlags(static_cast<DWORD>(rnd(0x7FFFFFFF)), true);
    city->SetCivilianPopulation(rnd(1000001));
    city->SetRecruitPool(rnd(500001));
    CUnitData& garrison = city->GetGarrison();
    city->SetTroops(rnd(500001), 0);
    city->SetWounded(rnd(500001), 0);
    garrison.SetOrderRecord(COrderRecord(
        rnd(71), MakeTypedGameDataId(kGameDataUnit, rnd(850)), MakeTypedGameDataId(kGameDataBuilding, rnd(200)), -1));
    // The garrison flag is put back into the random word, so the record remains marked as a
    // garrison.
    garrison.SetFlagWord(CUnitData::kFlagGarrison | static_cast<DWORD>(rnd(0x1000000)));
    city->SetPopularSupport(rnd(1001));
    city->SetStateWord(static_cast<WORD>(rnd(0x10000)));
    city->SetMaxDurability(rnd(0x10000));
    city->SetCommerce(rnd(1001));
    city->SetAgriculture(rnd(1001));
    city->SetMaxCommerce(rnd(0x10000));
    city->SetMaxAgriculture(rnd(0x10000));
    city->SetFlags(static_cast<WORD>(rnd(0x10000)), true);
    city->SetNameId(rnd(256));
    city->SetSecondNameId(rnd(256));
    garrison.SetState(1 + rnd(8));
    garrison.SetStateTimer(rnd(9));
    garrison.SetMorale(rnd(101));
    garrison.SetCorps(GetForceByIndex(rnd(50)));
    for (int n = 0; n < kTacticCount; ++n)
        city->SetHeihou(n, rnd(2) != 0);
    std::vector<BYTE> form(CCityData::kSaveFormSize);
    ByteCursor out(form.data(), form.size());
    city->SaveState(out);
    // A form that came out shorter would leave zero bytes at the end, which a later comparison of
    // two such forms could miss.
    EXPECT_EQ(out.Offset(), form.size());
    EXPECT_FALSE(out.Overrun());
    return form;
}
} // namespace

TEST_F(CityDataTest, SaveFormRoundTripsByteForByte)
{
    game_srand(212);
    for (int round = 0; round < 20; ++round) {
        const std::vector<BYTE> form = FillAndSave(GetCityByIndex(10));
        CCityData* copy = GetCityByIndex(11);
        // Clearing the copy first means that a field LoadState forgot cannot match by chance
        // through leftovers of the previous round.
        copy->Clear();
        ByteCursor in(form.data(), form.size());
        copy->LoadState(in, 11);
        EXPECT_EQ(in.Offset(), form.size());
        EXPECT_FALSE(in.Overrun());
        std::vector<BYTE> again(CCityData::kSaveFormSize);
        ByteCursor out(again.data(), again.size());
        copy->SaveState(out);
        // The form was written by city 10 and rewritten by city 11. Equal bytes therefore also
        // show that the record's own index is not part of it.
        EXPECT_EQ(again, form) << "round " << round;
        // The index passed to LoadState supplies the identity: the city owns itself and its
        // garrison takes the id 11.
        EXPECT_EQ(copy->GetOwningCity(), copy);
        EXPECT_EQ(copy->GetGarrison().GetId(), 11);
    }
}

TEST_F(CityDataTest, OlderSaveHasNoMaxima)
{
    game_srand(3);
    std::vector<BYTE> form = FillAndSave(GetCityByIndex(10));
    CCityData* original = GetCityByIndex(10);
    std::vector<BYTE> old(form);
    // The two 16-bit maxima, for commerce and agriculture, take up bytes 46 to 49. Cutting them
    // out moves everything behind them forward by four bytes.
    old.erase(old.begin() + 46, old.begin() + 50);
    ASSERT_EQ(old.size(), static_cast<size_t>(CCityData::kOldSaveFormSize));
    // LoadState has no argument for the layout; it goes by this shared data version, which must be
    // set before the load.
    GetGameProgress().SetDataVersion(0x20029801);
    CCityData* copy = GetCityByIndex(12);
    // 77 is a marker: it survives only if the older layout leaves the maximum alone.
    copy->SetMaxCommerce(77);
    ByteCursor in(old.data(), old.size());
    copy->LoadState(in, 12);
    EXPECT_EQ(in.Offset(), old.size());
    EXPECT_FALSE(in.Overrun());
    EXPECT_EQ(copy->GetCommerceCap(), 77) << "left as it was";
    // Flags, corps and morale matching the original show that the reader did not skip four bytes
    // for the absent maxima.
    EXPECT_EQ(copy->GetAgriculture(), original->GetAgriculture());
    EXPECT_EQ(copy->GetFlagWord(), original->GetFlagWord());
    EXPECT_EQ(copy->GetGarrison().GetCorps(), original->GetGarrison().GetCorps());
    EXPECT_EQ(copy->GetGarrison().GetMorale(), original->GetGarrison().GetMorale());
}

TEST_F(CityDataTest, ScenarioForm)
{
    // Force 8 and area 4 must exist before the load, because the form names them by number and the
    // city turns the numbers into records.
    MakeForce(8);
    CAreaData* area = GetAreaByIndex(4);
    area->Clear();
    area->SetIndex(4);
    BYTE form[CCityData::kScenarioFormSize] = {};
    // Numbers in the form are stored low byte first, so 0xBEEF becomes EF BE.
    auto set16 = [&](int at, int v) {
        form[at] = static_cast<BYTE>(v);
        form[at + 1] = static_cast<BYTE>(v >> 8);
    };
    auto set32 = [&](int at, DWORD v) {
        for (int i = 0; i < 4; ++i)
            form[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    set32(0, 3);
    set32(4, 250000);
    set32(8, 80000);
    set32(12, 30000);
    // The record number does not choose the index: the city becomes 15 because LoadFromStream is
    // told so. The number differs on purpose to show it.
    set16(16, 0xBEEF);
    set16(18, 5);
    set16(20, 6);
    set16(22, 4);
    set16(24, 410);
    set16(26, 225);
    set16(28, 8);
    set16(30, 700);
    set16(32, 900);
    set16(34, 800);
    set16(36, 600);
    set16(38, 650);
    set16(40, 1200);
    set16(42, 2000);
    set16(44, 7);
    set16(46, 9);
    set16(48, 321);
    form[50] = 0x00;
    // As a 16-bit value this is 0x0600, bits 9 and 10. GetCityTactic answers the lower of them, 9.
    form[51] = 0x06; // tactics 9 and 10
    // Name id 5 leads to message 721 + 2 * 5.
    m_texts.Set(721 + 10, "許昌");
    CCityData* city = GetCityByIndex(15);
    ByteCursor in(form, sizeof(form));
    city->LoadFromStream(&in, 15);
    EXPECT_EQ(in.Offset(), sizeof(form));
    EXPECT_FALSE(in.Overrun());
    EXPECT_TRUE(city->IsValid());
    EXPECT_EQ(city->GetCityFlags(), 3u);
    EXPECT_EQ(city->GetCivilianPopulation(), 250000);
    EXPECT_EQ(city->GetRecruitPool(), 80000);
    EXPECT_EQ(city->GetTroops(), 30000);
    EXPECT_STREQ(city->GetName(), "許昌");
    // Second name id 6 leads to message 722 + 2 * 6 = 734. No text was set for it, and the test
    // texts answer with the number.
    EXPECT_STREQ(city->GetSecondName(), "M734");
    EXPECT_EQ(city->GetArea(), area);
    EXPECT_EQ(city->GetParam(20), 410);
    EXPECT_EQ(city->GetCorps(), GetForceByIndex(8));
    EXPECT_EQ(city->GetPopularSupport(), 700);
    EXPECT_EQ(city->GetCommerceCap(), 900);
    EXPECT_EQ(city->GetCommerce(), 600);
    EXPECT_EQ(city->GetDurability(), 1200);
    EXPECT_EQ(city->GetMaxDurability(), 2000);
    EXPECT_EQ(city->GetSquarePosition().x, 7);
    EXPECT_EQ(city->GetSquarePosition().y, 9);
    EXPECT_EQ(city->GetReservedValue(), 321);
    EXPECT_EQ(city->GetCityTactic(), 9);
    EXPECT_EQ(city->GetGarrison().GetIndex(), 15);
    EXPECT_EQ(city->GetGarrison().GetId(), 15);

    BYTE out[CCityData::kScenarioFormSize] = {};
    ByteCursor writer(out, sizeof(out));
    city->WriteToStream(&writer);
    // Writing puts the city's real index in place of 0xBEEF, so the expected form is adjusted
    // before the comparison.
    set16(16, 15);
    EXPECT_TRUE(SameBytes(out, form));

    // Figures beyond their ranges are held to them; an unknown area is none.
    set32(4, 0xFFFFFFFF);
    set16(22, 15);
    set16(30, 5000);
    ByteCursor wild(form, sizeof(form));
    city->LoadFromStream(&wild, 15);
    EXPECT_EQ(city->GetCivilianPopulation(), 1000000);
    EXPECT_EQ(city->GetArea(), nullptr);
    EXPECT_EQ(city->GetPopularSupport(), 1000);
}

// A scenario marks a city record it does not use by the record number of no
// index: the city loads dormant (its garrison empty), is no valid record,
// writes the mark back and stays unused through a save. Its own number makes
// the same form a city.
TEST_F(CityDataTest, AScenarioFormNumberedNoIndexIsAnUnusedCity)
{
    struct Case {
        BYTE low, high;
        bool valid;
    };
    // The second case carries 16, the index being loaded, and the rest of the form is zero in
    // both. The record number alone decides the outcome.
    for (const Case& c : {Case {0xFF, 0xFF, false}, Case {16, 0, true}}) {
        SCOPED_TRACE(c.valid);
        BYTE form[CCityData::kScenarioFormSize] = {};
        form[16] = c.low;
        form[17] = c.high;
        CCityData* city = GetCityByIndex(16);
        // Both cases use the same record, so the dormant state of the first must not carry over
        // into the second.
        city->Clear();
        ByteCursor in(form, sizeof(form));
        city->LoadFromStream(&in, 16);
        EXPECT_FALSE(in.Overrun());
        EXPECT_EQ(city->GetIndex(), 16);
        EXPECT_EQ(city->IsDormant() != FALSE, !c.valid);
        EXPECT_EQ(IsGameObjectValid(city) != 0, c.valid);

        BYTE out[CCityData::kScenarioFormSize] = {};
        ByteCursor writer(out, sizeof(out));
        city->WriteToStream(&writer);
        EXPECT_EQ(out[16], c.low) << "the record number written back";
        EXPECT_EQ(out[17], c.high);

        std::vector<BYTE> saved(CCityData::kSaveFormSize);
        ByteCursor save(saved.data(), saved.size());
        city->SaveState(save);
        // Loading into a different, cleared record proves that the unused state travels in the
        // saved bytes and is not left over in the object.
        CCityData* copy = GetCityByIndex(17);
        copy->Clear();
        ByteCursor load(saved.data(), saved.size());
        copy->LoadState(load, 17);
        EXPECT_EQ(IsGameObjectValid(copy) != 0, c.valid) << "through a save";
    }
}
