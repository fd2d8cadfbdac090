/*
 * Copies the back buffer into a 24-bit picture and writes it under the first free number, once
 * InstallScreenshotWriter has hooked it into the presentation code.
 */
#include "framework/view/Screenshot.h"

#include <cstdio>

#include "framework/draw/DIB.h"
#include "framework/draw/MemDIB.h"
#include "framework/file/AppFolders.h"
#include "framework/view/ScreenPresent.h"
#include "platform/mfc/File.h"
#include "platform/win32/FileSystem.h"

namespace {

constexpr int kShotNumbers = 1000;

bool Exists(const CString& path)
{
    CFile file;
    return file.Open(path, CFile::modeRead | CFile::shareDenyNone) != FALSE;
}

} // namespace

CString GetScreenshotPath(LPCSTR name)
{
    CString path;
    GetProgramPath("Scene\\", path);
    // A null name gives the folder path with its trailing backslash.
    if (name)
        path += name;
    return path;
}

void SaveScreenshot()
{
    CString folder;
    GetProgramPath("Scene", folder);
    if (GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryA(folder, nullptr);
    CMemDIB* screen = GetBackBuffer();
    if (!screen || !screen->GetPixels())
        return;
    // The back buffer has the screen's size.
    const int width = screen->GetWidth(), height = screen->GetHeight();
    CMemDIB shot;
    if (!shot.Create(24, width, height, nullptr, true))
        return;
    // A plain copy: every 16-bit pixel becomes blue, green, red bytes.
    const BlendMode mode = screen->GetBlendMode();
    // This is the live back buffer, so its blend mode is set only for the copy and then put back.
    screen->SetBlendMode(0);
    screen->Transfer(&shot, 0, 0, width, height, 0, 0, -1);
    screen->SetBlendMode(mode);
    CString path;
    // With Scene000.bmp and Scene001.bmp present, the loop stops at Scene002.bmp. If no number is
    // free, path still holds the last name tried.
    for (int i = 0; i < kShotNumbers; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Scene%03d.bmp", i);
        path = GetScreenshotPath(name);
        if (!Exists(path))
            break;
    }
    shot.SaveFile(path);
}

void InstallScreenshotWriter()
{
    SetScreenshotHandler(SaveScreenshot);
}
