// One list class per record family: each knows its element class and the
// world table it draws from, so filling it needs nothing but a test. Each
// family's predicates, keys and queries live with its class.
#pragma once

#include "world/lists/ForceList.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/lists/ReferenceLists.h"
#include "world/lists/UnitList.h"
