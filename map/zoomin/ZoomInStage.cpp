// Building the battle scene's stage: the backdrop of both sides' terrain and
// forts, the pictures, the commanders with their flags, both formations and
// the name plates. A picture that cannot be read ends the building at its
// step; the phases then play on with what exists.
#include "map/zoomin/ZoomInDlg.h"

#include <cstring>

#include "framework/draw/PictureArchive.h"
#include "framework/draw/Sprite.h"
#include "map/motion/FlagMotionVO.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/font/VornText.h"
#include "world/records/GameProgress.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr LPCSTR kPictures = "G_ZoomIn.r7";
constexpr LPCSTR kPalettes = "P_ZoomIn.r7";
constexpr DWORD kBackdropColour = 0x80221910u;
constexpr int kBackdropLevel = 217;
constexpr BlendMode kPaletteAlpha = BLEND_PALETTE_ALPHA;
constexpr LONG kTextDepth = 1417;
// The commanders start at depth 1409 and their flags at 1410, rising by one per commander, so five
// of them end at 1414, below the plates.
constexpr LONG kPlateDepth = 1416;

int TerrainClassOf(const CSquareData* square)
{
    // A side without a square counts as terrain class 0, so its backdrop can still be chosen.
    return square ? square->GetTerrainClass() : 0;
}

} // namespace

bool CZoomInDlg::AddBackdropPiece(CMemDIB* frozen, int record, LONG x, LONG y)
{
    // Without a frozen screen there is nothing to draw into; the stage goes on.
    if (!frozen)
        return true;
    return DrawArchivePicture(frozen, kPictures, static_cast<DWORD>(record), kPalettes, record, x, y);
}

// Works from back to front: the backdrop colour is blended in first, then come the defender's
// ground, the attacker's ground, the middle pieces and the forts, later ones painting over earlier
// ones. The walls are sprites and not part of the frozen screen. A failure returns at once and
// leaves the pieces already drawn.
bool CZoomInDlg::DrawBackdrop()
{
    // The backdrop goes into the frozen screen under every object of the
    // scene, so that the waves under the vessels lie on the water.
    CMemDIB* frozen = m_background.m_pMemDIB;
    if (frozen)
        frozen->BlendFillRect(0, 0, kScreenWidth, kScreenHeight, kBackdropColour, kBackdropLevel);
    m_background.OnChanged();
    InvalidateAll();
    const int season = GetGameProgress().GetSeason();
    auto terrain = [&](const CSquareData* square, bool defender) {
        const int cls = TerrainClassOf(square);
        return ZoomInTerrainPiece(
            cls, season, square ? square->GetValueA() : 0, square ? square->GetValueB() : 0, defender);
    };
    const int aClass = TerrainClassOf(m_attackerSquare), dClass = TerrainClassOf(m_defenderSquare);
    const int aValue = m_attackerSquare ? m_attackerSquare->GetValueB() : 0;
    const int dValue = m_defenderSquare ? m_defenderSquare->GetValueB() : 0;
    // The terrain of each side, the defender's first.
    if (m_defenderFort == 1) {
        if (!AddBackdropPiece(frozen, 50, 144, 0))
            return false;
    } else if (m_defenderFort == 2) {
        if (!AddBackdropPiece(frozen, 52, 144, 24))
            return false;
    } else if (!AddBackdropPiece(frozen, terrain(m_defenderSquare, true), 144, 104)) {
        return false;
    }
    // Forts 1 and 2 have no separate ground piece. The defender's were drawn just above in place
    // of the ground; the attacker's wait for the table below, so that they cover the middle
    // pieces.
    if (m_attackerFort != 1 && m_attackerFort != 2
        && !AddBackdropPiece(frozen, terrain(m_attackerSquare, false), 24, 104))
        return false;
    // The middle pictures: one across both sides in contact, else one each.
    ZoomInBackdropPiece middle[2];
    const int middleCount = ZoomInMiddlePieces((m_flags & kZoomInContact) != 0, aClass, aValue, dClass, dValue, middle);
    for (int i = 0; i < middleCount; ++i)
        if (!AddBackdropPiece(frozen, middle[i].record, middle[i].at.x, middle[i].at.y))
            return false;
    // The forts.
    if (m_defenderFort == 0 && !AddBackdropPiece(frozen, 54, 200, 120))
        return false;
    static constexpr struct {
        int record;
        POINT at;
    } kAttackerForts[3] = {{55, {80, 168}}, {51, {0, 152}}, {53, {24, 192}}};
    // Any other fort number draws nothing here and must not reach the table.
    if (m_attackerFort >= 0 && m_attackerFort <= 2) {
        const auto& fort = kAttackerForts[m_attackerFort];
        if (!AddBackdropPiece(frozen, fort.record, fort.at.x, fort.at.y))
            return false;
    }
    // The walls of a walled side stand over the backdrop.
    auto walls = [&](int slot, PictureId sheet, int record, POINT a, POINT b) {
        if (!LoadZoomInPlate(slot, sheet, record, record))
            return false;
        for (const POINT& p : {a, b}) {
            auto* wall = new CSprite;
            wall->SetPicture(sheet);
            wall->AddRef();
            wall->m_blendMode = kPaletteAlpha;
            // Depth 406 lies between the formations, whose figures get 248 at most, and the
            // commanders, who start at 1409.
            AddVisualObject(wall, p.x, p.y, 406, 0);
        }
        return true;
    };
    if (m_defenderFort == 2 && !walls(118, 30009, 56, POINT {488, 56}, POINT {848, 236}))
        return false;
    if (m_attackerFort == 2 && !walls(117, 30008, 57, POINT {120, 240}, POINT {480, 420}))
        return false;
    return true;
}

