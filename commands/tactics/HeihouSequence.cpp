/*
 * Decides which officers of a side try a tactic, in a fight or in the support phase, and builds
 * the task for each try. CHeihouSequence is a state machine: a Step sets the state to resume in
 * and may start one tactic task as its child; the next Step first reads the child's report, which
 * can override that state. A field unit goes from its special formation to a duel and then to its
 * queued officers, while a garrison tries a tactic through its leader. State 2 hands control back
 * to the parent. CHeihouSupportSequence follows the same pattern with the officers' turn alone.
 */
#include "commands/tactics/HeihouSequence.h"

#include <new>

#include "commands/tactics/HeihouJournal.h"
#include "commands/tactics/HeihouTactics.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HeihouData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// MakeHeihouLeaf has no case for 24; ChooseTrapHeihou must first turn it into one of 35 to 38.
constexpr int kTrapTactic = 24;
constexpr int kCautious = 3; // personality 慎重

CPersonData* PersonOf(CListBlock* block)
{
    return GetListElement<CPersonData>(block);
}

// Health counts upwards from 0 as an ailment (treatment sets it back to 0), so 0 or less means
// healthy.
bool IsRested(const CPersonData* p)
{
    return p->GetTacticCooldown() <= 0 && p->GetHealth() <= 0;
}

// Rested, with an assigned tactic low..high.
bool CanFollowUpWith(CListBlock* block, int low, int high)
{
    const CPersonData* p = PersonOf(block);
    if (!p || !IsRested(p))
        return false;
    const int tactic = p->GetAssignedTacticIndex();
    return tactic >= low && tactic <= high;
}

// The row must be exactly 0; a person of any personality but 3 passes.
int IsChallengerCandidate(CListBlock* block)
{
    const CPersonData* p = PersonOf(block);
    return p && p->GetPersonality() != kCautious && p->GetFormationRow() == 0;
}

} // namespace

int IsRestedAndHealthy(CListBlock* block)
{
    const CPersonData* p = PersonOf(block);
    return p && IsRested(p);
}

// Leaves out 0 to 5, the melee tactics, which need the enemy within reach 1.
int CanFollowUpFar(CListBlock* block)
{
    return CanFollowUpWith(block, 6, 11);
}

int CanFollowUpNear(CListBlock* block)
{
    return CanFollowUpWith(block, 0, 11);
}

namespace {

// A unit on a field order or a facility's garrison.
bool MayUseTactics(CUnitData* unit)
{
    return IsGameObjectValid(unit) && (unit->IsOnFieldOrder() || IsFacilityGarrison(unit));
}

// Gives every leaf type the same base pointer, so that one switch can return them all. A failed
// allocation comes back as null, which RunTactic takes as no tactic.
template <class Leaf>
CHeihouExec* Make(CTask* parent, CPersonData* actor, const HeihouContext& context, int followUp)
{
    return new (std::nothrow) Leaf(parent, actor, context, followUp);
}

// The tactics an officer fires by his own choice in a fight.
bool IsPersonTactic(int n)
{
    // 24 counts here although it has no leaf, because the callers make it through
    // MakeWithTrapChoice. 12 to 22 are left out, so an officer assigned one of them gets no task.
    return (n >= 0 && n <= 11) || n == 23 || n == kTrapTactic || (n >= 25 && n <= 30);
}

// The leaf of a number made with the trap choice in place of 24.
CHeihouExec* MakeWithTrapChoice(int n, CTask* parent, CPersonData* actor, const HeihouContext& context, int followUp)
{
    if (n == kTrapTactic)
        n = ChooseTrapHeihou(context.defender);
    return n >= 0 ? MakeHeihouLeaf(n, parent, actor, context, followUp) : nullptr;
}

} // namespace

