// The one place that fixes the shape of every picture the demo data draws:
// which archive fills which sheets and palette slots, how large each sheet
// is and what it shows. The game's own tables decide sheet numbers, grids
// and palettes (the resident table, the map views' registrations); the sizes
// here follow the screens that draw them.
#pragma once

#include <string>
#include <vector>

namespace demodata {

struct Size {
    int width;
    int height;
};

// One registered sheet the archives fill: its number, palette slot and grid
// (0 x 0 for a plain sheet).
struct SheetSlot {
    int sheet;
    int palette;
    int columns;
    int rows;
};

// What a sheet shows; the painter draws each kind in its own way.
enum class Art {
    Panel, // frames, panels, plates, windows
    Button, // a row of button states
    Flag, // flags: shapes by column, colours by row
    NamePlate, // name plates
    Formation, // formation diagrams
    OverviewMap, // pieces of the small map
    Marker, // markers and cursors
    UnitFigure, // a unit figure: 8 frames of one pose and facing
    Effect, // an effect's frames
    Building, // a facility picture
    Terrain, // a terrain texture
    Mask, // a terrain mask
    Water, // water animation frames
    Bridge,
    MapFill, // the fill outside the map
    Decoration, // trees and rocks along the map's border
    BorderLine, // territory border segments
    MapMark, // marks drawn on squares
    LineTile, // the tile of a text line: a plain band per state, no edges
};

struct SheetPlan {
    SheetSlot slot;
    Size size;
    Art art;
    // Buttons and markers on a plain sheet: the cells drawn side by side.
    int cells = 0;
};

// --- the resident sheets (the common archives) ------------------------------
// The cell size of a resident sheet; a gridded sheet is columns x rows cells.
Size ResidentCellSize(int sheet);
// The number pad's slider bar: one plain bar (its four cells side by side
// make the whole track), not a button.
constexpr int kPadSliderBar = 23;
// The nine parts of the message boxes' frame (ui/dialog/NarrationDIB.h), in
// reading order from the top-left corner. The frame stands 56 pixels out
// from a message box's text and buttons at the sides and 40 above and below;
// its border band takes the outer part of that margin at the sides and at
// the top and bottom, the rest is the box's ground.
constexpr int kNarrationFrameFirst = 172;
constexpr Size kNarrationFrameBand {24, 16};
// The message box's button plates (four states each), under the captions
// the box writes on them.
constexpr int kMessagePlateFirst = 389;
constexpr int kMessagePlateSecond = 385;

// The list dialogs' resident pictures (panels/list): a sheet's whole size
// and the number of state frames side by side in it (1: one picture); false
// for a sheet the list dialogs do not draw. Their size is the sheet's own,
// whatever grid the resident table registers it with.
bool ListDialogSheet(int sheet, Size* size, int* frames);

// The main panel's own pictures (the main view's sheets 6034..6072 and the
// resident sheets the panel shows): their sizes follow the panel's layout
// (map/panel/VornMainDlgLayout.h), buttons are four states side by side,
// each state showing the button's caption (code page 950; null for none).
struct PanelSheet {
    int sheet;
    Size size;
    Art art;
    int cells;
    const char* caption = nullptr;
};
const std::vector<PanelSheet>& MainPanelSheets();
// The size of a resident sheet the panel gives its own size; false for others.
bool MainPanelResidentCell(int sheet, Size* cell);
// The caption a panel button's sheet shows (a main view sheet or one of the
// small map's layer buttons); null for every other sheet.
const char* MainPanelCaption(int sheet);

// --- faces and stills -------------------------------------------------------
constexpr Size kLargeFace {240, 240};
constexpr Size kSmallFace {64, 80};
constexpr Size kTinyFace {32, 40};
constexpr Size kStill {192, 144};
// Faces drawn into the data folder's archives (the scenario's persons use
// faces below this) and into the program folder's edition archives.
constexpr int kDataFaceCount = 48;
// The faces of the user-made officers, drawn into the data folder's archives too.
constexpr int kFirstNewOfficerFace = 686;
constexpr int kProgramFaceCount = 8;
constexpr int kDataStillCount = 283;
constexpr int kProgramStillCount = 14;

// --- the main map's terrain ---------------------------------------------------
// Textures tile every (width - 64) x height map pixels.
constexpr Size kTexture {192, 96};
constexpr Size kMask {128, 96};
constexpr Size kWaterFrames {384, 32}; // six frames of 64 x 32
constexpr Size kBridge {128, 64};
constexpr Size kOuterFill {384, 192};
// The sheets of the terrain (registered by the main map view).
std::vector<SheetPlan> TerrainSheets();

// --- the map views' sheets ------------------------------------------------------
// Unit figures: one pose and facing of one figure kind, 8 frames in a row,
// each the kind's picture cell (map/display/UnitLayout.h).
// The facility pictures, one entry per run of sheets: the picture set table
// of the map views (map/display/FacilityPictureSets.h) decides which facility uses
// which sheet and where, and so each sheet's size (FacilitySheetSize); the
// sizes here serve the sheets no set names.
struct FacilityPictureRun {
    int first, last;
    Size size;
    int floors; // storeys drawn
};
const std::vector<FacilityPictureRun>& FacilityPictureRuns();
// The size a facility sheet takes where the picture sets put it; fallback
// for a sheet no part names.
Size FacilitySheetSize(int sheet, Size fallback);
// What a facility sheet shows: a building, ground under it, or an overlay
// (smoke, fire, banners) drawn over it.
enum class FacilityArt { Body, Ground, Overlay };
FacilityArt FacilitySheetArt(int sheet);
// Every sheet of the map views' registration table.
std::vector<SheetPlan> MapViewSheets();

// Figure kind, pose and facing of a unit sheet; false for other sheets.
bool UnitSheetFigure(int sheet, int* kind, int* pose, int* facing);

} // namespace demodata
