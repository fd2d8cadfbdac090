// The effect library: one device, and sound buffers made from WAV files (or
// from a WAV file's bytes kept in memory) that play, loop, pause and stop on
// the program's mixer with a level and a pan.
//
// Levels are hundredths of a decibel (-10000 silent .. 0 full), pans -10000
// (left) .. 10000 (right). A fade is counted in steps of 33 milliseconds.
// Calls on a null handle answer FALSE or 0 and do nothing.
#pragma once

#include "platform/win32/Types.h"

struct DSoundDevice;
struct DSoundBuffer;
struct DSoundMMIOFile;
using HDSDEVICE = DSoundDevice*;
using HDSBUFFER = DSoundBuffer*;
using HDSMMIO = DSoundMMIOFile*;

// The version this build of the library reports.
constexpr int kDSoundVersion = 130;
int DSoundGetVersion();

// Opens the device on the mixer; null when there is no audio output.
HDSDEVICE DSoundInitialize(HWND window, DWORD flags);
void DSoundTerminate(HDSDEVICE device);

// A buffer of the WAV file at the game path; null when the file is missing
// or is not a WAV file the library can read (its rate 4000 to 192000 Hz).
HDSBUFFER DSoundOpen(HDSDEVICE device, LPCSTR path, DWORD flags);
// The same from the bytes of a WAV file (the caller keeps them).
HDSBUFFER DSoundOpenMem(HDSDEVICE device, const void* data, DWORD size);
void DSoundClose(HDSBUFFER buffer);

BOOL DSoundPlay(HDSBUFFER buffer, BOOL loop);
// fade: steps of 33 ms over which the sound dies away; the buffer counts as
// stopped at once.
BOOL DSoundStop(HDSBUFFER buffer, int fade);
BOOL DSoundPause(HDSBUFFER buffer, BOOL pause);
BOOL DSoundSetVolume(HDSBUFFER buffer, LONG level);
LONG DSoundGetVolume(HDSBUFFER buffer);
BOOL DSoundSetPan(HDSBUFFER buffer, LONG pan);
LONG DSoundGetPan(HDSBUFFER buffer);
// Playing counts a paused buffer too.
BOOL DSoundIsPlaying(HDSBUFFER buffer);
BOOL DSoundIsPausing(HDSBUFFER buffer);
BOOL DSoundIsLoop(HDSBUFFER buffer);

// A WAV file opened to be copied into memory: its size in bytes goes to
// size. Null when the file is missing or not a WAV file.
HDSMMIO DSoundOpenMMIOFile(LPCSTR path, DWORD* size);
// Copies up to size bytes of the file; answers how many.
DWORD DSoundReadMMIOFile(HDSMMIO file, void* buffer, DWORD size);
void DSoundCloseMMIOFile(HDSMMIO file);
