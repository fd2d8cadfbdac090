#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tools/bankwriter/MessageBankWriter.h"
#include "ui/message/MissingMessages.h"
#include "ui/message/MessageText.h"
#include "ui/message/MessageWorld.h"

namespace {

using msgbank::kBegin;
using msgbank::kBlockEnd;
using msgbank::kElse;
using msgbank::kEnd;
using msgbank::kIf;

// Byte-code pieces.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}
std::string Place(int operand)
{
    return Bytes({0x02, operand});
}
std::string Place(int operand, int param)
{
    return Bytes({0x02, operand, param});
}
std::string Op(char op)
{
    return Bytes({0x03, op});
}
std::string Cmp(char op)
{
    return Bytes({0x04, op});
}
std::string Logic(char op)
{
    return Bytes({0x06, op});
}
std::string Num(const std::string& digits)
{
    return "%" + digits;
}
std::string Command(char letter)
{
    return Bytes({0x01, letter});
}
std::string Target(int message)
{
    return Bytes({message & 0xFF, message >> 8});
}

// A record whose parameters are easy to predict: value 10 x id, text "P<id>",
// and parameter 3 the record's name; parameter 7 has a value but no text.
class FakeRecord : public CGameData {
public:
    FakeRecord(int kind, int index, const char* name)
        : m_name(name)
    {
        SetKind(kind);
        SetIndex(index);
    }
    int GetParam(int id) override { return id == 3 ? 1000 + GetIndex() : 10 * id; }
    BOOL GetParamText(int id, CString& text) override
    {
        if (id == 7)
            return FALSE;
        if (id == 3)
            text = m_name.c_str();
        else
            text.Format("P%d", id);
        return TRUE;
    }
    ParamInfo& GetParamInfo(int id, ParamInfo& info) override
    {
        info = ParamInfo {};
        info.labelMessageId = 30 + id;
        return info;
    }
    std::string m_name;
};

// A record whose name (parameter 3) is a text of the bank, as a record's
// note or label is: asking for it runs a message while the message that
// prints it is still running.
class TextFromBankRecord : public FakeRecord {
public:
    TextFromBankRecord(int index, std::function<std::string()> text)
        : FakeRecord(kGameDataPerson, index, "")
        , m_text(std::move(text))
    {
    }
    BOOL GetParamText(int id, CString& text) override
    {
        if (id != 3)
            return FakeRecord::GetParamText(id, text);
        text = m_text().c_str();
        return TRUE;
    }

private:
    std::function<std::string()> m_text;
};

class FakeWorld : public CMessageWorldQueries {
public:
    bool IsFemale(CGameData* person) override { return person->GetIndex() == 2; }
    bool IsSiblingOf(CGameData* a, CGameData* b) override { return a->GetIndex() + 1 == b->GetIndex(); }
    int GetFriendship(CGameData*, CGameData*) override { return 64; }
    int GetYear() override { return 215; }
    bool TestEventFlag(int n) override { return n == 9; }
};

class MessageEngineTest : public ::testing::Test {
protected:
    void Load(const std::vector<std::string>& main, const std::vector<std::string>& biography = {kEnd})
    {
        mainPath = dir.File("M_MsgVX.r7");
        bioPath = dir.File("M_RtdnVX.r7");
        const msgbank::Bytes mainBankBytes = msgbank::BuildBank(main);
        const msgbank::Bytes bioBankBytes = msgbank::BuildBank(biography);
        ASSERT_TRUE(msgbank::WriteArchiveFile(mainPath, {mainBankBytes}));
        ASSERT_TRUE(msgbank::WriteArchiveFile(bioPath, {bioBankBytes}));
        mainBank = std::make_unique<CGameMessageManager>(mainPath.c_str());
        bioBank = std::make_unique<CGameMessageManager>(bioPath.c_str());
        ASSERT_TRUE(mainBank->Init(0, static_cast<DWORD>(mainBankBytes.size()), kMessageWorkSize));
        ASSERT_TRUE(bioBank->Init(0, static_cast<DWORD>(bioBankBytes.size()), kMessageWorkSize));
        InstallMessageBanks(mainBank.get(), bioBank.get());
    }
    // Message 0 alone.
    std::string Run(const std::string& message) { return RunWith(message, {}); }
    std::string RunWith(const std::string& message, std::vector<CGameData*> records)
    {
        Load({message});
        return GetMessageTextList(0, static_cast<int>(records.size()), records.data());
    }
    void TearDown() override
    {
        InstallMessageBanks(nullptr, nullptr);
        SetMessageWorldQueries(nullptr);
    }

