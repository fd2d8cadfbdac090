// A command being decided: the base of the player's command front-ends and
// of the computer's per-command planners. Each try makes the command's
// executor and runs it as the child; a command may have several tries.
#pragma once

#include "game/turn/Process.h"

class CForceData;
class CPersonData;

// The command index: one numbering 0..70 shared by the command tables, the
// executors, the order records, the order dialogs and the planners.
constexpr int kCommandTypeCount = 71;
constexpr bool IsCommandTypeNumber(int n)
{
    return n >= 0 && n < kCommandTypeCount;
}

// Whether a command with that timing is due today: never before the
// scenario's start day plus minimumDays; always with a period of 10 days or
// less (one turn); else while (day count + offset) mod period < 10.
bool IsCommandPeriodDue(int minimumDays, int period, int offset);

class CCommandBase : public CProcess {
public:
    CCommandBase(CTask* parent, int commandType, CForceData* actor)
        : CProcess(parent)
        , m_commandType(commandType)
        , m_actor(actor)
    {
    }

    // One try: the executor (when there is one and its start test holds)
    // runs as the child; while tries are left the next step tries again.
    void Step() override;
    // 1 when an executor was started, else 0 (refused or given up).
    int GetResult() override { return m_state == 0 ? 1 : 0; }
    // Refused with a literal reason when the actor force is not valid.
    int CanRun() override;

    // The command's executor for this try; null when there is none.
    virtual CTask* CreateExecutor() { return nullptr; }
    virtual bool HasTriesLeft() { return m_triesLeft > 0; }

    void SetTries(int n) { m_triesLeft = n > 1 ? n : 1; }
    int GetTriesLeft() const { return m_triesLeft; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetCommandType() const { return m_commandType; }
    CForceData* GetActor() const { return m_actor; }

    // The actor's id (its force table index); -1 when it is not valid.
    int GetActorId() const;
    // The ruler of the actor's main force, the actor's own leader (a main
    // force's ruler, a corps' commander), the actor's main force; null when
    // the actor is not valid.
    CPersonData* GetActorRuler() const;
    CPersonData* GetActorLeader() const;
    CForceData* GetActorMainForce() const;

private:
    int m_state = kTaskStateFirst;
    int m_commandType;
    CForceData* m_actor;
    int m_triesLeft = 1;
};
