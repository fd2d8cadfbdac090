/*
 * Builds the linked tables of the command menus on first use and runs the pop-up dialog that shows
 * them. The dialog hands a menu's entries to CMenuDlg, whose hooks call back here to give rows an
 * explanation and illustration number, to create the hidden side panels and to fill a facts panel
 * about the chosen map object. Focus on a row shows its illustration at once and its explanation
 * after a timer. Whether a command may be given is asked of a temporary CPlayerTurnTask.
 */
#include "commands/turn/CommandMenu.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "commands/turn/PlayerTurnTask.h"
#include "framework/draw/PictureCache.h"
#include "framework/draw/Sprite.h"
#include "ui/dialog/PictureParts.h"
#include "ui/dialog/ToolTips.h"
#include "ui/font/VornText.h"
#include "ui/message/MessageText.h"
#include "ui/motion/MotionVO.h"
#include "world/lists/PersonList.h"
#include "world/records/CityData.h"
#include "world/records/EnumTexts.h"
#include "world/records/GameProgress.h"
#include "world/records/MapObjectData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

// The class record names CVornDlg as the base: a run-time type test for
// CMenuDlg, which finds a plain pop-up menu such as the object chooser,
// passes the command menu by.
IMPLEMENT_DYNAMIC(CCommandMenuDlg, CVornDlg)

