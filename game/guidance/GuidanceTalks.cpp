// The talks of guidance: at most one a pass, the rare event talks first,
// then lessons, then the small talks that move the soldier's attitude.
// A roll is made only once the conditions written before it hold, so the
// roll counter follows the order below.
#include "game/guidance/GuidanceCheck.h"
#include "game/guidance/GuidanceSpeech.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/records/ForceData.h"
#include "world/records/HeishiPersonData.h"

namespace {

constexpr DWORD kAnnounceTalk = 12849;
constexpr int kSparringSound = 150;
constexpr int kMostInjured = 7;

// A missing first person counts as a middling distance of 50; the second must exist.
int Distance(const CPersonData* a, const CPersonData* b)
{
    return a ? a->GetCompatibilityDistance(b) : 50;
}

// Sums base values, while CurrentSum takes the present ones. Talk 15 sets the guide's base sum
// against the soldier's current sum.
int BaseSum(const CPersonData* person)
{
    int sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += person->GetBaseAbility(i);
    return sum;
}

int CurrentSum(const CPersonData* person)
{
    int sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += person->GetAbility(i);
    return sum;
}

// The first person (by index) of the soldier's force, other than the
// guide, who serves and is not the ruler.
CPersonData* FirstOtherServant(const CUserHeishiPersonData* soldier, const CPersonData* guide)
{
    CForceData* force = CGuidanceCheck::GetSoldierForce(soldier);
    if (!force)
        return nullptr;
    CPersonList persons;
    force->GetPersons(persons);
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (person && person != guide && person->IsServing() && person->GetStatus() != kPersonRuler)
            return person;
    }
    return nullptr;
}

// The soldier's force's persons other than the guide, neither ruler nor
// captive: the candidates for a new guide.
void CollectOtherGuides(const CUserHeishiPersonData* soldier, const CPersonData* guide, CPersonList& out)
{
    // Cleared before the force is looked up, so a soldier without a force leaves an empty list,
    // not an old one.
    out.RemoveAll();
    CForceData* force = CGuidanceCheck::GetSoldierForce(soldier);
    if (!force)
        return;
    CPersonList persons;
    force->GetPersons(persons);
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // Wider than FirstOtherServant: a person need not be serving to be a candidate.
        if (person && person != guide && person->GetStatus() != kPersonRuler && person->GetStatus() != kPersonCaptive)
            out.Add(person);
    }
}

void Injure(CPersonData* person)
{
    // Injury counts upward in this value and stops at 7.
    person->SetHealth(min(person->GetHealth() + 1, kMostInjured), true);
}

bool DifferentSex(const CPersonData* a, const CPersonData* b)
{
    return a->IsFemale() != b->IsFemale();
}

} // namespace

// Lower is better. This moves 4, 3 and 2 one step down and leaves 1 alone, so small talks never
// bring about attitude 0; Talk sets that directly.
void CGuidanceCheck::ImproveAttitude(CUserHeishiPersonData* soldier)
{
    const int attitude = soldier->GetAttitude();
    if (attitude >= 2 && attitude <= 4)
        soldier->SetAttitude(attitude - 1);
}

// The mirror of ImproveAttitude: 0, 1 and 2 go one step up, 3 stays, so 4 isn't reached this way.
void CGuidanceCheck::WorsenAttitude(CUserHeishiPersonData* soldier)
{
    const int attitude = soldier->GetAttitude();
    if (attitude >= 0 && attitude <= 2)
        soldier->SetAttitude(attitude + 1);
}

// Of the last 0 to 8 turns only 8, 5 and 2 leave a remainder of 2, so event talks come up every
// third turn. A soldier with three talks counted gets no more of them here.
bool CGuidanceCheck::TryEventTalkIfDue(CUserHeishiPersonData* soldier)
{
    const int turns = soldier->GetTurnsLeft();
    if (turns > 8 || turns % 3 != 2 || soldier->IsEstranged() || soldier->CountTalks() > 2 || m_talkHeld)
        return false;
    return TryEventTalks(soldier);
}

