// A trial stage's built world for the stories' tests: the stage loaded as a
// new stage starts, its turns run through the trial set, and what the
// stories show recorded (speeches, boxes, prompts, slide shows).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Event/EventScript.h"
#include "Event/TrialScript.h"
#include "Event/TrialStory.h"
#include "framework/draw/FrameBuffer.h"
#include "game/task/ModeTask.h"
#include "game/turn/GameEvents.h"
#include "tests/event/FakeTrialMapView.h"
#include "tests/event/StoryWorld.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/LocationPictures.h"
#include "tests/support/MapStoryFakes.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrialStageBuilder.h"
#include "world/records/ByteCursor.h"
#include "world/records/JinkeiData.h"
#include "world/records/SquareData.h"
#include "world/store/FileNames.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/WorldIo.h"

// What a stage's table row says: the opening's first line, the goal,
// the stage-over bit, the deadline, the places and rulers whose change wins
// it and the ending bit that victory sets (-1: a finale), the hidden scene.
struct TrialStageCase {
    int stage;
    DWORD opening;
    WORD over;
    int deadline[3];
    std::vector<int> won; // places handed to the leader
    std::vector<int> unseated; // rulers who no longer rule
    int ending;
    int hiddenPlace; // -1 none
    int needed; // -1 none
    int found;
    DWORD hiddenLine;
    std::vector<int> aside {}; // persons who leave the places handed over first, for city 38
};

class TrialStageFixture : public StoryWorldTest {
protected:
    void SetUp() override
    {
        StoryWorldTest::SetUp();
        SetGameModeSource([] { return GetWorldHeader().scenarioKind; });
        InstallGameEvents();
    }
    void TearDown() override
    {
        DeleteTrialStoryObject();
        SetPostLoadPasses(nullptr);
        SetGameEvents(nullptr);
        SetTrialStoryNotifications(nullptr);
        SetGameModeSource(nullptr);
        RequestGameMode(-1);
        ClearStoryBits();
        ClearWorld();
        StoryWorldTest::TearDown();
    }

    static void ClearStoryBits()
    {
        CGameConfig& config = GetGameConfig();
        for (int n = 0; n < 64; ++n)
            config.SetStoryCleared(n, FALSE);
        for (int n = 0; n < 32; ++n) {
            config.SetStoryEvent(n, FALSE);
            config.SetStoryClear(n, FALSE);
        }
    }

    // The stage's world, on its first day, with nothing of the story yet.
    void LoadStage(int stage)
    {
        DeleteTrialStoryObject();
        ClearWorld();
        const std::vector<BYTE> body = MakeTrialStage(stage).Body();
        ByteCursor cursor(static_cast<const void*>(body.data()), body.size());
        ASSERT_TRUE(ParseScenarioBody(cursor)) << "stage " << stage;
        // As a new stage starts: the persons in their units, the player's
        // force, the resident story object.
        PostLoadPasses(true);
        StorySetup();
        // The builder's default world has no formations: every one marches.
        for (int i = 0; i < kJinkeiCount; ++i) {
            CJinkeiData* formation = GetJinkeiByIndex(i);
            formation->SetIndex(i);
            const int values[11] = {0, 0, 0, 4, 10, 10, 10, 10, 4, 8, 0};
            formation->SetValues(values);
        }
        GetGameProgress().SetDayCount(GetWorldHeader().startDayCount);
        GetGameProgress().SetStoryFlag(0xFFFF, FALSE);
        ClearStoryBits();
        RequestGameMode(-1);
        EnsureTrialStoryObject();
        display.Clear();
        dialogs.answers.clear();
        boxes.asked.clear();
        view.prompts.clear();
    }
    void RunTurn() { RunAsChild(new CEvtTrialSet(host)); }

