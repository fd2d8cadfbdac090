// The data-version stamps of save bodies and the fields that older bodies
// lack. Older saves carry higher stamps; this program writes
// kWrittenSaveStamp, so its own saves carry every field.
#pragma once

#include "platform/win32/Types.h"

constexpr DWORD kWrittenSaveStamp = 0x20029800;

enum class SaveField {
    UnitStopSquare, // the unit's stop square (two bytes)
    CityMaxima, // a city's maximum commerce and agriculture (four bytes)
};

// True when a body of that data version carries the field.
bool SaveBodyCarries(DWORD dataVersion, SaveField field);
// The same for the body being read (the game progress' data version).
bool CurrentSaveBodyCarries(SaveField field);
