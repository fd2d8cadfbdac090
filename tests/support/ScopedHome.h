// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder for the
// lifetime of the object, so that the documents folder (and everything the
// game keeps under it) lands there; the previous values are restored.
#pragma once

#include <string>

#include "tests/support/TempDir.h"

class ScopedHome {
public:
    // withDocuments: make "Documents" in the new home.
    explicit ScopedHome(bool withDocuments = true);
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    const std::string& Path() const { return m_dir.Path(); }
    std::string Documents() const { return m_dir.Path() + "/Documents"; }
    // Writes "$XDG_CONFIG_HOME/user-dirs.dirs" with the given text.
    void WriteUserDirs(const std::string& text) const;

private:
    TempDir m_dir;
    std::string m_oldHome;
    std::string m_oldConfig;
    bool m_hadHome = false;
    bool m_hadConfig = false;
};
