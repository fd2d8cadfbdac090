// The texts the start-up screens share, by index.
#pragma once

#include "platform/win32/Types.h"

constexpr int kStartupTextCount = 54;

// The text of index 0..53; any other index gives the empty text.
LPCSTR GetStartupText(int index);
