// Helpers of the phased sprites (a picture split into a grid of cells, one
// shown at a time) and of the sprites that show one picture per frame.
#pragma once

#include "framework/draw/Sprite.h"

// Binds the phased sprite to the picture and splits it into rows x columns
// cells, showing the given one; false (the sprite's grid unchanged) for a
// null sprite or an unregistered picture.
bool LoadPhasedSprite(CPhasedSprite* sprite, PictureId id, int rows, int columns, int row, int column);
// The frame table of a sprite that shows one picture per frame.
bool SetPhasedSprite2Frames(CPhasedSprite2* sprite, const PictureId* ids, int count);
// A new phased sprite of the picture in columns cells side by side, the
// first shown, counted once for the caller; null for an unregistered picture.
CPhasedSprite* CreatePhasedSprite(PictureId id, int columns);
// Makes the target show what the source shows: its fill, picture and cell,
// then its grid and current cell. No reference count changes.
void CopyPhasedSprite(CPhasedSprite* target, const CPhasedSprite* source);
