/*
 * Answers the battle scene's lookups: a tactic kind, figure kind, effect number or terrain class
 * goes in, and the record, sheet, sound or mode to use comes out. These lookups read constant
 * arrays or fixed switches and change nothing. LoadDynamicEffect goes further and uses the effect
 * table, built at compile time, to pick the records it loads. Two functions depend on more than
 * their arguments' values: SplitDamage draws from the display generator, and ChooseNextZoomInPhase
 * advances the caller's cursor, so a repeated call can answer differently.
 */
#include "map/zoomin/ZoomInTables.h"

#include <algorithm>
#include <utility>

#include "framework/draw/PictureArchive.h"
#include "map/anime/AnimeStoryData.h"
#include "map/anime/ZoomInParams.h"
#include "platform/dovaded/Dovaded.h"

namespace {

// Indexed by kind, so the order is fixed. A name left out would still compile and leave a null
// pointer at the end.
constexpr LPCSTR kTacticNames[kZoomInKindCount] = {"奮戰", "奮鬥", "奮迅", "突破", "突進", "突擊", "騎射", "奔射",
    "飛射", "齊射", "連射", "連弩", "艨艟", "樓船", "鬥艦", "井闌"};

// Indexed by effect number: entry 16, the special overlay, has 130, entries 19 to 26 share 137 and
// entry 27 has 138. A missing number would silently become 0.
constexpr int kDynamicEffectSounds[kDynamicEffectCount] = {122, 123, 139, 124, 125, 140, 141, 126, 127, 128, 129,
    142, 131, 132, 133, 134, 130, 135, 136, 137, 137, 137, 137, 137, 137, 137, 137, 138};

constexpr DynamicEffectEntry MakeEntry(int k)
{
    // For k = 16 this gives {64, 4, 130}, that is, records 64 to 67.
    return DynamicEffectEntry {4 * k, 4, kDynamicEffectSounds[k]};
}
// Expands the index sequence 0, 1, 2, ... into one MakeEntry call per index, so the position in
// the array is the effect number itself.
template <size_t... K> constexpr auto MakeTable(std::index_sequence<K...>)
{
    return std::array<DynamicEffectEntry, sizeof...(K)> {MakeEntry(static_cast<int>(K))...};
}

constexpr LPCSTR kDynEffPictures = "G_DynEff.r7";
constexpr LPCSTR kDynEffPalettes = "P_DynEff.r7";

// A figure kind's palette record and its actions' picture records (0: none);
// every kind shares the sheet of an action.
struct FigurePictures {
    int palette;
    int records[kZoomInActionCount];
};
// The row number is the figure kind, so rows cannot be reordered or inserted without renumbering
// the kinds tested elsewhere here. Rows 19 to 22 reuse palettes 71 to 74 of rows 13 to 16 but have
// their own picture records.
constexpr FigurePictures kFigurePictures[kZoomInFigureKindCount] = {
    {59, {59, 0, 0, 0, 0, 0, 0}},
    {58, {58, 0, 0, 0, 0, 0, 0}},
    {60, {60, 0, 0, 62, 63, 0, 0}},
    {61, {66, 0, 0, 67, 68, 0, 0}},
    {62, {69, 0, 0, 70, 71, 0, 0}},
    {64, {75, 0, 0, 76, 77, 0, 0}},
    {63, {72, 0, 0, 73, 74, 0, 0}},
    {65, {78, 0, 0, 79, 80, 0, 0}},
    {66, {81, 0, 0, 82, 83, 0, 0}},
    {67, {84, 0, 0, 85, 0, 86, 87}},
    {70, {92, 0, 0, 0, 0, 94, 0}},
    {68, {88, 0, 0, 0, 0, 89, 0}},
    {69, {90, 0, 0, 0, 0, 91, 0}},
    {71, {97, 0, 0, 0, 0, 99, 0}},
    {72, {102, 0, 0, 104, 105, 0, 0}},
    {73, {108, 0, 0, 0, 0, 110, 0}},
    {74, {113, 0, 0, 115, 116, 117, 0}},
    {75, {61, 64, 65, 0, 0, 0, 0}},
    {76, {93, 95, 96, 0, 0, 0, 0}},
    {71, {98, 100, 101, 0, 0, 0, 0}},
    {72, {103, 106, 107, 0, 0, 0, 0}},
    {73, {109, 111, 112, 0, 0, 0, 0}},
    {74, {114, 118, 119, 0, 0, 0, 0}},
};

// Attackers (kinds up to 16) and commanders show stand, walk, strike, shoot
// and ride; defenders stand, hit and fall.
PictureId SheetOf(int figureKind, int action)
{
    // Here the action is ignored, so the caller must already have ruled out actions without a
    // record. GetZoomInFigurePicture does so before it calls.
    if (figureKind <= 1)
        return 30014;
    // Actions 0, 1 and 2 give 30020, 30021 and 30022.
    if (figureKind >= 17)
        return 30020 + static_cast<PictureId>(action);
    switch (action) {
    case 0:
        return 30015;
    case 3:
        return 30016;
    case 4:
        return 30017;
    case 5:
        return 30018;
    // Among kinds 2 to 16 only kind 9 has a record for action 6 (87), and none has one for 1 or 2,
    // so a lookup that found a record comes here only for riding.
    default:
        return 30019;
    }
}

} // namespace

