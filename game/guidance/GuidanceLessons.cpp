// Lessons: the guide offers topics, the ruler picks one, and the soldier
// tries to learn up to four tactics of it, against thresholds built from
// the guide's and his own abilities and proficiencies.
#include "game/display/SceneDialogs.h"
#include "game/guidance/GuidanceCheck.h"
#include "game/guidance/GuidanceSpeech.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/ForceData.h"
#include "world/records/HeishiPersonData.h"

namespace {

constexpr int kTopicCount = 15; // topics 0..14 hold tactics
constexpr int kPictureOfGroup5 = 36; // 36..39 for groups 5..8
constexpr DWORD kDemoNarration = 12900;
constexpr DWORD kLessonDemoNarration = 12903;

// Keeps the list free of duplicates with a linear search. Once capacity is reached, further
// tactics are dropped without notice, and that is what holds a lesson to kLessonSize entries
// however large the group is.
void Append(int* out, int capacity, int& count, int tactic)
{
    for (int i = 0; i < count; ++i)
        if (out[i] == tactic)
            return;
    if (count < capacity)
        out[count++] = tactic;
}

// Every tactic of the groups first to last must be learned; a single gap makes the answer false.
bool KnowsGroups(const CPersonData* person, int first, int last)
{
    for (int g = first; g <= last; ++g)
        for (int t = TacticGroupFirst(g); t <= TacticGroupLast(g); ++t)
            if (!person->HasLearnedHeihou(t))
                return false;
    return true;
}

// The guide's larger base and the soldier's larger current ability of the
// pair the tactic's group draws on.
void PairAbilities(const CPersonData* guide, const CPersonData* soldier, int group, int& c, int& u)
{
    // Groups up to 5 draw on leadership and war, the later ones on intelligence and politics.
    // RaiseAbilitiesForTactic splits the groups differently: there group 5 raises war and
    // intelligence.
    const int first = group <= 5 ? kAbilityLeadership : kAbilityIntelligence;
    const int second = group <= 5 ? kAbilityWar : kAbilityPolitics;
    c = max(guide->GetBaseAbility(first), guide->GetBaseAbility(second));
    u = max(soldier->GetAbility(first), soldier->GetAbility(second));
}

// The chance, by growth type, that a lesson reaches for a tactic new to the guide.
int DaringOf(const CPersonData* person)
{
    // GiveLesson compares its roll with the larger of the guide's and the soldier's value, so one
    // daring partner is enough: types 2 and 0 together give 20, not 10.
    switch (person->GetPersonality()) {
    case 0:
        return 20;
    case 2:
        return 10;
    case 3:
        return 5;
    default:
        return 15;
    }
}

// These tactics are shown through the training dialog; the others can only be narrated over a
// picture, and only if their group has one.
bool HasTrainingEffect(int tactic)
{
    return (tactic >= 0 && tactic <= 14) || tactic == 26 || tactic == 30;
}

// A listed picture's narration for a tactic of groups 5..8; false for another group.
bool NarrateTactic(DWORD message, int tactic, CUserHeishiPersonData* soldier)
{
    // The pictures lie in group order, so group 7 uses 36 + 7 - 5 = 38. The result tells the
    // caller whether anything was shown.
    const int group = GetTacticGroup(tactic);
    if (group < 5 || group > 8)
        return false;
    GuidanceNarrateOver(kPictureOfGroup5 + group - 5, soldier, message, {soldier->GetGuide()}, {GetTacticName(tactic)});
    return true;
}

} // namespace

const char* CGuidanceCheck::GetTopicName(int topic)
{
    static const char* const kNames[16] = {"發展兵法", "傳授知識", "進行集中講義", "實施特訓", "參加教練",
        "學習簡單的兵法", "學習困難的兵法", "鍛練武術", "鍛練弓術", "鍛練馬術", "學習操船", "學習舖設", "學習醫術",
        "闡揚無為", "深山修行", "聽任指導武將發落"};
    // A topic outside the table gives an empty text rather than reading past the array.
    return topic >= 0 && topic < 16 ? kNames[topic] : "";
}