bool CGuidanceCheck::TryOtherTalks(CUserHeishiPersonData* soldier)
{
    if (soldier->GetTurnsLeft() > 8 || soldier->IsEstranged())
        return false;
    // A talk already held counts as success, so no second one is tried. Otherwise lessons go
    // first, and the small talks get their rolls only if no lesson talk came about.
    if (m_talkHeld)
        return true;
    return TryLessonTalks(soldier) || TryMinorTalks(soldier);
}

// Tries the event talks in a fixed order; the first whose conditions and roll succeed is held and
// ends the search. A failed one falls through to the next.
bool CGuidanceCheck::TryEventTalks(CUserHeishiPersonData* s)
{
    CPersonData* g = s->GetGuide();
    if (!g)
        return false;
    const int turns = s->GetTurnsLeft();
    // Answers true even if Talk returns early for want of a ruler.
    auto hold = [this, s](int kind) {
        Talk(s, kind);
        return true;
    };

    // The extension.
    if (!s->IsExtended() && turns <= 2) {
        // The chance falls as the soldier grows: 50 points gained since the start leave 70 - 50 =
        // 20, and 70 or more leave none, though the roll is still made.
        int d = 70;
        for (int i = 0; i < 4; ++i)
            d += s->GetStartAbility(i) - s->GetAbility(i);
        if (Roll(100, s) < max(0, d)) {
            int roomy = 0;
            for (int i = 0; i < 4; ++i)
                if (s->GetPotential(i) - s->GetAbility(i) > 10)
                    ++roomy;
            // At least two abilities must be more than 10 below their potential, or there is
            // nothing worth extending for.
            if (roomy >= 2)
                return hold(5);
        }
    }
    // Neither the last turn nor turn 8 counts as midway.
    const bool midway = turns != 0 && turns != 8;
    // The ruler hears of a better teacher: only the first other servant counts.
    if (!s->HasTalk(6) && !s->HasTalk(7) && midway && !g->IsRuler()) {
        if (CPersonData* other = FirstOtherServant(s, g)) {
            bool better = false;
            for (int i = 0; i < 4; ++i)
                better = better || other->GetAbility(i) > g->GetAbility(i) + 10;
            if (better && Roll(100, s) < (8 - turns) * 2)
                return hold(6);
        }
    }
    // The guide himself asks to be replaced.
    if (!s->HasTalk(8) && midway && !g->IsRuler()) {
        // Finds the guide's strongest current ability; on a tie the lower index stays. The other
        // servant is measured in that ability alone: 3 points better gives a chance of 6, and from
        // 5 points on it is 10.
        int k = 0;
        for (int i = 1; i < 4; ++i)
            if (g->GetAbility(i) > g->GetAbility(k))
                k = i;
        const int f = g->GetAbility(k);
        if (CPersonData* other = FirstOtherServant(s, g)) {
            const int h = other->GetAbility(k);
            if (f < h && Roll(100, s) < min(10, (h - f) * 2))
                return hold(8);
        }
    }
    // The scenes 9/10 and 12/13 exclude each other, whichever outcome was recorded. A distance of
    // 42 gives 6 here, and policy 1 raises it to 16.
    if (!s->HasTalk(9) && !s->HasTalk(10) && !s->HasTalk(12) && !s->HasTalk(13) && midway && s->GetAttitude() != 4
        && Roll(100, s) < (s->GetPolicy() == 1 ? 10 : 0) + max(0, Distance(g, s) / 7))
        return hold(9);
    if (!s->HasTalk(11) && turns != 0 && Roll(100, s) < 10 - turns)
        return hold(11);
    if (!s->HasTalk(12) && !s->HasTalk(13) && !s->HasTalk(9) && !s->HasTalk(10) && midway && Roll(100, s) < 10 - turns)
        return hold(12);
    // Needs a guide weak in both intelligence and politics and a soldier not well disposed. A
    // distance of 60 gives a chance of 30; the minimum is 10.
    if (!s->HasTalk(14) && turns > 2 && !g->IsRuler() && g->GetBaseAbility(kAbilityIntelligence) < 70
        && g->GetBaseAbility(kAbilityPolitics) < 70 && (g->GetPersonality() == 0 || g->GetPersonality() == 1)
        && s->GetPolicy() == 1 && s->GetAttitude() >= 2 && Roll(100, s) < max(10, Distance(g, s) / 2))
        return hold(14);
    return false;
}

