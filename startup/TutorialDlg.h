// The tutorial choice: six tutorials, each with its title line, picture and
// description shown for the entry under the cursor.
#pragma once

#include "startup/StartupDlg.h"

class CTutorialDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CTutorialDlg)
public:
    static constexpr int kTutorialCount = 6;
    static constexpr int kFirstButton = 1000;
    static constexpr int kBackButton = 1006;
    static constexpr int kBackResult = 6;

    CTutorialDlg();
    ~CTutorialDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    // A tutorial's button answers 0..5, back 6.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Finish(kBackResult); }

    int GetCurrent() const { return m_current; }

protected:
    void OnHover(int id) override;

private:
    void ShowTutorial(int t);

    DialogControl m_controls[kTutorialCount + 1] = {};
    CVornTextBtn m_buttons[kTutorialCount];
    CVornTextBtn m_back;
    CString m_titles[kTutorialCount];
    CVornText m_titleLines[kTutorialCount];
    CVornText m_descriptions[kTutorialCount];
    CSprite m_pictures[kTutorialCount];
    CSprite m_panel;
    CSprite m_descriptionPlate;
    CVisualObject* m_titleObject = nullptr;
    CVisualObject* m_pictureObject = nullptr;
    CVisualObject* m_descriptionObject = nullptr;
    int m_current = 0;
};

// 0..5 a tutorial, 6 back (also Escape), -1 close.
int RunTutorialDlg();
