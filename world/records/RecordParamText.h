// The common text forms of record parameters.
#pragma once

#include "platform/mfc/String.h"

// A number column: "%d" for 0 or more, -1 the width in "-", -3 the width in
// "*", anything else (-2) the empty text.
void FormatParamNumber(CString& text, int value, int width);
// A mark column: "○" when the value is not 0.
void FormatParamMark(CString& text, int value);
// A text column shown hidden: half the width in "＊".
void FormatParamHidden(CString& text, int width);
// Wraps the text in the text engine's colour escape (1 or 4) and its reset.
void AppendColoured(CString& text, const char* value, int colour);
