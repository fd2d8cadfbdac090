// The tool's own icon, its resource 128: a red seal with two crossed blades,
// drawn here rather than read from a file.
#pragma once

#include "platform/win32/Types.h"

constexpr int kToolIconResource = 128;
constexpr int kToolIconSide = 32;

// The icon, made on the first call and kept for the whole run.
HICON LoadToolIcon();