bool CZoomInDlg::LoadZoomInPlate(int paletteSlot, PictureId sheet, int pictureRecord, int paletteRecord)
{
    return LoadPaletteRecords(paletteSlot, kPalettes, paletteRecord, -1)
        && LoadIndexedPictures(static_cast<int>(sheet), kPictures, pictureRecord, -1);
}

bool CZoomInDlg::LoadZoomInPicture(PictureId sheet, int frames, int pictureRecord, int paletteRecord)
{
    const CFrameBuffer* registry = GetFrameBuffer();
    if (!registry)
        return false;
    // The sheet's palette slot is the one it was registered with.
    const CFrmBufElement* element = registry->GetPictureElement(sheet);
    if (!element)
        return false;
    if (!LoadZoomInPlate(static_cast<int>(element->m_palette), sheet, pictureRecord, paletteRecord))
        return false;
    // The cache keeps the phased sprite of the new picture.
    if (auto found = m_cache.find(sheet); found != m_cache.end()) {
        // Dropped before the copy is asked for, as a sprite found under this sheet would otherwise
        // stay in use although the picture has changed.
        CSprite::Release(found->second);
        m_cache.erase(found);
    }
    CPhasedSprite* copy = CopyPicture(sheet, frames);
    // The call above is made to fill the cache; the copy itself is not needed, so the caller's
    // count is given back at once.
    CSprite::Release(copy);
    return true;
}