// The only place where a tactic number becomes a task. 0 to 11 and 31 to 34 pass the follow-up
// flag on; the other leaves get 0 whatever the caller sent. A number without a case, such as 24,
// gives null.
CHeihouExec* MakeHeihouLeaf(int n, CTask* parent, CPersonData* actor, const HeihouContext& context, int followUp)
{
    switch (n) {
    case 0: return Make<CHeihouFunsenExec>(parent, actor, context, followUp);
    case 1: return Make<CHeihouFuntouExec>(parent, actor, context, followUp);
    case 2: return Make<CHeihouFunjinExec>(parent, actor, context, followUp);
    case 3: return Make<CHeihouToppaExec>(parent, actor, context, followUp);
    case 4: return Make<CHeihouTosshinExec>(parent, actor, context, followUp);
    case 5: return Make<CHeihouTotsugekiExec>(parent, actor, context, followUp);
    case 6: return Make<CHeihouKishaExec>(parent, actor, context, followUp);
    case 7: return Make<CHeihouHonshaExec>(parent, actor, context, followUp);
    case 8: return Make<CHeihouHishaExec>(parent, actor, context, followUp);
    case 9: return Make<CHeihouSeishaExec>(parent, actor, context, followUp);
    case 10: return Make<CHeihouRenshaExec>(parent, actor, context, followUp);
    case 11: return Make<CHeihouRendoExec>(parent, actor, context, followUp);
    case 23: return Make<CHeihouKonranExec>(parent, actor, context, 0);
    case 25: return Make<CHeihouKoushinExec>(parent, actor, context, 0);
    case 26: return Make<CHeihouGenjutsuExec>(parent, actor, context, 0);
    case 27: return Make<CHeihouJokubaExec>(parent, actor, context, 0);
    case 28: return Make<CHeihouKobuExec>(parent, actor, context, 0);
    case 29: return Make<CHeihouChiryouExec>(parent, actor, context, 0);
    case 30: return Make<CHeihouYoujutsuExec>(parent, actor, context, 0);
    case 31: return Make<CHeihouSenuExec>(parent, actor, context, followUp);
    case 32: return Make<CHeihouSenranExec>(parent, actor, context, followUp);
    case 33: return Make<CHeihouKyoushuuExec>(parent, actor, context, followUp);
    case 34: return Make<CHeihouKyoukouExec>(parent, actor, context, followUp);
    case 35: return Make<CHeihouKetsukanExec>(parent, actor, context, 0);
    case 36: return Make<CHeihouKakanExec>(parent, actor, context, 0);
    case 37: return Make<CHeihouSuikanExec>(parent, actor, context, 0);
    case 38: return Make<CHeihouGankanExec>(parent, actor, context, 0);
    case kHeihouDuel: return Make<CHeihouIkkiExec>(parent, actor, context, 0);
    default: return nullptr;
    }
}

// High ground is looked for first and wins over the terrain underfoot: a defender in a forest with
// high ground in range gets 38, not 36. The answer is -1 when neither offers a trap or the
// defender has no valid square.
int ChooseTrapHeihou(CUnitData* defender)
{
    CSquareData* square = IsGameObjectValid(defender) ? defender->GetSquare() : nullptr;
    if (!IsGameObjectValid(square))
        return -1;
    // The squares within distance 3 lie in the 7 x 7 block around it.
    int x = 0, y = 0;
    square->GetXYValues(x, y);
    CSquareList around;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (CSquareData* near = GetSquareAtXY(x + dx, y + dy))
                around.Add(near);
    // The block's corners lie further off than its sides, so the test measures the distance from
    // the centre again, 0 to 3.
    CListRefTest test(square, 0, 3);
    if (around.ExistsWhereWithArgs(CSquareList::IsHighGroundInRange, &test))
        return 38;
    switch (square->GetTerrainClass()) {
    case kTerrainForest:
        return 36;
    case kTerrainEarth:
    case kTerrainGrass:
        return 35;
    case kTerrainWater:
        return 37;
    default:
        return -1;
    }
}

// --- the combat sequence --------------------------------------------------------------------

CHeihouSequence::CHeihouSequence(
    CTask* parent, CUnitData* attacker, CUnitData* defender, int attackerLoss, int defenderLoss)
    : CProcess(parent)
    , m_context {attacker, defender, attackerLoss, defenderLoss}
{
    // The tactic tasks leave their report in the user value held under this key. It starts at 0,
    // so the first TakeChildResult finds nothing to act on.
    SetKey(kHeihouSequenceKey);
    SetUserValue(0);
}

// Tests the acting side only. The defender was checked by CreateCombatHeihouSequence, and
// ChooseFollowUp checks both again because a tactic may have removed one.
int CHeihouSequence::CanRun()
{
    return MayUseTactics(m_context.attacker) ? 1 : 0;
}

// Besides making the task this sets m_lastTactic, which the next TakeChildResult uses up, so call
// it only for a task that is run at once and whose person is already m_lastActor.
CHeihouExec* CHeihouSequence::CreatePersonHeihou(CPersonData* person)
{
    if (!IsGameObjectValid(person))
        return nullptr;
    const int n = person->GetAssignedTacticIndex();
    if (!IsGameObjectValid(GetHeihouByIndex(n)))
        return nullptr;
    // The assigned number is kept, not the leaf's: for a trap it stays 24 even if 35 to 38 runs,
    // so QueueSecondTactics leaves the trap out.
    if (IsPersonTactic(n)) {
        // Whether he earns second tactics is judged as he takes his turn.
        m_lastTactic = HardQueuesSecondTactics(person, n) ? n : -1;
        return MakeWithTrapChoice(n, this, person, m_context, m_followUp);
    }
    return nullptr;
}

