// The scenes above the shell, as probes: every scene task the game flow
// starts is a probe task written into the journal, ending at its first step
// unless the test says otherwise.
#pragma once

#include <string>

#include "game/task/GameScenes.h"
#include "tests/game/TaskProbe.h"
#include "ui/motion/MotionPool.h"

class CRecordingScenes : public IGameScenes {
public:
    explicit CRecordingScenes(TaskJournal& journal)
        : m_journal(journal)
    {
        m_previous = SetGameScenes(this);
    }
    ~CRecordingScenes() override { SetGameScenes(m_previous); }

    CTask* CreateStartupTask(CTask* parent, BOOL reentry) override
    {
        return Make(parent, reentry ? "menu" : "title", endStartup);
    }
    CTask* CreateLogoTask(CTask* parent) override { return Make(parent, "logo", true); }
    const CRuntimeClass* GetStartupViewClass() override { return startupView; }
    const CRuntimeClass* GetMainmapViewClass() override { return mainmapView; }
    const CRuntimeClass* GetEndingViewClass() override { return endingView; }
    void ResetAnimeArena() override { ++arenaResets; }
    void InitMapUnitPool() override
    {
        ++unitPoolStarts;
        GetMapUnitMotionPool().Init();
    }

    const CRuntimeClass* startupView = nullptr;
    const CRuntimeClass* mainmapView = nullptr;
    const CRuntimeClass* endingView = nullptr;
    bool endStartup = true;
    int arenaResets = 0;
    int unitPoolStarts = 0;

private:
    CTask* Make(CTask* parent, const std::string& name, bool endAtOnce)
    {
        auto* task = new CProbeTask(m_journal, name, parent);
        if (endAtOnce)
            task->onStep = [](CProbeTask& self) { self.End(1); };
        return task;
    }

    TaskJournal& m_journal;
    IGameScenes* m_previous = nullptr;
};
