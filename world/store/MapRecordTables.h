// The tables of units, buildings, cities and fixed-building kinds are part
// of the world store.
#pragma once

#include "world/store/WorldStore.h"
