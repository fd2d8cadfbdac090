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
#include <cstring>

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
    // Inline: every field of every record passes through these.
    const BYTE* TakeForRead(size_t n)
    {
        if (m_overrun || n > Remaining()) {
            m_overrun = true;
            return nullptr;
        }
        const BYTE* p = m_pos;
        m_pos += n;
        return p;
    }
    BYTE* TakeForWrite(size_t n)
    {
        if (!m_writable || m_overrun || n > Remaining()) {
            m_overrun = true;
            return nullptr;
        }
        BYTE* p = m_pos;
        m_pos += n;
        return p;
    }

private:
    BYTE* m_begin = nullptr;
    BYTE* m_pos = nullptr;
    BYTE* m_end = nullptr;
    bool m_writable = false;
    bool m_overrun = false;
};

inline BYTE ReadByte(ByteCursor& cursor)
{
    const BYTE* p = cursor.TakeForRead(1);
    return p ? p[0] : 0;
}
inline WORD ReadUInt16(ByteCursor& cursor)
{
    const BYTE* p = cursor.TakeForRead(2);
    return p ? static_cast<WORD>(p[0] | (p[1] << 8)) : 0;
}
inline DWORD ReadUInt32(ByteCursor& cursor)
{
    const BYTE* p = cursor.TakeForRead(4);
    return p ? static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16)
            | (static_cast<DWORD>(p[3]) << 24)
             : 0;
}
// Copies n bytes into buffer (nothing for n <= 0).
void ReadBytes(ByteCursor& cursor, void* buffer, int n);

inline void WriteByte(ByteCursor& cursor, DWORD value)
{
    if (BYTE* p = cursor.TakeForWrite(1))
        p[0] = static_cast<BYTE>(value);
}
inline void WriteUInt16(ByteCursor& cursor, DWORD value)
{
    if (BYTE* p = cursor.TakeForWrite(2)) {
        p[0] = static_cast<BYTE>(value);
        p[1] = static_cast<BYTE>(value >> 8);
    }
}
inline void WriteUInt32(ByteCursor& cursor, DWORD value)
{
    if (BYTE* p = cursor.TakeForWrite(4)) {
        p[0] = static_cast<BYTE>(value);
        p[1] = static_cast<BYTE>(value >> 8);
        p[2] = static_cast<BYTE>(value >> 16);
        p[3] = static_cast<BYTE>(value >> 24);
    }
}
// Copies n bytes from buffer (nothing for n <= 0).
void WriteBytes(ByteCursor& cursor, const void* buffer, int n);

// Reads the fields of one record from bytes taken from a cursor as a whole
// (TakeForRead of the record's size): the record's bounds were checked once,
// so no field is checked again. The loaders of the large tables read through
// it; a record the body cuts short is refused as a whole.
class RecordReader {
public:
    explicit RecordReader(const BYTE* bytes)
        : m_pos(bytes)
    {
    }
    BYTE Byte() { return *m_pos++; }
    WORD UInt16()
    {
        const WORD v = static_cast<WORD>(m_pos[0] | (m_pos[1] << 8));
        m_pos += 2;
        return v;
    }
    DWORD UInt32()
    {
        const DWORD v = static_cast<DWORD>(m_pos[0]) | (static_cast<DWORD>(m_pos[1]) << 8)
            | (static_cast<DWORD>(m_pos[2]) << 16) | (static_cast<DWORD>(m_pos[3]) << 24);
        m_pos += 4;
        return v;
    }
    void Bytes(void* buffer, size_t n)
    {
        std::memcpy(buffer, m_pos, n);
        m_pos += n;
    }
    void Skip(size_t n) { m_pos += n; }

private:
    const BYTE* m_pos;
};

// Writes the fields of one record into bytes taken from a cursor as a whole
// (TakeForWrite of the record's size), the counterpart of RecordReader.
class RecordWriter {
public:
    explicit RecordWriter(BYTE* bytes)
        : m_pos(bytes)
    {
    }
    void Byte(DWORD value) { *m_pos++ = static_cast<BYTE>(value); }
    void UInt16(DWORD value)
    {
        m_pos[0] = static_cast<BYTE>(value);
        m_pos[1] = static_cast<BYTE>(value >> 8);
        m_pos += 2;
    }
    void UInt32(DWORD value)
    {
        m_pos[0] = static_cast<BYTE>(value);
        m_pos[1] = static_cast<BYTE>(value >> 8);
        m_pos[2] = static_cast<BYTE>(value >> 16);
        m_pos[3] = static_cast<BYTE>(value >> 24);
        m_pos += 4;
    }
    void Bytes(const void* buffer, size_t n)
    {
        std::memcpy(m_pos, buffer, n);
        m_pos += n;
    }

private:
    BYTE* m_pos;
};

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