namespace {

// An entry of a group: the command index, its explanation and illustration.
struct EntrySpec {
    int index;
    int explanation;
    int illustration;
};

// clang-format off
constexpr EntrySpec kFacilityEntries[] = {
    {0, 9057, 14}, {1, 9058, 33}, {2, 9059, 16}, {3, 9161, 17}, {4, 8569, 2}, {5, 9060, 24}, {6, 9162, 23},
    {7, 9163, 0}, {8, 9061, 37}};
// These lists pick from kFacilityEntries by command index. An index without an entry there would
// link the group to a zero-filled item.
constexpr int kCityFacilityCommands[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kPostFacilityCommands[] = {3, 5};
constexpr int kFortFacilityCommands[] = {3, 5, 8};
constexpr EntrySpec kMilitaryEntries[] = {{9, 8560, 34}, {10, 9062, 21}, {11, 9164, 43}};
constexpr EntrySpec kTalentEntries[] = {{21, 9064, 41}, {22, 8571, 11}, {23, 8572, 36}, {24, 8573, 38}};
// Array order becomes row order, so 29 to 32 are listed above 25 to 28; sorting the table would
// rearrange the menu.
constexpr EntrySpec kStratagemEntries[] = {{29, 9068, 27}, {30, 9069, 40}, {31, 9070, 3}, {32, 8575, 28},
    {25, 8574, 6}, {26, 9065, 18}, {27, 9066, 5}, {28, 9067, 25}};
constexpr EntrySpec kDiplomacyEntries[] = {{33, 9071, 44}, {34, 8576, 42}, {35, 9072, 9}, {36, 9073, 19}};
constexpr EntrySpec kAppointmentEntries[] = {{12, 8561, 12}, {13, 8562, 8}, {14, 8565, 29}, {15, 9074, 10},
    {16, 8563, 15}, {17, 8564, 1}, {18, 8566, 32}, {19, 8567, 39}};
// The unit orders: command, the command whose name is the caption, explanation, illustration.
constexpr int kUnitOrders[][4] = {{38, 38, 9225, 22}, {39, 39, 9226, 30}, {52, 39, 9226, 30}, {51, 51, 9227, 43}};
// clang-format on

// Item styles: group rows and entry rows.
constexpr int kFacilityGroupStyle = 7;
constexpr int kGroupStyle = 8;
constexpr int kAppointmentGroupStyle = 9;
constexpr int kFacilityEntryStyle = 10;
constexpr int kEntryStyle = 11;
constexpr int kAppointmentEntryStyle = 12;
// The highest number used in the tables above, by command 33. ShowIllustration hides the panel for
// anything larger, so a new illustration needs this raised.
constexpr int kLastIllustration = 44;

enum Group : int {
    kCityFacilities,
    kPostFacilities,
    kFortFacilities,
    kMilitary,
    kTalent,
    kStratagem,
    kDiplomacy,
    kAppointment,
    kGroupCount
};
// Must be at least the length of the longest list given to SetGroup, which copies without a check;
// the city facilities and the stratagems have 8.
constexpr int kMaxGroupEntries = 9;
// Entries are stored at their command index, so this must exceed the highest index. Slots without
// a spec, such as 20 and 37 to 52, stay zeroed.
constexpr int kCommandsWithEntries = 53;
constexpr int kUnitOrderCount = static_cast<int>(std::size(kUnitOrders));
constexpr int kGroupsPerMenu = 6;

// What the side panels show for a table item: the explanation message (-1
// none) and the illustration number.
struct Panels {
    int explanationId = -1;
    int illustration = -1;
};

// The tables are linked by address: menus to groups or orders, groups to their row of
// groupEntries, and those to entries. PanelsOf also recognises an item by its address, so a copied
// item is not the same item.
struct Menus {
    MenuItem entries[kCommandsWithEntries] = {};
    Panels entryPanels[kCommandsWithEntries];
    const MenuItem* groupEntries[kGroupCount][kMaxGroupEntries] = {};
    MenuItem groups[kGroupCount] = {};
    Panels groupPanels[kGroupCount];
    MenuItem orders[kUnitOrderCount] = {};
    Panels orderPanels[kUnitOrderCount];
    MenuEntry menus[kCommandMenuCount][kGroupsPerMenu] = {};
    int counts[kCommandMenuCount] = {};
};

template <size_t N> void AddEntries(Menus& m, const EntrySpec (&specs)[N], int style)
{
    for (const EntrySpec& spec : specs) {
        // An entry carries a command id and no sub-list; SetGroup builds the reverse, an id of -1
        // with a list of entries.
        m.entries[spec.index] = MenuItem {style, GetCommandName(spec.index), PlayerCommandId(spec.index), -1,
            nullptr, 0, nullptr, 0, 0};
        m.entryPanels[spec.index] = Panels {spec.explanation, spec.illustration};
    }
}

template <size_t N>
void SetGroup(Menus& m, Group g, LPCSTR caption, int style, int hint, int illustration, const int (&commands)[N])
{
    for (size_t i = 0; i < N; ++i)
        m.groupEntries[g][i] = &m.entries[commands[i]];
    // The id of -1 is one that CheckItem leaves alone, since a group is not itself a command.
    m.groups[g] = MenuItem {style, caption, -1, hint, m.groupEntries[g], static_cast<int>(N), nullptr, 0, 0};
    m.groupPanels[g] = Panels {-1, illustration};
}

template <size_t N> void SetGroup(Menus& m, Group g, LPCSTR caption, int style, int hint, int illustration,
    const EntrySpec (&specs)[N])
{
    // This array may go out of scope after the call: the other overload stores pointers into
    // m.entries, not into the list.
    int commands[N];
    for (size_t i = 0; i < N; ++i)
        commands[i] = specs[i].index;
    SetGroup(m, g, caption, style, hint, illustration, commands);
}

Menus BuildMenus()
{
    Menus m;
    AddEntries(m, kFacilityEntries, kFacilityEntryStyle);
    AddEntries(m, kMilitaryEntries, kEntryStyle);
    AddEntries(m, kTalentEntries, kEntryStyle);
    AddEntries(m, kStratagemEntries, kEntryStyle);
    AddEntries(m, kDiplomacyEntries, kEntryStyle);
    AddEntries(m, kAppointmentEntries, kAppointmentEntryStyle);
    SetGroup(m, kCityFacilities, "設施", kFacilityGroupStyle, 6086, 31, kCityFacilityCommands);
    SetGroup(m, kPostFacilities, "設施", kFacilityGroupStyle, 6086, 31, kPostFacilityCommands);
    SetGroup(m, kFortFacilities, "設施", kFacilityGroupStyle, 6086, 31, kFortFacilityCommands);
    SetGroup(m, kMilitary, "軍事", kGroupStyle, 5975, 7, kMilitaryEntries);
    SetGroup(m, kTalent, "人材", kGroupStyle, 6097, 13, kTalentEntries);
    SetGroup(m, kStratagem, "計略", kGroupStyle, 5977, 20, kStratagemEntries);
    SetGroup(m, kDiplomacy, "外交", kGroupStyle, 5979, 4, kDiplomacyEntries);
    SetGroup(m, kAppointment, "任免", kAppointmentGroupStyle, 6084, 26, kAppointmentEntries);
    for (int i = 0; i < kUnitOrderCount; ++i) {
        const int* order = kUnitOrders[i];
        // Id and caption come from separate columns: the third order sends command 52 under the
        // name of command 39.
        m.orders[i]
            = MenuItem {kGroupStyle, GetCommandName(order[1]), PlayerCommandId(order[0]), -1, nullptr, 0, nullptr, 0, 0};
        m.orderPanels[i] = Panels {order[2], order[3]};
    }
    // Indexed by the menu number itself, so the menus from kCityMenu to kFortMenu must be numbered
    // 0 to 2 in this order.
    const Group facilityForms[] = {kCityFacilities, kPostFacilities, kFortFacilities};
    for (int menu = kCityMenu; menu <= kFortMenu; ++menu) {
        const Group groups[kGroupsPerMenu]
            = {facilityForms[menu], kMilitary, kTalent, kStratagem, kDiplomacy, kAppointment};
        for (int k = 0; k < kGroupsPerMenu; ++k)
            m.menus[menu][k] = MenuItemEntry(&m.groups[groups[k]]);
        m.counts[menu] = kGroupsPerMenu;
    }
    // The unit menus have a single level: their entries are orders with command ids, not groups.
    // They fill one or two of the six slots, so readers must go by counts and not by the array
    // size.
    m.menus[kUnitMenu][0] = MenuItemEntry(&m.orders[0]);
    m.menus[kUnitMenu][1] = MenuItemEntry(&m.orders[1]);
    m.counts[kUnitMenu] = 2;
    m.menus[kWorksUnitMenu][0] = MenuItemEntry(&m.orders[2]);
    m.counts[kWorksUnitMenu] = 1;
    m.menus[kTransportUnitMenu][0] = MenuItemEntry(&m.orders[3]);
    m.counts[kTransportUnitMenu] = 1;
    return m;
}

const Menus& TheMenus()
{
    // The tables are built once, on the first call, and live until the program ends, so pointers
    // to items stay good for every dialog.
    static const Menus menus = BuildMenus();
    return menus;
}

// The panels of an item of the tables (a group is found by its caption);
// none for any other item.
Panels PanelsOf(const MenuItem& item)
{
    // Comparing addresses keeps the three facility groups apart although they share one caption.
    const Menus& m = TheMenus();
    for (int g = 0; g < kGroupCount; ++g)
        if (&item == &m.groups[g])
            return m.groupPanels[g];
    for (int i = 0; i < kUnitOrderCount; ++i)
        if (&item == &m.orders[i])
            return m.orderPanels[i];
    for (int i = 0; i < kCommandsWithEntries; ++i)
        if (&item == &m.entries[i])
            return m.entryPanels[i];
    return Panels {};
}

// A template because it serves both the group and the entry record, which need only have the two
// fields of these names.
template <class Record> void TakePanels(Record& record, const MenuItem& item)
{
    const Panels panels = PanelsOf(item);
    record.explanationId = panels.explanationId;
    record.illustration = panels.illustration;
}

} // namespace

int PlayerCommandId(int commandIndex)
{
    return CPlayerTurnTask::kFirstCommandId + commandIndex;
}

void InitCommandMenus()
{
    // Called for its side effect: the tables are built now and not when the first menu opens.
    TheMenus();
}

const MenuEntry* GetCommandMenuEntries(int menu, int& count)
{
    // An unknown number yields null with a count of zero, so the two results agree.
    if (menu < 0 || menu >= kCommandMenuCount) {
        count = 0;
        return nullptr;
    }
    count = TheMenus().counts[menu];
    return TheMenus().menus[menu];
}

// Takes three consecutive pictures: top, top + 1 as the repeated middle and top + 2 as the bottom.
// Returns null for an empty size or when no bitmap can be made; otherwise a new bitmap.
CMemDIB* BuildCommandMenuFrame(int width, int height, PictureId top)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    CMemDIB* bitmap = NewPartsBitmap(width, height);
    if (!bitmap)
        return nullptr;
    SIZE topSize {0, 0}, middleSize {0, 0}, bottomSize {0, 0};
    GetPictureSize(top, &topSize);
    GetPictureSize(top + 1, &middleSize);
    GetPictureSize(top + 2, &bottomSize);
    const int bottomY = height - static_cast<int>(bottomSize.cy);
    // Example: height 100, top 16, middle 30 and bottom 20 give bottomY 80 and tiles at 16, 46 and
    // 76, the last with only 4 rows left. The test for a positive middle height prevents an
    // endless loop when y would not advance.
    for (int y = static_cast<int>(topSize.cy); middleSize.cy > 0 && y < bottomY; y += static_cast<int>(middleSize.cy))
        DrawPicturePart(bitmap, top + 1, 0, y, -1, bottomY - y);
    // The ends are drawn after the tiles, so they cover any overlap.
    DrawPicturePart(bitmap, top, 0, 0);
    DrawPicturePart(bitmap, top + 2, 0, bottomY);
    CopyPicturePalette(top + 1, bitmap);
    return bitmap;
}