// The initializer is a constant expression, so the table is ready before any code runs at
// start-up.
const std::array<DynamicEffectEntry, kDynamicEffectCount> DynamicEffectTable
    = MakeTable(std::make_index_sequence<kDynamicEffectCount>());

int ZoomInKindToTacticCode(ZoomInTacticKind kind)
{
    if (kind >= 12 && kind <= 15)
        return kind + 19;
    return kind >= 0 && kind < 12 ? kind : -1;
}

int ZoomInKindToDynamicEffect(ZoomInTacticKind kind)
{
    return kind >= 0 && kind < kZoomInKindCount ? kind : -1;
}

LPCSTR GetZoomInTacticName(ZoomInTacticKind kind)
{
    // The empty string instead of null lets a caller use the answer as text without a check.
    return kind >= 0 && kind < kZoomInKindCount ? kTacticNames[kind] : "";
}

ZoomInAssaultMode GetZoomInAssaultMode(ZoomInTacticKind kind)
{
    // The modes do not follow unbroken runs of kinds: 6 is a volley while 7 and 8 are riding
    // charges, and 12 and 13 are volleys while 14 and 15 are melee.
    switch (static_cast<int>(kind)) { // the kinds are numbers of the tactic table
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 14:
    case 15:
        return kZoomInMelee;
    case 7:
    case 8:
        return kZoomInRidingCharge;
    case 6:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        return kZoomInVolley;
    default:
        return kZoomInNoAssault;
    }
}

const DynamicEffectEntry* GetDynamicEffectEntry(int effect)
{
    return effect >= 0 && effect < kDynamicEffectCount ? &DynamicEffectTable[effect] : nullptr;
}

int GetDynamicEffectSoundOf(int effect)
{
    const DynamicEffectEntry* entry = GetDynamicEffectEntry(effect);
    return entry ? entry->sound : -1;
}

BOOL LoadDynamicEffect(int effect, PictureId first, int paletteSlot)
{
    const DynamicEffectEntry* entry = GetDynamicEffectEntry(effect);
    if (!entry)
        return FALSE;
    // The palette goes first, so a failure here leaves the sheets untouched, while a later picture
    // failure leaves the new palette in its slot.
    if (!LoadPaletteRecords(paletteSlot, kDynEffPalettes, effect, -1))
        return FALSE;
    // The last record is inclusive, hence the minus one: effect 2 asks for records 8 to 11.
    return LoadIndexedPictures(static_cast<int>(first), kDynEffPictures, entry->firstPicture,
               entry->firstPicture + entry->frames - 1)
        ? TRUE
        : FALSE;
}

int GetZoomInFigurePalette(int figureKind)
{
    return figureKind >= 0 && figureKind < kZoomInFigureKindCount ? kFigurePictures[figureKind].palette : -1;
}

bool GetZoomInFigurePicture(int figureKind, int action, PictureId& sheet, int& record)
{
    if (figureKind < 0 || figureKind >= kZoomInFigureKindCount || action < 0 || action >= kZoomInActionCount)
        return false;
    const int r = kFigurePictures[figureKind].records[action];
    // Zero marks a missing picture, so record 0 can never be used in the table. On this and the
    // earlier false return, sheet and record keep the caller's values.
    if (r == 0)
        return false;
    sheet = SheetOf(figureKind, action);
    record = r;
    return true;
}

