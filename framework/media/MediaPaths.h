// The data and program folders the media files are read from.
#pragma once

#include "platform/mfc/String.h"

// The data folder joined with name; the program's own folder joined with name.
void GetMediaDataPath(LPCSTR name, CString& path);
void GetMediaProgramPath(LPCSTR name, CString& path);
// Sets both folders ("/"-joined, without a closing separator).
void SetMediaFolders(LPCSTR dataFolder, LPCSTR programFolder);
