// The front: the demo world with pairs of field units of two computer
// forces at war (2 and 3), each unit engaged and on an attack order against
// the unit on the next square, so that every execution phase fights unit
// against unit, with duels and support tactics. Test data, written into a
// copy of the data folder: the demo data itself stays as it is.
#pragma once

#include "tests/support/ScenarioBuilder.h"

ScenarioBuilder MakeFrontScenario();
