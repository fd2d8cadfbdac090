/*
 * Checks the person record: the limits its setters keep, the names built from text banks, its
 * three byte forms, the values and texts of its list columns, and its ties to forces and other
 * persons. Persons are slots of one table, so a test fills slots by index and the record finds
 * parents, rulers and relatives through that table. The byte-form tests load prepared or saved
 * bytes, often into a second slot, then compare the fields or save again and compare the bytes.
 * The day, the game mode, the options and the title lookup lie outside the person record, so tests
 * that set them put them back before they end.
 */
#include "world/records/PersonData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/PersonFixtures.h"
#include "tests/support/WorldFixtures.h"
#include "world/records/ByteCursor.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/store/PersonTable.h"
#include "world/store/WorldStore.h"

namespace {

// The members are built in the order written and torn down in reverse, so the tables are there
// before the fake banks and the map and outlast them.
class PersonDataTest : public ::testing::Test {
protected:
    ScopedForcePersonTables tables;
    FakeMessageBanks banks;
    FakeMapRecordTables map;

    // Fills an existing table slot and returns it; fields not named here keep what the slot held.
    // The person number is separate from the slot index, and some tests choose them far apart to
    // show which of the two is used.
    static CPersonData* Officer(int index, const char* family, const char* given, int number)
    {
        CPersonData* p = GetPersonByIndex(index);
        p->SetStatusValue(kPersonOfficer);
        p->SetFamilyName(family);
        p->SetGivenName(given);
        p->SetPersonNumber(number);
        return p;
    }
};

// The 134-byte scenario record, field by field.
struct ScenarioRecord {
    // The members stand in the order of the form: 4 bytes of flags, 26 words, 9 words, 2 words, 50
    // bytes and 6 bytes, which make 134.
    DWORD flags = 0;
    WORD fields[26] = {}; // orders 2..27
    WORD proficiency[9] = {};
    WORD tactic = 0xFFFF;
    WORD surname = 0xFFFF;
    BYTE loyalty[50] = {};
    BYTE tactics[6] = {};

    // Positions in the word array, so the order of the names is the layout. kFace is 5, which puts
    // the face number at byte 4 + 2 * 5 = 14 of the record.
    enum Field {
        kIgnored1,
        kFamilyId,
        kGivenId,
        kCourtesyId,
        kFourthId,
        kFace,
        kNumber,
        kAppearance,
        kBirth,
        kServiceStart,
        kUnit,
        kIgnored2,
        kStatus,
        kLeadership,
        kWar,
        kIntelligence,
        kPolitics,
        kTitle,
        kLifespan,
        kHealth,
        kFamily,
        kParent,
        kCompatibility,
        kRighteousness,
        kAmbition,
        kPersonality,
    };

    std::vector<BYTE> Bytes() const
    {
        std::vector<BYTE> body(CPersonData::kScenarioFormSize, 0);
        ByteCursor w(body.data(), body.size());
        WriteUInt32(w, flags);
        for (WORD f : fields)
            WriteUInt16(w, f);
        for (WORD p : proficiency)
            WriteUInt16(w, p);
        WriteUInt16(w, tactic);
        WriteUInt16(w, surname);
        WriteBytes(w, loyalty, 50);
        WriteBytes(w, tactics, 6);
        // Ties the sum of the fields written to the size the class declares, so a field missing
        // here is noticed before a load is tried.
        EXPECT_EQ(w.Offset(), body.size());
        return body;
    }
};

std::vector<BYTE> SaveOf(const CPersonData& person)
{
    // Four spare bytes leave room to write past the form, so a form that has grown fails the
    // offset check below. They are cut off before the bytes are returned.
    std::vector<BYTE> bytes(CPersonData::kSaveFormSize + 4, 0xEE);
    ByteCursor cursor(bytes.data(), bytes.size());
    person.SaveState(cursor);
    EXPECT_EQ(cursor.Offset(), static_cast<size_t>(CPersonData::kSaveFormSize));
    bytes.resize(CPersonData::kSaveFormSize);
    return bytes;
}

TEST_F(PersonDataTest, ClearedPersonIsDormantWithItsDefaults)
{
    CPersonData* p = GetPersonByIndex(12);
    // Status and loyalty are moved off their defaults first, so the checks below prove that Clear
    // resets them.
    p->SetStatusValue(kPersonOfficer);
    p->SetLoyaltyByIndex(3, 99);
    p->Clear();
    EXPECT_EQ(p->GetKind(), kGameDataPerson);
    EXPECT_EQ(p->GetIndex(), 12) << "the table position survives a clear";
    EXPECT_TRUE(p->IsDormant());
    EXPECT_FALSE(p->IsValid());
    // Compatibilities lie on a circle of 0 to 149, so the default of 150 is a value outside it.
    EXPECT_EQ(p->GetCompatibility(), 150);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(p->GetLoyaltyByIndex(i), 50);
    EXPECT_EQ(p->GetFormationPosition(), 9);
    EXPECT_EQ(p->GetFlags(), 0x90000u);
    EXPECT_EQ(p->GetPersonNumber(), -1);
    EXPECT_EQ(p->GetShakuiIndex(), -1);
    EXPECT_EQ(p->GetFamilyId(), -1);
    EXPECT_EQ(p->GetParentIndex(), -1);
    EXPECT_EQ(p->GetSurnameGroup(), -1);
    EXPECT_EQ(p->GetAssignedTacticIndex(), -1);
    EXPECT_EQ(p->GetBirthYear(), 130);
    EXPECT_STREQ(p->GetFullName(), "");

    p->SetStatusValue(kPersonOfficer);
    EXPECT_TRUE(p->IsValid());
    // Validity depends on the kind as well as the status: the status stays that of an officer
    // while the kind changes.
    p->SetKind(kGameDataTourokuPerson);
    EXPECT_TRUE(p->IsValid()) << "registered persons are persons too";
    p->SetKind(kGameDataUnit);
    EXPECT_FALSE(p->IsValid());
}

TEST_F(PersonDataTest, TacticsByRecordFollowTheRecordsIndexAndIgnoreAnUnusableRecord)
{
    CPersonData* p = Officer(0, "A", "B", 1);
    std::vector<BYTE> form(kHeihouScenarioFormSize, 0);
    ByteCursor in(form.data(), form.size());
    CHeihouData* tactic = GetHeihouByIndex(7);
    // Reading a zero-filled form is enough to make the tactic record valid; with an unusable
    // record SetLearnedHeihouData would do nothing.
    tactic->ReadScenario(in, 7);
    ASSERT_TRUE(IsGameObjectValid(tactic)) << "fixture";
    p->SetLearnedHeihouData(tactic, true);
    EXPECT_TRUE(p->HasLearnedHeihou(7));
    EXPECT_TRUE(p->HasLearnedHeihouData(tactic));
    p->SetLearnedHeihouData(nullptr, true);
    EXPECT_FALSE(p->HasLearnedHeihouData(nullptr));
    p->SetLearnedHeihouData(tactic, false);
    EXPECT_FALSE(p->HasLearnedHeihou(7));
    // A count of zero shows both that the tactic was taken back and that the call with null set no
    // other bit.
    EXPECT_EQ(p->GetLearnedHeihouSet().Count(), 0);
}

TEST_F(PersonDataTest, IndexedAccessorsIgnoreOutOfRange)
{
    CPersonData* p = Officer(0, "A", "B", 1);
    // The values tried lie just outside either end: abilities run from 0 to 3, proficiency groups
    // from 0 to 8, tactics from 0 to 40 and loyalties from 0 to 49.
    for (int bad : {-1, 4}) {
        p->SetBaseAbility(bad, 90);
        EXPECT_EQ(p->GetBaseAbility(bad), 0);
        EXPECT_EQ(p->GetAbility(bad), 0);
    }
    for (int bad : {-1, 9}) {
        p->SetHeihouProficiency(bad, 5);
        EXPECT_EQ(p->GetHeihouProficiency(bad), 0);
        p->SetHeihouGroupMastered(bad, true);
        EXPECT_FALSE(p->IsHeihouGroupMastered(bad));
    }
    for (int bad : {-1, 41}) {
        p->SetLearnedHeihou(bad, true);
        EXPECT_FALSE(p->HasLearnedHeihou(bad));
    }
    for (int bad : {-1, 50}) {
        p->SetLoyaltyByIndex(bad, 7);
        EXPECT_EQ(p->GetLoyaltyByIndex(bad), 0);
    }
    // Mastered groups are bits of the flag word, so an unchecked group number would show here as a
    // changed flag.
    EXPECT_EQ(p->GetFlags(), 0x90000u) << "nothing written";
    p->SetBaseWar(95);
    // 95 and 20 make 115, which stops at 100.
    p->AddBaseWar(20);
    EXPECT_EQ(p->GetBaseAbility(kAbilityWar), 100);
    // 75 is the highest title; 76 is refused and leaves none.
    p->SetShakui(76);
    EXPECT_EQ(p->GetShakuiIndex(), -1);
    p->SetShakui(75);
    EXPECT_EQ(p->GetShakuiIndex(), 75);
    p->SetLifespan(6);
    // 6 and 5 would be 11 but stop at 7, and taking 9 from 7 stops at 0.
    p->AddLifespan(5);
    EXPECT_EQ(p->GetLifespan(), 7);
    p->SubLifespan(9);
    EXPECT_EQ(p->GetLifespan(), 0);
    p->SetHeihouGroupMastered(8, true);
    EXPECT_EQ(p->GetFlags() & 0x800u, 0x800u);

    // The pairs lie on both sides of the steps: 0 is grade 0, 1 to 4 are grade 1 and 5 to 15 are
    // grade 2.
    const int grades[][2] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {15, 2}};
    for (const auto& g : grades) {
        p->SetHealth(g[0]);
        EXPECT_EQ(p->GetHealthGrade(), g[1]) << g[0];
    }
    // Tactic 8 has no class although both its neighbours have one, 7 giving 1 and 9 giving 3. The
    // range of class 3 ends at 32.
    const int classes[][2] = {{4, 1}, {7, 1}, {8, 0}, {9, 3}, {10, 3}, {31, 3}, {32, 3}, {33, 0}, {-1, 0}};
    for (const auto& c : classes) {
        p->SetAssignedTacticIndex(c[0]);
        EXPECT_EQ(p->GetAssignedTacticClass(), c[1]) << c[0];
    }
}

