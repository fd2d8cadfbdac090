// A soldier under guidance grows on every second turn; the guide and the
// introducer report on him when guidance starts, halfway and at the end.
#include <cstdio>

#include "game/display/DisplayRequests.h"
#include "game/guidance/GuidanceCheck.h"
#include "game/guidance/GuidanceSpeech.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/HeishiPersonData.h"

namespace {

// Ability growth in percent, by the soldier's growth type, at attitude x 3 + policy.
constexpr int kAbilityFactors[3][15] = {
    {150, 160, 150, 120, 130, 120, 100, 110, 100, 80, 90, 80, 0, 0, 0}, // type 0
    {155, 155, 150, 125, 125, 120, 105, 105, 100, 85, 85, 80, 0, 0, 0}, // types 1 and 2
    {150, 155, 155, 120, 125, 125, 100, 105, 105, 80, 85, 85, 0, 0, 0}, // type 3
};
// Proficiency growth at attitude x 3 + policy.
constexpr int kProficiencyFactors[15] = {120, 80, 160, 100, 60, 140, 80, 40, 120, 60, 20, 100, 0, 0, 0};

// Types 1 and 2 share the middle row. At type 0, attitude 1 and policy 2, column 5 gives 120
// percent. Nothing is checked here, so the caller must first reject a policy above 2 or an
// attitude above 4.
int AbilityFactor(int growthType, int attitude, int policy)
{
    const int row = growthType == 0 ? 0 : (growthType == 3 ? 2 : 1);
    return kAbilityFactors[row][attitude * 3 + policy];
}

// A null speaker, an invalid force or an invalid ruler all give null, so callers pass the result
// on as a message person without checking it.
CPersonData* RulerOfSpeaker(const CPersonData* speaker)
{
    CForceData* force = speaker ? speaker->GetForce() : nullptr;
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    return IsGameObjectValid(ruler) ? ruler : nullptr;
}

// The soldier has learned every tactic of the group.
bool KnowsWholeGroup(const CPersonData* person, int group)
{
    for (int t = TacticGroupFirst(group); t <= TacticGroupLast(group); ++t)
        if (!person->HasLearnedHeihou(t))
            return false;
    return true;
}

// The report box: a title, a heading and the four ability lines.
void ShowReportBox(const CUserHeishiPersonData* soldier, DWORD title, DWORD heading, DWORD line,
    const char* (*second)(int, const CUserHeishiPersonData*), const char* (*third)(int, const CUserHeishiPersonData*))
{
    CString lines[4];
    for (int i = 0; i < 4; ++i)
        lines[i] = GuidanceText(soldier, line, {}, {GetAbilityName(i), second(i, soldier), third(i, soldier)});
    // Both texts are held in named strings because Format receives raw pointers, which must stay
    // valid until the box is built.
    const CString titleText = GuidanceText(soldier, title, {});
    const CString headingText = GuidanceText(soldier, heading, {});
    CString box;
    box.Format("%s\n%s\n%s\n%s\n%s\n%s", titleText.GetString(), headingText.GetString(), lines[0].GetString(),
        lines[1].GetString(), lines[2].GetString(), lines[3].GetString());
    ShowMessageBox(box);
}

// Adapts GradeAbility, which takes a bare value, to the signature ShowReportBox expects for its
// columns.
const char* GradeCurrentAbility(int index, const CUserHeishiPersonData* soldier)
{
    return GradeAbility(soldier->GetAbility(index));
}

} // namespace

void CGuidanceCheck::GrowIfDue(CUserHeishiPersonData* soldier)
{
    const int turns = soldier->GetTurnsLeft();
    // Guidance starts at nine turns, so a soldier grows at most four times. An estranged soldier
    // misses that turn's growth entirely. Abilities go first, and both steps advance the same roll
    // counter, so swapping them would change the rolls.
    if ((turns == 8 || turns == 6 || turns == 4 || turns == 2) && !soldier->IsEstranged()) {
        GrowAbilities(soldier);
        GrowProficiencies(soldier);
    }
}

