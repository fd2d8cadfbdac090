// The battle scene's tables: tactic kinds and codes, fort classes, the
// backdrop's terrain records and middle pictures, the hit counts, the split
// of the damage, the dynamic effects' table and which phase the record list
// asks for next.
#include <gtest/gtest.h>

#include <numeric>
#include <tuple>
#include <vector>

#include "map/anime/AnimeQueue.h"
#include "map/anime/AnimeStoryData.h"
#include "map/anime/ZoomInParams.h"
#include "map/zoomin/ZoomInTables.h"
#include "platform/dovaded/Dovaded.h"

// Compares the scene's lookups with literal expected values, so that a changed table entry fails
// under its own inputs. Several tests also pass a value outside the table, where the answer is -1
// or a null pointer. The damage split is judged by its sum and spread, not by exact parts. The
// phase test builds a record list through PhasesOf and walks it with one cursor until the
// finishing phase comes.
TEST(ZoomInTables, TacticCodesMapToKindsAndBack)
{
    // The range takes in both valid blocks, 0 to 11 and 31 to 34, the gap between them and some
    // codes beyond either end.
    for (int code = -2; code < 40; ++code) {
        const ZoomInTacticKind kind = TacticCodeToZoomInKind(code);
        // The second block is moved down by 19 to close the gap: code 31 becomes kind 12 and code
        // 34 becomes kind 15.
        const int expected = code >= 0 && code <= 11 ? code : code >= 31 && code <= 34 ? code - 19 : -1;
        EXPECT_EQ(kind, expected) << code;
        if (kind >= 0) {
            EXPECT_EQ(ZoomInKindToTacticCode(kind), code) << code;
        }
    }
    EXPECT_EQ(ZoomInKindToTacticCode(kZoomInNoKind), -1);
    EXPECT_EQ(ZoomInKindToTacticCode(kZoomInKindCount), -1);
    EXPECT_EQ(ZoomInKindToDynamicEffect(static_cast<ZoomInTacticKind>(15)), 15);
    EXPECT_EQ(ZoomInKindToDynamicEffect(kZoomInKindCount), -1);
}

TEST(ZoomInTables, FortClassesByFacilityType)
{
    // Indexed by facility type. Types 7 to 10 have no fort class and answer -1, as does a negative
    // type.
    const int expected[] = {1, 0, 1, 0, 2, 2, 1, -1, -1, -1, -1};
    for (int type = 0; type <= 10; ++type)
        EXPECT_EQ(BuildingKindToFortClass(type), expected[type]) << type;
    EXPECT_EQ(BuildingKindToFortClass(-1), -1);
}

