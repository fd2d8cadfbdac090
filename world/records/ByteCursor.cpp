#include "world/records/ByteCursor.h"

#include <cstring>

#include "platform/win32/FileSystem.h"

ByteCursor::ByteCursor(void* body, size_t size)
    : m_begin(static_cast<BYTE*>(body)), m_pos(m_begin), m_end(body ? m_begin + size : nullptr), m_writable(true)
{
}

ByteCursor::ByteCursor(const void* body, size_t size)
    : m_begin(const_cast<BYTE*>(static_cast<const BYTE*>(body))),
      m_pos(m_begin),
      m_end(body ? m_begin + size : nullptr),
      m_writable(false)
{
}

const BYTE* ByteCursor::TakeForRead(size_t n)
{
    if (m_overrun || n > Remaining()) {
        m_overrun = true;
        return nullptr;
    }
    const BYTE* p = m_pos;
    m_pos += n;
    return p;
}

BYTE* ByteCursor::TakeForWrite(size_t n)
{
    if (!m_writable || m_overrun || n > Remaining()) {
        m_overrun = true;
        return nullptr;
    }
    BYTE* p = m_pos;
    m_pos += n;
    return p;
}

bool ByteCursor::Skip(size_t n) { return TakeForRead(n) != nullptr; }

BYTE ReadByte(ByteCursor& cursor)
{
    const BYTE* p = cursor.TakeForRead(1);
    return p ? p[0] : 0;
}

WORD ReadUInt16(ByteCursor& cursor)
{
    const BYTE* p = cursor.TakeForRead(2);
    return p ? static_cast<WORD>(p[0] | (p[1] << 8)) : 0;
}

DWORD ReadUInt32(ByteCursor& cursor)
{
    const BYTE* p = cursor.TakeForRead(4);
    return p ? static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
                   (static_cast<DWORD>(p[3]) << 24)
             : 0;
}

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

void WriteByte(ByteCursor& cursor, DWORD value)
{
    if (BYTE* p = cursor.TakeForWrite(1))
        p[0] = static_cast<BYTE>(value);
}

void WriteUInt16(ByteCursor& cursor, DWORD value)
{
    if (BYTE* p = cursor.TakeForWrite(2)) {
        p[0] = static_cast<BYTE>(value);
        p[1] = static_cast<BYTE>(value >> 8);
    }
}

void WriteUInt32(ByteCursor& cursor, DWORD value)
{
    if (BYTE* p = cursor.TakeForWrite(4)) {
        p[0] = static_cast<BYTE>(value);
        p[1] = static_cast<BYTE>(value >> 8);
        p[2] = static_cast<BYTE>(value >> 16);
        p[3] = static_cast<BYTE>(value >> 24);
    }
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
    if (len == 0 || len + 2 > capacity)
        return;
    // Find whether the last character is a single byte (a separator can only be that).
    size_t i = 0;
    size_t last = 0;
    while (i < len) {
        last = i;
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
    g_tempIndex = (g_tempIndex + 1) % 10;
    g_tempStrings[g_tempIndex][0] = '\0';
    return g_tempStrings[g_tempIndex];
}
