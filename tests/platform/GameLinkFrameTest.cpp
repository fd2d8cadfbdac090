/*
 * Checks the byte formats of the game link from the outer layer inwards. Frames go through
 * EncodeFrame and come back out of CFrameReader, which is fed bytes and then asked for the next
 * frame; its answer is a frame, a wish for more bytes or a broken stream with a refusal code.
 * Record bodies are decoded by length and checked for their values in a separate step, which names
 * the code and the byte offset of the offending field. Force lists and snapshots carry counts, and
 * a body that disagrees with its count is refused.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/gamelink/GameSnapshot.h"
#include "platform/gamelink/HardRecord.h"
#include "tests/support/HardRecordFixtures.h"

using namespace gamelink;

namespace {

// Asks a fresh reader for one frame after feeding it all the bytes at once, so no state from an
// earlier case can colour the result.
CFrameReader::Result Read(const std::vector<uint8_t>& bytes, Frame& frame, RefusalCode& fault)
{
    CFrameReader reader;
    reader.Feed(bytes.data(), bytes.size());
    return reader.Next(frame, fault);
}

} // namespace

TEST(GameLinkFrames, FramesFedByteByByteComeOutWholeAndInOrder)
{
    std::vector<uint8_t> stream = EncodeFrame(kHelloFrame);
    const std::vector<uint8_t> second = EncodeFrame(kLoadResultFrame, EncodeWord(1));
    stream.insert(stream.end(), second.begin(), second.end());
    CFrameReader reader;
    std::vector<Frame> frames;
    Frame frame;
    RefusalCode fault;
    for (uint8_t byte : stream) {
        reader.Feed(&byte, 1);
        // The reader is drained after each byte. NeedMore ends the inner loop, so a frame is
        // collected right after the byte that completes it.
        while (reader.Next(frame, fault) == CFrameReader::Result::Frame)
            frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, kHelloFrame);
    EXPECT_TRUE(frames[0].body.empty());
    uint32_t result = 0;
    EXPECT_EQ(frames[1].kind, kLoadResultFrame);
    EXPECT_TRUE(DecodeWord(frames[1].body, result));
    EXPECT_EQ(result, 1u);
    EXPECT_FALSE(reader.HasPartialFrame());
}

TEST(GameLinkFrames, UnbelievableHeadersBreakTheStreamWithTheirCode)
{
    struct Case {
        const char* name;
        size_t byte; // header byte to change
        uint8_t value;
        RefusalCode code;
    };
    // The changed byte decides the code. The hello frame has an empty body, so its length is 0;
    // setting byte 10, the third byte of a little-endian length that starts at byte 8, makes it 1
    // << 16 = 65536, which is over the cap.
    const Case cases[] = {
        { "magic", 0, 0x00, kRefusedBadHeader },
        { "protocol", 4, 0x02, kRefusedBadHeader },
        { "length over the cap", 10, 0x01, kRefusedOversized }, // 64 KiB more
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = EncodeFrame(kHelloFrame);
        bytes[c.byte] = c.value;
        Frame frame;
        RefusalCode fault;
        EXPECT_EQ(Read(bytes, frame, fault), CFrameReader::Result::Broken) << c.name;
        EXPECT_EQ(fault, c.code) << c.name;
    }
}

TEST(GameLinkFrames, AFrameCutShortWaitsForTheRest)
{
    std::vector<uint8_t> bytes = EncodeFrame(kSettingsFrame, EncodeSettingsRecord(hardfixture::ValidSettings()));
    bytes.resize(bytes.size() - 1);
    CFrameReader reader;
    reader.Feed(bytes.data(), bytes.size());
    Frame frame;
    RefusalCode fault;
    EXPECT_EQ(reader.Next(frame, fault), CFrameReader::Result::NeedMore);
    EXPECT_TRUE(reader.HasPartialFrame());
}

TEST(GameLinkRecords, RecordsSurviveTheirBodiesAndOnlyTheirOwnLength)
{
    HardSettingsRecord settings = hardfixture::ValidSettings();
    settings.numbers[9] = -2500; // the signed year offset
    // 799 is the highest officer index a record may hold; 800 is refused by the check further
    // down. High positions also show that the far ends of the arrays are carried.
    settings.pairs[115] = { 799, 3, 60 };
    settings.officerLevels[799] = kLevelWordMask;
    const std::vector<uint8_t> body = EncodeSettingsRecord(settings);
    EXPECT_EQ(body.size(), SettingsRecordSize());
    HardSettingsRecord back;
    ASSERT_TRUE(DecodeSettingsRecord(body, back));
    // Encoding the decoded record again compares all the encoded fields at once, without a
    // comparison operator on the record.
    EXPECT_EQ(EncodeSettingsRecord(back), body);
    EXPECT_EQ(back.numbers[9], -2500);
    EXPECT_EQ(back.pairs[115].a, 799);

    std::vector<uint8_t> longer = body;
    longer.push_back(0);
    EXPECT_FALSE(DecodeSettingsRecord(longer, back));
    EXPECT_FALSE(DecodeSettingsRecord({ body.begin(), body.end() - 1 }, back));

    const HardTablesRecord tables = hardfixture::ValidTables();
    HardTablesRecord tablesBack;
    ASSERT_TRUE(DecodeTablesRecord(EncodeTablesRecord(tables), tablesBack));
    EXPECT_EQ(EncodeTablesRecord(tablesBack), EncodeTablesRecord(tables));
    EXPECT_LE(SettingsRecordSize(), kMaxFrameBody);
}

TEST(GameLinkRecords, EachValueOutsideItsLimitsIsNamedWithItsCodeAndPlace)
{
    using SL = SettingsRecordLayout;
    struct Case {
        const char* name;
        std::function<void(HardSettingsRecord&)> spoil;
        RefusalCode code;
        uint32_t field;
    };
    // The expected field is a byte offset into the encoded body. A number takes 4 bytes, so
    // numbers[10] lies at +40. A pair takes 6 bytes, with b at 2 and the third value at 4, so b of
    // pairs[3] lies at 6 * 3 + 2 = 20. Attack relations are single bytes in rows of eight: [2][7]
    // is 2 * 8 + 7 = 23.
    const Case cases[] = {
        { "tactic damage factor 0", [](auto& r) { r.numbers[10] = 0; }, kRefusedOutOfRange, SL::numbers + 40 },
        { "split points 24 12 49",
            [](auto& r) {
                r.numbers[0] = 24;
                r.numbers[1] = 12;
                r.numbers[2] = 49;
            },
            kRefusedSplitOrder, SL::numbers },
        { "pair officer 800", [](auto& r) { r.pairs[3] = { 5, 800, 10 }; }, kRefusedBadIndex, SL::pairs + 6 * 3 + 2 },
        { "intimacy 61", [](auto& r) { r.pairs[0] = { 1, 2, 61 }; }, kRefusedOutOfRange, SL::pairs + 4 },
        { "relation 51", [](auto& r) { r.attackRelations[2][7] = 51; }, kRefusedBadIndex, SL::attackRelations + 23 },
        { "option 2", [](auto& r) { r.options[39] = 2; }, kRefusedOutOfRange, SL::options + 39 },
        { "cap 1199", [](auto& r) { r.proficiencyCap = 1199; }, kRefusedOutOfRange, SL::proficiencyCap },
        { "level word bit 18", [](auto& r) { r.officerLevels[4] = 1u << 18; }, kRefusedOutOfRange,
            SL::officerLevels + 16 },
        { "attack days 19", [](auto& r) { r.attackDays[49] = 19; }, kRefusedOutOfRange, SL::attackDays + 49 },
        { "formation kind 0", [](auto& r) { r.formationKinds[0] = 0; }, kRefusedOutOfRange, SL::formationKinds },
        { "formation kind 0 not carried",
            [](auto& r) {
                // With just the city maxima marked as present, the formation kinds are not looked
                // at, so the value refused in the case above now passes.
                r.present = kCityMaximaPresent;
                r.formationKinds[0] = 0;
            },
            kRefusedNone, 0 },
        { "city soldiers 0 not carried",
            [](auto& r) {
                r.present = kFormationKindsPresent;
                r.citySoldiers[7] = 0;
            },
            kRefusedNone, 0 },
        { "unknown part", [](auto& r) { r.present = 4; }, kRefusedOutOfRange, SL::present },
        { "year offset 3001", [](auto& r) { r.numbers[9] = 3001; }, kRefusedOutOfRange, SL::numbers + 36 },
    };
    EXPECT_EQ(CheckSettingsRecord(hardfixture::ValidSettings()).code, kRefusedNone);
    for (const Case& c : cases) {
        // A fresh valid record for each case keeps the spoiled value the single reason for a
        // refusal.
        HardSettingsRecord r = hardfixture::ValidSettings();
        c.spoil(r);
        const Refusal fault = CheckSettingsRecord(r);
        EXPECT_EQ(fault.code, c.code) << c.name;
        EXPECT_EQ(fault.field, c.field) << c.name;
    }
}

TEST(GameLinkRecords, TableRowsOutsideTheDialogLimitsAreRefusedOnlyWhenTheTableIsSent)
{
    using TL = TablesRecordLayout;
    HardTablesRecord r = hardfixture::ValidTables();
    EXPECT_EQ(CheckTablesRecord(r).code, kRefusedNone);
    // City rows are six bytes long and this is the first byte of row 7, hence the expected offset
    // of 6 * 7 = 42 from the start of the cities.
    r.cities[7][0] = 12; // tactic nibble 12
    Refusal fault = CheckTablesRecord(r);
    EXPECT_EQ(fault.code, kRefusedOutOfRange);
    EXPECT_EQ(fault.field, TL::cities + 6 * 7);
    // The bad city row is still in the record; leaving the city table out of the parts sent is
    // what makes the check pass.
    r.present = kTacticTablePresent | kFormationTablePresent;
    EXPECT_EQ(CheckTablesRecord(r).code, kRefusedNone);

    r = hardfixture::ValidTables();
    r.tactics[38].proficiency = 2501;
    EXPECT_EQ(CheckTablesRecord(r).field, TL::tactics + 4 * 38 + 2);
    r = hardfixture::ValidTables();
    // Clears the six bits 12 to 17 and leaves the other strengths of the word as they were. The
    // strengths open the 8-byte row, so the offset needs nothing added to 8 * 26.
    r.formations[26].strengths &= ~(0x3Fu << 12); // walls 0
    EXPECT_EQ(CheckTablesRecord(r).field, TL::formations + 8 * 26);
    r = hardfixture::ValidTables();
    r.present = 8;
    EXPECT_EQ(CheckTablesRecord(r).code, kRefusedOutOfRange);
}

TEST(GameLinkFrames, AForcesListWhoseCountsLieIsRefusedWhole)
{
    const std::vector<ListedForce> forces = { { 3, true, { 'C', 'a', 'o' } }, { 17, false, {} } };
    const std::vector<uint8_t> body = EncodeForces(forces);
    std::vector<ListedForce> back;
    ASSERT_TRUE(DecodeForces(body, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].rulerName, forces[0].rulerName);
    EXPECT_TRUE(back[1].rulerName.empty());
    // Each damage starts from a new copy of the good body, so a refusal can be laid to that one
    // change.
    std::vector<uint8_t> spoiled = body;
    spoiled[0] = 3; // one force more than the body holds
    EXPECT_FALSE(DecodeForces(spoiled, back));
    spoiled = body;
    spoiled[4] = 9; // a name longer than the body
    EXPECT_FALSE(DecodeForces(spoiled, back));
    spoiled = body;
    spoiled.push_back(0); // a byte beyond the list
    EXPECT_FALSE(DecodeForces(spoiled, back));
}

TEST(GameLinkSnapshots, ASnapshotSurvivesItsBodyAndAnythingButTheTablesOwnCountIsAFailedRead)
{
    std::vector<PersonSnapshot> persons(kSnapshotPersons);
    SetSnapshotName(persons[799].name, "\xBC\x42\xB3\xC6");
    // Negative numbers show that signs survive the narrow encoding, bit 30 that the learned word
    // keeps its upper half, and bit 40 of the city flags below that they travel as more than 32
    // bits.
    persons[799].status = -1;
    persons[799].proficiency[8] = -2;
    persons[799].learned = 1u << 30;
    std::vector<PersonSnapshot> back;
    ASSERT_TRUE(DecodeSnapshot(EncodeSnapshot(persons), back));
    ASSERT_EQ(back.size(), persons.size());
    EXPECT_STREQ(back[799].name, "\xBC\x42\xB3\xC6");
    EXPECT_EQ(back[799].status, -1);
    EXPECT_EQ(back[799].proficiency[8], -2);
    EXPECT_EQ(back[799].learned, 1u << 30);
    EXPECT_LE(EncodeSnapshot(persons).size(), kMaxFrameBody);

    std::vector<CitySnapshot> cities(kHardCities);
    cities[3].tacticFlags = uint64_t { 1 } << 40;
    std::vector<CitySnapshot> citiesBack;
    ASSERT_TRUE(DecodeSnapshot(EncodeSnapshot(cities), citiesBack));
    EXPECT_EQ(citiesBack[3].tacticFlags, uint64_t { 1 } << 40);

    struct Case {
        const char* name;
        std::vector<uint8_t> body;
    };
    std::vector<uint8_t> oneShort = EncodeSnapshot(persons);
    // Three bytes stand before the records, so the rest divided by the number of persons is the
    // size of one record. Cutting that much drops the last record while the count in front still
    // promises it.
    oneShort.resize(oneShort.size() - (oneShort.size() - 3) / kSnapshotPersons);
    const Case cases[] = {
        { "one record short", oneShort },
        { "one record fewer, counted", EncodeSnapshot(std::vector<PersonSnapshot>(kSnapshotPersons - 1)) },
        { "one record more, counted", EncodeSnapshot(std::vector<PersonSnapshot>(kSnapshotPersons + 1)) },
        { "another table", EncodeSnapshot(std::vector<TacticSnapshot>(kHardTactics)) },
        { "empty", {} },
    };
    for (const Case& c : cases) {
        // The three stale entries make the emptiness check below mean something: a failed decode
        // has to clear its output, not leave it as it was.
        back.assign(3, PersonSnapshot {});
        EXPECT_FALSE(DecodeSnapshot(c.body, back)) << c.name;
        EXPECT_TRUE(back.empty()) << c.name;
    }
}
