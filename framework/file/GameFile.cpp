#include "framework/file/GameFile.h"

#include <string>

#include "framework/file/AppFolders.h"

CGameFile::~CGameFile()
{
    CloseOnDestruction();
}

BOOL CGameFile::Open(LPCSTR fileName, UINT flags)
{
    if (!fileName)
        return FALSE;
    flags |= kOpenRead;
    // With write access nobody else may share the file; read-only opens let
    // others write. Sharing has no effect on this system.
    UINT mode = (flags & kOpenWrite) ? (CFile::modeReadWrite | CFile::shareExclusive)
                                     : (CFile::modeRead | CFile::shareDenyRead);
    if (flags & kOpenCreate)
        return CFile::Open(fileName, mode | CFile::modeCreate) ? TRUE : FALSE;
    if (flags & kOpenSearch) {
        // The search over drive letters (for the game's disc) ends in the one
        // folder tree there is: the name without its drive letter, then the
        // same name inside the data folder.
        std::string name = fileName;
        if (name.size() >= 2 && name[1] == ':')
            name.erase(0, 2);
        if (CFile::Open(name.c_str(), mode))
            return TRUE;
        CString folder;
        if (GetDataFolderText(folder).IsEmpty())
            return FALSE;
        size_t first = 0;
        while (first < name.size() && (name[first] == '\\' || name[first] == '/'))
            ++first;
        CString inData;
        GetDataPath(name.c_str() + first, inData);
        return CFile::Open(inData, mode) ? TRUE : FALSE;
    }
    return CFile::Open(fileName, mode) ? TRUE : FALSE;
}

void CGameFile::Close()
{
    if (IsOpen())
        CFile::Close();
}

DWORD CGameFile::ReadUInt32(BOOL swap)
{
    BYTE b[4] = {};
    if (Read(b, 4) != 4)
        throw CFileException(CFileException::endOfFile, -1, GetFilePath());
    if (swap)
        return static_cast<DWORD>(b[0]) << 24 | static_cast<DWORD>(b[1]) << 16 | static_cast<DWORD>(b[2]) << 8 | b[3];
    return static_cast<DWORD>(b[3]) << 24 | static_cast<DWORD>(b[2]) << 16 | static_cast<DWORD>(b[1]) << 8 | b[0];
}

UINT CGameFile::ReadAt(DWORD offset, void* buffer, UINT count)
{
    Seek(offset, CFile::begin);
    return Read(buffer, count);
}

DWORD CGameFile::ReadUInt32At(DWORD offset, BOOL swap)
{
    Seek(offset, CFile::begin);
    return ReadUInt32(swap);
}
