// The screenshot file: the Pause key saves the screen as a 24-bit BMP file
// "Scene%03d.bmp" in the folder "Scene" beside the program, numbered so that
// earlier shots stay (the first free number of 000..999; with all taken, 999
// is written again).
#pragma once

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

// Saves the back buffer. A folder or file that cannot be written shows the
// bitmap file's message ("Failed to open file" or "Failed to save file");
// nothing else is reported and the game goes on.
void SaveScreenshot();
// The program's folder joined with "Scene\" and name.
CString GetScreenshotPath(LPCSTR name);
// Makes SaveScreenshot the Pause key's screenshot handler.
void InstallScreenshotWriter();
