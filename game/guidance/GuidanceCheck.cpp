// The soldier records' turn pass: counting down, the start of guidance
// with the choice of a guide, the guides' checks, estrangement and leaving,
// graduation and enlisting.
#include "game/guidance/GuidanceCheck.h"

#include "game/app/GameAccessors.h"
#include "game/display/SceneDialogs.h"
#include "game/guidance/GuidanceSpeech.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/records/BiographyComposer.h"
#include "world/records/ForceData.h"
#include "world/records/GuidanceNotices.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HeihouData.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/MapObjectData.h"
#include "world/records/UnitData.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// Both bounds are inclusive and the groups join without gaps from 0 to 30: groups 0 to 4 hold
// three tactics each, groups 5 to 8 four.
constexpr int kFirstTactic[kTacticGroupCount] = {0, 3, 6, 9, 12, 15, 19, 23, 27};
constexpr int kLastTactic[kTacticGroupCount] = {2, 5, 8, 11, 14, 18, 22, 26, 30};

// Messages of the turn pass.
constexpr DWORD kIntroductionNarration = 12899;
constexpr DWORD kIntroductionSpeech1 = 12908;
constexpr DWORD kIntroductionSpeech2 = 12911;
constexpr DWORD kIntroductionClosing = 12920;
constexpr DWORD kGuideChoiceNarration = 12615;
constexpr DWORD kRulerNamesGuide = 12625;
constexpr DWORD kGuideAccepts = 12629;
constexpr DWORD kGuideLostNarration = 12901;
constexpr DWORD kGraduationNarration = 12902;
constexpr int kIntroductionPicture = 35;
constexpr int kEstrangementPicture = 40;
constexpr int kEstrangementSound = 168;
constexpr int kChronicleSoldierJoined = 90;

bool IsGuidanceOff()
{
    const int mode = GetWorldHeader().scenarioKind;
    return mode == 2 || mode == 9;
}

bool IsInUse(const CUserHeishiPersonData* soldier)
{
    return soldier && soldier->IsValid();
}

int SlotOf(const CForceData* force)
{
    return force ? force->GetIndex() : -1;
}

// Filter for person lists: 1 keeps the entry, 0 drops it. An entry that yields no person is
// dropped like a captive.
int NotCaptive(CListBlock* block)
{
    const CPersonData* person = GetListElement<CPersonData>(block);
    return person && person->GetStatus() != kPersonCaptive ? 1 : 0;
}

} // namespace

// --- tactics ------------------------------------------------------------------

int TacticGroupFirst(int group)
{
    return group >= 0 && group < kTacticGroupCount ? kFirstTactic[group] : -1;
}

int TacticGroupLast(int group)
{
    return group >= 0 && group < kTacticGroupCount ? kLastTactic[group] : -1;
}

// The fixed ranges come first, so tactic 20 is in group 6 (19 to 22) whatever its record says.
// Only a number outside them asks the record, and without a valid one the result is -1.
int GetTacticGroup(int tactic)
{
    for (int g = 0; g < kTacticGroupCount; ++g)
        if (tactic >= kFirstTactic[g] && tactic <= kLastTactic[g])
            return g;
    const CHeihouData* record = GetHeihouByIndex(tactic);
    return record && record->IsValid() ? record->GetGroup() : -1;
}

int GetTacticNeed(int tactic)
{
    const CHeihouData* record = GetHeihouByIndex(tactic);
    return record && record->IsValid() ? record->GetRequiredProficiency() : 0;
}

const char* GetTacticName(int tactic)
{
    const CHeihouData* record = GetHeihouByIndex(tactic);
    return record && record->IsValid() ? record->GetName() : "";
}

bool IsRareTactic(int tactic)
{
    for (int g = 0; g < kTacticGroupCount; ++g)
        if (tactic == kLastTactic[g])
            return true;
    // 30 is already the last tactic of group 8, so it is 29 that this line adds.
    return tactic == 29 || tactic == 30;
}

bool KnowsGroupTactic(const CPersonData* person, int group)
{
    if (!person)
        return false;
    for (int t = 0; t < kKnownTacticCount; ++t)
        if (GetTacticGroup(t) == group && person->HasLearnedHeihou(t))
            return true;
    return false;
}

