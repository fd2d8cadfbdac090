// The two folders the game reads its files from: the data folder it was
// installed to, and the program's own folder (edition archives, effects
// 165..169, screenshots). The application reads the data folder once at
// start and installs its answers here; every loader of the framework, the
// world store and the layers above asks through the functions below.
//
// Uninstalled (tests, tools, a program still starting), the data folder is
// read from the registry on each request (the base product key's "Install"
// section, value "InstallInfo") and the program folder is the running
// program's.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class IAppFolders {
public:
    virtual ~IAppFolders() = default;
    // The folder texts as stored; empty when unknown.
    virtual CString DataFolder() = 0;
    virtual CString ProgramFolder() = 0;
};
// Installs the answers (null: the registry and the running program again);
// answers the ones it replaces.
IAppFolders* SetAppFolders(IAppFolders* folders);

// The registry's data folder: software \ RUDA \ "Vorn TC" \ Install,
// value "InstallInfo"; empty when the key or value is missing or not a text.
CString ReadInstallInfo();

// The data folder, and a file name joined to it. The folder is used as
// stored; a separator is put between when it does not end with one. Names
// are passed without a leading separator. Each answers its text out.
CString& GetDataFolderText(CString& out);
CString& GetDataPath(LPCSTR name, CString& out);
// The program's folder: the program file's path up to and including its last
// separator; and a file name joined to it.
CString& GetProgramFolder(CString& out);
// The running program's own folder, whatever is installed.
CString GetRunningProgramFolder();
CString& GetProgramPath(LPCSTR name, CString& out);
