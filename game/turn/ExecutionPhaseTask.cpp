/*
 * Drives the days of a turn as a state machine in which a step hands over to a child task, waits,
 * or moves on, and the state names what follows that child. The first step opens queued display
 * and judges the attack orders already given; then three children per day repeat until the date
 * enters the next ten days. Queued display is closed before the playback starts. The agents'
 * orders wait until the playback is idle, and so does the return to the parent after the month
 * start.
 */
#include "game/turn/ExecutionPhaseTask.h"

#include "game/app/GameAccessors.h"
#include "game/app/VornApp.h"
#include "game/display/DisplayRequests.h"
#include "game/turn/DailyPassTask.h"
#include "game/turn/ProcessMapView.h"
#include "game/turn/UnitOrderRunner.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/TurnMusic.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// The friendship a punished attacker is left with toward the attacked.
constexpr int kPunishedFriendship = 35;

// The map object a unit stands for in a reach test: a stationed unit its
// local facility, any other unit itself.
CMapObjectData* ReachObjectOf(CGameData* record)
{
    auto* unit = DowncastGameObject<CUnitData>(record);
    if (!unit)
        return nullptr;
    if (unit->IsGarrison())
        return DowncastGameObject<CChiikiBuildingData>(unit->GetLocalChiikiBuilding());
    return unit;
}

CSquareData* RulerBaseSquare(CForceData* force)
{
    // Answers null when the force has no valid ruler or the ruler no valid base; the log entries
    // are then made without a square.
    CPersonData* ruler = force->GetRuler();
    CChiikiBuildingData* base = IsGameObjectValid(ruler) ? ruler->GetBase() : nullptr;
    return IsGameObjectValid(base) ? base->GetSquare() : nullptr;
}

} // namespace

bool IsWithinReach(CGameData* a, CGameData* b)
{
    CMapObjectData* first = ReachObjectOf(a);
    CMapObjectData* second = ReachObjectOf(b);
    // Null counts as out of reach, so callers can pass the result of a failed lookup.
    return first && second && first->IsWithinReach(second, 1);
}

int CExecutionPhaseTask::Start()
{
    if (!CProcess::Start())
        return 0;
    // The scope holds queued display on only until Start returns; for the days themselves it is
    // switched on in the first step.
    CQueuedDisplayScope queued(1);
    CVOWindow* view = GetMainmapView();
    if (view && GetProcessMapView())
        GetProcessMapView()->ShowForceRanking(view, FALSE);
    QueueNotify(kNotifyExecutionBanner);
    QueueExecutionMusic();
    if (CVornApp* app = GetGameApp())
        app->ClearMessageLog();
    return 1;
}

void CExecutionPhaseTask::Step()
{
    CVOWindow* view = GetMainmapView();
    IProcessMapView* map = view ? GetProcessMapView() : nullptr;
    switch (m_state) {
    case 0:
    case 1:
    case 2:
        SetNext(GetParent(), FALSE);
        return;
    case kStateFieldOrders:
    case kStateFieldOrders + 1:
        SetNext(new CFieldOrderRunner(this), TRUE);
        m_state = kStateDailyPass;
        return;
    case kStateDailyPass:
        SetNext(new CDailyPassTask(this), TRUE);
        m_state = kStateEngagements;
        return;
    case kStateEngagements:
        SetNext(new CEngagementRunner(this), TRUE);
        m_state = kStateNextDay;
        return;
    case kStateNextDay:
        // No child is set here, so the next step begins the new day with its field orders.
        if (!AdvanceDay()) {
            m_state = kStateFieldOrders;
            return;
        }
        EndQueuedDisplay();
        [[fallthrough]];
    case kStatePlayback:
        StartPlayback();
        m_state = kStateWaitPlayback;
        [[fallthrough]];
    case kStateWaitPlayback:
        // The state is left as it is, so every step asks again until the playback has run out.
        if (!IsPlaybackIdle())
            return;
        [[fallthrough]];
    case kStateAgentOrders:
        if (map && map->HasMainPanel(view))
            map->SetExecutionMode(view, FALSE, TRUE);
        SetNext(new CAgentOrderRunner(this), TRUE);
        m_state = kStateMonthStart;
        return;
    case kStateMonthStart:
        OnMonthStart();
        m_state = kStateWaitMonthStart;
        [[fallthrough]];
    case kStateWaitMonthStart:
        if (!IsPlaybackIdle())
            return;
        // State 0 makes any further step go straight back to the parent.
        m_state = 0;
        SetNext(GetParent(), FALSE);
        return;
    default:
        // Only the first step comes here. It runs the first day's field orders itself, after the
        // punishments, and so goes on directly to the daily pass.
        RedrawAll();
        BeginQueuedDisplay();
        PunishAttacks();
        SetNext(new CFieldOrderRunner(this), TRUE);
        m_state = kStateDailyPass;
        return;
    }
}

void CExecutionPhaseTask::PunishAttacks()
{
    CUnitList attackers;
    attackers.FillWhere(CUnitList::IsInField);
    for (auto pos = attackers.GetHeadPosition(); pos;) {
        auto* unit = DowncastGameObject<CUnitData>(CUnitList::GetNext(pos));
        // The order is read as an attack record below, so units with any other order code must be
        // left out first.
        if (!unit || unit->GetOrderCode() != 38)
            continue;
        CForceData* a = unit->GetForce();
        CKougekiOrderRecord order;
        unit->GetOrderRecord(order, TRUE);
        auto* target = DowncastGameObject<CUnitData>(order.GetTargetUnit());
        // Only garrisons count, and never those of the city facilities.
        if (!target || !target->IsGarrison())
            continue;
        CChiikiBuildingData* local = target->GetLocalChiikiBuilding();
        if (IsGameObjectValid(local) && local->IsCityFacility())
            continue;
        CForceData* t = target->GetForce();
        // This runs once per attacking unit, so a second unit against the same force meets the
        // relations the first call has already changed.
        if (IsGameObjectValid(t) && t != a)
            PunishAttack(a, t);
    }
}