// Builds one total from the guide's base abilities and a roll, then splits it among the four
// abilities in proportion to the guide's own. The soldier's potentials cap the result.
void CGuidanceCheck::GrowAbilities(CUserHeishiPersonData* soldier)
{
    CPersonData* guide = soldier->GetGuide();
    const int policy = soldier->GetPolicy();
    const int attitude = soldier->GetAttitude();
    const int growthType = soldier->GetPersonality();
    if (!guide || policy > 2 || attitude > 4 || growthType > 3)
        return;
    int base[4];
    int a = 3;
    int d = 0;
    for (int i = 0; i < 4; ++i) {
        base[i] = guide->GetBaseAbility(i);
        a += max(1, base[i] / 24);
        d += base[i];
    }
    // Four base abilities of 72 make a = 3 + 4 * 3 = 15, so the roll is over 11. A roll of 6 at
    // 150 percent adds 9, giving 24. Below 11 the first term widens the roll, so a weaker guide
    // has more spread. With abilities of 0 to 100 the range stays between 7 and 23.
    a += AbilityFactor(growthType, attitude, policy) * Roll(max(0, 11 - a) + 26 - a, soldier) / 100;
    int shares[4];
    int sum = 0;
    for (int i = 0; i < 4; ++i) {
        // A guide without any ability gives nothing but the rounding below.
        shares[i] = d > 0 ? a * base[i] / d : 0;
        sum += shares[i];
    }
    // Division drops fractions, so any shortfall raises all four shares by one, which may exceed
    // the total: 25 split evenly gives 6 each, sum 24, and then 7 each. A guide with no abilities
    // thus still gives one point apiece.
    if (sum != a)
        for (int& share : shares)
            ++share;
    for (int i = 0; i < 4; ++i) {
        const int current = soldier->GetBaseAbility(i);
        const int potential = soldier->GetPotential(i);
        // The share stops at the potential: 70 with potential 74 and a share of 7 becomes 74. A
        // value already above its potential comes down to it.
        const int value = min(current + min(potential - current, shares[i]), potential);
        soldier->SetBaseAbility(i, minmax(value, 0, 100));
    }
    soldier->RecalcAbilities();
}

