// The parameter block of the battle (zoom-in) scene: who fights whom, on
// which squares, with which figures, names and flags, and the records the
// scene plays while it runs (a battle's sub-list of the animation queue).
// The zoom-in record fills it when the battle is decided; the scene only
// reads it.
#pragma once

#include "platform/win32/Types.h"

class CAnimeQueue;
class CGameData;
class CSquareData;

// The battle scene's tactic kinds 0..15, each with its name on the
// attacker's plate and its way of assault (ZoomInTables.h); the command
// layer's tactic codes map onto them.
enum ZoomInTacticKind : int {
    kZoomInNoKind = -1,
    kZoomInKindCount = 16,
};

struct ZoomInParams {
    static constexpr int kEmblemCount = 5;
    static constexpr int kNameSize = 32;

    ZoomInTacticKind kind = kZoomInNoKind;
    CAnimeQueue* records = nullptr; // the sub-list, while the scene runs
    CSquareData* attackerSquare = nullptr;
    CSquareData* defenderSquare = nullptr;
    int attackerBuilding = -1; // facility type of a stationed side
    int defenderBuilding = -1;
    int attackerFigure = -1;
    int defenderFigure = -1;
    int damage = 0;
    int troopsLost = 0;
    int flagCount = 0; // officer flags on the attacker's side
    int flagKind = 0; // the attacker's force colour
    int emblems[kEmblemCount] = {-1, -1, -1, -1, -1};
    char attackerName[kNameSize] = {}; // force names
    char defenderName[kNameSize] = {};
    char attackerTitle[kNameSize] = {}; // the sides' own names
    char defenderTitle[kNameSize] = {};
    DWORD flags = 0;
};

// Flags: the caller's four flags in order.
constexpr DWORD kZoomInContact = 0x1;
constexpr DWORD kZoomInStruckDown = 0x2;
constexpr DWORD kZoomInOverlay = 0x4;
constexpr DWORD kZoomInSpecialOverlay = 0x8;

// The fort class of a side by the type of the facility it is stationed in:
// types 1 and 3 are class 0, 0, 2 and 6 class 1, 4 and 5 the walled class
// 2; -1 (none) and any other type the open field, -1.
int BuildingKindToFortClass(int facilityType);
// Tactic codes 0..11 are tactic kinds themselves, 31..34 become 12..15,
// anything else -1.
ZoomInTacticKind TacticCodeToZoomInKind(int code);
// The soldiers' figure kind of one side: by tactic kind, the formation the
// side uses (its equipment index), its force's state title (-1 none),
// whether its force holds rank 0, the type of the facility it is stationed
// in (-1 none), whether it attacks and whether it is on water.
int ZoomInFigureKind(
    ZoomInTacticKind kind, int equipment, int stateTitle, BOOL topRank, int facilityType, BOOL attacker, BOOL onWater);

// Fills the block (which holds its defaults) for a battle of the attacker
// on the defender: battle number, the damage and the troops lost, and the
// four flags.
void FillZoomInParams(ZoomInParams& params, CGameData* attacker, CGameData* defender, int battle, int value1,
    int value2, BOOL flag1, BOOL flag2, BOOL flag3, BOOL flag4);
