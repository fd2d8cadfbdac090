/*
 * Swaps both environment variables in the constructor and undoes it in the destructor. The
 * temporary folder is a member, so it is deleted after the destructor body has put the variables
 * back.
 */
#include "tests/support/ScopedHome.h"

#include <cstdlib>
#include <filesystem>

ScopedHome::ScopedHome(bool withDocuments)
{
    // The flag tells an unset variable from one set to empty text, as the saved string alone
    // cannot.
    if (const char* home = std::getenv("HOME")) {
        m_oldHome = home;
        m_hadHome = true;
    }
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) {
        m_oldConfig = config;
        m_hadConfig = true;
    }
    ::setenv("HOME", m_dir.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_dir.Path() + "/.config").c_str(), 1);
    std::filesystem::create_directories(m_dir.Path() + "/.config");
    if (withDocuments)
        std::filesystem::create_directories(Documents());
}

ScopedHome::~ScopedHome()
{
    if (m_hadHome)
        ::setenv("HOME", m_oldHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    if (m_hadConfig)
        ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

void ScopedHome::WriteUserDirs(const std::string& text) const
{
    TempDir::WriteText(m_dir.Path() + "/.config/user-dirs.dirs", text);
}