TEST_F(PersonDataTest, YearsAreKeptFrom130)
{
    CPersonData* p = Officer(0, "A", "B", 1);
    const int saved = GetGameProgress().GetDayCount();
    GetGameProgress().SetDayCount(DateToDayCount(190, 1, 1));
    p->SetBirthYear(100);
    EXPECT_EQ(p->GetBirthYear(), 130) << "stored as year - 130, never below 0";
    p->SetBirthYear(170);
    // The year of birth counts as one: 190 - 170 + 1 = 21.
    EXPECT_EQ(p->GetAge(), 21);
    p->SetAppearanceFromBirth();
    // Appearance is set 14 years after birth, 170 + 14 = 184, which the current year 190 has
    // passed.
    EXPECT_EQ(p->GetAppearanceYear(), 184);
    EXPECT_TRUE(p->HasAppeared());
    p->MarkServiceStart();
    EXPECT_EQ(p->GetYearsInService(), 1);
    GetGameProgress().SetDayCount(saved);
}

TEST_F(PersonDataTest, YearsInServiceCountTheJoiningYearAsOne)
{
    const int saved = GetGameProgress().GetDayCount();
    struct Case {
        int today;
        int startYear;
        int expected;
        const char* what;
    };
    // The count is the current year less the starting year plus one, and the day within the year
    // does not matter. From 180 to 190 that gives 11; a start of 100 is kept as 130 and gives 61.
    const Case cases[] = {
        {DateToDayCount(190, 1, 1), 190, 1, "joined on the first day of this year"},
        {DateToDayCount(190, 12, 30), 190, 1, "still the joining year on its last day"},
        {DateToDayCount(191, 1, 1), 190, 2, "a new year adds one"},
        {DateToDayCount(190, 6, 1), 180, 11, "ten years after joining"},
        {DateToDayCount(190, 6, 1), 100, 61, "a start before 130 is kept as 130"},
    };
    CPersonData* p = Officer(0, "A", "B", 1);
    for (const Case& c : cases) {
        GetGameProgress().SetDayCount(c.today);
        p->SetServiceStartYear(c.startYear);
        EXPECT_EQ(p->GetYearsInService(), c.expected) << c.what;
    }
    // The day is still that of the last case, in the year 190, so the cleared start of 130 gives
    // 61 again.
    p->Clear();
    EXPECT_EQ(p->GetYearsInService(), 61) << "a record never marked counts from 130";
    GetGameProgress().SetDayCount(saved);
}

TEST_F(PersonDataTest, NamesComeFromTheMessageBanks)
{
    // A scenario name id owns four texts in a row, for family, given, courtesy and fourth name: id
    // 5 uses 1698 to 1701. Generic ids count from 800 instead, so family 803 reads entry 3 and
    // given 1275 reads entry 475 of their banks.
    banks.messages[1678 + 4 * 5] = "諸葛";
    banks.messages[1679 + 4 * 5] = "亮";
    banks.messages[1680 + 4 * 5] = "孔明";
    banks.messages[1681 + 4 * 5] = "臥龍先生";
    banks.messages[11455 + 3] = "張";
    banks.messages[11663 + 475] = "飛";
    banks.messages[11559 + 3] = "張";
    banks.messages[12138 + 475] = "翼德";

    struct Case {
        const char* what;
        int family, given, courtesy, fourth;
        const char *fullName, *courtesyName, *fourthName;
    };
    // A generic fourth name is joined from the family and given name ids, which is why 張翼德 appears
    // although the fourth id is only 800. Ids from 700 to 799 leave the stored text alone.
    const Case cases[] = {
        {"scenario names", 5, 5, 5, 5, "諸葛亮", "孔明", "臥龍先生"},
        {"generic names and the joined fourth name", 803, 1275, 810, 800, "張飛", "old", "張翼德"},
        {"registered names stay as stored", 700, 799, 750, 760, "oldold", "old", "old"},
        {"beyond the generic banks", 905, 1276, 800, 800, "", "", ""},
        {"a generic family name without a bank text", 904, 801, 800, 800, "", "old", ""},
    };
    CPersonData* p = Officer(0, "", "", 1);
    for (const Case& c : cases) {
        // Each name starts as a known text, so one that was left alone reads "old" and can be told
        // from one that was emptied.
        p->SetFamilyName("old");
        p->SetGivenName("old");
        p->SetCourtesyName("old");
        p->SetFourthName("old");
        p->SetFamilyNameId(c.family);
        p->SetGivenNameId(c.given);
        p->SetCourtesyNameId(c.courtesy);
        p->SetFourthNameId(c.fourth);
        p->RefreshNames();
        EXPECT_STREQ(p->GetFullName(), c.fullName) << c.what;
        EXPECT_STREQ(p->GetCourtesyName(), c.courtesyName) << c.what;
        EXPECT_STREQ(p->GetFourthName(), c.fourthName) << c.what;
    }
}

TEST_F(PersonDataTest, JoinedFourthNameFitsInTenBytesOrIsLeftOut)
{
    banks.messages[11559 + 1] = "司馬";
    banks.messages[12138 + 1] = "仲達"; // 8 bytes joined
    banks.messages[12138 + 2] = "仲達A"; // 9
    banks.messages[12138 + 3] = "仲達AB"; // 10
    banks.messages[12138 + 4] = "仲達ABC";
    // A double-byte character takes two bytes, so 司馬 is 4 and the given parts add 4 to 7. The last
    // case comes to 11, one over the limit, and the name is left empty rather than cut.
    const std::pair<int, const char*> cases[] = {{801, "司馬仲達"}, {802, "司馬仲達A"}, {803, "司馬仲達AB"}, {804, ""}};
    CPersonData* p = Officer(0, "", "", 1);
    p->SetFamilyNameId(801);
    p->SetFourthNameId(800);
    for (const auto& [given, expected] : cases) {
        p->SetGivenNameId(given);
        p->RefreshFourthName();
        EXPECT_STREQ(p->GetFourthName(), expected) << given;
    }
}

