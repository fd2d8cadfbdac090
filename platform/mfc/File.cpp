/*
 * Carries out binary file access in two ways, chosen by Open. A read-only file keeps a system
 * descriptor, which also holds its position; a file with write access is a byte vector with its
 * position in m_position. Read, Seek, GetLength and GetPosition branch on m_image to pick the
 * side. Write changes only the vector and marks it dirty, and Close hands the bytes to
 * WriteFileAtomically. Open reports failure by its result, the later operations by throwing
 * through Fail.
 */
#include "platform/mfc/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <new>

#include "platform/win32/FileSystem.h"

IMPLEMENT_DYNAMIC(CFileException, CObject)
IMPLEMENT_DYNAMIC(CFile, CObject)

int CFileException::OsErrorToException(LONG osError)
{
    switch (osError) {
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    case EIO:
        return hardIO;
    // lseek answers EINVAL for an impossible position, hence the seek cause; EINVAL from another
    // call gets the same one.
    case EINVAL:
        return badSeek;
    default:
        return genericException;
    }
}

namespace {

// Replaces bytes with the whole content of the file. On false osError holds the reason, and bytes
// may hold the part read before the error.
bool ReadWholeFile(const std::string& path, std::vector<BYTE>& bytes, int& osError)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        osError = errno;
        return false;
    }
    bytes.clear();
    BYTE chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Saved before close, which may change errno.
            osError = errno;
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        // Short reads are fine, since only 0 ends the loop: 70000 bytes may arrive as 65536, then
        // 4464, then 0.
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return true;
}

// A path that cannot be examined counts as no folder, so the open that follows reports the real
// error.
bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

