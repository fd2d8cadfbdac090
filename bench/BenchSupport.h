// Helpers shared by the benchmark programs: a wall clock and the plain file
// operations the game's own file code is measured against.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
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

// One temporary folder per program run.
inline std::string Folder()
{
    static const std::string folder = [] {
        std::string path = (std::filesystem::temp_directory_path() / "vornvx-bench-XXXXXX").string();
        std::vector<char> name(path.begin(), path.end());
        name.push_back('\0');
        return std::string(::mkdtemp(name.data()) ? name.data() : ".");
    }();
    return folder;
}

// A durable write of the bytes, as a careful program without our file layer would do it.
inline bool PlainWrite(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0
        && ::fsync(::fileno(file)) == 0;
    return std::fclose(file) == 0 && ok;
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
