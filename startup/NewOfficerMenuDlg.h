// The new-officer menu: six operations on the registry of user-made
// officers (make, edit, delete, export, import of exported officers, import
// of the previous title's officers), save and return, and return. It only
// answers the chosen operation; the registry's operations carry it out.
#pragma once

#include "startup/StartupDlg.h"


class CMakeNewMainDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CMakeNewMainDlg)
public:
    static constexpr int kFirstButton = 1000;
    static constexpr int kButtonCount = 8;
    static constexpr int kEditButton = 1001;
    static constexpr int kDecideButton = 1006;
    static constexpr int kBackButton = 1007;
    static constexpr int kDefaultHover = 8118;
    static constexpr int kTitleMessage = 8643;
    // The background's effects while the menu is open.
    static constexpr int kEffectLayout = 9;

    CMakeNewMainDlg();
    ~CMakeNewMainDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    // 1000..1007 answer 0..7; 1001 with Shift and Ctrl held answers 8.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Escape is "返回".
    void OnCancel() override;

    const CString& GetCountText() const { return m_countText; }

protected:
    void OnHover(int id) override;

private:
    DialogControl m_controls[kButtonCount] = {};
    CVornTextBtn m_buttons[kButtonCount];
    CSprite m_plate;
    CVornText m_count;
    CString m_countText;
    CPhasedSprite m_icon;
};

// Runs the menu and answers its result (0..8, -1 for the close button).
int RunNewOfficerMenu();
// The menu until it is left: each chosen operation carried out on the
// registry (the officer sheet and face choice included); answers the
// leaving result (6 save and return, 7 return, -1 close).
int RunNewOfficerRegistryMenu(struct CNewOfficerRegistry& registry);
