#include "game/display/DisplayDialogs.h"

namespace {

// The common dialogs are not there yet: nothing is shown and the message
// box leaves the question to the framework's box.
class CBuiltInDialogs : public IDisplayDialogs {
public:
    int RunNarration(LPCSTR, int, int) override { return 0; }
    int RunStillNarration(int, int, LPCSTR, int, int) override { return 0; }
    int RunOfficerMessage(CPersonData*, LPCSTR, int, int, int) override { return 0; }
    int RunSpeechByName(LPCSTR, int, LPCSTR, int, int, LPCSTR) override { return 0; }
    int RunMessageBox(LPCSTR, int, const LPCSTR*, int) override { return -1; }
    int RunBlackBackMessage(LPCSTR, int, BOOL) override { return 0; }
};

CBuiltInDialogs g_builtIn;
IDisplayDialogs* g_dialogs = nullptr;

} // namespace

IDisplayDialogs* SetDisplayDialogs(IDisplayDialogs* dialogs)
{
    IDisplayDialogs* previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}

IDisplayDialogs& GetDisplayDialogs()
{
    return g_dialogs ? *g_dialogs : g_builtIn;
}
