/*
 * Reads whole files, writes them in one atomic step and makes chains of folders, returning false
 * on failure.
 */
#include "tools/demodata/SourceFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/win32/FileSystem.h"

namespace demodata {

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    // An empty file sets the failbit of the string stream, yet the result is still an empty string
    // and true.
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& error)
{
    if (WriteFileAtomically(path, data, size))
        return true;
    error = "cannot write " + path;
    return false;
}

bool MakeFolders(const std::string& path, std::string& error)
{
    // Starts at 1 so that a leading slash does not yield an empty name: "/a/b" makes "/a", then
    // "/a/b". Names that already exist are passed over.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot make " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

} // namespace demodata
