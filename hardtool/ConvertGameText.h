// The game's texts are Traditional Chinese in code page 950; the tool shows
// Simplified Chinese in code page 936.
#pragma once

// Converts a zero-terminated game text in place: code page 950 to code page
// 936, then each traditional character to its simplified form. The result is
// never longer than the text; a byte sequence code page 950 does not define
// becomes '?'.
void ConvertGameText(char* text);
