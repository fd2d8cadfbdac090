/*
 * Defines the run-time class data through which CTurnMapProbeView can be created dynamically.
 */
#include "tests/game/TurnWorld.h"

IMPLEMENT_DYNCREATE(CTurnMapProbeView, CVOWindow)