// The attitude and policy factor sets only how many groups grow, not by how much. The guide's
// personality narrows which groups qualify, and his abilities set the size of each gain.
void CGuidanceCheck::GrowProficiencies(CUserHeishiPersonData* soldier)
{
    CPersonData* guide = soldier->GetGuide();
    const int policy = soldier->GetPolicy();
    const int attitude = soldier->GetAttitude();
    if (!guide || policy >= 3 || attitude >= 5)
        return;
    const int t = max(kProficiencyFactors[attitude * 3 + policy], 0);
    if (t == 0)
        return;
    // Rounds up to one group per 40 percent: 20 gives 1, 100 gives 3 and 160 gives 4.
    int n = min((t + 39) / 40, 4);

    int candidates[kTacticGroupCount];
    int count = 0;
    bool learnedAny = false;
    for (int tactic = 0; tactic < kKnownTacticCount; ++tactic)
        learnedAny = learnedAny || soldier->HasLearnedHeihou(tactic);
    const int guideType = guide->GetPersonality();
    for (int g = 0; g < kTacticGroupCount; ++g) {
        const bool open = soldier->GetHeihouProficiency(g) < 1000;
        const bool lastLearned = soldier->HasLearnedHeihou(TacticGroupLast(g));
        bool take = true;
        // Type 1 helps only a soldier who has learned no tactic at all. Type 2 wants mastered
        // groups and type 3 groups that he or the guide knows something of, both only while the
        // last tactic is unlearned. Other types accept every group, even one already at 1000.
        switch (guideType) {
        case 1:
            take = open && !learnedAny;
            break;
        case 2:
            take = open && soldier->IsHeihouGroupMastered(g) && !lastLearned;
            break;
        case 3:
            take = open && !lastLearned && (KnowsGroupTactic(guide, g) || KnowsGroupTactic(soldier, g));
            break;
        default:
            break;
        }
        if (take)
            candidates[count++] = g;
    }
    if (count == 0)
        return;
    // With n no larger than the candidate count, the ordered pass below can always fill whatever
    // the random draws leave open.
    n = min(n, count);
    int chosen[kTacticGroupCount];
    int chosenCount = 0;
    auto take = [&](int g) {
        for (int i = 0; i < chosenCount; ++i)
            if (chosen[i] == g)
                return;
        chosen[chosenCount++] = g;
    };
    // Repeated groups are ignored by take, so a draw may add nothing; the limit keeps the loop
    // finite.
    for (int draw = 0; draw < kRedraws && chosenCount < n; ++draw)
        take(candidates[rnd(count, 11)]);
    for (int i = 0; i < count && chosenCount < n; ++i)
        take(candidates[i]);
    for (int i = 0; i < chosenCount; ++i) {
        const int g = chosen[i];
        // Groups 0 to 5 draw on the guide's leadership and war, groups 6 to 8 on his intelligence
        // and politics.
        const int a = g <= 5 ? guide->GetBaseAbility(kAbilityLeadership) : guide->GetBaseAbility(kAbilityIntelligence);
        const int b = g <= 5 ? guide->GetBaseAbility(kAbilityWar) : guide->GetBaseAbility(kAbilityPolitics);
        const int p = sqr(soldier->GetHeihouProficiency(g));
        // The division by 100 comes before the multiplier. With a roll of 10, a = 80, b = 60 and p
        // = 20, 80 * 30 / 100 is 24; halving after the multiplier gives 24, or 36 for a mastered
        // group.
        const int x = (Roll(20, soldier) + (a + b) / 2) * (50 - p) / 100 * (soldier->IsHeihouGroupMastered(g) ? 3 : 2);
        const int h = x / 2;
        soldier->SetHeihouProficiency(g, minmax(soldier->GetHeihouProficiency(g) + h, 0, 1000));
    }
}

void CGuidanceCheck::MidReport(CUserHeishiPersonData* soldier)
{
    CPersonData* guide = soldier->GetGuide();
    // Five turns left falls between the second and third growth, so the report reflects two growth
    // steps at most.
    if (soldier->GetTurnsLeft() != 5 || soldier->HasTalk(5) || soldier->IsEstranged() || !guide)
        return;
    CPersonData* ruler = RulerOfSpeaker(guide);
    GuidanceSay(guide, soldier, 12755, {guide, ruler});
    ShowProgress(soldier);
    // The message numbers do not follow attitude order (attitude 1 uses 12776), so they cannot be
    // computed from the attitude.
    static constexpr DWORD kAttitudeComments[5] = {12772, 12776, 12773, 12774, 12775};
    const int attitude = soldier->GetAttitude();
    if (attitude >= 0 && attitude <= 4)
        GuidanceSay(soldier, soldier, kAttitudeComments[attitude], {guide, guide, RulerOfSpeaker(soldier)});
    GuidanceSay(guide, soldier, 12777, {guide, ruler});
}

void CGuidanceCheck::ShowProgress(CUserHeishiPersonData* soldier)
{
    ShowReportBox(soldier, 12758, 12907, 12759, GradeGain, GradeRoom);
}

void CGuidanceCheck::ShowStatus(CUserHeishiPersonData* soldier, CPersonData* speaker)
{
    GuidanceSay(speaker, soldier, 12914, {speaker, RulerOfSpeaker(speaker)});
    ShowReportBox(soldier, 12613, 12906, 12614, GradeCurrentAbility, GradePotential);
}

void CGuidanceCheck::CheckAllTacticsLearned(CUserHeishiPersonData* soldier, CPersonData* speaker)
{
    // One tactic unlearned, or short of its group's needed proficiency, ends the check silently.
    for (int t = 0; t < kGuidanceTacticCount; ++t)
        if (!soldier->HasLearnedHeihou(t) || soldier->GetHeihouProficiency(GetTacticGroup(t)) < GetTacticNeed(t))
            return;
    GuidanceSay(speaker, soldier, 12917, {speaker, RulerOfSpeaker(speaker)});
}