// Fills out with the tactics a topic can teach this soldier and returns how many there are; 0
// means the topic has nothing to offer. It makes no roll and changes no record, so CollectTopics
// can probe every topic with it and GiveLesson can later rebuild the same list.
int CGuidanceCheck::CollectLessonTactics(const CUserHeishiPersonData* soldier, int topic, int* out, int capacity)
{
    const CPersonData* guide = soldier ? soldier->GetGuide() : nullptr;
    if (!guide)
        return 0;
    int count = 0;
    // Each candidate of each topic passes through here, so a tactic the soldier already knows is
    // never taught again, whatever the topic's own rule says.
    auto add = [&](int tactic) {
        if (!soldier->HasLearnedHeihou(tactic))
            Append(out, capacity, count, tactic);
    };
    auto addGroups = [&](int first, int last) {
        for (int g = first; g <= last; ++g)
            for (int t = TacticGroupFirst(g); t <= TacticGroupLast(g); ++t)
                add(t);
    };
    switch (topic) {
    // Topic 0 holds what neither of the two knows; topic 1 is its counterpart, what the guide
    // knows and the soldier lacks.
    case 0:
        for (int t = 0; t < kGuidanceTacticCount; ++t)
            if (!guide->HasLearnedHeihou(t))
                add(t);
        break;
    case 1:
        for (int t = 0; t < kGuidanceTacticCount; ++t)
            if (guide->HasLearnedHeihou(t))
                add(t);
        break;
    // The guide must master all of groups 5 to 8 before the topic offers anything, so its tactics
    // are never new to him. Topic 3 works the same way for groups 0 to 4.
    case 2:
        if (KnowsGroups(guide, 5, 8))
            addGroups(5, 8);
        break;
    case 3:
        if (KnowsGroups(guide, 0, 4))
            addGroups(0, 4);
        break;
    // From here on the guide's own knowledge isn't asked for, so these topics can mix tactics he
    // knows with ones he doesn't. GiveLesson has to sort them apart.
    case 4:
        addGroups(0, 2);
        break;
    // Topic 5 takes the first tactic of each group and topic 6 the last.
    case 5:
        for (int g = 0; g < kTacticGroupCount; ++g)
            add(TacticGroupFirst(g));
        break;
    case 6:
        for (int g = 0; g < kTacticGroupCount; ++g)
            add(TacticGroupLast(g));
        break;
    case 7:
        addGroups(0, 0);
        break;
    case 8:
        addGroups(3, 3);
        break;
    case 9:
        addGroups(1, 1);
        break;
    case 10:
        addGroups(4, 4);
        break;
    case 11:
        for (int t : {19, 20, 21, 24})
            add(t);
        break;
    case 12:
        add(29);
        break;
    case 13:
        for (int t : {22, 23, 25, 27, 28})
            add(t);
        break;
    case 14:
        for (int t : {30, 26})
            add(t);
        break;
    default:
        break;
    }
    return count;
}

// CollectTopics must run first, because it fills m_topics and m_presetTopic, which AskTopic reads.
// With too few topics the talk ends here, before anyone speaks.
void CGuidanceCheck::GiveLessonTalk(CUserHeishiPersonData* soldier)
{
    if (CollectTopics(soldier) <= 2)
        return;
    const int topic = AskTopic(soldier);
    if (topic != kNoTopic)
        GiveLesson(soldier, topic);
}

