// The persons table is part of the world store.
#pragma once

#include "world/store/WorldStore.h"
