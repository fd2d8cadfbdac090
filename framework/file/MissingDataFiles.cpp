/*
 * Chains itself in front of the current file-open observer, so instances must be destroyed in
 * reverse order of creation.
 */
#include "framework/file/MissingDataFiles.h"

#include <algorithm>
#include <cstring>

#include "framework/file/AppFolders.h"

CMissingDataFiles::CMissingDataFiles()
    : m_previous(SetFileOpenObserver(this))
{
}

CMissingDataFiles::~CMissingDataFiles()
{
    SetFileOpenObserver(m_previous);
}

void CMissingDataFiles::OnOpenFailed(const char* path)
{
    if (m_previous)
        m_previous->OnOpenFailed(path);
    // Asked at each failure, so a folder installed later counts; while it is empty, only bare
    // names are noted.
    CString folder;
    GetDataFolderText(folder);
    const std::string name = path;
    const bool bare = name.find_first_of("\\/") == std::string::npos;
    const bool inData = !folder.IsEmpty() && name.compare(0, folder.GetLength(), folder.GetString()) == 0;
    if ((bare || inData) && std::find(m_files.begin(), m_files.end(), name) == m_files.end())
        m_files.push_back(name);
}
