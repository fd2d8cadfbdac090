/*
 * Finds the data folder and the program folder and joins file names to them. Each request asks the
 * installed IAppFolders object; with none installed, the data folder comes from the registry and
 * the program folder from the running module's path. Nothing is cached here, so a newly installed
 * object counts from the next request on. The object is only borrowed and must outlive its
 * installation.
 */
#include "framework/file/AppFolders.h"

#include <cstring>

#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"

namespace {

IAppFolders* g_folders = nullptr;

// A '\' or '/' at the end that is not the second byte of a double-byte character.
bool EndsWithSeparator(const CString& text)
{
    const char* s = text.GetString();
    const size_t len = static_cast<size_t>(text.GetLength());
    bool separator = false;
    // Walked from the front, since a '\' byte can also be the second half of a double-byte
    // character, which the last byte alone does not show.
    for (size_t i = 0; i < len; ++i) {
        if (IsDBCSPairAt(s, len, i)) {
            separator = false;
            ++i;
        } else {
            separator = s[i] == '\\' || s[i] == '/';
        }
    }
    return separator;
}

CString& Join(const CString& folder, LPCSTR name, CString& out)
{
    // Built in a local, so out may be the same string as folder and name may point into out.
    CString path = folder;
    // An empty folder gets no separator, so the name stays relative.
    if (!path.IsEmpty() && !EndsWithSeparator(path))
        path += '\\';
    if (name)
        path += name;
    out = path;
    return out;
}

} // namespace

CString GetRunningProgramFolder()
{
    char path[MAX_PATH * 4] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // Stays 0 when the call fails or no separator is found, which gives an empty text.
    // "C:\g\a.exe" ends with cut = 5, giving "C:\g\".
    size_t cut = 0;
    for (size_t i = 0; i < n; ++i) {
        if (IsDBCSPairAt(path, n, i))
            ++i;
        else if (path[i] == '\\' || path[i] == '/')
            cut = i + 1;
    }
    return CString(path, static_cast<int>(cut));
}

IAppFolders* SetAppFolders(IAppFolders* folders)
{
    IAppFolders* previous = g_folders;
    g_folders = folders;
    return previous;
}

CString ReadInstallInfo()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Install", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CString();
    DWORD type = 0;
    DWORD size = 0;
    CString folder;
    // The first query learns only type and size, so that the buffer can be made to fit before the
    // second one fills it.
    if (RegQueryValueExA(key, "InstallInfo", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ
        && size > 0) {
        char* buffer = folder.GetBufferSetLength(static_cast<int>(size));
        const bool ok = RegQueryValueExA(key, "InstallInfo", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size)
                == ERROR_SUCCESS
            && type == REG_SZ;
        // Registry text may be stored without its closing null, so the search for the end is
        // bounded by size.
        folder.ReleaseBuffer(ok ? static_cast<int>(strnlen(buffer, size)) : 0);
    }
    RegCloseKey(key);
    return folder;
}

CString& GetDataFolderText(CString& out)
{
    out = g_folders ? g_folders->DataFolder() : ReadInstallInfo();
    return out;
}

CString& GetDataPath(LPCSTR name, CString& out)
{
    CString folder;
    return Join(GetDataFolderText(folder), name, out);
}

CString& GetProgramFolder(CString& out)
{
    out = g_folders ? g_folders->ProgramFolder() : GetRunningProgramFolder();
    return out;
}

CString& GetProgramPath(LPCSTR name, CString& out)
{
    CString folder;
    return Join(GetProgramFolder(folder), name, out);
}