// The margins 11 and 16 tie in with the opening shifts below: 11 + 2 = 13 and 16 + 2 = 18. Change
// them together.
const MenuFrameBuilder kCommandMenuFrame {6001, BuildCommandMenuFrame, 11, 16};

// --- the dialog ------------------------------------------------------------------------

namespace {

// The menu opens this far up and left of the point: the frame's margin and 2.
constexpr int kOpenShiftX = 13;
constexpr int kOpenShiftY = 18;
// The explanation panel starts 162 below the menu's top, which leaves it 116; its text needs 6 +
// 104 = 110 of that.
constexpr int kReservedHeight = 278;
// The facts panel stands at a fixed place on the left and its value column ends at 148 + 85 = 233,
// so the menu is asked to start to the right of it.
constexpr int kMinimumLeft = 268;
// The side panels: offsets right of the menu, their widths as the left side
// counts them, and the room beyond the menu that brings them closer.
constexpr POINT kIllustrationOffset {144, 0};
constexpr POINT kExplanationOffset {152, 162};
constexpr int kIllustrationRoom = 332;
constexpr int kExplanationRoom = 324;
constexpr int kNearIllustration = 274;
constexpr int kNearExplanation = 266;
constexpr int kNearRoom = 58;

// The base constructor wants the entries and the count as separate arguments inside the
// initializer list, hence this and CountOf.
const MenuEntry* EntriesOf(int menu)
{
    int count = 0;
    return GetCommandMenuEntries(menu, count);
}

int CountOf(int menu)
{
    int count = 0;
    GetCommandMenuEntries(menu, count);
    return count;
}

} // namespace

