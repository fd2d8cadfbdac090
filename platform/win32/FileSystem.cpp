/*
 * Turns Windows-style paths into POSIX ones, runs the Windows file calls on them, and replaces
 * files atomically. The calls that take a path from the game go through MapWindowsPath, which
 * tries the spelling from SpellWindowsPath and only then searches folder by folder. Both rely on
 * the double-byte tests, since a trail byte can have the value of a backslash. CAtomicFileWriter
 * takes a POSIX name and does no mapping; it expects Open, then the writes, then Commit. The write
 * limit and the open observer are shared by the whole program.
 */
#include "platform/win32/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

BOOL IsDBCSLeadByte(BYTE b)
{
    return b >= 0x81 && b <= 0xFE;
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE b)
{
    return (codePage == 950 || codePage == 0) && IsDBCSLeadByte(b);
}

bool IsDBCSTrailByte(BYTE b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

int _mbscmp(const unsigned char* a, const unsigned char* b)
{
    // Null sorts before any text, and two nulls are equal.
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    // Takes one character and moves past it: the bytes A4 40 give 0xA440. At the end it answers 0
    // without moving, so it never reads beyond the terminator.
    auto next = [](const unsigned char*& s) -> unsigned {
        unsigned c = *s;
        if (c == 0)
            return 0;
        ++s;
        if (IsDBCSLeadByte(static_cast<BYTE>(c))) {
            if (*s == 0)
                return 0; // a stray lead byte ends the text
            c = (c << 8) | *s++;
        }
        return c;
    };
    for (;;) {
        const unsigned ca = next(a);
        const unsigned cb = next(b);
        if (ca != cb)
            return ca > cb ? 1 : -1;
        if (ca == 0)
            return 0;
    }
}

// i must stand at the start of a character. Trail bytes overlap the lead range, so a test begun in
// the middle of a pair can take its second byte for a lead byte; callers scan from the front and
// skip both bytes of a pair.
bool IsDBCSPairAt(const char* text, size_t len, size_t i)
{
    return i + 1 < len && IsDBCSLeadByte(static_cast<BYTE>(text[i])) && IsDBCSTrailByte(static_cast<BYTE>(text[i + 1]));
}

namespace {

bool Exists(const std::string& p)
{
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return ::lstat(p.c_str(), &st) == 0;
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive equality of two names whose double-byte characters are
// compared exactly (a trail byte is never folded).
bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Trail bytes include the ASCII letters: folding 0x41 to 0x61 here would make two
        // different characters equal.
        if (IsDBCSPairAt(a.data(), a.size(), i)) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

// Answers the name unchanged when the folder cannot be read or nothing matches, so the caller must
// test the result again. If several spellings match, the first one listed wins.
std::string FindInFolder(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return name;
    std::string found = name;
    while (dirent* e = ::readdir(dir)) {
        if (SameNameIgnoringCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Negative means no limit.
long long g_writeLimit = -1;

} // namespace

std::string SpellWindowsPath(const char* path)
{
    if (!path)
        return std::string();
    std::string s;
    const size_t len = std::strlen(path);
    size_t i = 0;
    // Only the two characters of the drive go: "C:\A\b" becomes "/A/b", and "C:x" becomes the
    // relative "x".
    if (len >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        i = 2;
    for (; i < len; ++i) {
        const BYTE b = static_cast<BYTE>(path[i]);
        // Must come before the separator test, or a trail byte 0x5C would turn into '/' and split
        // the name.
        if (IsDBCSPairAt(path, len, i)) {
            s += path[i];
            s += path[i + 1];
            ++i;
        } else if (b == '\\' || b == '/') {
            s += '/';
        } else {
            s += path[i];
        }
    }
    return s;
}

std::string MapWindowsPath(const char* path)
{
    if (!path)
        return std::string();
    const std::string s = SpellWindowsPath(path);
    // The common case: a path that exists as spelled needs no folder to be read.
    if (s.empty() || Exists(s))
        return s;

    // Rebuild component by component, finding each in its folder.
    std::string out = s[0] == '/' ? "/" : "";
    size_t pos = s[0] == '/' ? 1 : 0;
    bool lost = false; // once a folder is missing, nothing below it can be found
    while (pos <= s.size()) {
        size_t next = s.find('/', pos);
        if (next == std::string::npos)
            next = s.size();
        std::string part = s.substr(pos, next - pos);
        // Empty parts come from doubled separators and are dropped: "a//b" is rebuilt as "a/b".
        if (!part.empty()) {
            if (!out.empty() && out.back() != '/')
                out += '/';
            std::string candidate = out + part;
            if (!lost && !Exists(candidate)) {
                // By now out is empty, for the current folder, or ends in '/', so the match can be
                // appended directly.
                std::string match = FindInFolder(out.empty() ? std::string(".") : out, part);
                candidate = out + match;
                if (!Exists(candidate))
                    lost = true;
            }
            out = candidate;
        }
        if (next < s.size() && next + 1 == s.size())
            out += '/'; // keep a trailing separator
        // After the last part next equals the size, so pos goes one past it and the loop ends. For
        // "Data/X" pos runs 0, 5, 7.
        pos = next + 1;
    }
    return out;
}

BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total, PULARGE_INTEGER totalFree)
{
    const std::string mapped = MapWindowsPath(folder ? folder : ".");
    struct statvfs vs;
    if (::statvfs(mapped.empty() ? "." : mapped.c_str(), &vs) != 0)
        return FALSE;
    // statvfs counts blocks in units of f_frsize; f_bsize stands in when that is 0.
    const ULONGLONG unit = vs.f_frsize ? vs.f_frsize : vs.f_bsize;
    // f_bavail leaves out the blocks reserved for privileged users, which f_bfree below includes.
    if (freeToCaller)
        freeToCaller->QuadPart = unit * vs.f_bavail;
    if (total)
        total->QuadPart = unit * vs.f_blocks;
    if (totalFree)
        totalFree->QuadPart = unit * vs.f_bfree;
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR path)
{
    struct stat st;
    // stat follows links, unlike Exists, so a link without a target is reported as invalid.
    if (!path || ::stat(MapWindowsPath(path).c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if ((st.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

BOOL CreateDirectoryA(LPCSTR path, void*)
{
    if (!path)
        return FALSE;
    return ::mkdir(MapWindowsPath(path).c_str(), 0755) == 0 ? TRUE : FALSE;
}

BOOL DeleteFileA(LPCSTR path)
{
    if (!path)
        return FALSE;
    return ::unlink(MapWindowsPath(path).c_str()) == 0 ? TRUE : FALSE;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR name, DWORD size)
{
    if (module || !name || size == 0)
        return 0;
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink cuts silently and adds no terminator, so a completely filled buffer may hold a cut
    // path and is refused.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path) {
        name[0] = '\0';
        return 0;
    }
    // Leaves room for the terminator: a 20-byte path with size 5 copies 4 bytes and answers 4.
    const DWORD copied = static_cast<DWORD>(n) < size ? static_cast<DWORD>(n) : size - 1;
    std::memcpy(name, path, copied);
    name[copied] = '\0';
    return copied;
}

CAtomicFileWriter::~CAtomicFileWriter()
{
    Abort();
}

bool CAtomicFileWriter::Open(const std::string& posixPath)
{
    // Opening again throws away an uncommitted file first.
    Abort();
    m_target = posixPath;
    m_temporary = posixPath + ".XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable, terminated copy.
    std::vector<char> name(m_temporary.begin(), m_temporary.end());
    name.push_back('\0');
    m_fd = ::mkstemp(name.data());
    if (m_fd < 0) {
        // No file was made, so Abort must find no name to remove.
        m_temporary.clear();
        return false;
    }
    // The name actually made is what Commit renames and Abort removes. mkstemp creates the file
    // for its owner alone, hence the wider mode set next.
    m_temporary = name.data();
    ::fchmod(m_fd, 0644);
    m_failed = false;
    m_written = 0;
    return true;
}

bool CAtomicFileWriter::Write(const void* data, size_t size)
{
    if (m_fd < 0 || m_failed)
        return false;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    // Checked before any byte goes out: with a limit of 100 and 90 written, a write of 20 fails
    // whole.
    if (g_writeLimit >= 0 && m_written + static_cast<long long>(size) > g_writeLimit) {
        m_failed = true;
        return false;
    }
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on with the rest; an interrupted
        // call is simply repeated.
        ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    m_written += static_cast<long long>(size);
    return true;
}

bool CAtomicFileWriter::Commit()
{
    if (m_fd < 0)
        return false;
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (m_failed || ::fsync(m_fd) != 0) {
        Abort();
        return false;
    }
    int fd = m_fd;
    // Given up before close, so that a later Abort cannot close the same descriptor again, even if
    // close fails.
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    // Make the rename itself durable: flush the folder that holds the name.
    const size_t slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : m_target.substr(0, slash));
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The target is already replaced here, so failing to open the folder does not change the
    // answer.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void CAtomicFileWriter::Abort()
{
    // Does nothing when no file is open and no temporary is left, so it can be called repeatedly
    // and after Commit.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

void CAtomicFileWriter::SetWriteLimitForTesting(long long bytes)
{
    g_writeLimit = bytes;
}

bool WriteFileAtomically(const std::string& posixPath, const void* data, size_t size)
{
    CAtomicFileWriter writer;
    // The first failing step ends the chain, and the writer's destructor then removes the
    // temporary.
    return writer.Open(posixPath) && writer.Write(data, size) && writer.Commit();
}

namespace {
IFileOpenObserver* g_openObserver = nullptr;
}

IFileOpenObserver* SetFileOpenObserver(IFileOpenObserver* observer)
{
    // The observer is not owned and must be replaced before it is destroyed.
    IFileOpenObserver* previous = g_openObserver;
    g_openObserver = observer;
    return previous;
}

void ReportFileOpenFailure(const char* path)
{
    if (g_openObserver && path && *path)
        g_openObserver->OnOpenFailed(path);
}