    static CChiikiBuildingData* Place(int mapId) { return GetRegionalBuildingByMapId(static_cast<MapObjectId>(mapId)); }
    static void HandTo(int mapId, int personNumber)
    {
        Place(mapId)->TransferToCorps(EventScript::Person(personNumber)->GetForce(), true);
    }
    static void MoveTo(int personNumber, int mapId)
    {
        EventScript::Person(personNumber)->EnlistInUnit(&Place(mapId)->GetGarrison(), true, Place(mapId)->GetCorps());
    }
    static void Unseat(int personNumber) { EventScript::Person(personNumber)->SetStatusValue(kPersonOfficer); }
    static bool StageOver(WORD bit) { return (GetGameProgress().GetStoryFlags() & bit) != 0; }
    static DWORD EndingWord(int half) { return GetGameConfig().GetStoryWord(half); }
    // The speeches' messages, in order.
    std::vector<DWORD> Spoken() const
    {
        std::vector<DWORD> lines;
        for (const DisplayRecord& record : display.records)
            if (record.kind == "speech")
                lines.push_back(record.number);
        return lines;
    }

    // A field unit of the persons' force beside the facility (dx squares
    // east of it), the persons leaving their garrison for it.
    CUnitData* FieldUnit(int index, int mapId, int dx, std::initializer_list<int> persons)
    {
        const POINT at = Place(mapId)->GetSquare()->GetPosition();
        CPersonData* first = EventScript::Person(*persons.begin());
        CUnitData* unit
            = NewFieldUnit(index, first->GetForce(), first->GetUnitData()->GetBase(), at.x + dx, at.y, 10000, 80, {});
        for (int number : persons) {
            CPersonData* person = EventScript::Person(number);
            person->RemoveFromUnit();
            person->SetUnit(unit);
            unit->AddMember(person, false);
        }
        unit->ResetLeaderFlag();
        return unit;
    }
    static void SetFlag(WORD flag) { GetGameProgress().SetStoryFlag(flag, TRUE); }

    // The location pictures in the program folder and their two sheets: the
    // stories' pictures play as slide shows in the scenes' log.
    void ShowPictures()
    {
        ASSERT_TRUE(WriteLocationPictureArchive(m_pictures.File("G_LocMVX.r7")));
        m_folders.emplace(m_pictures.Path(), m_pictures.Path());
        m_sheets.RegisterPictureSheet(PictureSheetEntry {static_cast<PictureId>(6077), 83}, false);
        m_sheets.RegisterPictureSheet(PictureSheetEntry {static_cast<PictureId>(6078), 84}, false);
    }

    // A new trial game of the stage from the demo data's stage file, opened
    // by its bare name in the folder the game runs in, as a new stage starts.
    void NewGameFromDemoStageFile(int stage)
    {
        TempDir dir;
        const std::string name = StoryFileName(stage);
        std::filesystem::copy_file(DemoDataCopy::ProgramSourceFolder() + "/" + name, dir.File(name));
        ScopedWorkingFolder folder(dir.Path());
        ASSERT_TRUE(folder.Entered());
        InstallPostLoadPasses();
        ASSERT_TRUE(NewGameFromStory(stage));
        SetPostLoadPasses(nullptr);
        StorySetup();
        ASSERT_NE(GetTrialStoryObject(), nullptr) << "the resident story hears the world";
    }

    // --- the checks every stage's table row drives

