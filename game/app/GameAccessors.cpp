/*
 * Answers where the application's windows are and what the calendar says by asking the application
 * object and the game progress object anew on each call, so no copy here can go stale.
 */
#include "game/app/GameAccessors.h"

#include "game/app/MainFrame.h"
#include "platform/mfc/WinApp.h"
#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

CWnd* GetMainWindow()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

CMainFrame* GetMainFrame()
{
    return DynamicDowncast<CMainFrame>(GetMainWindow());
}

int GetCurrentYear()
{
    return GetGameProgress().GetYear();
}

int GetCurrentMonth()
{
    return GetGameProgress().GetMonth();
}

int GetCurrentDay()
{
    return GetGameProgress().GetDay();
}

int GetDaysPlayed()
{
    return GetGameProgress().GetDaysSinceStart();
}
