// Whole-file reads and the free-space query of the world store's files.
// Paths are the game's backslash paths; they are mapped onto the file
// system by the platform layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Types.h"

// Files the world store reads are small (the largest, a scenario, is well
// under a megabyte); anything beyond this is refused rather than allocated.
constexpr size_t kLargestStoreFile = 16u * 1024u * 1024u;

// The POSIX path of a game path ("" for a null or empty one).
std::string StorePosixPath(const char* path);

// An allocator whose elements are left unset when a vector grows without a
// value (resize(n)), for buffers that are read into at once: a whole file is
// not first filled with zeros. resize(n, value) and the other ways of adding
// elements set them as usual.
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept { }
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
// The bytes of a file read whole.
using StoreBytes = std::vector<BYTE, UninitialisedAllocator<BYTE>>;

// Reads the whole file. false (out emptied) when it is missing, unreadable or
// larger than limit.
bool ReadWholeStoreFile(const char* path, std::vector<BYTE>& out, size_t limit = kLargestStoreFile);
bool ReadWholeStoreFile(const char* path, StoreBytes& out, size_t limit = kLargestStoreFile);

// true when the path names an existing regular file.
bool StoreFileExists(const char* path);
