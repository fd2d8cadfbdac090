// The Windows scalar and structure types the game is written against, with
// the widths the game's data relies on (DWORD and LONG are 32 bits on every
// build; handle-sized and message-parameter types are pointer-sized).
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = int;
using UINT = unsigned int;
using BOOL = int;
using CHAR = char;
using UCHAR = unsigned char;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using HRESULT = LONG;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr int MAX_PATH = 260;

// Opaque handle types: distinct pointer types so that handles of different
// kinds cannot be mixed up silently.
#define VORN_DECLARE_HANDLE(name) \
    struct name##__ { int unused; }; \
    using name = name##__*
// Each use makes a struct of its own, so passing an HDC where an HWND is wanted does not compile.
// The structs only give the pointers a type: a handle may be a plain number and must not be
// dereferenced.
VORN_DECLARE_HANDLE(HWND);
VORN_DECLARE_HANDLE(HINSTANCE);
VORN_DECLARE_HANDLE(HKEY);
VORN_DECLARE_HANDLE(HDC);
VORN_DECLARE_HANDLE(HICON);
VORN_DECLARE_HANDLE(HCURSOR);
VORN_DECLARE_HANDLE(HMENU);
VORN_DECLARE_HANDLE(HFONT);
VORN_DECLARE_HANDLE(HBITMAP);
VORN_DECLARE_HANDLE(HBRUSH);
VORN_DECLARE_HANDLE(HIMC);
#undef VORN_DECLARE_HANDLE
using HANDLE = void*;
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;

// An inline variable and not constexpr, because reinterpret_cast is not allowed in a constant
// expression. The value is not null, so a null test does not catch it.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

// right and bottom lie just outside the area, as PtInRect tests it, so the width is right - left
// with nothing added.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// wDayOfWeek sits between the month and the day, which matters to a positional initialiser.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 only: 0x12345678 gives 0x1234, and the upper half of a 64-bit value is
// dropped.
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// hi is widened before the shift because a WORD is promoted to signed int, which cannot hold
// 0x8000 << 16. MAKELONG(0x5678, 0x1234) is 0x12345678.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
// Passes through the unsigned DWORD, so with 64-bit pointers MAKELPARAM(0xFFFF, 0xFFFF) is
// 0xFFFFFFFF and not -1.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
