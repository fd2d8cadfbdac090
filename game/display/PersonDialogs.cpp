#include "game/display/PersonDialogs.h"

#include "world/lists/PersonList.h"

namespace {

// The list and command dialogs are not there yet: every dialog is left at
// once, as with its cancel button.
constexpr int kCancelled = 2;

class CStandInPersonDialogs : public IPersonDialogs {
public:
    int RunPersonListDlg(
        CPersonList& candidates, int, DWORD, CPersonList& chosen, const PersonListLayout* layout) override
    {
        chosen.RemoveAll();
        if (!layout || candidates.IsEmpty())
            return kCancelled;
        chosen.Add(candidates.GetHead());
        return kPersonDialogChosen;
    }
    int RunOrderShikanShoguuDlg(CPersonData*) override { return kCancelled; }
};

CStandInPersonDialogs g_standIns;
IPersonDialogs* g_dialogs = nullptr;

} // namespace

IPersonDialogs* SetPersonDialogs(IPersonDialogs* dialogs)
{
    IPersonDialogs* previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}

IPersonDialogs& GetPersonDialogs()
{
    return g_dialogs ? *g_dialogs : g_standIns;
}
