/*
 * Runs each common dialog to its end and hands back its end code, through an interface that can be
 * swapped at run time. Callers reach it by GetDisplayDialogs, which answers the installed object
 * or, without one, the built-in one.
 */
#include "game/display/DisplayDialogs.h"

#include <algorithm>

#include "ui/dialog/BushouMessageDlg.h"
#include "ui/dialog/MessageDlg.h"
#include "ui/dialog/NarrationDlg.h"

namespace {

// The common dialogs, each built on the stack, run modally and gone before
// the request returns.
class CBuiltInDialogs : public IDisplayDialogs {
public:
    int RunNarration(LPCSTR text, int sound, int music) override
    {
        CNarrationDlg narration(text, sound);
        if (music != CNarrationDlg::kNoMusic)
            narration.SetMusic(music);
        return narration.DoModal();
    }
    int RunStillNarration(int picture, int kind, LPCSTR text, int sound, int music) override
    {
        CStillNarrationDlg still(picture, kind, text, sound, music);
        return still.DoModal();
    }
    int RunOfficerMessage(CPersonData* officer, LPCSTR text, int sound, int namePlate, int showForce) override
    {
        CBushouMessageDlg speech(officer, text, sound, namePlate, 0, showForce);
        return speech.DoModal();
    }
    int RunSpeechByName(LPCSTR speaker, int face, LPCSTR text, int sound, int namePlate, LPCSTR secondName) override
    {
        CBushouMessageDlg speech(speaker, face, text, sound, namePlate, 0, secondName);
        return speech.DoModal();
    }
    // -1 (the box could not be made) lets the framework's box ask instead.
    int RunMessageBox(LPCSTR text, int kind, const LPCSTR* buttons, int buttonCount) override
    {
        // Slots without a caption stay null. The clamp keeps the copy inside the array: a count of
        // -1 copies nothing, and one above kButtonSlots is cut to it. Only pointers are copied, so
        // the caller's strings must last until the box closes.
        LPCSTR texts[CMessageDlg::kButtonSlots] = {};
        if (buttons)
            std::copy(buttons, buttons + std::clamp(buttonCount, 0, CMessageDlg::kButtonSlots), texts);
        CMessageDlg box(text, kind, texts, -1);
        return box.DoModal();
    }
    int RunBlackBackMessage(LPCSTR text, int style, BOOL after) override
    {
        CBlackBackMessageDlg message(text, style, after);
        return message.DoModal();
    }
};

CBuiltInDialogs g_builtIn;
IDisplayDialogs* g_dialogs = nullptr;

} // namespace

IDisplayDialogs* SetDisplayDialogs(IDisplayDialogs* dialogs)
{
    // The replaced pointer goes back to the caller for restoring later; nothing is deleted here,
    // so the installer keeps ownership.
    IDisplayDialogs* previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}

IDisplayDialogs& GetDisplayDialogs()
{
    return g_dialogs ? *g_dialogs : g_builtIn;
}
