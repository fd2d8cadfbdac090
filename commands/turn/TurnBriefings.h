// The numbered messages of the turn's briefings and of the events: a
// narration (queued on the main map while queued display is on, else
// modal) or an officer's speech, each without objects.
#pragma once

#include "platform/win32/Types.h"

class CPersonData;

// picture: the narration's picture argument.
void ShowNarrationById(DWORD message, int picture);
void ShowOfficerMessageById(DWORD message, CPersonData* person, int style);
