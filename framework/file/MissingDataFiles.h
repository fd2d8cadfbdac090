// A check that the data folder is complete: while one of these is installed,
// every file of the data folder that a loader fails to open is noted. Names
// without a folder count too, since the game opens some files by their plain
// name from its working folder. Reports go on to the observer it replaced.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"

class CMissingDataFiles : public IFileOpenObserver {
public:
    CMissingDataFiles(); // installs itself
    ~CMissingDataFiles() override; // puts the earlier observer back
    CMissingDataFiles(const CMissingDataFiles&) = delete;
    CMissingDataFiles& operator=(const CMissingDataFiles&) = delete;

    void OnOpenFailed(const char* path) override;

    // Each file once, in the order first missed, as the loader named it.
    const std::vector<std::string>& Files() const { return m_files; }

private:
    IFileOpenObserver* m_previous = nullptr;
    std::vector<std::string> m_files;
};
