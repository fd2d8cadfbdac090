#include "tests/support/DemoDataCopy.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/win32/Registry.h"

namespace {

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
            std::ifstream in(source, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ofstream out(target, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            ok = in.is_open() && !in.bad() && out.good() && ok;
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
