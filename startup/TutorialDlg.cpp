/*
 * Runs a modal screen that offers six tutorials and reports the choice as a number. The
 * constructor fills the control table that the dialog's head points to; CreateControls then loads
 * the texts and pictures and puts one title, one picture and one description on show. Hovering
 * over a tutorial's button swaps what those three display objects show, while a click ends the
 * screen through Finish. Button ids, picture ids and the member arrays run in the same order, so
 * one index ties a button to its title, picture, description and result.
 */
#include "startup/TutorialDlg.h"

#include <cstring>

#include "startup/StartupView.h"
#include "ui/message/MessageText.h"

IMPLEMENT_DYNAMIC(CTutorialDlg, CStartupDlg)

namespace {

// One width per button, in button order, used for both the control and its drawn text so that the
// two agree.
constexpr int kWidths[CTutorialDlg::kTutorialCount] = {488, 472, 472, 472, 472, 480};
constexpr LONG kButtonHeight = 36;
constexpr DWORD kCaptionMessage = 9153;
constexpr int kExplanation = 8061;
constexpr PictureId kFirstButtonPicture = 3627;
constexpr PictureId kFirstTutorialPicture = 3680;
constexpr PictureId kBackPicture = 3626;
constexpr int kTitleColour = 18;
constexpr int kTitleOutline = 23;
constexpr int kTitleCharWidth = 12;
constexpr int kTitleHeight = 24;

DialogTemplate g_tutorialTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

} // namespace

CTutorialDlg::CTutorialDlg()
    : CStartupDlg(&g_tutorialTemplate, TRUE)
{
    // Rows are 42 apart and 36 high, which leaves a gap of 6: the tops run 180, 222 and so on to
    // 390.
    for (int t = 0; t < kTutorialCount; ++t)
        m_controls[t] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(kFirstButton + t), 0,
            180 + 42 * t, kWidths[t], kButtonHeight);
    m_controls[kTutorialCount] =
        MakeGameControl(kKindTextButton + 1, kCtlPushButton, kBackButton, 856, 672, 104, 56, "返回");
    m_head.controls = m_controls;
    m_head.controlCount = kTutorialCount + 1;
}

CTutorialDlg::~CTutorialDlg()
{
    if (m_hWnd)
        DestroyWindow();
    // Emptied here because the display objects were given pointers to member sprites and texts,
    // and members are destroyed before the base destructor runs.
    m_objectList.RemoveAll(TRUE);
}

CDIB* CTutorialDlg::GetControlPicture(int id)
{
    if (id >= kFirstButton && id < kFirstButton + kTutorialCount)
        return &m_buttons[id - kFirstButton];
    if (id == kBackButton)
        return &m_back;
    return CStartupDlg::GetControlPicture(id);
}

int CTutorialDlg::CreateControls()
{
    m_caption = GetMessageText(kCaptionMessage);
    m_explanationId = kExplanation;
    CStartupDlg::CreateControls();
    for (int t = 0; t < kTutorialCount; ++t) {
        GetTutorialTitleText(m_titles[t], t);
        // strlen counts bytes, not characters: a title of 8 bytes gets a width of 12 * 8 + 1 = 97.
        m_titleLines[t].SetTextPlain(m_titles[t], kTitleCharWidth * static_cast<int>(std::strlen(m_titles[t])) + 1,
            kTitleHeight, kTitleColour, 1, kAlignTextLeft);
        m_titleLines[t].SetOutlineColor(kTitleOutline);
        CString description;
        GetTutorialSecondText(description, t);
        SetStartupDescription(m_descriptions[t], description);
        m_pictures[t].SetPicture(kFirstTutorialPicture + static_cast<PictureId>(t));
        m_buttons[t].SetTextSized(m_titles[t], kWidths[t], kButtonHeight, -1, 1, 0);
        SetStartupButtonLook(m_buttons[t], kFirstButtonPicture + static_cast<PictureId>(t), StartupButtonLook::kMenu);
    }
    SetStartupButtonLook(m_back, kBackPicture, StartupButtonLook::kBack);
    AddStill(m_panel, 3744, 512, 96, 1);
    m_titleObject = AddVisualObject(&m_titleLines[0], 548, 108, 4, 0);
    m_pictureObject = AddVisualObject(&m_pictures[0], 458, 131, 9, 0);
    AddStill(m_descriptionPlate, 3741, 552, 432, 10);
    m_descriptionObject = AddVisualObject(&m_descriptions[0], 602, 478, 11, 0);
    if (auto* view = DynamicDowncast<CStartupView>(m_backgroundView))
        view->ShowMenuPlate(TRUE);
    // Must agree with the index 0 entries put on show above, since ShowTutorial does nothing for
    // the index it believes is current.
    m_current = 0;
    return 1;
}

void CTutorialDlg::ShowTutorial(int t)
{
    if (t == m_current)
        return;
    m_current = t;
    ShowInObject(m_titleObject, &m_titleLines[t]);
    ShowInObject(m_pictureObject, &m_pictures[t]);
    ShowInObject(m_descriptionObject, &m_descriptions[t]);
}

void CTutorialDlg::OnHover(int id)
{
    SetExplanation(kExplanation, TRUE);
    // Any other id, the back button's included, leaves the last tutorial on show.
    if (id >= kFirstButton && id < kFirstButton + kTutorialCount)
        ShowTutorial(id - kFirstButton);
}

BOOL CTutorialDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kFirstButton && id < kFirstButton + kTutorialCount) {
        Finish(id - kFirstButton);
        return TRUE;
    }
    if (id == kBackButton) {
        Finish(kBackResult);
        return TRUE;
    }
    return CStartupDlg::OnCommand(wParam, lParam);
}

int RunTutorialDlg()
{
    CTutorialDlg screen;
    screen.DoModal();
    return screen.GetResult();
}
