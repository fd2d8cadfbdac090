// Whether a file is there, asked as a directory search, so the path's name
// part may hold wildcards ("*" and "?"): the new-officer registry's imports
// look for their files this way, the main menu for any save.
#pragma once

#include "platform/win32/Types.h"

// True when a directory search finds a file matching the path.
bool FileExists(LPCSTR path);
// True when the save folder holds a file of a save slot's name pattern.
bool AnySaveSlotFileExists();