CCommandMenuDlg::CCommandMenuDlg(POINT point, int menu, CForceData* force, CMapObjectData* object)
    : CMenuDlg(point, EntriesOf(menu), CountOf(menu), &kCommandMenuFrame)
    , m_force(force)
    , m_object(object)
    , m_clickOutside(point)
{
}

void CCommandMenuDlg::PlaceMenu(POINT& point, SIZE size, const RECT& area)
{
    // Example: a click at (300, 200) asks for (287, 182), while x = 100 is raised to 268.
    point.x = std::max<LONG>(point.x - kOpenShiftX, kMinimumLeft);
    point.y -= kOpenShiftY;
    // The base places the menu as if it were at least 278 high, so that a short menu near the
    // bottom still leaves room for the side panels.
    CMenuDlg::PlaceMenu(point, SIZE {size.cx, std::max<LONG>(size.cy, kReservedHeight)}, area);
}

namespace {

constexpr LONG kSidePanelDepth = 4;
constexpr POINT kExplanationTextAt {2, 6};
constexpr SIZE kExplanationTextSize {168, 104};
constexpr int kExplanationColour = 7;
constexpr int kExplanationFont = 7;

// Adds a picture to the dialog and hides it; the caller turns it on when needed. If the picture
// cannot be loaded, nothing is added and null comes back, so the pointer must be checked before
// use.
CVisualObject* AddHiddenPicture(CDialog& dialog, PictureId picture, POINT at)
{
    auto* sprite = new CSprite;
    if (!sprite->SetPicture(picture)) {
        delete sprite;
        return nullptr;
    }
    sprite->AddRef();
    CVisualObject* object = dialog.AddVisualObject(sprite, at.x, at.y, kSidePanelDepth, 0);
    SetVisualObjectShown(object, FALSE);
    return object;
}

bool IsShown(const CVisualObject* object)
{
    // Visibility is read from the depth: a negative one means hidden, and a null object counts as
    // hidden too.
    return object && object->m_z >= 0;
}

} // namespace

// This and NewSubItemRecord fix the record types. BuildItemRecord, BuildSubItemRecord and
// GetCurrentPanels cast to them without a check, so the classes must change together.
std::unique_ptr<CMenuDlg::ItemRecord> CCommandMenuDlg::NewItemRecord()
{
    return std::make_unique<CCommandMenuGroupItem>();
}

std::unique_ptr<CMenuDlg::SubItemRecord> CCommandMenuDlg::NewSubItemRecord()
{
    return std::make_unique<CCommandMenuEntryItem>();
}

BOOL CCommandMenuDlg::BuildItemRecord(ItemRecord& record, const MenuItem& item)
{
    const BOOL built = CMenuDlg::BuildItemRecord(record, item);
    // The numbers are taken whatever the base reports; an item that is not in the tables gets -1
    // for both, which keeps its panels hidden.
    TakePanels(static_cast<CCommandMenuGroupItem&>(record), item);
    return built;
}

BOOL CCommandMenuDlg::BuildSubItemRecord(SubItemRecord& record, const MenuItem& item)
{
    const BOOL built = CMenuDlg::BuildSubItemRecord(record, item);
    TakePanels(static_cast<CCommandMenuEntryItem&>(record), item);
    return built;
}

