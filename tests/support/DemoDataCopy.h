// A private copy of the demo data folder the build makes, for tests that run
// the game: what the game writes there (land-region caches) stays in the copy.
#pragma once

#include <string>

#include "tests/support/TempDir.h"

class DemoDataCopy {
public:
    // Copies every file and folder of the build's demo data folder.
    DemoDataCopy();

    // false when the build's folder is missing or a file could not be copied.
    bool IsReady() const { return m_ready; }
    const std::string& Path() const { return m_dir.Path(); }
    std::string File(const std::string& name) const { return m_dir.File(name); }
    // Writes the copy into the registry as the game's data folder (use with
    // ScopedConfigHome). false when the registry could not be written.
    bool RegisterAsDataFolder() const;

    // The build's folder (never written by tests).
    static std::string SourceFolder();
    // The build's files for the program's own folder (also copied beside the
    // test programs).
    static std::string ProgramSourceFolder();

private:
    TempDir m_dir;
    bool m_ready = false;
};
