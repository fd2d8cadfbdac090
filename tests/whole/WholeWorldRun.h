// The game's turn loop over the full-size world with what the program
// installs at start (computer player, commands, events, post-load passes),
// run without a screen: the display requests go to a recording display that
// is emptied every turn, the rules' questions get the headless answers, and
// every force is the computer's. The checks of the world's invariants that a
// long run makes after every turn.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/game/TurnWorld.h"
#include "tests/support/RecordingDisplay.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/StillClock.h"

class CTurnTask;

// Every person in exactly one list, the forces' city and unit lists as the
// records say, no count below zero, and every link to a force, city, unit
// or person naming a record of its own table.
::testing::AssertionResult WorldInvariantsHold();

// The length of a long run: the count the environment variable holds, or
// `fallback` when it is unset or not a positive number.
int TurnsFromEnvironment(const char* variable, int fallback);

class WholeWorldRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the turn loop of a new game over the loaded world.
    void StartTurnLoop();
    // Steps the loop until `turns` more turns have ended (a turn ends when
    // its execution phase has); afterTurn runs after each one and stops the
    // run by answering false. Answers the turns that ended; fewer when the
    // game ended or the step limit came first.
    int PlayTurns(int turns, const std::function<bool(int turn)>& afterTurn = {});
    // Steps the loop until the turn task has made the child that `state`
    // follows (kStateExecutionPhase: the command phase; kStateMonth: the
    // execution phase). false when the game ended or the step limit came.
    bool StepUntilState(int state);
    // The turn task's state (what it starts next).
    int GetTurnState() const;
    // One step of the loop, after betweenSteps.
    void Step();
    // Whether the game flow was asked for another mode (the game ended).
    bool GameEnded() const { return m_gameEnded; }
    // The loop's root, for steps of its own.
    CHostTask& Root() { return *m_root; }

    // Runs before every step of the loop: the idle pass's work besides the tasks.
    std::function<void()> betweenSteps;

    ScopedHome m_home;
    ScopedStillClock m_clock;
    RecordingDisplay display;
    ScriptedRuleDialogs dialogs;

private:
    std::unique_ptr<CHostTask> m_root;
    CTurnTask* m_turn = nullptr;
    bool m_gameEnded = false;
    int m_seed = 0;
};
