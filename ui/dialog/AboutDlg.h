// The about box: the game's title plate, its version, three notices, two
// link buttons that open our web pages in the desktop's browser, an OK
// button and a close button.
#pragma once

#include "ui/dialog/PlateText.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"

// Opens the address with the desktop's opener of addresses ("xdg-open",
// which gets the address as its one argument, never through a shell). With
// no such program nothing happens.
void OpenWebLink(LPCSTR address);

// The about box's title: the plate with its text in colours of its own.
class CAboutTitlePlate : public CVornPartsPlateText {
    DECLARE_DYNAMIC(CAboutTitlePlate)
public:
    static constexpr int kTextColour = 14;
    static constexpr int kOutlineColour = 10;

    CAboutTitlePlate() = default;
    void Draw(int x, int y, const RECT& clip) override;
};

class CAboutDlg : public CVornDlg {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    static constexpr int kTemplateId = 100;
    static constexpr int kSecondLinkId = 1401;
    static constexpr int kFirstLinkId = 1400;
    static constexpr int kOkId = IDOK;
    static constexpr int kCloseId = IDCANCEL;
    static constexpr int kLinkTextColour = 9;
    static constexpr PictureId kOkPicture = 444;
    static constexpr PictureId kClosePicture = 305;
    static constexpr PictureId kBackgroundPicture = 270;

    CAboutDlg();
    ~CAboutDlg() override;

    CDIB* GetControlPicture(int id) override;
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    int CreateControls() override;
    void OnDialogShown() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CVornTextPartsBtn m_links[2]; // 1401, 1400
    CVornTextBtn m_ok;
    CVornSysBtn m_close;
    CAboutTitlePlate m_title;
    CVornText m_version;
    CVornText m_notices[3];
};
