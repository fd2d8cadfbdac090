// The input-method calls of the game and the composition messages.
//
// The input method itself is the desktop's (reached through the backend):
// it composes characters while text input runs (platform/win32/Caret.h) and
// commits them as WM_CHAR in code page 950. While it composes, the backend
// posts the composition messages to the real window: WM_IME_STARTCOMPOSITION,
// WM_IME_COMPOSITION with GCS_COMPSTR | GCS_CURSORPOS (the text and cursor
// are read with ImmGetCompositionString) and WM_IME_ENDCOMPOSITION. A
// composition that is committed ends before the committed characters arrive.
//
// A context belongs to a live system window and keeps what the game sets on
// it: the composition form (its place becomes the backend's text-input
// rectangle), the open status and the conversion and sentence modes (kept
// only: the desktop's input method chooses its own modes).
#pragma once

#include <cstddef>

#include "platform/win32/Window.h"

constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;

// What a WM_IME_COMPOSITION says has changed, and what ImmGetCompositionString reads.
constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_CURSORPOS = 0x0080;

constexpr LONG IMM_ERROR_NODATA = -1;
constexpr LONG IMM_ERROR_GENERAL = -2;

// Composition-form styles.
constexpr DWORD CFS_DEFAULT = 0x0000;
constexpr DWORD CFS_RECT = 0x0001;
constexpr DWORD CFS_POINT = 0x0002;
constexpr DWORD CFS_FORCE_POSITION = 0x0020;

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos; // client coordinates of the context's window
    RECT rcArea;
};

// The context of a live system window; null for any other window.
HIMC ImmGetContext(HWND h);
BOOL ImmReleaseContext(HWND h, HIMC context);
// A point form (CFS_POINT, CFS_FORCE_POSITION) becomes the text-input
// rectangle at that point with the caret's size; CFS_RECT gives the area
// itself; the default form is kept only.
BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form);
BOOL ImmGetCompositionWindow(HIMC context, COMPOSITIONFORM* form);
// GCS_COMPSTR: the composition's bytes (code page 950) copied into the
// buffer, at most `length` of them, not terminated; without a buffer (or with
// length 0) the byte count it needs. GCS_CURSORPOS: the cursor as a byte
// offset into that text. IMM_ERROR_GENERAL for an unknown context,
// IMM_ERROR_NODATA for any other index.
LONG ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD length);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
BOOL ImmGetOpenStatus(HIMC context);
BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence);
BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence);

// Backends: the composition the input method shows now (code page 950 bytes,
// the cursor a byte offset into them); an empty text when none is shown.
void SetImeCompositionString(const char* text, size_t length, int cursor);
// Forgets every context and the composition (the system is reset).
void ResetImeContexts();
