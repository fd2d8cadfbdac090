/*
 * Keeps input-method settings per window, and one composition text with its cursor that all
 * contexts share. The game first gets a context, made on the first request, and passes it to the
 * other calls, which look it up anew each time. The backend puts the composition in and the game
 * reads it out, while a composition window set by the game is passed on to the backend as the
 * text-input rectangle.
 */
#include "platform/win32/Ime.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/Backend.h"
#include "platform/win32/Caret.h"
#include "platform/win32/System.h"

namespace {

struct ImeContext {
    HWND owner;
    COMPOSITIONFORM form;
    BOOL open;
    DWORD conversion;
    DWORD sentence;
};

std::vector<ImeContext> g_contexts;
std::string g_composition;
int g_compositionCursor = 0;

// A context's handle is its window's handle: one context per window.
HIMC HandleOf(HWND h)
{
    return reinterpret_cast<HIMC>(h);
}

// The window is checked first, so a context stops being known once its window is gone. The pointer
// leads into the vector and must not be kept across a call that may add a context.
ImeContext* Find(HIMC context)
{
    HWND owner = reinterpret_cast<HWND>(context);
    if (!context || !sys::IsWindow(owner))
        return nullptr;
    for (ImeContext& c : g_contexts)
        if (c.owner == owner)
            return &c;
    return nullptr;
}

} // namespace

HIMC ImmGetContext(HWND h)
{
    if (!sys::IsWindow(h))
        return nullptr;
    // A window that already has a context keeps its form, open status and modes.
    if (!Find(HandleOf(h))) {
        const COMPOSITIONFORM none {CFS_DEFAULT, {-1, -1}, {0, 0, 0, 0}};
        g_contexts.push_back({h, none, FALSE, 0, 0});
    }
    return HandleOf(h);
}

BOOL ImmReleaseContext(HWND h, HIMC context)
{
    // Nothing is freed: the call just checks that the context belongs to the window, and the
    // settings last until the next ImmGetContext.
    return context && context == HandleOf(h) && Find(context) ? TRUE : FALSE;
}

BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form)
{
    ImeContext* c = Find(context);
    if (!c || !form)
        return FALSE;
    c->form = *form;
    // The area wins when a form carries both the area and a point style.
    if (form->dwStyle & CFS_RECT) {
        GetWindowBackend().SetTextInputRect(form->rcArea);
    } else if (form->dwStyle & (CFS_POINT | CFS_FORCE_POSITION)) {
        // Just the caret's size is used. A caret 2 wide and 16 high with the point (10, 20) gives
        // the rectangle 10, 20, 12, 36.
        RECT caret {0, 0, 1, 1};
        GetCaretRect(&caret);
        const POINT p = form->ptCurrentPos;
        GetWindowBackend().SetTextInputRect(
            {p.x, p.y, p.x + (caret.right - caret.left), p.y + (caret.bottom - caret.top)});
    }
    return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC context, COMPOSITIONFORM* form)
{
    const ImeContext* c = Find(context);
    if (!c || !form)
        return FALSE;
    *form = c->form;
    return TRUE;
}

LONG ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD length)
{
    if (!Find(context))
        return IMM_ERROR_GENERAL;
    // The cursor is the return value itself; buffer and length play no part.
    if (index == GCS_CURSORPOS)
        return g_compositionCursor;
    if (index != GCS_COMPSTR)
        return IMM_ERROR_NODATA;
    if (!buffer || length == 0)
        return static_cast<LONG>(g_composition.size());
    const size_t n = std::min<size_t>(length, g_composition.size());
    std::memcpy(buffer, g_composition.data(), n);
    return static_cast<LONG>(n);
}

BOOL ImmSetOpenStatus(HIMC context, BOOL open)
{
    ImeContext* c = Find(context);
    if (!c)
        return FALSE;
    c->open = open ? TRUE : FALSE;
    return TRUE;
}

BOOL ImmGetOpenStatus(HIMC context)
{
    const ImeContext* c = Find(context);
    return c ? c->open : FALSE;
}

BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence)
{
    const ImeContext* c = Find(context);
    if (!c)
        return FALSE;
    if (conversion)
        *conversion = c->conversion;
    if (sentence)
        *sentence = c->sentence;
    return TRUE;
}

BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence)
{
    ImeContext* c = Find(context);
    if (!c)
        return FALSE;
    c->conversion = conversion;
    c->sentence = sentence;
    return TRUE;
}

void SetImeCompositionString(const char* text, size_t length, int cursor)
{
    g_composition.assign(text ? text : "", text ? length : 0);
    // The clamp needs the new text's size, so the text is set first. For 4 bytes, a cursor of 9
    // becomes 4 and -1 becomes 0.
    g_compositionCursor = std::clamp(cursor, 0, static_cast<int>(g_composition.size()));
}

void ResetImeContexts()
{
    g_contexts.clear();
    g_composition.clear();
    g_compositionCursor = 0;
}