    TempDir dir;
    std::string mainPath, bioPath;
    std::unique_ptr<CGameMessageManager> mainBank, bioBank;
    FakeRecord person0 {kGameDataPerson, 0, "Zhao"};
    FakeRecord person1 {kGameDataPerson, 1, "Qian"};
    FakeRecord person2 {kGameDataPerson, 2, "Sun"};
    FakeRecord city {kGameDataCity, 5, "Ye"};
    FakeRecord building {kGameDataBuilding, 60, "Fort"};
    FakeRecord force {kGameDataForce, 4, "Wei"};
    FakeRecord unused {kGameDataNone, 9, "nobody"};
    FakeWorld world;
};

TEST_F(MessageEngineTest, PlainTextAndControlBytes)
{
    struct Case {
        const char* name;
        std::string code;
        std::string expected;
    } cases[] = {
        {"text", "AB" + kEnd, "AB"},
        {"line breaks and tabs are kept", "A\nB\tC\x08" + kEnd, "A\nB\tC\x08"},
        {"other controls are dropped", Bytes({'A', 0x07, 0x10, 0x1F, 'B'}) + kEnd, "AB"},
        {"double-byte character with a low second byte", Bytes({0xA4, 0x05, 0xA4, 0x40}) + kEnd,
            Bytes({0xA4, 0x05, 0xA4, 0x40})},
        {"escape with a parameter byte", Bytes({'x', 0x1B, 'C', 0x03, 'y'}) + kEnd, Bytes({'x', 0x1B, 'C', 0x03, 'y'})},
        {"escape of another letter", Bytes({'x', 0x1A, 'Q', 'y'}) + kEnd, "xy"},
        {"text stops at the end keyword", "A" + kEnd + "B", "A"},
        {"a bad keyword stops the run with the text so far", "AB" + Bytes({5, 5, 3}) + "C" + kEnd, "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.code), c.expected);
    }
}

TEST_F(MessageEngineTest, PlaceholdersPrintRecordsAndValues)
{
    struct Case {
        const char* name;
        std::string code;
        std::vector<CGameData*> records;
        std::string expected;
    } cases[] = {
        {"person name (parameter 3)", "<" + Place(1, 53) + ">" + kEnd, {&person0}, "<Zhao>"},
        {"no person passed", "<" + Place(1, 53) + ">" + kEnd, {}, "ErrorCode[0]"},
        {"an invalid record takes no slot", Place(1, 53) + kEnd, {&unused, &person1}, "Qian"},
        {"parameter without text prints its value", Place(1, 57) + kEnd, {&person0}, "70"},
        {"slot order: person, city, person", Place(1, 53) + Place(2, 53) + Place(41, 53) + Place(61, 53) + kEnd,
            {&person0, &city, &person1}, "ZhaoQianYeYe"},
        {"buildings and cities share their slots", Place(41, 53) + Place(42, 53) + kEnd, {&building, &city}, "FortYe"},
        {"unit slot empty", Place(51, 53) + kEnd, {&person0}, "ErrorCode[0]"},
        {"force slot", Place(31, 53) + kEnd, {&force}, "Wei"},
        // Index 6 gives 0 and reads no parameter byte: '5' is text.
        {"slot index above 4 gives 0", Place(7, 53) + kEnd, {&person0}, "05"},
        {"a record on its own prints nothing", "[" + Place(1) + "\x10]" + kEnd, {&person0}, "[]"},
        {"person tests", Place(1, 246) + Place(1, 247) + Place(3, 246) + Place(3, 247) + kEnd,
            {&person0, &person1, &person2}, "1001"},
        {"unknown operand", Place(10) + Place(150) + kEnd, {}, "00"},
        {"colour escape", Place(140) + "5" + "|" + Place(140) + "35" + kEnd, {}, "\x1b[5|\x1b["},
    };
    SetMessageWorldQueries(&world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunWith(c.code, c.records), c.expected);
    }
}

TEST_F(MessageEngineTest, SixthRecordOfAGroupIsIgnored)
{
    FakeRecord p[6] = {{2, 10, "a"}, {2, 11, "b"}, {2, 12, "c"}, {2, 13, "d"}, {2, 14, "e"}, {2, 15, "f"}};
    Load({Place(1, 53) + Place(5, 53) + kEnd});
    EXPECT_EQ(std::string(GetMessageText(0, 6, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5])), "ae");
    // Slots are emptied after each run.
    EXPECT_EQ(std::string(GetMessageText(0)), "ErrorCode[0]");
}

