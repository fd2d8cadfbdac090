// The class library's binary file and its exception, as far as the game's
// loaders use them. Names are game paths (backslashes, code page 950), mapped
// with MapWindowsPath.
//
// A file opened for reading only is read straight from the system. A file
// opened with write access is kept as an image in memory and written back
// through CAtomicFileWriter when it is closed, so a failed or interrupted
// write never leaves a half-written file behind: the old file survives
// whole. The sharing flags have no counterpart here and are accepted as given.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class CFileException : public CObject {
    DECLARE_DYNAMIC(CFileException)
public:
    enum Cause {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr)
        : m_cause(cause)
        , m_lOsError(osError)
        , m_strFileName(fileName)
    {
    }

    // The cause that matches a system error number.
    static int OsErrorToException(LONG osError);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the cause in *error when given; raises nothing.
    BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    BOOL IsOpen() const { return m_fd >= 0 || m_image; }

    // The bytes read: fewer at the end of the file, 0 at its end.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // The new position from the start; a position before the start raises badSeek.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual void Flush() { }
    // Closes the file; a written file replaces the old one now. Raises the
    // file exception when that fails (the old file is then kept).
    virtual void Close();
    // Closes without raising; a written file is thrown away.
    virtual void Abort();

    const CString& GetFilePath() const { return m_path; }

protected:
    // The close that the destructor makes: a written file is kept unless an
    // exception is on its way through (then the old file stays).
    void CloseOnDestruction();

private:
    void Fail(int cause, LONG osError = -1) const;

    int m_fd = -1; // a file open for reading only
    bool m_image = false; // a file open with write access, kept in m_bytes
    bool m_readable = false;
    bool m_writable = false;
    bool m_failed = false; // a write failed: the image is never committed
    bool m_dirty = false; // the image differs from the file on disc
    std::vector<BYTE> m_bytes;
    ULONGLONG m_position = 0;
    int m_exceptionsAtOpen = 0;
    CString m_path; // the name as given
    std::string m_posixPath;
};
