/*
 * Runs a turn as a chain of child tasks. Each Step picks the child for the current state and moves
 * the state on, so the next Step continues with the following phase, and the execution phase leads
 * back to the month.
 */
#include "game/turn/TurnTask.h"

#include "game/app/MainFrame.h"
#include "game/app/VornApp.h"
#include "game/task/GameScenes.h"
#include "game/task/ModeTask.h"
#include "game/turn/CommandPhaseTask.h"
#include "game/turn/ExecutionPhaseTask.h"
#include "game/turn/GameEvents.h"
#include "game/turn/MonthTask.h"
#include "world/store/WorldStore.h"

int CTurnTask::Start()
{
    if (!CanRun())
        return 0;
    if (CMainFrame* frame = GetMainFrame())
        frame->SwitchView(GetGameScenes().GetMainmapViewClass());
    InvalidateAllMapCaches();
    if (GetWorldHeader().scenarioKind == WorldHeader::kKindTrialStory) {
        GetGameEvents().EnsureTrialStoryObject();
        GetGameEvents().ShowStageLocationPicture();
    }
    if (CVornApp* app = GetGameApp())
        app->ClearMessageLog();
    return 1;
}

void CTurnTask::Step()
{
    // Tested before any child is made, so a request raised during one phase stops the next from
    // starting.
    if (IsGameModeRequested()) {
        SetNext(FindRoot(), FALSE);
        return;
    }
    CTask* child = nullptr;
    switch (m_state) {
    case 0:
    case 1:
    case 2:
        SetNext(GetParent(), FALSE);
        return;
    case kStateTutorialEvents:
        child = GetGameEvents().CreateTutorialEventSet(this);
        // Set before the child runs. If no event set is made, this Step switches to nothing and
        // the next one goes on from 1003.
        m_state = kStateTrialEvents;
        break;
    case kStateTrialEvents:
        child = GetGameEvents().CreateTrialEventSet(this);
        m_state = kStateCommandPhase;
        break;
    case kStateCommandPhase:
        child = new CCommandPhaseTask(this);
        m_state = kStateExecutionPhase;
        break;
    case kStateExecutionPhase:
        child = new CExecutionPhaseTask(this);
        m_state = kStateMonth;
        break;
    // Takes kStateMonth and every state not listed above.
    default:
        child = new CMonthTask(this);
        m_state = kStateTutorialEvents;
        break;
    }
    if (child)
        SetNext(child, TRUE);
}
