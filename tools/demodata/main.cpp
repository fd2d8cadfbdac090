// Builds the demo data folder that script/run starts the game on, and
// records it as the game's data folder in the registry file.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32/Registry.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "vornvx-demodata: cannot make %s: %s\n", folder.c_str(), std::strerror(errno));
        return 1;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Install", 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "vornvx-demodata: cannot open the registry key\n");
        return 1;
    }
    const LONG rc = RegSetValueExA(key, "InstallInfo", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                                   static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) {
        std::fprintf(stderr, "vornvx-demodata: cannot write the data folder to the registry\n");
        return 1;
    }
    std::printf("demo data in %s (registry %s)\n", folder.c_str(), GetRegistryFilePath().c_str());
    return 0;
}
