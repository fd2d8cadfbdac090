// Helpers shared by the benchmark programs: a wall clock, temporary folders
// that go when the program ends, and the plain file operations the game's
// own file code is measured against.
#pragma once

#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/win32/Types.h"

namespace bench {

// <chrono> cannot be compiled with the game's code page; the C clock serves.
inline double Now()
{
    std::timespec t {};
    std::timespec_get(&t, TIME_UTC);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline std::string MakeFolder(const std::filesystem::path& parent)
{
    std::string path = (parent / "vornvx-bench-XXXXXX").string();
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    return ::mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

// A folder made for this program run, removed with everything in it when the
// program ends, so that runs leave nothing behind. Empty when it could not be
// made.
class RunFolder {
public:
    explicit RunFolder(const std::filesystem::path& parent)
        : m_path(MakeFolder(parent))
    {
    }
    ~RunFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// One temporary folder per program run, on the disk that holds the
// temporary folder.
inline std::string Folder()
{
    static const RunFolder folder(std::filesystem::temp_directory_path());
    return folder.Path().empty() ? std::string(".") : folder.Path();
}

// A folder in memory (a tmpfs), where a flush to disk costs nothing: file
// work timed there shows the cost of the work without the disk's. Empty when
// the machine has none.
inline std::string MemoryFolder()
{
    constexpr long kTmpfsMagic = 0x01021994;
    static const bool inMemory = [] {
        struct statfs info { };
        return ::statfs("/dev/shm", &info) == 0 && static_cast<long>(info.f_type) == kTmpfsMagic;
    }();
    if (!inMemory)
        return std::string();
    static const RunFolder folder("/dev/shm");
    return folder.Path();
}

// A durable write of the bytes, as a careful program without our file layer
// would do it: a temporary beside the target, written and flushed, renamed
// over the target, and the folder flushed so that the rename lasts. The same
// flushes the game's file writer does.
inline bool PlainWrite(const std::string& path, const std::vector<BYTE>& bytes)
{
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0
        && ::fsync(::fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ok = ::fsync(dir) == 0 && ok;
        ::close(dir);
    }
    return ok;
}

// Reads exactly bytes.size() bytes of the file.
inline bool PlainRead(const std::string& path, std::vector<BYTE>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return n == bytes.size();
}

} // namespace bench
