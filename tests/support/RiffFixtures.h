// Writes RIFF fixture files (scenario forms among them) with the game's own
// chunk writer.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Types.h"

struct RiffFixtureChunk {
    std::string id;
    std::vector<BYTE> data;
};

// A form of the given type holding the chunks in order. false when the file
// could not be written.
bool WriteRiffFixture(const std::string& path, const char* formType, const std::vector<RiffFixtureChunk>& chunks);