TEST_F(PersonDataTest, NameFieldsKeepWholeCharactersAndTheirTerminator)
{
    CPersonData* p = Officer(0, "", "", 1);
    // The family name holds four bytes and a terminator. In "A諸葛" the fourth byte would be the
    // first half of 葛, so the cut falls back to three bytes and keeps A諸.
    const std::pair<const char*, const char*> cases[]
        = {{"諸葛亮", "諸葛"}, {"ABCDE", "ABCD"}, {"A諸葛", "A諸"}, {"", ""}};
    for (const auto& [in, out] : cases) {
        p->SetFamilyName(in);
        EXPECT_STREQ(p->GetFamilyName(), out) << in;
    }
    p->SetFourthName("一二三四五六");
    EXPECT_STREQ(p->GetFourthName(), "一二三四五");
    p->SetFamilyName("劉");
    EXPECT_TRUE(p->IsFamilyNameLiu());
    p->SetGivenName("備");
    p->SetCourtesyName("玄德");
    EXPECT_STREQ(p->GetLongName(), "劉備〈玄德〉");
    // Without a courtesy name the brackets go too, so no empty pair is shown.
    p->SetCourtesyName("");
    EXPECT_STREQ(p->GetLongName(), "劉備");

    char buffer[32];
    char* end = p->CopyGivenName(buffer);
    // The pointer returned is one past the terminator: two bytes for 備 and one for the zero.
    EXPECT_EQ(end, buffer + 3);
    EXPECT_STREQ(buffer, "備");
}

TEST_F(PersonDataTest, ScenarioFormReadsEveryField)
{
    TestMapObject unit(kGameDataUnit, 40);
    // The person finds its unit through the map tables, so the fake unit must be in its slot
    // before the record is read.
    map.units[40] = &unit;
    banks.messages[1678 + 4 * 7] = "關";
    banks.messages[1679 + 4 * 7] = "羽";

    ScenarioRecord rec;
    rec.flags = 0x00031009u;
    rec.fields[ScenarioRecord::kFamilyId] = 7;
    rec.fields[ScenarioRecord::kGivenId] = 7;
    rec.fields[ScenarioRecord::kCourtesyId] = 7;
    rec.fields[ScenarioRecord::kFourthId] = 7;
    rec.fields[ScenarioRecord::kFace] = 321;
    rec.fields[ScenarioRecord::kNumber] = 77;
    // Years are stored as the distance from 130: 30, 22 and 40 read back as 160, 152 and 170.
    rec.fields[ScenarioRecord::kAppearance] = 30;
    rec.fields[ScenarioRecord::kBirth] = 22;
    rec.fields[ScenarioRecord::kServiceStart] = 40;
    // Units follow other map objects in one numbering that puts the first unit at 250, so 290
    // names unit 40.
    rec.fields[ScenarioRecord::kUnit] = 250 + 40;
    rec.fields[ScenarioRecord::kStatus] = 3;
    rec.fields[ScenarioRecord::kLeadership] = 95;
    rec.fields[ScenarioRecord::kWar] = 97;
    rec.fields[ScenarioRecord::kIntelligence] = 75;
    rec.fields[ScenarioRecord::kPolitics] = 62;
    rec.fields[ScenarioRecord::kTitle] = 12;
    rec.fields[ScenarioRecord::kLifespan] = 5;
    rec.fields[ScenarioRecord::kHealth] = 2;
    rec.fields[ScenarioRecord::kFamily] = 1049;
    rec.fields[ScenarioRecord::kParent] = 1030;
    rec.fields[ScenarioRecord::kCompatibility] = 75;
    rec.fields[ScenarioRecord::kRighteousness] = 15;
    rec.fields[ScenarioRecord::kAmbition] = 3;
    rec.fields[ScenarioRecord::kPersonality] = 1;
    // Each group gets its own value, 801 for group 8, so a shifted read cannot pass.
    for (int g = 0; g < 9; ++g)
        rec.proficiency[g] = static_cast<WORD>(100 * g + 1);
    rec.tactic = 40;
    rec.surname = 12;
    for (int i = 0; i < 50; ++i)
        rec.loyalty[i] = static_cast<BYTE>(i + 100);
    // Tactics are numbered from the lowest bit of the first byte, so bit 0 of the sixth byte is
    // tactic 5 * 8 = 40, and 39 would be the top bit of the byte before.
    rec.tactics[5] = 0x01;

    const std::vector<BYTE> body = rec.Bytes();
    CPersonData* p = GetPersonByIndex(33);
    ByteCursor cursor(body.data(), body.size());
    ASSERT_TRUE(p->LoadFromScenario(cursor, 33));
    EXPECT_EQ(cursor.Offset(), body.size());
    EXPECT_TRUE(p->IsValid());
    EXPECT_EQ(p->GetFlags(), 0x00031009u);
    EXPECT_STREQ(p->GetFullName(), "關羽");
    EXPECT_EQ(p->GetFaceNumber(), 321);
    EXPECT_EQ(p->GetPersonNumber(), 77);
    EXPECT_EQ(p->GetAppearanceYear(), 160);
    EXPECT_EQ(p->GetBirthYear(), 152);
    EXPECT_EQ(p->GetServiceStartYear(), 170);
    EXPECT_EQ(p->GetUnit(), &unit);
    EXPECT_EQ(p->GetStatus(), 3);
    EXPECT_EQ(p->GetBaseAbility(kAbilityLeadership), 95);
    EXPECT_EQ(p->GetBaseAbility(kAbilityWar), 97);
    EXPECT_EQ(p->GetBaseAbility(kAbilityIntelligence), 75);
    EXPECT_EQ(p->GetBaseAbility(kAbilityPolitics), 62);
    EXPECT_EQ(p->GetShakuiIndex(), 12);
    EXPECT_EQ(p->GetLifespan(), 5);
    EXPECT_EQ(p->GetHealth(), 2);
    EXPECT_EQ(p->GetFamilyId(), 1049);
    EXPECT_EQ(p->GetParentIndex(), 1030);
    EXPECT_EQ(p->GetCompatibility(), 75);
    EXPECT_EQ(p->GetRighteousness(), 15);
    EXPECT_EQ(p->GetAmbition(), 3);
    EXPECT_EQ(p->GetPersonality(), 1);
    EXPECT_EQ(p->GetHeihouProficiency(8), 801);
    EXPECT_EQ(p->GetAssignedTacticIndex(), 40);
    EXPECT_EQ(p->GetSurnameGroup(), 12);
    EXPECT_EQ(p->GetLoyaltyByIndex(49), 149);
    EXPECT_TRUE(p->HasLearnedHeihou(40));
    EXPECT_FALSE(p->HasLearnedHeihou(39));

    // Values outside their ranges read as none.
    rec.fields[ScenarioRecord::kStatus] = 12;
    // Most values are one or a few steps past a limit: parent 1030 and family 1049 were accepted
    // above and the next ones up are not, tactic 41 follows the last tactic, and unit 1100 is 250
    // + 850, one past unit 849.
    rec.fields[ScenarioRecord::kTitle] = 80;
    rec.fields[ScenarioRecord::kParent] = 1031;
    rec.fields[ScenarioRecord::kFamily] = 1050;
    rec.fields[ScenarioRecord::kUnit] = 1100;
    rec.tactic = 41;
    rec.surname = 0xFFFF;
    const std::vector<BYTE> odd = rec.Bytes();
    ByteCursor again(odd.data(), odd.size());
    // Loaded into the slot that still holds the values of the first record, so a bad field has to
    // be written as none and not merely skipped.
    ASSERT_TRUE(p->LoadFromScenario(again, 33));
    EXPECT_EQ(p->GetStatus(), -1);
    EXPECT_FALSE(p->IsValid());
    EXPECT_EQ(p->GetShakuiIndex(), -1);
    EXPECT_EQ(p->GetParentIndex(), -1);
    EXPECT_EQ(p->GetFamilyId(), -1);
    EXPECT_EQ(p->GetUnit(), nullptr);
    EXPECT_EQ(p->GetAssignedTacticIndex(), -1);
    EXPECT_EQ(p->GetSurnameGroup(), -1);
    rec.fields[ScenarioRecord::kTitle] = 76;
    const std::vector<BYTE> none = rec.Bytes();
    ByteCursor third(none.data(), none.size());
    ASSERT_TRUE(p->LoadFromScenario(third, 33));
    EXPECT_EQ(p->GetShakuiIndex(), -1) << "76 is none";

    // The whole form carries face 321, so 5 surviving shows that the length was checked before a
    // field was written.
    p->SetFaceNumber(5);
    ByteCursor cut(body.data(), body.size() - 1);
    EXPECT_FALSE(p->LoadFromScenario(cut, 33));
    EXPECT_EQ(p->GetFaceNumber(), 5) << "a cut record changes nothing";
    ByteCursor null;
    EXPECT_FALSE(p->LoadFromScenario(null, 33));
}

