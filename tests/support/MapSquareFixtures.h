// Squares for tests of the map ground: the fields the terrain and the picks
// read, written through the scenario form as the loader would.
#pragma once

#include "platform/win32/Types.h"

struct SquareFields {
    int terrain = 0; // terrain kind 0..16
    int height = 1; // elevation
    int slope = 0; // corner lift bits: 1 top, 2 bottom, 4 left, 8 right
    int connection = 0; // blend-neighbour bits
    int variant = 0; // tile variant (value A)
    int bridge = 0; // bridge type (value C)
    WORD flags = 0; // 0x200 bridge
    int region = -1; // region facility id
    BYTE marks = 0; // border byte
};

// Loads the fields into square (x, y) of the world table (index y x W + x of
// the current map size).
void SetSquareFields(int x, int y, const SquareFields& fields);
// Every square of the current map: the same fields.
void FillMapSquares(const SquareFields& fields);
