/*
 * Checks the force records: a main force and the corps that hang on it, seen through accessors,
 * parameter columns, the save and scenario forms, and counts over the person and map tables.
 * Records refer to each other through table slots, so the tests first fill persons and then the
 * forces they lead, mostly with the two fixture helpers. A corps passes many questions on to its
 * main force, so a value set on one record is often read back through the other. The turn order
 * and the title lookup are global, and tests that set them clear them at the end.
 */
#include "world/records/ForceData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/PersonFixtures.h"
#include "tests/support/WorldFixtures.h"
#include "world/records/ByteCursor.h"
#include "world/records/EnumTexts.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/KanshakuData.h"
#include "world/records/PersonData.h"
#include "world/store/PersonTable.h"
#include "world/store/ReferenceTables.h"
#include "world/store/WorldStore.h"

namespace {

// The tables and message texts belong to one test at a time. The helpers write straight into table
// slots, so using an index twice in a test means the same record.
class ForceDataTest : public ::testing::Test {
protected:
    ScopedForcePersonTables tables;
    FakeMessageBanks banks;

    // A person of the table, valid, with a name and a person number.
    static CPersonData* Person(int index, const char* family, const char* given, int number)
    {
        // The record is filled in place and stays the table's. Tests that need a ruler, captive or
        // free person change the status afterwards.
        CPersonData* p = GetPersonByIndex(index);
        p->SetStatusValue(kPersonOfficer);
        p->SetFamilyName(family);
        p->SetGivenName(given);
        p->SetPersonNumber(number);
        return p;
    }
    // A valid force slot led by the person, a corps of main when given.
    static CForceData* Force(int index, CPersonData* leader, CForceData* main = nullptr)
    {
        CForceData* f = GetForceByIndex(index);
        f->SetRuler(leader);
        // Without a main force given, the slot stays its own main force, which is how a cleared
        // slot starts.
        if (main)
            f->SetMainForce(main);
        return f;
    }
};

std::vector<BYTE> SaveOf(const CForceData& force)
{
    // Eight spare bytes let a record that writes too much move the cursor past the form size and
    // fail the check, where an exact buffer would stop it. The 0xEE fill keeps a skipped byte from
    // passing as a written zero. The spare bytes are dropped before returning.
    std::vector<BYTE> bytes(CForceData::kSaveFormSize + 8, 0xEE);
    ByteCursor cursor(bytes.data(), bytes.size());
    force.SaveState(cursor);
    EXPECT_EQ(cursor.Offset(), static_cast<size_t>(CForceData::kSaveFormSize));
    bytes.resize(CForceData::kSaveFormSize);
    return bytes;
}

TEST_F(ForceDataTest, ClearedSlotIsEmptyAndHoldsTheResetState)
{
    CForceData* f = GetForceByIndex(7);
    EXPECT_EQ(f->GetKind(), kGameDataForce);
    EXPECT_FALSE(f->IsValid()) << "no leader: an empty slot even with kind and index";
    EXPECT_TRUE(f->IsDormant());
    EXPECT_EQ(f->GetStateTitleIndex(), -1);
    EXPECT_EQ(f->GetKanshakuIndex(), 8);
    // Bits 8 to 11 hold the player number, so 0xF00 is number 15 with every other flag clear.
    EXPECT_EQ(f->GetFlagWord(), 0xF00u);
    EXPECT_EQ(f->GetPlayerNumber(), 15);
    EXPECT_EQ(f->GetMainForce(), f);
    EXPECT_EQ(f->GetTargetId(), 0xFFFFFFFFu);
    EXPECT_EQ(f->GetLinkTargetId(), 0xFFFFFFFFu);
    // Friendship starts in the middle of its range of 0 to 100, not at 0.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(f->GetFriendshipByIndex(i), 50);
    EXPECT_EQ(f->GetFirstHeihouIndex(), -1);
    f->SetRuler(GetPersonByIndex(1));
    EXPECT_TRUE(f->IsValid());
    // The leader alone made the slot valid, and Clear takes him away again.
    f->Clear();
    EXPECT_FALSE(f->IsValid());
}

TEST_F(ForceDataTest, CorpsForwardsWholeForceQuestionsButKeepsItsOwnTreasury)
{
    CPersonData* ruler = Person(10, "曹", "操", 3);
    CPersonData* commander = Person(11, "夏", "侯", 4);
    CForceData* main = Force(2, ruler);
    CForceData* corps = Force(3, commander, main);
    // Whole-force values are set on the main force only, so reading them through the corps shows
    // that the question was passed on. Funds and provisions get different amounts in the two
    // records, to show which one answers.
    main->SetPrestige(300);
    main->SetStateTitleIndex(4);
    main->SetKanshakuIndex(2);
    main->SetColor(6);
    main->SetFriendshipByIndex(9, 77);
    main->SetCoalitionLeader(true);
    main->SetIndexedFlag(14, true);
    main->SetHeihou(40, true);
    main->SetFunds(500);
    main->SetProvisions(600);
    corps->SetFunds(10);
    corps->SetProvisions(20);
    corps->SetPolicy(2);

    EXPECT_FALSE(corps->IsMainForce());
    EXPECT_EQ(corps->GetRuler(), ruler);
    EXPECT_EQ(corps->GetLeader(), commander);
    EXPECT_EQ(corps->GetPrestige(), 300);
    EXPECT_EQ(corps->GetStateTitleIndex(), 4);
    EXPECT_TRUE(corps->HasRegionalTitle());
    EXPECT_EQ(corps->GetKanshakuIndex(), 2);
    EXPECT_EQ(corps->GetColor(), 6);
    EXPECT_EQ(corps->GetFriendshipByIndex(9), 77);
    EXPECT_TRUE(corps->IsCoalitionLeader());
    // Only the leader flag was set; leading is enough to count as being in the coalition.
    EXPECT_TRUE(corps->IsInCoalition());
    EXPECT_TRUE(corps->HasIndexedFlag(14));
    EXPECT_TRUE(corps->HasHeihou(40));
    EXPECT_EQ(corps->GetFunds(), 10);
    EXPECT_EQ(corps->GetProvisions(), 20);
    EXPECT_EQ(corps->GetPolicy(), 2);
    EXPECT_EQ(main->GetPolicy(), 0);
    main->SetPolicy(3);
    EXPECT_EQ(main->GetPolicy(), 0) << "a main force keeps no policy";
    // The whole treasury is the main force plus its corps, whichever record is asked: 500 + 10 for
    // funds, 600 + 20 for provisions.
    EXPECT_EQ(corps->GetWholeFunds(), 510);
    EXPECT_EQ(main->GetWholeProvisions(), 620);
    EXPECT_EQ(corps->CountCorpsRecords(), 2);
    EXPECT_TRUE(corps->IsSameMainForce(main));

    // The corps drops the write, and its getter asks the main force, which has no strategist yet.
    // Once the main force has one, the corps reports him.
    corps->SetStrategist(commander);
    EXPECT_EQ(corps->GetStrategist(), nullptr) << "only a main force keeps a strategist";
    main->SetStrategist(commander);
    EXPECT_EQ(corps->GetStrategist(), commander);
    EXPECT_EQ(std::string(corps->GetStrategistName()), "夏侯");
}

TEST_F(ForceDataTest, TreasuryStaysInRange)
{
    CForceData* f = Force(0, Person(0, "A", "B", 1));
    struct Case {
        const char* what;
        // A member pointer lets one loop run setters and subtractors alike; each returns the
        // amount left in the treasury.
        int (CForceData::*op)(int);
        int start;
        int n;
        int expected;
    };
    const Case cases[] = {
        {"set below 0", &CForceData::SetFunds, 5, -5, 0},
        {"set above the cap", &CForceData::SetFunds, 5, 2000000, 1000000},
        {"sub floors at 0", &CForceData::SubFunds, 30, 50, 0},
        {"sub of a negative amount changes nothing", &CForceData::SubFunds, 30, -50, 30},
        {"provisions set above the cap", &CForceData::SetProvisions, 0, 1000001, 1000000},
        {"provisions sub", &CForceData::SubProvisions, 100, 40, 60},
    };
    for (const Case& c : cases) {
        // Both treasuries start from the same amount, so a row need not say which of them its
        // method works on.
        f->SetFunds(c.start);
        f->SetProvisions(c.start);
        EXPECT_EQ((f->*c.op)(c.n), c.expected) << c.what;
    }
    f->SetFunds(999990);
    EXPECT_EQ(f->AddFunds(100), 1000000);
    EXPECT_EQ(f->AddFunds(-100), 1000000) << "a negative amount adds nothing";
    f->SetProvisions(10);
    // 10 + 100 would be 110; the limit passed in applies here, far below the general one of
    // 1000000.
    EXPECT_EQ(f->AddProvisions(100, 50), 50) << "the caller's cap";
    f->SetBasePrestige(990);
    // Base prestige keeps to 0 to 1000, so 990 + 50 stops at 1000.
    EXPECT_EQ(f->AddBasePrestige(50), 1000);
    EXPECT_EQ(f->SubBasePrestige(2000), 0);
}

TEST_F(ForceDataTest, FlagAccessorsKeepToTheirBits)
{
    CForceData* main = Force(0, Person(0, "A", "B", 1));
    CForceData* corps = Force(1, Person(1, "C", "D", 2), main);
    main->SetPlayerControlled(true);
    main->SetPlayerNumber(3);
    EXPECT_TRUE(corps->IsPlayerForce());
    EXPECT_FALSE(corps->IsPlayerCorps()) << "corps are delegated";
    // 0x300 is player number 3 in bits 8 to 11 and 0x001 is player control. Giving up control
    // below also resets the number to 15, which brings the word back to 0xF00.
    EXPECT_EQ(main->GetFlagWord(), 0x301u);
    main->SetPlayerControlled(false);
    EXPECT_EQ(main->GetPlayerNumber(), 15);

    // Valid indexed flags are 0 to 14. The bad numbers go in through the corps, and the unchanged
    // word of the main force shows that none of them was turned into a shift.
    for (int n : {-1, 15, 40}) {
        corps->SetIndexedFlag(n, true);
        EXPECT_FALSE(corps->HasIndexedFlag(n)) << n;
    }
    EXPECT_EQ(main->GetFlagWord(), 0xF00u) << "out-of-range indexed flags write nothing";
    // Ending flag n is bit 13 + n and indexed flag n is bit 16 + n. 0x2000 << 4 is bit 17, so it
    // reads as ending flag 4 and as indexed flag 1; setting a flag in one range can change the
    // other.
    main->SetFlagBits(0x2000u << 4, true);
    EXPECT_TRUE(main->HasEndingFlag(4));
    EXPECT_TRUE(main->HasIndexedFlag(1)) << "bits 16 and 17 are shared by the two ranges";
    EXPECT_FALSE(main->HasEndingFlag(5));

    struct Coalition {
        bool member, leader, target;
        int state;
        const char* text;
    };
    // Target outranks leader, and leader outranks member: the last row has all three flags and
    // shows state 1. The flags are set through the corps and the state is read from the main
    // force.
    const Coalition coalitions[] = {
        {false, false, false, 0, ""},
        {true, false, false, 2, "○"},
        {true, true, false, 3, "◎"},
        {true, true, true, 1, "×"},
    };
    for (const Coalition& c : coalitions) {
        corps->SetCoalitionMember(c.member);
        corps->SetCoalitionLeader(c.leader);
        corps->SetCoalitionTarget(c.target);
        EXPECT_EQ(main->GetCoalitionState(), c.state);
        EXPECT_STREQ(corps->GetCoalitionStateName(), c.text);
    }
    // Tactics end at 40. The set is stored in six bytes, so 41 has a bit of its own and the setter
    // must refuse it by number.
    for (int n : {-1, 41}) {
        main->SetHeihou(n, true);
        EXPECT_FALSE(main->HasHeihou(n));
    }
    // An index outside the table reads as 0, not as the starting value 50.
    EXPECT_EQ(main->GetFriendshipByIndex(50), 0);
    EXPECT_EQ(main->GetFriendshipByIndex(-1), 0);
}

TEST_F(ForceDataTest, StateTitleNamesAndEmblems)
{
    // The lookup is a plain function pointer, so the lambda can capture nothing. It returns null
    // for titles it does not know.
    SetStateTitleNameLookup([](int n) -> const char* { return n == 9 ? "漢" : nullptr; });
    CForceData* f = Force(0, Person(0, "劉", "備", 5));
    EXPECT_EQ(std::string(f->GetName()), "劉備") << "without a title: the ruler's name";
    EXPECT_EQ(f->GetStateTitleEmblem(), -1);
    f->SetStateTitleIndex(9);
    EXPECT_TRUE(f->HasTitleNine());
    EXPECT_EQ(std::string(f->GetName()), "漢");
    EXPECT_EQ(f->GetStateTitleEmblem(), 49);
    f->SetStateTitleIndex(19);
    EXPECT_EQ(f->GetStateTitleEmblem(), 185);
    // Titles end at 19. A number outside is stored as none, so the earlier title does not survive
    // a bad call.
    f->SetStateTitleIndex(20);
    EXPECT_EQ(f->GetStateTitleIndex(), -1);
    // The lookup outlives the test, and a title name left in it would change force names in later
    // tests.
    SetStateTitleNameLookup(nullptr);
}

TEST_F(ForceDataTest, SaveFormRoundTripsByteForByte)
{
    CForceData* main = Force(2, Person(10, "A", "B", 1));
    CForceData* f = Force(4, Person(12, "C", "D", 2), main);
    f->SetFunds(123456);
    f->SetProvisions(654321);
    f->SetTargetId(MakeTypedGameDataId(kGameDataCity, 17));
    f->SetFlagWord(0x0003A215u);
    f->SetReferencedForce(GetForceByIndex(9));
    // This has to be done on the corps, which accepts a policy; the copy below carries it along,
    // whereas a main force would ignore the call.
    f->SetPolicy(3);
    // The corps' own copies of the main-force fields travel in its record.
    CForceData standalone;
    // Setting these fields on a corps would change its main force instead. The copy therefore
    // becomes its own main force while they are written and is hung under main again before it is
    // saved, so its own copies differ from main's.
    standalone.CopyFrom(*f);
    standalone.SetMainForce(&standalone);
    standalone.SetSpareWord(0xA1B2C3D4u); // not part of a copy
    standalone.SetBasePrestige(777);
    standalone.SetKanshakuIndex(5);
    standalone.SetStateTitleIndex(13);
    standalone.SetColor(11);
    standalone.SetLinkedForce(GetForceByIndex(7));
    standalone.SetLinkTargetId(MakeTypedGameDataId(kGameDataUnit, 300));
    standalone.SetLinkTerm(12);
    for (int i = 0; i < 50; ++i)
        standalone.SetFriendshipByIndex(i, i * 2);
    for (int n : {0, 7, 8, 33, 40})
        standalone.SetHeihou(n, true);
    standalone.SetMainForce(main);

    const std::vector<BYTE> bytes = SaveOf(standalone);
    // Words are stored low byte first, so the spare word 0xA1B2C3D4 begins with 0xD4.
    EXPECT_EQ(bytes[0], 0xD4);
    // 777 is 0x309.
    EXPECT_EQ(bytes[24], 0x09) << "base prestige low byte";
    EXPECT_EQ(bytes[26], 12) << "leader person index";
    // The policy is the high half of the byte and the rank the low half.
    EXPECT_EQ(bytes[28], 0x35) << "rank 5, policy 3";
    EXPECT_EQ(bytes[29], 13);
    EXPECT_EQ(bytes[31], 2) << "main-force index";
    EXPECT_EQ(bytes[32], 9);
    EXPECT_EQ(bytes[33], 7);
    EXPECT_EQ(bytes[34], 12);
    EXPECT_EQ(bytes[35], 0);
    // One byte per force starts at offset 36, so force 49 is at 85 with 49 * 2 = 98.
    EXPECT_EQ(bytes[36 + 49], 98);
    // Tactic n is bit n % 8 of byte n / 8 from offset 86 on: 0x01 for tactic 0 plus 0x80 for
    // tactic 7. Tactic 8 already falls in the next byte.
    EXPECT_EQ(bytes[86], 0x81) << "tactics 0 and 7";

    CForceData* loaded = GetForceByIndex(20);
    ByteCursor cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded->LoadState(cursor, 20));
    EXPECT_EQ(cursor.Offset(), bytes.size());
    EXPECT_EQ(loaded->GetMainForce(), main);
    EXPECT_EQ(loaded->GetLeader(), GetPersonByIndex(12));
    EXPECT_EQ(loaded->GetReferencedForce(), GetForceByIndex(9));
    EXPECT_EQ(loaded->GetPolicy(), 3);
    EXPECT_EQ(loaded->GetSpareWord(), 0xA1B2C3D4u);
    // As a corps the record would answer with main's values. Standing alone for a moment it shows
    // what was loaded, and back under main it must save the same bytes again.
    loaded->SetMainForce(loaded);
    EXPECT_EQ(loaded->GetKanshakuIndex(), 5);
    EXPECT_EQ(loaded->GetLinkedForce(), GetForceByIndex(7));
    EXPECT_EQ(loaded->GetLinkTerm(), 12);
    EXPECT_EQ(loaded->GetFriendshipByIndex(49), 98);
    EXPECT_TRUE(loaded->HasHeihou(33));
    loaded->SetMainForce(main);
    EXPECT_EQ(SaveOf(*loaded), bytes);
}

