#include "tools/demodata/DemoData.h"

#include <dirent.h>
#include <unistd.h>

#include <strings.h>

#include <cstring>

#include "tools/demodata/DemoWorld.h"
#include "tools/demodata/Fonts.h"
#include "tools/demodata/MessageBanks.h"
#include "tools/demodata/SourceFiles.h"

namespace demodata {

namespace {

// The game writes "D_Land%1d%1d.r7" caches of the map into the data folder.
void RemoveLandCaches(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (std::strlen(name) == 11 && strncasecmp(name, "D_Land", 6) == 0 && strcasecmp(name + 8, ".r7") == 0)
            ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}

} // namespace

bool BuildDemoData(const Folders& folders, std::string& error)
{
    if (!MakeFolders(folders.data, error) || !MakeFolders(folders.program, error))
        return false;
    RemoveLandCaches(folders.data);
    for (const MessageBankSpec* bank : {&kMainBank, &kBiographyBank})
        if (!WriteMessageBank(folders.sources, folders.data, *bank, error))
            return false;
    return WriteGameFonts(folders.data, kOutlineFontPath, error) && WriteDemoScenario(folders.data, error);
}

} // namespace demodata
