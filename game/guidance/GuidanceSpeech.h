// How the guidance feature speaks: every text is a numbered message with
// the soldier's full name as its first text value, further text values
// after it and the named persons as its records. A speech is the officer
// message of the speaker (sound 170, no name plate, his force shown), a
// narration leaves the music alone.
#pragma once

#include <initializer_list>

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class CGameData;
class CPersonData;
class CUserHeishiPersonData;

constexpr int kGuidanceSound = 170; // no effect
constexpr int kGuidanceMusic = 27; // the music goes on

// The message with the soldier's name leading (none for a null soldier).
CString GuidanceText(const CUserHeishiPersonData* soldier, DWORD message, std::initializer_list<CGameData*> records,
    std::initializer_list<const char*> texts = {});
// speaker says the message.
void GuidanceSay(CPersonData* speaker, const CUserHeishiPersonData* soldier, DWORD message,
    std::initializer_list<CGameData*> records, std::initializer_list<const char*> texts = {},
    int sound = kGuidanceSound);
void GuidanceNarrate(const CUserHeishiPersonData* soldier, DWORD message, std::initializer_list<CGameData*> records,
    std::initializer_list<const char*> texts = {});
// A narration over a listed picture.
void GuidanceNarrateOver(int picture, const CUserHeishiPersonData* soldier, DWORD message,
    std::initializer_list<CGameData*> records, std::initializer_list<const char*> texts = {},
    int sound = kGuidanceSound);