bool GroupAbilityAtLeast(const CPersonData* person, int group, int v)
{
    if (!person || group < 0 || group >= kTacticGroupCount)
        return false;
    // Groups 0 to 3 are measured by war, 4 and 5 by leadership, 6 to 8 by intelligence.
    const int ability = group <= 3 ? kAbilityWar : (group <= 5 ? kAbilityLeadership : kAbilityIntelligence);
    return person->GetAbility(ability) >= v;
}

// --- grades ---------------------------------------------------------------------

const char* GradeAbility(int value)
{
    if (value > 64)
        return "非凡";
    if (value > 54)
        return "有能";
    if (value > 44)
        return "平凡";
    return "不稔";
}

const char* GradePotential(int index, const CUserHeishiPersonData* soldier)
{
    const int potential = soldier ? soldier->GetPotential(index) : 0;
    if (potential >= 100)
        return "傑出";
    if (potential >= 90)
        return "卓著";
    if (potential >= 80)
        return "有望";
    return "普通";
}

const char* GradeRoom(int index, const CUserHeishiPersonData* soldier)
{
    // The room is what is left up to the potential: 85 against an ability of 70 leaves 15, the
    // least for the second grade. The final return covers 1 to 14; no soldier counts as no room.
    const int room = soldier ? soldier->GetPotential(index) - soldier->GetAbility(index) : 0;
    if (room >= 30)
        return "充分";
    if (room >= 15)
        return "適當";
    if (room <= 0)
        return "毫無";
    return "些許";
}

const char* GradeGain(int index, const CUserHeishiPersonData* soldier)
{
    // Measured from the ability at the start. The low grade is tested before the middle one, so
    // the final return covers gains of 10 to 17.
    const int gain = soldier ? soldier->GetAbility(index) - soldier->GetStartAbility(index) : 0;
    if (gain > 24)
        return "奇蹟";
    if (gain >= 18)
        return "良好";
    if (gain < 10)
        return "不彰";
    return "平凡";
}

// --- the controller ---------------------------------------------------------------

CGuidanceCheck::CGuidanceCheck()
{
    for (int& topic : m_topics)
        topic = kNoTopic;
    for (int i = 0; i < kLessonSize; ++i) {
        m_results[i] = 2;
        m_newTactic[i] = 0;
    }
}

// The code for the random number mixes the counter, n and one of four base abilities, which the
// counter picks in turn. The counter moves with each roll, so adding, dropping or reordering a
// roll changes the codes of those that follow on the same object.
int CGuidanceCheck::Roll(int n, const CUserHeishiPersonData* soldier)
{
    const int ability = soldier ? soldier->GetBaseAbility(m_rollCounter % 4) : 0;
    const std::uint32_t code = CommandRollCodeFromNumbers(true, m_rollCounter, n, ability);
    ++m_rollCounter;
    return GameRnd(n, 0, code);
}

// Rolls k + 1 times and returns the last result; the others still move the counter. With k at 0 or
// below there is one roll.
int CGuidanceCheck::RollRepeated(int n, const CUserHeishiPersonData* soldier, int k)
{
    int last = Roll(n, soldier);
    for (int i = 0; i < k; ++i)
        last = Roll(n, soldier);
    return last;
}

CForceData* CGuidanceCheck::GetSoldierForce(const CUserHeishiPersonData* soldier)
{
    CForceData* force = soldier ? soldier->GetForce() : nullptr;
    return IsGameObjectValid(force) ? force : nullptr;
}

CPersonData* CGuidanceCheck::GetSoldierRuler(const CUserHeishiPersonData* soldier)
{
    CForceData* force = GetSoldierForce(soldier);
    CPersonData* ruler = force ? force->GetRuler() : nullptr;
    return IsGameObjectValid(ruler) ? ruler : nullptr;
}

void CGuidanceCheck::PlaceSoldier(CUserHeishiPersonData* soldier, CGameData* unit, CForceData* force)
{
    if (!soldier)
        return;
    soldier->SetUnit(DynamicDowncast<CMapObjectData>(unit));
    soldier->SetForceSlot(SlotOf(force));
}

// --- the passes ----------------------------------------------------------------------

