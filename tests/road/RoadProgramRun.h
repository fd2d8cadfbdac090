// What every headless run of the whole program sets up before it starts and
// takes down after it ends, shared by the road, the trial road and the ending.
#pragma once

#include <string>
#include <vector>

#include "framework/file/MissingDataFiles.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "game/display/DisplayRequests.h"
#include "game/task/ModeTask.h"
#include "platform/win32/Backend.h"
#include "ui/message/MissingMessages.h"
#include "world/store/GameConfig.h"

// No game mode pending, nothing queued for display, and the settings of a
// quiet windowed run: no movies, music or sound. The caller sets its own
// flags on the settings it gets back.
inline CGameConfig& StartQuietProgramRun()
{
    RequestGameMode(-1);
    SetQueuedDisplay(0);
    CGameConfig& settings = GetGameConfig();
    settings.SetFullScreen(0);
    settings.SetPlayMovie(0);
    settings.SetPlayBGM(0);
    settings.SetPlaySound(0);
    return settings;
}

// The screen buffers, the window hook and the backend a run installed are
// released, and no game mode or display is left pending for the next run.
inline void EndProgramRun()
{
    FreeScreenBuffers();
    ShutdownWndHook();
    SetWindowBackend(nullptr);
    RequestGameMode(-1);
    SetQueuedDisplay(0);
}

// The data files a run found missing and the messages it asked for and did
// not find, as the road's results list them.
inline void CollectMissing(const CMissingDataFiles& files, const CMissingMessages& messages,
    std::vector<std::string>& missingFiles, std::vector<std::string>& missingMessages)
{
    for (const std::string& file : files.Files())
        missingFiles.push_back(file);
    for (const CMissingMessages::Entry& entry : messages.Messages())
        missingMessages.push_back(entry.bank + " " + std::to_string(entry.number));
}