TEST_F(PersonDataTest, SaveFormRoundTripsByteForByte)
{
    TestMapObject unit(kGameDataUnit, 849);
    map.units[849] = &unit;
    banks.messages[11455 + 4] = "趙";
    banks.messages[11663 + 5] = "雲";

    CPersonData* p = Officer(801, "", "", 905);
    p->SetFlagWord(0x0012F00Du);
    p->SetPersonality(3);
    p->SetHealth(9);
    p->SetLifespan(7);
    p->SetTacticCooldown(200);
    p->SetStatusValue(kPersonStrategist);
    p->SetAmbition(14);
    p->SetRighteousness(15);
    p->SetFamilyNameId(804);
    p->SetGivenNameId(805);
    p->SetCourtesyNameId(900);
    p->SetFourthNameId(700);
    p->SetFaceNumber(4000);
    p->SetFamilyId(1000);
    p->SetParentIndex(848);
    // Unit 849 is saved by its map number, 250 + 849 = 1099 or 0x044B, low byte first.
    p->SetUnit(&unit);
    for (int g = 0; g < 9; ++g)
        p->SetHeihouProficiency(g, 1000 - g);
    // The year fields are single bytes counted from 130, so 130 + 255 = 385 is the latest year
    // they can hold; the service start uses it.
    p->SetAppearanceYear(130 + 250);
    p->SetBirthYear(130 + 240);
    p->SetBaseAbility(kAbilityWar, 1);
    p->SetBaseAbility(kAbilityIntelligence, 2);
    p->SetBaseAbility(kAbilityPolitics, 3);
    p->SetBaseAbility(kAbilityLeadership, 4);
    p->SetCompatibility(149);
    p->SetServiceStartYear(130 + 255);
    p->SetShakui(75);
    p->SetHomeCorps(GetForceByIndex(49));
    p->SetAssignedTacticIndex(33);
    p->SetSurnameGroup(254);
    for (int i = 0; i < 50; ++i)
        p->SetLoyaltyByIndex(i, 255 - i);
    for (int n : {1, 9, 17, 25, 40})
        p->SetLearnedHeihou(n, true);
    p->RefreshNames();

    const std::vector<BYTE> bytes = SaveOf(*p);
    // The second group packs small values four bits at a time, low half first: 0x93 is personality
    // 3 and health 9. The cooldown of 200, 0xC8, straddles two bytes, its 8 above lifespan 7 and
    // its C below the status. The last byte, 0xFE, is ambition 14 and righteousness 15.
    const BYTE head[] = {
        0x0D, 0xF0, 0x12, 0x00, // flags
        0x93, 0x87, 0x2C, 0xFE, // packed
        0x24, 0x03, 0x25, 0x03, 0x84, 0x03, 0xBC, 0x02, // name ids
        0x89, 0x03, 0xA0, 0x0F, 0xE8, 0x03, 0x50, 0x03, // number, face, family, parent
        0x4B, 0x04, // unit 1099
    };
    ASSERT_EQ(
        std::vector<BYTE>(bytes.begin(), bytes.begin() + sizeof(head)), std::vector<BYTE>(head, head + sizeof(head)));
    // These twelve single bytes follow the 26 bytes of the head and the nine proficiency words, 26
    // + 18 = 44. Leadership comes last of the four abilities here, while the scenario form has it
    // first.
    const BYTE tail[] = {250, 240, 1, 2, 3, 4, 149, 255, 75, 49, 33, 254};
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 44, bytes.begin() + 56), std::vector<BYTE>(tail, tail + 12));
    EXPECT_EQ(bytes[56], 255);
    // The loyalties fill bytes 56 to 105, from 255 down to 255 - 49 = 206.
    EXPECT_EQ(bytes[105], 206);

    CPersonData* q = GetPersonByIndex(802);
    ByteCursor cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(q->LoadState(cursor, 802));
    EXPECT_EQ(cursor.Offset(), bytes.size());
    EXPECT_EQ(q->GetStatus(), kPersonStrategist);
    EXPECT_EQ(q->GetUnit(), &unit);
    EXPECT_EQ(q->GetHomeCorps(), GetForceByIndex(49));
    EXPECT_EQ(q->GetTacticCooldown(), 200);
    EXPECT_EQ(q->GetServiceStartYear(), 385);
    EXPECT_STREQ(q->GetFullName(), "趙雲") << "names are rebuilt from their ids";
    // Saving the loaded slot again covers the fields that have no check of their own above.
    EXPECT_EQ(SaveOf(*q), bytes);
    // The copy was loaded as 802; it gets the index of the original so that the position cannot be
    // the difference.
    q->SetIndex(801);
    EXPECT_FALSE(q->IsDifferentFrom(*p));
}

TEST_F(PersonDataTest, LearnedTacticSetKeepsEveryStoredBit)
{
    CPersonData* p = Officer(3, "", "", 1);
    std::vector<BYTE> bytes = SaveOf(*p);
    // Bits 1, 15 and 38 stand for the tactics of the same numbers: 0x40 in the fifth byte is 4 * 8
    // + 6. The last byte sets tactic 40 and seven bits that belong to no tactic.
    const BYTE stored[CHeihouBitSet::kByteCount] = {0x02, 0x80, 0x00, 0x00, 0x40, 0xFF};
    std::memcpy(&bytes[CPersonData::kSaveFormSize - CHeihouBitSet::kByteCount], stored, sizeof stored);

    CPersonData* q = GetPersonByIndex(4);
    ByteCursor cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(q->LoadState(cursor, 4));
    // The unused bits must come back too, or loading and saving a game would change its bytes.
    EXPECT_EQ(SaveOf(*q), bytes);
    EXPECT_TRUE(q->HasLearnedHeihou(1) && q->HasLearnedHeihou(15) && q->HasLearnedHeihou(38));
    EXPECT_TRUE(q->HasLearnedHeihou(40));
    EXPECT_EQ(q->GetLearnedHeihouSet().Count(), 4) << "bits above tactic 40 are kept but not counted";

    CPersonData copy;
    copy.CopyFrom(*q);
    EXPECT_FALSE(copy.IsDifferentFrom(*q));
    copy.SetLearnedHeihou(1, false);
    EXPECT_TRUE(copy.IsDifferentFrom(*q)) << "the tactic set takes part in the comparison";
}

TEST_F(PersonDataTest, SaveFormNoneValues)
{
    CPersonData* p = GetPersonByIndex(3);
    std::vector<BYTE> bytes = SaveOf(*p);
    // The status has four bits and cannot hold -1, so a value above the valid ones stands for
    // none.
    EXPECT_EQ((bytes[6] >> 4) & 0xF, 10) << "status -1 is written as 10";
    EXPECT_EQ(bytes[24], 0xFF);
    EXPECT_EQ(bytes[25], 0xFF) << "no unit";
    EXPECT_EQ(bytes[52], 0xFF) << "no title";
    EXPECT_EQ(bytes[53], 0xFF) << "no home corps";
    EXPECT_EQ(bytes[54], 0xFF) << "no tactic";
    EXPECT_EQ(bytes[55], 0xFF) << "no surname group";

    // The slot is given a real status first, so the -1 below has to come from the bytes.
    p->SetStatusValue(kPersonOfficer);
    ByteCursor cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(p->LoadState(cursor, 3));
    EXPECT_EQ(p->GetStatus(), -1);
    EXPECT_EQ(p->GetFamilyId(), -1);
    EXPECT_EQ(p->GetParentIndex(), -1);
    EXPECT_EQ(p->GetShakuiIndex(), -1);
    EXPECT_EQ(p->GetHomeCorps(), nullptr);
    EXPECT_EQ(p->GetSurnameGroup(), -1);

    // The getter is a pointer to a member function, so one loop can check different fields.
    struct Case {
        int offset;
        BYTE value;
        int (CPersonData::*get)() const;
        int expected;
    };
    // Byte 52 is the title, where 0 is a real title and values from 76 up are none. Bytes 6 and 7
    // hold status and righteousness in their upper halves: 0xB0 is status 11 and reads as none,
    // 0x90 is still status 9, and 0xF0 is righteousness 15 with no sign taken from the top bit.
    const Case cases[] = {
        {52, 76, &CPersonData::GetShakuiIndex, -1},
        {52, 77, &CPersonData::GetShakuiIndex, -1},
        {52, 200, &CPersonData::GetShakuiIndex, -1},
        {52, 0, &CPersonData::GetShakuiIndex, 0},
        {54, 41, &CPersonData::GetAssignedTacticIndex, -1},
        {7, 0xF0, &CPersonData::GetRighteousness, 15},
        {6, 0xB0, &CPersonData::GetStatus, -1},
        {6, 0x90, &CPersonData::GetStatus, 9},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh copy, so one bad byte cannot influence the next case.
        std::vector<BYTE> edited = bytes;
        edited[c.offset] = c.value;
        ByteCursor r(edited.data(), edited.size());
        ASSERT_TRUE(p->LoadState(r, 3));
        EXPECT_EQ((p->*c.get)(), c.expected) << c.offset << " " << int(c.value);
    }
    const int before = p->GetFaceNumber();
    // Byte 18 is the low byte of the face number, so a load that read part of the cut form would
    // show in the face.
    bytes[18] = 0x44;
    ByteCursor cut(bytes.data(), bytes.size() - 1);
    EXPECT_FALSE(p->LoadState(cut, 3));
    EXPECT_EQ(p->GetFaceNumber(), before);
}

