// The process's working folder moved to a folder for the object's lifetime
// (the game opens some files by bare name where it runs).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::string& path)
    {
        char buffer[4096];
        m_previous = ::getcwd(buffer, sizeof buffer) ? buffer : ".";
        m_entered = ::chdir(path.c_str()) == 0;
    }
    ~ScopedWorkingFolder()
    {
        if (m_entered && ::chdir(m_previous.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << m_previous;
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;
    bool Entered() const { return m_entered; }

private:
    std::string m_previous;
    bool m_entered = false;
};
