/*
 * Checks the story records of the map: log text, messages and speech, the panel's date and
 * missions, banners, music, movies, the chronicle and the description of a battle. AnimeStoryTest
 * adds a recording view with its panel and recording scenes to DemoMapTest; a test appends
 * records, calls Run and compares the logs. Part of the work is done on appending, such as cutting
 * texts and entering a line in the message log, and is checked before Run. The report level, the
 * queued-display flag and the message log are global, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/display/DisplayDialogs.h"
#include "game/display/DisplayRequests.h"
#include "map/anime/AnimeQueue.h"
#include "map/anime/AnimeStoryData.h"
#include "map/ground/MapGrid.h"
#include "map/anime/SlideShow.h"
#include "tests/map/DemoMapFixture.h"
#include "tests/support/RecordingDisplay.h"
#include "tests/support/TempDir.h"
#include "ui/message/MessageLog.h"
#include "world/lists/UnitList.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace {

// The conversion into a heap field of exactly the record's size, from a
// heap copy of the text of exactly its length: the sanitizers see any byte
// read or written past either.
std::string Convert(const std::string& text)
{
    std::unique_ptr<char[]> input(new char[text.size() + 1]);
    std::memcpy(input.get(), text.c_str(), text.size() + 1);
    std::unique_ptr<char[]> field(new char[CAnimeLogData::kTextSize]);
    // Filled without a zero byte, so the end of the returned string must have been written by
    // ConvertLogText.
    std::memset(field.get(), 'x', CAnimeLogData::kTextSize);
    ConvertLogText(field.get(), input.get());
    // The string is copied out before both heap blocks are freed.
    return field.get();
}

const std::string kEsc = "\x1b";

} // namespace

TEST(ConvertLogText, RewritesTheColourEscapesForTheLogPanel)
{
    // With m, 1 becomes 28 and 4 becomes 27, while other numbers stay. With b or s the number
    // moves into an m sequence followed by [0b; u passes unchanged. Numbers are taken in eight
    // bits and then cut to two digits: 300 - 256 = 44, 123 gives 23, 100 gives 0. They are written
    // without leading zeros, so 05 becomes 5.
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"a" + kEsc + "[1mb", "a" + kEsc + "[28mb"},
        {kEsc + "[4m", kEsc + "[27m"},
        {kEsc + "[3b", kEsc + "[3m" + kEsc + "[0b"},
        {kEsc + "[b", kEsc + "[m" + kEsc + "[b"},
        {kEsc + "[7s", kEsc + "[7m" + kEsc + "[0b"},
        {kEsc + "[12u", kEsc + "[12u"},
        {kEsc + "[m", kEsc + "[m"},
        {kEsc + "[05m", kEsc + "[5m"},
        {kEsc + "[123m", kEsc + "[23m"}, // the value is kept to two digits
        {kEsc + "[300m", kEsc + "[44m"}, // 300 in eight bits is 44
        {kEsc + "[100m", kEsc + "[0m"},
        {"plain 字 text", "plain 字 text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert(c.text), c.expected) << c.text;
}

TEST(ConvertLogText, ATextThatEndsInsideASequenceEndsTheLine)
{
    // Only the text before the unfinished sequence stays. In the last case the digits run up to
    // the terminating zero, where the search for the letter has to stop.
    EXPECT_EQ(Convert("ab" + kEsc), "ab");
    EXPECT_EQ(Convert("ab" + kEsc + "["), "ab");
    EXPECT_EQ(Convert("ab" + kEsc + "[12"), "ab") << "no closing letter: nothing past the text is read";
}

TEST(ConvertLogText, ASequenceThatWouldNotFitIsLeftOutWhole)
{
    // The field takes 119 bytes and a zero. Behind 118 letters the sequence finds no room, and the
    // Z is dropped as well although one byte is free: the line ends at the first piece that does
    // not fit.
    const std::string fill118(118, 'a');
    EXPECT_EQ(Convert(fill118 + kEsc + "[1mZ"), fill118);
    // 115 letters and the four bytes of the sequence make 119, so the sequence stays and only the
    // Z is lost.
    const std::string fill115(115, 'a');
    EXPECT_EQ(Convert(fill115 + kEsc + "[2mZ"), fill115 + kEsc + "[2m") << "exactly 119 bytes fit";
    EXPECT_EQ(Convert(std::string(300, 'b')), std::string(119, 'b'));
    EXPECT_EQ(Convert(fill118 + "字"), fill118) << "a double-byte character is not split";
}

TEST(ConvertLogText, RandomTextsAndEscapesNeverPassTheField)
{
    // The seed is fixed, so a failing round comes up again with the same text.
    std::mt19937 random(1234);
    // Mostly pieces of sequences, so that broken and nested ones are common, with a lead byte and
    // a possible second byte of double-byte characters among them. Lengths run from 0 to 299, well
    // past the field.
    const char alphabet[] = {'\x1b', '[', '0', '1', '4', '9', 'm', 'b', 's', 'u', 'a', '\xa4', '\x40', ' '};
    for (int round = 0; round < 4000; ++round) {
        std::string text(random() % 300, 'a');
        for (char& c : text)
            c = alphabet[random() % sizeof alphabet];
        const std::string result = Convert(text);
        ASSERT_LE(result.size(), CAnimeLogData::kTextSize - 1) << round;
    }
}

// --- the records -----------------------------------------------------------------------------

namespace {

// Keeps the global report level from before the test, since several tests set it and the next one
// must not inherit their value.
class AnimeStoryTest : public DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        m_gameReport = GetGameConfig().GetGameReport();
    }
    void TearDown() override
    {
        GetGameConfig().SetGameReport(m_gameReport);
        DemoMapTest::TearDown();
    }

    RecordingStoryView view;
    RecordingMapScenes scenes;
    int m_gameReport = 1;
};

std::string Repeat(const char* text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

} // namespace

TEST_F(AnimeStoryTest, LongTextsAndNamesAreCutWithoutSplittingACharacter)
{
    // The single letter puts the double-byte characters on odd offsets: 1 + 99 x 2 = 199 bytes
    // fit, and the next character would need bytes 200 and 201. The name of 10 bytes is likewise
    // cut to four whole characters.
    const std::string text = "a" + Repeat("字", 150);
    const std::string name = Repeat("名", 5);
    queue.AppendMessage(text.c_str(), name.c_str(), 3, -1, -1, 0, name.c_str());
    const auto* message = static_cast<CAnimeMessageData*>(queue.GetHead());
    EXPECT_EQ(std::string(message->GetText()), "a" + Repeat("字", 99)) << "199 bytes: the 100th character would split";
    EXPECT_EQ(std::string(message->GetSpeakerName()), Repeat("名", 4));
    EXPECT_EQ(std::string(message->GetSecondName()), Repeat("名", 4));

    queue.AppendMapMessage(text.c_str(), GetPersonByIndex(12), nullptr, 0, 0, 0);
    // The bubble's text has the same limit, so the same 199 bytes remain.
    const auto* bubble = static_cast<CAnimeMapMessageData*>(queue.GetTail());
    EXPECT_EQ(std::strlen(bubble->GetText()), 199u);
}

TEST_F(AnimeStoryTest, ALogLineAboveTheReportLevelStaysOffThePanel)
{
    GetGameConfig().SetGameReport(1);
    queue.AppendLog("summary", 1, GetSquareAtXY(3, 4), GetForceByIndex(0));
    // Level 2 is above the report level 1, so this line is played but not shown.
    queue.AppendLog("detail", 2, GetSquareAtXY(3, 4), GetForceByIndex(0));
    Run();
    EXPECT_EQ(view.panel.log,
        (std::vector<std::string> {StoryLine("AddLogLine summary (3,4) %d", GetForceByIndex(0)->GetColor())}));

    // Now the level would allow the line, and only the lack of a panel keeps it out; the count
    // stays at 1.
    view.hasPanel = false;
    queue.AppendLog("summary", 1, GetSquareAtXY(3, 4), GetForceByIndex(0));
    Run();
    EXPECT_EQ(view.panel.log.size(), 1u) << "no panel, no line";
}

namespace {

// The dialogs of the immediate display requests, with the queued-display
// flag each was shown under.
class RecordingDialogs : public IDisplayDialogs {
public:
    std::vector<std::string> log;

    // Takes the place of the current dialogs for as long as the object lives and puts them back at
    // its end, so it has to be in scope during Run.
    RecordingDialogs() { m_previous = SetDisplayDialogs(this); }
    ~RecordingDialogs() override { SetDisplayDialogs(m_previous); }

    int RunNarration(LPCSTR text, int sound, int music) override
    {
        log.push_back(StoryLine("narration %s %d %d queued %d", text, sound, music, GetQueuedDisplay()));
        return 0;
    }
    int RunStillNarration(int picture, int kind, LPCSTR text, int sound, int music) override
    {
        log.push_back(
            StoryLine("still %d %d %s %d %d queued %d", picture, kind, text, sound, music, GetQueuedDisplay()));
        return 0;
    }
    int RunOfficerMessage(CPersonData*, LPCSTR text, int, int, int) override
    {
        log.push_back(StoryLine("officer %s", text));
        return 0;
    }
    int RunSpeechByName(LPCSTR speaker, int face, LPCSTR text, int sound, int namePlate, LPCSTR second) override
    {
        log.push_back(StoryLine(
            "speech %s %d %s %d %d %s queued %d", speaker, face, text, sound, namePlate, second, GetQueuedDisplay()));
        return 0;
    }
    int RunMessageBox(LPCSTR, int, const LPCSTR*, int) override { return -1; }
    int RunBlackBackMessage(LPCSTR, int, BOOL) override { return 0; }

private:
    IDisplayDialogs* m_previous = nullptr;
};

} // namespace

TEST_F(AnimeStoryTest, MessagesShowTheirDialogsAtOnceWithQueuingOffMeanwhile)
{
    RecordingDialogs dialogs;
    // Queuing is switched on first. The "queued 0" in each line then shows that the record turned
    // it off around its dialog, and the check after Run that it was turned on again.
    const int previous = SetQueuedDisplay(1);
    queue.AppendNarration("told", 5, 27);
    queue.AppendStillNarration("seen", 3, 2, 6, 4);
    queue.AppendSpeechByName("甲", 107, "said", 7, 1, "乙");
    Run();
    EXPECT_EQ(dialogs.log,
        (std::vector<std::string> {
            "narration told 5 27 queued 0", "still 3 2 seen 6 4 queued 0", "speech 甲 107 said 7 1 乙 queued 0"}));
    EXPECT_EQ(GetQueuedDisplay(), 1) << "queuing is back on afterwards";
    SetQueuedDisplay(previous);
}

TEST_F(AnimeStoryTest, ALogLineEntersTheMessageLogWhenItIsMadeWhateverItsLevel)
{
    MessageLog log;
    MessageLog* previous = SetMessageLog(&log);
    GetGameConfig().SetGameReport(1);
    // The entry is made on appending, with the text already converted, [1m to [28m. The level is
    // stored with it but does not keep it out; only the panel's line, played by Run, depends on
    // the report level.
    queue.AppendLog(("a" + kEsc + "[1mb").c_str(), 2, GetSquareAtXY(2, 2), GetForceByIndex(0));
    EXPECT_EQ(log.GetCount(), 1) << "before the map plays it";
    std::vector<const MessageLogRecord*> lines;
    ASSERT_EQ(log.Collect(lines, 2), 1);
    EXPECT_EQ(std::string(lines[0]->text), "a" + kEsc + "[28mb");
    EXPECT_EQ(lines[0]->level, 2);
    EXPECT_EQ(lines[0]->colour, GetForceByIndex(0)->GetColor());
    Run();
    EXPECT_TRUE(view.panel.log.empty()) << "above the report level";
    // log is a local object, so the global pointer has to be set back before it goes out of scope.
    SetMessageLog(previous);
}

TEST_F(AnimeStoryTest, TheFirstDayOfATenDayPeriodLeavesThePanelsDate)
{
    // The date is packed as year, month and day from the high bits down: 190, 3 and 2 give
    // 0xbe0302, and day 30 gives 0xbe031e. Days 1, 11 and 21 send nothing to the panel.
    for (DWORD day : {1u, 11u, 21u, 2u, 30u})
        queue.AppendNotify(kNotifyDate, (190u << 16) | (3u << 8) | day);
    Run();
    EXPECT_EQ(view.panel.log, (std::vector<std::string> {"SetDate 0xbe0302 1", "SetDate 0xbe031e 1"}));
}

TEST_F(AnimeStoryTest, AMissionRecordOfSevenUnitsKeepsTheFirstFive)
{
    CUnitList units;
    for (int i = 0; i < 4; ++i)
        units.Add(GetUnitByIndex(i));
    // Three garrisons follow the four field units, so the fifth and last entry kept, missions[4],
    // is the garrison of city 0.
    for (int c = 0; c < 3; ++c)
        units.Add(&GetCityByIndex(c)->GetGarrison());
    // Set before the append, so that the entry has a known number of days to show.
    GetUnitByIndex(1)->SetTravelDays(6);
    queue.AppendMissions(units);
    Run();
    ASSERT_EQ(view.panel.log, (std::vector<std::string> {"ShowMissions 5"}));
    ASSERT_EQ(view.panel.missions.size(), 5u);
    const AnimeMissionEntry& second = view.panel.missions[1];
    CUnitData* unit = GetUnitByIndex(1);
    EXPECT_EQ(second.colour, unit->GetForce()->GetColor());
    EXPECT_STREQ(second.leader, unit->GetLeader() ? unit->GetLeader()->GetFullName() : "");
    EXPECT_STREQ(second.action, "攻擊") << "order 38";
    EXPECT_EQ(second.days, 6);
    EXPECT_EQ(second.x, unit->GetMapPosition().x);
    EXPECT_STREQ(view.panel.missions[4].leader,
        GetCityByIndex(0)->GetGarrison().GetLeader() ? GetCityByIndex(0)->GetGarrison().GetLeader()->GetFullName()
                                                     : "");
}

TEST_F(AnimeStoryTest, TheExecutionBannerPlaysItsSlidesAndSwitchesThePanel)
{
    // One call gives both the slide show and the panel's switch. They land in different logs, so
    // their order is not checked.
    queue.AppendExecutionBanner();
    Run();
    EXPECT_EQ(scenes.log, (std::vector<std::string> {"RunSlideShowScene 6074 4 -1"}));
    EXPECT_EQ(view.panel.log, (std::vector<std::string> {"SetExecutionMode 1 1"}));
}

TEST_F(AnimeStoryTest, NotificationsDriveTheViewAndTheSound)
{
    queue.AppendCenterOn(640, 480);
    queue.AppendOverviewRebuild();
    queue.AppendMusic(14);
    queue.AppendSoundHold(1);
    queue.AppendSoundHold(0);
    // The mark is given in squares; the view gets the square, but the sound is placed at its
    // centre in pixels.
    queue.AppendPointMark(3, 4);
    Run();
    const POINT at = MapSquareCenterToPixel(3, 4);
    EXPECT_EQ(view.log,
        (std::vector<std::string> {"CenterOnPoint (640,480) 1 1", "RefreshMainPanel 0", "ShowPointMarker (3,4) 1"}));
    // Each fake keeps its own log, so the order holds among the sound calls only. Hold 1 saves the
    // sounds and hold 0 brings them back.
    EXPECT_EQ(sound.log,
        (std::vector<std::string> {"ChangeMusic 14 1", "SaveAll 1", "RestoreAll",
            StoryLine("PlayEffectAt 2 (%ld,%ld) -1 0", static_cast<long>(at.x), static_cast<long>(at.y))}));
}

TEST_F(AnimeStoryTest, AMovieNotificationKeepsTheSoundAsideWhileItPlays)
{
    ScopedConfigHome home;
    // Besides the saved and restored sound, playing movie 3 leaves art 3 unlocked in the game
    // config.
    queue.AppendMovie(3);
    Run();
    EXPECT_EQ(sound.log, (std::vector<std::string> {"SaveAll 1", "RestoreAll"}));
    EXPECT_TRUE(GetGameConfig().IsArtUnlocked(3));
}

TEST_F(AnimeStoryTest, TheChronicleOpensExceptInTheTutorialAndTheTrialStories)
{
    ScriptedRuleDialogs dialogs;
    queue.AppendChronicle(GetPersonByIndex(10));
    Run();
    EXPECT_EQ(dialogs.chronicles, (std::vector<CPersonData*> {GetPersonByIndex(10)}));
    // For scenario kinds 2 and 9 the record is played but opens nothing. The size checked at the
    // end covers these two and the null person below.
    for (int mode : {2, 9}) {
        GetWorldHeader().scenarioKind = mode;
        queue.AppendChronicle(GetPersonByIndex(10));
        Run();
    }
    GetWorldHeader().scenarioKind = 0;
    queue.AppendChronicle(nullptr);
    Run();
    EXPECT_EQ(dialogs.chronicles.size(), 1u);
}

TEST_F(AnimeStoryTest, WithoutAViewOrPanelTheStoryRecordsDoNothing)
{
    // With no view set, the four records must still be used up and the run must end as usual. The
    // view is set again at the end for the fixture.
    SetMainMapView(nullptr);
    queue.AppendCenterOn(1, 2);
    queue.AppendNotify(kNotifyDate, 5);
    queue.AppendLog("line", 1, GetSquareAtXY(1, 1), nullptr);
    queue.AppendExecutionBanner();
    EXPECT_EQ(Run(), kAnimeNextRecord);
    EXPECT_TRUE(view.log.empty());
    EXPECT_TRUE(view.panel.log.empty());
    SetMainMapView(&view);
}

TEST_F(AnimeStoryTest, ABattleBlockDescribesBothSides)
{
    CUnitData* attacker = GetUnitByIndex(0);
    CCityData* city = GetCityByIndex(1);
    // Code 32 becomes kind 13. The four switches fill the flags from the lowest bit up: TRUE,
    // FALSE, TRUE, FALSE gives 0x1 + 0x4 = 0x5.
    queue.AppendZoomIn(attacker, city, 32, 900, 700, TRUE, FALSE, TRUE, FALSE);
    const auto* battle = static_cast<CAnimeZoomInData*>(queue.GetHead());
    const ZoomInParams* p = battle->GetParams();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, 13);
    EXPECT_EQ(p->attackerSquare, GetSquareAtPoint(attacker->GetSquarePosition()));
    EXPECT_EQ(p->defenderSquare, GetSquareAtPoint(city->GetSquarePosition()));
    // The attacker stands in the field, so it has no building and gets -1.
    EXPECT_EQ(p->attackerBuilding, -1);
    EXPECT_EQ(p->defenderBuilding, 0) << "the defender stands in a city";
    EXPECT_EQ(p->defenderFigure, 18) << "a defender inside a facility";
    EXPECT_EQ(p->attackerFigure, 2) << "kind 13 gives the land attacker 2";
    EXPECT_EQ(p->damage, 900);
    EXPECT_EQ(p->troopsLost, 700);
    const int members = attacker->GetMemberCount();
    // Up to five members are counted one by one; with more than five the count is 1.
    EXPECT_EQ(p->flagCount, members > 5 ? 1 : members);
    EXPECT_EQ(p->flagKind, attacker->GetForce()->GetColor());
    EXPECT_STREQ(p->attackerName, attacker->GetForce()->GetName());
    EXPECT_STREQ(p->attackerTitle, attacker->GetName());
    EXPECT_STREQ(p->defenderTitle, city->GetNameWithKind());
    EXPECT_EQ(p->flags, 0x5u);
    ASSERT_GE(members, 1);
    // Needed for the last check: with at most four officers, emblems[4] is unused and must hold
    // -1.
    ASSERT_LE(members, 4) << "the demo's field units lead at most four officers";
    int i = 0;
    CPersonList& list = attacker->GetMemberList();
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos; ++i)
        EXPECT_EQ(p->emblems[i], static_cast<CPersonData*>(CGameDataList::GetNext(pos))->GetSurnameGroup());
    EXPECT_EQ(p->emblems[4], -1) << "no fifth officer";
}

TEST(ZoomInFigures, TheFigureKindOfASide)
{
    // A facility or stateTitle of -1 means none. The first rows place the side in a facility, the
    // next on water, where equipment and side tell the figures apart, and the last on land, where
    // they follow the tactic kind.
    struct Case {
        int kind, equipment, stateTitle;
        BOOL topRank;
        int facility;
        BOOL attacker, water;
        int figure;
    } cases[] = {
        {0, 0, -1, FALSE, 3, TRUE, FALSE, 10}, // in a fort
        {11, 0, -1, FALSE, 4, TRUE, FALSE, 12},
        {0, 0, -1, FALSE, 0, FALSE, FALSE, 18},
        {0, 26, -1, FALSE, -1, TRUE, TRUE, 14}, // on water
        {0, 23, -1, FALSE, -1, FALSE, TRUE, 22},
        {0, 20, -1, FALSE, -1, FALSE, TRUE, 19},
        {0, 0, -1, FALSE, -1, FALSE, FALSE, 17},
        {1, 0, 4, TRUE, -1, TRUE, FALSE, 6},
        {2, 0, 7, FALSE, -1, TRUE, FALSE, 3},
        {4, 0, 6, FALSE, -1, TRUE, FALSE, 8},
        {7, 0, -1, FALSE, -1, TRUE, FALSE, 9},
        {10, 0, -1, FALSE, -1, TRUE, FALSE, 11},
        {15, 0, -1, FALSE, -1, TRUE, FALSE, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            ZoomInFigureKind(static_cast<ZoomInTacticKind>(c.kind), c.equipment, c.stateTitle, c.topRank, c.facility, c.attacker, c.water), c.figure)
            << c.kind << "/" << c.equipment << "/" << c.facility;
    // Code 11 keeps its number, while 31 and 34 give 19 less, 12 and 15. The codes 12 and 35 lie
    // just past these and give -1.
    EXPECT_EQ(TacticCodeToZoomInKind(11), 11);
    EXPECT_EQ(TacticCodeToZoomInKind(31), 12);
    EXPECT_EQ(TacticCodeToZoomInKind(34), 15);
    EXPECT_EQ(TacticCodeToZoomInKind(12), -1);
    EXPECT_EQ(TacticCodeToZoomInKind(35), -1);
}

TEST(SlideShows, TheEventBannerTakesItsSoundEveryCall)
{
    // The sound is set anew on each call: had the second call kept the value of the first, it
    // would show 42 instead of -1.
    EXPECT_EQ(GetEventSlides(42)->slides[0].sound, 42);
    EXPECT_EQ(GetEventSlides(-1)->slides[0].sound, -1);
    EXPECT_EQ(GetEventSlides(7)->slides[3].duration, 3000);
    EXPECT_EQ(GetCommandPhaseSlides()->slides[0].sound, 10);
    // A null show is accepted and returns 0 at once.
    EXPECT_EQ(RunSlideShow(nullptr, 3), 0);
}
