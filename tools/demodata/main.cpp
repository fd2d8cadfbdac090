// Builds the demo data folder the game runs on, every byte of it from the
// sources beside this file, and records a data folder in the registry file.
//
//   vornvx-demodata build DATA-FOLDER PROGRAM-FOLDER [SOURCES-FOLDER]
//   vornvx-demodata register DATA-FOLDER [PROGRAM-FOLDER]
//
// With a program folder, register also installs the edition's trial stages
// where the game opens them (under the user's documents folder).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32/Registry.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoWorld.h"

namespace {

int Usage(const char* program)
{
    std::fprintf(stderr,
        "usage: %s build DATA-FOLDER PROGRAM-FOLDER [SOURCES-FOLDER]\n"
        "       %s register DATA-FOLDER [PROGRAM-FOLDER]\n",
        program, program);
    return 2;
}

int Register(const std::string& folder)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Install", 0, nullptr, REG_OPTION_NON_VOLATILE,
            KEY_WRITE, nullptr, &key, nullptr)
        != ERROR_SUCCESS) {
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
    std::printf("data folder %s (registry %s)\n", folder.c_str(), GetRegistryFilePath().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "register") == 0) {
        std::string error;
        if (argc == 4 && !demodata::InstallEditionTrialStages(argv[3], error)) {
            std::fprintf(stderr, "vornvx-demodata: %s\n", error.c_str());
            return 1;
        }
        return Register(argv[2]);
    }
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "build") == 0) {
        demodata::Folders folders;
        folders.data = argv[2];
        folders.program = argv[3];
        folders.sources = argc == 5 ? argv[4] : VORN_DEMODATA_SOURCES;
        std::string error;
        if (!demodata::BuildDemoData(folders, error)) {
            std::fprintf(stderr, "vornvx-demodata: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return Usage(argv[0]);
}
