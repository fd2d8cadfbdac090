// The fixed tables of the battle (zoom-in) scene: the tactic kinds and how
// they assault, the dynamic effects (the picture overlays that the scene,
// the duel and the map's own effects share), the soldiers' pictures by
// figure kind, the backdrop's terrain pictures, the sounds, the number of
// hits and the split of the damage over them, and which phase the scene's
// record list asks for next.
#pragma once

#include <array>

#include "framework/draw/FrameBuffer.h"
#include "map/anime/ZoomInParams.h"
#include "platform/mfc/Collections.h"
#include "platform/win32/Types.h"

// The scene's phases, in the order a battle plays them; kZoomInPhaseNone is
// "none current" and "none requested".
enum ZoomInPhase : int {
    kZoomInPhaseDarken = 0,
    kZoomInPhaseStage = 1,
    kZoomInPhaseMessage = 2,
    kZoomInPhaseAssault = 3,
    kZoomInPhaseSpecial = 4,
    kZoomInPhaseHits = 5,
    kZoomInPhaseFinish = 6,
    kZoomInPhaseNone = 7,
};

// --- tactic kinds ------------------------------------------------------------
// Kinds 12..15 are tactic codes 31..34, the others themselves; -1 outside 0..15.
int ZoomInKindToTacticCode(ZoomInTacticKind kind);
// The picture overlay of a kind: the entry of the same number, -1 outside 0..15.
int ZoomInKindToDynamicEffect(ZoomInTacticKind kind);
// The tactic's name on the attacker's plate; empty outside 0..15.
LPCSTR GetZoomInTacticName(ZoomInTacticKind kind);

enum ZoomInAssaultMode : int {
    kZoomInMelee = 0,
    kZoomInVolley = 1,
    kZoomInRidingCharge = 2,
    kZoomInNoAssault = 3, // a kind outside 0..15
};
ZoomInAssaultMode GetZoomInAssaultMode(ZoomInTacticKind kind);

// --- dynamic effects ---------------------------------------------------------
// Entries 0..15 belong to the tactic kinds, 16 is the special overlay,
// 17..27 serve the map's effects and the duel.
constexpr int kDynamicEffectCount = 28;
constexpr int kSpecialOverlayEffect = 16;
struct DynamicEffectEntry {
    int firstPicture; // record of "G_DynEff.r7"
    int frames;
    int sound;
};
// Entry k starts at picture record 4k and has four frames.
extern const std::array<DynamicEffectEntry, kDynamicEffectCount> DynamicEffectTable;
// Null outside 0..27.
const DynamicEffectEntry* GetDynamicEffectEntry(int effect);
// The sound of an entry, -1 outside the table.
int GetDynamicEffectSoundOf(int effect);
// Entry k's palette record k of "P_DynEff.r7" into the slot and its frames
// into sheets first, first + 1, ...; false for an entry outside the table
// or when a record cannot be read (the sheets read before it stay loaded).
BOOL LoadDynamicEffect(int effect, PictureId first, int paletteSlot);

// --- pictures ------------------------------------------------------------------
constexpr int kZoomInFigureKindCount = 23;
constexpr int kZoomInActionCount = 7; // stand, hit, fall, walk, strike, shoot, ride
constexpr int kZoomInFigureFrames = 8;
// The palette record of a figure kind in "P_ZoomIn.r7"; -1 outside 0..22.
int GetZoomInFigurePalette(int figureKind);
// The sheet and picture record of a figure kind's action; false when the
// kind has no picture for it.
bool GetZoomInFigurePicture(int figureKind, int action, PictureId& sheet, int& record);
// The centre of a figure's body from its picture's corner; (0, 0) outside 0..22.
SIZE GetZoomInBodyCentre(int figureKind);

// The backdrop's terrain record of one side from its square's terrain class
// (7 counts as 2), the season 0..3, its variant (value A) and its second
// value (value B); the defender's is one above the attacker's.
int ZoomInTerrainPiece(int terrainClass, int season, int variant, int second, bool defender);

// A picture of the backdrop: its record (picture and palette) and corner.
struct ZoomInBackdropPiece {
    int record;
    POINT at;
};
// The middle pictures between both sides' terrain, from each side's terrain
// class and second value: sides in contact share at most one picture joining
// them, others draw one each, the defender's first. Answers how many (0..2).
int ZoomInMiddlePieces(bool contact, int attackerClass, int attackerValue, int defenderClass, int defenderValue,
    ZoomInBackdropPiece out[2]);

// --- sounds --------------------------------------------------------------------
int GetZoomInAssaultSound(ZoomInTacticKind kind, int attackerFortClass, int attackerFigure);
int GetZoomInImpactSound(ZoomInTacticKind kind, int attackerFigure);
int GetZoomInFallSound(int defenderFigure);
int GetZoomInBurstSound(BOOL struckDown);

// --- the hits ------------------------------------------------------------------
// The hits a struck-down defender takes for the damage (compared unsigned):
// 2 up to 2500, then 3, 4, 5, 6, 7 up to 4499, 6499, 8999, 12499, 19999, 8 beyond.
int ZoomInHitCount(int damage);
// The total in parts near total / parts each (the display generator's draws);
// the parts sum to the total and are shuffled. Nothing for parts below 1.
void SplitDamage(int total, int parts, int* out);

// --- the record list ------------------------------------------------------------
// Moves the cursor to the next record of the scene's list and answers the
// phase it asks for: a message record 2, notification 15 the assault, 17
// the special overlay (only with the special flag; else skipped like 14
// and 16), 18 the hits; no record or anything else the finish.
ZoomInPhase ChooseNextZoomInPhase(CPtrList& records, POSITION& cursor, DWORD flags);
