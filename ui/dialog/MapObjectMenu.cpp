/*
 * Picks one map object out of a list, asking the player only when there is a real choice.
 * ChooseMapObjectByMenu answers lists of none or one directly; otherwise it builds menu items from
 * names and force colours, runs a CMenuDlg and turns the command it returns back into a list
 * position. The tip panel and the full-list chooser are reached through two shared pointers that
 * other code installs, and either may be null.
 */
#include "ui/dialog/MapObjectMenu.h"

#include <memory>

#include "framework/draw/ForceColourPalette.h"
#include "framework/draw/TextEngine.h"
#include "ui/dialog/MenuDlg.h"
#include "world/lists/GameDataList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/UnitData.h"

namespace {

constexpr int kSwatchSide = 12;
constexpr DWORD kSwatchFrame = 0x080808;
constexpr int kShownObjects = 5;
constexpr int kFirstObjectCommand = 101;
constexpr int kOthersCommand = 106;
constexpr int kChooserRow = 15;
constexpr int kLeadingTabs = 16;
constexpr int kLabelPixels = 96; // a label is padded with tabs (1 pixel each) to this
constexpr POINT kIconAt {2, 4};
constexpr MenuStrip kChooserStrip {487, 0, 0};
constexpr char kOthers[] = "其他";

IMapObjectTipPanel* g_tipPanel = nullptr;
IMapObjectListChooser* g_listChooser = nullptr;

// Units and facilities are the two kinds with a name here; another kind gets an empty label.
CString ObjectName(CMapObjectData* object)
{
    if (auto* unit = DynamicDowncast<CUnitData>(object))
        return unit->GetName();
    if (auto* facility = DynamicDowncast<CChiikiBuildingData>(object))
        return facility->GetName();
    return CString();
}

// 16 tabs, the name, and tabs up to 96 pixels (8 a half-width unit of the
// name and 16 more, a tab 1).
CString ChooserLabel(CMapObjectData* object)
{
    CString label;
    for (int i = 0; i < kLeadingTabs; ++i)
        label += "\t";
    const CString name = ObjectName(object);
    label += name;
    // A name 4 units wide counts as 8 * 4 + 16 = 48 pixels and gets 48 tabs; from 10 units on (96
    // pixels) none are added.
    for (int width = 8 * TextMaxLineWidth(name, TRUE) + 16; width < kLabelPixels; ++width)
        label += "\t";
    return label;
}

int ObjectColour(CMapObjectData* object)
{
    // An object without a valid force takes the colour index for no owner.
    CForceData* force = object->GetForce();
    return IsGameObjectValid(force) ? force->GetColor() : kNoForceColour;
}

} // namespace

CDIB* NewForceColourSwatch(int colourIndex)
{
    auto* bitmap = new CMemDIB;
    if (!bitmap->Create(16, kSwatchSide, kSwatchSide, nullptr, true)) {
        delete bitmap;
        return nullptr;
    }
    bitmap->AddRef();
    bitmap->FillRect16(0, 0, kSwatchSide, kSwatchSide, kSwatchFrame);
    // The inner square is 10 x 10 at (1, 1), which leaves a frame one pixel wide from the fill
    // before it.
    bitmap->FillRect16(1, 1, kSwatchSide - 2, kSwatchSide - 2, GetForceColour(colourIndex));
    auto* swatch = new CDIB;
    swatch->SetMemDIB(bitmap);
    return swatch;
}

IMapObjectTipPanel* SetMapObjectTipPanel(IMapObjectTipPanel* panel)
{
    IMapObjectTipPanel* previous = g_tipPanel;
    // The pointer is borrowed: the panel is not deleted here, and it must be taken out again
    // before it goes away.
    g_tipPanel = panel;
    return previous;
}

IMapObjectTipPanel* GetMapObjectTipPanel()
{
    return g_tipPanel;
}

IMapObjectListChooser* SetMapObjectListChooser(IMapObjectListChooser* chooser)
{
    IMapObjectListChooser* previous = g_listChooser;
    g_listChooser = chooser;
    return previous;
}

IMapObjectListChooser* GetMapObjectListChooser()
{
    return g_listChooser;
}

CMapObjectData* ChooseMapObjectByMenu(CGameDataList& list, POINT point)
{
    const int count = list.GetCount();
    if (count == 0)
        return nullptr;
    if (count == 1)
        return DowncastGameObject<CMapObjectData>(list.GetHead());
    // Done after the early returns, so the tip stays when no menu opens.
    if (IMapObjectTipPanel* panel = GetMapObjectTipPanel())
        panel->ClearMapObjectTip();

    // The labels and swatches live as long as the menu.
    const int shown = count < kShownObjects ? count : kShownObjects;
    CString labels[kShownObjects];
    std::unique_ptr<CDIB> icons[kShownObjects];
    MenuItem items[kShownObjects + 1] = {};
    // Seven places cover the fullest menu: with 8 objects there are five items (commands 101 to
    // 105), the strip and the "其他" item (106).
    MenuEntry entries[kShownObjects + 2] = {};
    int entryCount = 0;
    for (int i = 0; i < shown; ++i) {
        auto* object = DowncastGameObject<CMapObjectData>(list.GetAtIndex(i));
        if (object) {
            labels[i] = ChooserLabel(object);
            icons[i].reset(NewForceColourSwatch(ObjectColour(object)));
        }
        // An entry that is no map object still gets a row, without name or swatch. That keeps
        // command 101 + i in step with list position i. The item points into labels[i], so the
        // label must not change from here on.
        items[i] = MenuItem {
            kChooserRow, labels[i], kFirstObjectCommand + i, -1, nullptr, 0, icons[i].get(), kIconAt.x, kIconAt.y};
        entries[entryCount++] = MenuItemEntry(&items[i]);
    }
    if (count > kShownObjects) {
        items[kShownObjects] = MenuItem {kChooserRow, kOthers, kOthersCommand, -1, nullptr, 0, nullptr, 0, 0};
        entries[entryCount++] = MenuStripEntry(&kChooserStrip);
        entries[entryCount++] = MenuItemEntry(&items[kShownObjects]);
    }

    int result = IDCANCEL;
    {
        // The inner block destroys the menu before its labels and icons, and before the full list
        // may open.
        CMenuDlg menu(point, entries, entryCount, &kObjectChooserFrame);
        result = menu.DoModal();
    }
    // With 3 objects, 101 to 103 are valid and 103 gives position 2. The list is read again by
    // position, so it must not change while the menu is open.
    if (result >= kFirstObjectCommand && result < kFirstObjectCommand + shown)
        return DowncastGameObject<CMapObjectData>(list.GetAtIndex(result - kFirstObjectCommand));
    if (result == kOthersCommand)
        if (IMapObjectListChooser* chooser = GetMapObjectListChooser())
            return chooser->ChooseFromMapObjectList(list);
    return nullptr;
}