void CGuidanceCheck::CountDown(CForceData* force)
{
    const int slot = SlotOf(force);
    for (int i = 0; i < kTraineeCount; ++i) {
        CUserHeishiPersonData* soldier = GetTraineeByIndex(i);
        // The count stands still for an estranged soldier, so an estrangement does not use up his
        // turns. It stops at 0, the value Graduate waits for.
        if (!IsInUse(soldier) || slot < 0 || soldier->GetForceSlot() != slot || soldier->IsEstranged()
            || soldier->GetStage() != CUserHeishiPersonData::kStageGuided)
            continue;
        if (soldier->GetTurnsLeft() > 0)
            soldier->SetTurnsLeft(soldier->GetTurnsLeft() - 1);
    }
}

// Moves a soldier from created to guided once all conditions hold: ruler, dates, free places,
// candidates who are not captive, no other guided trainee, and a roll. Up to the roll nothing
// about him is changed, so a refusal leaves him to be tried again in a later pass.
void CGuidanceCheck::TryStart(CForceData* force)
{
    if (IsGuidanceOff() || !IsGameObjectValid(force) || !IsGameObjectValid(force->GetRuler()))
        return;
    CUserHeishiPersonData* soldier = FindTraineeOfForce(force);
    if (!IsInUse(soldier) || soldier->GetStage() != CUserHeishiPersonData::kStageCreated)
        return;
    if (GetDaysPlayed() < 10 || GetCurrentDay() > 10)
        return;
    if (CountTrainees(false) + CountUsedNewPersonSlots() > HardSoldierLimit(kSoldierLimit) - 1)
        return;
    CPersonList persons;
    const int personCount = force->GetPersons(persons);
    CPersonList candidates;
    candidates.FilterFrom(persons, NotCaptive);
    if (candidates.IsEmpty() || HasGuidedTrainee(force))
        return;
    if (soldier->GetSoldierKind() == 0 || soldier->GetOriginPersonIndex() == CUserHeishiPersonData::kNoLink)
        return;
    // Each new person of the force costs 10 points and each person 1, captives included, as the
    // count is taken before the filter. Two new among 30 persons give 100 - 20 - 30 = 50; eight
    // among 40 would give -20 and are raised to 10.
    const int chance = max(10, 100 - 10 * CountNewPersonsOfForce(force) - personCount);
    // The roll comes after the other conditions, so the counter moves only for a soldier who could
    // really start.
    if (Roll(100, soldier) >= chance)
        return;

    ChooseIntroducer(soldier, soldier->GetIntroducer(), force);
    if (CPersonData* introducer = soldier->GetIntroducer())
        PlaceSoldier(soldier, introducer->GetUnit(), force);
    soldier->SetStage(CUserHeishiPersonData::kStageGuided);
    soldier->RecalcAbilities();
    ShowIntroduction(soldier);
    ChooseGuide(candidates, soldier, true);
}

void CGuidanceCheck::ShowIntroduction(CUserHeishiPersonData* soldier)
{
    CPersonData* introducer = soldier->GetIntroducer();
    CForceData* force = introducer ? introducer->GetForce() : nullptr;
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    GuidanceNarrateOver(kIntroductionPicture, soldier, kIntroductionNarration, {introducer, ruler});
    GuidanceSay(introducer, soldier, kIntroductionSpeech1, {introducer, ruler});
    GuidanceSay(introducer, soldier, kIntroductionSpeech2, {introducer, ruler});
    ShowStatus(soldier, introducer);
    CheckAllTacticsLearned(soldier, introducer);
    GuidanceSay(introducer, soldier, kIntroductionClosing, {introducer, ruler});
}

