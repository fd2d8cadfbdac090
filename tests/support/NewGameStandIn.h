// A new game without the start-up screens, for the tests below them that
// need a started game: the lowest-numbered scenario of the data folder with
// its first force as the only player force.
#pragma once

#include "game/task/GameSceneStandIns.h"
#include "game/task/GameScenes.h"
#include "game/task/Task.h"
#include "platform/win32/FileSystem.h"
#include "world/records/ForceData.h"
#include "world/store/FileNames.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

// Scenario numbers the data folder may hold ("D_Sce001.R7" .. "D_Sce020.R7").
constexpr int kDataFolderScenarioCount = 20;

// The lowest scenario number whose file is in the data folder, or -1.
inline int FindFirstScenarioNumber()
{
    for (int n = 0; n < kDataFolderScenarioCount; ++n) {
        const DWORD attributes = GetFileAttributesA(ScenarioFileName(n));
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return n;
    }
    return -1;
}

// Makes the first valid main force of the loaded world the only player
// force (player number 0); false when the world has none.
inline bool MakeFirstForceThePlayer()
{
    CForceData* first = nullptr;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || !force->IsMainForce())
            continue;
        if (force->IsPlayerCorps())
            force->SetPlayerControlled(false);
        if (!first)
            first = force;
    }
    if (!first)
        return false;
    first->SetPlayerControlled(true);
    first->SetPlayerNumber(0);
    return true;
}

// Loads the first scenario and chooses its first force; without a scenario
// it refuses to start (the flow then goes on to the next mode).
class CNewGameStandInTask : public CSubTask {
public:
    explicit CNewGameStandInTask(CTask* parent)
        : CSubTask(parent)
    {
    }
    int Start() override
    {
        const int scenario = FindFirstScenarioNumber();
        return scenario >= 0 && NewGameFromScenario(scenario) && MakeFirstForceThePlayer() ? 1 : 0;
    }
    void Step() override { SetNext(GetParent(), FALSE); }
};

// The shell's stand-in scenes whose start-up starts that new game.
class CNewGameStandInScenes : public CStandInScenes {
public:
    CTask* CreateStartupTask(CTask* parent, BOOL) override { return new CNewGameStandInTask(parent); }
};

// Installs them for as long as it lives.
class ScopedNewGameStandIn {
public:
    ScopedNewGameStandIn() { m_previous = SetGameScenes(&m_scenes); }
    ~ScopedNewGameStandIn() { SetGameScenes(m_previous); }
    ScopedNewGameStandIn(const ScopedNewGameStandIn&) = delete;
    ScopedNewGameStandIn& operator=(const ScopedNewGameStandIn&) = delete;

private:
    CNewGameStandInScenes m_scenes;
    IGameScenes* m_previous = nullptr;
};