// Tries three kinds of lesson in turn, each with its own roll. Attitude 4 rules out all of them.
bool CGuidanceCheck::TryLessonTalks(CUserHeishiPersonData* s)
{
    CPersonData* g = s->GetGuide();
    if (!g)
        return false;
    const int attitude = s->GetAttitude();
    const int policy = s->GetPolicy();
    if (attitude != 4) {
        bool lacks = false;
        for (int t = 0; t < kGuidanceTacticCount; ++t)
            lacks = lacks || !s->HasLearnedHeihou(t);
        // The chance is 30, or 35 under policy 0 and 45 under policy 2.
        if (lacks && Roll(100, s) < 30 + (policy == 0 ? 5 : (policy == 2 ? 15 : 0))) {
            Talk(s, 25);
            return true;
        }
    }
    if (attitude != 4) {
        // A discovery together: a tactic that is not rare and neither knows.
        bool any = false;
        for (int t = 0; t < kGuidanceTacticCount; ++t)
            any = any || (!IsRareTactic(t) && !s->HasLearnedHeihou(t) && !g->HasLearnedHeihou(t));
        // Intelligence 70 gives 15; at 27 or less the chance is 0.
        if (any && Roll(100, s) < max(0, (s->GetAbility(kAbilityIntelligence) - 25) / 3)) {
            Talk(s, 26);
            return true;
        }
    }
    int tactics[kGuidanceTacticCount];
    // Topic 1 is the same list that talk 27 draws from, so this makes sure there is something to
    // teach.
    if (attitude != 4 && CollectLessonTactics(s, 1, tactics, kGuidanceTacticCount) > 0) {
        const int a = attitude == 0 ? 10 : (attitude == 1 ? 5 : 0);
        const int d = policy == 0 ? 10 : (policy == 1 ? 5 : 40);
        // Attitude 0, policy 2 and a guide's intelligence of 80 add up to 10 + 8 + 40 = 58.
        if (Roll(100, s) < a + g->GetAbility(kAbilityIntelligence) / 10 + d) {
            Talk(s, 27);
            return true;
        }
    }
    return false;
}