int CGuidanceCheck::CollectTopics(CUserHeishiPersonData* soldier)
{
    // Clearing every slot first keeps topics of an earlier talk from showing up, since AskTopic
    // shows whatever isn't kNoTopic.
    for (int& slot : m_topics)
        slot = kNoTopic;
    CPersonData* guide = soldier->GetGuide();
    if (!guide)
        return 0;
    int a[kTopicCount];
    int b[kTopicCount];
    int na = 0;
    int nb = 0;
    int tactics[kGuidanceTacticCount];
    for (int topic = 0; topic < kTopicCount; ++topic) {
        if (CollectLessonTactics(soldier, topic, tactics, kGuidanceTacticCount) == 0)
            continue;
        // The topics are split at 6 so that a menu too small for all of them can still be given
        // one from each half.
        if (topic <= 6)
            a[na++] = topic;
        else
            b[nb++] = topic;
    }
    // Leaving it to the guide counts as a choice only if he isn't the ruler and at least two real
    // topics exist. Two topics plus this entry make n = 3 and a menu; under a ruler as guide the
    // same two topics give n = 2 and no talk.
    const int e = guide->GetStatus() != kPersonRuler && na + nb >= 2 ? 1 : 0;
    const int n = na + nb + e;
    if (n <= 2)
        return 0;
    int slots = 0;
    auto contains = [this, &slots](int topic) {
        for (int i = 0; i < slots; ++i)
            if (m_topics[i] == topic)
                return true;
        return false;
    };
    if (n <= kTopicSlots) {
        for (int i = 0; i < na; ++i)
            m_topics[slots++] = a[i];
        for (int i = 0; i < nb; ++i)
            m_topics[slots++] = b[i];
        if (e)
            m_topics[slots++] = kTopicGuideDecides;
    } else {
        // One topic of each half is secured before the free draws, which could otherwise fill the
        // menu from one half alone.
        if (na > 0)
            m_topics[slots++] = a[Roll(na, soldier)];
        if (nb > 0)
            m_topics[slots++] = b[Roll(nb, soldier)];
        // Leaving it to the guide is offered only as the last entry.
        auto fits
            = [&](int topic) { return !contains(topic) && (topic != kTopicGuideDecides || slots == kTopicSlots - 1); };
        // A draw over 0..n-1 runs through a, then b, then the guide's entry. With na = 4, nb = 3
        // and e = 1, x = 5 means b[1] and x = 7 the guide's choice. A topic that doesn't fit uses
        // up the draw, and kRedraws bounds the loop.
        for (int draw = 0; draw < kRedraws && slots < kTopicSlots; ++draw) {
            const int x = Roll(n, soldier);
            int topic = kTopicGuideDecides;
            if (x < na)
                topic = a[x];
            else if (x < na + nb)
                topic = b[x - na];
            if (fits(topic))
                m_topics[slots++] = topic;
        }
        // Slots the draws left open are filled in list order without rolls. As n exceeds
        // kTopicSlots and at most one entry is the guide's, there are enough real topics to fill
        // them all.
        for (int x = 0; x < n && slots < kTopicSlots; ++x) {
            const int topic = x < na ? a[x] : (x < na + nb ? b[x - na] : kTopicGuideDecides);
            if (fits(topic))
                m_topics[slots++] = topic;
        }
    }
    // The guide's own pick is settled now, before the ruler chooses. The guide's entry can't stand
    // for itself, so it is drawn again; if the redraws run out, the first real topic on the menu
    // is taken.
    m_presetTopic = kTopicGuideDecides;
    for (int draw = 0; draw < kRedraws && m_presetTopic == kTopicGuideDecides; ++draw)
        m_presetTopic = m_topics[Roll(slots, soldier)];
    for (int i = 0; i < slots && m_presetTopic == kTopicGuideDecides; ++i)
        m_presetTopic = m_topics[i];
    return slots;
}

// Returns the topic to teach, or kNoTopic if guide or ruler is missing or the list gives no usable
// choice. The guide's entry never leaves this method: it is replaced by m_presetTopic.
int CGuidanceCheck::AskTopic(CUserHeishiPersonData* soldier)
{
    CPersonData* guide = soldier->GetGuide();
    CPersonData* ruler = GetSoldierRuler(soldier);
    if (!guide || !ruler)
        return kNoTopic;
    GuidanceSay(guide, soldier, 12850, {guide, ruler});
    GuidanceSay(ruler, soldier, 12854, {ruler, guide});
    LPCSTR names[kTopicSlots];
    int topics[kTopicSlots];
    int count = 0;
    // Empty slots are skipped, so a position in the shown list need not match m_topics. The
    // parallel array topics translates the chosen row back.
    for (int topic : m_topics) {
        if (topic == kNoTopic)
            continue;
        topics[count] = topic;
        names[count++] = GetTopicName(topic);
    }
    const CString prompt = GuidanceText(soldier, 12858, {ruler});
    const int chosen = GetSceneDialogs().ShowSelectList(names, count, prompt);
    // The row is checked against both ends before it is used as an index.
    if (count <= 2 || chosen < 0 || chosen >= count)
        return kNoTopic;
    return topics[chosen] == kTopicGuideDecides ? m_presetTopic : topics[chosen];
}

