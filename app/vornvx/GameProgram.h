// The game program's whole run on a real window. main() hands it its SDL
// backend; the tests that play the program hand it theirs, so that both run
// the same start-up, play and shutdown.
#pragma once

class CSdlBackend;

// Installs the backend and the answers through which the subsystems reach
// one another, runs the application until it ends and answers its exit code.
// Why the window could not be opened goes to standard error.
int RunGameProgram(CSdlBackend& backend);
