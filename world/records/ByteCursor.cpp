/*
 * Holds the cursor's constructors and block transfers, with helpers for paths and scratch texts.
 * Block transfers claim their bytes through the cursor first, so bounds are checked in one place.
 */
#include "world/records/ByteCursor.h"

#include <cstring>

#include "platform/win32/FileSystem.h"

ByteCursor::ByteCursor(void* body, size_t size)
    : m_begin(static_cast<BYTE*>(body)), m_pos(m_begin), m_end(body ? m_begin + size : nullptr), m_writable(true)
{
}

// The const is cast away only to share the fields; m_writable makes TakeForWrite refuse.
ByteCursor::ByteCursor(const void* body, size_t size)
    : m_begin(const_cast<BYTE*>(static_cast<const BYTE*>(body))),
      m_pos(m_begin),
      m_end(body ? m_begin + size : nullptr),
      m_writable(false)
{
}

bool ByteCursor::Skip(size_t n) { return TakeForRead(n) != nullptr; }

void ReadBytes(ByteCursor& cursor, void* buffer, int n)
{
    if (n <= 0)
        return;
    const BYTE* p = cursor.TakeForRead(static_cast<size_t>(n));
    if (p)
        std::memcpy(buffer, p, static_cast<size_t>(n));
    else
        std::memset(buffer, 0, static_cast<size_t>(n));
}

void WriteBytes(ByteCursor& cursor, const void* buffer, int n)
{
    if (n <= 0)
        return;
    if (BYTE* p = cursor.TakeForWrite(static_cast<size_t>(n)))
        std::memcpy(p, buffer, static_cast<size_t>(n));
}

void AppendPathSlash(char* path, size_t capacity)
{
    if (!path)
        return;
    const size_t len = strnlen(path, capacity);
    // Needs room for the slash and the terminator: with capacity 260, length 258 still fits and
    // 259 is left unchanged.
    if (len == 0 || len + 2 > capacity)
        return;
    // Find whether the last character is a single byte (a separator can only be that).
    size_t i = 0;
    size_t last = 0;
    while (i < len) {
        last = i;
        // Walking from the start is needed because a double-byte character's second byte can equal
        // a backslash.
        i += IsDBCSPairAt(path, len, i) ? 2 : 1;
    }
    const bool lastIsSingle = last == len - 1;
    if (lastIsSingle && (path[len - 1] == '/' || path[len - 1] == '\\'))
        return;
    path[len] = '/';
    path[len + 1] = '\0';
}

void ToBackslashPath(char* path)
{
    if (!path)
        return;
    for (char* p = path; *p; ++p)
        if (*p == '/')
            *p = '\\';
}

namespace {
char g_tempStrings[10][kTempStringSize];
int g_tempIndex = 0;
}  // namespace

char* GetTempStringBuffer()
{
    // The index moves before use, so the first call hands out slot 1 and the tenth slot 0.
    g_tempIndex = (g_tempIndex + 1) % 10;
    g_tempStrings[g_tempIndex][0] = '\0';
    return g_tempStrings[g_tempIndex];
}
