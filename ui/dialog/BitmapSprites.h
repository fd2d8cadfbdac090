// Sprites that objects of a dialog's list are made from: a registered
// picture, or a new 16-bit bitmap of the caller's to draw into. Each answer
// is counted by no one yet: the visual object that takes it counts it up.
#pragma once

#include "framework/draw/Sprite.h"

class CMemDIB;

// Null when the picture is not registered.
CSprite* NewPictureSprite(PictureId id);
// Over a new 16-bit bitmap filled with 0 (transparent in own-bitmap draws);
// *bitmap is the sprite's. Null for an empty size or without memory.
CSprite* NewBitmapSprite(int width, int height, CMemDIB** bitmap);
