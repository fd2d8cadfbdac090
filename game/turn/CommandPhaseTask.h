// The command phase of a turn: every force, one after another in a fixed
// order, decides its commands; the player's forces through the player's
// command turn, every other force through the computer player. A cycle
// builds the order, saves the game to an auto-save slot, lets the computer
// player assess the situation and then runs one turn task per force. The
// order lives in the game progress object, so a loaded game goes on with
// its acting force.
#pragma once

#include "game/turn/Process.h"

class CForceData;

class CCommandPhaseTask : public CProcess {
public:
    enum State {
        kStateForceDone = 1001,
        kStateNextForce = 1002,
    };
    // The messages of the phase: the title of the force choice and the
    // question whether the player ends the game.
    static constexpr DWORD kSelectForcesTitle = 8072;
    static constexpr DWORD kQuitQuestion = 8298;
    // At most this many forces are taken over.
    static constexpr int kMaxTakenOver = 8;

    explicit CCommandPhaseTask(CTask* parent)
        : CProcess(parent)
    {
    }
    void Step() override;

    // The turn order's key, largest first: player-controlled records, then
    // main forces, then corps, and within each the lower prestige first.
    static int ForcePriority(const CForceData* force);

    int GetState() const { return m_state; }
    bool IsResuming() const { return m_resume != 0; }

private:
    // The start of a cycle; false when the game is to end (mode 3).
    bool StartCycle();
    void StartNextForce();
    // The acting force's turn is over: it leaves the order, marked as done.
    void EndForceTurn();
    // The player's choice of forces to take over; the number chosen.
    int TakeOverForces();
    // Asks the player whether he ends the game; true on yes.
    bool PlayerQuits();
    void EndGame();

    int m_state = kTaskStateFirst;
    int m_resume = 0;
    // The force whose turn task runs: a force that joins the order during
    // that turn (a corps just formed) goes in at the head, so the turn's end
    // takes this force out of the order, not whatever stands at the head.
    CForceData* m_turnForce = nullptr;
    // Whether this cycle's first computer main force has run the linked
    // tool's per-turn pass.
    bool m_turnPassDone = false;
};
