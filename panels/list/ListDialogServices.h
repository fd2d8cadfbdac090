// The list dialogs' answers to the seams of the layers below them: the
// person list of the game's processes (the month task's choice, the
// pre-ending's four offices), the force selection of the command phase, the
// map-object menu's "其他" and the rules' successor and state-title choices.
#pragma once

// Installs every answer; safe to call again.
void InstallListDialogs();
// Puts the stand-ins back (the rules' answer only while it is the installed one).
void WithdrawListDialogs();
