#include "world/store/FileNames.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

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
    CreateDirectoryA(out, nullptr);  // an existing folder stays as it is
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

bool PathInFolder(bool folderOk, const char* folder, const char* fileName, char* out)
{
    if (!folderOk) {
        Empty(out);
        return false;
    }
    return BuildPathInFolder(folder, fileName, out);
}

const char* IntoShared(bool (*build)(const char*, char*), const char* fileName)
{
    build(fileName, g_sharedPath);
    return g_sharedPath;
}

const char* IntoShared(bool (*build)(char*))
{
    build(g_sharedPath);
    return g_sharedPath;
}

bool IsValidTrailByte(BYTE b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); }

}  // namespace

bool GetDataFilePath(const char* name, char* out)
{
    Empty(out);
    if (!out || !name)
        return false;
    if (!g_shell) {
        // Without the application's data folder the bare name is looked up
        // in the current folder.
        return std::snprintf(out, kPathBufferSize, "%s", name) < kPathBufferSize;
    }
    CString path;
    g_shell->GetDataPath(name, path);
    if (path.GetLength() >= kPathBufferSize)
        return false;
    std::memcpy(out, path.GetString(), static_cast<size_t>(path.GetLength()) + 1);
    return true;
}

namespace {

DWORD CapFreeSpace(ULONGLONG bytes) { return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(bytes); }

DWORD FreeSpaceOfFolder(const std::string& posixFolder)
{
    if (g_freeSpaceForTesting >= 0)
        return CapFreeSpace(static_cast<ULONGLONG>(g_freeSpaceForTesting));
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExA(posixFolder.c_str(), &available, nullptr, nullptr))
        return 0;
    return CapFreeSpace(available.QuadPart);
}

}  // namespace

void SetStoreShell(IStoreShell* shell) { g_shell = shell; }
IStoreShell* GetStoreShell() { return g_shell; }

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
    if (!folder || !*folder || std::strlen(folder) >= static_cast<size_t>(kPathBufferSize) ||
        !MakeSafeFileName(fileName, safe, sizeof(safe))) {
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

bool GetDocumentsFolder(char* out) { return out && GetDocumentsFolderPath(out); }

bool GetBaseFolder(char* out) { return BuildFolder(out, {kMakerFolder, kBaseFolder}); }
bool GetBaseSubfolder(const char* subfolder, char* out)
{
    return subfolder && BuildFolder(out, {kMakerFolder, kBaseFolder, subfolder});
}
bool GetEditionFolder(char* out) { return BuildFolder(out, {kMakerFolder, kEditionFolder}); }
bool GetEditionSubfolder(const char* subfolder, char* out)
{
    return subfolder && BuildFolder(out, {kMakerFolder, kEditionFolder, subfolder});
}

#define VORN_NAMED_FILE_FAMILY(Folder, Path, folderCall)                  \
    bool Folder(char* out) { return folderCall; }                         \
    bool Path(const char* fileName, char* out)                            \
    {                                                                     \
        char folder[kPathBufferSize];                                     \
        return PathInFolder(Folder(folder), folder, fileName, out);       \
    }                                                                     \
    const char* Path(const char* fileName)                                \
    {                                                                     \
        return IntoShared(static_cast<bool (*)(const char*, char*)>(Path), fileName); \
    }

VORN_NAMED_FILE_FAMILY(GetSaveFolder, GetSavePath, GetBaseSubfolder("Savedata", out))
VORN_NAMED_FILE_FAMILY(GetSupportFolder, GetSupportPath, GetBaseSubfolder("Support", out))
VORN_NAMED_FILE_FAMILY(GetBaseScedataFolder, GetBaseScedataPath, GetBaseSubfolder("Scedata", out))
VORN_NAMED_FILE_FAMILY(GetEditionScedataFolder, GetEditionScedataPath, GetEditionSubfolder("Scedata", out))
#undef VORN_NAMED_FILE_FAMILY

#define VORN_ONE_FILE_PATH(Folder, Path, fileName)                        \
    bool Path(char* out)                                                  \
    {                                                                     \
        char folder[kPathBufferSize];                                     \
        return PathInFolder(Folder(folder), folder, fileName, out);       \
    }                                                                     \
    const char* Path() { return IntoShared(static_cast<bool (*)(char*)>(Path)); }

bool GetRegisteredPersonsFolder(char* out) { return GetBaseSubfolder("TPrsn", out); }
bool GetUserItemsFolder(char* out) { return GetBaseSubfolder("TItem", out); }
bool GetFacePointFolder(char* out) { return GetBaseSubfolder("Face", out); }
bool GetPersonEditFolder(char* out) { return GetEditionSubfolder("Edit", out); }

VORN_ONE_FILE_PATH(GetRegisteredPersonsFolder, GetRegisteredPersonsPath, kRegisteredPersonsFileName)
VORN_ONE_FILE_PATH(GetUserItemsFolder, GetUserItemsPath, kUserItemsFileName)
VORN_ONE_FILE_PATH(GetFacePointFolder, GetFacePointPath, kFacePointFileName)
VORN_ONE_FILE_PATH(GetFacePointFolder, GetVXFacePointPath, kVXFacePointFileName)
VORN_ONE_FILE_PATH(GetPersonEditFolder, GetPersonEditPath, kPersonEditFileName)
#undef VORN_ONE_FILE_PATH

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
        slot += 5;  // a date before the start still names one of the five files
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

const char* FacePointFileName() { return kFacePointFileName; }
const char* VXFacePointFileName() { return kVXFacePointFileName; }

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
            folder = ".";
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

void SetFreeSpaceForTesting(long long bytes) { g_freeSpaceForTesting = bytes; }
