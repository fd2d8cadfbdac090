// The trial stages' worlds as the last groups' story tests play them: the
// shared stage fixture, with the common checks taking a row's values one by
// one.
#pragma once

#include "tests/event/TrialStageFixture.h"

class TrialStageTest : public TrialStageFixture {
protected:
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
};
