// VornVX: the game program.
#include <cstdio>

#include "platform/win32/Registry.h"

namespace {

// The data folder the game reads its archives from: the base product key's
// "Install" section, value "InstallInfo".
bool ReadInstallFolder(char* folder, DWORD size)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Install", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    const bool ok = RegQueryValueExA(key, "InstallInfo", nullptr, &type, reinterpret_cast<BYTE*>(folder), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_SZ;
    RegCloseKey(key);
    return ok;
}

}  // namespace

int main(int, char**)
{
    // Command-line arguments are ignored.
    char folder[MAX_PATH] = {};
    if (!ReadInstallFolder(folder, sizeof folder))
        return 0;  // without a data folder the program ends without a message
    std::printf("VornVX: data folder %s\n", folder);
    return 0;
}