TEST_F(MessageEngineTest, CallerValuesApplyToOneMessage)
{
    Load({Place(101) + "," + Place(102) + "," + Place(121) + "," + Place(122) + "," + Place(127) + kEnd,
        Bytes({0x02, 0x25, 0x35}) + kEnd});
    const LONG numbers[5] = {-5, 7, 0, 0, 0};
    const char* texts[5] = {"one", "two", nullptr, nullptr, nullptr};
    EXPECT_EQ(std::string(GetMessageTextWithValues(texts, numbers, 0)), "-5,7,one,two,0");
    // An empty text group entry prints the value 0.
    EXPECT_EQ(std::string(GetMessageTextWithValues(nullptr, nullptr, 0)), "0,0,0,0,0");
    EXPECT_EQ(std::string(GetMessageTextFor("solo", 0)), "0,0,solo,0,0");
    EXPECT_EQ(std::string(GetMessageText(1)), "5");
}

TEST_F(MessageEngineTest, ArithmeticIsUnsignedLeftToRightAndWraps)
{
    struct Case {
        const char* name;
        std::string expr;
        std::string expected;
    } cases[] = {
        {"no precedence", Num("2") + Op('+') + Num("3") + Op('*') + Num("4"), "20"},
        {"subtraction below zero wraps", Num("3") + Op('-') + Num("5"), "4294967294"},
        {"sum wraps", Num("4294967295") + Op('+') + Num("2"), "1"},
        {"product wraps", Num("65536") + Op('*') + Num("65536") + Op('+') + Num("7"), "7"},
        {"large literals wrap", Num("9999999999"), "1410065407"},
        {"division", Num("17") + Op('/') + Num("5"), "3"},
        {"remainder", Num("17") + Op('%') + Num("5"), "2"},
        {"division by zero leaves the value", Num("17") + Op('/') + Num("0"), "17"},
        {"remainder by zero leaves the value", Num("17") + Op('%') + Num("0"), "17"},
        {"unknown operator leaves the value", Num("17") + Op('^') + Num("3"), "17"},
        {"a term without a percent sign", Num("40") + Op('+') + "2", "42"},
        // A first digit and ten more; the twelfth digit is text.
        {"a digit run ends at eleven digits", Num("0") + Op('+') + "123456789012", "37557443092"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expression placeholder: 0x02 then the expression's first term.
        const std::string code = Bytes({0x02, 0x25}) + c.expr.substr(1) + kEnd;
        EXPECT_EQ(Run(code), c.expected);
    }
    EXPECT_EQ(Run(Bytes({0x02, 0x25, 0x35}) + kEnd), "5");
}

TEST_F(MessageEngineTest, ConditionsAndBlocks)
{
    auto unbraced = [](const std::string& condition) { return kIf + condition + "T" + kEnd + "F" + kEnd; };
    struct Case {
        const char* name;
        std::string code;
        std::string expected;
    } cases[] = {
        {"true", unbraced(Num("1")), "T"},
        {"false", unbraced(Num("0")), "F"},
        {"equal", unbraced(Num("4") + Cmp('=') + Num("4")), "T"},
        {"not equal", unbraced(Num("4") + Cmp('!') + Num("4")), "F"},
        {"less, unsigned", unbraced(Num("0") + Op('-') + Num("1") + Cmp('<') + Num("5")), "F"},
        {"greater", unbraced(Num("6") + Cmp('>') + Num("5")), "T"},
        {"at most", unbraced(Num("5") + Cmp('{') + Num("5")), "T"},
        {"at least", unbraced(Num("4") + Cmp('}') + Num("5")), "F"},
        {"unknown comparison", unbraced(Num("4") + Cmp('?') + Num("4")), "F"},
        {"and", unbraced(Num("1") + Logic('&') + Num("0")), "F"},
        {"or", unbraced(Num("0") + Logic('|') + Num("2")), "T"},
        {"block with else, condition true",
            kIf + Num("1") + kBegin + "X" + kBlockEnd + kElse + kBegin + "Y" + kBlockEnd + "Z" + kEnd, "XZ"},
        {"nested false if is skipped whole", kIf + Num("0") + kIf + Num("1") + "A" + kEnd + "B" + kEnd + "C" + kEnd,
            "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.code), c.expected);
    }
}

TEST_F(MessageEngineTest, CallsJumpsReturnsAndAssignment)
{
    Load({
        "A" + Command('C') + Target(1) + "B" + kEnd, // 0: call
        "x" + kEnd, // 1
        "A" + Command('J') + Target(1) + "B" + kEnd, // 2: jump
        "A" + Command('C') + Target(500) + "B" + kEnd, // 3: call outside the bank
        Command('R') + Num("40") + Op('+') + Num("2") + kEnd, // 4: return a value
        Command('M') + Place(2) + Place(1) + Place(2, 53) + kEnd, // 5: person slot 1 := person slot 0
        Command('J') + Target(6) + kEnd, // 6: jumps to itself
        "a" + Command('C') + Target(7) + kEnd, // 7: calls itself
        Command('M') + Place(2) + Num("5") + Place(2, 53) + kEnd, // 8: a number empties a slot
        Command('S') + Num("1") + "A" + kEnd + "B" + kEnd, // 9: skip a statement
    });
    EXPECT_EQ(std::string(GetMessageText(0)), "AxB");
    EXPECT_EQ(std::string(GetMessageText(2)), "Ax");
    EXPECT_EQ(std::string(GetMessageText(3)), "A");
    EXPECT_EQ(mainBank->RunForValue(4), 42);
    EXPECT_EQ(std::string(GetMessageText(5, 1, &person0)), "Zhao");
    // A loop of jumps ends after 1,000; the refused jump's operand bytes are
    // read as code (0x06 0x00: dropped).
    EXPECT_EQ(std::string(GetMessageText(6)), "");
    // Self-calls overflow the stack and the call limit and still end.
    const std::string calls = GetMessageText(7);
    EXPECT_LE(calls.size(), 1198u);
    EXPECT_EQ(std::string(GetMessageText(8, 2, &person0, &person1)), "ErrorCode[8]");
    EXPECT_EQ(std::string(GetMessageText(9)), "B");
}

TEST_F(MessageEngineTest, AMessageRunInsideAMessageKeepsBoth)
{
    Load({
        "A" + Place(1, 53) + "B" + Place(101) + Place(121) + kEnd, // 0: prints the record's text
        "note" + Place(101) + Bytes({0x02, 0x25, '4'}) + Op('+') + "3" + Place(121) + Place(1, 53) + kEnd, // 1
        "A" + Command('C') + Target(3) + "B" + kEnd, // 2: prints it from inside a call
        "<" + Place(1, 53) + ">" + kEnd, // 3
        Command('R') + Num("40") + Op('+') + Num("2") + kEnd, // 4: a value
    });
    // The note is a message with its own record, numbers and texts.
    TextFromBankRecord noted(0, [&] {
        const LONG numbers[5] = {9};
        const char* texts[5] = {"t"};
        return std::string(GetMessageTextWithValues(texts, numbers, 1, 1, &person1));
    });
    const LONG numbers[5] = {-5};
    const char* texts[5] = {"one"};
    EXPECT_EQ(std::string(GetMessageTextWithValues(texts, numbers, 0, 1, &noted)), "Anote97tQianB-5one");
    EXPECT_EQ(std::string(GetMessageText(2, 1, &noted)), "A<note97tQian>B") << "the caller's stack and cursor";
    EXPECT_EQ(std::string(GetMessageText(3, 1, &person0)), "<Zhao>") << "and the next message prints as ever";
    EXPECT_EQ(std::string(GetMessageText(0)), "ErrorCode[0]") << "no argument left behind";

    TextFromBankRecord valued(0, [] { return std::to_string(GetMessageBank(0)->RunForValue(4)); });
    EXPECT_EQ(std::string(GetMessageText(3, 1, &valued)), "<42>") << "a value asked for inside a run";
}

TEST_F(MessageEngineTest, RecordTextsNestTwoLevelsDeep)
{
    Load({
        "A" + Place(1, 53) + "B" + kEnd, // 0
        "[" + Place(1, 53) + "]" + kEnd, // 1: the outer record's text
        "deep" + kEnd, // 2: the inner record's text
    });
    TextFromBankRecord inner(1, [] { return std::string(GetMessageText(2)); });
    TextFromBankRecord outer(0, [&] { return std::string(GetMessageText(1, 1, &inner)); });
    EXPECT_EQ(std::string(GetMessageText(0, 1, &outer)), "A[deep]B");
}

TEST_F(MessageEngineTest, ATextThatPrintsItselfEndsInTheErrorText)
{
    Load({
        "A" + Place(1, 53) + "B" + kEnd, // 0
        "n" + Place(1, 53) + kEnd, // 1: prints its own record's text again
        "fine" + kEnd, // 2
    });
    TextFromBankRecord* self = nullptr;
    TextFromBankRecord looping(0, [&] { return std::string(GetMessageText(1, 1, self)); });
    self = &looping;
    // The message and three nested runs; the fourth nested run stops.
    EXPECT_EQ(std::string(GetMessageText(0, 1, &looping)), "AnnnErrorCode[1]B");
    EXPECT_EQ(std::string(GetMessageText(2)), "fine");
}

TEST_F(MessageEngineTest, BuiltInFunctions)
{
    SetMessageWorldQueries(&world);
    Load({
        Place(213) + kEnd, // 0: year
        Place(205) + Place(1) + Place(2) + Place(205) + Place(2) + Place(1) + kEnd, // 1: siblings
        Place(205) + Place(1) + Place(3) + kEnd, // 2: an empty slot answers 0
        Place(205) + Place(1) + Place(9) + kEnd, // 3: index above 4
        Place(218) + Place(31) + Place(32) + kEnd, // 4: friendship
        Place(221) + Num("9") + Place(221) + Num("8") + kEnd, // 5: event flags
        Place(203) + Place(255) + kEnd, // 6: empty functions
        Place(202) + Num("1") + kEnd, // 7: rnd(1) is 0
        Place(201) + Num("100") + Place(201) + Num("0") + kEnd, // 8: chances
    });
    EXPECT_EQ(std::string(GetMessageText(0)), "215");
    EXPECT_EQ(std::string(GetMessageText(1, 2, &person0, &person1)), "10");
    EXPECT_EQ(std::string(GetMessageText(2, 2, &person0, &person1)), "0");
    EXPECT_EQ(std::string(GetMessageText(3, 2, &person0, &person1)), "ErrorCode[3]");
    EXPECT_EQ(std::string(GetMessageText(4, 1, &force)), "0");
    FakeRecord other {kGameDataForce, 5, "Wu"};
    EXPECT_EQ(std::string(GetMessageText(4, 2, &force, &other)), "64");
    EXPECT_EQ(std::string(GetMessageText(5)), "10");
    EXPECT_EQ(std::string(GetMessageText(6)), "00");
    EXPECT_EQ(std::string(GetMessageText(7)), "0");
    EXPECT_EQ(std::string(GetMessageText(8)), "10");
}

TEST_F(MessageEngineTest, LoopGuardAndNestingLimits)
{
    struct Case {
        const char* name;
        std::string code;
        std::string expected;
    } cases[] = {
        {"9,998 dropped bytes and the end keyword", std::string(9998, '\x10') + kEnd, ""},
        {"10,000 passes", std::string(10000, '\x10') + kEnd, "ErrorCode[0]"},
        {"an expression of 10,000 terms",
            Bytes({0x02, 0x25, '1'}) +
                [] {
                    std::string s;
                    for (int i = 0; i < 10000; ++i)
                        s += Op('+') + "1";
                    return s;
                }()
                + kEnd,
            "ErrorCode[0]"},
        {"colour of colour of ...",
            [] {
                std::string s;
                for (int i = 0; i < 5000; ++i)
                    s += Place(140);
                return s;
            }() + "1"
                + kEnd,
            "ErrorCode[0]"},
        {"else after else after ...",
            [] {
                std::string s = "A";
                for (int i = 0; i < 5000; ++i)
                    s += kElse;
                return s;
            }() + kEnd,
            "ErrorCode[0]"},
        {"an escape without its letter at the end of the bank", "A" + Bytes({0x1B}), "ErrorCode[0]"},
        {"a colour escape without its parameter byte", "A" + Bytes({0x1B, 'C'}), "ErrorCode[0]"},
        {"text running off the end of the bank", "ABC", "ErrorCode[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.code), c.expected);
    }
}

TEST_F(MessageEngineTest, OutputIsCutAtItsCapacityWithoutSplittingCharacters)
{
    EXPECT_EQ(Run(std::string(1300, 'A') + kEnd), std::string(1198, 'A'));
    std::string pairs = "A";
    for (int i = 0; i < 700; ++i)
        pairs += Bytes({0xA4, 0x40});
    const std::string cut = Run(pairs + kEnd);
    EXPECT_EQ(cut.size(), 1197u);
    EXPECT_EQ(cut, pairs.substr(0, 1197));

    // A text value longer than the placeholder's buffer keeps 255 bytes, whole characters only.
    std::string wide = "B";
    for (int i = 0; i < 200; ++i)
        wide += Bytes({0xA4, 0x40});
    Load({Place(121) + kEnd});
    const char* texts[5] = {wide.c_str()};
    const std::string shown = GetMessageTextWithValues(texts, nullptr, 0);
    EXPECT_EQ(shown, wide.substr(0, 255));

    // Placeholder text that meets the cut stops there too.
    Load({std::string(1190, 'A') + Place(121) + kEnd});
    const char* more[5] = {"0123456789"};
    EXPECT_EQ(std::string(GetMessageTextWithValues(more, nullptr, 0)), std::string(1190, 'A') + "01234567");
}

TEST_F(MessageEngineTest, MessageNumbersAndBanks)
{
    std::vector<std::string> bio(600, kEnd);
    bio[563] = "life of 570" + kEnd;
    bio[562] = "life of 562" + kEnd;
    Load({"zero" + kEnd, "one" + kEnd}, bio);
    EXPECT_EQ(std::string(GetMessageText(0x10001)), "one"); // only the low 16 bits count
    EXPECT_EQ(std::string(GetMessageText(2)), "");
    EXPECT_EQ(std::string(GetMessageText(0x80000000u | 562)), "life of 562");
    EXPECT_EQ(std::string(GetBiographyText(562)), "life of 562");
    EXPECT_EQ(std::string(GetBiographyText(565)), "");
    EXPECT_EQ(std::string(GetBiographyText(570)), "life of 570");

    InstallMessageBanks(mainBank.get(), nullptr);
    EXPECT_EQ(std::string(GetBiographyText(562)), "");
    InstallMessageBanks(nullptr, nullptr);
    EXPECT_EQ(std::string(GetMessageText(0)), "");
}

TEST_F(MessageEngineTest, MessagesWithoutTextAreRecordedOncePerBank)
{
    Load({"zero" + kEnd, kEnd, "two" + kEnd}, {kEnd});
    CMissingMessages missing;
    GetMessageText(0);
    GetMessageText(1); // prints nothing
    GetMessageText(7); // past the bank's table
    GetMessageText(1);
    GetBiographyText(0);
    mainBank->RunForValue(5); // a value, not a text: no report
    ASSERT_EQ(missing.Messages().size(), 3u);
    EXPECT_EQ(missing.Messages()[0].number, 1u);
    EXPECT_EQ(missing.Messages()[0].bank, mainPath);
    EXPECT_EQ(missing.Messages()[1].number, 7u);
    EXPECT_EQ(missing.Messages()[2].bank, bioPath);
    {
        // A check installed inside another passes its reports on.
        CMissingMessages inner;
        GetMessageText(9);
        EXPECT_EQ(inner.Messages().size(), 1u);
    }
    EXPECT_EQ(missing.Messages().size(), 4u);
}

TEST_F(MessageEngineTest, RecordAndNameTexts)
{
    std::vector<std::string> main(12200, kEnd);
    main[136 + 2 * 3] = "Area3" + kEnd;
    main[63] = "Tutorial1b" + kEnd;
    main[11559 + 4] = "Zhuge" + kEnd; // 5 bytes
    main[11559 + 5] = "Sima" + kEnd; // 4 bytes
    main[12138 + 1] = "Liang!" + kEnd; // 6 bytes
    main[12138 + 2] = "Yi" + kEnd;
    main[30 + 3] = "Name" + kEnd; // the label of parameter 3
    Load(main);

    CString text = "stale";
    GetRecordText(text, MakeTypedGameDataId(kGameDataArea, 3), kAreaNameText);
    EXPECT_EQ(text, "Area3");
    GetRecordText(text, MakeTypedGameDataId(kGameDataCity, 3), kAreaNameText);
    EXPECT_EQ(text, "");
    GetTutorialSecondText(text, 1);
    EXPECT_EQ(text, "Tutorial1b");

    GetPersonNameFromIds(text, MakeTypedGameDataId(2, 4), MakeTypedGameDataId(2, 1));
    EXPECT_EQ(text, ""); // 5 + 6 bytes is too long
    GetPersonNameFromIds(text, MakeTypedGameDataId(2, 5), MakeTypedGameDataId(2, 1));
    EXPECT_EQ(text, "SimaLiang!");
    GetPersonNameFromIds(text, MakeTypedGameDataId(2, 5), MakeTypedGameDataId(3, 2));
    EXPECT_EQ(text, "Sima");

    // The records name their columns through the engine.
    CString label;
    EXPECT_EQ(person0.GetParamLabel(3, label), 4);
    EXPECT_EQ(label, "Name");
}

TEST_F(MessageEngineTest, DamagedBanksFailCleanly)
{
    // A bank that decodes to another size than the engine expects is refused.
    const msgbank::Bytes bank = msgbank::BuildBank({"A" + kEnd});
    mainPath = dir.File("bank.r7");
    ASSERT_TRUE(msgbank::WriteArchiveFile(mainPath, {bank}));
    CGameMessageManager engine(mainPath.c_str());
    EXPECT_FALSE(engine.Init(0, static_cast<DWORD>(bank.size()) + 1, kMessageWorkSize));
    EXPECT_FALSE(engine.Init(0, static_cast<DWORD>(bank.size()), 4));
    EXPECT_TRUE(engine.Init(0, static_cast<DWORD>(bank.size()), kMessageWorkSize));
    EXPECT_STREQ(engine.GetText(0, 0, nullptr), "A");
    CGameMessageManager missing(dir.File("none.r7").c_str());
    EXPECT_FALSE(missing.Init(0, 10, kMessageWorkSize));
    EXPECT_STREQ(missing.RunMessage(0), "");

    // Start positions outside the bank, and a count larger than the table.
    msgbank::Bytes broken = msgbank::BuildBank({"A" + kEnd, "B" + kEnd});
    broken[6] = 0xFF; // message 1 starts far behind the end
    broken[0] = 200; // and the count claims 200 messages
    ASSERT_TRUE(msgbank::WriteArchiveFile(mainPath, {broken}));
    CGameMessageManager damaged(mainPath.c_str());
    ASSERT_TRUE(damaged.Init(0, static_cast<DWORD>(broken.size()), kMessageWorkSize));
    EXPECT_STREQ(damaged.RunMessage(0), "A");
    EXPECT_STREQ(damaged.RunMessage(1), "");
    EXPECT_STREQ(damaged.RunMessage(150), "");
}

TEST_F(MessageEngineTest, RandomByteCodeNeverEscapesTheBank)
{
    std::mt19937 random(3);
    std::vector<std::string> messages(64);
    for (std::string& m : messages) {
        m.resize(1 + random() % 200);
        for (char& c : m) {
            const int r = static_cast<int>(random() % 8);
            c = static_cast<char>(r < 4 ? random() % 8 : r < 6 ? 'a' + random() % 4 : random() % 256);
        }
    }
    Load(messages);
    std::vector<CGameData*> records = {&person0, &person1, &city, &force};
    for (int n = 0; n < 64; ++n) {
        const std::string text = GetMessageTextList(n, 4, records.data());
        EXPECT_LE(text.size(), 1198u);
    }
}

} // namespace
