// The user's documents folder: the one thing the game asks of the desktop.
#pragma once

#include "platform/win32/Types.h"

constexpr int kDocumentsPathSize = MAX_PATH;

// Fills path (kDocumentsPathSize bytes) with the documents folder, without a
// trailing separator. The folder is the XDG documents folder named in
// "$XDG_CONFIG_HOME/user-dirs.dirs" (else "~/.config/user-dirs.dirs") when it
// exists; else "$HOME/Documents" when it exists; else $HOME.
//
// The game joins this path with its own folder names and turns the result
// into the backslash form of its file functions, which read the bytes as
// code page 950. A candidate that would not survive that round trip (a lone
// double-byte lead byte before a separator) or that leaves too little room in
// the buffer for the game's folders and names is passed over. FALSE, with an
// empty path, when no candidate is usable.
BOOL GetDocumentsFolderPath(char* path);
