#include "game/task/GameSceneStandIns.h"

#include "platform/win32/FileSystem.h"
#include "world/records/ForceData.h"
#include "world/store/FileNames.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

int FindFirstScenarioNumber()
{
    for (int n = 0; n < kDataFolderScenarioCount; ++n) {
        const DWORD attributes = GetFileAttributesA(ScenarioFileName(n));
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return n;
    }
    return -1;
}

bool MakeFirstForceThePlayer()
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

int CNewGameStandInTask::Start()
{
    const int scenario = FindFirstScenarioNumber();
    return scenario >= 0 && NewGameFromScenario(scenario) && MakeFirstForceThePlayer() ? 1 : 0;
}

void CNewGameStandInTask::Step()
{
    SetNext(GetParent(), FALSE);
}

CLogoStandInTask::CLogoStandInTask(CTask* parent)
    : CTask(parent)
{
}

void CLogoStandInTask::Step()
{
    SetNext(GetParent(), FALSE);
}