TEST_F(ForceDataTest, TacticSetKeepsEveryStoredBit)
{
    // Bits above tactic 40 mean nothing to the game but are written back as
    // they were read; the set is the main force's.
    CForceData* main = Force(1, Person(1, "A", "B", 1));
    std::vector<BYTE> bytes = SaveOf(*main);
    // The third byte is tactic 20, as 16 + 4. The last byte sets bits 41 to 47 and leaves 40
    // clear.
    const BYTE stored[CHeihouBitSet::kByteCount] = {0x81, 0x00, 0x10, 0xFF, 0x00, 0xFE};
    std::memcpy(&bytes[86], stored, sizeof stored);
    // The record is loaded into slot 3, so index 3 makes it its own main force and its own tactic
    // set is the one read.
    bytes[31] = 3; // its own main force

    CForceData* loaded = GetForceByIndex(3);
    ByteCursor cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded->LoadState(cursor, 3));
    EXPECT_EQ(SaveOf(*loaded), bytes);
    // Only tactics 0 to 40 are counted: two bits from 0x81, one from 0x10 and eight from 0xFF make
    // 11. The seven bits of 0xFE lie above and do not count.
    EXPECT_EQ(loaded->GetHeihouSet().Count(), 11);
    EXPECT_TRUE(loaded->HasHeihou(20));
    EXPECT_FALSE(loaded->HasHeihou(41));
    EXPECT_EQ(loaded->GetFirstHeihouIndex(), 0);

    CForceData* corps = Force(4, Person(2, "C", "D", 2), loaded);
    EXPECT_FALSE(corps->GetHeihouSet().IsDifferentFrom(loaded->GetHeihouSet()));
    corps->SetHeihou(1, true);
    // Tactic 1 adds 0x02 to the loaded 0x81.
    EXPECT_EQ(loaded->GetHeihouSet().GetByte(0), 0x83) << "a corps changes its main force's set";
}