// Lists the sheets first and loads them afterwards. The tactic kind chooses dust, arrows and
// sheets 30030 to 30032, the two figure kinds choose the waves, and the struck-down flag chooses
// the burst. A sheet number may hold different pictures from battle to battle: arrow sheet 30023
// gets picture 120 for kinds 6, 7, 9 and 12, but 121 for 8, 10, 11 and 13.
bool CZoomInDlg::LoadZoomInEffects()
{
    struct Load {
        PictureId sheet;
        int frames, picture, palette;
    };
    std::vector<Load> loads;
    const int k = m_kind;
    if ((k >= 0 && k <= 5) || k == 14 || k == 15) {
        const bool vessels = k == 14 || k == 15;
        loads.push_back({30024, 4, vessels ? 122 : 123, vessels ? 79 : 80});
        // Indexed by the tactic kind: kind 4 gets picture 127 with palette 84, kind 14 picture 124
        // with palette 81. The zero rows 6 to 13 keep the index straight and are not reached, as
        // the condition above shuts those kinds out.
        static constexpr int kLarge[16][2] = {{126, 83}, {127, 84}, {128, 85}, {126, 83}, {127, 84}, {128, 85}, {0, 0},
            {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {124, 81}, {125, 82}};
        loads.push_back({30025, 4, kLarge[k][0], kLarge[k][1]});
        const bool fast = k == 2 || k == 5;
        loads.push_back({30030, 8, fast ? 136 : 135, fast ? 93 : 92});
        loads.push_back({30031, 8, 137, 94});
        loads.push_back({30032, 8, 138, 95});
    } else if (k == 6 || k == 7 || k == 9) {
        loads.push_back({30024, 4, 123, 80});
        loads.push_back({30023, 16, 120, 77});
    } else if (k == 12) {
        loads.push_back({30023, 16, 120, 77});
    } else if (k == 8 || k == 10 || k == 11) {
        loads.push_back({30024, 4, 123, 80});
        loads.push_back({30023, 16, 121, 78});
    } else if (k == 13) {
        loads.push_back({30023, 16, 121, 78});
    }
    if (m_attackerFigure == 13 || m_attackerFigure == 14)
        loads.push_back({30026, 8, 129, 86});
    else if (m_attackerFigure == 15)
        loads.push_back({30026, 8, 130, 87});
    else if (m_attackerFigure == 16)
        loads.push_back({30026, 8, 131, 88});
    // The defender's waves repeat the attacker's pictures under a sheet number of their own.
    // Defending vessels also get a sinking sheet to match: figure 21 takes wave 130 and sinking
    // picture 133.
    if (m_defenderFigure == 19 || m_defenderFigure == 20) {
        loads.push_back({30027, 8, 129, 86});
        loads.push_back({30028, 8, 132, 89});
    } else if (m_defenderFigure == 21) {
        loads.push_back({30027, 8, 130, 87});
        loads.push_back({30028, 8, 133, 90});
    } else if (m_defenderFigure == 22) {
        loads.push_back({30027, 8, 131, 88});
        loads.push_back({30028, 8, 134, 91});
    }
    const bool struck = (m_flags & kZoomInStruckDown) != 0;
    loads.push_back({30029, 8, struck ? 139 : 140, struck ? 96 : 97});
    for (const Load& load : loads)
        if (!LoadZoomInPicture(load.sheet, load.frames, load.picture, load.palette))
            return false;
    // The digit sheets are not cut into frames here, so they are loaded as plain plates with fixed
    // palette slots and bypass the cache.
    return LoadZoomInPlate(134, 30012, 143, 100) && LoadZoomInPlate(135, 30013, 144, 101);
}

bool CZoomInDlg::LoadZoomInFigureKind(int figureKind)
{
    const int palette = GetZoomInFigurePalette(figureKind);
    // A negative palette marks a figure kind without pictures. That counts as success, so such a
    // side does not end the building.
    if (palette < 0)
        return true;
    for (int action = 0; action < kZoomInActionCount; ++action) {
        PictureId sheet = 0;
        int record = 0;
        // An action without a picture is skipped; a picture that is listed but cannot be loaded
        // fails the whole kind.
        if (GetZoomInFigurePicture(figureKind, action, sheet, record)
            && !LoadZoomInPicture(sheet, kZoomInFigureFrames, record, palette))
            return false;
    }
    return true;
}

bool CZoomInDlg::LoadStagePictures()
{
    if (m_overlay >= 0) {
        if (!LoadDynamicEffect(m_overlay, kFirstSheet, 115))
            return false;
        m_overlayLoaded = true;
    }
    if (m_flags & kZoomInSpecialOverlay) {
        // The second overlay starts four sheets after the first and has its own palette slot, so
        // both can be loaded together.
        if (!LoadDynamicEffect(kSpecialOverlayEffect, kFirstSheet + 4, 116))
            return false;
        m_specialLoaded = true;
    }
    if (!LoadZoomInEffects())
        return false;
    if (m_commanderKind >= 0 && !LoadZoomInFigureKind(m_commanderKind))
        return false;
    return LoadZoomInFigureKind(m_attackerFigure) && LoadZoomInFigureKind(m_defenderFigure);
}

// Makes one figure and the slot that records its row and third in its side's list. The slot just
// points to the figure, which Create has already added to the scene. A figure that cannot be made
// leaves no slot.
void CZoomInDlg::AddSlot(bool attacker, int figureKind, int row, int third, LONG x, LONG y, LONG z, bool scatter)
{
    if (scatter) {
        // Two separate draws: one from 0 to 16 becomes a shift from -8 to 8. The wave below uses
        // the shifted point, so it stays with its vessel.
        x += disp_rnd(17) - 8;
        y += disp_rnd(17) - 8;
    }
    CZoomInUnitMotionVO* figure = CZoomInUnitMotionVO::Create(*this, figureKind, m_kind, row, x, y, z);
    if (!figure)
        return;
    auto* slot = new FormationSlot;
    slot->figure = figure;
    slot->row = row;
    slot->third = std::min(third, 2);
    const int list = attacker ? kAttackers : kDefenders;
    // New slots go in front, so the list runs in the reverse of the placing order.
    slot->next = m_slots[list];
    m_slots[list] = slot;
    const bool vessel = (figureKind >= 13 && figureKind <= 16) || (figureKind >= 19 && figureKind <= 22);
    if (!vessel)
        return;
    const int mode = figureKind == 15 || figureKind == 21 ? 1 : figureKind == 16 || figureKind == 22 ? 2 : 0;
    slot->wave = CZoomInWaveMotionVO::CreateVesselWave(
        *this, figureKind <= 16 ? kZoomInAttackerWaveSheet : kZoomInDefenderWaveSheet, figureKind, mode, x, y);
    figure->SetWave(slot->wave);
}

// Lays out rows of groups of n figures; line, group and row are the steps between neighbours of
// each sort. An attacker's depths rise from row to row and a defender's fall. With n = 15 and one
// group, attacking rows get 204 to 218, 219 to 233 and 234 to 248; defending rows get 87 to 101,
// 72 to 86 and 57 to 71.
void CZoomInDlg::Grid(bool attacker, int figureKind, POINT origin, POINT line, POINT group, POINT row, int n,
    int groups, int rows)
{
    // Rounded up, so that k / perThird stays within 0 to 2: five figures give two per third and
    // the thirds 0, 0, 1, 1, 2.
    const int perThird = (n + 2) / 3;
    LONG z = attacker ? 204 : 102 - n;
    for (int r = 0; r < rows; ++r)
        for (int g = 0; g < groups; ++g) {
            for (int k = 0; k < n; ++k) {
                const LONG x = origin.x + k * line.x + g * group.x + r * row.x;
                const LONG y = origin.y + k * line.y + g * group.y + r * row.y;
                AddSlot(attacker, figureKind, r, k / perThird, x, y, z++, true);
            }
            // The loop has raised z by n, so taking off twice n starts the next group n below this
            // one: with 15, from 87 up to 102, then down to 72.
            if (!attacker)
                z -= 2 * n;
        }
}

void CZoomInDlg::TwoBlocks(bool attacker, int figureKind, POINT origin, POINT line, POINT second, int n, int m)
{
    LONG z = attacker ? 204 : 102 - n;
    for (int k = 0; k < n; ++k)
        AddSlot(attacker, figureKind, 0, k / ((n + 2) / 3), origin.x + k * line.x, origin.y + k * line.y, z++, true);
    // The defender's second block goes below the first: with 7 and 6 figures the first has depths
    // 95 to 101 and the second 89 to 94. The attacker's z simply runs on.
    if (!attacker)
        z = 102 - n - m;
    for (int k = 0; k < m; ++k)
        AddSlot(attacker, figureKind, 1, k / ((m + 2) / 3), origin.x + second.x + k * line.x,
            origin.y + second.y + k * line.y, z++, true);
}

// Places 39 figures whatever their kind: two posts with two files of three each, then three rows
// of nine. The post figures share row number 0 with the first row of nine, so row 0 holds 21.
void CZoomInDlg::Walls(bool attacker, int figureKind)
{
    const POINT posts[2] = {attacker ? POINT {141, 199} : POINT {494, 25}, attacker ? POINT {501, 379} : POINT {854, 205}};
    const POINT file = attacker ? POINT {-16, 8} : POINT {16, -8};
    LONG z = attacker ? 204 : 99;
    for (const POINT& post : posts)
        for (int f = 0; f < 2; ++f) {
            // No scatter here, unlike the rows of nine: the files keep their exact points at the
            // posts.
            for (int k = 0; k < 3; ++k)
                AddSlot(attacker, figureKind, 0, k, post.x + f * file.x + k * 12, post.y + f * file.y + k * 6,
                    attacker ? z++ : z + k, false);
            if (!attacker)
                z -= 5;
        }
    const POINT start = attacker ? POINT {256, 360} : POINT {584, 196};
    const POINT next = attacker ? POINT {-28, 14} : POINT {28, -14};
    // The attacker's depths run on from 216. The defender starts afresh at 81 and drops 18 per
    // row: 81 to 89, 63 to 71, 45 to 53.
    z = attacker ? z : 81;
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 9; ++k)
            AddSlot(attacker, figureKind, r, k / 3, start.x + r * next.x + k * 24, start.y + r * next.y + k * 12,
                attacker ? z++ : z + k, true);
        if (!attacker)
            z -= 18;
    }
}