void CCommandMenuDlg::AfterLayout(POINT point, SIZE size, const RECT& area)
{
    const LONG x = point.x;
    const LONG y = point.y;
    const LONG w = size.cx;
    m_illustrationAt = POINT {x + kIllustrationOffset.x, y + kIllustrationOffset.y};
    m_explanationAt = POINT {x + kExplanationOffset.x, y + kExplanationOffset.y};
    // The panels normally stand to the right and move left when the area ends too soon. With right
    // edge 800 and width 130, x = 500 needs 832, so they move; 688 fits, so the near offsets put
    // the illustration at 356. At x = 640 the far offsets give 438.
    if (area.right < x + kIllustrationRoom || area.right < x + kExplanationRoom) {
        const bool near = area.right >= x + w + kNearRoom;
        m_illustrationAt.x = x + w - (near ? kNearIllustration : kIllustrationRoom);
        m_explanationAt.x = x + w - (near ? kNearExplanation : kExplanationRoom);
    }
    m_illustrationPanel = AddHiddenPicture(*this, kIllustrationFrame, m_illustrationAt);
    // Created without a drawable to reserve the place and depth; ShowIllustration supplies the
    // still once a row has focus.
    m_illustrationObject = AddVisualObject(nullptr, m_illustrationAt.x + kIllustrationAt.x,
        m_illustrationAt.y + kIllustrationAt.y, kSidePanelDepth + 1, 0);
    SetVisualObjectShown(m_illustrationObject, FALSE);
    m_explanationPanel = AddHiddenPicture(*this, kExplanationFrame, m_explanationAt);
    // The label is kept apart from its visual object because OnTimer changes the text later. It
    // starts empty.
    m_explanationLabel = new CVornText;
    m_explanationLabel->AddRef();
    m_explanationLabel->SetTextPlain("", kExplanationTextSize.cx, kExplanationTextSize.cy, kExplanationColour,
        kExplanationFont, kAlignTextLeft);
    m_explanationObject = AddVisualObject(m_explanationLabel, m_explanationAt.x + kExplanationTextAt.x,
        m_explanationAt.y + kExplanationTextAt.y, kSidePanelDepth + 1, 0);
    SetVisualObjectShown(m_explanationObject, FALSE);
    BuildFactsPanel();
}

// --- the facts panel --------------------------------------------------------------------

namespace {

constexpr POINT kFactsAt {8, 120};
constexpr PictureId kCityFacts = 490;
constexpr PictureId kFacilityFacts = 489;
constexpr PictureId kUnitFacts = 488;
constexpr POINT kFactsNameAt {38, 142};
constexpr SIZE kFactsNameSize {120, 24};
constexpr POINT kFactsKindAt {177, 145};
constexpr SIZE kFactsKindSize {32, 16};
constexpr LONG kFactLabelX = 48;
constexpr LONG kFactValueX = 148;
constexpr SIZE kFactLabelSize {64, 16};
constexpr SIZE kFactValueSize {85, 16};
constexpr LONG kFirstFactY = 186;
constexpr LONG kFactPitch = 28;
constexpr LONG kFactGap = 10;

// How a row shows its parameter: its text, or "%4d/%4d" / "%3d/%3d" of its
// value and a second parameter's value or a fixed whole.
enum FactForm : int { kFactText, kFactWide, kFactNarrow, kFactGapMark };
// With fixed set, second is the number printed after the slash; otherwise it is a parameter id to
// be read from the object.
struct FactSpec {
    int param;
    int form;
    int second; // a parameter id, or the whole when fixed
    bool fixed;
};
constexpr FactSpec kGap {0, kFactGapMark, 0, false};
constexpr FactSpec Text(int param)
{
    return FactSpec {param, kFactText, 0, false};
}
constexpr FactSpec Wide(int param, int second, bool fixed = false)
{
    return FactSpec {param, kFactWide, second, fixed};
}
constexpr FactSpec Narrow(int param, int second, bool fixed = false)
{
    return FactSpec {param, kFactNarrow, second, fixed};
}

// The city's rows up to its price row, and after it.
const FactSpec kCityRows[] = {Wide(50, 1000, true), Wide(51, 52), Wide(53, 54), kGap, Wide(55, 56),
    Narrow(45, 100, true), kGap, Text(31), Text(33), Text(29), Text(30), kGap, Text(120), Text(104), Text(105), kGap,
    Text(17)};
const FactSpec kFacilityRows[] = {Wide(55, 56)};
// Appended after the troops row, which BuildFactsPanel makes by hand between this and
// kFacilityRows.
const FactSpec kFacilityTail[] = {Text(29), Text(30), kGap};
const FactSpec kUnitRows[] = {Text(12), Text(13), Narrow(18, 100, true), kGap, Text(42), Text(41), kGap, Text(20),
    Text(24), Text(43), Text(44), Text(45), Text(46)};
const int kPersonRows[] = {35, 36};
constexpr int kPersonCountParam = 34;
constexpr int kFacilityTroopsParam = 5;
// The troops row of a facility shows the value of parameter 5 under the label of parameter 45.
constexpr int kFacilityTroopsLabel = 45;
constexpr int kCityKindParam = 44;
constexpr PictureId kMerchantPicture = 1239;
constexpr PictureId kSpecialCityPicture = 1240;
constexpr POINT kMarketAt {225, 142};
constexpr POINT kMarketTipAt {237, 166};
constexpr DWORD kMarketTipMessage = 7507;
constexpr DWORD kMerchantCityFlag = 0x1;
constexpr int kMerchantParam = 17;
constexpr int kSpecialCityParam = 124;
constexpr int kSpecialCityCount = 9;
constexpr int kUnitKindParam = 15;

CString Format(LPCSTR format, int a, int b)
{
    CString text;
    text.Format(format, a, b);
    return text;
}

CString ParamText(CGameData& object, int param)
{
    CString text;
    object.GetParamText(param, text);
    return text;
}

CString ParamLabel(CGameData& object, int param)
{
    CString text;
    object.GetParamLabel(param, text);
    return text;
}

} // namespace

