// The menus built from the game's tables: the function menus opened from the
// main panel's buttons (lists, save and load, editor, settings, help) and the
// right-button menu on a city, region or unit of the map. Each disables the
// items that cannot be used now and shows a refusal in their place: saving
// and loading in a tutorial or trial story, the unit and item lists with
// nothing to show, the chronicle in a tutorial or trial story, the obstacle
// editor without an obstacle, and the persons of a city or region without one.
#pragma once

#include "ui/dialog/MenuDlg.h"

class CGameData;

class CFunctionMenuDlg : public CMenuDlg {
    DECLARE_DYNAMIC(CFunctionMenuDlg)
public:
    static constexpr int kMenuCount = 7;
    static constexpr int kMaxEntries = 11;

    // menu 0..6 of the function-menu table; any other menu is empty.
    CFunctionMenuDlg(POINT point, int menu);

    void CheckItem(CString& explanation, BOOL& enabled, int commandId) override;

private:
    MenuEntry m_table[kMaxEntries] = {};
};

class CRButtonMenuDlg : public CMenuDlg {
    DECLARE_DYNAMIC(CRButtonMenuDlg)
public:
    static constexpr int kMenuCount = 15;
    static constexpr int kMaxEntries = 10;

    // menu 0..14 of the right-button table, about the map object (null
    // for menus 13 and 14, which serve an empty square).
    CRButtonMenuDlg(POINT point, int menu, CGameData* object);

    // The point first moves up and left by the margin and 2 more, so that
    // the first item opens under the pointer.
    void PlaceMenu(POINT& point, SIZE size, const RECT& area) override;
    void CheckItem(CString& explanation, BOOL& enabled, int commandId) override;

    CGameData* GetObject() const { return m_object; }

private:
    MenuEntry m_table[kMaxEntries] = {};
    CGameData* m_object;
};

// The refusal the function menus and the right-button menus share for a
// command: true (with the message of the refusal) when the item is to be
// disabled now. Commands 11003 save, 11004 load, 11024 all units, 11027 all
// items; with functionMenu also 11029 chronicle and 11064 obstacle editor.
bool FindMenuRefusal(int commandId, bool functionMenu, DWORD* message);
