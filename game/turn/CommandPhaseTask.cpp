/*
 * Runs one command cycle, in which the forces take their turns one after another. StartCycle
 * settles who plays, sorts the forces into the turn order and saves, or picks up a cycle already
 * under way. Step then alternates between StartNextForce, which names a player or computer task as
 * the child, and EndForceTurn, which takes the force that acted out of the order. The order itself
 * lives in the game progress record, so it can change while a child runs; m_turnForce remembers
 * whose turn it was. The phase ends when no acting force is left.
 */
#include "game/turn/CommandPhaseTask.h"

#include "framework/view/VOWindow.h"
#include "game/task/ModeTask.h"
#include "game/turn/ComputerPlayer.h"
#include "game/turn/ForceSelection.h"
#include "game/turn/GameCommands.h"
#include "game/turn/HardTurnPass.h"
#include "game/turn/ProcessMapView.h"
#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/ForceList.h"
#include "world/lists/UnitList.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/RuleDialogs.h"
#include "world/records/UnitData.h"
#include "world/store/WorldIo.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// The flag the executors set on a unit that has acted this turn.
constexpr DWORD kActedThisTurnFlag = CUnitData::kFlagShown70;
// The game mode of the start-up menu.
constexpr int kStartupMenuMode = 3;

void ClearActedFlags()
{
    CUnitList units;
    units.FillAll();
    for (auto pos = units.GetHeadPosition(); pos;) {
        if (auto* unit = DowncastGameObject<CUnitData>(CUnitList::GetNext(pos)))
            unit->SetFlag(kActedThisTurnFlag, FALSE);
    }
}

// The first player-controlled record of the order, else its head.
CForceData* MusicForce(const CForceList& order)
{
    for (auto pos = order.GetHeadPosition(); pos;) {
        auto* force = DowncastGameObject<CForceData>(CForceList::GetNext(pos));
        if (force && force->IsPlayerCorps())
            return force;
    }
    return DowncastGameObject<CForceData>(order.GetHead());
}

int KeyForcePriority(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force ? CCommandPhaseTask::ForcePriority(force) : 0;
}

// The forces a player without a force may take over.
int IsMarkedMainForce(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force && force->IsMainForce() && force->IsForceMarked();
}

} // namespace

int CCommandPhaseTask::ForcePriority(const CForceData* force)
{
    // The additions form bands above the prestige part: a player's main force gets 6000, a
    // player's other corps 4000, another main force 2000. The bands stay apart only while the
    // prestige part is below 2000.
    int key = limsub(CForceData::kPrestigeCap, force->GetPrestige());
    if (force->IsMainForce())
        key += 2000;
    if (force->IsPlayerCorps())
        key += 4000;
    return key;
}

void CCommandPhaseTask::Step()
{
    switch (m_state) {
    case 0:
    case 1:
    case 2:
        SetNext(GetParent(), FALSE);
        return;
    case kStateForceDone:
        EndForceTurn();
        m_state = kStateNextForce;
        StartNextForce();
        return;
    case kStateNextForce:
        StartNextForce();
        return;
    default:
        // On false EndGame has already set the finished state and named the root, so the state
        // must not be overwritten here.
        if (StartCycle())
            m_state = kStateNextForce;
        return;
    }
}

void CCommandPhaseTask::StartNextForce()
{
    // The flags are cleared before each force's turn, but not when a turn is resumed: units that
    // had already acted in it must stay marked.
    if (!m_resume)
        ClearActedFlags();
    CForceData* force = GetGameProgress().GetActingForce();
    if (!force) {
        m_state = 0;
        SetNext(GetParent(), FALSE);
        return;
    }
    // Runs at most once per cycle, just before the first main force that is not a player's takes
    // its turn.
    if (!m_turnPassDone && !force->IsPlayerCorps() && force->IsMainForce()) {
        m_turnPassDone = true;
        RunHardTurnPass();
    }
    m_turnForce = force;
    CTask* turn = force->IsPlayerCorps() ? GetGameCommands().CreatePlayerTurnTask(this, force, m_resume)
                                         : GetComputerPlayer().CreateForceTask(this, force);
    if (turn)
        SetNext(turn, TRUE);
    // Only the first force after a load resumes; those that follow start a normal turn. The state
    // below is set even when no task was made, so the next step ends this force's turn and the
    // cycle moves on.
    m_resume = 0;
    m_state = kStateForceDone;
}

