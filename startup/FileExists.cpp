/*
 * Answers existence questions by directory search, closing the search handle at once; a matching
 * directory counts too, and a failed GetSavePath means no save.
 */
#include "startup/FileExists.h"

#include "platform/win32/FindFile.h"
#include "world/store/FileNames.h"

bool FileExists(LPCSTR path)
{
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(path, &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

bool AnySaveSlotFileExists()
{
    // The slots' files are "D_Sav%03d.R7".
    char pattern[kPathBufferSize];
    return GetSavePath("D_Sav*.R7", pattern, sizeof(pattern)) && FileExists(pattern);
}