TEST_F(ForceDataTest, SaveFormEdgeValues)
{
    CForceData* f = Force(0, Person(0, "A", "B", 1));
    f->SetKanshakuIndex(-1);
    std::vector<BYTE> bytes = SaveOf(*f);
    EXPECT_EQ(bytes[28] & 0xF, 0xF) << "no rank is the nibble 0xF";
    EXPECT_EQ(bytes[29], 0xFF) << "no state title";
    EXPECT_EQ(bytes[32], 0xFF) << "no referenced force";

    struct Case {
        BYTE rankPolicy, title, main;
        int rank, policy, stateTitle;
        bool isMain;
    };
    // The first row has no rank, and its main index 0xFF names no record, so it stands alone. The
    // second has rank 9, policy 12 and title 20, all out of range, under the real force 3. The
    // third has the last rank, 8, and a main index of 60 beyond the 50 slots, so it stands alone
    // too. A policy that is in range is loaded even into a main force, although SetPolicy would
    // refuse it there.
    const Case cases[] = {
        {0x3F, 19, 0xFF, -1, 3, 19, true},
        {0xC9, 20, 3, -1, 0, -1, false},
        {0x08, 0xFF, 60, 8, 0, -1, true},
    };
    // Force 3 must be filled before the loop, because the second row names it as main force.
    Force(3, Person(3, "E", "F", 9));
    for (const Case& c : cases) {
        bytes[28] = c.rankPolicy;
        bytes[29] = c.title;
        bytes[31] = c.main;
        CForceData* r = GetForceByIndex(30);
        ByteCursor cursor(bytes.data(), bytes.size());
        ASSERT_TRUE(r->LoadState(cursor, 30));
        EXPECT_EQ(r->GetIndex(), 30);
        EXPECT_EQ(r->IsMainForce(), c.isMain);
        // For the second row this is what makes the getters read the loaded record and not force
        // 3.
        r->SetMainForce(r);
        EXPECT_EQ(r->GetKanshakuIndex(), c.rank);
        EXPECT_EQ(r->GetPolicy(), c.policy);
        EXPECT_EQ(r->GetStateTitleIndex(), c.stateTitle);
    }

    // Funds read through the setter; a cut body changes nothing.
    ByteCursor fundsField(bytes.data() + 4, 4);
    WriteUInt32(fundsField, 0x7FFFFFFF);
    CForceData* r = GetForceByIndex(31);
    ByteCursor full(bytes.data(), bytes.size());
    ASSERT_TRUE(r->LoadState(full, 31));
    EXPECT_EQ(r->GetFunds(), 1000000);
    // A known amount is set first, so the failed load can be seen to have stored nothing, even
    // though the funds come early in the record and were present in full.
    r->SetFunds(5);
    ByteCursor cut(bytes.data(), bytes.size() - 1);
    EXPECT_FALSE(r->LoadState(cut, 31));
    EXPECT_EQ(r->GetFunds(), 5);
    ByteCursor null;
    EXPECT_FALSE(r->LoadState(null, 31));
}

