/*
 * Holds the rules for making a new officer: tactic prices and the point budget, checks of names
 * and birth years, face paging and the final rolls. The budget and the checks only read, while
 * RollBelief and CommitNewOfficerRules write to the record. The commit derives proficiencies from
 * the tactics already learned, so it has to run after they are chosen. The hidden-points mode
 * reaches the budget and the commit as a parameter, not through the stored flag.
 */
#include "startup/NewOfficerRules.h"

#include <cstdio>
#include <cstring>

#include "platform/dovaded/Dovaded.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kTacticCosts[kNewOfficerTactics] = {3, 8, 16, 4, 10, 18, 5, 12, 20, 4, 10, 18, 6, 10, 20, 6, 6, 12,
    22, 1, 6, 8, 14, 2, 6, 12, 22, 2, 8, 16, 22};
// The groups' first tactics: 步兵 0, 騎兵 3, 弓騎 6, 弩兵 9, 水軍 12, 攻城 15,
// 智略 19, 謀略 23, 策略 27 (the last group runs to 30).
constexpr int kGroupFirst[CPersonData::kTacticGroups + 1] = {0, 3, 6, 9, 12, 15, 19, 23, 27, 31};
constexpr int kFirstYear = 135;
constexpr int kLastYear = 265;
constexpr int kGeneration = 14;
constexpr int kFaces = 100;

bool g_hiddenPoints = false;

} // namespace

bool IsNewOfficerHiddenPoints()
{
    return g_hiddenPoints;
}

void SetNewOfficerHiddenPoints(bool on)
{
    g_hiddenPoints = on;
}

int NewOfficerTacticCost(int tactic)
{
    return tactic >= 0 && tactic < kNewOfficerTactics ? kTacticCosts[tactic] : 0;
}

int NewOfficerTacticGroup(int tactic)
{
    if (tactic < 0 || tactic >= kNewOfficerTactics)
        return -1;
    int g = 0;
    while (tactic >= kGroupFirst[g + 1])
        ++g;
    return g;
}

int NewOfficerPointsLeft(const CPersonData& record, bool hiddenPoints)
{
    int spent = 0;
    for (int t = 0; t < kNewOfficerTactics; ++t)
        if (record.HasLearnedHeihou(t))
            spent += NewOfficerTacticCost(t);
    // Points are recounted from the learned tactics on every call, so no running total can drift.
    // Overspending shows as 0.
    const int left = (hiddenPoints ? kHiddenPointsBudget : kNewOfficerBudget) - spent;
    return left > 0 ? left : 0;
}

bool IsNewOfficerTacticEnabled(const CPersonData& record, int tactic, bool hiddenPoints)
{
    // A learned tactic stays enabled even when the points left no longer cover its cost.
    return record.HasLearnedHeihou(tactic) || NewOfficerPointsLeft(record, hiddenPoints) >= NewOfficerTacticCost(tactic);
}

bool IsBig5FullWidthText(LPCSTR text)
{
    if (!text)
        return true;
    for (size_t i = 0; text[i]; i += 2) {
        const auto lead = static_cast<BYTE>(text[i]);
        // The cast matters because a signed char would make lead bytes negative. A missing second
        // byte is refused here, before the step of two could jump past the terminator.
        if (lead < 0xA2 || lead > 0xF9 || !text[i + 1])
            return false;
    }
    return true;
}

bool AreNewOfficerNamesAccepted(LPCSTR family, LPCSTR given, LPCSTR style)
{
    // The style name may be empty or null; the other two may not.
    return family && *family && given && *given && IsBig5FullWidthText(family) && IsBig5FullWidthText(given)
        && IsBig5FullWidthText(style);
}

DWORD RefuseBirthYear(int year, int parentBirth, int childrenBirth, bool checkParent, bool checkChildren)
{
    // With a parent born in 180, 193 is refused and 194 passes.
    if (checkParent && parentBirth > 0 && year < parentBirth + kGeneration)
        return 7515;
    // The same gap of 14 years seen from the child: for one born in 200, 187 is refused and 186
    // passes.
    if (checkChildren && year >= childrenBirth - (kGeneration - 1))
        return 7516;
    return 0;
}

