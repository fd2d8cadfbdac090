// Files and folders as the game sees them: Windows-style paths in code page
// 950, mapped onto the POSIX file system.
#pragma once

#include <string>

#include "platform/win32/Types.h"

// Code page 950: a byte 0x81..0xFE starts a double-byte character whose
// second byte may be any of 0x40..0x7E, 0xA1..0xFE (0x5C '\' among them).
BOOL IsDBCSLeadByte(BYTE b);
// The same test for a named code page: code page 950 (and 0, the system's
// own, which is 950 here) as above; every other code page has no lead bytes.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE b);
// A byte that can follow a lead byte; anything else after a lead byte (a
// '/' or '\' among them) is read as a single byte of its own.
bool IsDBCSTrailByte(BYTE b);
// True when the bytes at text[i], text[i + 1] (len bytes in all) form one
// double-byte character.
bool IsDBCSPairAt(const char* text, size_t len, size_t i);

// Multibyte string order under code page 950: texts compare character by
// character, a double-byte character as its 16-bit value (lead byte high), so
// well-formed texts order as their bytes do. A lead byte at a text's very end
// ends the text. Answers -1, 0 or 1.
int _mbscmp(const unsigned char* a, const unsigned char* b);
inline int _mbscmp(const char* a, const char* b)
{
    return _mbscmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b));
}

// Turns a game path into a POSIX path: a leading drive letter ("C:") is
// dropped, every '\' or '/' that is not the second byte of a double-byte
// character becomes '/', and each component that does not exist with its
// exact spelling is looked up case-insensitively (ASCII letters only) in its
// folder. Components that exist in no spelling are kept as given, so a path
// of a file about to be created maps as well.
std::string MapWindowsPath(const char* path);
// The first step of MapWindowsPath alone: the drive letter dropped and the
// separators turned, nothing looked up. A reader that opens this spelling
// first needs MapWindowsPath only when it fails.
std::string SpellWindowsPath(const char* path);

// Told of every file the game's loaders fail to open for reading, by the name
// the loader asked for; a check of the data folder installs one.
class IFileOpenObserver {
public:
    virtual ~IFileOpenObserver() = default;
    virtual void OnOpenFailed(const char* path) = 0;
};
// Answers the observer it replaces (null: none).
IFileOpenObserver* SetFileOpenObserver(IFileOpenObserver* observer);
// Called by the file layers when an open for reading fails.
void ReportFileOpenFailure(const char* path);

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
using PULARGE_INTEGER = ULARGE_INTEGER*;

// Free space of the file system that holds the folder (statvfs). Any output
// pointer may be null. FALSE when the folder cannot be examined.
BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeBytesAvailableToCaller, PULARGE_INTEGER totalBytes,
    PULARGE_INTEGER totalFreeBytes);

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

DWORD GetFileAttributesA(LPCSTR path);
// TRUE when the folder was made; FALSE when it exists already or cannot be made.
BOOL CreateDirectoryA(LPCSTR path, void* securityAttributes);
BOOL DeleteFileA(LPCSTR path);

// The running program's file (module null; no other module is known): its
// full path as the system gives it, cut to size - 1 bytes and terminated.
// The length copied; 0 when it cannot be found or there is no room.
DWORD GetModuleFileNameA(HMODULE module, LPSTR name, DWORD size);

// Writes a file so that the old one survives any failure: the bytes go to a
// temporary file in the same folder, are flushed to disk, and only then is
// the temporary renamed over the target. Every file the game writes (saves,
// registered officers, edit data, settings) goes through it.
class CAtomicFileWriter {
public:
    CAtomicFileWriter() = default;
    ~CAtomicFileWriter(); // an uncommitted file is thrown away
    CAtomicFileWriter(const CAtomicFileWriter&) = delete;
    CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

    // posixPath is the final name. false when the temporary cannot be made.
    bool Open(const std::string& posixPath);
    // false (and the writer failed for good) when not all bytes were written.
    bool Write(const void* data, size_t size);
    // Flushes, closes and renames over the target; false leaves the old file as it was.
    bool Commit();
    // Drops the temporary; the target is untouched.
    void Abort();
    bool IsOpen() const { return m_fd >= 0; }

    // Test hook: the write that would take the total past this many bytes fails.
    static void SetWriteLimitForTesting(long long bytes);

private:
    int m_fd = -1;
    bool m_failed = false;
    long long m_written = 0;
    std::string m_target;
    std::string m_temporary;
};

// One-call form: the whole file at once. false when anything failed.
bool WriteFileAtomically(const std::string& posixPath, const void* data, size_t size);
