// The folders and file names of the world store. The user's files live in a
// folder tree under the documents folder:
//   documents / "Ruda" / "Vorn TC"   (base)    "Savedata", "Scedata", "TPrsn", "TItem", "Face", "Support"
//   documents / "Ruda" / "VornVX Tc" (edition) "Scedata", "Edit"
// the scenario and tutorial files of the game in its data folder.
//
// Folder builders write a folder path ("/"-joined) into the caller's buffer
// of the given size and create every missing folder on the way. Path
// builders add a separator, turn the folder into backslash form and append
// a file name. A path that would not fit the caller's buffer, or a folder
// tree without a documents folder, gives an empty text (and false), which
// every open refuses: a file never lands in some other folder instead.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

constexpr int kPathBufferSize = MAX_PATH;

// Message n as a narration with the effect (sound) picture: the world's
// display requests show it (nothing without an installed display).
void ShowStoreNarration(DWORD message, int picture);

// --- file name safety -------------------------------------------------------
// Copies name into out (capacity bytes) as one file name that stays in its
// folder: separators ('/', ':' and a '\' that is not the second byte of a
// double-byte character), control bytes and a lead byte without a valid
// second byte become '_'; a name of dots only becomes underscores. false
// (out empty) for an empty name or one that does not fit.
bool MakeSafeFileName(const char* name, char* out, size_t capacity);
// folder + separator (backslash form) + the safe form of fileName.
bool BuildPathInFolder(const char* folder, const char* fileName, char* out, size_t size);

// --- folders ----------------------------------------------------------------
bool GetDocumentsFolder(char* out, size_t size);
bool GetBaseFolder(char* out, size_t size);
bool GetBaseSubfolder(const char* subfolder, char* out, size_t size);
bool GetEditionFolder(char* out, size_t size);
bool GetEditionSubfolder(const char* subfolder, char* out, size_t size);

// Families with a file name from the caller: the folder and the path.
bool GetSaveFolder(char* out, size_t size);
bool GetSavePath(const char* fileName, char* out, size_t size);
bool GetSupportFolder(char* out, size_t size);
bool GetSupportPath(const char* fileName, char* out, size_t size);
bool GetBaseScedataFolder(char* out, size_t size);
bool GetBaseScedataPath(const char* fileName, char* out, size_t size);
bool GetEditionScedataFolder(char* out, size_t size);
bool GetEditionScedataPath(const char* fileName, char* out, size_t size);

// Families of one file.
bool GetRegisteredPersonsFolder(char* out, size_t size);
bool GetRegisteredPersonsPath(char* out, size_t size);
bool GetUserItemsFolder(char* out, size_t size);
bool GetUserItemsPath(char* out, size_t size);
bool GetFacePointFolder(char* out, size_t size);
bool GetFacePointPath(char* out, size_t size);
bool GetVXFacePointPath(char* out, size_t size);
bool GetPersonEditFolder(char* out, size_t size);
bool GetPersonEditPath(char* out, size_t size);

// The game's data folder joined with name (GetDataPath of the application's
// folders; the bare name while no data folder is known).
bool GetDataFilePath(const char* name, char* out, size_t size);

// --- file names ---------------------------------------------------------------
constexpr const char* kRegisteredPersonsFileName = "D_TPrsn.R7";
constexpr const char* kUserItemsFileName = "D_TItem.r7";
constexpr const char* kPersonEditFileName = "D_Person.r7";
constexpr const char* kFacePointFileName = "D_FacPnt.r7";
constexpr const char* kVXFacePointFileName = "D_FcPtVX.r7";

// Full paths in a scratch text (GetTempStringBuffer).
const char* SaveFileName(int n); // "D_Sav%03d.R7", base Savedata
const char* AutoSaveFileName(); // "D_Auto%02d.R7": one of five, each for ten days
const char* ScenarioFileName(int n); // n < 20: data "D_Sce%03d.R7" (n + 1); else base Scedata "D_AdS%02d.R7" (n - 19)
const char* TutorialFileName(int n); // data "D_Ttrl%02d.R7" (n)
const char* StoryFileName(int n); // "D_Trst%02d.R7" (n + 1): edition Scedata for 28..31, else the bare name
const char* FacePointFileName();
const char* VXFacePointFileName();

// --- free space ---------------------------------------------------------------
// The bytes free to the user on the file system that holds path (its nearest
// existing folder), capped at 0xFFFFFFFF; 0 for an empty path or a failed query.
DWORD GetPathFreeSpace(const char* path);
// A drive letter stands for the one file tree: the free space of its root;
// 0 for a character that is no letter.
DWORD GetDriveFreeSpace(char letter);
// Test hook: every free-space query answers bytes (capped); -1 measures again.
void SetFreeSpaceForTesting(long long bytes);
