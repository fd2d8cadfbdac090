/*
 * Joins names to two file-wide folders, both the working folder until SetMediaFolders is called.
 */
#include "framework/media/MediaPaths.h"

namespace {
CString g_dataFolder = ".";
CString g_programFolder = ".";

void Join(const CString& folder, LPCSTR name, CString& path)
{
    // path is overwritten before name is read, so name must not point into it.
    path = folder;
    path += "\\";
    path += name ? name : "";
}
} // namespace

void GetMediaDataPath(LPCSTR name, CString& path)
{
    Join(g_dataFolder, name, path);
}

void GetMediaProgramPath(LPCSTR name, CString& path)
{
    Join(g_programFolder, name, path);
}

void SetMediaFolders(LPCSTR dataFolder, LPCSTR programFolder)
{
    g_dataFolder = dataFolder ? dataFolder : ".";
    g_programFolder = programFolder ? programFolder : ".";
}