// Fort 2 comes before all else and ignores the tactic. Otherwise the defender is laid out by its
// figure kind and the attacker by the tactic, with kinds 12 to 15 looking at the figure too.
void CZoomInDlg::ZoomInFormation(bool attacker, ZoomInTacticKind kind, int figureKind)
{
    const int fort = attacker ? m_attackerFort : m_defenderFort;
    if (fort == 2) {
        Walls(attacker, figureKind);
        return;
    }
    if (!attacker) {
        // The tactic is asked before the fort, so kinds 4 and 5 use (-48, 24) even at fort 1. With
        // other tactics at fort 1, figure 17 starts at (432 + 48, 200 - 174) = (480, 26).
        POINT shift = kind == 4 || kind == 5 ? POINT {-48, 24} : fort == 1 ? POINT {48, -174} : POINT {32, -16};
        auto at = [&](LONG x, LONG y) { return POINT {x + shift.x, y + shift.y}; };
        switch (figureKind) {
        case 17:
        case 18:
            Grid(false, figureKind, at(432, 200), {24, 12}, {0, 0}, {28, -14}, 15, 1, 3);
            break;
        case 19:
            TwoBlocks(false, figureKind, at(480, 168), {48, 24}, {104, -28}, 7, 6);
            break;
        case 20:
            TwoBlocks(false, figureKind, at(480, 168), {72, 36}, {116, -22}, 5, 4);
            break;
        case 21:
            Grid(false, figureKind, at(488, 136), {64, 32}, {0, 0}, {0, 0}, 5, 1, 1);
            break;
        case 22:
            Grid(false, figureKind, at(488, 104), {112, 56}, {0, 0}, {0, 0}, 3, 1, 1);
            break;
        default:
            break;
        }
        return;
    }
    // PlaceCommanders uses the same shift for fort 1, which keeps the commanders at their distance
    // from the rows; change both together.
    const POINT shift = fort == 1 ? POINT {-120, -90} : POINT {0, 0};
    auto at = [&](LONG x, LONG y) { return POINT {x + shift.x, y + shift.y}; };
    switch (static_cast<int>(kind)) { // the kinds are numbers of the tactic table
    case 0:
    case 2:
        Grid(true, figureKind, at(248, 292), {24, 12}, {0, 0}, {-28, 14}, 15, 1, 2);
        break;
    case 1:
    case 9:
        Grid(true, figureKind, at(248, 292), {24, 12}, {0, 0}, {-28, 14}, 15, 1, 3);
        break;
    case 3:
    case 5:
        Grid(true, figureKind, at(256, 280), {32, 16}, {0, 0}, {-32, 16}, 11, 1, 2);
        break;
    case 4:
        Grid(true, figureKind, at(256, 280), {32, 16}, {0, 0}, {-32, 16}, 11, 1, 3);
        break;
    case 6:
        TwoBlocks(true, figureKind, at(192, 248), {32, 16}, {-7, 32}, 15, 14);
        break;
    case 10:
    case 11: {
        // Three rows of two files of six, 36 figures. The second file is set off by (-28, 14):
        // unshifted and before scatter, its last figure in the middle row stands at (328 - 28 +
        // 120, 360 + 14 + 60) = (420, 434).
        static constexpr POINT kRows[3] = {{276, 278}, {328, 360}, {492, 386}};
        LONG z = 204;
        for (int r = 0; r < 3; ++r)
            for (int g = 0; g < 2; ++g)
                for (int k = 0; k < 6; ++k)
                    AddSlot(true, figureKind, r, k / 2, kRows[r].x + shift.x + g * -28 + k * 24,
                        kRows[r].y + shift.y + g * 14 + k * 12, z++, true);
        break;
    }
    case 12:
    case 13:
    case 14:
    case 15:
        // The counts and spacings match those of the defender's vessels 19 to 22. A figure outside
        // 13 to 16 places nobody.
        if (figureKind == 13)
            TwoBlocks(true, figureKind, at(152, 328), {48, 24}, {-56, 52}, 7, 6);
        else if (figureKind == 14)
            TwoBlocks(true, figureKind, at(152, 328), {72, 36}, {-44, 58}, 5, 4);
        else if (figureKind == 15)
            Grid(true, figureKind, at(104, 328), {64, 32}, {0, 0}, {0, 0}, 5, 1, 1);
        else if (figureKind == 16)
            Grid(true, figureKind, at(88, 304), {112, 56}, {0, 0}, {0, 0}, 3, 1, 1);
        break;
    default:
        // The riding charge makes its riders as it goes.
        break;
    }
}