void CCommandPhaseTask::EndForceTurn()
{
    CGameProgress& progress = GetGameProgress();
    CForceData* acted = m_turnForce;
    m_turnForce = nullptr;
    if (!acted || progress.GetActingForce() == acted || !progress.GetTurnOrder().Contains(acted)) {
        progress.PopActingForce();
        return;
    }
    // Someone joined ahead of it during its turn: they act next, it is done.
    progress.RemoveForceFromTurnOrder(acted);
    acted->SetFlagWord(acted->GetFlagWord() | CForceData::kFlagTurnTaken);
}

bool CCommandPhaseTask::StartCycle()
{
    CVOWindow* view = GetMainmapView();
    IProcessMapView* map = view ? GetProcessMapView() : nullptr;
    bool quit = false;
    bool takeOver = false;
    if (map && map->HasMainPanel(view)) {
        map->GetArmedFlags(view, quit, takeOver);
        map->SetHiddenInput(view, FALSE);
    }
    int playerForces = CountPlayerForces();
    // Noted before a takeover can raise playerForces, because the test at the end asks how the
    // cycle began.
    const bool hadNoPlayer = playerForces == 0;

    CGameProgress& progress = GetGameProgress();
    if (progress.GetActingForce()) {
        // A loaded game in the middle of a cycle goes on with its acting force.
        m_resume = 1;
    } else {
        m_resume = 0;
        m_turnPassDone = false;
        CForceList forces;
        if (forces.FillAll() == 0) {
            EndGame();
            return false;
        }
        // A takeover is tried first. If it yields no force, or only quitting was armed, the player
        // is asked whether to quit; answering no lets the cycle go on without a player.
        if (playerForces == 0 && (quit || takeOver)) {
            if (takeOver)
                playerForces = TakeOverForces();
            if (playerForces == 0 && PlayerQuits()) {
                EndGame();
                return false;
            }
        }
        // Sorting has to follow the takeover, since forces just taken over now count as player
        // corps and get a higher key.
        forces.SortByKey(KeyForcePriority, 0);
        progress.SetForceTurnOrder(forces);
        AutoSave();

        // The switch happens at the next scheduler step, so the assessment runs to its end before
        // this task steps again and starts the first force.
        if (CTask* assessment = GetComputerPlayer().CreateAssessmentTask(this))
            SetNext(assessment, TRUE);
        PlayTurnMusic(MusicForce(progress.GetTurnOrder()));
        if (map)
            map->RunCommandPhaseSlides(view);
    }
    if (hadNoPlayer && map && map->HasMainPanel(view))
        map->SetHiddenInput(view, TRUE);
    return true;
}

int CCommandPhaseTask::TakeOverForces()
{
    CForceList candidates;
    if (candidates.FillWhere(IsMarkedMainForce) == 0)
        return 0;
    // By prestige (force parameter 12; its shown value is hidden for marked forces).
    candidates.SortByKey(CForceList::KeyPrestige, 0);
    CForceList chosen;
    const int most = min(candidates.GetCount(), kMaxTakenOver);
    GetForceSelection().SelectForces(candidates, chosen, 1, most, kSelectForcesTitle);
    int number = 0;
    for (auto pos = chosen.GetHeadPosition(); pos && number < most;) {
        auto* force = DowncastGameObject<CForceData>(CForceList::GetNext(pos));
        // The selection is checked against the candidates. Skipped entries use up no number, so
        // player numbers run from 0 without gaps.
        if (!force || !candidates.Contains(force))
            continue;
        force->SetPlayerControlled(true);
        force->SetPlayerNumber(number);
        force->SetForceMarked(false);
        ++number;
    }
    return number;
}

bool CCommandPhaseTask::PlayerQuits()
{
    return GetRuleDialogs().AskYesNo(DisplayText(kQuitQuestion));
}

void CCommandPhaseTask::EndGame()
{
    RequestGameMode(kStartupMenuMode);
    // Naming the root makes the next scheduler step end this task and every task between it and
    // the root.
    SetNext(FindRoot(), FALSE);
    m_state = 1;
}