// Runs through the small talks in a fixed order until one is held. The order within each condition
// matters too: a roll standing behind a failed test isn't made.
bool CGuidanceCheck::TryMinorTalks(CUserHeishiPersonData* s)
{
    CPersonData* g = s->GetGuide();
    if (!g)
        return false;
    const int c = s->CountTalks();
    const int attitude = s->GetAttitude();
    const int policy = s->GetPolicy();
    const int dist = Distance(g, s);
    auto hold = [this, s](int kind) {
        Talk(s, kind);
        return true;
    };

    // Needs two successes, the second rolled only after the first. A guide's sum of 300 against
    // 220 gives 20, then a guide's intelligence of 85 gives 10.
    if (attitude > 1 && Roll(100, s) < (BaseSum(g) - CurrentSum(s)) / 4
        && Roll(100, s) < max(5, (g->GetBaseAbility(kAbilityIntelligence) - 70) / 3 + 5))
        return hold(15);
    // A guide's intelligence of 20 gives 10; from 48 upward the chance is 0.
    if (attitude <= 2 && g->GetBaseAbility(kAbilityWar) < 30
        && Roll(100, s) < (50 - g->GetBaseAbility(kAbilityIntelligence)) / 3)
        return hold(16);
    // The likeliest small talk: even a distance of 80 leaves 75.
    if (policy != 1 && attitude >= 2 && Roll(100, s) < 85 - dist / 8)
        return hold(17);
    if (attitude <= 2 && Roll(100, s) < max(1, dist / 7))
        return hold(18);
    if (s->GetAmbition() > 10) {
        // Counts the abilities in which the two are less than 10 apart; two are enough.
        int close = 0;
        for (int i = 0; i < 4; ++i) {
            const int diff = s->GetAbility(i) - g->GetBaseAbility(i);
            if (diff > -10 && diff < 10)
                ++close;
        }
        if (close >= 2 && Roll(100, s) < 20)
            return hold(19);
    }
    {
        int excess = 0;
        int far = 0;
        for (int i = 0; i < 4; ++i) {
            // Only points above 85 count: base values of 95 and 90 give an excess of 15 and a
            // chance of 3.
            excess += max(0, g->GetBaseAbility(i) - 85);
            if (g->GetBaseAbility(i) - s->GetAbility(i) > 40)
                ++far;
        }
        // The roll stands before the test of far and is made in either case, so turning the two
        // round would shift later rolls.
        if (Roll(100, s) < excess / 4 && far >= 2)
            return hold(20);
    }
    // These talks are recorded and counted, so they are open only while fewer than three have been
    // held.
    if (c < 3) {
        const bool differ = DifferentSex(g, s);
        // Closeness or youth can carry it: distance 30 gives 45 and age 18 gives 51, so the result
        // is 51. A second roll under 25 must follow.
        const int affection = max(75 - dist, 105 - 3 * s->GetAge());
        if (!s->HasTalk(1) && differ && attitude != 0 && Roll(100, s) < affection && Roll(100, s) < 25)
            return hold(1);
        if (!s->HasTalk(2) && differ && attitude != 4 && Roll(100, s) < affection && Roll(100, s) < 25)
            return hold(2);
        if (!s->HasTalk(3) && s->GetTurnsLeft() != 0 && attitude != 0 && attitude != 4
            && Roll(100, s) < min(5, dist / 7 + (policy == 1 ? 10 : 0)))
            return hold(3);
    }
    if (policy == 1) {
        if (attitude != 0 && Roll(100, s) < 10)
            return hold(21);
        if (attitude != 4 && Roll(100, s) < 10)
            return hold(22);
    }
    if (attitude < 2 && Roll(100, s) < 10)
        return hold(23);
    if (c < 3 && !s->HasTalk(4) && attitude <= 2 && Roll(100, s) < 10)
        return hold(4);
    if (attitude >= 2 && Roll(100, s) < 10)
        return hold(24);
    return false;
}

