// Requests from outside to end the program: SIGTERM (the system shuts down,
// `kill`, `timeout`) and SIGINT (Ctrl+C in a terminal). The handler only
// notes which signal came; the application's message pump notices it and
// the program ends through its usual shutdown, asking nothing.
#pragma once

// Handles SIGTERM and SIGINT from now on, keeping the dispositions they had.
// Calls nest: only the outermost install and restore change anything.
void InstallStopSignalHandlers();
// Gives both signals back their earlier dispositions and forgets a noted signal.
void RestoreStopSignalHandlers();
// The number of the stop signal that came since the install, 0 when none.
int GetStopSignal();
// The exit code a run stopped by the noted signal ends with: 128 + its
// number, as the shell reports a program ended by it; 0 when none came.
int GetStopSignalExitCode();
