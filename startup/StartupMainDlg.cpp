/*
 * Runs the main menu: a column of buttons over the start-up view, with an animated cursor whose
 * picture follows the hovered entry. One table supplies labels, widths, explanations and icons,
 * and a button's id minus kFirstButton is its row. CreateControls sets everything up for entry 0,
 * and OnHover then keeps explanation, cursor and view effects in step. The result is the entry's
 * index, or -1 for the quit button and the close button alike.
 */
#include "startup/StartupMainDlg.h"

#include "startup/FileExists.h"
#include "startup/StartupView.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/motion/MotionVO.h"

IMPLEMENT_DYNAMIC(CStartupMainDlg, CStartupDlg)

namespace {

struct Entry {
    LPCSTR label;
    int width;
    int explanation; // enabled
    // Differs from the enabled text in two rows only, 8060/8059 and 8064/8063, the load and
    // gallery entries that CreateControls may disable.
    int disabledExplanation;
    PictureId icon;
};
constexpr Entry kEntries[CStartupMainDlg::kEntryCount] = {
    {"重新開始遊戲", 488, 8058, 8058, 3645},
    {"載入遊戲資料", 472, 8060, 8059, 3646},
    {"進入遊戲教學", 472, 8061, 8061, 3647},
    {"進入磨鍊史話", 480, 8556, 8556, 3654},
    {"登錄新武將", 472, 8062, 8062, 3648},
    {"編輯武將檔", 472, 8557, 8557, 3653},
    {"影像陳列廊", 472, 8064, 8063, 3649},
    {"背景音樂廳", 480, 8065, 8065, 3650},
    {"結束本遊戲", 496, 8066, 8066, 3651},
};
constexpr PictureId kFirstButtonPicture = 3627;
constexpr LONG kButtonHeight = 36;
constexpr POINT kCursorAt {452, 96};
constexpr LONG kCursorDepth = 5;

DialogTemplate g_mainMenuTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

} // namespace

CStartupMainDlg::CStartupMainDlg(BOOL galleryEnabled, BOOL loadEnabled)
    : CStartupDlg(&g_mainMenuTemplate, TRUE)
    , m_galleryEnabled(galleryEnabled)
    , m_loadEnabled(loadEnabled)
{
    for (int i = 0; i < kEntryCount; ++i)
        m_controls[i] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(kFirstButton + i), 0,
            180 + 42 * i, kEntries[i].width, kButtonHeight, kEntries[i].label);
    m_head.controls = m_controls;
    m_head.controlCount = kEntryCount;
}

CStartupMainDlg::~CStartupMainDlg()
{
    // Called here and not left to the base destructor, since the buttons and icons are destroyed
    // before that one runs.
    CloseMenuScreen();
}

CDIB* CStartupMainDlg::GetControlPicture(int id)
{
    if (id >= kFirstButton && id < kFirstButton + kEntryCount)
        return &m_buttons[id - kFirstButton];
    return CStartupDlg::GetControlPicture(id);
}

int CStartupMainDlg::CreateControls()
{
    m_captionShown = FALSE;
    m_explanationId = kDefaultExplanation;
    CStartupDlg::CreateControls();
    for (int i = 0; i < kEntryCount; ++i) {
        SetStartupButtonLook(m_buttons[i], kFirstButtonPicture + static_cast<PictureId>(i), StartupButtonLook::kMenu);
        m_buttons[i].SetExplanationId(kEntries[i].explanation, TRUE);
        m_buttons[i].SetExplanationId(kEntries[i].disabledExplanation, FALSE);
        LoadPhasedSprite(&m_icons[i], kEntries[i].icon, 1, kIconFrames, 0, 0);
    }
    EnableControl(kGalleryButton, m_galleryEnabled);
    EnableControl(kLoadButton, m_loadEnabled);
    m_cursor = AddMotionObject(
        &m_icons[0], kIconFrames, 1, kCursorAt.x, kCursorAt.y, kCursorDepth, 0, kIconInterval);
    // Must agree with the icon given to the cursor above and the effects shown below, because
    // OnHover changes neither for an entry equal to m_hovered.
    m_hovered = 0;
    if (CStartupView* view = StartupView()) {
        view->ShowMenuEffects(0);
        view->ShowMenuPlate(TRUE);
    }
    return 1;
}

BOOL CStartupMainDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    // The range stops before the quit button, which answers -1 and not its index.
    if (id >= kFirstButton && id < kQuitButton) {
        if (IsControlEnabled(id)) // a disabled entry (load, gallery) never answers
            Finish(id - kFirstButton);
        return TRUE;
    }
    if (id == kQuitButton) {
        Finish(-1);
        return TRUE;
    }
    return CStartupDlg::OnCommand(wParam, lParam);
}

void CStartupMainDlg::OnHover(int id)
{
    if (id < kFirstButton || id >= kFirstButton + kEntryCount) {
        // Off the buttons the cursor stays on the last entry.
        SetExplanation(kDefaultExplanation, TRUE);
        return;
    }
    const int entry = id - kFirstButton;
    const BOOL enabled = IsControlEnabled(id);
    // Set before the early return: when the pointer comes back to the same entry, the default line
    // has to be replaced although the cursor stays put.
    SetExplanation(enabled ? kEntries[entry].explanation : kEntries[entry].disabledExplanation, enabled);
    if (entry == m_hovered)
        return;
    m_hovered = entry;
    if (m_cursor) {
        LockUpdate();
        m_cursor->SetSprite(&m_icons[entry]);
        UnlockUpdate();
    }
    if (CStartupView* view = StartupView())
        view->ShowMenuEffects(entry);
}

int RunStartupMainDlg(BOOL galleryEnabled)
{
    // Save files are looked for once, as the menu opens.
    CStartupMainDlg menu(galleryEnabled, AnySaveSlotFileExists());
    menu.DoModal();
    return menu.GetResult();
}