// Chooses a main tactic, adds others of its group, tries them in order until one fails, then
// reports and applies the outcome. m_results and m_newTactic carry that outcome to ReportLesson
// and ApplyLesson by lesson position.
void CGuidanceCheck::GiveLesson(CUserHeishiPersonData* soldier, int topic)
{
    CPersonData* guide = soldier->GetGuide();
    if (!guide)
        return;
    // A result of 0 means learned, 1 that only the second threshold was missed, 2 that the first
    // was missed or the tactic was never tried. Starting from 2 covers positions past the end of a
    // short lesson, which ReportLesson reads too.
    for (int i = 0; i < kLessonSize; ++i) {
        m_results[i] = 2;
        m_newTactic[i] = 0;
    }
    int tactics[kGuidanceTacticCount];
    const int total = CollectLessonTactics(soldier, topic, tactics, kGuidanceTacticCount);
    int known[kGuidanceTacticCount];
    int unknown[kGuidanceTacticCount];
    int nk = 0;
    int nu = 0;
    for (int i = 0; i < total; ++i) {
        if (guide->HasLearnedHeihou(tactics[i]))
            known[nk++] = tactics[i];
        else
            unknown[nu++] = tactics[i];
    }
    // A roll is made only if the topic holds both kinds and lies in 4..14. If all are known to the
    // guide the main tactic is a known one; if none is, or for topic 0, it is new. Otherwise the
    // flag keeps its 0.
    if (nu == 0)
        m_newTactic[0] = 0;
    else if (nk == 0 || topic == 0)
        m_newTactic[0] = 1;
    else if (topic >= 4 && topic <= 14)
        m_newTactic[0] = RollRepeated(100, soldier, topic) < max(DaringOf(guide), DaringOf(soldier)) ? 1 : 0;
    int main = -1;
    if (m_newTactic[0])
        main = unknown[Roll(nu, soldier)];
    else if (nk > 0)
        main = known[Roll(nk, soldier)];
    // No candidates at all: the lesson ends without speech or change.
    if (main < 0)
        return;

    int lesson[kLessonSize];
    int count = 0;
    lesson[count++] = main;
    // These four topics teach the main tactic alone. The others fill up from its group, first with
    // tactics the guide knows (pass 0), then with ones new to him (pass 1), so the likelier ones
    // come first and Append cuts off the rest.
    if (topic != 5 && topic != 6 && topic != 12 && topic != 14) {
        const int group = GetTacticGroup(main);
        for (int pass = 0; pass < 2; ++pass) {
            for (int t = TacticGroupFirst(group); t >= 0 && t <= TacticGroupLast(group); ++t) {
                if (t == main || soldier->HasLearnedHeihou(t) || guide->HasLearnedHeihou(t) != (pass == 0))
                    continue;
                Append(lesson, kLessonSize, count, t);
            }
        }
    }

    for (int i = 0; i < count; ++i) {
        const int t = lesson[i];
        const int group = GetTacticGroup(t);
        int c = 0;
        int u = 0;
        PairAbilities(guide, soldier, group, c, u);
        // Outside topics 2 to 4 each later position costs 10 more on both thresholds: the third
        // tactic, i = 2, loses 20.
        const int penalty = topic >= 2 && topic <= 4 ? 0 : 10 * i;
        // Tested once, before the main tactic. A weaker guide makes it likelier: c = 60 gives (100
        // - 60) / 5 = 8, while c = 90 gives 2 and is lifted to 5.
        if (i == 0 && RollRepeated(100, soldier, topic) < max(5, (100 - c) / 5)) {
            // The sudden insight: the whole lesson at once.
            for (int k = 0; k < count; ++k) {
                // The break skips the ordinary steps, so the new-to-guide flags of all positions
                // must be set here; ApplyLesson relies on them to teach the guide as well.
                m_results[k] = 0;
                m_newTactic[k] = guide->HasLearnedHeihou(lesson[k]) ? 0 : 1;
            }
            break;
        }
        const int need = GetTacticNeed(t);
        const int guideProficiency = guide->GetHeihouProficiency(group);
        const int ownProficiency = soldier->GetHeihouProficiency(group);
        int first = 0;
        int second = 0;
        if (guide->HasLearnedHeihou(t)) {
            m_newTactic[i] = 0;
            first = 2 * sqr(max(200, guideProficiency)) + c - penalty;
            // With own proficiency 300, need 250, u = 60 and penalty 10, the soldier counts as
            // 350, so second is (350 - 250) / 10 + 60 - 10 = 60.
            second = max(0, (max(350, ownProficiency) - need) / 10) + u - penalty;
        } else {
            m_newTactic[i] = 1;
            // A tactic new to the guide is hard for both. With guide proficiency 150 (counted as
            // 200), need 500, c = 80 and penalty 10, first is 80 - 300 / 12 - 10 = 45. The floor
            // of 10 always leaves a chance.
            first = max(10, c - max(0, (need - max(200, guideProficiency)) / 12) - penalty);
            second = max(10, u - max(0, (need - max(200, ownProficiency)) / 12) - penalty);
        }
        // Both rolls are made before either is tested, so a failed first threshold uses up as many
        // rolls as a passed one.
        const int r1 = RollRepeated(100, soldier, topic);
        const int r2 = RollRepeated(100, soldier, 2 * topic);
        // Any failure ends the whole lesson. The results are therefore a run of zeros, then at
        // most one 1, then twos.
        if (r1 >= first)
            break;
        if (r2 >= second) {
            m_results[i] = 1;
            break;
        }
        m_results[i] = 0;
    }
    ReportLesson(soldier, lesson, count);
    ApplyLesson(soldier, lesson, count);
}

