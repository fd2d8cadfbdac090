// The movie library: plays one MPEG movie over the whole real window (the
// picture scaled with its aspect kept, black bars around it) and its sound
// through the mixer. MPEGMoviePlay blocks until the movie ends; while it
// plays it calls the installed message-loop callback again and again, so the
// program's windows stay alive, and it paces the pictures on the program's
// clock (tests run it on a manual clock without waiting).
//
// Levels are hundredths of a decibel (-10000 silent .. 0 full).
#pragma once

#include "platform/win32/Types.h"

using MPEGMovieMsgLoop = void (*)();
void MPEGMovieSetVornMsgLoop(MPEGMovieMsgLoop loop);

// Plays the movie at the game path to its end, its sound only with soundOn.
// FALSE when a movie plays already or the file is missing or not a movie.
BOOL MPEGMoviePlay(HWND window, LPCSTR path, BOOL skippable, BOOL soundOn);
BOOL MPEGMovieIsPlaying();
// Ends the playing movie at its next picture.
void MPEGMovieExit();
void MPEGMoviePause();
void MPEGMovieReStart();
void MPEGMovieSetSoundVolume(LONG level);
// The owner window's messages while the movie plays (a repaint shows the
// movie's picture again).
LRESULT MPEGMovieNotifyOwnerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Ends the playback when the movie has come to its end.
void MPEGMovieCheckFinish();
