/*
 * Checks the answers the message engine gets about the world, first by asking the installed
 * CMessageWorldQueries directly, then by running message byte code that asks the same kind of
 * question. SetUp links a few records in the global tables and then installs the answers; TearDown
 * undoes both, since that state outlives a single test. A person is tied to a force here through a
 * unit whose corps is that force. The last two tests also write message banks to a temporary
 * folder, install them for one call and compare the resulting text.
 */
#include "ui/message/WorldMessageQueries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/PersonFixtures.h"
#include "tests/support/TempDir.h"
#include "tools/bankwriter/MessageBankWriter.h"
#include "ui/message/MessageText.h"
#include "world/records/ByteCursor.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/store/PersonTable.h"
#include "world/store/ReferenceTables.h"
#include "world/store/WorldStore.h"

namespace {

// A small world of real records: a father and his two sons serving one
// force, a woman of another force, and an item.
class WorldMessageQueriesTest : public ::testing::Test {
protected:
    ScopedForcePersonTables tables;
    TestMapObject unitOfWei {kGameDataUnit, 0};
    TestMapObject unitOfWu {kGameDataUnit, 1};
    CPersonData* father = nullptr;
    CPersonData* elder = nullptr;
    CPersonData* younger = nullptr;
    CPersonData* woman = nullptr;
    CForceData* wei = nullptr;
    CForceData* wu = nullptr;
    CItemData* horse = nullptr;