TEST_F(ForceDataTest, ScenarioFormReadsEveryField)
{
    // One byte more than the form lets the offset check below notice a field too many; the readers
    // are given exactly the form size.
    std::vector<BYTE> body(CForceData::kScenarioFormSize + 1, 0);
    ByteCursor w(body.data(), body.size());
    WriteUInt32(w, 2000000); // funds stored as read
    WriteUInt32(w, 321);
    WriteUInt32(w, 0x0000F105u);
    WriteUInt16(w, 0xBEEF);
    WriteUInt16(w, 0xFFFF); // main force: none names no record, so itself
    WriteUInt16(w, 20); // title 20 is none
    // 849 is the last person index; 850 is tried further down.
    WriteUInt16(w, 849); // leader
    WriteUInt16(w, 400);
    WriteUInt16(w, 410);
    WriteUInt16(w, 50); // referenced force outside the table
    WriteUInt16(w, 9); // rank 9 is none
    WriteUInt16(w, 14);
    const BYTE tactics[6] = {0x01, 0, 0, 0, 0, 0x01};
    WriteBytes(w, tactics, 6);
    for (int i = 0; i < 50; ++i)
        WriteByte(w, 100 - i);
    ASSERT_EQ(w.Offset(), static_cast<size_t>(CForceData::kScenarioFormSize));

    CForceData* f = GetForceByIndex(6);
    // The record is still its own main force, so this call has no effect. Under force 1 the second
    // call does store the policy, which the load below must leave alone.
    f->SetPolicy(1);
    f->SetMainForce(GetForceByIndex(1));
    f->SetPolicy(1);
    ByteCursor r(body.data(), CForceData::kScenarioFormSize);
    ASSERT_TRUE(f->LoadFromScenario(r, 6));
    EXPECT_EQ(r.Offset(), static_cast<size_t>(CForceData::kScenarioFormSize));
    EXPECT_EQ(f->GetKind(), kGameDataForce);
    EXPECT_EQ(f->GetIndex(), 6);
    // The save form cuts funds at 1000000 when loading, but the scenario form does not, so a later
    // SetFunds with the same number would give a different result.
    EXPECT_EQ(f->GetFunds(), 2000000) << "the scenario value is kept as read";
    EXPECT_EQ(f->GetProvisions(), 321);
    EXPECT_EQ(f->GetFlagWord(), 0x0000F105u);
    EXPECT_TRUE(f->IsMainForce());
    EXPECT_EQ(f->GetStateTitleIndex(), -1);
    EXPECT_EQ(f->GetLeader(), GetPersonByIndex(849));
    EXPECT_EQ(f->GetBasePrestige(), 400);
    EXPECT_EQ(f->GetPrestige(), 410);
    // 50 is one past the last force, so the reference becomes null and does not point outside the
    // table.
    EXPECT_EQ(f->GetReferencedForce(), nullptr);
    EXPECT_EQ(f->GetKanshakuIndex(), -1);
    EXPECT_EQ(f->GetColor(), 14);
    EXPECT_TRUE(f->HasHeihou(0));
    EXPECT_TRUE(f->HasHeihou(40));
    EXPECT_EQ(f->GetFriendshipByIndex(0), 100);
    EXPECT_EQ(f->GetFriendshipByIndex(49), 51);
    EXPECT_EQ(f->GetPolicy(), 1) << "the record is not cleared first";

    // The leader is the word at offset 18, low byte first: 0x0352 is 850.
    body[18] = 0x52; // leader 850, outside the table
    body[19] = 0x03;
    // The main force is the word at offset 14. This time it names a real slot, so the same record
    // becomes a corps.
    body[14] = 1; // main force 1
    body[15] = 0;
    ByteCursor again(body.data(), CForceData::kScenarioFormSize);
    ASSERT_TRUE(f->LoadFromScenario(again, 6));
    EXPECT_EQ(f->GetLeader(), nullptr);
    EXPECT_EQ(f->GetMainForce(), GetForceByIndex(1));

    ByteCursor cut(body.data(), CForceData::kScenarioFormSize - 1);
    f->SetFunds(7);
    // Index 9 is passed on purpose: the record still saying 6 afterwards shows that not even the
    // index is stored before the length is checked.
    EXPECT_FALSE(f->LoadFromScenario(cut, 9));
    EXPECT_EQ(f->GetIndex(), 6);
    EXPECT_EQ(f->GetFunds(), 7) << "nothing taken from a cut record";
    ByteCursor null;
    EXPECT_FALSE(f->LoadFromScenario(null, 6));
}

