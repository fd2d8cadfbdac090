/*
 * Checks what items, title, rank and health do to a person's abilities, troop limit, grade,
 * loyalty, tactics and texts. Reference records are built as byte forms and read through
 * ReadScenario into the shared tables, where a person reaches them by index. The fixture puts a
 * ruler and an officer of force 3 in one unit and joins the records through the store's links.
 * Abilities are stored results, so a test has to ask for a recompute before it reads them; limits,
 * grades and texts follow a change without one.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/PersonFixtures.h"
#include "world/records/ByteCursor.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/KanshakuData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/store/PersonTable.h"
#include "world/store/ReferenceTables.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldStore.h"

namespace {

// A 32-bit lead and 16-bit words, as the rank, title and item forms are laid.
std::vector<BYTE> Form(size_t size, std::initializer_list<int> words, DWORD lead, bool withLead = true)
{
    // The vector starts zeroed, so a form may list fewer words than its size holds and the rest
    // reads as 0.
    std::vector<BYTE> bytes(size);
    ByteCursor out(bytes.data(), bytes.size());
    if (withLead)
        WriteUInt32(out, lead);
    for (int w : words)
        WriteUInt16(out, static_cast<DWORD>(w));
    EXPECT_FALSE(out.Overrun());
    return bytes;
}

template <class Record> Record* Read(Record* record, int index, const std::vector<BYTE>& bytes)
{
    ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
    record->ReadScenario(in, index);
    EXPECT_FALSE(in.Overrun());
    return record;
}

// A ruler and an officer of one force, the reference records they use, and
// the store's links between them.
class PersonItemsTitlesTest : public ::testing::Test {
protected:
    ScopedForcePersonTables tables;
    FakeMessageBanks banks;
    TestMapObject unit {kGameDataUnit, 0};
    CForceData* force = nullptr;
    CPersonData* ruler = nullptr;
    CPersonData* officer = nullptr;

    void SetUp() override
    {
        ClearReferenceTables();
        // Records the tests take as never read, whatever ran before.
        GetShakuiByIndex(5)->SetIndex(-1);
        // With index -1 a record counts as absent: title 5 and rank 8 can still be assigned, but
        // their holder gets the values of having none.
        GetKanshakuByIndex(8)->SetIndex(-1);
        InstallStoreReferenceLinks();
        ruler = Person(0, "劉", "備", kPersonRuler);
        officer = Person(1, "關", "羽", kPersonOfficer);
        force = GetForceByIndex(3);
        force->SetRuler(ruler);
        unit.corps = force;
    }
    void TearDown() override
    {
        // The links and the name lookup go before the tables are emptied, so the next test does
        // not inherit them.
        SetReferenceLinks(nullptr);
        SetStateTitleNameLookup(nullptr);
        ClearReferenceTables();
    }
    // Puts the person in the fixture's unit and so in force 3; a test that wants someone elsewhere
    // has to call SetUnit again afterwards.
    CPersonData* Person(int index, const char* family, const char* given, int status)
    {
        CPersonData* p = GetPersonByIndex(index);
        p->SetStatusValue(status);
        p->SetFamilyName(family);
        p->SetGivenName(given);
        p->SetUnit(&unit);
        return p;
    }
    // Title index: troop limit, grade, bonus abilities (bit 0 leadership ..
    // bit 3 politics) and bonus amount; its name from the banks.
    static CShakuiData* Title(int index, DWORD troops, int grade, int bits, int amount)
    {
        return Read(
            GetShakuiByIndex(index), index, Form(kShakuiFormSize, {index, 0, 0, 8, grade, bits, amount}, troops));
    }
    // Item index of a kind with a bonus and a granted tactic (-1 none).
    static CItemData* Item(int index, int kind, int bonus, int tactic = -1)
    {
        // Item forms have no lead, so the 0 passed for it is not written. A negative tactic
        // becomes 0xFFFF, the 16-bit form of none.
        return Read(GetItemByIndex(index), index,
            Form(kItemScenarioFormSize,
                {index, 0, 0, 0, kind, 1, bonus, tactic < 0 ? 0xFFFF : tactic, 0xFFFF, 1, 0xFFFF}, 0, false));
    }
};

// Each point of health takes a tenth off the base ability, the result is held at 1 or more, and
// the bonuses are added last. With health 3, war is 60 x 7 / 10 = 42, plus 8 from the better war
// item, which makes 50.
TEST_F(PersonItemsTitlesTest, AbilitiesTakeHealthItemsAndTitle)
{
    for (int i = 0; i < 4; ++i)
        officer->SetBaseAbility(i, 50 + 10 * i); // leadership 50, war 60, intelligence 70, politics 80
    officer->SetHealth(3);
    officer->SetShakui(4);
    Title(4, 12000, 31, 0x5, 6); // leadership and intelligence + 6

    // War items with bonuses 5 and 8 give the larger; a horse (kind 0) has
    // no ability class.
    CItemData* sword = Item(0, 1, 5);
    CItemData* spear = Item(1, 1, 8);
    CItemData* horse = Item(2, 0, 9);
    sword->GiveTo(officer, FALSE);
    spear->GiveTo(officer, FALSE);
    horse->GiveTo(officer, TRUE); // the store's links recompute on the last

    EXPECT_EQ(officer->GetItemAbilityBonus(kAbilityWar), 8);
    EXPECT_EQ(officer->GetAbility(kAbilityLeadership), 35 + 6);
    EXPECT_EQ(officer->GetAbility(kAbilityWar), 42 + 8);
    EXPECT_EQ(officer->GetAbility(kAbilityIntelligence), 49 + 6);
    EXPECT_EQ(officer->GetAbility(kAbilityPolitics), 56);

    spear->GiveTo(ruler, TRUE);
    EXPECT_EQ(officer->GetAbility(kAbilityWar), 42 + 5) << "the giver is recomputed when asked";

    officer->SetShakui(-1, true);
    EXPECT_EQ(officer->GetAbility(kAbilityLeadership), 35) << "the title's bonus went with it";
    officer->SetHealth(12);
    EXPECT_EQ(officer->GetAbility(kAbilityLeadership), 35) << "not asked to recompute";
    // 99 is a marker that a recompute would overwrite: it survives the repeated health 12 and is
    // gone once 13 brings a real change.
    officer->SetAbility(kAbilityLeadership, 99);
    officer->SetHealth(12, true);
    EXPECT_EQ(officer->GetAbility(kAbilityLeadership), 99) << "an unchanged value recomputes nothing";
    // At health 13 the loss exceeds the whole ability, so both values are held at 1; war then adds
    // the sword's 5 and gives 6.
    officer->SetHealth(13, true);
    EXPECT_EQ(officer->GetAbility(kAbilityLeadership), 1) << "never below 1 before the bonuses";
    EXPECT_EQ(officer->GetAbility(kAbilityWar), 1 + 5);

    EXPECT_TRUE(officer->HasItemIndex(2));
    EXPECT_FALSE(officer->HasItemIndex(1));
    EXPECT_FALSE(officer->HasItemIndex(-1));
    EXPECT_TRUE(officer->HasItemOfKind(0));
    EXPECT_FALSE(officer->HasItemOfKind(5));
}

// An officer's troop limit comes from his title, a ruler's from the rank of his force. Parameters
// 84 and 85 answer the limit and the grade, and both are -1 for a free person.
TEST_F(PersonItemsTitlesTest, TroopLimitAndGrade)
{
    struct Case {
        const char* name;
        CPersonData* person;
        int maxTroops;
        int grade;
    };
    Title(4, 12000, 31, 0, 0);
    CKanshakuData* rank = Read(GetKanshakuByIndex(2), 2, Form(kKanshakuFormSize, {2, 0, 0, 5, 40}, 30000));
    force->SetKanshakuIndex(8); // no record read for rank 8

    officer->SetShakui(4);
    const Case withRecords[] = {{"officer with a title", officer, 12000, 31}, {"ruler without rank", ruler, 20000, 37}};
    for (const Case& c : withRecords) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.person->GetMaxTroops(), c.maxTroops);
        EXPECT_EQ(c.person->GetParam(84), c.maxTroops);
        EXPECT_EQ(c.person->GetParam(85), c.grade);
    }

    force->SetKanshakuIndex(2);
    EXPECT_EQ(force->GetKanshakuData(), rank);
    EXPECT_EQ(force->GetKanshakuValue(), 5) << "the loyalty value";
    EXPECT_EQ(ruler->GetMaxTroops(), 30000);
    officer->SetShakui(5); // no record read for title 5
    EXPECT_EQ(officer->GetMaxTroops(), 10000);
    EXPECT_EQ(officer->GetParam(85), 1);
    officer->SetStatusValue(kPersonFree);
    EXPECT_EQ(officer->GetParam(84), -1);
    EXPECT_EQ(officer->GetParam(85), -1);
}

// The gift is the fourth word of the rank form, here 7: 60 becomes 67, and 250 stops at 255
// instead of 257. Persons are matched by the force of their unit, and the loyalty that changes is
// the one toward that force.
TEST_F(PersonItemsTitlesTest, RankLoyaltyGoesToEveryPersonButTheRuler)
{
    Read(GetKanshakuByIndex(2), 2, Form(kKanshakuFormSize, {2, 0, 0, 7, 40}, 30000));
    Read(GetKanshakuByIndex(3), 3, Form(kKanshakuFormSize, {3, 0, 0, 0, 40}, 30000));
    TestMapObject elsewhere(kGameDataUnit, 1);
    elsewhere.corps = GetForceByIndex(4);
    CPersonData* otherRuler = Person(5, "曹", "操", kPersonRuler);
    otherRuler->SetUnit(&elsewhere);
    GetForceByIndex(4)->SetRuler(otherRuler);
    CPersonData* outsider = Person(6, "張", "遼", kPersonOfficer);
    outsider->SetUnit(&elsewhere);
    for (CPersonData* p : {ruler, officer, outsider})
        p->SetLoyaltyByIndex(3, 60);
    officer->SetLoyaltyByIndex(4, 60);
    outsider->SetLoyaltyByIndex(4, 60);
    CPersonData* loyal = Person(7, "趙", "雲", kPersonOfficer);
    loyal->SetLoyaltyByIndex(3, 250);

    // The rank worth 0 is granted first, while the officer still stands at 60, so the later 67
    // comes from rank 2 alone.
    force->SetKanshakuIndex(3);
    force->GrantRankLoyalty();
    EXPECT_EQ(officer->GetLoyalty(), 60) << "a rank value of 0 gives nothing";

    force->SetKanshakuIndex(2);
    force->GrantRankLoyalty();
    EXPECT_EQ(officer->GetLoyalty(), 67);
    EXPECT_EQ(loyal->GetLoyalty(), 255) << "loyalty stops at 255";
    EXPECT_EQ(ruler->GetLoyaltyByIndex(3), 60) << "not the ruler";
    EXPECT_EQ(outsider->GetLoyaltyByIndex(4), 60) << "not another force's persons";
    EXPECT_EQ(officer->GetLoyaltyByIndex(4), 60) << "only toward his own force";
}

// A tactic is usable when the person has learned it, when his force has it or when an item he
// holds grants it. Its parameter is 2 when learned and 1 for the other two sources. The item
// granting tactic 9 is given to nobody, so 9 stays at 0.
TEST_F(PersonItemsTitlesTest, TacticsGrantedByItems)
{
    Item(0, 4, 1, 7);
    Item(1, 4, 1, 9);
    GetItemByIndex(0)->GiveTo(officer, FALSE);
    officer->SetLearnedHeihou(2, true);
    force->SetHeihou(3, true);

    struct Case {
        int tactic;
        int value;
        const char* text;
    };
    for (const Case c : {Case {2, 2, "○"}, Case {3, 1, "△"}, Case {7, 1, "△"}, Case {9, 0, ""}}) {
        CString text;
        EXPECT_EQ(officer->GetParam(121 + c.tactic), c.value) << c.tactic;
        officer->GetParamText(121 + c.tactic, text);
        EXPECT_EQ(std::string(text), c.text) << c.tactic;
    }
    EXPECT_EQ(officer->CountUsableHeihou(), 3);
    EXPECT_EQ(officer->GetParam(162), 3);
    // Tactic 41 would fall on parameter 121 + 41 = 162, which holds the count read above, and it
    // is refused.
    EXPECT_FALSE(officer->CanUseHeihouIndex(41));
    EXPECT_FALSE(ruler->CanUseHeihouIndex(7)) << "the item is the officer's";
}

TEST_F(PersonItemsTitlesTest, TitleTexts)
{
    banks.messages[5065 + 2 * 4] = "將軍"; // title names are messages 5065 + 2 x index
    banks.messages[5065 + 2 * 6] = "校尉";
    Title(4, 12000, 31, 0, 0);
    Title(6, 8000, 10, 0, 0);

    struct Case {
        int title;
        const char* text83;
        const char* text177;
        const char* text178;
    };
    // Title 4 fills all three parameters, while title 6 leaves 177 empty and still fills 178.
    // Title 5 has no record and -1 is no title, so both give empty texts.
    const Case cases[] = {
        {4, "將軍", "\x1b[4b將軍\x1b[b‧\x1b[1b關羽\x1b[b", "\x1b[4b將軍\x1b[b‧\x1b[1b關羽\x1b[b"},
        {6, "校尉", "", "\x1b[4b校尉\x1b[b‧\x1b[1b關羽\x1b[b"},
        {5, "", "", ""},
        {-1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        officer->SetShakui(c.title);
        // One string serves the three calls, so for title 6 the empty 177 also shows that
        // GetParamText clears what parameter 83 left in it.
        CString text;
        officer->GetParamText(83, text);
        EXPECT_EQ(std::string(text), c.text83);
        officer->GetParamText(177, text);
        EXPECT_EQ(std::string(text), c.text177);
        officer->GetParamText(178, text);
        EXPECT_EQ(std::string(text), c.text178);
    }
}

} // namespace