// The facility's type decides the tactic and the person only carries it out; his own assigned
// tactic plays no part.
CHeihouExec* CHeihouSequence::CreateFacilityHeihou(CPersonData* person)
{
    CUnitData* attacker = m_context.attacker;
    if (!IsFacilityGarrison(attacker))
        return nullptr;
    CChiikiBuildingData* facility = attacker->GetLocalChiikiBuilding();
    if (!IsGameObjectValid(facility))
        return nullptr;
    switch (facility->GetFacilityType()) {
    // The first tactic the facility has, in this order, is the only one tried. With 24 and 28 and
    // no ground for a trap the answer is null, not 28.
    case 0:
        for (int n : {9, 10, 11, 23, 24, 25, 26, 27, 28, 29, 30})
            if (facility->HasHeihou(n))
                return MakeWithTrapChoice(n, this, person, m_context, n <= 11 ? m_followUp : 0);
        return nullptr;
    case 2:
        return MakeHeihouLeaf(11, this, person, m_context, 0);
    case 4:
    case 6:
        return MakeHeihouLeaf(9, this, person, m_context, 0);
    case 5:
        return MakeHeihouLeaf(10, this, person, m_context, 0);
    default:
        return nullptr;
    }
}

// A unit outside formations 20 to 23 gets null.
CHeihouExec* CHeihouSequence::CreateFormationHeihou(CPersonData* person)
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    if (!IsGameObjectValid(attacker))
        return nullptr;
    int n = -1;
    switch (attacker->GetEffectiveFormationIndex()) {
    case 20:
        n = 31;
        break;
    case 21:
        n = 33;
        break;
    case 22:
        n = 32;
        break;
    case 23:
        // Formation 23 uses 34 only against a defender on water within reach 1, and otherwise the
        // same 32 as formation 22.
        n = IsGameObjectValid(defender) && defender->IsOnWaterSquare() && attacker->IsWithinReach(defender, 1) ? 34
                                                                                                             : 32;
        break;
    default:
        return nullptr;
    }
    return MakeHeihouLeaf(n, this, person, m_context, m_followUp);
}

// Runs at the start of a Step, before the state is looked at, because the report may replace the
// state chosen when the tactic was started. A report of 0 leaves that state alone.
void CHeihouSequence::TakeChildResult()
{
    const int report = GetUserValue();
    // Must come before the stop test below, which looks at whether this call has queued anything.
    if (report != 0 && m_lastTactic >= 0)
        QueueSecondTactics(m_lastTactic);
    m_lastTactic = -1;
    if (report == kHeihouReportFollowUp)
        m_state = kStateFollowUp;
    else if (report == kHeihouReportStop)
        m_state = m_secondTactics.empty() ? 2 : kStateSecondTactic;
    SetUserValue(0);
}

// Fills the queue in ascending order of number. A queue that still holds tactics is left as it is,
// so a later report can neither lengthen it nor restart its count.
void CHeihouSequence::QueueSecondTactics(int fired)
{
    if (!m_secondTactics.empty() || !IsGameObjectValid(m_lastActor))
        return;
    m_secondTried = 0;
    for (int n = 0; n < kHeihouCount; ++n)
        if (n != fired && IsPersonTactic(n) && m_lastActor->CanUseHeihouIndex(n))
            m_secondTactics.push_back(n);
}

// While tactics remain the state stays kStateSecondTactic, so the next Step goes on with the rest
// of the queue after the one started here.
bool CHeihouSequence::RunSecondTactic()
{
    while (!m_secondTactics.empty() && IsGameObjectValid(m_lastActor)) {
        const int n = m_secondTactics.front();
        // Taken off before its roll, so each tactic gets one try at most.
        m_secondTactics.erase(m_secondTactics.begin());
        // The count rises with every roll, won or lost: if the queue is 3, 28 and 3 fails, 28
        // rolls on HardSecondTacticChance(1), not (0).
        if (!kakuritsu(HardSecondTacticChance(m_secondTried++), 11, 1))
            continue;
        CHeihouExec* tactic = MakeWithTrapChoice(n, this, m_lastActor, m_context, 0);
        if (!tactic)
            continue;
        tactic->SetChosenForUnit();
        return RunTactic(tactic);
    }
    m_secondTactics.clear();
    return false;
}