// Unlike the side panels, facts are added visible and stay so while the dialog is open.
void CCommandMenuDlg::AddFactText(LPCSTR text, POINT at, SIZE size)
{
    auto* label = new CVornText;
    label->AddRef();
    label->SetTextPlain(text, size.cx, size.cy, kExplanationColour, kExplanationFont, kAlignTextLeft);
    AddVisualObject(label, at.x, at.y, kSidePanelDepth + 1, 0);
}

// Moves y on for the caller, so rows stack in call order: the first at 186, the next at 214. Each
// row is also recorded in m_factRows.
void CCommandMenuDlg::AddFactRow(const CString& label, const CString& value, int& y)
{
    const POINT at {kFactLabelX, y};
    AddFactText(label, at, kFactLabelSize);
    AddFactText(value, POINT {kFactValueX, y}, kFactValueSize);
    m_factRows.push_back(FactRow {label, value, at});
    y += kFactPitch;
}

// A merchant city, or one of the nine special cities, shows its market
// picture; its tip tells what the market offers.
void CCommandMenuDlg::AddMarketPicture(CCityData& city)
{
    CString text;
    // The merchant flag is tested first, so a special city with a merchant shows the merchant's
    // picture and text.
    if (city.GetCityFlags() & kMerchantCityFlag) {
        m_marketPictureId = kMerchantPicture;
        text = CString("商人") + ParamText(city, kMerchantParam);
    } else if (const int special = city.GetSpecialCityNumber(); special >= 0 && special < kSpecialCityCount) {
        m_marketPictureId = kSpecialCityPicture;
        text = ParamText(city, kSpecialCityParam);
    } else {
        // An ordinary city leaves m_marketTip null, and OnWndMsg then skips its hover test.
        return;
    }
    if ((m_marketPicture = AddHiddenPicture(*this, m_marketPictureId, kMarketAt)))
        SetVisualObjectShown(m_marketPicture, TRUE);
    auto* tip = new CVornToolTips;
    tip->AddRef();
    tip->SetText(GetMessageTextFor(text, kMarketTipMessage));
    m_marketTip = AddVisualObject(tip, kMarketTipAt.x, kMarketTipAt.y, kSidePanelDepth + 2, 0);
    SetVisualObjectShown(m_marketTip, FALSE);
}

bool CCommandMenuDlg::IsMarketTipShown() const
{
    return IsShown(m_marketTip);
}

void CCommandMenuDlg::BuildFactsPanel()
{
    CMapObjectData* object = m_object;
    // The object may be missing or of another kind; the menu then simply opens without facts.
    if (!IsGameObjectValid(object))
        return;
    auto* facility = DowncastGameObject<CChiikiBuildingData>(object);
    auto* city = DowncastGameObject<CCityData>(object);
    auto* unit = DowncastGameObject<CUnitData>(object);
    if (!facility && !unit)
        return;
    // Cities must be tested first: they are also handled through the facility pointer, for the
    // name, the kind and the count of persons.
    m_factsPicture = city ? kCityFacts : facility ? kFacilityFacts : kUnitFacts;
    if (CVisualObject* back = AddHiddenPicture(*this, m_factsPicture, kFactsAt))
        SetVisualObjectShown(back, TRUE);
    m_factsName = facility ? facility->GetNameWithKind() : unit->GetName();
    AddFactText(m_factsName, kFactsNameAt, kFactsNameSize);
    AddFactText(ParamText(*object, facility ? kCityKindParam : kUnitKindParam), kFactsKindAt, kFactsKindSize);

    const bool troops = object->GetTroops() > 0;
    int y = kFirstFactY;
    // Without troops a narrow row falls back to the parameter's own text. With troops, a value of
    // 80 against a fixed 100 reads " 80/100"; a wide row with 1200 and 3000 reads "1200/3000".
    auto value = [&](const FactSpec& row) {
        if (row.form == kFactText || (row.form == kFactNarrow && !troops))
            return ParamText(*object, row.param);
        const int whole = row.fixed ? row.second : object->GetParam(row.second);
        return Format(row.form == kFactWide ? "%4d/%4d" : "%3d/%3d", object->GetParam(row.param), whole);
    };
    // A gap mark moves y by 10 and makes no row; it is never passed to the value lambda, which has
    // no case for it.
    auto rows = [&](const FactSpec* specs, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (specs[i].form == kFactGapMark)
                y += kFactGap;
            else
                AddFactRow(ParamLabel(*object, specs[i].param), value(specs[i]), y);
        }
    };
    if (unit) {
        rows(kUnitRows, std::size(kUnitRows));
        return;
    }
    if (city) {
        AddMarketPicture(*city);
        rows(kCityRows, std::size(kCityRows));
        CString price;
        // A divisor of 6 gives "兵糧 6/資金1": the 1 after the second word is part of the format.
        price.Format("%s%2d/%s1", "兵糧", GetGameProgress().GetMonthlyDivisor(), "資金");
        AddFactRow("市價", price, y);
        y += kFactGap;
    } else {
        rows(kFacilityRows, std::size(kFacilityRows));
        // The same rule as for narrow rows, written out because the label and the value come from
        // different parameters.
        const CString troopsText = troops
            ? Format("%3d/%3d", object->GetParam(kFacilityTroopsParam), 100)
            : ParamText(*object, kFacilityTroopsParam);
        AddFactRow(ParamLabel(*object, kFacilityTroopsLabel), troopsText, y);
        rows(kFacilityTail, std::size(kFacilityTail));
    }
    // The list is only needed as an argument; the row uses the returned count, set against
    // parameter 34.
    CPersonList here;
    AddFactRow(ParamLabel(*object, kPersonCountParam),
        Format("%3d/%3d", facility->GetPersonsHere(here), object->GetParam(kPersonCountParam)), y);
    for (int param : kPersonRows)
        AddFactRow(ParamLabel(*object, param), ParamText(*object, param), y);
}