TEST_F(PersonDataTest, RegisteredBlockIsAlwaysTerminatedInMemory)
{
    // The block has no zero byte anywhere, so the terminators found below must come from the load
    // itself.
    std::vector<BYTE> block(CPersonData::kRegisteredBlockSize, 'X');
    CPersonData* p = GetPersonByIndex(742);
    ByteCursor cursor(block.data(), block.size());
    ASSERT_TRUE(p->LoadRegisteredBlock(cursor));
    EXPECT_EQ(cursor.Offset(), block.size());
    EXPECT_STREQ(p->GetFamilyName(), "XXXX");
    EXPECT_STREQ(p->GetGivenName(), "XXXX");
    EXPECT_STREQ(p->GetCourtesyName(), "XXXX");
    EXPECT_STREQ(p->GetFourthName(), "XXXXXXXXXX");
    // Registered persons start at slot 700, and biographies are kept by the distance from it: 742
    // uses text 42. One byte of its 152 goes to the terminator, which leaves 151.
    EXPECT_EQ(std::strlen(GetBiographyStore().GetText(42)), 151u);
    EXPECT_EQ(std::string(p->GetBiography()), std::string(151, 'X'));

    p->SetFamilyName("黃");
    p->SetGivenName("忠");
    GetBiographyStore().SetText(42, "老將");
    // Filled with 0xEE so that a byte the save skips does not pass for a written zero.
    std::vector<BYTE> out(CPersonData::kRegisteredBlockSize, 0xEE);
    ByteCursor w(out.data(), out.size());
    p->SaveRegisteredBlock(w);
    EXPECT_EQ(w.Offset(), out.size());
    EXPECT_EQ(out[4], 0);
    // The four names take the first 26 bytes and the biography follows. 老將 is 4 bytes long, so the
    // first byte after it is 26 + 4.
    EXPECT_EQ(out[26 + 4], 0) << "the biography is written from a zero-filled buffer";
    EXPECT_EQ(out[177], 0);

    CPersonData* q = GetPersonByIndex(743);
    ByteCursor r(out.data(), out.size());
    ASSERT_TRUE(q->LoadRegisteredBlock(r));
    EXPECT_STREQ(q->GetFullName(), "黃忠");
    EXPECT_STREQ(GetBiographyStore().GetText(43), "老將");

    // A block one byte short is refused before the biography store is touched, so text 44 stays
    // empty.
    ByteCursor cut(out.data(), out.size() - 1);
    EXPECT_FALSE(GetPersonByIndex(744)->LoadRegisteredBlock(cut));
    EXPECT_STREQ(GetBiographyStore().GetText(44), "");
}

TEST_F(PersonDataTest, BiographySources)
{
    banks.biographies[77] = "bank text";
    // Slot and number differ on purpose. The scenario person in slot 10 reads the bank by its
    // number 77, although the store also has a text 10.
    CPersonData* scenario = Officer(10, "A", "B", 77);
    CPersonData* registered = Officer(710, "C", "D", 810);
    // Has number 77 too, but a person in slot 810 gets no biography from it.
    CPersonData* generated = Officer(810, "E", "F", 77);
    GetBiographyStore().SetText(10, "stored text");
    EXPECT_EQ(std::string(scenario->GetBiography()), "bank text");
    EXPECT_EQ(std::string(registered->GetBiography()), "stored text");
    EXPECT_EQ(std::string(generated->GetBiography()), "");
    EXPECT_TRUE(registered->IsTourokuPerson());
    EXPECT_FALSE(generated->IsTourokuPerson());
    // The store has 100 texts, and an index outside them gives an empty text instead of a null
    // pointer.
    EXPECT_STREQ(GetBiographyStore().GetText(100), "");
    EXPECT_STREQ(GetBiographyStore().GetText(-1), "");
}

TEST(PersonTable, BoundsChecked)
{
    EXPECT_EQ(GetPersonByIndex(-1), nullptr);
    EXPECT_EQ(GetPersonByIndex(kPersonCount), nullptr);
    ASSERT_NE(GetPersonByIndex(849), nullptr);
    EXPECT_EQ(GetPersonByIndex(849)->GetPersonIndex(), 849);
    EXPECT_EQ(GetPersonByIndex(0)->GetIndex(), 0);
    EXPECT_EQ(GetPersonByIndex(0)->GetKind(), kGameDataPerson);
}

