// Installs a data folder and a program folder for one test (the application
// installs its own at start) and puts the previous answers back afterwards.
#pragma once

#include <string>

#include "framework/file/AppFolders.h"

class ScopedAppFolders : public IAppFolders {
public:
    explicit ScopedAppFolders(std::string dataFolder, std::string programFolder = "")
        : m_data(std::move(dataFolder))
        , m_program(std::move(programFolder))
    {
        m_previous = SetAppFolders(this);
    }
    ~ScopedAppFolders() override { SetAppFolders(m_previous); }
    ScopedAppFolders(const ScopedAppFolders&) = delete;
    ScopedAppFolders& operator=(const ScopedAppFolders&) = delete;

    CString DataFolder() override { return CString(m_data.c_str()); }
    CString ProgramFolder() override { return CString(m_program.c_str()); }

    std::string m_data;
    std::string m_program;

private:
    IAppFolders* m_previous = nullptr;
};
