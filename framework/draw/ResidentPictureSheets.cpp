// The resident sheets, registered once and kept, and the common archives
// that fill them. Each run of sheets belongs to one archive and draws with
// that archive's palettes; the demo data builder writes its archives to match.
#include "framework/draw/PictureArchive.h"

namespace {

struct Run {
    int first; // sheets first..last
    int last;
    int firstPalette; // palettes firstPalette..lastPalette, spread evenly over the sheets
    int lastPalette;
};

// Sheet number and palette of the resident table, in sheet order.
constexpr Run kRuns[] = {
    {0, 7, 200, 200}, // "G_Common.r7": frames and common controls
    {8, 29, 201, 202}, {30, 490, 203, 266}, {491, 542, 285, 288}, // "G_Flag.r7"
    {543, 728, 289, 289}, // "G_Name.r7"
    {729, 914, 290, 290}, {915, 998, 291, 294}, // "G_Jinkei.r7"
    {999, 1219, 295, 310}, // "G_MMap.r7"
    {1220, 1253, 311, 315}, // "G_Marker.r7"
    {1254, 1366, 267, 282}, // "G_EditVX.r7"
    {1367, 1368, 283, 284}, // "G_LocCVX.r7"
    {1369, 1392, 316, 316}, // face cache, set 0
    {1393, 1416, 317, 317}, // face cache, set 1
    {1417, 1424, 318, 325}, // still cache, one palette each
};

// The grid of a sheet (columns, rows; 0, 0 for a plain sheet).
void GridOf(int sheet, int palette, BYTE* columns, BYTE* rows)
{
    *columns = *rows = 0;
    if (sheet >= 8 && sheet <= 29) {
        *columns = 4; // buttons: four states side by side
        *rows = 1;
    } else if (sheet >= 30 && sheet <= 490 && palette % 4 == 0) {
        *columns = 4;
        *rows = 1;
    } else if (sheet >= 491 && sheet <= 542) {
        *columns = 4; // flags: four shapes, eight colour rows
        *rows = 8;
    } else if (sheet >= 543 && sheet <= 914) {
        *columns = 4; // name plates
        *rows = 6;
    } else if (sheet >= 915 && sheet <= 998) {
        const int inRun = (sheet - 915) % 21; // 21 sheets per formation palette
        if (inRun < 3) {
            *columns = 3;
            *rows = 3;
        } else if (inRun < 5) {
            *columns = 2;
            *rows = 1;
        }
    } else if (sheet == 1220 || sheet == 1221 || sheet == 1238 || sheet == 1252) {
        *columns = 4; // the candidate marks: four frames
        *rows = 1;
    } else if (sheet >= 1246 && sheet <= 1251) {
        *columns = 8; // the status icons and the animated square mark: eight frames
        *rows = 1;
    }
}

struct Table {
    PictureSheetEntry entries[kResidentSheetCount];

    Table()
    {
        for (const Run& run : kRuns) {
            const int sheets = run.last - run.first + 1, palettes = run.lastPalette - run.firstPalette + 1;
            for (int s = run.first; s <= run.last; ++s) {
                const int palette = run.firstPalette + (s - run.first) * palettes / sheets;
                BYTE columns = 0, rows = 0;
                GridOf(s, palette, &columns, &rows);
                const WORD sheet = static_cast<WORD>(s);
                entries[s] = PictureSheetEntry {columns ? PictureGridId(sheet, columns, rows) : sheet, palette};
            }
        }
    }
};

} // namespace

const CommonPictureArchive kCommonPictureArchives[kCommonPictureArchiveCount] = {
    {"G_Common.r7", 200, 0, false},
    {"G_Flag.r7", 285, 491, false},
    {"G_Name.r7", 289, 543, false},
    {"P_Face.r7", 316, -1, false},
    {"G_Jinkei.r7", 291, 915, false},
    {"G_MMap.r7", 295, 999, false},
    {"G_Marker.r7", 311, 1220, false},
    {"G_EditVX.r7", 267, 1254, true},
    {"G_LocCVX.r7", 283, 1367, true},
};

const PictureSheetEntry* GetResidentPictureSheets()
{
    static const Table table;
    return table.entries;
}