// Lets the player pick a guide and a policy, then ties the soldier to the guide and moves him to
// the guide's unit. If the dialog returns false or the guide is invalid, it returns before guide,
// unit, policy or turns are set.
void CGuidanceCheck::ChooseGuide(CPersonList& candidates, CUserHeishiPersonData* soldier, bool start)
{
    CPersonData* ruler = GetSoldierRuler(soldier);
    GuidanceNarrate(soldier, kGuideChoiceNarration, {ruler});
    CPersonData* guide = nullptr;
    int policy = 0;
    if (!GetSceneDialogs().RunHoushinDlg(candidates, soldier, &guide, &policy) || !IsGameObjectValid(guide))
        return;
    GuidanceSay(ruler, soldier, kRulerNamesGuide, {ruler, guide});
    GuidanceSay(guide, soldier, kGuideAccepts, {guide, ruler});
    soldier->SetGuideIndex(guide->GetPersonIndex());
    PlaceSoldier(soldier, guide->GetUnit(), soldier->GetSlotForce());
    soldier->SetPolicy(policy);
    soldier->SetAttitude(policy == 2 ? 2 : 1);
    // Only the first guide brings a full count of turns; a replacement takes over what is left.
    if (start)
        soldier->SetTurnsLeft(kGuidanceTurns);
    m_talkHeld = 1;
}

// Handles the soldiers of one force who are guided or graduated. CheckGuides goes first, as it may
// move soldiers or remove them altogether. For each soldier the order then is estrangement, talks,
// growth, report, graduation, enlisting, so a soldier who graduates can join in the same pass.
void CGuidanceCheck::RunTurn(CForceData* force)
{
    if (IsGuidanceOff())
        return;
    m_talkHeld = 0;
    CheckGuides();
    for (int i = 0; i < kTraineeCount; ++i) {
        CUserHeishiPersonData* soldier = GetTraineeByIndex(i);
        if (!IsInUse(soldier) || !force || soldier->GetForce() != force)
            continue;
        const int stage = soldier->GetStage();
        if (stage != CUserHeishiPersonData::kStageGuided && stage != CUserHeishiPersonData::kStageGraduated)
            continue;
        // 0 means that no reconciliation took place; after one, the soldier has no further talk in
        // this pass.
        if (CheckEstrangement(soldier) == 0) {
            // CheckEstrangement may have let the soldier leave, which erases his record, so it
            // must be tested again before use.
            if (!IsInUse(soldier))
                continue;
            if (!TryEventTalkIfDue(soldier))
                TryOtherTalks(soldier);
        }
        GrowIfDue(soldier);
        // Recalculated after the growth and before the report and the graduation, which come next
        // and work on the same soldier.
        soldier->RecalcAbilities();
        MidReport(soldier);
        Graduate(soldier);
        Enlist(soldier);
    }
}

// Goes through all trainees, whatever force RunTurn was given. A soldier whose force is invalid or
// not a player's leaves; the others are kept in the same unit as their guide, or in the ruler's
// when the guide is dead or no longer in the force.
void CGuidanceCheck::CheckGuides()
{
    for (int i = 0; i < kTraineeCount; ++i) {
        CUserHeishiPersonData* soldier = GetTraineeByIndex(i);
        CPersonData* guide = IsInUse(soldier) ? soldier->GetGuide() : nullptr;
        if (!guide)
            continue;
        CForceData* force = soldier->GetSlotForce();
        if (!IsGameObjectValid(force) || !force->IsPlayerForce()) {
            SoldierLeaves(soldier);
            continue;
        }
        CPersonData* ruler = force->GetRuler();
        // Only the place is corrected here. The link to the lost guide stays until CheckGuideLost
        // clears it and asks for another.
        if (guide->GetStatus() == kPersonDead || !guide->IsInSameForceAs(force)) {
            if (IsGameObjectValid(ruler))
                PlaceSoldier(soldier, ruler->GetUnit(), force);
        } else if (guide->GetUnit() != soldier->GetUnit()) {
            if (IsGameObjectValid(guide->GetForce()))
                PlaceSoldier(soldier, guide->GetUnit(), force);
            else if (IsGameObjectValid(ruler))
                PlaceSoldier(soldier, ruler->GetUnit(), force);
        }
    }
}

// Returns 1 only if the soldier was reconciled. Reconciling clears the estranged flag, so TryLeave
// then does nothing; a soldier still estranged may leave, and if he stays, CheckGuideLost returns
// at once. If he leaves, his record is erased when this returns.
int CGuidanceCheck::CheckEstrangement(CUserHeishiPersonData* soldier)
{
    const int result = TryReconcile(soldier);
    if (!TryLeave(soldier))
        CheckGuideLost(soldier);
    return result;
}