void CExecutionPhaseTask::PunishAttack(CForceData* a, CForceData* t)
{
    if (!IsGameObjectValid(a) || !IsGameObjectValid(t))
        return;
    IDisplayRequests& display = GetDisplayRequests();
    CPersonData* ruler = a->GetRuler();
    CSquareData* square = RulerBaseSquare(a);
    const bool player = a->IsPlayerForce();

    // The grade is read once, before any penalty, so the changes below cannot alter which
    // penalties apply. The three parts of this method are tested one after another, and a single
    // attack can bring all of them.
    const int grade = a->GetFriendshipGrade(t);
    if (grade > 1) {
        if (player)
            display.ShowOfficerMessage(DisplayText(5757, {ruler, t}), ruler, 170, 0, 1);
        // The narration and the log entry appear for every attacking force; only the officer's
        // message above is kept for the player.
        display.ShowNarration(DisplayText(5760, {a, t}), 7, kKeepMusic);
        display.AddMapLog(DisplayText(10113, {a, t}), 1, square, a);
        // The cap keeps base prestige from falling below 0: at grade 3 a force with 6 loses 6, not
        // 10. Grade 2 costs no prestige and no loyalty, only friendship.
        const int prestige = grade == 3 ? min(10, a->GetBasePrestige())
            : grade == 4                ? min(20, a->GetBasePrestige())
                                        : 0;
        a->SubBasePrestige(prestige);
        bool loyaltyLost = false;
        if (grade == 3 || grade == 4) {
            CPersonList officers;
            a->CollectOfficers(officers);
            for (auto pos = officers.GetHeadPosition(); pos;) {
                auto* officer = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
                if (!officer)
                    continue;
                // The more righteous an officer, the more loyalty he loses, at grade 3 by half the
                // value: righteousness 15 gives 7, but an officer with loyalty 5 loses only 5.
                const int fidelity = grade == 3 ? officer->GetRighteousness() / 2 : officer->GetRighteousness();
                const int loss = min(fidelity, officer->GetLoyalty());
                if (loss > 0) {
                    officer->SubLoyalty(loss);
                    loyaltyLost = true;
                }
            }
        }
        if (player && prestige > 0) {
            display.ShowNarration(DisplayText(9411, {a}), 6, kKeepMusic);
            display.AddMapLog(DisplayText(10074, {a}), 2, square, a);
        }
        if (player && loyaltyLost) {
            display.ShowNarration(DisplayText(9412, {a}), 6, kKeepMusic);
            display.AddMapLog(DisplayText(10075, {a}), 2, square, a);
        }
        // The difference is passed so that friendship lands on the fixed value: from 80 the change
        // is -45, which leaves 35.
        a->ChangeFriendship(t, kPunishedFriendship - a->GetFriendship(t), true);
    }
    if (a->IsInCoalition() && t->IsInCoalition()) {
        if (player) {
            CForceData* target = FindCoalitionTarget();
            CPersonData* targetRuler = IsGameObjectValid(target) ? target->GetRuler() : nullptr;
            display.ShowOfficerMessage(DisplayText(5761, {ruler, targetRuler, a, target}), ruler, 170, 0, 1);
            display.ShowNarration(DisplayText(5766, {ruler, targetRuler, a, target}), 7, kKeepMusic);
            display.AddMapLog(DisplayText(a->IsCoalitionLeader() ? 10114 : 10115, {a, targetRuler}), 1, square, a);
        }
        // The player's texts come before this call, so they name the coalition's target and leader
        // as they stood at the attack.
        CoalitionMemberFalls(a, t);
    }
    if (a->IsLinkedWith(t)) {
        if (player)
            display.ShowOfficerMessage(DisplayText(5767, {ruler, t}), ruler, 170, 0, 1);
        a->BreakLink(t, false);
    }
}

bool CExecutionPhaseTask::AdvanceDay()
{
    AdvanceGameDate(1, 0, 0);
    const int day = GetCurrentDay();
    QueueMapSnapshot();
    // True on days 1, 11 and 21: going from day 10 to 11 ends the turn, going from 5 to 6 does
    // not.
    return day % 10 == 1;
}

void CExecutionPhaseTask::QueueExecutionMusic()
{
    bool onField = false;
    bool busy = false;
    CUnitList units;
    units.FillAll();
    for (auto pos = units.GetHeadPosition(); pos;) {
        auto* unit = DowncastGameObject<CUnitData>(CUnitList::GetNext(pos));
        if (!unit || !unit->IsPlayerForce())
            continue;
        onField = onField || unit->IsOnFieldOrder();
        busy = busy || unit->IsEngaged();
    }
    int highRank = 0;
    // The search stops at the first player force of high rank.
    for (int i = 0; i < kForceCount && !highRank; ++i)
        highRank = IsPlayerOfHighRank(GetForceByIndex(i)) ? 1 : 0;
    // An engaged unit outweighs one merely in the field, and rank adds 1 to either. A high-ranked
    // player with an engaged unit gets 12, one without the rank and with units only in the field
    // gets 13, and with neither it is 15 whatever the rank.
    const int music = busy ? 11 + highRank : onField ? 13 + highRank : 15;
    QueueNotify(kNotifyMusic, static_cast<DWORD>(music));
}
