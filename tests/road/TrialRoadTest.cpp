// A trial stage and a tutorial played by the program from their start-up
// screen entries to their ends: stage 0 from the trial-story screens, its
// location picture at the start, its goal met by the script and its victory
// scene with the ending picture, back on the main menu; tutorial 0 from the
// tutorial screen over its three turns, its reminder lines in the main
// panel's prompt line, back on the main menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "Event/TrialScript.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/draw/PictureArchive.h"
#include "tests/road/TrialRoad.h"
#include "tests/road/RoadText.h"
#include "world/store/GameConfig.h"
#include "ui/message/MessageText.h"

namespace {

constexpr const char* kArchive = "G_LocMVX.r7";

bool Has(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The pictures of the archive's records as the game loads them into the
// sheet a location picture is shown in: record n with its palette record.
struct Record {
    int picture;
    int palette;
};
unsigned LoadedDigest(Record record, int sheet, int paletteSlot)
{
    CFrameBuffer* sheets = GetFrameBuffer();
    if (!sheets || !LoadProgramPictureRecords(kArchive, paletteSlot, sheet, record.palette, record.picture))
        return 0;
    const CFrmBufElement* loaded = sheets->GetPictureElement(static_cast<PictureId>(sheet));
    return loaded ? PicturePixelsDigest(loaded->m_surface) : 0;
}

// The shows of location pictures (first slide on the first sheet), each as
// the digests of its first and last slide.
std::vector<std::pair<unsigned, unsigned>> LocationShows(const TrialRoadResult& run)
{
    std::vector<std::pair<unsigned, unsigned>> shows;
    for (const std::vector<TrialRoadSlide>& show : run.slideShows)
        if (!show.empty() && show.front().picture == 6077 && show.back().picture == 6078)
            shows.emplace_back(show.front().pixels, show.back().pixels);
    return shows;
}

} // namespace

TEST(TrialRoad, StageZeroPlaysFromItsStartupEntryThroughItsVictoryBackToTheMainMenu)
{
    TrialRoadOptions options;
    options.entry = TrialRoadOptions::Entry::TrialStage;
    // The texts are read while the game's message banks are loaded.
    std::string goal;
    // The stage's pair, the ending's and the time-up's.
    std::vector<std::pair<unsigned, unsigned>> pairs;
    options.atPlayerWait = [&](int turn) {
        if (turn != 1)
            return;
        goal = GetMessageText(14107);
        for (int pair : {0, 1, 2})
            pairs.emplace_back(LoadedDigest({pair ? 62 + 2 * pair : 0, 2 * pair}, 6077, 83),
                LoadedDigest({pair ? 63 + 2 * pair : 1, 2 * pair + 1}, 6078, 84));
        // The time-up picture, as the deadline shows it, over the running game.
        ShowTimeUpPicture();
        // The goal met: 67 comes over to 60's side with his city.
        PersonDefects(67, 60, 100);
    };
    const TrialRoadResult run = RunTrialRoad(options);
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.problems.empty()) << Lines(run.problems) << "\ndialogs:" << Lines(run.dialogs);
    EXPECT_TRUE(Has(run.dialogs, "stages, the first"));
    ASSERT_FALSE(run.modes.empty());
    EXPECT_EQ(run.modes.front(), 9) << "a trial game";
    EXPECT_EQ(run.playerTurns, 1) << "the victory comes at the start of the second turn";

    // The location picture at the start, the time-up picture the script
    // showed, the ending picture of the victory: each show's pictures are
    // the archive's records as loaded.
    ASSERT_EQ(pairs.size(), 3u);
    for (const auto& [first, second] : pairs)
        ASSERT_TRUE(first && second) << "the records can be loaded";
    EXPECT_EQ(LocationShows(run), (std::vector<std::pair<unsigned, unsigned>> {pairs[0], pairs[2], pairs[1]}));
    EXPECT_FALSE(run.slideShows.empty() || run.slideShows.front().empty());
    EXPECT_EQ(run.slideShows.front().front().picture, 6077) << "the stage's picture opens the game";
    ASSERT_FALSE(goal.empty());
    EXPECT_TRUE(Has(run.dialogs, "box 0 " + goal)) << "the goal's box";
    EXPECT_EQ(run.prompts.front(), goal) << "the goal in the panel's prompt line";
    EXPECT_TRUE(GetGameConfig().IsStoryCleared(0)) << "the victory's ending bit";
    EXPECT_TRUE(run.backAtMainMenu);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.missingFiles.empty()) << Lines(run.missingFiles);
    EXPECT_TRUE(run.missingMessages.empty()) << Lines(run.missingMessages);
}

TEST(TrialRoad, TutorialZeroPlaysItsThreeTurnsWithItsRemindersBackToTheMainMenu)
{
    TrialRoadOptions options;
    options.entry = TrialRoadOptions::Entry::Tutorial;
    std::vector<std::string> texts;
    options.atPlayerWait = [&](int turn) {
        if (turn == 1)
            for (DWORD message : {9562, 9577, 9576, 9594})
                texts.emplace_back(GetMessageText(message));
    };
    const TrialRoadResult run = RunTrialRoad(options);
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.problems.empty()) << Lines(run.problems) << "\ndialogs:" << Lines(run.dialogs);
    EXPECT_TRUE(Has(run.dialogs, "tutorials, the first"));
    ASSERT_EQ(run.modes.size(), 2u) << "the third turn closes the tutorial before the player waits";
    EXPECT_EQ(run.modes.front(), 2) << "a tutorial game";
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(run.prompts[0], texts[0]) << "the first reminder in the panel's prompt line";
    EXPECT_EQ(run.prompts[1], texts[1]);
    EXPECT_TRUE(Has(run.dialogs, texts[2])) << "the map tour of the second turn";
    EXPECT_TRUE(Has(run.dialogs, texts[3])) << "the closing lesson";
    EXPECT_TRUE(run.backAtMainMenu);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.missingFiles.empty()) << Lines(run.missingFiles);
    EXPECT_TRUE(run.missingMessages.empty()) << Lines(run.missingMessages);
}
