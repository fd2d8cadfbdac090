/*
 * Builds named mutexes from lock files and flock. Creating one opens its file and tries for the
 * exclusive lock; opening one merely probes whether somebody holds that lock and keeps nothing
 * open. The lock lives as long as the creating handle's descriptor, and the create and open calls
 * leave their outcome in an error number kept per thread.
 */
#include "platform/win32/Mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/win32/Registry.h"

namespace {

// Windows error numbers the calls report.
constexpr DWORD kErrorFileNotFound = 2;
constexpr DWORD kErrorAccessDenied = 5;
constexpr DWORD kErrorInvalidName = 123;

thread_local DWORD g_lastError = 0;

// A descriptor of -1 marks a handle that holds nothing: one from OpenMutexA, or one whose creation
// found the mutex taken.
struct MutexHandle {
    int fd = -1; // open and locked while the handle holds the mutex
};

std::string SettingsFolder()
{
    const std::string file = GetRegistryFilePath();
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

void MakeFolders(const std::string& folder)
{
    // "/a/b" makes "/a" and then "/a/b". Failures are not looked at, since a folder that exists
    // fails too; a folder that is really missing shows up when the lock file is opened.
    for (size_t i = 1; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == '/')
            ::mkdir(folder.substr(0, i).c_str(), 0700);
}

// The name as one file name: separators and control bytes become '_'.
bool LockFilePath(LPCSTR name, std::string& path)
{
    if (!name || !*name)
        return false;
    std::string file = name;
    // "Global\Game" becomes "Global_Game". Names that differ just in replaced characters share one
    // lock file.
    for (char& c : file)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    if (file == "." || file == "..")
        return false;
    path = SettingsFolder() + "/" + file + ".lock";
    return true;
}

} // namespace

const char* GetMutexFilePath(LPCSTR name, char* out, size_t size)
{
    std::string path;
    if (!out || size == 0)
        return out;
    out[0] = '\0';
    if (LockFilePath(name, path))
        std::snprintf(out, size, "%s", path.c_str());
    return out;
}

HANDLE CreateMutexA(void*, BOOL, LPCSTR name)
{
    std::string path;
    if (!LockFilePath(name, path)) {
        g_lastError = kErrorInvalidName;
        return nullptr;
    }
    MakeFolders(SettingsFolder());
    // The file stays behind after use; what counts is the lock on it, not that it exists.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        g_lastError = kErrorAccessDenied;
        return nullptr;
    }
    auto* handle = new MutexHandle;
    // The lock belongs to this opening of the file, so a second creation in the same process is
    // refused as well.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        handle->fd = fd;
        g_lastError = 0;
    } else {
        ::close(fd);
        g_lastError = ERROR_ALREADY_EXISTS;
    }
    return handle;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name)
{
    std::string path;
    if (!LockFilePath(name, path)) {
        g_lastError = kErrorInvalidName;
        return nullptr;
    }
    // Without O_CREAT a probe leaves no file behind.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        g_lastError = kErrorFileNotFound;
        return nullptr;
    }
    // A shared lock is refused only while a creator holds the file: the test
    // never keeps two starting copies from taking it in turn.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    if (!held) {
        g_lastError = kErrorFileNotFound;
        return nullptr;
    }
    g_lastError = 0;
    return new MutexHandle;
}

BOOL CloseHandle(HANDLE handle)
{
    auto* mutex = static_cast<MutexHandle*>(handle);
    if (!mutex)
        return FALSE;
    // Closing the descriptor is what releases the lock. The handle must come from the calls above,
    // as the cast cannot check it.
    if (mutex->fd >= 0)
        ::close(mutex->fd);
    delete mutex;
    return TRUE;
}

DWORD GetLastError()
{
    return g_lastError;
}
