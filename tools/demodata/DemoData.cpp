/*
 * Builds the demo data and program folders under names ending in ".new" and swaps them in once
 * both are complete. Each step returns false and describes its failure in error, and the first
 * failure ends the build.
 */
#include "tools/demodata/DemoData.h"

#include <ftw.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/demodata/DemoWorld.h"
#include "tools/demodata/Fonts.h"
#include "tools/demodata/MessageBanks.h"
#include "tools/demodata/Pictures.h"
#include "tools/demodata/RadarTemplates.h"
#include "tools/demodata/Sounds.h"
#include "tools/demodata/SourceFiles.h"
#include "tools/demodata/TutorialWorlds.h"

namespace demodata {

namespace {

// Called by nftw for each entry; a non-zero result stops the walk and becomes nftw's own result.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

bool RemoveTree(const std::string& path, std::string& error)
{
    // A path that does not exist counts as removed, so a first build passes.
    if (::access(path.c_str(), F_OK) != 0)
        return true;
    // FTW_DEPTH visits the contents before their folder, which must be empty to be removed.
    // FTW_PHYS does not follow symbolic links, so what they point to is left alone.
    if (::nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0)
        return true;
    error = "cannot remove " + path + ": " + std::strerror(errno);
    return false;
}

bool WriteFolders(const Folders& into, const std::string& sources, std::string& error)
{
    for (const MessageBankSpec* bank : {&kMainBank, &kBiographyBank})
        if (!WriteMessageBank(sources, into.data, *bank, error))
            return false;
    return WriteGameFonts(into.data, kOutlineFontPath, error) && WriteDemoScenario(into.data, error)
        && WriteTutorialScenarios(into.data, error) && WriteDemoTrialStages(into.program, error)
        && WritePictureArchives(into.data, into.program, error) && WriteSounds(into.data, into.program, error)
        && WriteRadarTemplates(into.data, error);
}

// Makes the folder anew beside the old one and puts it in its place, so a
// failed build leaves the old folder as it was and nothing of an earlier
// build stays behind (the land-region caches the game writes among them:
// they belong to the earlier map).
bool ReplaceFolder(const std::string& fresh, const std::string& target, std::string& error)
{
    const std::string old = target + ".old";
    // A leftover ".old" folder with files in it would make the rename below fail.
    if (!RemoveTree(old, error))
        return false;
    if (::access(target.c_str(), F_OK) == 0 && ::rename(target.c_str(), old.c_str()) != 0) {
        error = "cannot move " + target + " aside: " + std::strerror(errno);
        return false;
    }
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        error = "cannot move " + fresh + " to " + target + ": " + std::strerror(errno);
        return false;
    }
    // The new folder is already in place here; false means only that the old one could not be
    // fully removed.
    return RemoveTree(old, error);
}

} // namespace

bool BuildDemoData(const Folders& folders, std::string& error)
{
    Folders fresh = folders;
    fresh.data += ".new";
    fresh.program += ".new";
    if (!RemoveTree(fresh.data, error) || !RemoveTree(fresh.program, error) || !MakeFolders(fresh.data, error)
        || !MakeFolders(fresh.program, error))
        return false;
    if (!WriteFolders(fresh, folders.sources, error)) {
        // Errors from this clean-up go to a separate string, so the caller still sees why the
        // build failed.
        std::string ignored;
        RemoveTree(fresh.data, ignored);
        RemoveTree(fresh.program, ignored);
        return false;
    }
    // The program folder is swapped only after the data folder has been replaced successfully.
    return ReplaceFolder(fresh.data, folders.data, error) && ReplaceFolder(fresh.program, folders.program, error);
}

} // namespace demodata
