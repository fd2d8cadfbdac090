#include "tests/support/DemoDataCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/win32/Registry.h"

namespace {

// The fixtures of many tests copy the whole folder (hundreds of files,
// about 150 MB), so the copy is made by the kernel; where it cannot, or
// stops short of the file's size, one buffer kept for the thread carries
// the rest to the end of the file. (A fresh zeroed buffer per file costs a
// mapping, a fill and its page faults each time in the sanitized build,
// and made the copy most of those tests' run time.)
bool CopyBytes(int in, int out, off_t size)
{
    for (off_t copied = 0; copied < size;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(size - copied), 0);
        if (n > 0) {
            copied += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;
    }
    thread_local std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            done += w;
        }
    }
}

bool CopyFile(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info { };
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0 && ::fstat(in, &info) == 0 && CopyBytes(in, out, info.st_size);
    ::close(in);
    if (out >= 0)
        ok = ::close(out) == 0 && ok;
    return ok;
}

bool CopyTree(const std::string& from, const std::string& to)
{
    DIR* dir = ::opendir(from.c_str());
    if (!dir)
        return false;
    bool ok = true;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string source = from + "/" + name, target = to + "/" + name;
        struct stat info { };
        if (::stat(source.c_str(), &info) != 0) {
            ok = false;
        } else if (S_ISDIR(info.st_mode)) {
            ok = (::mkdir(target.c_str(), 0755) == 0 && CopyTree(source, target)) && ok;
        } else {
            ok = CopyFile(source, target) && ok;
        }
    }
    ::closedir(dir);
    return ok;
}

} // namespace

DemoDataCopy::DemoDataCopy()
    : m_ready(CopyTree(SourceFolder(), m_dir.Path()))
{
}

bool DemoDataCopy::RegisterAsDataFolder() const
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Install", 0, nullptr, REG_OPTION_NON_VOLATILE,
            KEY_WRITE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const std::string& folder = Path();
    const LONG rc = RegSetValueExA(key, "InstallInfo", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
        static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

std::string DemoDataCopy::SourceFolder()
{
    return VORN_DEMO_DATA_DIR;
}

std::string DemoDataCopy::ProgramSourceFolder()
{
    return VORN_DEMO_PROGRAM_DIR;
}
