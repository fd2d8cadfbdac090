// The dialogs that the shell's own scenes (the guidance of young soldiers
// and the pre-ending) open: the guidance policy dialog, the selection list,
// and dialogs that other subsystems build (the training effect, the person
// panel of the player's turn). Tests install scripted answers.
//
// Built in: the guidance policy dialog, the selection list and the training
// effect run; until the player's turn installs itself the person panel
// shows nothing.
#pragma once

#include "platform/win32/Types.h"

class CForceData;
class CPersonData;
class CPersonList;
class CUserHeishiPersonData;

class ISceneDialogs {
public:
    virtual ~ISceneDialogs() = default;
    // The guidance policy dialog over the candidates for the soldier: true
    // when a guide was chosen (whichever button ended the dialog), with the
    // guide and the policy.
    virtual bool RunHoushinDlg(
        CPersonList& candidates, CUserHeishiPersonData* soldier, CPersonData** guide, int* policy)
        = 0;
    // A choice among count texts under the prompt: the position chosen, -1
    // when none was.
    virtual int ShowSelectList(const LPCSTR* texts, int count, LPCSTR prompt) = 0;
    // The training effect dialog playing the effect.
    virtual void RunKunrenDlg(int effect) = 0;
    // The information panel of the person, shown to the player of the force.
    virtual void ShowPersonView(CPersonData* person, CForceData* force) = 0;
};

// The person panel that the built-in person view opens (the panels lie
// above the game; the program installs it). Answers the one replaced.
using PersonPanelRunner = void (*)(CPersonData* person);
PersonPanelRunner SetPersonPanelRunner(PersonPanelRunner runner);

// Installs the dialogs (null: the built-in ones) and answers the ones replaced.
ISceneDialogs* SetSceneDialogs(ISceneDialogs* dialogs);
// Never null.
ISceneDialogs& GetSceneDialogs();