bool CHeihouSequence::RunTactic(CHeihouExec* tactic)
{
    if (!tactic)
        return false;
    SetNext(tactic, TRUE);
    return true;
}

void CHeihouSequence::Step()
{
    // Step is called many times in one sequence, but the journal must count it once.
    if (!m_counted) {
        m_counted = true;
        NoteHeihouSequenceRan();
    }
    TakeChildResult();
    switch (m_state) {
    case kStateChoose:
        ChooseStep();
        return;
    // Whether or not a task could be made, the garrison's turn ends here unless the child's report
    // says otherwise.
    case kStateFacility:
        if (!m_queue.IsEmpty())
            RunTactic(CreateFacilityHeihou(DowncastGameObject<CPersonData>(m_queue.RemoveHead())));
        m_state = 2;
        return;
    // Going back to kStateChoose lets the officers have their turn as well: m_formationTurnTaken
    // keeps ChooseStep from picking the formation again.
    case kStateFormation:
        if (!m_queue.IsEmpty())
            RunTactic(CreateFormationHeihou(DowncastGameObject<CPersonData>(m_queue.RemoveHead())));
        m_state = kStateChoose;
        return;
    case kStateDuel:
        // ChooseStep leaves no challenger when nobody qualifies; the duel is then skipped.
        if (IsGameObjectValid(m_challenger))
            RunTactic(MakeHeihouLeaf(kHeihouDuel, this, m_challenger, m_context, 0));
        m_state = kStateOfficers;
        return;
    case kStateOfficers:
        // The state stays here after a started tactic, so the next Step takes the next officer.
        // The first officer who yields no task ends the turn, even with others still queued.
        if (!m_queue.IsEmpty()) {
            m_lastActor = DowncastGameObject<CPersonData>(m_queue.RemoveHead());
            if (RunTactic(CreatePersonHeihou(m_lastActor)))
                return;
        }
        m_state = 2;
        return;
    case kStateFollowUp:
        ChooseFollowUp();
        return;
    case kStateSecondTactic:
        if (!RunSecondTactic())
            m_state = 2;
        return;
    default:
        m_state = 2;
        SetNext(GetParent(), FALSE);
        return;
    }
}

void CHeihouSequence::ChooseStep()
{
    CUnitData* attacker = m_context.attacker;
    if (!IsGameObjectValid(attacker)) {
        m_state = 2;
        return;
    }
    if (IsFacilityGarrison(attacker)) {
        // Ending is the default; only a won roll with a usable leader replaces it.
        m_state = 2;
        if (kakuritsu(10, 11, 1)) {
            // A garrison without a leader fires nothing.
            CPersonData* leader = attacker->GetLeader();
            if (IsGameObjectValid(leader) && leader->GetTacticCooldown() <= 0) {
                m_queue.Add(leader);
                m_state = kStateFacility;
            }
        }
        return;
    }
    CPersonList members;
    attacker->GetMembers(members);
    // The flag is set before the roll, so a lost roll leaves the state at kStateChoose and the
    // next Step passes on to the officers.
    if (IsSpecialFormationIndex(attacker->GetEffectiveFormationIndex()) && !m_formationTurnTaken) {
        m_formationTurnTaken = 1;
        CPersonList rested;
        rested.FilterFrom(members, IsRestedAndHealthy);
        if (!rested.IsEmpty() && kakuritsu(10, 11, 1)) {
            m_queue.Add(rested.GetRandom());
            m_state = kStateFormation;
        }
        return;
    }
    m_formationTurnTaken = 0;
    CPersonList ready;
    if (ready.FilterFrom(members, CPersonList::IsIdle) > 0) {
        CPersonList challengers;
        challengers.FilterFrom(ready, IsChallengerCandidate);
        // The challenger is picked before the officers' roll below, so a duel can be tried even
        // when that roll is lost and nobody is queued.
        challengers.SortByKey(CPersonList::KeyWar, 0);
        if (!challengers.IsEmpty())
            m_challenger = DowncastGameObject<CPersonData>(challengers.GetHead());
        // The chance runs from 15 to 30: an elated unit in its own city region gets 15 + 10 + 5.
        int p = 15;
        if (attacker->IsInOwnCityRegion())
            p += 10;
        if (attacker->GetState() == CUnitData::kStateElated)
            p += 5;
        if (kakuritsu(p, 11, 1)) {
            ready.SortByKey(CPersonList::KeyFormationRow, 1);
            ready.TruncateTo(5);
            m_queue.CopyFrom(ready);
        }
    }
    m_state = kStateDuel;
}

