// A fresh empty folder made the current one for a test: the tool opens its
// files by bare name from the current folder.
#pragma once

#include <unistd.h>

#include <stdexcept>
#include <string>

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