// Width and kind of every column run, sampled at both ends.
TEST_F(ForceDataTest, ColumnTableRowByRow)
{
    struct Row {
        int id, width, kind;
    };
    // Two equal rows with a gap in their ids are the ends of a run. 31 to 71 are the 41 tactics
    // and 80 to 129 the friendship toward the 50 forces.
    const Row rows[] = {
        {0, 2, 1},
        {1, 2, 1},
        {2, 8, 2},
        {3, 8, 2},
        {4, 8, 2},
        {5, 2, 1},
        {6, 4, 2},
        {7, 3, 1},
        {8, 3, 1},
        {9, 8, 2},
        {10, 8, 2},
        {11, 4, 1},
        {12, 4, 1},
        {13, 1, 1},
        {14, 8, 2},
        {15, 7, 1},
        {22, 7, 1},
        {23, 8, 1},
        {30, 8, 1},
        {31, 2, 2},
        {71, 2, 2},
        {72, 4, 2},
        {73, 2, 2},
        {75, 2, 2},
        {76, 4, 2},
        {77, 2, 1},
        {78, 8, 2},
        {79, 8, 2},
        {80, 3, 1},
        {129, 3, 1},
        {130, 4, 2},
        {131, 8, 2},
        {132, 10, 2},
        {133, 8, 2},
        {134, 3, 1},
        {135, 3, 1},
        {136, 1, 1},
        {137, 2, 1},
        {138, 3, 1},
        {139, 3, 1},
        {140, 2, 1},
        {141, 3, 1},
        {142, 3, 1},
        {143, 2, 1},
        {144, 2, 1},
        {145, 4, 2},
        {146, 2, 2},
        {147, 2, 2},
        {148, 2, 1},
        {149, 12, 2},
        {153, 12, 2},
        {154, 10, 0},
        {155, 10, 0},
        {156, 12, 2},
        {157, 3, 1},
        {158, 2, 1},
        {159, 7, 1},
        {174, 7, 1},
        {175, 2, 2},
        {176, 3, 1},
        {177, 3, 1},
        {178, 3, 1},
        {179, 2, 2},
        {182, 2, 2},
        {183, 3, 1},
        {184, 2, 2},
        {185, 8, 2},
        {186, 10, 2},
    };
    CForceData* f = GetForceByIndex(0);
    for (const Row& row : rows) {
        ParamInfo info;
        f->GetParamInfo(row.id, info);
        EXPECT_EQ(info.paramId, row.id);
        EXPECT_EQ(info.labelMessageId, 1032u + row.id) << row.id;
        EXPECT_EQ(info.width, row.width) << row.id;
        EXPECT_EQ(info.displayKind, row.kind) << row.id;
    }
    // The ids just outside 0 to 186 must come back as an empty column, with width and label both
    // 0.
    for (int id : {-1, 187}) {
        ParamInfo info;
        f->GetParamInfo(id, info);
        EXPECT_EQ(info.width, 0) << id;
        EXPECT_EQ(info.labelMessageId, 0u);
    }
    banks.messages[1032 + 143] = "顏色";
    CString label;
    // The return value is the length of the text in bytes, two for each character here, and not
    // the width of the column, which is 2.
    EXPECT_EQ(f->GetParamLabel(143, label), 4);
    EXPECT_EQ(std::string(label), "顏色");

    // Some columns stand in for others: 0 and 4 lead to 155, and 1 and 2 to 154. An id without a
    // partner maps to itself.
    const int mapped[][2] = {{0, 155}, {4, 155}, {1, 154}, {2, 154}, {3, 3}, {155, 155}};
    for (const auto& m : mapped)
        EXPECT_EQ(f->MapParamId(m[0]), m[1]);
}

TEST_F(ForceDataTest, ParametersAndTheirTexts)
{
    SetStateTitleNameLookup([](int n) -> const char* { return n == 5 ? "魏" : nullptr; });
    CPersonData* ruler = Person(10, "曹", "操", 3);
    CForceData* main = Force(2, ruler);
    CForceData* corps = Force(3, Person(11, "夏", "侯", 4), main);
    main->SetPrestige(256);
    main->SetBasePrestige(200);
    main->SetKanshakuIndex(0);
    main->SetFriendshipByIndex(7, 88);
    main->SetHeihou(5, true);
    corps->SetPolicy(2);
    corps->SetTargetId(MakeTypedGameDataId(kGameDataForce, 7));
    Force(7, Person(20, "孫", "權", 9));
    // Rank 0 and tactic 5 as the scenario gives them, named from the banks.
    banks.messages[1652] = "公";
    // Tactic messages lie three apart, so tactic 5 has message 1219 + 15 = 1234.
    banks.messages[1219 + 3 * 5] = "火計";
    std::vector<BYTE> form(kHeihouScenarioFormSize, 0);
    // The rank form borrows the front of the zeroed tactic buffer, so that buffer must be no
    // shorter than either form.
    ByteCursor rankForm(form.data(), kKanshakuFormSize);
    GetKanshakuByIndex(0)->ReadScenario(rankForm, 0);
    ByteCursor tacticForm(form.data(), form.size());
    GetHeihouByIndex(5)->ReadScenario(tacticForm, 5);

    struct Case {
        CForceData* force;
        int id;
        int value;
        const char* text;
    };
    // Column 2 packs prestige plus one above twelve bits and 850 minus the ruler's person number
    // below: 257 << 12 for prestige 256, and 850 - 3 = 847. Equal prestige is thus ordered by
    // person number. Column 72 holds 41 minus the first tactic, 41 - 5 = 36. Negative values mark
    // a cell without a plain number, such as -3 for one that is hidden by asterisks.
    const Case cases[] = {
        {corps, 0, 3, "3"},
        {corps, 1, 2, "2"},
        {corps, 2, (257 << 12) | 847, "曹操"},
        {corps, 3, -2, "曹操"},
        {corps, 4, 47, "夏侯"},
        {corps, 7, 3, "曹操"},
        {corps, 8, -1, "曹操"},
        {corps, 10, -1, ""},
        {corps, 11, 200, "200"},
        {corps, 12, 256, "256"},
        {corps, 13, 0, "公"},
        {corps, 14, 9, "公"},
        {corps, 150, 9, "\x1b[4b公\x1b[b"},
        {corps, 36, 1, "○"},
        {corps, 37, 0, ""},
        {corps, 72, 36, "火計"},
        {corps, 80 + 7, 88, "88"},
        {corps, 136, 2, "2"},
        {corps, 146, 1, "○"},
        {corps, 149, -2, "\x1b[4b曹操\x1b[b"},
        {corps, 151, 847, "\x1b[1b曹操\x1b[b"},
        {corps, 153, 47, "\x1b[4b夏侯\x1b[b"},
        {corps, 154, -1, "曹操"},
        {corps, 155, -1, "夏侯"},
        {corps, 156, 846, "\x1b[1b夏侯\x1b[b"},
        {corps, 175, 1, "○"},
        {main, 78, -2, "－－－－"},
        {main, 79, -2, "－－－－"},
        {corps, 78, -3, "＊＊＊＊"},
        {corps, 176, -1, "---"},
        {corps, 133, 0, ""},
        {corps, 187, 0, ""},
    };
    for (const Case& c : cases) {
        // The old text shows that a column without a text clears the string and does not leave it
        // as it was.
        CString text("stale");
        EXPECT_EQ(c.force->GetParam(c.id), c.value) << c.id;
        EXPECT_EQ(c.force->GetParamText(c.id, text), static_cast<int>(std::strlen(c.text))) << c.id;
        EXPECT_EQ(std::string(text), c.text) << c.id;
    }

    // With the force acting, its own corps shows its policy and target.
    GetGameProgress().AddForceToTurnOrder(main);
    CString text;
    EXPECT_EQ(corps->GetParam(78), 2);
    corps->GetParamText(78, text);
    EXPECT_EQ(std::string(text), GetDelegationPolicyName(2));
    // The value comes from the target's id, while the text is the name of force 7, which without a
    // title is its ruler's name.
    EXPECT_EQ(corps->GetParam(79), static_cast<int>(ConvertMessageId(MakeTypedGameDataId(kGameDataForce, 7))));
    corps->GetParamText(79, text);
    EXPECT_EQ(std::string(text), "孫權");
    EXPECT_EQ(main->GetParam(176), -2) << "the acting force itself";
    // The 88 above was written only into main's entry for force 7. Force 7's own entry for main
    // still holds 50, so the column is read from the side of the force shown.
    EXPECT_EQ(GetForceByIndex(7)->GetParam(176), 50);
    EXPECT_EQ(main->GetParam(131), -1) << "own force: the link is shown";
    EXPECT_EQ(GetForceByIndex(7)->GetParam(131), -3);
    GetForceByIndex(7)->GetParamText(131, text);
    EXPECT_EQ(std::string(text), "＊＊＊＊");
    main->SetStateTitleIndex(5);
    EXPECT_EQ(corps->GetParam(3), 3) << "title 5 orders as 8 - 5";
    corps->GetParamText(3, text);
    EXPECT_EQ(std::string(text), "魏");
    // From here on no force is acting, and the title name is dropped as well, so neither reaches
    // the next test.
    GetGameProgress().ClearForceTurnOrder();
    SetStateTitleNameLookup(nullptr);

    // Rank 8 has a record but no name; without a valid record there is no rank.
    GetKanshakuByIndex(8)->ReadScenario(rankForm, 8);
    main->SetKanshakuIndex(8);
    EXPECT_EQ(main->GetKanshakuData(), GetKanshakuByIndex(8));
    EXPECT_EQ(corps->GetParam(13), 8);
    corps->GetParamText(13, text);
    EXPECT_EQ(std::string(text), "");
    // Index -1 makes the record invalid while the force still holds rank 8. The lookup must then
    // give null, and the value and columns that depend on it must cope without a record.
    GetKanshakuByIndex(8)->SetIndex(-1); // as a record never read
    EXPECT_EQ(main->GetKanshakuData(), nullptr);
    EXPECT_EQ(main->GetKanshakuValue(), 0);
    EXPECT_EQ(corps->GetParam(13), -1);
    EXPECT_EQ(corps->GetParam(14), -1);
    ClearReferenceTables();
    corps->GetParamText(72, text);
    EXPECT_EQ(std::string(text), "") << "the tactic records were cleared";
}

