#include "tests/support/DemoDataCopy.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "platform/win32/Registry.h"

namespace {

bool CopyFile(const std::string& from, const std::string& to)
{
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    std::vector<char> buffer(1 << 20);
    while (ok) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n == 0)
            break;
        ok = std::fwrite(buffer.data(), 1, n, out) == n;
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    if (out)
        ok = std::fclose(out) == 0 && ok;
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
