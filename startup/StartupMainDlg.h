// The first start-up screen: nine entries (new game, load, tutorial, trial
// stories, new officers, officer editor, gallery, music room, quit), an
// animated icon beside the entry under the cursor and the start-up view's
// effects laid out for it. Escape does nothing: the menu is left through
// its entries or the close button.
#pragma once

#include "startup/StartupDlg.h"

class CMotionVO;

class CStartupMainDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CStartupMainDlg)
public:
    static constexpr int kEntryCount = 9;
    static constexpr int kFirstButton = 1000;
    static constexpr int kLoadButton = 1001;
    static constexpr int kGalleryButton = 1006;
    static constexpr int kQuitButton = 1008;
    static constexpr int kIconFrames = 8;
    static constexpr DWORD kIconInterval = 250;

    // The gallery entry is enabled only when some gallery picture is
    // unlocked, the load entry only when there is a save to load.
    explicit CStartupMainDlg(BOOL galleryEnabled, BOOL loadEnabled = TRUE);
    ~CStartupMainDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    // Entries 1000..1007 answer 0..7, the quit entry -1.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { }

    // The entry the cursor icon stands at.
    int GetHoveredEntry() const { return m_hovered; }
    CMotionVO* GetCursor() const { return m_cursor; }
    const CPhasedSprite& GetIcon(int entry) const { return m_icons[entry]; }

protected:
    void OnHover(int id) override;

private:
    DialogControl m_controls[kEntryCount] = {};
    CVornTextBtn m_buttons[kEntryCount];
    CPhasedSprite m_icons[kEntryCount];
    CMotionVO* m_cursor = nullptr; // an object of the list
    BOOL m_galleryEnabled = FALSE;
    BOOL m_loadEnabled = TRUE;
    int m_hovered = kEntryCount;
};

// Runs the main menu, its load entry enabled while the save folder holds a
// save, and answers its result.
int RunStartupMainDlg(BOOL galleryEnabled);
