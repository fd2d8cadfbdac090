// Whole-file reads and the free-space query of the world store's files.
// Paths are the game's backslash paths; they are mapped onto the file
// system by the platform layer.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Types.h"

// Files the world store reads are small (the largest, a scenario, is well
// under a megabyte); anything beyond this is refused rather than allocated.
constexpr size_t kLargestStoreFile = 16u * 1024u * 1024u;

// The POSIX path of a game path ("" for a null or empty one).
std::string StorePosixPath(const char* path);

// Reads the whole file. false (out emptied) when it is missing, unreadable or
// larger than limit.
bool ReadWholeStoreFile(const char* path, std::vector<BYTE>& out, size_t limit = kLargestStoreFile);

// true when the path names an existing regular file.
bool StoreFileExists(const char* path);
