// The trial stages' worlds as the story tests play them: a stage loaded as a
// new stage starts, its turns run through the trial set, the scenes'
// records, and the few changes of the world the tests make.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Event/EventScript.h"
#include "Event/TrialScript.h"
#include "Event/TrialStory.h"
#include "game/task/ModeTask.h"
#include "game/turn/GameEvents.h"
#include "tests/event/FakeTrialMapView.h"
#include "tests/event/StoryWorld.h"
#include "tests/support/LocationPictures.h"
#include "tests/support/MapStoryFakes.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrialStageBuilder.h"
#include "framework/draw/FrameBuffer.h"
#include "world/records/ByteCursor.h"
#include "world/records/JinkeiData.h"
#include "world/records/SquareData.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/WorldIo.h"

class TrialStageTest : public StoryWorldTest {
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

    static CChiikiBuildingData* Place(int mapId)
    {
        return GetRegionalBuildingByMapId(static_cast<MapObjectId>(mapId));
    }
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
        CUnitData* unit = NewFieldUnit(index, first->GetForce(), first->GetUnitData()->GetBase(), at.x + dx, at.y,
            10000, 80, {});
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

    // The common course of a loaded stage, checked alike for every stage.
    // The first turn shows the opening line, the goal's box and its prompt;
    // the next only the prompt.
    void ExpectOpeningThenOnlyThePrompt(DWORD opening)
    {
        RunTurn();
        EXPECT_TRUE(display.Has(opening)) << "the opening dialogue";
        EXPECT_EQ(boxes.asked.size(), 1u) << "the goal's box";
        EXPECT_FALSE(view.prompts.empty()) << "the goal's prompt";
        EXPECT_FALSE(IsGameModeRequested());

        display.Clear();
        boxes.asked.clear();
        view.prompts.clear();
        RunTurn();
        EXPECT_FALSE(display.Has(opening));
        EXPECT_TRUE(boxes.asked.empty()) << "no box after the first turn";
        EXPECT_EQ(view.prompts.size(), 1u) << "the prompt alone";
    }
    // The deadline's turn (pictures shown) loses the stage: the time-up
    // picture alone, the guide's line, no ending bit.
    void ExpectTheDeadlineLoses(const int (&deadline)[3], DWORD guideLine, WORD over)
    {
        RunTurn();
        SetToday(deadline[0], deadline[1], deadline[2]);
        display.Clear();
        scenes.log.clear();
        RunTurn();
        EXPECT_EQ(scenes.log, std::vector<std::string> {"RunSlideShowScene 6077 4 -1"}) << "the time-up picture alone";
        EXPECT_TRUE(display.Has(guideLine));
        EXPECT_TRUE(StageOver(over));
        EXPECT_EQ(EndingWord(0) | EndingWord(1), 0u);
    }
    // The leader's garrison entering the place plays the hidden scene
    // (lines first..last) only with the needed found bit (-1 none), once,
    // and sets the found bit.
    void ExpectTheHiddenSceneOnce(int leader, int place, int needed, int found, DWORD first, DWORD last)
    {
        CUnitData* unit = EventScript::Person(leader)->GetUnitData();
        ASSERT_TRUE(IsGameObjectValid(unit));
        if (needed >= 0) {
            NotifyTrialUnitEntersFacility(unit, Place(place));
            EXPECT_FALSE(display.Has(first)) << "not without the needed bit";
            EXPECT_FALSE(GetGameConfig().TestStoryEvent(found));
            GetGameConfig().SetStoryEvent(needed, TRUE);
        }
        NotifyTrialUnitEntersFacility(unit, Place(place));
        EXPECT_TRUE(display.Has(first));
        EXPECT_TRUE(display.Has(last));
        EXPECT_TRUE(GetGameConfig().TestStoryEvent(found));
        display.Clear();
        NotifyTrialUnitEntersFacility(unit, Place(place));
        EXPECT_FALSE(display.Has(first)) << "once only";
    }

    ScriptedBoxesOn<CWinApp> boxes;
    FakeTrialMapView view;
    RecordingMapScenes scenes;

private:
    TempDir m_pictures;
    std::optional<ScopedAppFolders> m_folders;
    CFrameBuffer m_sheets;
};