int CGuidanceCheck::TryReconcile(CUserHeishiPersonData* soldier)
{
    if (!soldier->IsEstranged())
        return 0;
    // Two chances, the second rolled only if the first fails. With 6 turns left the first roll
    // must be below 30; with righteousness 20 the second must be below 50. More turns left and
    // more righteousness both help.
    if (Roll(100, soldier) < 5 * soldier->GetTurnsLeft() || Roll(100, soldier) < 2 * soldier->GetRighteousness() + 10) {
        Reconcile(soldier);
        return 1;
    }
    return 0;
}

void CGuidanceCheck::Reconcile(CUserHeishiPersonData* soldier)
{
    // The flag must go first, because CheckGuideLost skips estranged soldiers. It may also replace
    // the guide, so the guide is read only afterwards.
    soldier->SetStateFlag(CUserHeishiPersonData::kStateEstranged, false);
    CheckGuideLost(soldier);
    CPersonData* guide = soldier->GetGuide();
    CPersonData* ruler = GetSoldierRuler(soldier);
    if (!guide || !ruler)
        return;
    DWORD first = 0;
    switch (soldier->GetLastTalk()) {
    case 9:
        first = 12837;
        break;
    case 11:
        first = 12841;
        break;
    case 12:
        first = 12845;
        break;
    default:
        // After any other last talk the soldier is reconciled without words, as the flag is
        // already cleared.
        return;
    }
    GuidanceSay(soldier, soldier, first, {guide, guide, ruler});
    GuidanceSay(guide, soldier, first + 1, {guide, ruler});
    // Each talk has its own run of messages, used at offsets 0, 1 and 3: for talk 9 these are
    // 12837, 12838 and 12840.
    GuidanceNarrate(soldier, first + 3, {guide, ruler});
}

bool CGuidanceCheck::TryLeave(CUserHeishiPersonData* soldier)
{
    if (!soldier->IsEstranged())
        return false;
    // With 0 turns left the roll must be below 33, with 7 below 10, so leaving is likelier near
    // the end. The 3 also keeps the divisor above zero when no turns are left. CountDown skips the
    // estranged, so it does not shift this chance.
    if (Roll(100, soldier) >= 100 / (soldier->GetTurnsLeft() + 3))
        return false;
    SoldierLeaves(soldier);
    return true;
}

// The last talk picks the farewell, with 12897 for any other. The text comes before Erase because
// it is still told about this soldier; callers must not go on using the record unchecked.
void CGuidanceCheck::SoldierLeaves(CUserHeishiPersonData* soldier)
{
    DWORD message = 12897;
    switch (soldier->GetLastTalk()) {
    case 9:
        message = 12894;
        break;
    case 11:
        message = 12895;
        break;
    case 12:
        message = 12896;
        break;
    default:
        break;
    }
    GuidanceNarrate(soldier, message, {});
    soldier->Erase();
}

// Replaces a guide who is dead, captive or out of the force. An erased soldier is skipped, and so
// is an estranged one, whose guide is looked at again when he is reconciled.
void CGuidanceCheck::CheckGuideLost(CUserHeishiPersonData* soldier)
{
    if (!IsInUse(soldier) || soldier->IsEstranged())
        return;
    CForceData* force = soldier->GetSlotForce();
    CPersonData* guide = soldier->GetGuide();
    if (guide && guide->GetStatus() != kPersonDead && guide->GetStatus() != kPersonCaptive
        && guide->IsInSameForceAs(force))
        return;
    // The link is cleared even if no ruler is found to name a successor. The local guide keeps the
    // old one, whom the narration still needs.
    soldier->SetGuideIndex(CUserHeishiPersonData::kNoLink);
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    if (!IsGameObjectValid(ruler))
        return;
    GuidanceNarrate(soldier, kGuideLostNarration, {ruler, guide});
    CPersonList candidates;
    force->GetPersons(candidates, NotCaptive);
    ChooseGuide(candidates, soldier, false);
}