CFile::~CFile()
{
    CloseOnDestruction();
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error)
{
    // The error number arrives by value, so the report made first cannot change what the caller
    // gets.
    auto fail = [&](int cause, LONG osError) {
        if ((openFlags & 3) == modeRead)
            ReportFileOpenFailure(fileName);
        if (error) {
            error->m_cause = cause;
            error->m_lOsError = osError;
            error->m_strFileName = fileName;
        }
        return FALSE;
    };
    // Reopening drops an image still open without writing it.
    if (IsOpen())
        Abort();
    if (!fileName || !*fileName)
        return fail(CFileException::badPath, -1);

    const std::string path = MapWindowsPath(fileName);
    // The system lets a folder be opened for reading, so it has to be refused here.
    if (IsFolder(path))
        return fail(CFileException::accessDenied, EISDIR);
    const UINT access = openFlags & 3;
    // Set before the file is known to open; after a failure IsOpen still answers FALSE, because
    // m_fd and m_image are set last.
    m_path = fileName;
    m_posixPath = path;
    m_position = 0;
    m_failed = false;
    m_dirty = false;

    if (access == modeRead) {
        if (openFlags & modeCreate) {
            // A file created for reading is an empty file that exists from now on.
            if (!WriteFileAtomically(path, nullptr, 0))
                return fail(CFileException::accessDenied, errno);
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return fail(CFileException::OsErrorToException(errno), errno);
        m_fd = fd;
        m_readable = true;
        m_writable = false;
        return TRUE;
    }

    // Write access: the file is an image in memory until it is closed.
    m_bytes.clear();
    // The old bytes are loaded unless the file is created afresh: modeCreate alone starts empty,
    // modeCreate with modeNoTruncate keeps the content.
    const bool truncate = (openFlags & modeCreate) && !(openFlags & modeNoTruncate);
    if (!truncate) {
        int osError = 0;
        if (!ReadWholeFile(path, m_bytes, osError)) {
            // A missing file is acceptable only when it may be created; other errors fail even
            // then.
            if (!(openFlags & modeCreate) || osError != ENOENT)
                return fail(CFileException::OsErrorToException(osError), osError);
            m_bytes.clear();
        }
    }
    // Creating must be possible: the folder has to exist and take new files.
    if (openFlags & modeCreate) {
        // Tried now so that the caller hears of it from Open and not after all the writing.
        // Aborting the probe gives up the trial write.
        CAtomicFileWriter probe;
        if (!probe.Open(path))
            return fail(CFileException::OsErrorToException(errno), errno);
        probe.Abort();
        m_dirty = true; // a created file exists after closing even when nothing is written
    }
    m_image = true;
    m_readable = access == modeReadWrite;
    m_writable = true;
    // Kept for comparison in CloseOnDestruction. A file opened while an exception is already
    // unwinding starts at 1, and closing at 1 still commits.
    m_exceptionsAtOpen = std::uncaught_exceptions();
    return TRUE;
}

// Throws in every case, so the checks that call it need no return afterwards.
void CFile::Fail(int cause, LONG osError) const
{
    throw CFileException(cause, osError, m_path);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!IsOpen())
        Fail(CFileException::invalidFile);
    // Comes before the access test: reading 0 bytes from a write-only file gives 0 and no
    // exception.
    if (count == 0)
        return 0;
    if (!m_readable)
        Fail(CFileException::accessDenied);
    if (m_image) {
        // Seek may leave the position past the end; this test also keeps the unsigned subtraction
        // below from wrapping.
        if (m_position >= m_bytes.size())
            return 0;
        const ULONGLONG left = m_bytes.size() - m_position;
        // With 10 bytes, position 8 and count 4, left is 2, so 2 bytes are copied and the position
        // becomes 10.
        const UINT n = left < count ? static_cast<UINT>(left) : count;
        std::copy_n(m_bytes.data() + m_position, n, static_cast<BYTE*>(buffer));
        m_position += n;
        return n;
    }
    UINT total = 0;
    // The system may deliver less than asked, so reading goes on until count is reached or the
    // file ends.
    while (total < count) {
        const ssize_t got = ::read(m_fd, static_cast<BYTE*>(buffer) + total, count - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Fail(CFileException::OsErrorToException(errno), errno);
        if (got == 0)
            break;
        total += static_cast<UINT>(got);
    }
    return total;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (!IsOpen())
        Fail(CFileException::invalidFile);
    if (count == 0)
        return;
    if (!m_writable)
        Fail(CFileException::accessDenied);
    try {
        const ULONGLONG end = m_position + count;
        // Growing fills any gap with zeros: size 4, position 10 and count 2 give size 12, with
        // bytes 4 to 9 zero.
        if (end > m_bytes.size())
            m_bytes.resize(static_cast<size_t>(end));
        std::copy_n(static_cast<const BYTE*>(buffer), count, m_bytes.data() + m_position);
        m_position = end;
        m_dirty = true;
    } catch (const std::bad_alloc&) {
        // Stays set until the next Open, so Close discards the image even if later writes succeed.
        m_failed = true;
        Fail(CFileException::diskFull);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (!IsOpen())
        Fail(CFileException::invalidFile);
    LONGLONG base = 0;
    if (from == current)
        base = static_cast<LONGLONG>(GetPosition());
    else if (from == end)
        base = static_cast<LONGLONG>(GetLength());
    else if (from != begin)
        Fail(CFileException::badSeek);
    // Both sides work with a position from the start: offset -4 from the end of 100 bytes gives
    // 96. A target past the end is allowed, and the image grows only when written.
    const LONGLONG target = base + offset;
    if (target < 0)
        Fail(CFileException::badSeek);
    if (m_image) {
        m_position = static_cast<ULONGLONG>(target);
        return m_position;
    }
    const off_t got = ::lseek(m_fd, static_cast<off_t>(target), SEEK_SET);
    if (got < 0)
        Fail(CFileException::OsErrorToException(errno), errno);
    return static_cast<ULONGLONG>(got);
}

ULONGLONG CFile::GetLength() const
{
    if (!IsOpen())
        Fail(CFileException::invalidFile);
    if (m_image)
        return m_bytes.size();
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        Fail(CFileException::OsErrorToException(errno), errno);
    return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const
{
    if (!IsOpen())
        Fail(CFileException::invalidFile);
    if (m_image)
        return m_position;
    // Moving by 0 only asks for the position.
    const off_t got = ::lseek(m_fd, 0, SEEK_CUR);
    if (got < 0)
        Fail(CFileException::OsErrorToException(errno), errno);
    return static_cast<ULONGLONG>(got);
}

void CFile::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_image)
        return;
    // An image that was only read is not written back.
    const bool commit = m_dirty && !m_failed;
    std::vector<BYTE> bytes;
    // The object is fully closed before the write is tried, so when that throws, a second Close or
    // the destructor finds nothing left to do.
    bytes.swap(m_bytes);
    m_image = false;
    m_readable = m_writable = false;
    if (commit && !WriteFileAtomically(m_posixPath, bytes.data(), bytes.size()))
        Fail(errno == ENOSPC ? CFileException::diskFull : CFileException::OsErrorToException(errno), errno);
}

void CFile::Abort()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_image = false;
    m_readable = m_writable = false;
    m_bytes.clear();
    // clear alone keeps the capacity; this asks for the memory back.
    m_bytes.shrink_to_fit();
}

// From ~CFile the virtual calls below reach CFile's own Close and Abort; a derived class that
// wants its overrides used must call this from its own destructor.
void CFile::CloseOnDestruction()
{
    if (!IsOpen())
        return;
    if (m_image && std::uncaught_exceptions() > m_exceptionsAtOpen) {
        Abort();
        return;
    }
    // An exception leaving a destructor would end the program.
    try {
        Close();
    } catch (const CFileException&) {
        // Nothing can be reported from here; the old file is still whole.
    }
}
