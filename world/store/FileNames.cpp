/*
 * Builds the paths of the game's files, in its data folder or in folders below the user's
 * documents, and tells how much disk space is left. The folder getters put a path together level
 * by level and create missing folders on the way, so even asking for a path to read makes them.
 * The path getters then add a cleaned file name through BuildPathInFolder. They report failure as
 * false with an empty buffer, while functions such as SaveFileName drop that answer, so failure
 * shows only as an empty string.
 */
#include "world/store/FileNames.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "framework/file/AppFolders.h"
#include "platform/dockel/Dockel.h"
#include "platform/win32/FileSystem.h"
#include "world/records/ByteCursor.h"
#include "world/records/DisplayRequests.h"
#include "world/records/GameData.h"
#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

namespace {

// Bytes to report in place of the disk's; a negative value asks the disk, and 0 plays a full one.
long long g_freeSpaceForTesting = -1;

constexpr const char* kMakerFolder = "Ruda";
constexpr const char* kBaseFolder = "Vorn TC";
constexpr const char* kEditionFolder = "VornVX Tc";

void Empty(char* out, size_t size)
{
    if (out && size)
        out[0] = '\0';
}

// Hands a built path to the caller's buffer: whole when it fits, else empty.
bool CopyOut(const char* path, char* out, size_t size)
{
    // The terminator counts too: 10 characters need 11 bytes. A path cut short could name a
    // different file.
    const size_t length = std::strlen(path);
    if (!out || length + 1 > size) {
        Empty(out, size);
        return false;
    }
    std::memcpy(out, path, length + 1);
    return true;
}

// Appends one folder level and creates it when missing.
bool AppendFolderLevel(char* out, const char* level)
{
    AppendPathSlash(out, kPathBufferSize);
    const size_t len = std::strlen(out);
    const size_t add = std::strlen(level);
    // out must hold kPathBufferSize bytes. The slash is checked because it may not have fitted.
    if (len == 0 || out[len - 1] != '/' || len + add + 1 > static_cast<size_t>(kPathBufferSize))
        return false;
    std::memcpy(out + len, level, add + 1);
    CreateDirectoryA(out, nullptr); // an existing folder stays as it is
    // True says only that the path was built; a folder that could not be created goes unnoticed
    // here.
    return true;
}

bool BuildFolder(char* out, size_t size, std::initializer_list<const char*> levels)
{
    char folder[kPathBufferSize];
    if (!GetDocumentsFolder(folder, sizeof(folder))) {
        Empty(out, size);
        return false;
    }
    // The order matters, as CreateDirectoryA makes a single level and needs its parent to exist.
    for (const char* level : levels) {
        if (!AppendFolderLevel(folder, level)) {
            Empty(out, size);
            return false;
        }
    }
    return CopyOut(folder, out, size);
}

// The file in the folder that folderOf builds (and makes).
bool PathInFolder(bool (*folderOf)(char*, size_t), const char* fileName, char* out, size_t size)
{
    char folder[kPathBufferSize];
    if (!folderOf(folder, sizeof(folder))) {
        Empty(out, size);
        return false;
    }
    return BuildPathInFolder(folder, fileName, out, size);
}

bool IsValidTrailByte(BYTE b)
{
    // The first range takes in 0x5C, the backslash, so a separator byte can be the second half of
    // a character.
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

} // namespace

bool GetDataFilePath(const char* name, char* out, size_t size)
{
    Empty(out, size);
    if (!out || !name)
        return false;
    CString path;
    GetDataPath(name, path);
    return CopyOut(path.GetString(), out, size);
}

namespace {

DWORD CapFreeSpace(ULONGLONG bytes)
{
    // A plain cast would keep the low 32 bits and turn 5 GiB into 1 GiB.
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

void ShowStoreNarration(DWORD message, int picture)
{
    GetDisplayRequests().ShowNarration(DisplayText(message), picture, 27);
}

bool MakeSafeFileName(const char* name, char* out, size_t capacity)
{
    if (!out || capacity == 0)
        return false;
    // Cleared before name is read, so name and out must not be the same buffer.
    out[0] = '\0';
    if (!name || !*name)
        return false;
    const size_t len = std::strlen(name);
    if (len + 1 > capacity)
        return false;
    // Names such as . and .. mean folders, so a name of dots alone is turned into underscores: ..
    // becomes __, while ..a stays.
    bool onlyDots = true;
    for (size_t i = 0; i < len; ++i) {
        // As a signed char, a byte from 0x80 up would be negative and be taken for a control
        // character below.
        const BYTE b = static_cast<BYTE>(name[i]);
        if (IsDBCSLeadByte(b)) {
            // Both bytes of a pair are copied untouched; a trail byte 0x5C would otherwise become
            // an underscore and spoil the character.
            if (i + 1 < len && IsValidTrailByte(static_cast<BYTE>(name[i + 1]))) {
                out[i] = name[i];
                out[i + 1] = name[i + 1];
                ++i;
            } else {
                // Only the lone lead byte is replaced. The next byte is judged by itself in the
                // following turn, so a slash after it is replaced too.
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
    // Each input byte gives one output byte, so the length is unchanged: a/b:c becomes a_b_c.
    out[len] = '\0';
    if (onlyDots)
        std::memset(out, '_', len);
    return true;
}

bool BuildPathInFolder(const char* folder, const char* fileName, char* out, size_t size)
{
    char path[kPathBufferSize];
    char safe[kPathBufferSize];
    if (!out || !folder || !*folder || std::strlen(folder) >= static_cast<size_t>(kPathBufferSize)
        || !MakeSafeFileName(fileName, safe, sizeof(safe))) {
        Empty(out, size);
        return false;
    }
    std::memcpy(path, folder, std::strlen(folder) + 1);
    AppendPathSlash(path, sizeof(path));
    ToBackslashPath(path);
    const size_t len = std::strlen(path);
    const size_t add = std::strlen(safe);
    // folder was not empty, so len is at least 1. A missing backslash means that the separator did
    // not fit.
    if (path[len - 1] != '\\' || len + add + 1 > sizeof(path)) {
        Empty(out, size);
        return false;
    }
    std::memcpy(path + len, safe, add + 1);
    return CopyOut(path, out, size);
}

bool GetDocumentsFolder(char* out, size_t size)
{
    char folder[kDocumentsPathSize];
    if (!GetDocumentsFolderPath(folder)) {
        Empty(out, size);
        return false;
    }
    return CopyOut(folder, out, size);
}

bool GetBaseFolder(char* out, size_t size)
{
    return BuildFolder(out, size, {kMakerFolder, kBaseFolder});
}
bool GetBaseSubfolder(const char* subfolder, char* out, size_t size)
{
    if (!subfolder) {
        Empty(out, size);
        return false;
    }
    return BuildFolder(out, size, {kMakerFolder, kBaseFolder, subfolder});
}
bool GetEditionFolder(char* out, size_t size)
{
    return BuildFolder(out, size, {kMakerFolder, kEditionFolder});
}
bool GetEditionSubfolder(const char* subfolder, char* out, size_t size)
{
    if (!subfolder) {
        Empty(out, size);
        return false;
    }
    return BuildFolder(out, size, {kMakerFolder, kEditionFolder, subfolder});
}

bool GetSaveFolder(char* out, size_t size)
{
    return GetBaseSubfolder("Savedata", out, size);
}
bool GetSupportFolder(char* out, size_t size)
{
    return GetBaseSubfolder("Support", out, size);
}
bool GetBaseScedataFolder(char* out, size_t size)
{
    return GetBaseSubfolder("Scedata", out, size);
}
bool GetEditionScedataFolder(char* out, size_t size)
{
    return GetEditionSubfolder("Scedata", out, size);
}
bool GetRegisteredPersonsFolder(char* out, size_t size)
{
    return GetBaseSubfolder("TPrsn", out, size);
}
bool GetUserItemsFolder(char* out, size_t size)
{
    return GetBaseSubfolder("TItem", out, size);
}
bool GetFacePointFolder(char* out, size_t size)
{
    return GetBaseSubfolder("Face", out, size);
}
bool GetPersonEditFolder(char* out, size_t size)
{
    return GetEditionSubfolder("Edit", out, size);
}

bool GetSavePath(const char* fileName, char* out, size_t size)
{
    return PathInFolder(GetSaveFolder, fileName, out, size);
}
bool GetSupportPath(const char* fileName, char* out, size_t size)
{
    return PathInFolder(GetSupportFolder, fileName, out, size);
}
bool GetBaseScedataPath(const char* fileName, char* out, size_t size)
{
    return PathInFolder(GetBaseScedataFolder, fileName, out, size);
}
bool GetEditionScedataPath(const char* fileName, char* out, size_t size)
{
    return PathInFolder(GetEditionScedataFolder, fileName, out, size);
}

bool GetRegisteredPersonsPath(char* out, size_t size)
{
    return PathInFolder(GetRegisteredPersonsFolder, kRegisteredPersonsFileName, out, size);
}
bool GetUserItemsPath(char* out, size_t size)
{
    return PathInFolder(GetUserItemsFolder, kUserItemsFileName, out, size);
}
bool GetFacePointPath(char* out, size_t size)
{
    return PathInFolder(GetFacePointFolder, kFacePointFileName, out, size);
}
bool GetVXFacePointPath(char* out, size_t size)
{
    return PathInFolder(GetFacePointFolder, kVXFacePointFileName, out, size);
}
bool GetPersonEditPath(char* out, size_t size)
{
    return PathInFolder(GetPersonEditFolder, kPersonEditFileName, out, size);
}

const char* SaveFileName(int n)
{
    char name[32];
    std::snprintf(name, sizeof(name), "D_Sav%03d.R7", n);
    char* out = GetTempStringBuffer();
    GetSavePath(name, out, kTempStringSize);
    return out;
}

const char* AutoSaveFileName()
{
    // Each file serves ten days and comes round again after fifty: day 37 gives slot 3, day 50
    // slot 0. Division and remainder cut towards zero, so day -37 gives -3, which the next step
    // lifts to 2, and days -9 to 9 share slot 0.
    int slot = (GetGameProgress().GetDaysSinceStart() / 10) % 5;
    if (slot < 0)
        slot += 5; // a date before the start still names one of the five files
    char name[32];
    std::snprintf(name, sizeof(name), "D_Auto%02d.R7", slot);
    char* out = GetTempStringBuffer();
    GetSavePath(name, out, kTempStringSize);
    return out;
}

const char* ScenarioFileName(int n)
{
    char name[32];
    char* out = GetTempStringBuffer();
    // Both series count from 1 in the name: n = 19 gives D_Sce020.R7 in the data folder, n = 20
    // gives D_AdS01.R7 in the base folder's Scedata.
    if (n < 20) {
        std::snprintf(name, sizeof(name), "D_Sce%03d.R7", n + 1);
        GetDataFilePath(name, out, kTempStringSize);
    } else {
        std::snprintf(name, sizeof(name), "D_AdS%02d.R7", n - 19);
        GetBaseScedataPath(name, out, kTempStringSize);
    }
    return out;
}

const char* TutorialFileName(int n)
{
    char name[32];
    // n goes into the name as it is, without the + 1 of the story names.
    std::snprintf(name, sizeof(name), "D_Ttrl%02d.R7", n);
    char* out = GetTempStringBuffer();
    GetDataFilePath(name, out, kTempStringSize);
    return out;
}

const char* StoryFileName(int n)
{
    char name[32];
    std::snprintf(name, sizeof(name), "D_Trst%02d.R7", n + 1);
    char* out = GetTempStringBuffer();
    // Numbers 28 to 31 give D_Trst29.R7 to D_Trst32.R7 with a full path; for other numbers the
    // caller gets the bare name without a folder.
    if (n >= 28 && n <= 31)
        GetEditionScedataPath(name, out, kTempStringSize);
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
        // Cuts the last part off but keeps the root's slash: /a/b/file becomes /a/b, then /a, then
        // /, stopping at the first one that is a folder.
        folder.erase(slash == 0 ? 1 : slash);
        const DWORD attributes = GetFileAttributesA(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            break;
        // Cutting the root gives the root again, so without this test the loop would not end when
        // its attributes cannot be read.
        if (folder == "/")
            break;
    }
    return FreeSpaceOfFolder(folder);
}

DWORD GetDriveFreeSpace(char letter)
{
    // The letter is checked but does not choose a disk: C and D both get the space of the root
    // folder.
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return isLetter ? FreeSpaceOfFolder("/") : 0;
}

void SetFreeSpaceForTesting(long long bytes)
{
    g_freeSpaceForTesting = bytes;
}