bool CCommandMenuDlg::IsIllustrationShown() const
{
    return IsShown(m_illustrationPanel);
}

bool CCommandMenuDlg::IsExplanationShown() const
{
    return IsShown(m_explanationPanel);
}

// Looks up the focused row's numbers. Both results start at -1, so an id outside the two ranges,
// or a row without a record, means no panels.
void CCommandMenuDlg::GetCurrentPanels(int& explanationId, int& illustration)
{
    explanationId = illustration = -1;
    const int id = GetCurrentControlId();
    // Top-level ids are settled here and return at once. Other ids are taken as positions in the
    // group whose entries are open, so the same id means another command under another group.
    if (id >= kFirstItemId && id < kFirstItemId + kMaxItems) {
        if (const auto* group = static_cast<const CCommandMenuGroupItem*>(GetItemRecord(id - kFirstItemId))) {
            explanationId = group->explanationId;
            illustration = group->illustration;
        }
        return;
    }
    const ItemRecord* shown = GetItemRecord(GetShownSubItems());
    const int j = id - kFirstSubItemId;
    // With no group open there may be no record, and an entry slot may be empty; both leave the
    // results at -1.
    if (shown && j >= 0 && j < shown->subItemCount && shown->subItems[j]) {
        const auto* entry = static_cast<const CCommandMenuEntryItem*>(shown->subItems[j].get());
        explanationId = entry->explanationId;
        illustration = entry->illustration;
    }
}

void CCommandMenuDlg::HideExplanation()
{
    LockUpdate();
    for (CVisualObject* object : {m_explanationPanel, m_explanationObject})
        if (IsShown(object)) {
            // Invalidated while still visible, so that the area it covered is repainted.
            object->Invalidate();
            SetVisualObjectShown(object, FALSE);
        }
    UnlockUpdate();
}

void CCommandMenuDlg::ShowIllustration(int k)
{
    // Any number outside 0 to 44 hides the panel, so -1 from GetCurrentPanels needs no special
    // case.
    const BOOL shown = k >= 0 && k <= kLastIllustration ? TRUE : FALSE;
    LockUpdate();
    for (CVisualObject* object : {m_illustrationPanel, m_illustrationObject}) {
        if (!object)
            continue;
        object->Invalidate();
        SetVisualObjectShown(object, shown);
    }
    // The still is bound afresh each time: its cache sheet may have been
    // given to another still since.
    if (shown && m_illustrationObject) {
        // The old still is detached and released before the new one is set, so changing rows does
        // not pile up drawables.
        if (CDIB* old = m_illustrationObject->DetachSprite())
            CSprite::Release(old);
        m_illustrationObject->SetSprite(NewCommandStillDrawable(k));
    }
    for (CVisualObject* object : {m_illustrationPanel, m_illustrationObject})
        if (object)
            object->Invalidate();
    UnlockUpdate();
}

void CCommandMenuDlg::OnControlFocus()
{
    CMenuDlg::OnControlFocus();
    // Remembered so that OnTimer can tell whether the focus is still on the row that started the
    // delay.
    m_hoverControl = GetCurrentControlId();
    HideExplanation();
    int explanationId = -1;
    int illustration = -1;
    GetCurrentPanels(explanationId, illustration);
    // The illustration changes at once, even to none, while the explanation waits for the timer so
    // that it does not flicker as the pointer passes over rows.
    ShowIllustration(illustration);
    SetTimer(kExplanationTimer, kExplanationDelay, nullptr);
}

