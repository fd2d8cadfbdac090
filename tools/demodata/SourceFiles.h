// Small file helpers of the demo data generator.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace demodata {

// The whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
// Writes the bytes atomically; false with the reason.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& error);
inline bool WriteWholeFile(const std::string& path, const std::vector<BYTE>& bytes, std::string& error)
{
    return WriteWholeFile(path, bytes.data(), bytes.size(), error);
}
// Makes the folder and its parents; false with the reason.
bool MakeFolders(const std::string& path, std::string& error);

} // namespace demodata