    void SetUp() override
    {
        ClearReferenceTables();
        GetGameProgress().SetDayCount(DateToDayCount(200, 7, 15));
        father = Person(20, 150, kPersonRuler, &unitOfWei);
        elder = Person(21, 170, kPersonOfficer, &unitOfWei);
        younger = Person(22, 175, kPersonOfficer, &unitOfWei);
        woman = Person(23, 180, kPersonRuler, &unitOfWu);
        // The parent is named by table index, so 20 has to match the father's record above. Father
        // and sons share family id 7; the woman is given neither link, which makes her the
        // stranger of the pair table.
        for (CPersonData* son : {elder, younger}) {
            son->SetParentIndex(20);
            son->SetFamilyId(7);
        }
        father->SetFamilyId(7);
        woman->SetFemale(true);
        woman->SetCourtesyName("子");
        elder->SetShakui(12);
        elder->SetFlags(0x1000, true);
        father->SetCompatibility(10);
        woman->SetCompatibility(40);

        wei = GetForceByIndex(1);
        wei->SetRuler(father);
        wei->SetKanshakuIndex(1);
        wei->SetStateTitleIndex(6);
        unitOfWei.corps = wei;
        wu = GetForceByIndex(2);
        wu->SetRuler(woman);
        unitOfWu.corps = wu;
        wei->SetFriendshipWith(wu, 72);

        // The item is made by writing its scenario form as 16-bit words and reading it back, so a
        // second cursor starts again at the front of the buffer. The order of the words matters:
        // the fifth is the kind, 0, which HasItemOfType is asked for.
        std::vector<BYTE> form(kItemScenarioFormSize);
        ByteCursor out(form.data(), form.size());
        for (int w : {3, 0, 0, 0, 0 /* kind: a horse */, 1, 1, 0xFFFF, 0xFFFF, 1, 0xFFFF})
            WriteUInt16(out, static_cast<DWORD>(w));
        ByteCursor in(static_cast<const void*>(form.data()), form.size());
        horse = GetItemByIndex(3);
        horse->ReadScenario(in, 3);
        elder->AddItemToList(horse);
        horse->SetHolder(elder);

        InstallWorldMessageQueries();
    }
    void TearDown() override
    {
        SetMessageWorldQueries(nullptr);
        ClearReferenceTables();
        // The calendar test sets the history mode, an event flag and the scenario number, which
        // would otherwise carry over into the next test.
        GetGameProgress().Reset();
        GetWorldHeader().Clear();
    }
    // Fills the table's own record at that index and returns a pointer to it, which the caller
    // does not own. Record 24 does not go through here and so stays dormant.
    static CPersonData* Person(int index, int birthYear, int status, TestMapObject* unit)
    {
        CPersonData* p = GetPersonByIndex(index);
        p->SetStatusValue(status);
        p->SetFamilyName("曹");
        p->SetGivenName("甲");
        p->SetPersonNumber(100 + index);
        p->SetBirthYear(birthYear);
        p->SetUnit(unit);
        return p;
    }
};

TEST_F(WorldMessageQueriesTest, PersonQuestionsReadThePersonRecords)
{
    CMessageWorldQueries& world = GetMessageWorldQueries();
    EXPECT_EQ(world.GetPersonFlagWord(elder) & 0x1000, 0x1000u);
    EXPECT_TRUE(world.IsRulerOfRank(father, 1));
    EXPECT_FALSE(world.IsRulerOfRank(father, 0));
    EXPECT_FALSE(world.IsRulerOfRank(elder, 1)) << "only a ruler";
    EXPECT_TRUE(world.HasShakui(elder, 0));
    EXPECT_FALSE(world.HasShakui(younger, 0));
    EXPECT_TRUE(world.IsFemale(woman));
    EXPECT_FALSE(world.IsFemale(father));
    EXPECT_TRUE(world.HasThirdName(woman));
    EXPECT_FALSE(world.HasThirdName(father));

    // The flags describe a as seen from b: elderKin is true when a is the elder of the two.
    // Swapping a related pair therefore swaps elderKin and youngerKin and leaves the other flags
    // alone.
    struct Pair {
        const char* name;
        CPersonData* a;
        CPersonData* b;
        bool parentOrChild, sibling, family, elderKin, youngerKin, sameForce;
    };
    const Pair pairs[] = {
        {"father and son", father, elder, true, false, true, true, false, true},
        {"son and father", elder, father, true, false, true, false, true, true},
        {"elder and younger brother", elder, younger, false, true, true, true, false, true},
        {"younger and elder brother", younger, elder, false, true, true, false, true, true},
        {"strangers", father, woman, false, false, false, false, false, false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(world.IsParentOrChildOf(p.a, p.b), p.parentOrChild);
        EXPECT_EQ(world.IsSiblingOf(p.a, p.b), p.sibling);
        EXPECT_EQ(world.IsSameFamily(p.a, p.b), p.family);
        EXPECT_EQ(world.IsElderKinOf(p.a, p.b), p.elderKin);
        EXPECT_EQ(world.IsYoungerKinOf(p.a, p.b), p.youngerKin);
        EXPECT_EQ(world.IsInSameForceAsObject(p.a, p.b), p.sameForce);
    }
    // The two values set were 10 and 40.
    EXPECT_EQ(world.GetCompatibilityDistance(father, woman), 30);

    EXPECT_TRUE(world.HasItemByIndex(elder, 3));
    EXPECT_FALSE(world.HasItemByIndex(elder, 4));
    EXPECT_FALSE(world.HasItemByIndex(elder, 120)) << "no such item";
    EXPECT_FALSE(world.HasItemByIndex(father, 3));
    EXPECT_TRUE(world.HasItemOfType(elder, 0));
    EXPECT_FALSE(world.HasItemOfType(elder, 1));

    // Units are not in the store yet.
    EXPECT_FALSE(world.IsUnitOnFieldOrder(elder));
    EXPECT_EQ(world.GetUnitFlagWord(elder), 0u);
}

TEST_F(WorldMessageQueriesTest, RecordsOfTheWrongClassAnswerNone)
{
    CMessageWorldQueries& world = GetMessageWorldQueries();
    // Forces and persons share the base CGameData, so these calls compile; the answers have to
    // check the record's kind at run time and fall back to 0 or false.
    CGameData* notPerson = wei;
    CGameData* notForce = father;
    EXPECT_EQ(world.GetPersonFlagWord(notPerson), 0u);
    EXPECT_FALSE(world.IsFemale(notPerson));
    EXPECT_FALSE(world.IsSameFamily(notPerson, elder));
    EXPECT_FALSE(world.IsSameFamily(elder, nullptr));
    EXPECT_EQ(world.GetCompatibilityDistance(father, notPerson), 0);
    EXPECT_FALSE(world.HasItemByIndex(notPerson, 3));
    EXPECT_FALSE(world.HasItemOfType(nullptr, 0));
    EXPECT_FALSE(world.IsInSameForceAsObject(elder, nullptr));
    EXPECT_FALSE(world.HasStateTitle(notForce));
    EXPECT_EQ(world.GetFriendship(notForce, wu), 0);
    EXPECT_FALSE(world.IsFemale(GetPersonByIndex(24))) << "a dormant person is no record";
}

TEST_F(WorldMessageQueriesTest, ForceAndCalendarQuestions)
{
    CMessageWorldQueries& world = GetMessageWorldQueries();
    EXPECT_TRUE(world.HasStateTitle(wei));
    EXPECT_FALSE(world.HasStateTitle(wu));
    EXPECT_EQ(world.GetFriendship(wei, wu), 72);
    EXPECT_EQ(world.GetFriendship(wu, wei), 72) << "set on both sides";
    // The second argument is a person, not a force: his unit's corps, Wei, is the force the
    // friendship is looked up for.
    EXPECT_EQ(world.GetFriendship(wu, younger), 72) << "toward the object's force";

    GetWorldHeader().scenarioNumber = 4;
    GetGameProgress().SetHistoryMode(1);
    GetGameProgress().SetEventFlag(77);
    EXPECT_EQ(world.GetScenarioNumber(), 4);
    EXPECT_EQ(world.GetYear(), 200);
    EXPECT_EQ(world.GetMonth(), 7);
    EXPECT_EQ(world.GetDay(), 15);
    EXPECT_EQ(world.GetSeason(), MonthOfYearToSeason(7));
    EXPECT_EQ(world.GetHistoryMode(), 1);
    EXPECT_TRUE(world.TestEventFlag(77));
    EXPECT_FALSE(world.TestEventFlag(76));
    EXPECT_FALSE(world.TestEventFlag(128));
}

// The engine's byte code reaches the records through the installed answers.
TEST_F(WorldMessageQueriesTest, MessagesAskTheWorld)
{
    // Values such as 247 do not fit a signed char; the cast keeps the byte pattern, which is what
    // matters in the bank.
    auto bytes = [](std::initializer_list<int> list) {
        std::string s;
        for (int b : list)
            s += static_cast<char>(b);
        return s;
    };
    // Writes the lead byte 0x02 and one operand. Longer questions chain several: place(204) +
    // place(2) + place(3) asks 204 about slots 2 and 3, the father and his elder son.
    auto place = [&](int operand) { return bytes({0x02, operand}); };
    auto test = [&](int slot, int p) { return bytes({0x02, slot, p}); };
    // Slots: persons 1 woman, 2 father, 3 elder son, 4 younger son; forces
    // 31 Wei, 32 Wu.
    const std::string parts[] = {
        // female, female, third name, title, turn mark
        test(1, 247) + test(2, 247) + test(1, 248) + test(2, 245) + test(2, 241),
        // parent, siblings, elder kin both ways
        place(204) + place(2) + place(3) + place(205) + place(3) + place(4) + place(207) + place(3) + place(4)
            + place(207) + place(4) + place(3),
        // item of kind 0, same force twice
        place(211) + place(3) + "%0" + place(217) + place(3) + place(4) + place(217) + place(1) + place(2),
        place(213) + "/" + place(215) + "/" + place(216),
        // friendship, state titles
        place(218) + place(31) + place(32) + test(31, 241) + test(32, 241),
    };
    // The parts are joined with "|" so that a wrong answer shows up in its own group, and one end
    // mark closes the whole message.
    std::string main;
    for (const std::string& part : parts)
        main += (main.empty() ? "" : "|") + part;
    main += msgbank::kEnd;

    // Declared before the managers and so destroyed after them: the folder outlives the banks
    // opened from it.
    TempDir dir;
    const std::string mainPath = dir.File("M_MsgVX.r7");
    const std::string bioPath = dir.File("M_RtdnVX.r7");
    const msgbank::Bytes mainBytes = msgbank::BuildBank({main});
    const msgbank::Bytes bioBytes = msgbank::BuildBank({msgbank::kEnd});
    ASSERT_TRUE(msgbank::WriteArchiveFile(mainPath, {mainBytes}));
    ASSERT_TRUE(msgbank::WriteArchiveFile(bioPath, {bioBytes}));
    auto mainBank = std::make_unique<CGameMessageManager>(mainPath.c_str());
    auto bioBank = std::make_unique<CGameMessageManager>(bioPath.c_str());
    ASSERT_TRUE(mainBank->Init(0, static_cast<DWORD>(mainBytes.size()), kMessageWorkSize));
    ASSERT_TRUE(bioBank->Init(0, static_cast<DWORD>(bioBytes.size()), kMessageWorkSize));
    InstallMessageBanks(mainBank.get(), bioBank.get());

    // Persons and forces fill separate slot ranges in array order: the four persons become 1 to 4,
    // wei and wu become 31 and 32.
    CGameData* records[] = {woman, father, elder, younger, wei, wu};
    const std::string text = GetMessageTextList(0, 6, records);
    // The managers belong to this test, so the engine must let go of them before they are
    // destroyed; text is a std::string of its own and stays valid.
    InstallMessageBanks(nullptr, nullptr);
    // In the first group the woman is female (1), the father is not (0), she has a third name (1),
    // and his title and turn mark are 0. In the last, friendship 72 is followed by 1 for Wei's
    // state title and 0 for Wu's.
    EXPECT_EQ(text, "10100|1110|110|200/7/15|7210");
}

// A facility kind's special note is a message of the same bank, run while
// the message that shows it is running.
TEST_F(WorldMessageQueriesTest, AFacilityNoteInsideAMessage)
{
    // The messages before the note must exist for its index to be right, so they hold just an end
    // mark. The note wanted is number 0, so the bank can stop at kFirstNoteMessage.
    std::vector<std::string> messages(CFixedBuildingData::kFirstNoteMessage + 1, msgbank::kEnd);
    // "B" is a separate literal because a hex escape takes every hex digit after it: "\x69B" would
    // be read as one escape.
    messages[0] = "A" + std::string("\x02\x51\x69") + "B" + msgbank::kEnd; // facility kind slot 1, its note
    messages[CFixedBuildingData::kFirstNoteMessage] = "note" + msgbank::kEnd;
    TempDir dir;
    const std::string mainPath = dir.File("M_MsgVX.r7");
    const msgbank::Bytes mainBytes = msgbank::BuildBank(messages);
    ASSERT_TRUE(msgbank::WriteArchiveFile(mainPath, {mainBytes}));
    auto mainBank = std::make_unique<CGameMessageManager>(mainPath.c_str());
    ASSERT_TRUE(mainBank->Init(0, static_cast<DWORD>(mainBytes.size()), kMessageWorkSize));
    InstallMessageBanks(mainBank.get(), nullptr);

    ResetMapRecordTables();
    CFixedBuildingData* kind = GetFixedBuildingByIndex(9); // the kind with note 0
    ASSERT_TRUE(IsGameObjectValid(kind));
    const std::string text = GetMessageText(0, 1, kind);
    InstallMessageBanks(nullptr, nullptr);
    // The note's end mark ends the note alone, and the outer message goes on with "B". If the
    // inner run disturbed the outer one's position or text, "A" or "B" would be lost.
    EXPECT_EQ(text, "AnoteB");
}

} // namespace
