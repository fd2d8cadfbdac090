// The reference tables (tactics, formations, items, ranks, official titles,
// state titles, stratagems) and the user item texts are part of the world
// store.
#pragma once

#include "world/store/WorldStore.h"
