#include "world/store/StoreFileIo.h"

#include <cstdio>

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
    const std::string posix = StorePosixPath(path);
    if (posix.empty())
        return false;
    std::FILE* file = std::fopen(posix.c_str(), "rb");
    if (!file) {
        ReportFileOpenFailure(path);
        return false;
    }
    // Read in one piece the size the file has now, then whatever it may have
    // grown by since.
    long hint = 0;
    if (std::fseek(file, 0, SEEK_END) == 0)
        hint = std::ftell(file);
    std::rewind(file);
    bool ok = hint >= 0 && static_cast<size_t>(hint) <= limit;
    if (ok && hint > 0) {
        out.resize(static_cast<size_t>(hint));
        out.resize(std::fread(out.data(), 1, out.size(), file));
    }
    BYTE chunk[4096];
    while (ok) {
        const size_t n = std::fread(chunk, 1, sizeof(chunk), file);
        if (n > 0) {
            if (out.size() + n > limit) {
                ok = false;
                break;
            }
            out.insert(out.end(), chunk, chunk + n);
        }
        if (n < sizeof(chunk)) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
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