TEST_F(PersonDataTest, ForceAndCorpsOfThePerson)
{
    CForceData* main = GetForceByIndex(4);
    CForceData* corps = GetForceByIndex(5);
    main->SetRuler(Officer(0, "A", "B", 1));
    corps->SetRuler(Officer(1, "C", "D", 2));
    corps->SetMainForce(main);
    TestMapObject unit(kGameDataUnit, 3);
    // The unit is assigned to the corps, not to the main force, so the two answers below differ
    // for a serving officer.
    unit.corps = corps;

    CPersonData* p = Officer(9, "E", "F", 3);
    p->SetUnit(&unit);
    p->SetHomeCorps(GetForceByIndex(4));
    struct Case {
        int status;
        CForceData* force;
        CForceData* corps;
    };
    // Officers and rulers belong to the corps of their unit and to its main force. A captive
    // stands in the same unit but counts for his home corps, force 4, on both questions. The free
    // and the dead belong to nobody, although unit and home corps are still set.
    const Case cases[] = {
        {kPersonOfficer, main, corps},
        {kPersonRuler, main, corps},
        {kPersonCaptive, main, main},
        {kPersonFree, nullptr, nullptr},
        {kPersonDead, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        p->SetStatusValue(c.status);
        EXPECT_EQ(p->GetForce(), c.force) << c.status;
        EXPECT_EQ(p->GetCorps(), c.corps) << c.status;
    }
    p->SetStatusValue(kPersonOfficer);
    EXPECT_TRUE(p->IsInSameForceAs(main));
    EXPECT_TRUE(p->IsOfCorps(corps));
    EXPECT_FALSE(p->IsOfCorps(main));
}

// Width and kind of every column run, from the display words.
TEST_F(PersonDataTest, ColumnTableRowByRow)
{
    // The low byte of a word is the width and the high byte the kind of display: 259 is 256 + 3,
    // kind 1 and width 3, while 516 is 2 * 256 + 4, kind 2 and width 4.
    const std::pair<int, int> words[] = {
        {0, 259},
        {1, 516},
        {2, 516},
        {3, 520},
        {4, 516},
        {5, 10},
        {6, 259},
        {9, 259},
        {10, 258},
        {11, 259},
        {12, 259},
        {13, 522},
        {14, 522},
        {15, 258},
        {16, 520},
        {17, 258},
        {18, 520},
        {19, 258},
        {20, 258},
        {21, 257},
        {22, 516},
        {23, 514},
        {24, 514},
        {25, 257},
        {26, 514},
        {27, 259},
        {82, 259},
        {83, 520},
        {84, 261},
        {85, 259},
        {86, 257},
        {87, 257},
        {88, 516},
        {89, 259},
        {90, 520},
        {91, 259},
        {92, 259},
        {93, 258},
        {94, 258},
        {95, 257},
        {96, 516},
        {97, 514},
        {98, 260},
        {105, 514},
        {106, 260},
        {113, 514},
        {114, 260},
        {115, 516},
        {116, 258},
        {117, 516},
        {118, 522},
        {119, 520},
        {120, 520},
        {121, 514},
        {161, 514},
        {162, 258},
        {163, 259},
        {164, 259},
        {165, 514},
        {166, 258},
        {167, 516},
        {168, 524},
        {174, 524},
        {175, 258},
        {176, 258},
        {177, 522},
        {178, 522},
        {179, 258},
        {180, 259},
        {181, 516},
        {182, 520},
        {183, 522},
        {184, 258},
        {185, 514},
        {186, 514},
    };
    CPersonData* p = GetPersonByIndex(0);
    for (const auto& [id, word] : words) {
        ParamInfo info;
        p->GetParamInfo(id, info);
        EXPECT_EQ(info.paramId, id);
        EXPECT_EQ(info.labelMessageId, 4878u + id) << id;
        EXPECT_EQ(info.width, word & 0xFF) << id;
        EXPECT_EQ(info.displayKind, word >> 8) << id;
    }
    ParamInfo info;
    // 186 is the last column; an id past it gives width 0.
    EXPECT_EQ(p->GetParamInfo(187, info).width, 0);
    const int mapped[][2] = {{0, 5}, {3, 5}, {5, 5}, {1, 1}, {186, 186}};
    for (const auto& m : mapped)
        EXPECT_EQ(p->MapParamId(m[0]), m[1]);
    // The loop runs past the last column as well, so unknown ids are shown to have no sort value
    // of their own.
    for (int id = 0; id < 200; ++id)
        EXPECT_EQ(p->HasSortValue(id) != FALSE, id == 3 || id == 5 || id == 16 || id == 18 || id == 90) << id;
}

TEST_F(PersonDataTest, ParametersAndTheirTexts)
{
    // The lookup knows title 2 alone and gives null for the rest. The force has no title at first,
    // so its columns show the ruler's name until the end of the test.
    SetStateTitleNameLookup([](int n) -> const char* { return n == 2 ? "蜀" : nullptr; });
    CForceData* force = GetForceByIndex(6);
    CPersonData* ruler = Officer(0, "劉", "備", 5);
    ruler->SetStatusValue(kPersonRuler);
    ruler->SetNameOrder(17);
    force->SetRuler(ruler);
    TestMapObject unit(kGameDataUnit, 2);
    unit.corps = force;
    ruler->SetUnit(&unit);

    CPersonData* p = Officer(20, "關", "羽", 30);
    p->SetCourtesyName("雲長");
    p->SetUnit(&unit);
    unit.leader = p;
    // Force 6 is the person's own and force 0 is another, so the columns for his own loyalty and
    // for loyalty by force can be told apart.
    p->SetLoyaltyByIndex(6, 180);
    p->SetLoyaltyByIndex(0, 99);
    p->SetHealth(3);
    p->SetPersonality(2);
    p->SetFemale(false);
    p->SetHeihouGroupMastered(1, true);
    p->SetHeihouProficiency(1, 640);
    p->SetLearnedHeihou(2, true);
    // The force knows tactics 2 and 3 and the person only 2. Column 121 + 2 therefore shows 2 and
    // a circle, 121 + 3 shows 1 and a triangle, and 121 + 4 shows nothing.
    force->SetHeihou(3, true);
    force->SetHeihou(2, true);
    p->SetShakui(10);
    p->SetParentIndex(0);
    p->SetNameOrder(5);

    struct Case {
        int id;
        int value;
        const char* text;
    };
    // Loyalty by force starts at column 31, so 31 + 6 is his own force. It and column 81 stop at
    // 100, while column 180 gives the stored 180.
    const Case cases[] = {
        {0, 20, "20"},
        {1, -1, "關"},
        {2, -1, "羽"},
        {3, 830, "關羽"},
        {4, -1, "雲長"},
        {5, -1, "關羽"},
        {7, 30, "30"},
        {15, 6, "劉備"},
        {17, 6, "劉備"},
        {18, 44, "劉備"},
        {19, -1, ""},
        {21, 3, "一般"},
        {22, 7, "一般"},
        {23, 1, "○"},
        {25, 0, "男"},
        {26, 2, "男"},
        {31, 99, "99"},
        {31 + 6, 100, "100"},
        {81, 100, "100"},
        {180, 180, "180"},
        {83, 67, ""},
        {88, 5, "輕傷"},
        {90, 0, "劉備"},
        {91, 0, "0"},
        {95, 2, "冷靜"},
        {96, 2, "冷靜"},
        {99, 1, "○"},
        {100, 640, "640"},
        {97, 0, ""},
        {121 + 2, 2, "○"},
        {121 + 3, 1, "△"},
        {121 + 4, 0, ""},
        {162, 2, "2"},
        {165, 0, ""},
        {168, 830, "\x1b[1b關羽\x1b[b"},
        {169, -1, "\x1b[1b關\x1b[b"},
        {171, -1, "\x1b[1b雲長\x1b[b"},
        {172, (1 << 12) | 845, "\x1b[4b劉備\x1b[b"},
        {173, 44, "\x1b[4b劉備\x1b[b"},
        {82, -2, ""},
        {187, 0, ""},
    };
    for (const Case& c : cases) {
        // Starts with old text, so a column without text has to empty the string and not just
        // leave it.
        CString text("stale");
        EXPECT_EQ(p->GetParam(c.id), c.value) << c.id;
        // The length returned is in bytes, so a double-byte character counts as two.
        EXPECT_EQ(p->GetParamText(c.id, text), static_cast<int>(std::strlen(c.text))) << c.id;
        EXPECT_EQ(std::string(text), c.text) << c.id;
    }

    // The ruler's own columns.
    const Case rulerCases[] = {
        {11, 0x7FFFFFFF, "---"},
        {81, 256, "---"},
        {83, 78, "－－－－"},
        {85, 37, "---"},
        {180, 256, "---"},
    };
    // A ruler has no loyalty to show. The value 256 lies above the largest loyalty byte, so it is
    // distinct from a real one, and the text is dashes.
    for (const Case& c : rulerCases) {
        CString text;
        EXPECT_EQ(ruler->GetParam(c.id), c.value) << c.id;
        ruler->GetParamText(c.id, text);
        EXPECT_EQ(std::string(text), c.text) << c.id;
    }

    // Sorting by name uses the name order 5 and not the column's value of 830. Columns 16 and 90
    // go by the ruler's order, 17, and column 7 has no sort value, so its own value 30 is used.
    EXPECT_EQ(p->GetSortValue(3), 5);
    EXPECT_EQ(p->GetSortValue(16), 17);
    EXPECT_EQ(p->GetSortValue(90), 17);
    EXPECT_EQ(p->GetSortValue(7), 30);

    // Seen by the acting force: the loyalty column is its own.
    GetGameProgress().AddForceToTurnOrder(force);
    CString text;
    // Before a force was acting the same column gave -2. Now his own force is looking and the
    // value is 256, one below the ruler's 257.
    EXPECT_EQ(p->GetParam(82), 256);
    p->GetParamText(82, text);
    EXPECT_EQ(std::string(text), "---");
    EXPECT_EQ(ruler->GetParam(82), 257);
    // The turn order is shared game state, so it is emptied before other tests ask who is acting.
    GetGameProgress().ClearForceTurnOrder();

    // With a title that the lookup knows, the force column shows the title's name in place of the
    // ruler's.
    force->SetStateTitleIndex(2);
    p->GetParamText(15, text);
    EXPECT_EQ(std::string(text), "蜀");
    SetStateTitleNameLookup(nullptr);
}

TEST_F(PersonDataTest, ParametersOfAPersonWithoutForce)
{
    CPersonData* p = Officer(40, "徐", "庶", 50);
    p->SetStatusValue(kPersonFree);
    // Set for force 3 while the person has no force: the column of that force still shows it, cut
    // to 100, but the columns about his own force do not.
    p->SetLoyaltyByIndex(3, 180);
    struct Case {
        int id;
        int value;
        const char* text;
    };
    // Negative values are reasons for showing nothing, and the text depends on column and value
    // together: -2 gives an empty text in column 16, one dash in 23 and four in 83. Columns with
    // -3 show asterisks.
    const Case cases[] = {
        {15, -1, ""},
        {16, -2, ""},
        {17, -1, ""},
        {18, -1, ""},
        {23, -2, "－"},
        {81, -1, "---"},
        {83, -2, "－－－－"},
        {31 + 3, 100, "100"},
        {180, -1, "---"},
        {11, -1, "---"},
        {115, -2, "－－"},
        {119, -3, "＊＊＊＊"},
        {116, -3, "＊＊"},
        {117, -3, "＊＊"},
        {176, -3, "**"},
        {185, 0, ""},
    };
    for (const Case& c : cases) {
        CString text;
        EXPECT_EQ(p->GetParam(c.id), c.value) << c.id;
        p->GetParamText(c.id, text);
        EXPECT_EQ(std::string(text), c.text) << c.id;
    }
    // The largest int puts persons without a force last when sorting upwards, where the column's
    // own negative value would put them first.
    EXPECT_EQ(p->GetSortValue(16), 0x7FFFFFFF);
    EXPECT_EQ(p->GetSortValue(18), 0x7FFFFFFF);
    EXPECT_EQ(p->GetSortValue(90), 0x7FFFFFFF);

    p->SetStatusValue(kPersonCaptive);
    // A captive gives -1 where the free person gave -2, though both read as the same dashes.
    EXPECT_EQ(p->GetParam(83), -1);
    CString text;
    p->GetParamText(83, text);
    EXPECT_EQ(std::string(text), "－－－－");

    EXPECT_EQ(GetPersonByIndex(820)->GetParam(185), 1);

    // The assigned tactic of a person outside the acting force shows only
    // with option bit 0.
    p->SetAssignedTacticIndex(5);
    EXPECT_EQ(p->GetParam(115), -1) << "no formation row";
    const WORD options = GetGameProgress().GetVXOptions();
    // Clears bit 0 and leaves the other options as they are; the value changes from -1 to -2 and
    // the text hides the tactic. The saved options go back at the end.
    GetGameProgress().SetVXOptions(options & ~1);
    EXPECT_EQ(p->GetParam(115), -2);
    p->GetParamText(115, text);
    EXPECT_EQ(std::string(text), "＊＊");
    GetGameProgress().SetVXOptions(options);
}

TEST_F(PersonDataTest, AgeIsHiddenInModeOneAndForMarkedForces)
{
    const int saved = GetGameProgress().GetDayCount();
    GetGameProgress().SetDayCount(DateToDayCount(200, 1, 1));
    CPersonData* p = Officer(0, "A", "B", 1);
    p->SetBirthYear(180);
    CString text;
    // 200 - 180 + 1, with the year of birth counted as one.
    EXPECT_EQ(p->GetParam(10), 21);

    SetGameModeSource([] { return 1; });
    EXPECT_EQ(p->GetParam(10), -3);
    p->GetParamText(10, text);
    EXPECT_EQ(std::string(text), "**");
    // The mode must be back to normal here, or the checks below would see a hidden age without the
    // mark having any effect.
    SetGameModeSource(nullptr);

    CForceData* force = GetForceByIndex(0);
    force->SetRuler(p);
    TestMapObject unit(kGameDataUnit, 0);
    unit.corps = force;
    p->SetUnit(&unit);
    // The mark is on the force, and the person is reached through the unit, so unit and ruler have
    // to be set up before it.
    force->SetForceMarked(true);
    EXPECT_EQ(p->GetParam(10), -3);
    EXPECT_EQ(p->GetParam(83), -3) << "an officer of a marked force";
    // Being ruler is looked at before the mark in column 83, so the value turns from hidden to 78
    // while the force stays marked.
    p->SetStatusValue(kPersonRuler);
    EXPECT_EQ(p->GetParam(83), 78) << "a ruler shows before the mark";
    GetGameProgress().SetDayCount(saved);
}

TEST_F(PersonDataTest, CopyAndCompare)
{
    CPersonData* a = Officer(1, "A", "B", 10);
    a->SetLoyaltyByIndex(3, 1);
    TestMapObject item(kGameDataItem, 0);
    a->AddItemToList(&item);
    // Adding the same item again does nothing, as the count of 1 shows; a single removal below
    // therefore empties the list.
    a->AddItemToList(&item);
    EXPECT_EQ(a->CountItems(), 1);
    CPersonData b;
    // The copy lives outside the person table and takes the item list along with the fields.
    b.Assign(*a);
    EXPECT_FALSE(b.IsDifferentFrom(*a));
    EXPECT_EQ(b.CountItems(), 1);
    CItemList items;
    EXPECT_EQ(b.GetItems(items), 1);
    b.SetLoyaltyByIndex(3, 2);
    EXPECT_TRUE(b.IsDifferentFrom(*a));
    // Made equal again first, so that the courtesy name is the single difference tested next.
    b.Assign(*a);
    b.SetCourtesyName("X");
    EXPECT_TRUE(b.IsDifferentFrom(*a));
    a->RemoveItemFromList(&item);
    EXPECT_EQ(a->CountItems(), 0);
}

TEST_F(PersonDataTest, ChildrenAndParent)
{
    CPersonData* parent = Officer(100, "A", "B", 1);
    Officer(101, "C", "D", 2)->SetParentIndex(100);
    Officer(102, "E", "F", 3)->SetParentIndex(100);
    GetPersonByIndex(103)->SetParentIndex(100); // a dormant record still names its parent
    EXPECT_EQ(parent->CountChildren(), 3);
    EXPECT_EQ(GetPersonByIndex(101)->GetParent(), parent);
    EXPECT_EQ(parent->GetParent(), nullptr);
    // 1030 is an accepted parent number, as the scenario test shows, but the table has no such
    // slot, so there is a number and no parent.
    parent->SetParentIndex(1030);
    EXPECT_EQ(parent->GetParent(), nullptr) << "outside the table";
}

} // namespace

