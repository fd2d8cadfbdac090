#include "world/store/StoreFileIo.h"

#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "platform/win32/FileSystem.h"

std::string StorePosixPath(const char* path)
{
    if (!path || !*path)
        return std::string();
    return MapWindowsPath(path);
}

namespace {

template <class Bytes> bool ReadWhole(const char* path, Bytes& out, size_t limit)
{
    out.clear();
    // The path as spelled is tried first: only a path that does not open so
    // is looked up component by component (which asks the file system for
    // every component).
    const std::string spelled = path ? SpellWindowsPath(path) : std::string();
    if (spelled.empty())
        return false;
    std::FILE* file = std::fopen(spelled.c_str(), "rb");
    if (!file) {
        const std::string posix = StorePosixPath(path);
        file = posix != spelled ? std::fopen(posix.c_str(), "rb") : nullptr;
    }
    if (!file) {
        ReportFileOpenFailure(path);
        return false;
    }
    // Unbuffered, so that every read goes straight into `out` and the stream
    // never asks the file system for the file's size: the file is read until
    // it ends, in pieces that double. A buffer whose bytes are not set costs
    // nothing to size generously (a whole save in the first piece); one that
    // is zero-filled starts small.
    std::setvbuf(file, nullptr, _IONBF, 0);
    constexpr bool uninitialised = std::is_same_v<Bytes, StoreBytes>;
    size_t piece = uninitialised ? size_t {256} * 1024 : size_t {16} * 1024;
    const size_t most = limit < SIZE_MAX ? limit + 1 : limit; // one byte more tells a file too large
    size_t used = 0;
    bool ok = true;
    for (;;) {
        const size_t want = most - used > piece ? used + piece : most;
        out.resize(want);
        used += std::fread(out.data() + used, 1, want - used, file);
        if (used < want) {
            ok = std::ferror(file) == 0;
            break;
        }
        if (used > limit) {
            ok = false;
            break;
        }
        piece *= 2;
    }
    out.resize(used);
    std::fclose(file);
    if (!ok)
        out.clear();
    return ok;
}

} // namespace

bool ReadWholeStoreFile(const char* path, std::vector<BYTE>& out, size_t limit)
{
    return ReadWhole(path, out, limit);
}

bool ReadWholeStoreFile(const char* path, StoreBytes& out, size_t limit)
{
    return ReadWhole(path, out, limit);
}

bool StoreFileExists(const char* path)
{
    const DWORD attributes = path && *path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
