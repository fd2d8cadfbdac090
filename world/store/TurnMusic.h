// The music of a force's turn, by the season and the force's court rank.
#pragma once

class CForceData;

// The season of the current day (0 spring .. 3 winter) + 3; + 7 instead for
// a valid player force whose court-rank record is one of the three highest
// (index 0..2).
int GetTurnMusicNumber(const CForceData* force);
// A valid player force whose court-rank record has an index of 0..2.
bool IsPlayerOfHighRank(const CForceData* force);