void CZoomInDlg::PlaceCommanders()
{
    if (m_commanderKind < 0)
        return;
    // The first index is the commander kind, which must be 0 or 1. The first point is the middle
    // and the next ones alternate right and left, so a smaller number still stands around it:
    // three commanders of kind 0 get x 304, 400 and 208.
    static constexpr POINT kPoints[2][kMaxFlags] = {{{304, 416}, {400, 464}, {208, 368}, {496, 512}, {112, 320}},
        {{304, 416}, {368, 448}, {240, 384}, {432, 480}, {176, 352}}};
    const POINT shift = m_attackerFort == 1 ? POINT {-120, -90} : m_attackerFort == 2 ? POINT {-64, 32} : POINT {0, 0};
    const POINT flagAt = m_commanderKind == 0 ? POINT {9, -5} : POINT {-1, -3};
    for (int i = 0; i < m_flagCount; ++i) {
        const POINT p {kPoints[m_commanderKind][i].x + shift.x, kPoints[m_commanderKind][i].y + shift.y};
        // A commander that cannot be made leaves no slot, but his flag is still tried below.
        if (CZoomInUnitMotionVO* figure
            = CZoomInUnitMotionVO::Create(*this, m_commanderKind, m_kind, i, p.x, p.y, 1409 + i)) {
            auto* slot = new FormationSlot;
            slot->figure = figure;
            slot->row = i;
            slot->next = m_slots[kCommanders];
            m_slots[kCommanders] = slot;
        }
        auto* flag = new CFlagMotionVO;
        if (!flag)
            continue;
        // The flag is not in the list yet, so a failed one must be deleted here. m_flagObjects
        // counts just the flags that were added.
        if (!flag->Setup(0, 0, m_flagKind, m_emblems[i], TRUE)) {
            delete flag;
            continue;
        }
        flag->SetPos(p.x + flagAt.x, p.y + flagAt.y);
        flag->SetZ(1410 + i);
        m_objectList.Add(flag);
        ++m_flagObjects;
    }
}