TEST_F(ForceDataTest, StateTitleOrder)
{
    CForceData* f = Force(0, Person(0, "A", "B", 1));
    // The samples fit 8 - t for titles 4 to 8, 5 for title 9, 25 - t for 10 to 19 and 19 - t for 0
    // to 3. Title 10 gives 15 and title 3 gives 16, so no two of the samples share a place. Column
    // 6 uses the same order as column 3.
    const int orders[][2] = {{4, 4}, {8, 0}, {9, 5}, {0, 19}, {3, 16}, {10, 15}, {19, 6}};
    for (const auto& o : orders) {
        f->SetStateTitleIndex(o[0]);
        EXPECT_EQ(f->GetParam(3), o[1]) << o[0];
        EXPECT_EQ(f->GetParam(6), o[1]);
    }
}

TEST_F(ForceDataTest, MarkedForceHidesItsNumbers)
{
    CForceData* f = Force(0, Person(0, "A", "B", 1));
    f->SetFunds(100);
    f->SetForceMarked(true);
    // These columns are hidden with one half-width asterisk for each place of their width, so a
    // column 7 wide shows seven. The two loops below add the runs 15 to 22 and 159 to 174.
    std::vector<int> ids = {12};
    for (int id = 15; id <= 22; ++id)
        ids.push_back(id);
    for (int id = 159; id <= 174; ++id)
        ids.push_back(id);
    for (int id : ids) {
        CString text;
        EXPECT_EQ(f->GetParam(id), -3) << id;
        f->GetParamText(id, text);
        EXPECT_EQ(std::string(text), std::string(static_cast<size_t>(f->GetParamWidth(id)), '*')) << id;
    }
    for (int id = 179; id <= 182; ++id) {
        CString text;
        EXPECT_EQ(f->GetParam(id), -3) << id;
        f->GetParamText(id, text);
        // These columns are 2 wide, and one full-width asterisk fills both places.
        EXPECT_EQ(std::string(text), "＊") << id;
    }
    // The prestige part is left out altogether, so only the tie-break 850 - 1 remains.
    EXPECT_EQ(f->GetParam(2), 849) << "a marked force ranks without prestige";
    GetPersonByIndex(0)->SetPersonNumber(905);
    // 850 - 905 would be negative and spoil the packed value, so the tie-break stops at 0.
    EXPECT_EQ(f->GetParam(2), 0) << "a ruler numbered above 850 adds no tie-break";
    f->SetForceMarked(false);
    f->SetPrestige(3);
    // Prestige 3 is stored as 3 + 1, and the ruler's number still adds nothing.
    EXPECT_EQ(f->GetParam(2), 4 << 12);
    EXPECT_EQ(f->GetParam(15), 100);
}

TEST_F(ForceDataTest, CountsOverTheWorldTables)
{
    FakeMapRecordTables map;
    CForceData* main = Force(0, Person(0, "A", "B", 1));
    CForceData* corps = Force(1, Person(1, "C", "D", 2), main);
    Force(2, Person(2, "E", "F", 3));
    TestMapObject unitA(kGameDataUnit, 0);
    TestMapObject unitB(kGameDataUnit, 1);
    TestMapObject city(kGameDataCity, 4);
    // Main owns one unit; the corps owns the other unit and the only city. Main's totals must
    // therefore take in its corps: one city and 1000 + 234 troops.
    unitA.corps = main;
    unitA.troops = 1000;
    unitB.corps = corps;
    unitB.troops = 234;
    city.corps = corps;
    map.units[0] = &unitA;
    map.units[1] = &unitB;
    map.cities[4] = &city;
    GetPersonByIndex(0)->SetUnit(&unitA);
    GetPersonByIndex(1)->SetUnit(&unitB);
    // A free person stands in the corps' unit but belongs to nobody. That leaves persons 0 and 1
    // as the officers and the captive as the third person.
    GetPersonByIndex(5)->SetStatusValue(kPersonFree);
    GetPersonByIndex(5)->SetUnit(&unitB);
    GetPersonByIndex(6)->SetStatusValue(kPersonCaptive);
    GetPersonByIndex(6)->SetHomeCorps(corps);

    EXPECT_EQ(main->CountCities(), 1);
    EXPECT_EQ(main->GetTotalTroops(), 1234);
    EXPECT_EQ(main->CountOfficers(), 2);
    EXPECT_EQ(main->CountPersons(), 3) << "the captive counts with his home corps";
    EXPECT_EQ(corps->CountCorpsOfficers(), 1);
    EXPECT_EQ(corps->CountCorpsPersons(), 2);
    EXPECT_EQ(GetForceByIndex(2)->CountPersons(), 0);
    EXPECT_EQ(corps->GetParam(177), 3);
    EXPECT_EQ(corps->GetParam(178), 2);
    // This sum uses the corps' own unit list, which the test does not fill; the 234 troops are
    // found only by way of the map tables.
    EXPECT_EQ(corps->GetCorpsTotalTroops(), 0) << "its own unit list is empty";
}

} // namespace

