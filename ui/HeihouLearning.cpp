/*
 * Answers which tactics a person has learned or still lacks, by group or over the whole learnable
 * range, and fills the caller's lists with those that qualify. Group questions go through
 * GetHeihouGroupRange, which turns a group into tactic numbers. Invalid persons are handled here,
 * so callers may ask without checking first.
 */
#include "ui/HeihouLearning.h"

#include "world/lists/ReferenceLists.h"
#include "world/records/HeihouData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

struct GroupRange {
    int first;
    int last;
};
// Both ends are inclusive: group 5 is {15, 18}, four tactics, so loops run to n <= last.
constexpr GroupRange kGroups[kHeihouGroupCount]
    = {{0, 2}, {3, 5}, {6, 8}, {9, 11}, {12, 14}, {15, 18}, {19, 22}, {23, 26}, {27, 30}};

// An invalid person knows nothing, so an invalid teacher leaves CollectHeihouTeachable's list
// empty.
bool Knows(CPersonData* person, int tactic)
{
    return IsGameObjectValid(person) && person->HasLearnedHeihou(tactic);
}

// The tactic record n when it is valid.
CHeihouData* ValidHeihou(int n)
{
    CHeihouData* tactic = GetHeihouByIndex(n);
    return IsGameObjectValid(tactic) ? tactic : nullptr;
}

} // namespace

bool GetHeihouGroupRange(int group, int* first, int* last)
{
    // An unknown group sets both ends to -1; either pointer may be null.
    const bool known = group >= 0 && group < kHeihouGroupCount;
    if (first)
        *first = known ? kGroups[group].first : -1;
    if (last)
        *last = known ? kGroups[group].last : -1;
    return known;
}

bool IsHeihouGroupLearned(CPersonData* person, int group)
{
    int first = 0, last = 0;
    // Leaving here on an unknown group keeps the loop from asking about tactic -1.
    if (!IsGameObjectValid(person) || !GetHeihouGroupRange(group, &first, &last))
        return false;
    for (int n = first; n <= last; ++n)
        if (!person->HasLearnedHeihou(n))
            return false;
    return true;
}

bool HasUnlearnedHeihou(CPersonData* person)
{
    if (!IsGameObjectValid(person))
        return false;
    for (int n = 0; n < kLearnableHeihouCount; ++n)
        if (!person->HasLearnedHeihou(n))
            return true;
    return false;
}

// With keep set, finds are added to what the list already holds, and the returned count includes
// those earlier entries.
int CollectUnlearnedHeihou(CHeihouList& list, CPersonData* person, int group, BOOL keep)
{
    if (!keep)
        list.RemoveAll();
    int first = 0, last = 0;
    if (IsGameObjectValid(person) && GetHeihouGroupRange(group, &first, &last))
        for (int n = first; n <= last; ++n)
            if (CHeihouData* tactic = ValidHeihou(n); tactic && !person->HasLearnedHeihou(n))
                list.Add(tactic);
    return list.GetCount();
}

int CollectHeihouNeitherKnows(CHeihouList& list, CPersonData* a, CPersonData* b)
{
    list.RemoveAll();
    for (int n = 0; n < kLearnableHeihouCount; ++n)
        if (CHeihouData* tactic = ValidHeihou(n); tactic && !Knows(a, n) && !Knows(b, n))
            list.Add(tactic);
    return list.GetCount();
}

int CollectHeihouTeachable(CHeihouList& list, CPersonData* learner, CPersonData* teacher)
{
    list.RemoveAll();
    if (!IsGameObjectValid(learner))
        return 0;
    for (int n = 0; n < kLearnableHeihouCount; ++n)
        if (CHeihouData* tactic = ValidHeihou(n); tactic && !learner->HasLearnedHeihou(n) && Knows(teacher, n))
            list.Add(tactic);
    return list.GetCount();
}

int GetStrongestAbility(CPersonData* person)
{
    if (!IsGameObjectValid(person))
        return kAbilityLeadership;
    int strongest = kAbilityLeadership;
    // The strict comparison keeps the earlier ability on a tie: 70, 85, 85 in loop order gives the
    // second.
    for (int ability = kAbilityWar; ability <= kAbilityPolitics; ++ability)
        if (person->GetAbility(ability) > person->GetAbility(strongest))
            strongest = ability;
    return strongest;
}