// Abilities of 95, 85, 70 and 60 name the first two as strengths. If none reaches 80 a separate
// message is used, and four of at least 80 but not all 90 get the last one.
void CGuidanceCheck::ReportAbilities(CUserHeishiPersonData* soldier, CPersonData* guide)
{
    CPersonData* ruler = RulerOfSpeaker(guide);
    bool allNinety = true;
    bool anyBelowEighty = false;
    for (int i = 0; i < 4; ++i) {
        allNinety = allNinety && soldier->GetAbility(i) >= 90;
        anyBelowEighty = anyBelowEighty || soldier->GetAbility(i) < 80;
    }
    if (allNinety) {
        GuidanceSay(guide, soldier, 12783, {guide, ruler});
    } else if (anyBelowEighty) {
        CString names;
        for (int i = 0; i < 4; ++i) {
            if (soldier->GetAbility(i) < 80)
                continue;
            if (!names.IsEmpty())
                names += "‧";
            names += GetAbilityName(i);
        }
        if (names.IsEmpty())
            GuidanceSay(guide, soldier, 12798, {guide, ruler});
        else
            GuidanceSay(guide, soldier, 12789, {guide, ruler}, {names.GetString()});
    } else {
        GuidanceSay(guide, soldier, 12786, {guide, ruler});
    }
}

void CGuidanceCheck::ReportTactics(CUserHeishiPersonData* soldier, CPersonData* guide)
{
    CPersonData* ruler = RulerOfSpeaker(guide);
    int sum = 0;
    for (int g = 0; g < kTacticGroupCount; ++g)
        sum += soldier->GetHeihouProficiency(g);

    // Needs at least two entries: with one, every pair of rolls would match and the fallback would
    // read index 1. Starting with i equal to j forces the first draw.
    auto sayPair = [&](const int* groups, int count, DWORD message) {
        int i = 0;
        int j = 0;
        for (int draw = 0; draw < kRedraws && i == j; ++draw) {
            i = Roll(count, soldier);
            j = Roll(count, soldier);
        }
        if (i == j) {
            i = 0;
            j = 1;
        }
        GuidanceSay(guide, soldier, message, {guide, ruler},
            {CHeihouData::GetGroupNameOf(groups[i]), CHeihouData::GetGroupNameOf(groups[j])});
    };

    int first[kTacticGroupCount];
    int firstCount = 0;
    int second[kTacticGroupCount];
    int secondCount = 0;
    for (int g = 0; g < kTacticGroupCount; ++g) {
        const int need = GetTacticNeed(TacticGroupLast(g));
        const int proficiency = soldier->GetHeihouProficiency(g);
        if (!GroupAbilityAtLeast(soldier, g, 80))
            continue;
        // For a need of 600 the first list asks for 400 and the whole group, the second for 300
        // and the last tactic. A group in the first list also enters the second, so a lone one can
        // still be paired there.
        if (KnowsWholeGroup(soldier, g) && proficiency >= 2 * need / 3)
            first[firstCount++] = g;
        if (soldier->HasLearnedHeihou(TacticGroupLast(g)) && proficiency >= need / 2)
            second[secondCount++] = g;
    }
    if (firstCount >= 2) {
        sayPair(first, firstCount, 12801);
        return;
    }
    if (secondCount >= 2) {
        sayPair(second, secondCount, 12804);
        return;
    }
    const int policy = soldier->GetPolicy();
    // With policy 2 the sum is split at 300, otherwise at 150: a sum of 200 gives 12807 under
    // policy 2 and 12813 under the others.
    DWORD message = 12810;
    if (sum <= 300 && policy == 2)
        message = 12807;
    else if (sum > 150 || policy == 2)
        message = 12813;
    GuidanceSay(guide, soldier, message, {guide, ruler});
}
