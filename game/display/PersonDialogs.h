// The dialogs about persons that the game's processes run and that live in
// the subsystems above the shell: the person list dialog of the list
// dialogs (a choice among candidates) and the treatment dialog of the
// command dialogs (a free person who offers his service). Those subsystems
// install their answer here; until then every dialog answers as cancelled,
// but a list with its own layout (the pre-ending's choice of officers, which
// cannot be declined) takes its first candidate.
#pragma once

#include "platform/win32/Types.h"

class CPersonData;
class CPersonList;

// The end code of a dialog the player closed with his choice.
constexpr int kPersonDialogChosen = 1;

// The look of a person list that a caller sets itself: its title and the
// person parameters shown as its columns, in order.
struct PersonListLayout {
    LPCSTR title = nullptr;
    const int* columns = nullptr;
    int columnCount = 0;
};

class IPersonDialogs {
public:
    virtual ~IPersonDialogs() = default;
    // The person list dialog over the candidates in the mode, headed by the
    // title message, with the layout's title and columns when one is given;
    // the end code, with the chosen persons in choice order (none when the
    // player chose no row).
    virtual int RunPersonListDlg(CPersonList& candidates, int mode, DWORD titleMessage, CPersonList& chosen,
        const PersonListLayout* layout = nullptr)
        = 0;
    // The treatment dialog of a free person who offers his service; the end
    // code (1 accepts him).
    virtual int RunOrderShikanShoguuDlg(CPersonData* person) = 0;
};

// Installs the dialogs (null: the stand-ins) and answers the ones replaced.
IPersonDialogs* SetPersonDialogs(IPersonDialogs* dialogs);
// The installed dialogs, or the stand-ins; never null.
IPersonDialogs& GetPersonDialogs();
