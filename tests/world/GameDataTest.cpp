/*
 * Checks the base record CGameData through small subclasses that fill in just the parts a test
 * needs. A record starts empty and becomes valid once it is given a kind; parameter, label and
 * force questions on the base give neutral answers until a subclass supplies data. Label text
 * comes from one installed text service, which a test must uninstall before its local service goes
 * away. The force questions go through the record's force or corps to the main force.
 */
#include "world/records/GameData.h"

#include <gtest/gtest.h>

#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

// Returns one pointer as both force and corps, null at first, so a test can move a record from no
// force to an unusable one and then to a corps.
class CTestRecord : public CGameData {
public:
    CForceData* force = nullptr;
    CForceData* GetForce() const override { return force; }
    CForceData* GetCorps() const override { return force; }
};

// Builds the text from the number asked for, so a label shows which message id reached the
// service.
class FakeTexts : public IRecordTextService {
public:
    CString GetMessageText(DWORD number) override
    {
        CString s;
        s.Format("msg%u", number);
        return s;
    }
};

// Knows parameter 3 alone: label message 1234, width 8. For another id it hands back zeroed info,
// which gives width 0.
class CLabelled : public CGameData {
public:
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override
    {
        info = ParamInfo{};
        if (paramId == 3)
            info = ParamInfo{3, 1234, 8, 1};
        return info;
    }
};

}  // namespace

TEST(GameData, NewRecordIsEmpty)
{
    CGameData record;
    EXPECT_EQ(record.GetKind(), 0);
    EXPECT_EQ(record.GetIndex(), -1);
    EXPECT_FALSE(record.IsValid());
    EXPECT_FALSE(IsGameObjectValid(&record));
    EXPECT_FALSE(IsGameObjectValid(nullptr));
    EXPECT_EQ(record.GetWorkValue(), 0);
    EXPECT_EQ(record.GetId(), -1);
}

TEST(GameData, KindAndIndexRules)
{
    CGameData record;
    // The accepted range ends at 21, set below, so 22 is the first value past it.
    for (int bad : {0, 22, -1, 1000})
        record.SetKind(bad);
    EXPECT_EQ(record.GetKind(), 0) << "out-of-range kinds change nothing";
    record.SetKind(21);
    EXPECT_EQ(record.GetKind(), 21);
    EXPECT_TRUE(record.IsValid());
    record.SetIndex(5);
    record.SetIndex(-1);
    EXPECT_EQ(record.GetIndex(), -1);
    EXPECT_EQ(record.GetKind(), 21) << "the index keeps the kind";
    // The index is kept in 16 bits: 0x12345 loses its top digit and reads back as 0x2345.
    record.SetIndex(0x12345);
    EXPECT_EQ(record.GetIndex(), 0x2345);
    EXPECT_EQ(record.GetIdWord(), (21u << 16) | 0x2345u);
    record.SetWorkValue(9);
    record.SetSpareWord(77);
    record.Clear();
    EXPECT_EQ(record.GetWorkValue(), 0);
    EXPECT_EQ(record.GetSpareWord(), 77u) << "the spare word survives a clear";
}

