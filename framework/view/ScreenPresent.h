// The screen presentation: the one 16-bit back buffer of the screen's size,
// the collection of the dirty areas of all views, the copy of what changed to
// the real window, a counter that holds presents back during a batch of
// changes, and the five-step fade to black and back that darkens the back
// buffer itself.
#pragma once

#include "platform/win32/Window.h"

class CMemDIB;

// The screen rectangle and colour depth the buffers are made for.
void SetScreenRect(const RECT& rect);
const RECT& GetScreenRect();
void SetScreenColourDepth(WORD depth);
WORD GetScreenColourDepth();
int GetScreenWidth();
int GetScreenHeight();

// Makes the back buffer (filled with a near-black grey); false when the
// screen rectangle is empty, the depth is not 16 or memory runs out.
BOOL CreateScreenBuffers();
void FreeScreenBuffers();

// Redraws the dirty area of all views and copies it to the real window.
// While a fade runs or presents are held it does nothing and answers TRUE.
BOOL PresentDirty();
// Redraws the dirty area into the back buffer only (out: the area, real-client
// coordinates); FALSE when nothing was dirty.
BOOL RedrawDirtyArea(RECT* out);
// RedrawDirtyArea without presenting; callers first mark the whole screen dirty.
void RedrawAll();
// Copies the whole back buffer to the real window.
BOOL PresentWhole();
// Copies a rectangle of the back buffer (real-client coordinates) as it is,
// without redrawing views (a movie control's picture); nothing during a fade.
BOOL PresentScreenRect(const RECT& rect);

void HoldPresent();
// The last release presents what collected meanwhile.
void ReleasePresent();
int GetPresentHoldCount();

// Fade states.
enum FadeState { kFadeNone = 0, kFadeOut = 1, kFadeDark = 2, kFadeIn = 3 };
// 1 starts a fade-out when none runs; 3 a fade-in from the dark state.
BOOL StartFade(int kind);
int GetFadeState();
// Answers the previous state.
int SetFadeState(int state);
// One step, once per frame; TRUE while the fade goes on.
BOOL StepFade();
// Every pixel's channels shifted right by level within their fields, bit 15 cleared.
void DarkenPixels(WORD* pixels, size_t count, int level);
// Redraws the whole screen and shows it at darkness level 0..5 (5 is black).
void ShowScreenLevel(int level);

// The global dirty rectangle (real-client coordinates): areas to redraw that
// belong to no view any more.
void AddScreenDirtyRect(const RECT& rect);
void SetScreenDirtyRect(const RECT& rect);
const RECT& GetScreenDirtyRect();

// The Pause key's screenshot of the back buffer; the screenshot file's
// writer installs itself here (without one the key saves nothing).
using ScreenshotHandler = void (*)();
ScreenshotHandler SetScreenshotHandler(ScreenshotHandler handler);
void SaveScreenshotOfBackBuffer();