namespace {

TEST_F(PersonDataTest, CompatibilityDistanceOnTheCircle)
{
    CPersonData* a = Officer(0, "A", "B", 1);
    CPersonData* b = Officer(1, "C", "D", 2);
    // The distance is the shorter way round a circle of 150, limited to 50. From 0 to 149 it is 1,
    // from 0 to 110 it is 40, and from 0 to 75 the 75 steps are cut to 50.
    const int cases[][3] = {{0, 149, 1}, {0, 75, 50}, {0, 76, 50}, {10, 40, 30}, {0, 110, 40}, {60, 60, 0}};
    for (const auto& c : cases) {
        a->SetCompatibility(c[0]);
        b->SetCompatibility(c[1]);
        EXPECT_EQ(a->GetCompatibilityDistance(b), c[2]) << c[0] << " " << c[1];
        EXPECT_EQ(b->GetCompatibilityDistance(a), c[2]);
    }
    // Without a usable partner the answer is the largest distance, as for two persons who get on
    // worst.
    EXPECT_EQ(a->GetCompatibilityDistance(nullptr), 50);
    EXPECT_EQ(a->GetCompatibilityDistance(GetPersonByIndex(5)), 50) << "a dormant person";
}

TEST_F(PersonDataTest, LoyaltyByIndexAndTowardForces)
{
    CPersonData* p = Officer(0, "A", "B", 1);
    // Adding and subtracting stop at the ends: 50 + 300 becomes 255, and 255 - 300 becomes 0.
    EXPECT_EQ(p->AddLoyaltyByIndex(3, 300), 255);
    EXPECT_EQ(p->SubLoyaltyByIndex(3, 300), 0);
    // Setting does not stop at the limit but keeps the low byte, so 0x1FF becomes 0xFF.
    EXPECT_EQ(p->SetLoyaltyByIndex(3, 0x1FF), 0xFF) << "the low byte";
    EXPECT_EQ(p->AddLoyaltyByIndex(50, 1), 0);
    EXPECT_EQ(p->GetLoyalty(), 0) << "no force";
    // With no force there is no byte to write, so the result is 0 and not 70.
    EXPECT_EQ(p->SetLoyalty(70), 0);

    CForceData* main = GetForceByIndex(8);
    CForceData* corps = GetForceByIndex(9);
    main->SetRuler(Officer(1, "C", "D", 2));
    corps->SetRuler(Officer(2, "E", "F", 3));
    // The person serves the corps, number 9, but loyalty is kept under the main force, so byte 8
    // is the one that changes.
    corps->SetMainForce(main);
    TestMapObject unit(kGameDataUnit, 0);
    unit.corps = corps;
    p->SetUnit(&unit);
    EXPECT_EQ(p->SetLoyalty(70), 70);
    EXPECT_EQ(p->GetLoyaltyByIndex(8), 70) << "the byte of the main force";
    // A corps stands for its main force here as well: 70 + 10 is read and written in byte 8.
    EXPECT_EQ(p->AddLoyaltyTo(10, corps), 80);
    EXPECT_EQ(p->SubLoyaltyTo(100, GetForceByIndex(20)), 0) << "an invalid force means his own";
    EXPECT_EQ(p->GetLoyaltyTo(GetForceByIndex(20)), 0);
    // Still at its default of 50, which shows that the call naming force 20 lowered the person's
    // own force instead.
    EXPECT_EQ(p->GetLoyaltyByIndex(20), 50);
}

TEST_F(PersonDataTest, ProficiencyGain)
{
    CPersonData* p = Officer(0, "A", "B", 1);
    EXPECT_EQ(p->GainHeihouProficiency(2, 10), 10);
    p->SetHeihouGroupMastered(2, true);
    // A mastered group learns three times as fast: 10 + 3 * 10 = 40. From 990 the same gain would
    // give 1020 and stops at 1000.
    EXPECT_EQ(p->GainHeihouProficiency(2, 10), 40);
    p->SetHeihouProficiency(2, 990);
    EXPECT_EQ(p->GainHeihouProficiency(2, 10), 1000);
    EXPECT_EQ(p->GainHeihouProficiency(9, 10), 0);
}

TEST_F(PersonDataTest, RelationsAndAgeOrder)
{
    const int saved = GetGameProgress().GetDayCount();
    GetGameProgress().SetDayCount(DateToDayCount(250, 1, 1));
    CPersonData* father = Officer(10, "曹", "操", 3);
    CPersonData* elder = Officer(11, "曹", "丕", 40);
    CPersonData* younger = Officer(12, "曹", "植", 41);
    father->SetBirthYear(155);
    elder->SetBirthYear(187);
    younger->SetBirthYear(192);
    elder->SetParentIndex(10);
    younger->SetParentIndex(10);
    father->SetFamilyId(7);
    elder->SetFamilyId(7);

    EXPECT_TRUE(father->IsParentOrChildOf(elder));
    EXPECT_TRUE(elder->IsParentOrChildOf(father));
    EXPECT_FALSE(elder->IsParentOrChildOf(younger));
    EXPECT_TRUE(elder->IsSibling(younger));
    // Neither of the two has a parent. Both hold -1, so comparing the numbers alone would make
    // them siblings; the family check below meets the same case.
    EXPECT_FALSE(father->IsSibling(GetPersonByIndex(40))) << "-1 parents are not siblings";
    EXPECT_TRUE(father->IsSameFamily(elder));
    EXPECT_FALSE(younger->IsSameFamily(GetPersonByIndex(40)));
    // Elder goes by year of birth among relatives: 187 comes before 192. A father counts as an
    // elder relative too.
    EXPECT_TRUE(elder->IsElderRelative(younger));
    EXPECT_FALSE(younger->IsElderRelative(elder));
    EXPECT_TRUE(younger->IsYoungerRelative(elder));
    EXPECT_TRUE(father->IsElderRelative(elder));
    EXPECT_EQ(father->CountChildren(), 2);

    younger->SetSurnameGroup(-1);
    elder->SetSurnameGroup(4);
    // Takes over group 4, held by a brother of the same family name. The person below shares
    // neither parent nor name with somebody who has a group, and stays without one.
    younger->AssignSurnameGroup();
    EXPECT_EQ(younger->GetSurnameGroup(), 4);
    Officer(13, "夏", "侯", 9)->AssignSurnameGroup();
    EXPECT_EQ(GetPersonByIndex(13)->GetSurnameGroup(), -1);

    // In the year 250 a birth in 236 gives age 15, the youngest fit for service, and 237 gives 14.
    // At the other end 161 gives 90, still accepted, and 160 gives 91, which fails both tests.
    const int ages[][3] = {{236, 1, 1}, {235, 1, 1}, {237, 0, 1}, {161, 1, 1}, {160, 0, 0}};
    for (const auto& a : ages) {
        younger->SetBirthYear(a[0]);
        EXPECT_EQ(younger->IsOfServiceAge(), a[1] == 1) << a[0];
        EXPECT_EQ(younger->IsNotTooOld(), a[2] == 1) << a[0];
    }
    SetGameModeSource([] { return 1; });
    // The last birth year tried, 160, is still set, so he is 91. In mode 1 he is of service age
    // all the same.
    EXPECT_TRUE(younger->IsOfServiceAge());
    SetGameModeSource(nullptr);
    GetGameProgress().SetDayCount(saved);

    // The class follows the person number, whoever holds it: the same record is renumbered for
    // each case, and number 2 belongs to no class.
    const int classes[][2] = {{3, 1}, {66, 1}, {61, 2}, {74, 3}, {530, 4}, {2, 0}};
    for (const auto& c : classes) {
        younger->SetPersonNumber(c[0]);
        EXPECT_EQ(younger->GetHistoricalClass(), c[1]) << c[0];
    }
}

TEST_F(PersonDataTest, RulerTestsAndStrategistLoss)
{
    CPersonData* ruler = Officer(0, "A", "B", 1);
    ruler->SetStatusValue(kPersonRuler);
    CForceData* force = GetForceByIndex(3);
    force->SetRuler(ruler);
    force->SetKanshakuIndex(0);
    TestMapObject unit(kGameDataUnit, 0);
    unit.corps = force;
    ruler->SetUnit(&unit);

    EXPECT_TRUE(ruler->IsRulerOfTopRank());
    // -1 means no rank, and the ruler does not match it; his force has rank 0, the top one.
    EXPECT_FALSE(ruler->IsRulerOfRank(-1));
    EXPECT_FALSE(ruler->IsRulerOfRank(1));
    force->SetCoalitionLeader(true);
    EXPECT_FALSE(ruler->IsRulerOfCoalitionLeader()) << "no coalition runs";
    // The leader flag has been set since above, but it counts only while the coalition counter is
    // not zero. The counter is put back to 0 afterwards because it belongs to the world header.
    GetWorldHeader().coalitionCounter = 3;
    EXPECT_TRUE(ruler->IsRulerOfCoalitionLeader());
    EXPECT_FALSE(ruler->IsRulerOfCoalitionTarget());
    GetWorldHeader().coalitionCounter = 0;

    CPersonData* strategist = Officer(1, "C", "D", 2);
    strategist->SetUnit(&unit);
    // SetStatusValue is used to prepare the person, while SetStatus below also keeps the force's
    // strategist post in step. The unit is set first because it is what ties the person to the
    // force.
    strategist->SetStatusValue(kPersonStrategist);
    force->SetStrategist(strategist);
    // Setting the status he already has must not cost him the post; the change to officer after it
    // does.
    strategist->SetStatus(kPersonStrategist, nullptr);
    EXPECT_EQ(force->GetStrategist(), strategist);
    strategist->SetStatus(kPersonOfficer, nullptr);
    EXPECT_EQ(force->GetStrategist(), nullptr);
    EXPECT_EQ(strategist->GetStatus(), kPersonOfficer);

    EXPECT_TRUE(force->IsCorpsOf(ruler));
    EXPECT_TRUE(force->IsOwnerOf(&unit));
    // Slot 7 was never given a unit, so no force owns the person.
    EXPECT_FALSE(force->IsOwnerOf(GetPersonByIndex(7)));
    EXPECT_TRUE(strategist->IsInSameForceAsObject(&unit));
    EXPECT_FALSE(force->IsRulerSpecial());
    // The force asks its ruler's record each time, so changing the ruler's number, and then his
    // family name, changes the answers without a call on the force.
    ruler->SetPersonNumber(520);
    EXPECT_TRUE(force->IsRulerSpecial());
    EXPECT_FALSE(force->IsRulerOfFamily());
    ruler->SetFamilyName("劉");
    EXPECT_TRUE(force->IsRulerOfFamily());
}

} // namespace
