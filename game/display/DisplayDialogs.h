// The modal dialogs that the display requests and the application run in
// their immediate forms: narrations, officers' speech, the game's message
// box and the black-back text. The shell shows the common dialogs through
// this one seam; tests install recorders. The built-in answer runs the
// common dialogs; a message box that cannot be made answers -1 (the
// framework's box is used instead).
#pragma once

#include "platform/win32/Types.h"

class CPersonData;

class IDisplayDialogs {
public:
    virtual ~IDisplayDialogs() = default;
    // The narration dialog; music 27 leaves the music alone.
    virtual int RunNarration(LPCSTR text, int sound, int music) = 0;
    // kind 0, 1: a face of that face kind; 2: an event still; 3: still 172 + picture.
    virtual int RunStillNarration(int picture, int kind, LPCSTR text, int sound, int music) = 0;
    virtual int RunOfficerMessage(CPersonData* officer, LPCSTR text, int sound, int namePlate, int showForce) = 0;
    virtual int RunSpeechByName(LPCSTR speaker, int face, LPCSTR text, int sound, int namePlate, LPCSTR secondName) = 0;
    // kind 0 one button, 1 two buttons, 2 a question; answers IDOK, IDCANCEL,
    // IDYES or IDNO, or -1 when the box cannot be shown.
    virtual int RunMessageBox(LPCSTR text, int kind, const LPCSTR* buttons, int buttonCount) = 0;
    virtual int RunBlackBackMessage(LPCSTR text, int style, BOOL after) = 0;
};

// Installs dialogs (null: the built-in ones) and answers the ones replaced.
IDisplayDialogs* SetDisplayDialogs(IDisplayDialogs* dialogs);
// Never null.
IDisplayDialogs& GetDisplayDialogs();