void CZoomInDlg::AddText(CVornText*& text, LPCSTR content, LONG x, LONG y)
{
    text = new CVornText;
    // Twelve pixels for each byte, so a text of 8 bytes asks for 96. An empty text gets 12 below,
    // which keeps the width above zero.
    const int width = 12 * static_cast<int>(strlen(content));
    text->SetOutlineColor(0);
    text->SetText(content, width > 0 ? width : 12, 24, 7, 0, kAlignTextCentre);
    text->AddRef();
    AddVisualObject(text, x, y, kTextDepth, 0);
}

// A plate that cannot be loaded stops the work here but is not reported, so the building still
// succeeds. Without the attacker's plate neither is shown; without the defender's, the attacker's
// stays with its three texts.
void CZoomInDlg::PlacePlates()
{
    auto plate = [&](int slot, PictureId sheet, int record, int palette, LONG x, LONG y) {
        if (!LoadZoomInPlate(slot, sheet, record, palette))
            return false;
        auto* drawable = new CSprite;
        drawable->SetPicture(sheet);
        drawable->AddRef();
        drawable->m_blendMode = kPaletteAlpha;
        AddVisualObject(drawable, x, y, kPlateDepth, 0);
        return true;
    };
    if (!plate(132, 30010, 141, 98, 0, 632))
        return;
    AddText(m_texts[0], m_attackerName, 72, 676);
    AddText(m_texts[1], m_attackerTitle, 72, 708);
    AddText(m_texts[2], GetZoomInTacticName(m_kind), 232, 692);
    if (!plate(133, 30011, 142, 99, 680, 0))
        return;
    AddText(m_texts[3], m_defenderName, 816, 40);
    AddText(m_texts[4], m_defenderTitle, 816, 72);
}

// The pictures must be loaded before the figures, which are made from copies of them. The counts
// are taken once both formations stand; commanders have a list of their own and are not in them.
// On false there are no figures, flags or plates.
bool CZoomInDlg::BuildStage()
{
    if (!DrawBackdrop() || !LoadStagePictures())
        return false;
    PlaceCommanders();
    ZoomInFormation(true, m_kind, m_attackerFigure);
    ZoomInFormation(false, m_kind, m_defenderFigure);
    m_attackerCount = CountSlots(kAttackers);
    m_defenderCount = CountSlots(kDefenders);
    PlacePlates();
    return true;
}