// Plays the scene of one kind and applies its effects. Kinds 1 to 14 are recorded with AddTalk,
// which the HasTalk tests above rely on to avoid repeats; from 15 on nothing is recorded, so those
// can recur. Without a guide or ruler nothing happens, not even the announcement.
void CGuidanceCheck::Talk(CUserHeishiPersonData* s, int kind)
{
    CPersonData* g = s->GetGuide();
    CPersonData* r = GetSoldierRuler(s);
    if (!g || !r)
        return;
    // Passing no soldier leaves the message's leading name empty.
    GuidanceNarrate(nullptr, kAnnounceTalk, {g});
    auto say = [s](CPersonData* speaker, DWORD message, std::initializer_list<CGameData*> records) {
        GuidanceSay(speaker, s, message, records);
    };
    switch (kind) {
    case 0:
    case 1:
        say(g, 12654, {g});
        say(s, 12656, {g, g});
        s->SetAttitude(0);
        s->AddTalk(1);
        break;
    case 2:
        say(g, 12657, {g});
        say(s, 12659, {g, g});
        s->SetAttitude(4);
        s->AddTalk(2);
        break;
    case 3:
        say(g, 12660, {g});
        say(s, 12662, {g, g});
        // An even chance sends the attitude to one end of the scale or the other.
        if (Roll(100, s) < 50) {
            say(g, 12663, {g});
            say(s, 12665, {g, g});
            s->SetAttitude(0);
        } else {
            say(g, 12666, {g});
            say(s, 12668, {g, g});
            s->SetAttitude(4);
        }
        s->AddTalk(3);
        break;
    case 4:
        say(s, 12678, {g, g});
        say(g, 12679, {g});
        s->SetAttitude(3);
        s->AddTalk(4);
        break;
    case 5:
        say(g, 12697, {g});
        say(g, 12699, {g});
        say(s, 12701, {g, g});
        // The flag keeps TryEventTalks from extending twice. With 2 turns left the soldier now has
        // 5.
        s->SetStateFlag(CUserHeishiPersonData::kStateExtended, true);
        s->SetTurnsLeft(s->GetTurnsLeft() + 3);
        s->AddTalk(5);
        break;
    case 6:
    case 7: {
        say(s, 12702, {g, r, g});
        say(r, 12703, {r, g});
        say(s, 12705, {g, r, g});
        // The ruler agrees if the soldier is closer to him than the guide is and an even roll
        // succeeds, or outright if the last talk was the sparring of kind 14. The roll is made
        // only in the first case, and the last talk is read before this one is recorded.
        const bool replace = (Distance(r, s) < Distance(r, g) && Roll(100, s) < 50) || s->GetLastTalk() == 14;
        if (replace) {
            say(r, 12706, {r, g});
            CPersonList candidates;
            CollectOtherGuides(s, g, candidates);
            // Comes after the last line that names the old guide, since g was fetched at the
            // start.
            ChooseGuide(candidates, s, false);
            s->AddTalk(6);
        } else {
            say(r, 12708, {r, g});
            say(s, 12710, {r, r, g});
            s->AddTalk(7);
        }
        break;
    }
    case 8: {
        // Here the guide asks himself, so the change goes ahead without a roll.
        say(g, 12711, {g, r});
        say(r, 12712, {r, g});
        say(g, 12714, {g, r});
        say(r, 12715, {r, g});
        CPersonList candidates;
        CollectOtherGuides(s, g, candidates);
        ChooseGuide(candidates, s, false);
        s->AddTalk(8);
        break;
    }
    case 9:
    case 10:
        say(s, 12717, {r, g});
        say(g, 12718, {g});
        say(s, 12720, {r, g});
        // The nearer the soldier is to the ruler, the likelier he stays: a distance of 30 keeps
        // him on rolls of 30 to 99. He then gets number 10, otherwise 9 and the estrangement.
        if (Roll(100, s) >= Distance(r, s)) {
            say(g, 12722, {g});
            s->AddTalk(10);
        } else {
            say(s, 12721, {r, g});
            s->AddTalk(9);
            Estrange(s, 9);
        }
        break;
    case 11:
        say(s, 12724, {r, g});
        say(g, 12725, {g});
        say(s, 12727, {r, g});
        s->AddTalk(11);
        // This scene has no good ending: estrangement follows without a roll.
        Estrange(s, 11);
        break;
    case 12:
    case 13:
        say(s, 12728, {r, g});
        say(g, 12729, {g});
        say(s, 12731, {r, g});
        say(g, 12732, {g});
        // Righteousness protects: a value of 12 sets the limit at 60, so rolls of 60 to 99 lead to
        // estrangement, and from 20 on none does.
        if (Roll(100, s) >= 5 * s->GetRighteousness()) {
            say(s, 12734, {r, g});
            say(g, 12735, {g});
            s->AddTalk(12);
            Estrange(s, 12);
        } else {
            say(g, 12737, {g, r});
            say(s, 12739, {r, g});
            s->AddTalk(13);
        }
        break;
    case 14:
        say(g, 12740, {g});
        say(s, 12742, {r, g});
        GuidanceSay(g, s, 12743, {g}, {}, kSparringSound);
        // The soldier's current war is set against the guide's base value. With 90 against 40 he
        // passes the double, 80, and the guide is hurt; with 50 against 60 he is hurt himself.
        // Between those, equality included, nobody is.
        if (s->GetAbility(kAbilityWar) > 2 * g->GetBaseAbility(kAbilityWar)) {
            say(g, 12745, {g});
            say(s, 12747, {g, g});
            Injure(g);
        } else if (g->GetBaseAbility(kAbilityWar) > s->GetAbility(kAbilityWar)) {
            say(s, 12748, {g, g});
            say(g, 12749, {g});
            say(s, 12751, {g, g});
            Injure(s);
        } else {
            say(g, 12752, {g});
            say(s, 12754, {g, g});
        }
        s->AddTalk(14);
        break;
    case 15:
        say(s, 12633, {g, g});
        say(g, 12634, {g});
        ImproveAttitude(s);
        break;
    case 16:
        say(s, 12636, {g, g});
        say(g, 12637, {g});
        WorsenAttitude(s);
        break;
    case 17:
        say(g, 12639, {g});
        say(s, 12641, {g, g});
        ImproveAttitude(s);
        break;
    case 18:
        say(g, 12642, {g});
        say(s, 12644, {g, g});
        say(g, 12645, {g});
        WorsenAttitude(s);
        break;
    case 19:
        say(g, 12647, {g});
        say(s, 12649, {g, g});
        ImproveAttitude(s);
        break;
    case 20:
        say(s, 12650, {g, g});
        say(g, 12651, {g});
        say(s, 12653, {g, g});
        WorsenAttitude(s);
        break;
    case 21:
        say(g, 12669, {g});
        say(s, 12671, {g, g});
        ImproveAttitude(s);
        break;
    case 22:
        say(g, 12672, {g});
        say(s, 12674, {g, g});
        WorsenAttitude(s);
        break;
    case 23:
        say(s, 12675, {g, g});
        say(g, 12676, {g});
        WorsenAttitude(s);
        break;
    case 24:
        say(g, 12681, {g});
        say(s, 12683, {g, g});
        ImproveAttitude(s);
        break;
    case 25:
        GiveLessonTalk(s);
        break;
    case 26: {
        int candidates[kGuidanceTacticCount];
        int count = 0;
        // Uses the same test as TryLessonTalks, so a talk held through it finds a candidate. An
        // empty list would end the scene after the announcement.
        for (int t = 0; t < kGuidanceTacticCount; ++t)
            if (!IsRareTactic(t) && !s->HasLearnedHeihou(t) && !g->HasLearnedHeihou(t))
                candidates[count++] = t;
        if (count == 0)
            break;
        const int t = candidates[Roll(count, s)];
        // Settled before the speeches, because a shared discovery adds a line of the guide's and
        // has a different narration.
        const bool shared = Roll(100, s) < 50;
        const char* name = GetTacticName(t);
        ShowTacticDemo(t, s);
        GuidanceSay(s, s, 12684, {g, g}, {name});
        GuidanceSay(g, s, 12685, {g}, {name});
        if (shared) {
            GuidanceSay(g, s, 12687, {g}, {name});
            GuidanceNarrate(s, 12689, {g}, {name});
        } else {
            GuidanceNarrate(s, 12690, {}, {name});
        }
        s->SetLearnedHeihou(t, true);
        if (shared)
            g->SetLearnedHeihou(t, true);
        // As in ApplyLesson, the ability gain must read the proficiency before it rises.
        RaiseAbilitiesForTactic(s, t);
        RaiseProficiencyForTactic(s, t, shared);
        break;
    }
    case 27: {
        int candidates[kGuidanceTacticCount];
        // Topic 1 lists only what the guide already knows, so he has nothing to learn here and the
        // proficiency gain below goes to the soldier alone.
        const int count = CollectLessonTactics(s, 1, candidates, kGuidanceTacticCount);
        if (count == 0)
            break;
        const int t = candidates[Roll(count, s)];
        const char* name = GetTacticName(t);
        GuidanceSay(g, s, 12691, {g}, {name});
        GuidanceSay(s, s, 12693, {g, g}, {name});
        ShowTacticDemo(t, s);
        GuidanceSay(g, s, 12694, {g}, {name});
        GuidanceSay(s, s, 12696, {g, g}, {name});
        GuidanceNarrate(s, 12690, {}, {name});
        s->SetLearnedHeihou(t, true);
        RaiseAbilitiesForTactic(s, t);
        RaiseProficiencyForTactic(s, t, false);
        break;
    }
    default:
        break;
    }
}