// Draws one officer at random to press on after a disorder, and ends the sequence when nobody
// fits.
void CHeihouSequence::ChooseFollowUp()
{
    // Officers still waiting lose their turn to the follow-up.
    m_queue.RemoveAll();
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    if (!IsGameObjectValid(attacker) || !IsGameObjectValid(defender)) {
        m_state = 2;
        return;
    }
    CPersonList members;
    attacker->GetMembers(members);
    CPersonList candidates;
    int next = kStateOfficers;
    // On water the follow-up is the formation's tactic, so only health is asked for, not an
    // assigned tactic.
    if (attacker->IsOnWaterSquare()) {
        CListTest healthy(0, 0);
        candidates.FilterFromWithArgs(members, CPersonList::IsHealthBetween, &healthy);
        next = kStateFormation;
    } else {
        // Melee tactics only within reach 1 of a field defender; else ranged.
        const bool near = !IsFacilityGarrison(defender) && attacker->IsWithinReach(defender, 1);
        candidates.FilterFrom(members, near ? CanFollowUpNear : CanFollowUpFar);
    }
    // The officer who acted last may not follow up on himself.
    candidates.Remove(m_lastActor);
    CPersonData* drawn = DowncastGameObject<CPersonData>(candidates.GetRandom());
    if (!drawn || (next == kStateFormation && !HardNavalOfficerMayFire(attacker->GetEffectiveFormationIndex(), drawn))) {
        m_state = 2;
        return;
    }
    m_queue.Add(drawn);
    // Never set back to 0, so every later tactic that accepts the flag also runs as a follow-up.
    m_followUp = 1;
    m_state = next;
}

// --- the support sequence -------------------------------------------------------------------

CHeihouSupportSequence::CHeihouSupportSequence(CTask* parent, CUnitData* unit)
    : CProcess(parent)
    , m_context {unit, unit, 0, 0}
{
}

int CHeihouSupportSequence::CanRun()
{
    return MayUseTactics(m_context.attacker) ? 1 : 0;
}

// The assigned tactic alone decides; an officer with any number but 28 or 29 yields null.
CHeihouExec* CHeihouSupportSequence::CreateSupportHeihou(CPersonData* person)
{
    if (!IsGameObjectValid(person))
        return nullptr;
    const int n = person->GetAssignedTacticIndex();
    return n == 28 || n == 29 ? MakeHeihouLeaf(n, this, person, m_context, 0) : nullptr;
}

void CHeihouSupportSequence::Step()
{
    switch (m_state) {
    // Passed through once, so the journal counts the sequence once. An empty queue is fine: the
    // next state then ends the sequence.
    case kTaskStateFirst: {
        if (HeihouJournal* journal = GetHeihouJournal())
            ++journal->supportSequences;
        CPersonList members;
        CPersonList ready;
        if (IsGameObjectValid(m_context.attacker) && m_context.attacker->GetMembers(members) > 0
            && ready.FilterFrom(members, CPersonList::IsIdle) > 0) {
            ready.SortByKey(CPersonList::KeyFormationRow, 1);
            ready.TruncateTo(5);
            m_queue.CopyFrom(ready);
        }
        m_state = kTaskStateFirst + 1;
        return;
    }
    case kTaskStateFirst + 1:
        // As in the combat sequence, the first queued officer without a support tactic ends the
        // turn for those behind him.
        if (!m_queue.IsEmpty()) {
            if (CHeihouExec* tactic = CreateSupportHeihou(DowncastGameObject<CPersonData>(m_queue.RemoveHead()))) {
                SetNext(tactic, TRUE);
                return;
            }
        }
        m_state = 2;
        return;
    default:
        m_state = 2;
        SetNext(GetParent(), FALSE);
        return;
    }
}

// --- the combat process's maker -------------------------------------------------------------

CTask* CreateCombatHeihouSequence(
    CTask* process, CMapObjectData* user, CMapObjectData* opponent, int userLoss, int opponentLoss)
{
    // Each map object is replaced by its unit, and the user's side becomes the attacker with the
    // user's loss. If either side has no valid unit, no task is made.
    auto* attacker = user ? DynamicDowncast<CUnitData>(user->GetUnit()) : nullptr;
    auto* defender = opponent ? DynamicDowncast<CUnitData>(opponent->GetUnit()) : nullptr;
    if (!IsGameObjectValid(attacker) || !IsGameObjectValid(defender))
        return nullptr;
    return new (std::nothrow) CHeihouSequence(process, attacker, defender, userLoss, opponentLoss);
}