SIZE GetZoomInBodyCentre(int figureKind)
{
    // Kinds 19 to 22 have the same centres as 13 to 16, whose palettes they share; a change to one
    // group probably needs the other changed too.
    switch (figureKind) {
    case 0:
    case 7:
    case 8:
    case 9:
        return SIZE {36, 50};
    case 13:
    case 14:
    case 19:
    case 20:
        return SIZE {47, 69};
    case 15:
    case 21:
        return SIZE {72, 100};
    case 16:
    case 22:
        return SIZE {96, 136};
    default:
        // Kinds in range but not listed above, such as 1 to 6 or 17, share this centre, so a new
        // kind gets it unless it has its own case.
        if (figureKind >= 0 && figureKind < kZoomInFigureKindCount)
            return SIZE {28, 44};
        return SIZE {0, 0};
    }
}

int ZoomInTerrainPiece(int terrainClass, int season, int variant, int second, bool defender)
{
    // Every base is even, which leaves the next odd record for the defender. Class 0 in season 3
    // with variant 5 gives 14 + 6 = 20 for the attacker and 21 for the defender.
    int base = 0;
    switch (terrainClass == 7 ? 2 : terrainClass) {
    case 0:
        base = (season == 2 ? 12 : season == 3 ? 14 : 10) + (variant > 3 ? 6 : 0);
        break;
    case 1:
        base = variant > 3 ? 8 : 6;
        break;
    case 2:
        base = season == 2 ? 2 : season == 3 ? 4 : 0;
        break;
    case 3:
        base = second == 1 ? 24 : 22;
        break;
    case 4:
        base = second == 3 || second == 4 ? 28 : 26;
        break;
    case 5:
        base = second == 3 || second == 4 ? 32 : 30;
        break;
    default:
        base = 0;
        break;
    }
    return base + (defender ? 1 : 0);
}

int ZoomInMiddlePieces(bool contact, int attackerClass, int attackerValue, int defenderClass, int defenderValue,
    ZoomInBackdropPiece out[2])
{
    if (contact) {
        // Only the plain land classes join the water of the other side.
        auto land = [](int cls) { return cls >= 0 && cls <= 3; };
        // Value 3 selects the other picture, and only for classes 4 and 5; a land side's value is
        // not used.
        const bool aHigh = attackerValue == 3, dHigh = defenderValue == 3;
        if (land(attackerClass) && defenderClass == 4)
            out[0] = dHigh ? ZoomInBackdropPiece {39, {120, 200}} : ZoomInBackdropPiece {35, {72, 184}};
        else if (land(attackerClass) && defenderClass == 5)
            out[0] = {dHigh ? 43 : 42, {176, 176}};
        else if (attackerClass == 4 && land(defenderClass))
            out[0] = aHigh ? ZoomInBackdropPiece {40, {160, 192}} : ZoomInBackdropPiece {36, {120, 168}};
        else if (attackerClass == 4 && defenderClass == 4)
            out[0] = {aHigh ? (dHigh ? 38 : 41) : (dHigh ? 37 : 34), {64, 104}};
        else
            return 0;
        return 1;
    }
    // Answers -1 for a class without a picture. The value matters only for a defender of class 5;
    // an attacker of class 5 shares 46 with class 4.
    auto middle = [](int cls, int value, bool defender) {
        if ((cls >= 0 && cls <= 3) || cls == 7)
            return defender ? 45 : 44;
        if (cls == 4)
            return defender ? 47 : 46;
        if (cls == 5)
            return defender ? (value == 3 ? 49 : 48) : 46;
        return -1;
    };
    // Entries are packed from the front: a defender without a picture leaves the attacker's in
    // out[0]. Attacker class 2 against defender class 5 with value 3 gives 49, then 44, and
    // answers 2. Only that many entries of out are written.
    int n = 0;
    if (const int d = middle(defenderClass, defenderValue, true); d >= 0)
        out[n++] = {d, {144, 144}};
    if (const int a = middle(attackerClass, attackerValue, false); a >= 0)
        out[n++] = {a, {144, 184}};
    return n;
}

