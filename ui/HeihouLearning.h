// Which battle tactics a person can still learn. The 31 learnable tactics
// 0..30 fall into 9 groups of three or four; the guidance's lessons pick
// from these lists and show the chosen tactic in the training effect.
#pragma once

#include "platform/win32/Types.h"

class CHeihouList;
class CPersonData;

constexpr int kHeihouGroupCount = 9;
constexpr int kLearnableHeihouCount = 31;

// The first and last tactic of group 0..8; false (both -1) for any other group.
bool GetHeihouGroupRange(int group, int* first, int* last);
// The person has learned every tactic of the group (false for an invalid
// person or a group without tactics).
bool IsHeihouGroupLearned(CPersonData* person, int group);
// The person lacks at least one of the tactics 0..30.
bool HasUnlearnedHeihou(CPersonData* person);
// Appends every valid tactic record of the group that the person has not
// learned (emptying the list first unless keep); answers the list's count.
int CollectUnlearnedHeihou(CHeihouList& list, CPersonData* person, int group, BOOL keep);
// Empties the list and appends each valid tactic 0..30 that neither person
// has learned; answers the count.
int CollectHeihouNeitherKnows(CHeihouList& list, CPersonData* a, CPersonData* b);
// Empties the list and appends each valid tactic 0..30 that the learner lacks
// and the teacher has learned; answers the count.
int CollectHeihouTeachable(CHeihouList& list, CPersonData* learner, CPersonData* teacher);
// The largest current ability: 0 leadership, 1 war, 2 intelligence, 3
// politics; a tie goes to the lower index. 0 for an invalid person.
int GetStrongestAbility(CPersonData* person);
