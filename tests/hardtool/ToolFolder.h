// A fresh empty folder made the current one for a test: the tool opens its
// files by bare name from the current folder.
#pragma once

#include <unistd.h>

#include <stdexcept>
#include <string>

#include "platform/win32/FileSystem.h"
#include "tests/support/TempDir.h"

class ToolFolder {
public:
    ToolFolder()
    {
        char here[4096];
        m_previous = getcwd(here, sizeof here) ? here : "/";
        if (chdir(m_dir.Path().c_str()) != 0)
            throw std::runtime_error("cannot enter " + m_dir.Path());
    }
    ~ToolFolder() { (void)chdir(m_previous.c_str()); }
    const std::string& Path() const { return m_dir.Path(); }

private:
    TempDir m_dir;
    std::string m_previous;
};

// A save over a file holding "old" in the current folder while no byte can be
// written; answers the save's message.
template <class Save>
auto SaveOverOldWithNoRoom(const char* name, Save save)
{
    TempDir::WriteText(name, "old");
    CAtomicFileWriter::SetWriteLimitForTesting(0);
    auto message = save();
    CAtomicFileWriter::SetWriteLimitForTesting(-1);
    return message;
}