// Plays the lesson out from m_results without changing any record. The demonstrations come before
// the soldier's and guide's verdicts, and the summaries last.
void CGuidanceCheck::ReportLesson(CUserHeishiPersonData* soldier, const int* lesson, int count)
{
    CPersonData* guide = soldier->GetGuide();
    CPersonData* ruler = GetSoldierRuler(soldier);
    if (!guide || !ruler || count <= 0)
        return;
    const int main = lesson[0];
    const char* mainName = GetTacticName(main);
    GuidanceSay(guide, soldier, 12859, {guide, ruler});
    GuidanceSay(guide, soldier, 12863, {guide}, {mainName});

    const char* learned[kLessonSize] = {};
    int learnedCount = 0;
    int demos[kLessonSize];
    int demoCount = 0;
    for (int i = 0; i < count && i < kLessonSize; ++i) {
        if (m_results[i] != 0)
            continue;
        learned[learnedCount++] = GetTacticName(lesson[i]);
        // The main tactic is left out of demos because it gets its own demonstration first.
        if (i >= 1)
            demos[demoCount++] = lesson[i];
    }
    if (m_results[0] == 0) {
        ShowTacticDemo(main, soldier);
        ShowLessonDemos(demos, demoCount, soldier);
    }
    // Indexed by the main tactic's result, whether it was new to the guide, and the speaker (0
    // soldier, 1 guide). A known tactic with result 1 gives 12868 for the soldier and 12877 for
    // the guide.
    static constexpr DWORD kOutcome[3][2][2] = {
        {{12866, 12873}, {12865, 12871}},
        {{12868, 12877}, {12867, 12875}},
        {{12870, 12881}, {12869, 12879}},
    };
    const int result = m_results[0];
    const int flag = m_newTactic[0] ? 1 : 0;
    GuidanceSay(soldier, soldier, kOutcome[result][flag][0], {guide, guide}, {mainName});
    GuidanceSay(guide, soldier, kOutcome[result][flag][1], {guide}, {mainName});

    // As a lesson stops at its first failure, a second position that isn't 0 means that at most
    // the main tactic was learned. A lesson of one tactic also lands here, because position 1
    // keeps its 2.
    if (m_results[1] != 0) {
        if (m_results[0] != 0)
            GuidanceNarrate(soldier, 12893, {});
        else if (m_newTactic[0])
            GuidanceNarrate(soldier, 12891, {guide});
        else
            GuidanceNarrate(soldier, 12892, {});
        return;
    }
    const char* const* list = learned;
    switch (learnedCount) {
    case 1:
        GuidanceNarrate(soldier, 12883, {}, {list[0]});
        break;
    case 2:
        GuidanceNarrate(soldier, 12884, {}, {list[0], list[1]});
        break;
    case 3:
        GuidanceNarrate(soldier, 12885, {}, {list[0], list[1], list[2]});
        break;
    case 4:
        GuidanceNarrate(soldier, 12886, {}, {list[0], list[1], list[2], list[3]});
        break;
    default:
        break;
    }
    // Tactics the guide discovered along with the soldier get a second summary that names him.
    const char* shared[kLessonSize] = {};
    int sharedCount = 0;
    for (int i = 0; i < count && i < kLessonSize; ++i)
        if (m_results[i] == 0 && m_newTactic[i])
            shared[sharedCount++] = GetTacticName(lesson[i]);
    switch (sharedCount) {
    case 1:
        GuidanceNarrate(soldier, 12887, {guide}, {shared[0]});
        break;
    case 2:
        GuidanceNarrate(soldier, 12888, {guide}, {shared[0], shared[1]});
        break;
    case 3:
        GuidanceNarrate(soldier, 12889, {guide}, {shared[0], shared[1], shared[2]});
        break;
    case 4:
        GuidanceNarrate(soldier, 12890, {guide}, {shared[0], shared[1], shared[2], shared[3]});
        break;
    default:
        break;
    }
}

