// The alternate look's pictures: the number pad's second mode and its help
// and close buttons (3808-3832, 3859, 3860), the second scroll bar style
// (3861-3873) and the list dialogs' alternate frame, buttons and controls
// (3833-3858, 3874-3883). They belong to the start-up screens' archive
// "G_Start2.r7" (palette 59, its pictures from sheet 3672), so they are
// not resident: the controls that use them register and fill them when they
// are set up, and a screen switch frees them with the other screen sheets.
#pragma once

#include "framework/draw/FrameBuffer.h"

constexpr int kStart2FirstSheet = 3672;
constexpr int kStart2LastSheet = 3883;
constexpr int kStart2Palette = 59;
constexpr int kAlternateLookFirstSheet = 3808;
constexpr int kAlternateLookLastSheet = 3883;

// The normal look's sheet that an alternate sheet stands for (its grid and
// size), -1 for a sheet of the run without one.
int GetNormalLookSheet(int alternateSheet);

// Registers the archive's sheets not registered yet (an alternate sheet with
// its normal sheet's grid) and loads "G_Start2.r7" unless its pictures are
// there already. False when the archive cannot be read; the sheets then stay
// registered and empty, and the controls draw nothing for them.
bool PrepareAlternateLookPictures();
