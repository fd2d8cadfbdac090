/*
 * Builds the function menus and the right-button menus from fixed tables of command ids and
 * decides which items are refused at the moment. A constructor copies one table row into the
 * dialog's own m_table through FillEntries, which also yields the entry count for the base menu.
 * Both CheckItem overrides ask FindMenuRefusal about a command and, on a refusal, clear the
 * enabled flag and replace the explanation with the refusal's message. The right-button menu adds
 * a check that depends on its map object.
 */
#include "ui/dialog/FunctionMenuDlg.h"

#include "ui/message/MessageText.h"
#include "world/lists/PersonList.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CFunctionMenuDlg, CMenuDlg)
IMPLEMENT_DYNAMIC(CRButtonMenuDlg, CMenuDlg)

namespace {

// A strip between entries of a menu table.
constexpr int kStrip = 0;
// The markers share the rows with command ids, so no command may be numbered 0, -1 or -2. Each row
// has one place more than the menu's capacity to hold this end mark. Unused places behind it are
// zero, which reads as kStrip, so a short row without kEnd would fill the menu with strips.
constexpr int kEnd = -1;
// The 情報 group, whose entries are the lists of function menu 0.
constexpr int kInfoGroup = -2;
constexpr MenuStrip kHelpStrip {6025, -4, 4};

// clang-format off
constexpr int kFunctionMenus[CFunctionMenuDlg::kMenuCount][CFunctionMenuDlg::kMaxEntries + 1] = {
    {11020, 11023, 11025, 11022, 11026, 11024, 11021, 11027, 11028, 11029, kEnd},
    {11003, 11004, 11060, 11062, 11061, 11063, 11064, 11012, 11005, 11006, 11007, kEnd},
    {11035, 11036, kStrip, 11038, kEnd},
    {11007, kEnd},
    {11062, 11061, 11060, 11063, 11064, kEnd},
    {11012, 11005, 11006, 11007, kEnd},
    {11003, 11004, 11012, 11005, 11006, 11007, kEnd},
};
constexpr int kRButtonMenus[CRButtonMenuDlg::kMenuCount][CRButtonMenuDlg::kMaxEntries + 1] = {
    {11040, 11041, kEnd},
    {11040, 11041, 11046, 11047, 11050, 11051, 11052, 11053, kEnd},
    {11040, 11041, 11048, 11049, 11046, 11047, 11050, 11051, 11052, 11053, kEnd},
    {11040, 11041, 11048, 11049, 11046, 11047, 11051, 11052, 11053, kEnd},
    {11042, 11043, kEnd},
    {11042, 11043, 11046, 11047, 11050, 11051, 11052, 11053, kEnd},
    {11042, 11043, 11048, 11049, 11046, 11047, 11050, 11051, 11052, 11053, kEnd},
    {11042, 11043, 11048, 11049, 11046, 11047, 11051, 11052, 11053, kEnd},
    {11042, kEnd},
    {11044, 11045, kEnd},
    {11044, 11045, 11046, 11047, 11050, 11051, 11052, 11053, kEnd},
    {11044, 11045, 11048, 11049, 11046, 11047, 11050, 11051, 11052, 11053, kEnd},
    {11044, 11045, 11048, 11049, 11046, 11047, 11051, 11052, 11053, kEnd},
    {11008, kStrip, 11012, 11005, 11006, kEnd},
    {11008, kStrip, kInfoGroup, 11003, 11004, kEnd},
};
// clang-format on

// The entries of a table row; the count.
int FillEntries(const int* commands, int capacity, MenuEntry* entries)
{
    // Counts what was written, not what was read: a command that FindStaticMenuItem does not find
    // is left out without a gap, so a row of five commands with one unknown gives four entries.
    int count = 0;
    for (int i = 0; commands && commands[i] != kEnd && count < capacity; ++i) {
        if (commands[i] == kStrip)
            entries[count++] = MenuStripEntry(&kHelpStrip);
        else if (commands[i] == kInfoGroup)
            entries[count++] = MenuItemEntry(&kInfoMenuItem);
        else if (const MenuItem* item = FindStaticMenuItem(commands[i]))
            entries[count++] = MenuItemEntry(item);
    }
    return count;
}

constexpr int kTutorial = 2;
constexpr int kTrialStory = 9;

bool IsTutorialOrStory()
{
    const int mode = GetWorldHeader().scenarioKind;
    return mode == kTutorial || mode == kTrialStory;
}

bool AnyUnitOnFieldOrder()
{
    // The first match ends the search. Validity is tested before the unit is asked about its
    // order, because a slot need not hold a valid unit.
    for (int i = 0; i < kUnitCount; ++i)
        if (CUnitData* unit = GetUnitByIndex(i); IsGameObjectValid(unit) && unit->IsOnFieldOrder())
            return true;
    return false;
}

bool AnyItemHeldByServingPerson()
{
    for (int i = 0; i < kItemCount; ++i)
        if (CItemData* item = GetItemByIndex(i); IsGameObjectValid(item) && item->IsHeldByActivePerson())
            return true;
    return false;
}

bool AnyStandingObstacle()
{
    // Only facility types 7 to 11 count, and neither vacant ones nor those still being built do.
    for (int i = 0; i < kBuildingCount; ++i) {
        CBuildingData* facility = GetBuildingByIndex(i);
        if (!IsGameObjectValid(facility) || facility->IsVacant() || facility->IsUnderConstruction())
            continue;
        const int type = facility->GetFacilityType();
        if (type >= 7 && type <= 11)
            return true;
    }
    return false;
}

bool AnyPersonAt(CGameData* place)
{
    CPersonList persons;
    return persons.FillAtLocation(place, false) > 0;
}

void Refuse(CString& explanation, BOOL& enabled, DWORD message)
{
    enabled = FALSE;
    explanation = GetMessageText(message);
}

} // namespace