// Writes the successes into the records. Tactics new to the guide are learned by him as well.
void CGuidanceCheck::ApplyLesson(CUserHeishiPersonData* soldier, const int* lesson, int count)
{
    CPersonData* guide = soldier->GetGuide();
    for (int i = 0; i < count && i < kLessonSize; ++i) {
        if (m_results[i] != 0)
            continue;
        const int t = lesson[i];
        soldier->SetLearnedHeihou(t, true);
        if (m_newTactic[i] && guide)
            guide->SetLearnedHeihou(t, true);
        // Abilities go first because their gain is read from the group's proficiency, which the
        // next call raises. Swapping the two would change the gains.
        RaiseAbilitiesForTactic(soldier, t);
        RaiseProficiencyForTactic(soldier, t, m_newTactic[i] != 0);
    }
}

void CGuidanceCheck::RaiseAbilitiesForTactic(CUserHeishiPersonData* soldier, int tactic)
{
    const int group = GetTacticGroup(tactic);
    int first = kAbilityWar;
    int second = kAbilityLeadership;
    if (group == 4) {
        first = kAbilityLeadership;
        second = kAbilityIntelligence;
    } else if (group == 5) {
        first = kAbilityWar;
        second = kAbilityIntelligence;
    } else if (group >= 6) {
        first = kAbilityIntelligence;
        second = kAbilityPolitics;
    }
    // Higher proficiency widens the roll: 640 gives f = 6, so the first ability gains 3 to 8 and
    // the second 1 to 6. The minimum of 2 keeps some chance for a beginner.
    const int f = max(2, soldier->GetHeihouProficiency(group) / 100);
    const int x = Roll(f, soldier);
    const int y = Roll(f, soldier);
    // The soldier's potential caps the new base value, and it never falls below 1.
    auto raise = [soldier](int index, int gain) {
        const int cap = soldier->GetPotential(index);
        soldier->SetBaseAbility(index, max(1, min(soldier->GetBaseAbility(index) + gain, cap)));
    };
    raise(first, x + 3);
    raise(second, y + 1);
    // The base values have changed, so the current ones are worked out anew once both raises are
    // done.
    soldier->RecalcAbilities();
}

// One roll serves both: a need of 300 gives 100 to 149 points, and for a shared tactic the guide
// gets the same amount. Both stop at 1000, so 950 + 120 ends there.
void CGuidanceCheck::RaiseProficiencyForTactic(CUserHeishiPersonData* soldier, int tactic, bool shared)
{
    const int group = GetTacticGroup(tactic);
    const int gain = Roll(50, soldier) + GetTacticNeed(tactic) / 3;
    soldier->SetHeihouProficiency(group, min(soldier->GetHeihouProficiency(group) + gain, 1000));
    CPersonData* guide = soldier->GetGuide();
    if (shared && guide)
        guide->SetHeihouProficiency(group, min(guide->GetHeihouProficiency(group) + gain, 1000));
}

void CGuidanceCheck::ShowTacticDemo(int tactic, CUserHeishiPersonData* soldier)
{
    if (HasTrainingEffect(tactic)) {
        // The dialog's effect numbers match the tactic numbers except for these four.
        int effect = tactic;
        if (tactic == 12)
            effect = 14;
        else if (tactic == 14)
            effect = 15;
        else if (tactic == 26)
            effect = 17;
        else if (tactic == 30)
            effect = 18;
        GetSceneDialogs().RunKunrenDlg(effect);
        return;
    }
    // The result is ignored: a tactic without a picture is simply not demonstrated.
    NarrateTactic(kDemoNarration, tactic, soldier);
}

// Uses its own narration number for the further tactics of a lesson. It stops at the first one
// that can be neither trained nor narrated, leaving those after it unshown.
void CGuidanceCheck::ShowLessonDemos(const int* tactics, int count, CUserHeishiPersonData* soldier)
{
    if (count >= 5)
        return;
    for (int i = 0; i < count; ++i) {
        if (HasTrainingEffect(tactics[i]))
            ShowTacticDemo(tactics[i], soldier);
        else if (!NarrateTactic(kLessonDemoNarration, tactics[i], soldier))
            return;
    }
}