// Talks 9, 11 and 12 have a scene; any other talk sets the flag silently. From then on CountDown
// and Graduate pass the soldier over until Reconcile clears it.
void CGuidanceCheck::Estrange(CUserHeishiPersonData* soldier, int talk)
{
    DWORD message = 0;
    switch (talk) {
    case 9:
        message = 12834;
        break;
    case 11:
        message = 12835;
        break;
    case 12:
        message = 12836;
        break;
    default:
        break;
    }
    if (message != 0)
        GuidanceNarrateOver(kEstrangementPicture, soldier, message, {soldier->GetGuide(), GetSoldierRuler(soldier)}, {},
            kEstrangementSound);
    soldier->SetStateFlag(CUserHeishiPersonData::kStateEstranged, true);
}

void CGuidanceCheck::Graduate(CUserHeishiPersonData* soldier)
{
    // Once graduated he only waits for a free place: the ceremony is not
    // held again at every pass.
    if (soldier->GetStage() != CUserHeishiPersonData::kStageGuided || soldier->GetTurnsLeft() != 0
        || soldier->IsEstranged())
        return;
    CPersonData* guide = soldier->GetGuide();
    CPersonData* ruler = GetSoldierRuler(soldier);
    // Without a guide or a ruler nobody can hold the ceremony; the stage stays guided, so a later
    // pass tries again.
    if (!guide || !ruler)
        return;
    GuidanceNarrate(soldier, kGraduationNarration, {});
    GuidanceSay(guide, soldier, 12780, {guide, ruler});
    ReportAbilities(soldier, guide);
    ReportTactics(soldier, guide);
    GuidanceSay(guide, soldier, 12816, {guide, ruler});
    GuidanceSay(soldier, soldier, 12820, {guide, guide, ruler});
    GuidanceSay(ruler, soldier, 12822, {ruler, guide});
    // Set last, after the whole ceremony; Enlist accepts no other stage.
    soldier->SetStage(CUserHeishiPersonData::kStageGraduated);
}

// Turns a graduated soldier into a person record. It returns null, leaving the stage as it is,
// whenever a condition is not met, so calling it at each pass does no harm.
CPersonData* CGuidanceCheck::Enlist(CUserHeishiPersonData* soldier)
{
    if (!IsInUse(soldier) || soldier->GetStage() != CUserHeishiPersonData::kStageGraduated)
        return nullptr;
    // He joins at his ruler's base; without one (or a free place) he waits
    // for the next pass, so that no officer stands outside every unit.
    CForceData* force = soldier->GetSlotForce();
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    if (!IsGameObjectValid(ruler) || !ruler->GetBase())
        return nullptr;
    const int index = FindFreeNewPersonIndex();
    CPersonData* person = GetPersonByIndex(index);
    if (!person || !CreateFromUserSoldier(*person, *soldier, index) || !IsGameObjectValid(person))
        return nullptr;
    // The force is read from the new person, not from the soldier, so the chronicle and the view
    // show where he really joined.
    CForceData* joined = person->GetForce();
    AddChronicleEntryIfPlayer(kChronicleSoldierJoined, joined, joined, person->GetPersonIndex());
    GetSceneDialogs().ShowPersonView(person, joined);
    return person;
}

// --- the notices --------------------------------------------------------------------

namespace {

class CGuidanceNotices : public IGuidanceNotices {
public:
    void AddNotice(CGameData* object, int kind) override
    {
        // A fresh check for each notice, so no roll counter or talk flag carries over from the
        // turn passes.
        CGuidanceCheck check;
        check.OfferSoldier(object, kind);
    }
};

// Lives as long as the program, so the pointer handed over by InstallGuidanceNotices stays valid
// until it is withdrawn.
CGuidanceNotices g_notices;

} // namespace

void RunGuidancePasses(CForceData* force)
{
    if (IsGuidanceOff() || !IsGameObjectValid(force))
        return;
    // One object serves the three passes, so its roll counter runs on through them. CountDown
    // comes before TryStart, so a soldier who starts now keeps his full count of turns; RunTurn
    // already treats him as guided.
    CGuidanceCheck check;
    check.CountDown(force);
    check.TryStart(force);
    check.RunTurn(force);
}

void InstallGuidanceNotices()
{
    SetGuidanceNotices(&g_notices);
}

void WithdrawGuidanceNotices()
{
    SetGuidanceNotices(nullptr);
}