bool FindMenuRefusal(int commandId, bool functionMenu, DWORD* message)
{
    // Zero stands for "allowed", so a refusal needs a nonzero message number. The caller's message
    // is written only on a refusal and may be null when just the answer matters. Commands without
    // a case are allowed.
    DWORD refusal = 0;
    switch (commandId) {
    case 11003:
        refusal = IsTutorialOrStory() ? 9425 : 0;
        break;
    case 11004:
        refusal = IsTutorialOrStory() ? 9426 : 0;
        break;
    case 11024:
        refusal = AnyUnitOnFieldOrder() ? 0 : 8371;
        break;
    case 11027:
        refusal = AnyItemHeldByServingPerson() ? 0 : 8372;
        break;
    case 11029:
        if (functionMenu) {
            // Scenario kind 2 gives 8538 and kind 9 gives 8539; other kinds leave the command
            // allowed.
            const int mode = GetWorldHeader().scenarioKind;
            refusal = mode == kTutorial ? 8538 : mode == kTrialStory ? 8539 : 0;
        }
        break;
    case 11064:
        if (functionMenu)
            refusal = AnyStandingObstacle() ? 0 : 8555;
        break;
    default:
        break;
    }
    if (refusal && message)
        *message = refusal;
    return refusal != 0;
}

// --- the function menus -----------------------------------------------------------------

CFunctionMenuDlg::CFunctionMenuDlg(POINT point, int menu)
    : CMenuDlg(point, m_table, 0, &kFunctionMenuFrame)
{
    // The member m_table is initialised only after the base constructor has returned, so the base
    // gets its address with a count of 0, and the row and the real count are filled in here. A
    // menu number outside the table keeps the count at 0.
    if (menu >= 0 && menu < kMenuCount)
        m_entryCount = FillEntries(kFunctionMenus[menu], kMaxEntries, m_table);
}

void CFunctionMenuDlg::CheckItem(CString& explanation, BOOL& enabled, int commandId)
{
    DWORD message = 0;
    if (FindMenuRefusal(commandId, true, &message))
        Refuse(explanation, enabled, message);
}

// --- the right-button menus -------------------------------------------------------------

CRButtonMenuDlg::CRButtonMenuDlg(POINT point, int menu, CGameData* object)
    : CMenuDlg(point, m_table, 0, &kRButtonMenuFrame)
    , m_object(object)
{
    if (menu >= 0 && menu < kMenuCount)
        m_entryCount = FillEntries(kRButtonMenus[menu], kMaxEntries, m_table);
}

void CRButtonMenuDlg::PlaceMenu(POINT& point, SIZE size, const RECT& area)
{
    // The caller's point itself is moved, and the base then places the menu from the shifted
    // point.
    point.x -= m_frameBuilder->marginX + 2;
    point.y -= m_frameBuilder->marginY + 2;
    CMenuDlg::PlaceMenu(point, size, area);
}

void CRButtonMenuDlg::CheckItem(CString& explanation, BOOL& enabled, int commandId)
{
    DWORD message = 0;
    // The shared refusals come first, and their message is not replaced by one about persons.
    if (FindMenuRefusal(commandId, false, &message)) {
        Refuse(explanation, enabled, message);
        return;
    }
    // Command 11041 is checked against a city and 11043 against a CChiikiBuildingData. When the
    // cast gives null, the item is left as it was.
    if (commandId == 11041) {
        if (CCityData* city = DowncastGameObject<CCityData>(m_object); city && !AnyPersonAt(city))
            Refuse(explanation, enabled, 8410);
    } else if (commandId == 11043) {
        if (auto* facility = DowncastGameObject<CChiikiBuildingData>(m_object); facility && !AnyPersonAt(facility))
            Refuse(explanation, enabled, 8369);
    }
}