TEST(GameData, ConvertMessageId)
{
    const DWORD person5 = MakeTypedGameDataId(kGameDataPerson, 5);
    const DWORD converted = ConvertMessageId(person5);
    // The upper field becomes 100 for a person, and the index is complemented within 20 bits: 5
    // becomes 0xFFFFA. Converting again, below, undoes both.
    EXPECT_EQ(converted, (100u << 20) | ((~5u) & 0xFFFFF));
    EXPECT_EQ(ConvertMessageId(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(ConvertMessageId(converted), (2u << 20) | 5u) << "an id in argument form is taken as such";
    EXPECT_EQ(ConvertMessageId(MakeTypedGameDataId(kGameDataCity, 0)), (97u << 20) | 0xFFFFFu);
}

TEST(GameData, ParameterDefaultsAndTexts)
{
    CGameData record;
    // Non-zero values on entry prove that the base call overwrites the caller's struct.
    ParamInfo info{1, 2, 3, 4};
    record.GetParamInfo(7, info);
    EXPECT_EQ(info.paramId, 0);
    EXPECT_EQ(info.labelMessageId, 0u);
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(record.GetParam(7), 0);
    EXPECT_EQ(record.GetSortValue(7), 0);
    EXPECT_FALSE(record.HasSortValue(7));
    CString text("keep");
    EXPECT_FALSE(record.GetParamText(7, text));
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(record.MapParamId(42), 42);

    CString s("x");
    // Despite their names these helpers replace the string: a count of 0 removes the "x", and the
    // asterisks below do not follow the dashes.
    AppendDashes(s, 0);
    EXPECT_TRUE(s.IsEmpty());
    AppendDashes(s, 3);
    EXPECT_EQ(s, "---");
    AppendAsterisks(s, 2);
    EXPECT_EQ(s, "**");
    AppendWideDashes(s, 2);
    EXPECT_EQ(s, "－－");
    EXPECT_EQ(s.GetLength(), 4) << "a full-width mark is two bytes";
    AppendWideAsterisks(s, 1);
    EXPECT_EQ(s, "＊");
}

TEST(GameData, LabelsComeFromTheTextService)
{
    CLabelled record;
    CString label;
    EXPECT_EQ(record.GetParamLabel(3, label), 0) << "no text service installed";
    FakeTexts texts;
    SetRecordTextService(&texts);
    // The result is the label's length: "msg1234" has 7 characters.
    EXPECT_EQ(record.GetParamLabel(3, label), 7);
    EXPECT_EQ(label, "msg1234");
    EXPECT_EQ(record.GetParamWidth(3), 8);
    EXPECT_EQ(record.GetParamWidth(4), 0);
    // The service is a local object, so its pointer must not outlive this test.
    SetRecordTextService(nullptr);
}

TEST(GameData, ForceQuestionsWithAndWithoutAForce)
{
    CTestRecord record;
    record.SetKind(kGameDataPerson);
    EXPECT_EQ(record.GetPrestigeLevel(), 0);
    EXPECT_FALSE(record.IsPlayerForce());
    EXPECT_FALSE(record.IsPlayerCorps());
    EXPECT_FALSE(record.IsForceMarked());

    CForceData emptySlot;  // kind 0: not a valid force
    record.force = &emptySlot;
    EXPECT_EQ(record.GetPrestigeLevel(), 0);
    EXPECT_FALSE(record.IsPlayerForce());
    EXPECT_FALSE(record.IsForceMarked());

    CPersonData ruler;
    CForceData main;
    main.SetKind(kGameDataForce);
    main.SetIndex(0);
    main.SetRuler(&ruler);
    main.SetPrestige(100);
    main.SetFlagWord(CForceData::kFlagPlayer | CForceData::kFlagMarked);
    CForceData corps;
    corps.SetKind(kGameDataForce);
    corps.SetIndex(1);
    corps.SetMainForce(&main);
    corps.SetRuler(&ruler);
    record.force = &corps;
    // The square root of 100 is 10, and 10 + 40 = 50. Prestige was set on the main force alone, so
    // the corps must lead there.
    EXPECT_EQ(record.GetPrestigeLevel(), 50) << "sqr(100) + 40 of the main force";
    EXPECT_TRUE(record.IsPlayerForce());
    EXPECT_FALSE(record.IsPlayerCorps()) << "a corps of the player's force is delegated";
    EXPECT_TRUE(record.IsForceMarked());
}

TEST(GameData, DowncastNeedsAValidRecordOfTheClass)
{
    CPersonData ruler;
    CForceData force;
    EXPECT_EQ(DowncastGameObject<CForceData>(&force), nullptr) << "an empty record";
    force.SetKind(kGameDataForce);
    force.SetIndex(0);
    force.SetRuler(&ruler);
    EXPECT_EQ(DowncastGameObject<CForceData>(&force), &force);
    CGameData plain;
    // The kind number matches a force, but the object's class decides the cast.
    plain.SetKind(kGameDataForce);
    EXPECT_EQ(DowncastGameObject<CForceData>(&plain), nullptr) << "a record of another class";
}
