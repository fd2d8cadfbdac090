// Little-endian reads and writes at a moving cursor: every serialised record
// (scenario, save and side-file bodies) goes through these.
//
// A cursor knows the end of its body. A read or write that would pass the end
// does not touch memory outside the body: a read answers 0 (and fills a
// buffer with zeros), a write is dropped, the cursor stays where it was and is
// marked overrun. A loader checks Overrun() once at the end of a body and
// refuses the whole body when it is set.
#pragma once

#include <cstddef>

#include "platform/win32/Types.h"

class ByteCursor {
public:
    ByteCursor() = default;
    // A cursor for writing (and reading) a body of size bytes.
    ByteCursor(void* body, size_t size);
    // A cursor for reading only; writes through it are refused as overruns.
    ByteCursor(const void* body, size_t size);

    const BYTE* Position() const { return m_pos; }
    size_t Remaining() const { return static_cast<size_t>(m_end - m_pos); }
    size_t Offset() const { return static_cast<size_t>(m_pos - m_begin); }
    bool Overrun() const { return m_overrun; }
    bool IsNull() const { return m_begin == nullptr; }

    // Moves on by n bytes (skipping a field); an overrun when fewer remain.
    bool Skip(size_t n);

    // For the helpers: the next n bytes to read or write, or null (and
    // the cursor marked overrun) when they are not all inside the body.
    const BYTE* TakeForRead(size_t n);
    BYTE* TakeForWrite(size_t n);

private:
    BYTE* m_begin = nullptr;
    BYTE* m_pos = nullptr;
    BYTE* m_end = nullptr;
    bool m_writable = false;
    bool m_overrun = false;
};

BYTE ReadByte(ByteCursor& cursor);
WORD ReadUInt16(ByteCursor& cursor);
DWORD ReadUInt32(ByteCursor& cursor);
// Copies n bytes into buffer (nothing for n <= 0).
void ReadBytes(ByteCursor& cursor, void* buffer, int n);

void WriteByte(ByteCursor& cursor, DWORD value);
void WriteUInt16(ByteCursor& cursor, DWORD value);
void WriteUInt32(ByteCursor& cursor, DWORD value);
// Copies n bytes from buffer (nothing for n <= 0).
void WriteBytes(ByteCursor& cursor, const void* buffer, int n);

// Path helpers. Folder levels are joined with '/'; before a file name is
// appended the folder is turned into backslash form.
// Appends "/" unless the path already ends with "/" or "\" (a trailing
// second byte of a double-byte character is not a separator). An empty
// path stays empty.
void AppendPathSlash(char* path, size_t capacity);
// Replaces every "/" by "\".
void ToBackslashPath(char* path);

constexpr int kTempStringSize = 260;
// The next of ten rotating 260-byte scratch texts, emptied. A text stays
// intact until ten further calls; callers copy what they keep.
char* GetTempStringBuffer();