TEST(ZoomInTables, TerrainRecordByClassSeasonVariantAndSecondValue)
{
    // The rows of classes 3 to 5 hold season and variant at 0 and vary the second value and the
    // side, while those of classes 0, 1, 2 and 7 leave the second value at 0.
    struct Case {
        int cls, season, variant, second;
        bool defender;
        int record;
    } cases[] = {
        {0, 0, 0, 0, false, 10}, {0, 2, 0, 0, false, 12}, {0, 3, 4, 0, false, 20}, {0, 1, 4, 0, true, 17},
        {1, 0, 3, 0, false, 6}, {1, 0, 4, 0, true, 9}, {2, 2, 0, 0, false, 2}, {7, 3, 0, 0, true, 5},
        {3, 0, 0, 1, false, 24}, {3, 0, 0, 2, false, 22}, {4, 0, 0, 3, true, 29}, {4, 0, 0, 1, false, 26},
        {5, 0, 0, 4, false, 32}, {5, 0, 0, 0, true, 31}, {6, 1, 5, 3, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomInTerrainPiece(c.cls, c.season, c.variant, c.second, c.defender), c.record)
            << c.cls << " " << c.season << " " << c.variant << " " << c.second;
}

TEST(ZoomInTables, ClassSevenCountsAsLandForItsOwnMiddlePictureButJoinsNoWaterInContact)
{
    // An empty list means that no picture is drawn. The order of the pieces counts too: class 7
    // against class 5 with value 3 expects record 49 first and then 44, 40 lower.
    struct Case {
        bool contact;
        int aClass, aValue, dClass, dValue;
        std::vector<std::tuple<int, LONG, LONG>> pieces; // record, x, y
    } cases[] = {
        {true, 0, 0, 4, 3, {{39, 120, 200}}},
        {true, 3, 0, 5, 0, {{42, 176, 176}}},
        {true, 4, 3, 4, 0, {{41, 64, 104}}},
        {true, 7, 0, 4, 0, {}},
        {true, 4, 0, 7, 0, {}},
        {false, 7, 0, 5, 3, {{49, 144, 144}, {44, 144, 184}}},
        {false, 6, 0, 7, 0, {{45, 144, 144}}},
    };
    for (const Case& c : cases) {
        // Two slots are enough for the largest expected case. The returned count tells how many
        // were filled, and just those are compared.
        ZoomInBackdropPiece out[2] {};
        const int n = ZoomInMiddlePieces(c.contact, c.aClass, c.aValue, c.dClass, c.dValue, out);
        std::vector<std::tuple<int, LONG, LONG>> pieces;
        for (int i = 0; i < n; ++i)
            pieces.emplace_back(out[i].record, out[i].at.x, out[i].at.y);
        EXPECT_EQ(pieces, c.pieces) << c.contact << " " << c.aClass << " " << c.dClass;
    }
}

TEST(ZoomInTables, HitsByDamage)
{
    // The pairs sit on the edges of the steps: 2500 still gives 2 hits and 2501 gives 3, while
    // 19999 gives 7 and 20000 gives 8. A negative damage lands on the top count, 8.
    const std::pair<int, int> cases[] = {{0, 2}, {2500, 2}, {2501, 3}, {4499, 3}, {4500, 4}, {6500, 5}, {9000, 6},
        {12500, 7}, {19999, 7}, {20000, 8}, {-1, 8}};
    for (const auto& [damage, hits] : cases)
        EXPECT_EQ(ZoomInHitCount(damage), hits) << damage;
}

TEST(ZoomInTables, SplitDamageSumsToTheTotal)
{
    // A fixed seed keeps the parts the same from run to run.
    disp_srand(77);
    for (const auto& [total, parts] : std::vector<std::pair<int, int>> {{7000, 4}, {3, 8}, {39, 8}, {0, 2}, {20001, 8}}) {
        // The fill of -1 makes a slot that was left unwritten show in the sum.
        std::vector<int> out(parts, -1);
        SplitDamage(total, parts, out.data());
        EXPECT_EQ(std::accumulate(out.begin(), out.end(), 0), total) << total << "/" << parts;
        const int q = total / parts;
        // Counts the parts from a tenth below to a fifth above the mean, in integer steps. 7000 in
        // 4 parts has the mean 1750 and the range 1575 to 2100. 3 in 8 parts has the mean 0, so at
        // least seven parts must be exactly 0.
        int near = 0;
        for (int part : out)
            near += part >= q - q / 10 && part <= q + q / 5 ? 1 : 0;
        EXPECT_GE(near, parts - 1) << "all but the rest lie near the mean";
    }
}

TEST(ZoomInTables, DynamicEffectsStartEveryFourRecordsWithTheirSounds)
{
    EXPECT_EQ(GetDynamicEffectEntry(0)->firstPicture, 0);
    // Compares addresses: the lookup hands out the table's own entry, not a copy.
    EXPECT_EQ(GetDynamicEffectEntry(27), &DynamicEffectTable[27]);
    // With four records to an effect, entry 27 starts at 27 * 4 = 108.
    EXPECT_EQ(DynamicEffectTable[27].firstPicture, 108);
    EXPECT_EQ(DynamicEffectTable[27].frames, 4);
    EXPECT_EQ(GetDynamicEffectEntry(28), nullptr);
    // Must hold one sound for each effect, since the loop below indexes it up to
    // kDynamicEffectCount.
    const int sounds[] = {122, 123, 139, 124, 125, 140, 141, 126, 127, 128, 129, 142, 131, 132, 133, 134, 130, 135, 136,
        137, 137, 137, 137, 137, 137, 137, 137, 138};
    for (int k = 0; k < kDynamicEffectCount; ++k)
        EXPECT_EQ(GetDynamicEffectSoundOf(k), sounds[k]) << k;
    EXPECT_EQ(GetDynamicEffectSoundOf(-1), -1);
}

namespace {

// The phases a list of notification codes (0: a message record) plays after
// the stage.
std::vector<int> PhasesOf(std::vector<int> codes, DWORD flags)
{
    // The arena is reset before the list is built and again after it is disposed of, so that one
    // call leaves nothing for the next.
    ResetAnimeArena();
    CAnimeQueue list;
    for (int code : codes)
        if (code == 0)
            list.AppendNarration("text", -1, -1);
        else
            list.AppendNotify(code, 0);
    std::vector<int> phases;
    POSITION cursor = list.GetHeadPosition();
    // The bound stops a walk that never reaches the finish. The result then lacks the final phase
    // and the comparison fails instead of hanging.
    for (int guard = 0; guard < 20; ++guard) {
        // The same cursor goes into every call, so each choice carries on from where the last one
        // stopped.
        const ZoomInPhase phase = ChooseNextZoomInPhase(list, cursor, flags);
        phases.push_back(phase);
        if (phase == kZoomInPhaseFinish)
            break;
    }
    list.DisposeAll();
    ResetAnimeArena();
    return phases;
}

} // namespace

TEST(ZoomInTables, TheRecordListChoosesThePhases)
{
    // Traced: 14 is passed over, 15 gives the assault, 16 is passed over, the message record gives
    // the message, 17 the special phase and 18 the hits.
    EXPECT_EQ(PhasesOf({14, 15, 16, 0, 17, 18, 19}, kZoomInSpecialOverlay),
        (std::vector<int> {kZoomInPhaseAssault, kZoomInPhaseMessage, kZoomInPhaseSpecial, kZoomInPhaseHits,
            kZoomInPhaseFinish}));
    EXPECT_EQ(PhasesOf({14, 15, 16, 0, 17, 18, 19}, 0),
        (std::vector<int> {kZoomInPhaseAssault, kZoomInPhaseMessage, kZoomInPhaseHits, kZoomInPhaseFinish}))
        << "17 without the special flag is skipped like 14 and 16";
    EXPECT_EQ(PhasesOf({14, 19}, kZoomInSpecialOverlay), (std::vector<int> {kZoomInPhaseFinish}));
    EXPECT_EQ(PhasesOf({14}, 0), (std::vector<int> {kZoomInPhaseFinish})) << "no record left";
}