namespace {

TEST_F(ForceDataTest, FriendshipIsWrittenOnBothSides)
{
    CForceData* a = Force(0, Person(0, "A", "B", 1));
    CForceData* corps = Force(1, Person(1, "C", "D", 2), a);
    CForceData* b = Force(2, Person(2, "E", "F", 3));
    // The call goes through the corps, but the value lands in main's entry for force 2 and in
    // force 2's entry for main, slot 0 and not the corps' slot 1.
    EXPECT_EQ(corps->SetFriendshipWith(b, 30), 30);
    EXPECT_EQ(a->GetFriendshipByIndex(2), 30);
    EXPECT_EQ(b->GetFriendshipByIndex(0), 30) << "the mirror goes to the main force's slot";
    // 30 + 200 stops at 100, and 100 - 150 below stops at 0; both sides keep the same limited
    // value.
    EXPECT_EQ(b->AddFriendshipWith(corps, 200), 100);
    EXPECT_EQ(a->GetFriendshipByIndex(2), 100);
    EXPECT_EQ(a->SubFriendshipWith(b, 150), 0);
    EXPECT_EQ(b->GetFriendshipByIndex(0), 0);
    // Slot 9 has no leader. The call returns 0 and writes nothing, so the entry keeps its starting
    // 50.
    EXPECT_EQ(a->SetFriendshipWith(GetForceByIndex(9), 70), 0) << "an empty slot";
    EXPECT_EQ(a->GetFriendshipByIndex(9), 50);
    EXPECT_EQ(a->AddFriendshipByIndex(3, 300), 100);
    EXPECT_EQ(a->SubFriendshipByIndex(3, 300), 0);
    EXPECT_EQ(a->AddFriendshipByIndex(50, 1), 0);
    a->ResetFriendship();
    EXPECT_EQ(corps->GetFriendshipByIndex(2), 50);

    TestMapObject unit(kGameDataUnit, 0);
    unit.corps = b;
    a->SetFriendshipByIndex(2, 65);
    // Friendship toward a map object is friendship toward the force that its corps belongs to.
    EXPECT_EQ(a->GetFriendship(&unit), 65);
    EXPECT_EQ(a->GetFriendshipGrade(&unit), 3);
    EXPECT_STREQ(a->GetFriendshipGradeName(&unit), "好意");
    unit.corps = nullptr;
    EXPECT_EQ(a->GetFriendship(&unit), 0);
    // Without a corps the friendship reads 0, but the grade is 5 for none, not the lowest grade 0
    // that a real friendship of 0 would give.
    EXPECT_EQ(a->GetFriendshipGrade(&unit), 5);
    EXPECT_STREQ(a->GetFriendshipGradeName(nullptr), "");

    // A grade covers 20 points, so 79 is grade 3. 100 would begin a sixth step and is kept in
    // grade 4; anything outside 0 to 100 is 5.
    const int grades[][2]
        = {{0, 0}, {19, 0}, {20, 1}, {39, 1}, {40, 2}, {59, 2}, {60, 3}, {79, 3}, {80, 4}, {100, 4}, {101, 5}, {-1, 5}};
    for (const auto& g : grades)
        EXPECT_EQ(CForceData::GetFriendshipGradeOf(g[0]), g[1]) << g[0];
}

TEST_F(ForceDataTest, Hostility)
{
    CForceData* a = Force(0, Person(0, "A", "B", 1));
    CForceData* corps = Force(1, Person(1, "C", "D", 2), a);
    CForceData* b = Force(2, Person(2, "E", "F", 3));
    // 39 is the last value of grade 1 and 40 the first of grade 2, so the two calls test the edge
    // of hostility.
    a->SetFriendshipWith(b, 39);
    EXPECT_TRUE(corps->IsHostileTo(b));
    EXPECT_TRUE(b->IsHostileTo(corps));
    a->SetFriendshipWith(b, 40);
    EXPECT_FALSE(a->IsHostileTo(b)) << "grade 2 is not hostile";
    // Friendship stays at 0 for the rest of the test, so each later answer of not hostile comes
    // from some other rule.
    a->SetFriendshipWith(b, 0);
    EXPECT_FALSE(a->IsHostileTo(corps)) << "the same main force";
    EXPECT_FALSE(a->IsHostileTo(GetForceByIndex(5))) << "an empty slot";

    struct Case {
        bool aMember, aLeader, bMember, bLeader, bTarget, hostile;
    };
    // Two forces both in the coalition, as member or leader, are at peace even with friendship 0.
    // When only one is in it, the low friendship still decides, and being the target keeps the
    // other hostile.
    const Case cases[] = {
        {true, false, true, false, false, false},
        {false, true, true, false, false, false},
        {true, false, false, false, true, true},
        {true, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        a->SetCoalitionMember(c.aMember);
        a->SetCoalitionLeader(c.aLeader);
        b->SetCoalitionMember(c.bMember);
        b->SetCoalitionLeader(c.bLeader);
        b->SetCoalitionTarget(c.bTarget);
        EXPECT_EQ(corps->IsHostileTo(b), c.hostile);
    }
    // The link is stored on b only, yet it must hold when asked from a and from a's corps.
    b->SetLinkedForce(a);
    EXPECT_FALSE(a->IsHostileTo(b)) << "linked forces";
    EXPECT_TRUE(a->IsLinkedWith(b));
    EXPECT_TRUE(corps->IsLinkedWith(b));
    TestMapObject unit(kGameDataUnit, 0);
    unit.corps = b;
    EXPECT_FALSE(a->IsHostileToObject(&unit));
    b->ClearLink();
    EXPECT_FALSE(a->IsLinkedWith(b));
    EXPECT_TRUE(a->IsHostileToObject(&unit));
    EXPECT_EQ(b->GetLinkTargetId(), 0xFFFFFFFFu);

    a->SetLinkTerm(3);
    // One step of the term is ten days.
    EXPECT_EQ(corps->GetLinkTermDays(), 30);
    EXPECT_EQ(corps->SubLinkTerm(5), 0);
}

TEST_F(ForceDataTest, FriendshipGradeColumnTowardTheActingForce)
{
    CForceData* a = Force(0, Person(0, "A", "B", 1));
    CForceData* b = Force(2, Person(2, "E", "F", 3));
    a->SetFriendshipWith(b, 85);
    CString text;
    // With nobody acting there is no force to compare with, which is -1; the acting force itself
    // gives -2. Both differ from the real grades 0 to 4.
    EXPECT_EQ(b->GetParam(130), -1);
    b->GetParamText(130, text);
    EXPECT_EQ(std::string(text), "－－");
    GetGameProgress().AddForceToTurnOrder(a);
    EXPECT_EQ(a->GetParam(130), -2);
    EXPECT_EQ(b->GetParam(130), 4);
    b->GetParamText(130, text);
    EXPECT_EQ(std::string(text), "信賴");
    // Column 176 shows the number behind the grade: 85 falls in 80 to 100, grade 4.
    EXPECT_EQ(b->GetParam(176), 85);
    GetGameProgress().ClearForceTurnOrder();
}

} // namespace

namespace {

TEST_F(ForceDataTest, RulerChecks)
{
    CPersonData* ruler = Person(0, "A", "B", 1);
    CForceData* main = Force(0, ruler);
    TestMapObject unit(kGameDataUnit, 0);
    // The check compares the force with the corps the ruler stands in, so he needs a unit that
    // belongs to main before his status is tried.
    unit.corps = main;
    ruler->SetUnit(&unit);
    ruler->SetStatusValue(kPersonRuler);
    EXPECT_FALSE(main->NeedsNewRuler());

    ruler->SetStatusValue(kPersonCaptive);
    // A captive is tied to his force by his home corps, so it is set here, before the
    // captured-ruler flag is tried.
    ruler->SetHomeCorps(main);
    EXPECT_TRUE(main->NeedsNewRuler()) << "a captive who was not the ruler";
    ruler->SetFlags(CPersonData::kFlagCapturedRuler, true);
    EXPECT_FALSE(main->NeedsNewRuler()) << "a captured ruler keeps his force";
    ruler->SetStatusValue(kPersonDead);
    EXPECT_TRUE(main->NeedsNewRuler());
    ruler->SetStatusValue(kPersonRuler);
    unit.corps = GetForceByIndex(9);
    EXPECT_TRUE(main->NeedsNewRuler()) << "his corps is another record";
    unit.corps = main;

    CForceData* corps = Force(1, Person(1, "C", "D", 2), main);
    EXPECT_FALSE(corps->NeedsNewRuler()) << "only a main force has a ruler to lose";

    EXPECT_FALSE(main->HasSeveralLeaders());
    CPersonData* second = Person(2, "E", "F", 3);
    // The second person shares main's unit and has commander status, which counts beside the
    // ruler.
    second->SetUnit(&unit);
    second->SetStatusValue(kPersonCommander);
    EXPECT_TRUE(main->HasSeveralLeaders());
}

TEST_F(ForceDataTest, LoyaltyAfterANewRulerAndAnExecution)
{
    CPersonData* ruler = Person(0, "A", "B", 1);
    CForceData* victims = Force(0, ruler);
    CForceData* executor = Force(1, Person(1, "X", "Y", 2));
    TestMapObject unit(kGameDataUnit, 0);
    unit.corps = victims;
    ruler->SetUnit(&unit);
    ruler->SetStatusValue(kPersonRuler);
    // The ruler's compatibility of 0 is the point the members' values are measured from.
    ruler->SetCompatibility(0);

    CPersonData* victim = Person(10, "V", "W", 10);
    victim->SetFamilyId(3);
    struct Member {
        int index, family, parent, loyalty, compatibility, afterRuler, afterExecution;
    };
    // The loss under a new ruler grows with the distance from his compatibility: 21 costs 10 and
    // 75 costs 25, but 149 costs nothing, so the scale closes into a ring. The execution figures
    // fit a cut to at most 50 and then a further loss: 90 ends at 40 for a relative and at 35 for
    // a child of the same family, and 48 ends at 43 for a stranger.
    const Member members[] = {
        {11, 3, 10, 90, 21, 80, 35}, // the victim's child of his family
        {12, 3, -1, 90, 149, 90, 40}, // of his family
        {13, -1, -1, 48, 75, 23, 43}, // unrelated, below 50 already
        {14, -1, 10, 3, 60, 0, 0}, // his child of another family, floor 0
    };
    for (const Member& m : members) {
        CPersonData* p = Person(m.index, "P", "Q", m.index);
        p->SetUnit(&unit);
        p->SetFamilyId(m.family);
        p->SetParentIndex(m.parent);
        // Loyalty is kept per force: entry 0 is for the victims' own force and entry 1 for the
        // executor's. Both start equal, and each of the two calls below is checked on its own
        // entry.
        p->SetLoyaltyByIndex(0, m.loyalty);
        p->SetLoyaltyByIndex(1, m.loyalty);
        p->SetCompatibility(m.compatibility);
    }
    // The ruler is a member of the force too, so a loop that forgot to leave him out would lower
    // this value.
    ruler->SetLoyaltyByIndex(0, 99);
    victims->LowerLoyaltyForNewRuler();
    victims->ResentExecution(executor, victim);
    for (const Member& m : members) {
        EXPECT_EQ(GetPersonByIndex(m.index)->GetLoyaltyByIndex(0), m.afterRuler) << m.index;
        EXPECT_EQ(GetPersonByIndex(m.index)->GetLoyaltyByIndex(1), m.afterExecution) << m.index;
    }
    EXPECT_EQ(ruler->GetLoyaltyByIndex(0), 99) << "the ruler himself is left alone";
}

TEST_F(ForceDataTest, ComputerCaptiveDecision)
{
    CForceData* captor = Force(0, Person(0, "A", "B", 1));
    CForceData* other = Force(1, Person(1, "C", "D", 2));
    CPersonData* captive = Person(5, "E", "F", 3);
    captive->SetAbility(kAbilityWar, 40);

    captor->SetFriendshipWith(other, 100);
    // The decision is rolled, so a single call would prove little; fifty in a row must all give 0.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(captor->ComputerCaptiveDecision(captive, other), 0) << "a chance of 0";

    // Friendship 0, highest ability 40, base prestige 0: a roll of 50.
    captor->SetFriendshipWith(other, 0);
    // The generator state is taken before the decisions and put back afterwards, so kakuritsu
    // replays the same rolls. The two runs agree only if a decision draws exactly one number; an
    // extra draw would shift every later comparison.
    const int state = game_grand();
    std::vector<int> decisions;
    for (int i = 0; i < 20; ++i)
        decisions.push_back(captor->ComputerCaptiveDecision(captive, other));
    game_srand(state);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(decisions[static_cast<size_t>(i)], kakuritsu(50) ? 1 : 0);

    // A coalition member that holds a captive of the coalition's target decides 1, whatever the
    // even chance above would have given.
    captor->SetCoalitionMember(true);
    other->SetCoalitionTarget(true);
    EXPECT_EQ(captor->ComputerCaptiveDecision(captive, other), 1);
}

} // namespace
