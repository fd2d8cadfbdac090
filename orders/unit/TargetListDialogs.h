// The program's list side of the map pickers: the candidates in the list
// dialog of their kind, with its map button.
#pragma once

#include "orders/unit/TargetList.h"

class CListDialogTargetRunner : public ITargetListRunner {
public:
    int RunTargetList(const TargetListRequest& request, CGameData*& chosen) override;
};

// Installs the runner above (InstallOrderDialogs calls it).
void InstallTargetListDialogs();
