#include "world/store/FileNames.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "framework/file/AppFolders.h"
#include "platform/dockel/Dockel.h"
#include "platform/win32/FileSystem.h"
#include "world/records/ByteCursor.h"
#include "world/records/GameData.h"
#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

namespace {

IStoreShell* g_shell = nullptr;
long long g_freeSpaceForTesting = -1;
char g_sharedPath[kPathBufferSize];

constexpr const char* kMakerFolder = "Ruda";
constexpr const char* kBaseFolder = "Vorn TC";
constexpr const char* kEditionFolder = "VornVX Tc";

void Empty(char* out)
{
    if (out)
        out[0] = '\0';
}

// Appends one folder level and creates it when missing.
bool AppendFolderLevel(char* out, const char* level)
{
    AppendPathSlash(out, kPathBufferSize);
    const size_t len = std::strlen(out);
    const size_t add = std::strlen(level);
    if (len == 0 || out[len - 1] != '/' || len + add + 1 > static_cast<size_t>(kPathBufferSize))
        return false;
    std::memcpy(out + len, level, add + 1);
    CreateDirectoryA(out, nullptr); // an existing folder stays as it is
    return true;
}

bool BuildFolder(char* out, std::initializer_list<const char*> levels)
{
    if (!out)
        return false;
    if (!GetDocumentsFolder(out)) {
        Empty(out);
        return false;
    }
    for (const char* level : levels) {
        if (!AppendFolderLevel(out, level)) {
            Empty(out);
            return false;
        }
    }
    return true;
}

// The file in the folder that folderOf builds (and makes).
bool PathInFolder(bool (*folderOf)(char*), const char* fileName, char* out)
{
    char folder[kPathBufferSize];
    if (!folderOf(folder)) {
        Empty(out);
        return false;
    }
    return BuildPathInFolder(folder, fileName, out);
}

const char* SharedPathInFolder(bool (*folderOf)(char*), const char* fileName)
{
    PathInFolder(folderOf, fileName, g_sharedPath);
    return g_sharedPath;
}

bool IsValidTrailByte(BYTE b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

} // namespace

bool GetDataFilePath(const char* name, char* out)
{
    Empty(out);
    if (!out || !name)
        return false;
    CString path;
    GetDataPath(name, path);
    if (path.GetLength() >= kPathBufferSize)
        return false;
    std::memcpy(out, path.GetString(), static_cast<size_t>(path.GetLength()) + 1);
    return true;
}

namespace {

DWORD CapFreeSpace(ULONGLONG bytes)
{
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(bytes);
}

DWORD FreeSpaceOfFolder(const std::string& posixFolder)
{
    if (g_freeSpaceForTesting >= 0)
        return CapFreeSpace(static_cast<ULONGLONG>(g_freeSpaceForTesting));
    ULARGE_INTEGER available {};
    if (!GetDiskFreeSpaceExA(posixFolder.c_str(), &available, nullptr, nullptr))
        return 0;
    return CapFreeSpace(available.QuadPart);
}

} // namespace

void SetStoreShell(IStoreShell* shell)
{
    g_shell = shell;
}
IStoreShell* GetStoreShell()
{
    return g_shell;
}

void ShowStoreNarration(DWORD message, int picture)
{
    if (!g_shell)
        return;
    CString text;
    if (IRecordTextService* texts = GetRecordTextService())
        text = texts->GetMessageText(message);
    g_shell->ShowNarration(text, picture, 27);
}

bool MakeSafeFileName(const char* name, char* out, size_t capacity)
{
    if (!out || capacity == 0)
        return false;
    out[0] = '\0';
    if (!name || !*name)
        return false;
    const size_t len = std::strlen(name);
    if (len + 1 > capacity)
        return false;
    bool onlyDots = true;
    for (size_t i = 0; i < len; ++i) {
        const BYTE b = static_cast<BYTE>(name[i]);
        if (IsDBCSLeadByte(b)) {
            if (i + 1 < len && IsValidTrailByte(static_cast<BYTE>(name[i + 1]))) {
                out[i] = name[i];
                out[i + 1] = name[i + 1];
                ++i;
            } else {
                out[i] = '_';
            }
            onlyDots = false;
            continue;
        }
        if (b < 0x20 || b == 0x7F || b == '/' || b == '\\' || b == ':')
            out[i] = '_';
        else
            out[i] = name[i];
        if (b != '.')
            onlyDots = false;
    }
    out[len] = '\0';
    if (onlyDots)
        std::memset(out, '_', len);
    return true;
}

bool BuildPathInFolder(const char* folder, const char* fileName, char* out)
{
    if (!out)
        return false;
    char path[kPathBufferSize];
    char safe[kPathBufferSize];
    if (!folder || !*folder || std::strlen(folder) >= static_cast<size_t>(kPathBufferSize)
        || !MakeSafeFileName(fileName, safe, sizeof(safe))) {
        Empty(out);
        return false;
    }
    std::memcpy(path, folder, std::strlen(folder) + 1);
    AppendPathSlash(path, sizeof(path));
    ToBackslashPath(path);
    const size_t len = std::strlen(path);
    const size_t add = std::strlen(safe);
    if (path[len - 1] != '\\' || len + add + 1 > sizeof(path)) {
        Empty(out);
        return false;
    }
    std::memcpy(path + len, safe, add + 1);
    std::memcpy(out, path, len + add + 1);
    return true;
}

bool GetDocumentsFolder(char* out)
{
    return out && GetDocumentsFolderPath(out);
}

bool GetBaseFolder(char* out)
{
    return BuildFolder(out, {kMakerFolder, kBaseFolder});
}
bool GetBaseSubfolder(const char* subfolder, char* out)
{
    return subfolder && BuildFolder(out, {kMakerFolder, kBaseFolder, subfolder});
}
bool GetEditionFolder(char* out)
{
    return BuildFolder(out, {kMakerFolder, kEditionFolder});
}
bool GetEditionSubfolder(const char* subfolder, char* out)
{
    return subfolder && BuildFolder(out, {kMakerFolder, kEditionFolder, subfolder});
}

bool GetSaveFolder(char* out)
{
    return GetBaseSubfolder("Savedata", out);
}
bool GetSupportFolder(char* out)
{
    return GetBaseSubfolder("Support", out);
}
bool GetBaseScedataFolder(char* out)
{
    return GetBaseSubfolder("Scedata", out);
}
bool GetEditionScedataFolder(char* out)
{
    return GetEditionSubfolder("Scedata", out);
}
bool GetRegisteredPersonsFolder(char* out)
{
    return GetBaseSubfolder("TPrsn", out);
}
bool GetUserItemsFolder(char* out)
{
    return GetBaseSubfolder("TItem", out);
}
bool GetFacePointFolder(char* out)
{
    return GetBaseSubfolder("Face", out);
}
bool GetPersonEditFolder(char* out)
{
    return GetEditionSubfolder("Edit", out);
}

bool GetSavePath(const char* fileName, char* out)
{
    return PathInFolder(GetSaveFolder, fileName, out);
}
const char* GetSavePath(const char* fileName)
{
    return SharedPathInFolder(GetSaveFolder, fileName);
}
bool GetSupportPath(const char* fileName, char* out)
{
    return PathInFolder(GetSupportFolder, fileName, out);
}
const char* GetSupportPath(const char* fileName)
{
    return SharedPathInFolder(GetSupportFolder, fileName);
}
bool GetBaseScedataPath(const char* fileName, char* out)
{
    return PathInFolder(GetBaseScedataFolder, fileName, out);
}
const char* GetBaseScedataPath(const char* fileName)
{
    return SharedPathInFolder(GetBaseScedataFolder, fileName);
}
bool GetEditionScedataPath(const char* fileName, char* out)
{
    return PathInFolder(GetEditionScedataFolder, fileName, out);
}
const char* GetEditionScedataPath(const char* fileName)
{
    return SharedPathInFolder(GetEditionScedataFolder, fileName);
}

bool GetRegisteredPersonsPath(char* out)
{
    return PathInFolder(GetRegisteredPersonsFolder, kRegisteredPersonsFileName, out);
}
const char* GetRegisteredPersonsPath()
{
    return SharedPathInFolder(GetRegisteredPersonsFolder, kRegisteredPersonsFileName);
}
bool GetUserItemsPath(char* out)
{
    return PathInFolder(GetUserItemsFolder, kUserItemsFileName, out);
}
const char* GetUserItemsPath()
{
    return SharedPathInFolder(GetUserItemsFolder, kUserItemsFileName);
}
bool GetFacePointPath(char* out)
{
    return PathInFolder(GetFacePointFolder, kFacePointFileName, out);
}
const char* GetFacePointPath()
{
    return SharedPathInFolder(GetFacePointFolder, kFacePointFileName);
}
bool GetVXFacePointPath(char* out)
{
    return PathInFolder(GetFacePointFolder, kVXFacePointFileName, out);
}
const char* GetVXFacePointPath()
{
    return SharedPathInFolder(GetFacePointFolder, kVXFacePointFileName);
}
bool GetPersonEditPath(char* out)
{
    return PathInFolder(GetPersonEditFolder, kPersonEditFileName, out);
}
const char* GetPersonEditPath()
{
    return SharedPathInFolder(GetPersonEditFolder, kPersonEditFileName);
}

const char* SaveFileName(int n)
{
    char name[32];
    std::snprintf(name, sizeof(name), "D_Sav%03d.R7", n);
    char* out = GetTempStringBuffer();
    GetSavePath(name, out);
    return out;
}

const char* AutoSaveFileName()
{
    int slot = (GetGameProgress().GetDaysSinceStart() / 10) % 5;
    if (slot < 0)
        slot += 5; // a date before the start still names one of the five files
    char name[32];
    std::snprintf(name, sizeof(name), "D_Auto%02d.R7", slot);
    char* out = GetTempStringBuffer();
    GetSavePath(name, out);
    return out;
}

const char* ScenarioFileName(int n)
{
    char name[32];
    char* out = GetTempStringBuffer();
    if (n < 20) {
        std::snprintf(name, sizeof(name), "D_Sce%03d.R7", n + 1);
        GetDataFilePath(name, out);
    } else {
        std::snprintf(name, sizeof(name), "D_AdS%02d.R7", n - 19);
        GetBaseScedataPath(name, out);
    }
    return out;
}

const char* TutorialFileName(int n)
{
    char name[32];
    std::snprintf(name, sizeof(name), "D_Ttrl%02d.R7", n);
    char* out = GetTempStringBuffer();
    GetDataFilePath(name, out);
    return out;
}

const char* StoryFileName(int n)
{
    char name[32];
    std::snprintf(name, sizeof(name), "D_Trst%02d.R7", n + 1);
    char* out = GetTempStringBuffer();
    if (n >= 28 && n <= 31)
        GetEditionScedataPath(name, out);
    else
        std::snprintf(out, kTempStringSize, "%s", name);
    return out;
}

const char* FacePointFileName()
{
    return kFacePointFileName;
}
const char* VXFacePointFileName()
{
    return kVXFacePointFileName;
}

DWORD GetPathFreeSpace(const char* path)
{
    if (!path || !*path)
        return 0;
    // The nearest folder of the path that exists: the file itself may not
    // exist yet, nor (when its folders could not be made) its folder.
    std::string folder = MapWindowsPath(path);
    for (;;) {
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos) {
            folder.clear();
            folder.push_back('.');
            break;
        }
        folder.erase(slash == 0 ? 1 : slash);
        const DWORD attributes = GetFileAttributesA(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            break;
        if (folder == "/")
            break;
    }
    return FreeSpaceOfFolder(folder);
}

DWORD GetDriveFreeSpace(char letter)
{
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return isLetter ? FreeSpaceOfFolder("/") : 0;
}

void SetFreeSpaceForTesting(long long bytes)
{
    g_freeSpaceForTesting = bytes;
}
