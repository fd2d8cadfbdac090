#include "tools/demodata/PictureLayout.h"

#include <algorithm>
#include <map>

#include "map/display/FacilityPictureSets.h"
#include "map/display/UnitLayout.h"
#include "map/motion/UnitMotionVO.h"
#include "tools/demodata/SeasonPictures.h"

namespace demodata {

const std::vector<PanelSheet>& MainPanelSheets()
{
    static const std::vector<PanelSheet> sheets = [] {
        // The function menus' and the object menu's frames: nine pieces
        // each (corners, edges, the centre) of 16 x 16 that the menus tile;
        // then the menus' separator line.
        std::vector<PanelSheet> menus;
        for (int base : {6007, 6016})
            for (int piece = 0; piece < 9; ++piece) {
                const bool corner = piece == 0 || piece == 2 || piece == 6 || piece == 8;
                menus.push_back({base + piece, {16, 16}, corner ? Art::Panel : Art::LineTile, corner ? 0 : 1});
            }
        menus.push_back({6025, {160, 2}, Art::LineTile, 1});
        std::vector<PanelSheet> all = {
        {6034, {392, 172}, Art::Panel, 0}, // the log area
        {6035, {32, 16}, Art::LineTile, 4}, // a log line's middle
        {6036, {276, 126}, Art::Panel, 0}, // the mission area
        {6037, {32, 16}, Art::LineTile, 4}, // a mission line's middle
        {6038, {64, 3}, Art::Button, 1}, // the days bar
        {6039, kSeasonBadge, Art::Panel, 0}, // the four seasons
        {6040, kSeasonBadge, Art::Panel, 0}, {6041, kSeasonBadge, Art::Panel, 0}, {6042, kSeasonBadge, Art::Panel, 0},
        {6043, {224, 26}, Art::Button, 4, "國境"}, // the territory borders
        {6044, {224, 24}, Art::Button, 4, "設施"}, // the three list pages
        {6045, {224, 24}, Art::Button, 4, "武將"}, {6046, {224, 24}, Art::Button, 4, "部隊"},
        {6047, {224, 26}, Art::Button, 4, "暫停"}, // pause
        {6048, {224, 26}, Art::Button, 4, "指令"}, // main (the commands)
        {6049, {224, 26}, Art::Button, 4, "情報"}, // list (the information lists)
        {6050, {224, 26}, Art::Button, 4, "說明"}, // help
        {6051, {64, 16}, Art::Button, 4, "▲"}, // the list's scroll buttons
        {6052, {64, 16}, Art::Button, 4, "▼"},
        // The unit-command dialogs' bar under 一覽 and 中止, and the three
        // parts of their title plate (the middle one a character wide).
        {6053, {216, 111}, Art::Panel, 0}, {6054, {61, 48}, Art::Panel, 0}, {6055, {24, 48}, Art::Panel, 0},
        {6056, {24, 48}, Art::Panel, 0}, {6057, {400, 200}, Art::Panel, 0}, // the right frame
        {6058, {600, 36}, Art::Panel, 0}, // the prompt plate
        {6059, {188, 569}, Art::Panel, 0}, // the object panel
        {6060, {16, 284}, Art::Panel, 0}, // the list without scrolling
        // The ranking's off and on buttons share one picture: one caption names both.
        {6061, {352, 28}, Art::Button, 4, "排行榜"},
        {6062, {704, 36}, Art::Button, 4, "結束回合"}, // end of the turn
        {6063, {624, 64}, Art::Panel, 0}, // the left frame
        {6064, {320, 32}, Art::Panel, 0}, // the period plate
        {6065, {288, 12}, Art::Button, 1}, // the period gauge
        {6069, {340, 48}, Art::Panel, 0}, // the force info
        {6070, {80, 16}, Art::Marker, 5}, // the cursor marker
        {6071, {80, 16}, Art::Marker, 5}, // the point marker
        {6072, {200, 30}, Art::Panel, 0}, // the info box
        };
        all.insert(all.begin(), menus.begin(), menus.end());
        return all;
    }();
    return sheets;
}

bool MainPanelResidentCell(int sheet, Size* cell)
{
    Size size {0, 0};
    if (sheet == 390)
        size = {18, 10}; // the days frame of a mission line
    else if (sheet >= 398 && sheet <= 424)
        size = {16, 16}; // the tip plates' parts
    else if (sheet == 425)
        size = {16, 2}; // the tip rows' separator
    else if (sheet == 1156)
        size = {808, 676}; // the ranking's background
    else if (sheet >= 1157 && sheet <= 1159)
        size = {192, 24}; // the small map's layer buttons
    else if (sheet == 1160)
        size = {240, 32}; // the ranking's title plate
    else if (sheet >= 1243 && sheet <= 1245)
        size = {24, 24}; // the city tip's badges
    else
        return false;
    if (cell)
        *cell = size;
    return true;
}

bool ListDialogSheet(int sheet, Size* size, int* frames)
{
    struct Run {
        int first, last;
        Size size;
        int frames;
    };
    static constexpr Run kRuns[] = {
        {289, 289, {64, 16}, 4}, // the check box
        {293, 293, {32, 16}, 4}, {294, 294, {64, 16}, 4}, {295, 295, {32, 16}, 4}, // the row's highlight bar
        {297, 297, {88, 104}, 1}, // the face still's frame
        {301, 301, {144, 144}, 1}, // the other stills' frame
        {303, 304, {480, 40}, 4}, {307, 307, {488, 56}, 4}, {308, 308, {432, 44}, 4}, // panel buttons
        {314, 322, {24, 25}, 1}, // the rows panel's strips
        {332, 332, {32, 24}, 4}, {333, 333, {64, 24}, 4}, {334, 334, {32, 24}, 4}, // the header
        {335, 336, {8, 8}, 1}, // the sort indicators
        {337, 337, {64, 64}, 1}, // the frame's fill
        {338, 338, {64, 16}, 1}, {339, 340, {16, 64}, 1}, {341, 341, {64, 16}, 1}, // the frame's edges
        {342, 346, {296, 216}, 1}, // its corners
        {347, 349, {64, 32}, 4}, {358, 360, {64, 32}, 4}, // selection and mode buttons
        {350, 352, {64, 48}, 4}, {355, 357, {64, 48}, 4}, // cancel and confirm buttons
        {353, 354, {96, 24}, 4}, // close and help
        {361, 361, {80, 72}, 1}, {362, 362, {16, 72}, 1}, {363, 363, {88, 72}, 1}, // the title plate
        {364, 371, {24, 24}, 1}, // the tab panel
        {380, 380, {348, 26}, 6}, // the tabs
        {381, 381, {200, 200}, 1}, // the map mode's panel
        {1168, 1169, {848, 600}, 1}, // the force and city lists' panel frames in the alternate look
        {382, 382, {64, 80}, 1}, {383, 383, {16, 80}, 1}, {384, 384, {64, 80}, 1}, // the button plate
        {983, 998, {120, 120}, 1}, // the formation stills
        // The save and load screen: the slots' lines, the page buttons, the
        // history marks, the note's picture, the bottom band and page plate.
        {282, 284, {4032, 112}, 4}, {285, 285, {256, 32}, 4}, {286, 287, {48, 48}, 1}, {288, 288, {112, 48}, 1},
        {130, 130, {1024, 32}, 1}, {143, 143, {512, 104}, 1},
    };
    for (const Run& run : kRuns)
        if (sheet >= run.first && sheet <= run.last) {
            if (size)
                *size = run.size;
            if (frames)
                *frames = run.frames;
            return true;
        }
    return false;
}

const char* MainPanelCaption(int sheet)
{
    for (const PanelSheet& panel : MainPanelSheets())
        if (panel.sheet == sheet)
            return panel.caption;
    // The small map's layers: the overlay, the cities and facilities, the units.
    switch (sheet) {
    case 1158:
        return "勢力";
    case 1159:
        return "都市";
    case 1157:
        return "部隊";
    default:
        return nullptr;
    }
}

namespace {

// The number pad's buttons in the sizes of the pad's controls, so that no
// button (nor the slider's bar or knob) reaches over its neighbour and takes
// its clicks; the bar's four cells make a track as long as the space between
// the minus and plus buttons.
bool NumberPadCell(int sheet, Size* cell)
{
    static const std::map<int, Size> kCells = {
        {4, {12, 12}}, // the slider's knob
        {8, {96, 48}}, {9, {96, 48}}, // double zero, digit 0
        {10, {64, 48}}, {11, {64, 48}}, {12, {64, 48}}, {13, {64, 48}}, {14, {64, 48}}, {15, {64, 48}},
        {16, {64, 48}}, {17, {64, 48}}, {18, {64, 48}}, // digits 1..9
        {19, {96, 40}}, {20, {96, 40}}, // clear, back
        {21, {24, 24}}, {22, {24, 24}}, // minus, plus
        {kPadSliderBar, {30, 8}},
        {24, {72, 40}}, {27, {72, 40}}, // cancel, OK
        {28, {64, 40}}, {29, {64, 40}}, // maximum, minimum
    };
    const auto found = kCells.find(sheet);
    if (found == kCells.end())
        return false;
    *cell = found->second;
    return true;
}

} // namespace

Size ResidentCellSize(int sheet)
{
    if (Size cell {}; MainPanelResidentCell(sheet, &cell))
        return cell;
    if (Size cell {}; NumberPadCell(sheet, &cell))
        return cell;
    if (sheet <= 7)
        return {64, 64}; // frame corners and edges of the common panels
    if (sheet >= kNarrationFrameFirst && sheet < kNarrationFrameFirst + 9) {
        // The message boxes' nine-part frame: corners 96 x 56, edges one
        // 24-pixel step long, the centre one step square.
        const int column = (sheet - kNarrationFrameFirst) % 3, row = (sheet - kNarrationFrameFirst) / 3;
        return {column == 1 ? 24 : 96, row == 1 ? 24 : 56};
    }
    if (sheet <= 29)
        return {112, 32}; // text buttons
    if (sheet == kMessagePlateFirst || sheet == kMessagePlateSecond)
        return {92, 40}; // the message box's button plates: one button each
    if (sheet == 391)
        return {74, 11}; // the frame of a map plate's second bar
    if (sheet >= 392 && sheet <= 397)
        return {68, 5}; // the map plates' bar segments
    if (sheet <= 490)
        return {96, 32}; // controls, plates and panels
    if (sheet == 491)
        return {1, 6}; // the flag pole: 4 x 48 in all
    if (sheet <= 542)
        return {32, 40}; // flags
    if (sheet <= 914)
        return {80, 20}; // name plates
    if (sheet <= 998)
        return {32, 32}; // formation diagrams
    if (sheet <= 1219)
        return {32, 32}; // small map pieces
    if (sheet <= 1253)
        return {32, 32}; // markers
    if (sheet <= 1366)
        return {128, 32}; // editor panels
    return {256, 64}; // edition location plates
}

std::vector<SheetPlan> TerrainSheets()
{
    std::vector<SheetPlan> plans;
    auto add = [&](int first, int last, int palette, Size size, Art art) {
        for (int s = first; s <= last; ++s)
            plans.push_back({{s, palette, 0, 0}, size, art});
    };
    add(10000, 10003, 90, kWaterFrames, Art::Water);
    add(10004, 10005, 89, kBridge, Art::Bridge);
    add(10006, 10197, 91, kTexture, Art::Terrain);
    add(10198, 10254, 92, kTexture, Art::Terrain);
    add(10255, 10311, 93, kTexture, Art::Terrain);
    add(10312, 10314, 94, kTexture, Art::Terrain);
    for (int s = 10315; s <= 10330; ++s)
        plans.push_back({{s, 95 + (s - 10315) % 4, 0, 0}, kTexture, Art::Terrain});
    add(10331, 10522, 99, kTexture, Art::Terrain);
    add(10523, 10524, 100, kTexture, Art::Terrain);
    add(10525, 10716, 101, kTexture, Art::Terrain);
    add(10717, 10773, 102, kTexture, Art::Terrain);
    add(10774, 10776, 103, kTexture, Art::Terrain);
    add(10777, 10782, 104, {96, 64}, Art::Decoration); // the low forms of the decorations
    add(10783, 10783, 105, kOuterFill, Art::MapFill);
    add(10784, 10785, 106, {96, 64}, Art::Decoration);
    add(10786, 10787, 107, {96, 64}, Art::Decoration);
    add(10788, 10793, 108, {128, 96}, Art::Decoration);
    add(10794, 10805, 109, {32, 26}, Art::BorderLine);
    add(10806, 10967, 110, kMask, Art::Mask);
    add(10968, 10971, 113, kMapCover, Art::MapMark); // the season change's flash
    add(10972, 11067, 111, {64, 32}, Art::MapMark);
    add(11068, 11069, 114, {64, 32}, Art::MapMark);
    return plans;
}

const std::vector<FacilityPictureRun>& FacilityPictureRuns()
{
    static const std::vector<FacilityPictureRun> runs = {
        {5663, 5673, {192, 144}, 3}, // cities
        {5674, 5684, {128, 96}, 2}, // ports
        {5685, 5695, {96, 96}, 2}, // gates
        {5696, 5737, {96, 80}, 1}, // camps, forts and towers
        {5738, 5842, {64, 48}, 1}, // fences, earthworks and ramparts
        {5843, 5946, {64, 64}, 1}, // stone soldiers and works under construction
        {5947, 5974, {64, 48}, 1}, // additions: banners, damage, fire
    };
    return runs;
}

namespace {

struct FacilitySheet {
    Size size;
    FacilityArt art;
};

// The first part (in set order) that names a sheet decides its size and
// look: a ground quarter covers its quarter of the set's ground, any other
// part is centred across the facility's point and reaches 24 pixels below it.
const std::map<int, FacilitySheet>& FacilitySheets()
{
    static const std::map<int, FacilitySheet> sheets = [] {
        std::map<int, FacilitySheet> table;
        for (int s = 0; s < kFacilityPictureSetCount; ++s) {
            const FacilityPictureSet* set = GetFacilityPictureSet(s);
            int bases = 0, reach = 0, top = 0, bottom = 0;
            for (int p = 0; p < set->count; ++p)
                if (set->parts[p].base) {
                    const FacilityPicturePart& part = set->parts[p];
                    top = bases ? std::min(top, part.y) : part.y;
                    bottom = bases ? std::max(bottom, part.y) : part.y;
                    reach = std::max(reach, -part.x);
                    ++bases;
                }
            for (int p = 0; p < set->count; ++p) {
                const FacilityPicturePart& part = set->parts[p];
                FacilitySheet sheet {{std::max(24, -2 * part.x), std::max(24, 24 - part.y)},
                    part.overlay ? FacilityArt::Overlay : FacilityArt::Body};
                if (part.base && bases > 1 && bottom > top)
                    sheet = FacilitySheet {{std::max(24, reach), bottom - top}, FacilityArt::Ground};
                else if (part.base)
                    sheet = FacilitySheet {{std::max(24, -2 * part.x), std::max(16, -2 * part.y)}, FacilityArt::Ground};
                for (int k = 0; k < (part.sized ? 3 : 1); ++k)
                    table.emplace(part.picture + k, sheet);
            }
        }
        return table;
    }();
    return sheets;
}

} // namespace

FacilityArt FacilitySheetArt(int sheet)
{
    const auto found = FacilitySheets().find(sheet);
    return found == FacilitySheets().end() ? FacilityArt::Body : found->second.art;
}

Size FacilitySheetSize(int sheet, Size fallback)
{
    const auto found = FacilitySheets().find(sheet);
    return found == FacilitySheets().end() ? fallback : found->second.size;
}

bool UnitSheetFigure(int sheet, int* kind, int* pose, int* facing)
{
    // The figures' own picture bases (a base + facing, 8 frames each).
    for (int p = 0; p < 4; ++p)
        for (int k = 0; k < kUnitFigureKinds; ++k) {
            const int base = GetFigurePictureBase(p, k);
            if (base >= 0 && sheet >= base && sheet < base + 8) {
                *kind = k;
                *pose = p;
                *facing = sheet - base;
                return true;
            }
        }
    return false;
}

std::vector<SheetPlan> MapViewSheets()
{
    std::vector<SheetPlan> plans;
    auto add = [&](int first, int last, int palette, int columns, int rows, Size size, Art art) {
        for (int s = first; s <= last; ++s)
            plans.push_back({{s, palette, columns, rows}, size, art});
    };
    // Unit figures, one palette per figure kind.
    const int unitRuns[][3] = {{5000, 5039, 0}, {5040, 5079, 1}, {5080, 5119, 2}, {5120, 5159, 3}, {5160, 5199, 4},
        {5200, 5231, 5}, {5232, 5271, 6}, {5272, 5311, 7}, {5312, 5335, 8}, {5336, 5359, 9}, {5360, 5383, 10},
        {5384, 5407, 11}, {5408, 5431, 12}, {5432, 5455, 13}, {5456, 5479, 14}, {5480, 5503, 15}, {5504, 5527, 16},
        {5528, 5551, 17}, {5552, 5575, 18}, {5576, 5607, 19}};
    for (const auto& r : unitRuns) {
        // The kind's picture cell, eight frames in a row.
        const SIZE cell = GetUnitCellSize(r[2]);
        add(r[0], r[1], r[2], 8, 1, {8 * static_cast<int>(cell.cx), static_cast<int>(cell.cy)}, Art::UnitFigure);
    }
    // The missiles: a stone of one picture, the rolling rock's four frames,
    // and the arrow's sixteen directions in a row.
    add(5608, 5608, 20, 0, 0, {16, 16}, Art::Effect);
    add(5609, 5609, 20, 4, 1, {4 * 32, 32}, Art::Effect);
    add(5610, 5610, 20, 16, 1, {16 * 16, 16}, Art::Effect);
    // Effects.
    const Size effect8 {8 * 64, 64}, effect4 {4 * 64, 64};
    add(5611, 5612, 21, 8, 1, effect8, Art::Effect);
    add(5613, 5613, 22, 8, 1, effect8, Art::Effect);
    add(5614, 5614, 23, 8, 1, effect8, Art::Effect);
    add(5615, 5615, 24, 8, 1, effect8, Art::Effect);
    add(5616, 5617, 25, 8, 1, effect8, Art::Effect);
    add(5618, 5621, 26, 8, 1, effect8, Art::Effect);
    add(5622, 5624, 27, 8, 1, effect8, Art::Effect);
    add(5625, 5625, 28, 4, 1, effect4, Art::Effect);
    add(5626, 5628, 29, 8, 1, effect8, Art::Effect);
    add(5629, 5630, 30, 8, 1, effect8, Art::Effect);
    add(5631, 5632, 31, 8, 1, effect8, Art::Effect);
    add(5633, 5634, 32, 4, 1, effect4, Art::Effect);
    add(5635, 5637, 33, 4, 1, effect4, Art::Effect);
    add(5638, 5638, 34, 8, 1, effect8, Art::Effect);
    add(5639, 5639, 35, 4, 1, effect4, Art::Effect);
    add(5640, 5642, 36, 8, 1, effect8, Art::Effect);
    add(5643, 5645, 37, 8, 1, effect8, Art::Effect);
    add(5646, 5649, 38, 8, 1, {8 * 24, 16}, Art::Marker);
    add(5650, 5661, 39, 0, 0, {48, 48}, Art::Panel); // message plate frames
    // The number glyphs: 12 cells of 12 x 20, a row pair for each of three colours.
    add(5662, 5662, 40, 0, 0, {144, 120}, Art::Effect);
    // Facility pictures.
    const int facilityPalettes[][3]
        = {{5663, 5673, 41}, {5674, 5684, 42}, {5685, 5695, 43}, {5696, 5737, 44}, {5738, 5842, 45}, {5843, 5946, 46}};
    for (const FacilityPictureRun& run : FacilityPictureRuns()) {
        for (int s = run.first; s <= run.last; ++s) {
            int palette = 53 + (s - 5947) / 4; // the additions, four sheets to a palette
            for (const auto& p : facilityPalettes)
                if (s >= p[0] && s <= p[1])
                    palette = p[2];
            plans.push_back({{s, palette, 0, 0}, FacilitySheetSize(s, run.size), Art::Building});
        }
    }
    // The main map's own pictures.
    const int mainRuns[][3] = {{5975, 5992, 60}, {5993, 5995, 67}, {5996, 5996, 68}, {5997, 5997, 69}, {5998, 6006, 70},
        {6007, 6025, 71}, {6026, 6033, 66}, {6034, 6035, 72}, {6036, 6037, 73}, {6038, 6038, 74}, {6039, 6042, 61},
        {6043, 6047, 62}, {6048, 6050, 63}, {6051, 6056, 75}, {6057, 6060, 76}, {6061, 6062, 64}, {6063, 6063, 77},
        {6064, 6069, 65}, {6070, 6070, 78}, {6071, 6071, 79}, {6072, 6072, 80}};
    for (const auto& r : mainRuns)
        for (int s = r[0]; s <= r[1]; ++s) {
            SheetPlan plan {{s, r[2], 0, 0}, {128, 48}, Art::Panel};
            for (const PanelSheet& panel : MainPanelSheets())
                if (panel.sheet == s)
                    plan = SheetPlan {{s, r[2], 0, 0}, panel.size, panel.art, panel.cells};
            plans.push_back(plan);
        }
    // Local map pictures: odd sheets three states in a row.
    add(6073, 6074, 81, 3, 1, {3 * 64, 32}, Art::Button);
    add(6075, 6076, 82, 0, 0, {128, 64}, Art::Panel);
    for (int s = 6077; s <= 6140; ++s) {
        if (s % 2)
            plans.push_back({{s, 83, 3, 1}, {3 * 64, 32}, Art::Button});
        else
            plans.push_back({{s, 84, 0, 0}, {128, 64}, Art::Panel});
    }
    plans.push_back({{6141, 85, 3, 1}, {3 * 64, 32}, Art::Button});
    plans.push_back({{6142, 86, 0, 0}, {128, 64}, Art::Panel});
    plans.push_back({{6143, 87, 3, 1}, {3 * 64, 32}, Art::Button});
    plans.push_back({{6144, 88, 0, 0}, {128, 64}, Art::Panel});
    return plans;
}

} // namespace demodata