void CCommandMenuDlg::OnControlUnfocus()
{
    // The timer stops first and the remembered control is cleared, so no explanation comes up
    // after the focus has gone.
    KillTimer(kExplanationTimer);
    m_hoverControl = -1;
    HideExplanation();
    CMenuDlg::OnControlUnfocus();
}

void CCommandMenuDlg::OnTimer(UINT_PTR id)
{
    if (id != kExplanationTimer) {
        CMenuDlg::OnTimer(id);
        return;
    }
    // The timer serves once per focus; OnControlFocus starts it again.
    KillTimer(kExplanationTimer);
    // The focus may have moved during the delay; the text would then belong to another row.
    if (m_hoverControl < 0 || GetCurrentControlId() != m_hoverControl)
        return;
    int explanationId = -1;
    int illustration = -1;
    GetCurrentPanels(explanationId, illustration);
    // Groups have illustrations but explanation -1, so they end here.
    if (explanationId < 0 || !m_explanationLabel) {
        HideExplanation();
        return;
    }
    m_explanationText = GetMessageText(static_cast<DWORD>(explanationId));
    // A text with one line break counts as 2 lines and gets kExplanationLines - 2 more breaks; a
    // text that already has enough lines is left as it is.
    int lines = 1;
    for (LPCSTR c = m_explanationText; *c; ++c)
        lines += *c == '\n' ? 1 : 0;
    for (; lines < kExplanationLines; ++lines)
        m_explanationText += "\n";
    LockUpdate();
    m_explanationLabel->ChangeTextPlain(m_explanationText, kAlignTextLeft);
    for (CVisualObject* object : {m_explanationPanel, m_explanationObject}) {
        if (!object)
            continue;
        SetVisualObjectShown(object, TRUE);
        object->Invalidate();
    }
    UnlockUpdate();
}

void CCommandMenuDlg::OnDestroy()
{
    KillTimer(kExplanationTimer);
    // The base ends the visual objects, so the pointers are cleared straight after; IsShown and
    // the null tests then treat the panels as absent.
    CMenuDlg::OnDestroy();
    // The visual objects' list owns the panels and the text.
    m_illustrationPanel = m_illustrationObject = m_explanationPanel = m_explanationObject = nullptr;
    m_explanationLabel = nullptr;
    m_marketPicture = m_marketTip = nullptr;
}

// Asks a temporary turn whether the command may be given now, so the menu and the turn share one
// set of rules. Ids below 0 leave both outputs as the caller set them.
void CCommandMenuDlg::CheckItem(CString& explanation, BOOL& enabled, int commandId)
{
    if (commandId < 0)
        return;
    std::unique_ptr<CPlayerTurnTask> probe(NewProbeTurn());
    // Set to TRUE beforehand, so IsCommandAvailable need only write when it refuses.
    enabled = TRUE;
    probe->IsCommandAvailable(explanation, enabled, commandId);
}

CPlayerTurnTask* CCommandMenuDlg::NewProbeTurn()
{
    // Built with no parent task, for the same force and object as the menu. The caller owns the
    // result; CheckItem keeps it in a unique_ptr.
    return new CPlayerTurnTask(nullptr, m_force, m_object);
}

BOOL CCommandMenuDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The message's position is moved by the view's corner, so that it can be compared with object
    // rectangles and kept in m_clickOutside.
    const POINT point {GET_X_LPARAM(lParam) + m_rcView.left, GET_Y_LPARAM(lParam) + m_rcView.top};
    if (message == WM_MOUSEMOVE && m_marketTip) {
        RECT r {};
        if (m_marketPicture)
            m_marketPicture->GetRect(&r);
        // If the picture failed to load, its rectangle is not used and the tip stays hidden.
        const bool over = m_marketPicture && ::PtInRect(&r, point);
        // Acts only when the pointer enters or leaves the picture, so ordinary movement causes no
        // repainting.
        if (over != IsShown(m_marketTip)) {
            LockUpdate();
            m_marketTip->Invalidate();
            SetVisualObjectShown(m_marketTip, over ? TRUE : FALSE);
            m_marketTip->Invalidate();
            UnlockUpdate();
        }
    }
    if (message == WM_LBUTTONUP) {
        // A release outside closes the menu only when no control is pressed or armed; otherwise it
        // ends a press begun on a row and goes to the base.
        if (!m_pMousePressed && !m_pArmed && !m_pKeyPressed && IsOutsideMenu(point)) {
            // The point is stored before the dialog ends, so that whoever reads kClickedOutside
            // can find where the click fell.
            m_clickOutside = point;
            EndDialog(kClickedOutside);
            *result = 0;
            return TRUE;
        }
    }
    return CMenuDlg::OnWndMsg(message, wParam, lParam, result);
}
