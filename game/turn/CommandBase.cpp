/*
 * Decides whether a command is due and runs its tries. Each step of the command uses up one try:
 * it asks CreateExecutor for a task, tests it and names it as the child if it may run. When no try
 * is left the state becomes finished and the parent gets control.
 */
#include "game/turn/CommandBase.h"

#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

namespace {

// "※勢力データが無効" (the force data is not valid): kana, so the bytes are
// those of code page 932.
constexpr char kInvalidActorText[] = "\x81\xA6\x90\xA8\x97\xCD\x83\x66\x81\x5B\x83\x5E\x82\xAA\x96\xB3\x8C\xF8";

} // namespace

bool IsCommandPeriodDue(int minimumDays, int period, int offset)
{
    const int today = GetGameProgress().GetDayCount();
    if (GetWorldHeader().startDayCount + minimumDays > today)
        return false;
    // This return also keeps a period of 0 away from the modulo below. With period 30 and offset
    // 0, day 125 is due (remainder 5) and day 135 is not (15).
    if (period <= 10)
        return true;
    return (today + offset) % period < 10;
}

int CCommandBase::CanRun()
{
    if (!CProcess::CanRun())
        return 0;
    if (IsGameObjectValid(m_actor))
        return 1;
    SetRefusalText(kInvalidActorText);
    return 0;
}

void CCommandBase::Step()
{
    if (IsTaskStateFinished(m_state)) {
        SetNext(GetParent(), FALSE);
        return;
    }
    m_state = kTaskStateFirst;
    if (CTask* executor = CreateExecutor()) {
        if (executor->CheckCanRun()) {
            SetNext(executor, TRUE);
            m_state = 0;
        } else {
            // A refused executor was never linked or referenced, so it is deleted directly.
            delete executor;
            m_state = 1;
        }
        --m_triesLeft;
        // Going back to the first state discards this try's outcome, so GetResult reflects the
        // last try.
        if (HasTriesLeft())
            m_state = kTaskStateFirst;
        return;
    }
    --m_triesLeft;
    if (HasTriesLeft())
        return;
    m_state = 1;
    SetNext(GetParent(), FALSE);
}

int CCommandBase::GetActorId() const
{
    return IsGameObjectValid(m_actor) ? m_actor->GetIndex() : -1;
}

CPersonData* CCommandBase::GetActorRuler() const
{
    return IsGameObjectValid(m_actor) ? m_actor->GetRuler() : nullptr;
}

CPersonData* CCommandBase::GetActorLeader() const
{
    return IsGameObjectValid(m_actor) ? m_actor->GetLeader() : nullptr;
}

CForceData* CCommandBase::GetActorMainForce() const
{
    return IsGameObjectValid(m_actor) ? m_actor->GetMainForce() : nullptr;
}