    // The opening dialogue, the goal's box and prompt on the first turn;
    // later turns only prompt.
    void ExpectOpeningThenPrompt(const TrialStageCase& c)
    {
        SCOPED_TRACE(c.stage);
        LoadStage(c.stage);
        RunTurn();
        EXPECT_TRUE(display.Has(c.opening)) << "the opening dialogue";
        EXPECT_EQ(boxes.asked.size(), 1u) << "the goal's box";
        EXPECT_FALSE(view.prompts.empty()) << "the goal's prompt";
        EXPECT_FALSE(IsGameModeRequested());

        display.Clear();
        boxes.asked.clear();
        view.prompts.clear();
        RunTurn();
        EXPECT_FALSE(display.Has(c.opening));
        EXPECT_TRUE(boxes.asked.empty()) << "no box after the first turn";
        EXPECT_EQ(view.prompts.size(), 1u) << "the prompt alone";
    }
    // The row's places handed to the leader and its rulers unseated win the
    // stage: exactly its ending bit (or the group's finale bit), the
    // stage-over bit, the ending picture. Needs ShowPictures.
    void ExpectVictory(const TrialStageCase& c, int leader)
    {
        SCOPED_TRACE(c.stage);
        LoadStage(c.stage);
        RunTurn();
        ASSERT_FALSE(StageOver(c.over)) << "not won on the built world";
        scenes.log.clear();
        for (int person : c.aside)
            MoveTo(person, 38);
        for (int place : c.won)
            HandTo(place, leader);
        for (int ruler : c.unseated)
            Unseat(ruler);
        RunTurn();
        EXPECT_TRUE(StageOver(c.over));
        EXPECT_EQ(GetRequestedGameMode(), 3);
        const DWORD expected[2]
            = {c.ending >= 0 && c.ending < 32 ? 1u << c.ending : 0u, c.ending >= 32 ? 1u << (c.ending - 32) : 0u};
        EXPECT_EQ(EndingWord(0), expected[0]);
        EXPECT_EQ(EndingWord(1), expected[1]);
        EXPECT_EQ(GetGameConfig().GetStoryClearWord(), c.ending < 0 ? 1u << (c.stage / 8) : 0u);
        const std::string ending = c.ending < 0 ? "RunSlideShowScene 6077 4 26" : "RunSlideShowScene 6077 4 23";
        EXPECT_EQ(scenes.log, std::vector<std::string> {ending}) << "the ending picture with its music";
    }
    void ExpectLeadersFall(const TrialStageCase& c, int leader, DWORD defeatLine)
    {
        SCOPED_TRACE(c.stage);
        LoadStage(c.stage);
        RunTurn();
        display.Clear();
        Unseat(leader);
        RunTurn();
        EXPECT_TRUE(display.Has(defeatLine));
        EXPECT_TRUE(StageOver(c.over));
        EXPECT_EQ(EndingWord(0), 0u);
        EXPECT_EQ(GetRequestedGameMode(), 3);
    }
    // Needs ShowPictures.
    void ExpectDeadlineLoss(const TrialStageCase& c, DWORD defeatLine)
    {
        SCOPED_TRACE(c.stage);
        LoadStage(c.stage);
        RunTurn();
        SetToday(c.deadline[0], c.deadline[1], c.deadline[2]);
        display.Clear();
        scenes.log.clear();
        RunTurn();
        EXPECT_EQ(scenes.log, std::vector<std::string> {"RunSlideShowScene 6077 4 -1"}) << "the time-up picture alone";
        EXPECT_TRUE(display.Has(defeatLine));
        EXPECT_TRUE(StageOver(c.over));
        EXPECT_EQ(EndingWord(0) | EndingWord(1), 0u);
    }
    // The leader's garrison enters the row's place: the scene's lines from
    // the row's first to the last of its count play once.
    void ExpectHiddenScene(const TrialStageCase& c, int leader, DWORD lineCount = 6)
    {
        SCOPED_TRACE(c.stage);
        LoadStage(c.stage);
        CUnitData* unit = EventScript::Person(leader)->GetUnitData();
        ASSERT_TRUE(IsGameObjectValid(unit));
        if (c.needed >= 0) {
            NotifyTrialUnitEntersFacility(unit, Place(c.hiddenPlace));
            EXPECT_FALSE(display.Has(c.hiddenLine)) << "not without the needed bit";
            EXPECT_FALSE(GetGameConfig().TestStoryEvent(c.found));
            GetGameConfig().SetStoryEvent(c.needed, TRUE);
        }
        NotifyTrialUnitEntersFacility(unit, Place(c.hiddenPlace));
        EXPECT_TRUE(display.Has(c.hiddenLine));
        EXPECT_TRUE(display.Has(c.hiddenLine + lineCount - 1));
        EXPECT_TRUE(GetGameConfig().TestStoryEvent(c.found));
        display.Clear();
        NotifyTrialUnitEntersFacility(unit, Place(c.hiddenPlace));
        EXPECT_FALSE(display.Has(c.hiddenLine)) << "once only";
    }

    ScriptedBoxesOn<CWinApp> boxes;
    FakeTrialMapView view;
    RecordingMapScenes scenes;

private:
    TempDir m_pictures;
    std::optional<ScopedAppFolders> m_folders;
    CFrameBuffer m_sheets;
};
