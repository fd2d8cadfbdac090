// The small global accessors that tasks and dialogs use to reach the
// application, its main window and frame, and the game's calendar.
#pragma once

class CMainFrame;
class CVornApp;
class CWnd;

// The running application object, or null.
CVornApp* GetGameApp();
// The application's main window; null without an application or window.
CWnd* GetMainWindow();
// The main window when it is the game's main frame, else null.
CMainFrame* GetMainFrame();

// The calendar of the game progress object.
int GetCurrentYear();
int GetCurrentMonth();
int GetCurrentDay();
// Days since the scenario's start.
int GetDaysPlayed();
