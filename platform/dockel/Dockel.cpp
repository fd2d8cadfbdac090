#include "platform/dockel/Dockel.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/win32/FileSystem.h"

namespace {

// Room the game needs behind the documents folder: its two levels of
// folders, a subfolder and the longest file name, with separators.
constexpr size_t kRoomForGameNames = 64;

bool IsFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return std::string();
}

std::string StripTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs file: a quoted text that is
// either an absolute path or "$HOME" followed by a relative one; '\' escapes
// the next character. Empty when missing or malformed.
std::string ReadXdgDocumentsDir(const std::string& file, const std::string& home)
{
    std::ifstream in(file);
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        size_t pos = line.find_first_not_of(" \t");
        if (pos == std::string::npos || line[pos] == '#')
            continue;
        static const char kKey[] = "XDG_DOCUMENTS_DIR";
        if (line.compare(pos, sizeof(kKey) - 1, kKey) != 0)
            continue;
        pos = line.find_first_not_of(" \t", pos + sizeof(kKey) - 1);
        if (pos == std::string::npos || line[pos] != '=')
            continue;
        pos = line.find_first_not_of(" \t", pos + 1);
        if (pos == std::string::npos || line[pos] != '"')
            continue;
        std::string value;
        bool closed = false;
        for (size_t i = pos + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed)
            continue;
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            value = home + value.substr(5);
        else if (value.empty() || value[0] != '/')
            continue;
        found = value; // the last assignment wins, as in a shell
    }
    return found;
}

// The game reads paths as code page 950: a lead byte takes the next byte as
// its second half. A separator taken that way, or a lead byte at the very end
// (which would swallow the separator the game appends), breaks the path.
bool SurvivesDoubleByteScan(const std::string& path)
{
    for (size_t i = 0; i < path.size(); ++i) {
        if (!IsDBCSLeadByte(static_cast<BYTE>(path[i])))
            continue;
        if (i + 1 >= path.size() || path[i + 1] == '/' || path[i + 1] == '\\')
            return false;
        ++i;
    }
    return true;
}

bool Usable(const std::string& path)
{
    return IsFolder(path) && path.size() + kRoomForGameNames < static_cast<size_t>(kDocumentsPathSize)
        && SurvivesDoubleByteScan(path);
}

} // namespace

BOOL GetDocumentsFolderPath(char* path)
{
    if (!path)
        return FALSE;
    path[0] = '\0';
    const std::string home = StripTrailingSlashes(HomeFolder());

    std::string configHome;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        configHome = xdg;
    else if (!home.empty())
        configHome = home + "/.config";

    std::string candidates[3];
    if (!configHome.empty()) {
        // A documents entry equal to the home folder means "not set".
        std::string xdg = StripTrailingSlashes(ReadXdgDocumentsDir(configHome + "/user-dirs.dirs", home));
        if (xdg != home)
            candidates[0] = xdg;
    }
    if (!home.empty()) {
        candidates[1] = home + "/Documents";
        candidates[2] = home;
    }
    for (const std::string& candidate : candidates) {
        if (Usable(candidate)) {
            std::memcpy(path, candidate.c_str(), candidate.size() + 1);
            return TRUE;
        }
    }
    return FALSE;
}
