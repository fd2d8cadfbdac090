// The list side of the map pickers: a picker that offers its candidates in a
// list dialog asks through this runner, so the list dialogs can be built and
// installed apart from the pickers.
#pragma once

#include "platform/win32/Types.h"

class CGameData;
class CGameDataList;

// A row the list may show (null: every row).
using TargetRowFilter = BOOL (*)(CGameData* row);

// The list kinds the pickers open.
constexpr int kTargetListFacilities = 0;
constexpr int kTargetListAreas = 1; // cities and facilities picked by their region on the map
constexpr int kTargetListUnits = 12;
constexpr int kTargetListMapObjects = 14;

// The list's own end code for its map button.
constexpr int kTargetListMapButton = 7503;

// One single-choice list with its map button shown.
struct TargetListRequest {
    int kind = kTargetListFacilities;
    CGameDataList* rows = nullptr;
    int message = 0; // the explanation message the list shows
    const void* extra = nullptr; // the list's purpose page (a ListPage, its columns), or null
    DWORD options = 0; // the caller's list option bits
    TargetRowFilter filter = nullptr;
    CGameData* preselected = nullptr; // a valid current target, else null
};

class ITargetListRunner {
public:
    virtual ~ITargetListRunner() = default;
    // Runs the list; answers 1 with the first chosen row in `chosen`, 2 on
    // cancel, kTargetListMapButton for the map button.
    virtual int RunTargetList(const TargetListRequest& request, CGameData*& chosen) = 0;
};

// Answers the runner it replaces.
ITargetListRunner* SetTargetListRunner(ITargetListRunner* runner);
ITargetListRunner* GetTargetListRunner();
// The installed runner's answer; with none installed the list answers with
// its map button, so the choice stays on the map.
int RunTargetList(const TargetListRequest& request, CGameData*& chosen);
