// The duel a trial story starts between two named persons: the blows are
// decided here (the story chooses how the strengths lead the attack modes
// and what the loser suffers), written into a duel script that the map
// plays, and applied to both units at once.
#pragma once

#include "commands/tactics/HeihouTactics.h"

class CTrialDuelExec : public CHeihouIkkiExec {
public:
    // The acting person A; the units are the two persons' units.
    CTrialDuelExec(CTask* parent, CPersonData* a, const HeihouContext& context);
    ~CTrialDuelExec() override;

    // A (side 0) against B (side 1) in the style; the outcome says what
    // the loser suffers: 2 death, 1 a wound, 0 nothing. 1 when the loser's
    // unit was destroyed, else 0 (also when a person, unit, force or the
    // square is missing).
    int RunTrialDuel(int kind, CPersonData* a, CPersonData* b, int style, int outcome);
};

// The duel of the persons numbered A and B; its result, 0 when a person is
// missing.
int TrialDuel(int kind, int personA, int personB, int style, int outcome);