int StepBirthYear(int year, int step)
{
    const int next = year + step;
    // A step that would leave the range is dropped whole, not shortened: 263 + 5 stays 263.
    return next < kFirstYear || next > kLastYear ? year : next;
}

std::string NewOfficerAgeText(int scenarioYear, int birthYear)
{
    // The birth year counts as age 1, so a birth in the year after the scenario gives 0 and shows
    // "--".
    const int age = scenarioYear - birthYear + 1;
    if (age > 90)
        return "死亡";
    if (age < 1)
        return "--";
    char text[16];
    std::snprintf(text, sizeof text, "%2d%s", age, "歲");
    return text;
}

void RollBelief(CPersonData& record, int belief)
{
    // Per belief: 情義 from base + rnd(span), then 野心 the same way.
    static constexpr int kRolls[5][4] = {{11, 5, 11, 5}, {11, 5, 0, 6}, {6, 5, 6, 5}, {6, 5, 11, 5}, {0, 6, 11, 5}};
    const int* roll = kRolls[belief >= 0 && belief < 5 ? belief : 4];
    const int righteousness = roll[0] + rnd(roll[1]);
    record.SetRighteousness(righteousness);
    record.SetAmbition(roll[2] + rnd(roll[3]));
}

int FaceChoiceStartOffset(bool female)
{
    return female ? 70 : 0;
}

int FacePageBack(int offset)
{
    // Adding 68 is going back 32 modulo 100 without a negative remainder: 10 gives 78, and
    // FacePageOn leads back to 10.
    return (offset + 68) % kFaces;
}

int FacePageOn(int offset)
{
    return (offset + 32) % kFaces;
}

bool CHiddenPointsSecret::Press(int id)
{
    if (m_set)
        return false;
    if (id != kButton) {
        m_count = 0;
        return false;
    }
    // Only the 20th press in a row gets past this; any other button restarts the count.
    if (++m_count <= 19)
        return false;
    m_set = true;
    m_count = 0;
    return true;
}

void CommitNewOfficerRules(CPersonData& record, bool hiddenPoints)
{
    record.SetStatusValue(kPersonStandby);
    record.RecalcAbilities();
    if (hiddenPoints) {
        record.SetLifespan(7);
    } else {
        const int r = rnd(100);
        record.SetLifespan(r <= 9 ? 4 : r <= 29 ? 5 : r <= 59 ? 6 : 7);
    }
    int learnedGroups = 0;
    for (int g = 0; g < CPersonData::kTacticGroups; ++g) {
        int c = 0;
        for (int t = kGroupFirst[g]; t < kGroupFirst[g + 1]; ++t)
            c += record.HasLearnedHeihou(t) ? 1 : 0;
        // Two learned tactics give 400 plus the roll and mastery; a single one gives 200 plus the
        // roll without it.
        record.SetHeihouProficiency(g, c >= 1 ? rnd(100) + 200 * c : 0);
        record.SetHeihouGroupMastered(g, c > 1);
        learnedGroups += c >= 1 ? 1 : 0;
    }
    // Needs the finished count: one tactic in every group masters them all, and none anywhere
    // gives every group a middling proficiency with mastery.
    for (int g = 0; g < CPersonData::kTacticGroups; ++g) {
        if (learnedGroups == CPersonData::kTacticGroups)
            record.SetHeihouGroupMastered(g, true);
        if (learnedGroups == 0) {
            record.SetHeihouProficiency(g, rnd(100) + 500);
            record.SetHeihouGroupMastered(g, true);
        }
    }
    // Comes last so that it overrides the proficiencies set above.
    if (hiddenPoints)
        for (int g = 0; g < CPersonData::kTacticGroups; ++g) {
            record.SetHeihouProficiency(g, rnd(50) + 900);
            record.SetHeihouGroupMastered(g, true);
        }
}
