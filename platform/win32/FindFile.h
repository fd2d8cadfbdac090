// The directory search of the game's Windows-style paths: the files of one
// folder whose names match a pattern in the path's last part.
//
// Only the last part is a pattern: '*' stands for any run of characters and
// '?' for exactly one (a double-byte character counts as one), ASCII letters
// match without case, and every other byte (brackets among them) stands for
// itself. The folder part is taken as written, wildcards included, so a
// folder whose name holds '*', '?' or '[' is searched as that folder. As on
// the system the game was written for, "name.*" also finds "name", and the
// folder's "." and ".." entries are found like any other.
#pragma once

#include "platform/win32/FileSystem.h"
#include "platform/win32/Types.h"

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes; // FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_NORMAL, with READONLY
    CHAR cFileName[MAX_PATH];
};

// The first match, with a handle for the next ones; INVALID_HANDLE_VALUE
// when the path or data is null, the path has no name part, the folder
// cannot be read or nothing matches. Names of MAX_PATH bytes or more are
// skipped. The matches are those the folder held at this call.
HANDLE FindFirstFileA(LPCSTR path, WIN32_FIND_DATAA* data);
// The next match; FALSE when there is none or the handle is not an open search.
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
// Ends the search; FALSE for a handle that is not an open search.
BOOL FindClose(HANDLE search);

// True when the name matches the pattern by the rules above.
bool MatchFileNamePattern(LPCSTR name, LPCSTR pattern);
