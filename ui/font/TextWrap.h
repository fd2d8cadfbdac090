// Rewrapping a text to lines of a number of columns (a double-byte
// character takes two, a single-byte one one, an escape sequence none):
// carriage returns are dropped, line feeds kept, and a line feed goes in
// before a character that would pass the last column. Double-byte
// characters are never split.
#pragma once

#include "platform/mfc/String.h"

// A width of 0 or less only drops the carriage returns.
CString WrapTextToColumns(LPCSTR text, int columns);
