// The encounters a player's searcher may meet instead of an ordinary find:
// locals who ask for help, bandits and a tiger that threaten a village,
// named persons, and named sites. Each is an event of the player's search
// group with the searched place's kind as its number; its condition is a
// chain of tests (the roll on one of the searcher's abilities drawn only
// when every test before it passed), its Run shows the whole scene in one
// step and its AfterStep stores what the answer earned before the search
// party goes home.
#pragma once

class CGameData;
class CPersonData;
class CTask;

// The fixed words of the encounters (names, answer labels), indexed 0..104.
constexpr int kSearchEventWordCount = 105;
extern const char* const SearchEventWords[kSearchEventWordCount];

// The encounter of the kind; null for a kind without one.
CTask* CreateSearchEncounter(CTask* parent, int kind, CPersonData* person, CGameData* object);

// The number pad on which the player types the sum he invests with a
// merchant, within minimum..maximum; it is shown until he confirms a sum.
// Installing null puts the program's pad back.
using InvestmentPad = int (*)(int minimum, int maximum, int funds);
void SetInvestmentPad(InvestmentPad pad);
