// The rules of the new-officer sheet and its face choice, apart from their
// screens: the tactics bought with points, the names the sheet accepts, the
// birth-year limits a parent and the children set, the ages shown for the
// reference scenarios, the belief roll, the hidden-points secret, the face
// pages and the commit's status, lifespan and tactic proficiencies.
#pragma once

#include <string>

#include "platform/win32/Types.h"

class CPersonData;

constexpr int kNewOfficerTactics = 31;
constexpr int kNewOfficerBudget = 35;
constexpr int kHiddenPointsBudget = 10000;

// Points of tactic 0..30 (the sheet's table); 0 for any other.
int NewOfficerTacticCost(int tactic);
// The tactic group (0..8) of tactic 0..30; -1 for any other.
int NewOfficerTacticGroup(int tactic);
// The hidden points (a process-wide setting): a budget of 10,000, abilities
// up to 100 and the commit's best proficiencies and lifespan.
bool IsNewOfficerHiddenPoints();
void SetNewOfficerHiddenPoints(bool on);

// max(0, budget - the costs of the learned tactics 0..30).
int NewOfficerPointsLeft(const CPersonData& record, bool hiddenPoints = IsNewOfficerHiddenPoints());
// A tactic button is enabled while its tactic is learned or the points left
// reach its cost.
bool IsNewOfficerTacticEnabled(const CPersonData& record, int tactic, bool hiddenPoints);

// Only two-byte characters with lead bytes 0xA2..0xF9; the empty text too.
bool IsBig5FullWidthText(LPCSTR text);
// OK needs a family and a given name, and all three names full-width.
bool AreNewOfficerNamesAccepted(LPCSTR family, LPCSTR given, LPCSTR style);

// The earliest birth year of a person's children; 280 without children.
constexpr int kNoChildBirthYear = 280;
// Why a proposed birth year is refused: 0 accepted, 7515 the parent's
// rule (at least 14 years after the parent), 7516 the children's (at least
// 14 years before the earliest child). checkParent / checkChildren choose
// the rules (the one-back button checks only the parent, the one-forward
// button only the children, the slider both).
DWORD RefuseBirthYear(int year, int parentBirth, int childrenBirth, bool checkParent, bool checkChildren);
// The one-back (-1) or one-forward (+1) step from a year: the year itself
// when it would leave 135..265.
int StepBirthYear(int year, int step);
// The age in a scenario year: "%2d歲" for 1..90, "死亡" above 90, "--" else.
std::string NewOfficerAgeText(int scenarioYear, int birthYear);

// The belief roll (random kind 11): 情義 and 野心 for belief 0..4.
void RollBelief(CPersonData& record, int belief);

// The face choice's pages: the first offset (70 for a female officer), one
// page back (+68) and one on (+32), modulo 100.
int FaceChoiceStartOffset(bool female);
int FacePageBack(int offset);
int FacePageOn(int offset);

// The secret: twenty presses of the last tactic button (1055) in a row set
// the hidden points; any other command starts the count again. Press answers
// true on the press that sets it.
class CHiddenPointsSecret {
public:
    static constexpr int kButton = 1055;
    bool Press(int id);
    bool IsSet() const { return m_set; }
    void Set(bool on) { m_set = on; m_count = 0; }

private:
    int m_count = 0;
    bool m_set = false;
};

// The commit's rules (an ordinary officer): status 7, the abilities
// recomputed, the lifespan (7 with the hidden points, else by rnd(100):
// 4 up to 9, 5 up to 29, 6 up to 59, 7 above), and per tactic group with c
// learned tactics proficiency rnd(100) + 200 c (0 without), mastered when
// c > 1; all nine groups learned: all mastered; none: all mastered with
// rnd(100) + 500; hidden points: all mastered with rnd(50) + 900.
void CommitNewOfficerRules(CPersonData& record, bool hiddenPoints);
