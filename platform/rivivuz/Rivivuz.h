// The music library: one WMA stream at a time, decoded on the mixer's audio
// thread from a copy of the file in memory, with a level, a loop flag, a
// start position for the next playback and a fading stop.
//
// Levels are hundredths of a decibel (-10000 silent .. 0 full); positions
// and times are 64-bit counts of 100-nanosecond units.
#pragma once

#include "platform/win32/Types.h"

// Takes the window the music belongs to; TRUE.
BOOL WmaAudioInitialize(HWND window);
// Opens the audio output; FALSE when there is none.
BOOL WmaAudioOpen();
// Stops the music and closes the output.
void WmaAudioTerminate();

// Plays the file at the game path from the start position set before (then
// forgotten). FALSE when the library is not open or the file is missing or
// not a WMA file it can read; the music that played before stops in any case.
BOOL WmaAudioPlay(LPCSTR path, BOOL loop);
// Lowers the level in fade steps of 33 ms each (blocking, on the program's
// clock) from the present level to level, then stops. The level set with
// WmaAudioSetVolume applies again to the next playback.
BOOL WmaAudioStop(int fade, LONG level);
BOOL WmaAudioIsPlaying();
BOOL WmaAudioGetCurrentPositionTime(LONGLONG* position);
// Where the next playback starts, and where it ends (0 or less: at the end
// of the file).
BOOL WmaAudioSetDelayTime(LONGLONG start, LONGLONG end);
BOOL WmaAudioSetVolume(LONG level);
BOOL WmaAudioGetVolume(LONG* level);
BOOL WmaAudioGetMinMaxVolume(LONG* minimum, LONG* maximum);

// Step k of n of a fade from level current to level target: the amplitude
// moves linearly, the level follows as trunc(current + 1000 x ln(amplitude)),
// clamped to -10000..0. WmaAudioStop fades this way, and so does the game's
// own music fade.
LONG WmaFadeLevel(LONG current, LONG target, int step, int steps);
