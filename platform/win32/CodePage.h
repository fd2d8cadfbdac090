// Text conversion between the code pages the programs use: code page 950
// (Traditional Chinese, the game's texts) and code page 936 (Simplified
// Chinese, the companion tool's texts), through UTF-16, and the mapping of
// traditional characters to simplified ones.
#pragma once

#include "platform/win32/Types.h"

using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;

constexpr UINT CP_ACP = 0;
constexpr UINT CP_GBK = 936;
constexpr UINT CP_BIG5 = 950;
constexpr DWORD LCMAP_SIMPLIFIED_CHINESE = 0x02000000;
// Chinese (PRC).
constexpr DWORD LOCALE_ZH_CN = 2052;

// Bytes of the code page (950 or 936; 0 is 950, the system's own) to UTF-16.
// A length of -1 takes the text with its terminating zero. An output size of 0
// answers the size needed. A byte sequence the code page does not define
// gives '?'. 0 when the output is too small or the code page is unknown.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int outSize);
// UTF-16 to the code page, the same way; a character the code page cannot
// hold becomes '?'.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR out, int outSize,
    LPCSTR defaultChar, BOOL* usedDefault);

// With LCMAP_SIMPLIFIED_CHINESE: code page 936 text with each traditional
// character replaced by its simplified variant (Unihan's kSimplifiedVariant),
// where code page 936 holds that variant; other characters are kept. Without
// it the text is copied. Lengths as above; the bytes written (with the
// terminating zero when the length was -1), 0 when the output is too small.
int LCMapStringA(DWORD locale, DWORD flags, LPCSTR text, int length, LPSTR out, int outSize);

// The traditional-to-simplified pairs, by traditional code point (built from
// the Unihan data when the program is built).
struct SimplifiedVariant {
    unsigned traditional;
    unsigned simplified;
};
const SimplifiedVariant* GetSimplifiedVariants(int* count);
