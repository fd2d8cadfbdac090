// The choice of forces that the player makes when he has none left and has
// asked to take some over. The list dialogs install it; until then the
// choice is cancelled.
#pragma once

#include "platform/win32/Types.h"

class CForceList;

class IForceSelection {
public:
    virtual ~IForceSelection() = default;
    // Lets the player choose between minCount and maxCount of the
    // candidates under the title message; the chosen forces go to chosen
    // in the order of choice. Answers their number (0: cancelled).
    virtual int SelectForces(CForceList& candidates, CForceList& chosen, int minCount, int maxCount, DWORD title) = 0;
};

// Installs the selection (null: the stand-in) and answers the one replaced.
IForceSelection* SetForceSelection(IForceSelection* selection);
// Never null.
IForceSelection& GetForceSelection();