int GetZoomInAssaultSound(ZoomInTacticKind kind, int attackerFortClass, int attackerFigure)
{
    // The order of the tests sets the priority: fort class, then kind, then figure. Kind 5 with
    // fort class 1 sounds 52, not 53.
    if (attackerFortClass == 1 || attackerFortClass == 2)
        return 52;
    if (kind == 4 || kind == 5)
        return 53;
    if (kind == 15)
        return attackerFigure == 13 || attackerFigure == 14 ? 54 : 55;
    if (attackerFigure >= 7 && attackerFigure <= 9)
        return 49;
    if (attackerFigure == 13 || attackerFigure == 14)
        return 50;
    if (attackerFigure == 15 || attackerFigure == 16)
        return 51;
    return 48;
}

int GetZoomInImpactSound(ZoomInTacticKind kind, int attackerFigure)
{
    switch (static_cast<int>(kind)) { // the kinds are numbers of the tactic table
    case 1:
    case 2:
    case 4:
    case 5:
        return 80;
    case 7:
    case 8:
        return 84;
    case 12:
        return 77;
    case 13:
        return 81;
    case 15:
        return attackerFigure == 13 || attackerFigure == 14 ? 82 : 83;
    default:
        break;
    }
    // The figure counts only for kinds the switch did not settle. The bands differ from those of
    // the assault sounds, where 9 goes with 7 and 8.
    if (attackerFigure >= 9 && attackerFigure <= 12)
        return 77;
    if (attackerFigure == 13 || attackerFigure == 14)
        return 78;
    if (attackerFigure == 15 || attackerFigure == 16)
        return 79;
    return 76;
}

int GetZoomInFallSound(int defenderFigure)
{
    if (defenderFigure == 19 || defenderFigure == 20)
        return 95;
    if (defenderFigure == 21 || defenderFigure == 22)
        return 96;
    return 94;
}

int GetZoomInBurstSound(BOOL struckDown)
{
    return struckDown ? 113 : 114;
}

int ZoomInHitCount(int damage)
{
    // A negative damage turns into a huge number and so answers 8, not 2.
    const auto d = static_cast<unsigned>(damage);
    if (d <= 2500)
        return 2;
    if (d <= 4499)
        return 3;
    if (d <= 6499)
        return 4;
    if (d <= 8999)
        return 5;
    if (d <= 12499)
        return 6;
    if (d <= 19999)
        return 7;
    return 8;
}

void SplitDamage(int total, int parts, int* out)
{
    if (parts < 1 || !out)
        return;
    // For 1000 in 4 parts, q is 250 and each part but the last is 225 plus a draw from a range of
    // 50.
    const int q = total / parts;
    int left = total;
    for (int i = 0; i < parts - 1; ++i) {
        // disp_rnd(0) answers 0, so a part below five is exactly q.
        const int part = q + disp_rnd(q / 5) - q / 10;
        out[i] = part;
        left -= part;
    }
    // The last part takes whatever the others left, rounding included, which keeps the sum exact:
    // 10 in 4 parts gives 2, 2, 2 and 4. The swaps then move this odd part away from the end.
    out[parts - 1] = left;
    for (int i = 0; i < 2 * parts; ++i)
        std::swap(out[disp_rnd(parts)], out[disp_rnd(parts)]);
}

ZoomInPhase ChooseNextZoomInPhase(CPtrList& records, POSITION& cursor, DWORD flags)
{
    while (cursor) {
        // Steps off the current record before looking, so the cursor must stand on the one already
        // handled; the list's first record is never examined. On return the cursor stays on the
        // record that decided the phase, or is null at the end of the list.
        records.GetNext(cursor);
        if (!cursor)
            break;
        const auto* record = static_cast<const CAnimeData*>(records.GetAt(cursor));
        if (record && record->GetKind() == kAnimeKindMessage)
            return kZoomInPhaseMessage;
        const auto* notify = DynamicDowncast<CAnimeNotifyData>(const_cast<CAnimeData*>(record));
        if (!notify)
            return kZoomInPhaseFinish;
        switch (notify->GetCode()) {
        case kNotifyBattle15:
            return kZoomInPhaseAssault;
        case kNotifyBattle17:
            if (flags & kZoomInSpecialOverlay)
                return kZoomInPhaseSpecial;
            // Continues the while loop, not the switch, so several skipped notifications in a row
            // are passed in one call.
            continue;
        case kNotifyBattle14:
        case kNotifyBattle16:
            continue;
        case kNotifyBattle18:
            return kZoomInPhaseHits;
        default:
            return kZoomInPhaseFinish;
        }
    }
    return kZoomInPhaseFinish;
}
