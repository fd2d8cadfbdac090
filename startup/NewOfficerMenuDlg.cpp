/*
 * Shows the menu for registered officers and keeps bringing it back until the player leaves. The
 * dialog turns a button press into a result number and ends; RunNewOfficerRegistryMenu passes that
 * number to the registry, which carries out the operation, and then opens a new dialog. Because
 * the dialog is built anew each round, its officer count and enabled buttons follow the last
 * operation. Unsaved changes are tracked in the registry's changed field, which decides whether
 * leaving asks first.
 */
#include "startup/NewOfficerMenuDlg.h"

#include <cstdio>

#include "game/display/DisplayRequests.h"
#include "platform/win32/System.h"
#include "startup/NewOfficerRegistry.h"
#include "startup/StartupView.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/message/MessageText.h"
#include "world/lists/PersonList.h"
#include "world/store/SideFiles.h"

IMPLEMENT_DYNAMIC(CMakeNewMainDlg, CStartupDlg)

namespace {

struct MenuButton {
    LPCSTR label;
    POINT at;
    SIZE size;
    PictureId picture;
    int hover; // enabled
    int disabledHover;
};
// The order is fixed: entry i belongs to button id 1000 + i, and the result numbers follow from
// the ids. The first six entries are the text buttons of the menu, so inserting one also means
// changing kMenuButtons and the ids.
constexpr MenuButton kButtons[CMakeNewMainDlg::kButtonCount] = {
    {"創作登錄武將", {0, 180}, {488, 36}, 3627, 8120, 8119},
    {"變更登錄武將", {0, 222}, {472, 36}, 3628, 8122, 8121},
    {"刪除登錄武將", {0, 264}, {472, 36}, 3629, 8124, 8123},
    {"輸出武將資料", {0, 306}, {472, 36}, 3630, 8125, 8123},
    {"載入武將資料", {0, 348}, {472, 36}, 3631, 8126, 8123},
    {"載入Tarn ", {0, 390}, {480, 36}, 3632, 8127, 8123},
    {"決定", {744, 672}, {104, 56}, 3625, CMakeNewMainDlg::kDefaultHover, CMakeNewMainDlg::kDefaultHover},
    {"返回", {856, 672}, {104, 56}, 3626, CMakeNewMainDlg::kDefaultHover, CMakeNewMainDlg::kDefaultHover},
};
constexpr int kMenuButtons = 6;
constexpr PictureId kPlatePicture = 3742;
constexpr POINT kPlateAt {0, 120};
constexpr POINT kCountAt {240, 131};
constexpr int kCountColour = 18;
constexpr int kCountShadow = 23;
constexpr PictureId kIconPicture = 3737;
constexpr int kIconFrames = 8;
constexpr DWORD kIconInterval = 250;
constexpr POINT kIconAt {452, 96};
constexpr LONG kIconDepth = 5;
constexpr int kLeaveQuestion = 7509;
constexpr int kSaveAndReturn = 6;
constexpr int kReturn = 7;

DialogTemplate g_menuTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

bool IsHeld(int key)
{
    // GetKeyState sets the high bit of its SHORT for a key held down, which makes the value
    // negative.
    return ::GetKeyState(key) < 0;
}

} // namespace

CMakeNewMainDlg::CMakeNewMainDlg()
    : CStartupDlg(&g_menuTemplate, TRUE)
{
    for (int i = 0; i < kButtonCount; ++i) {
        const MenuButton& b = kButtons[i];
        m_controls[i] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(kFirstButton + i),
            b.at.x, b.at.y, b.size.cx, b.size.cy, b.label);
    }
    m_head.controls = m_controls;
    m_head.controlCount = kButtonCount;
}

CMakeNewMainDlg::~CMakeNewMainDlg()
{
    CloseMenuScreen();
}

CDIB* CMakeNewMainDlg::GetControlPicture(int id)
{
    if (id >= kFirstButton && id < kFirstButton + kButtonCount)
        return &m_buttons[id - kFirstButton];
    return CStartupDlg::GetControlPicture(id);
}

int CMakeNewMainDlg::CreateControls()
{
    m_caption = GetMessageText(kTitleMessage);
    m_explanationId = kDefaultHover;
    CStartupDlg::CreateControls();
    for (int i = 0; i < kButtonCount; ++i) {
        // The first six buttons share the menu look; the other two are told apart by id.
        const StartupButtonLook look = i < kMenuButtons ? StartupButtonLook::kMenu
            : kFirstButton + i == kDecideButton       ? StartupButtonLook::kDecide
                                                      : StartupButtonLook::kBack;
        if (i < kMenuButtons)
            m_buttons[i].SetTextSized(kButtons[i].label, kButtons[i].size.cx, kButtons[i].size.cy, -1, 1, 0);
        SetStartupButtonLook(m_buttons[i], kButtons[i].picture, look);
        m_buttons[i].SetExplanationId(kButtons[i].hover, TRUE);
        m_buttons[i].SetExplanationId(kButtons[i].disabledHover, FALSE);
        // The state is set once per opening, which is enough because the registry does not change
        // while the dialog is up.
        EnableControl(kFirstButton + i, IsNewOfficerMenuButtonEnabled(kFirstButton + i));
    }
    AddStill(m_plate, kPlatePicture, kPlateAt.x, kPlateAt.y, 1);
    CPersonList officers;
    // With false the list also takes the officers who may not be edited, as they occupy slots too.
    CollectRegisteredOfficers(officers, false);
    char text[40];
    // The count is padded to five places, so 7 officers read as four spaces and 7/100 and the text
    // keeps its width.
    std::snprintf(text, sizeof text, "已登錄武將數 %5d/100", officers.GetCount());
    m_countText = text;
    m_count.SetTextPlain(m_countText, 8 * static_cast<int>(m_countText.GetLength()), 20, kCountColour, 1,
        kAlignTextLeft);
    m_count.SetShadowColor(kCountShadow);
    AddVisualObject(&m_count, kCountAt.x, kCountAt.y, 3, 0);
    // If the sprite cannot be loaded, the menu opens without the icon.
    if (LoadPhasedSprite(&m_icon, kIconPicture, 1, kIconFrames, 0, 0))
        AddMotionObject(&m_icon, kIconFrames, 1, kIconAt.x, kIconAt.y, kIconDepth, 0, kIconInterval);
    // There may be no startup view, in which case the background is left alone.
    if (CStartupView* view = StartupView()) {
        view->ShowMenuEffects(kEffectLayout);
        view->ShowMenuPlate(TRUE);
    }
    return 1;
}

BOOL CMakeNewMainDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kFirstButton && id < kFirstButton + kButtonCount) {
        // Shift and Ctrl are read while the command is being handled, because they turn the edit
        // button into the birth-year operation. A disabled button is swallowed without ending the
        // menu.
        if (IsControlEnabled(id))
            Finish(NewOfficerMenuResult(id, IsHeld(VK_SHIFT), IsHeld(VK_CONTROL)));
        return TRUE;
    }
    return CStartupDlg::OnCommand(wParam, lParam);
}

void CMakeNewMainDlg::OnCancel()
{
    Finish(kReturn);
}

void CMakeNewMainDlg::OnHover(int id)
{
    // Anything outside the eight buttons must be caught here, before the id is used as an index
    // into the table.
    if (id < kFirstButton || id >= kFirstButton + kButtonCount) {
        SetExplanation(kDefaultHover, TRUE);
        return;
    }
    const BOOL enabled = IsControlEnabled(id);
    const MenuButton& b = kButtons[id - kFirstButton];
    SetExplanation(enabled ? b.hover : b.disabledHover, enabled);
}

int RunNewOfficerMenu()
{
    CMakeNewMainDlg menu;
    menu.DoModal();
    return menu.GetResult();
}

int RunNewOfficerRegistryMenu(CNewOfficerRegistry& registry)
{
    // Starts from the file's contents, so changes left in memory by an earlier visit are dropped.
    registry.ReloadRegisteredOfficers();
    for (;;) {
        registry.state = CNewOfficerRegistry::kStateMenu;
        const int result = RunNewOfficerMenu();
        // Results 0 to 5 and 8 are operations and come back to the menu, even when the operation
        // was cancelled. Only 6, 7 and -1 get past this line.
        if (registry.RunMenuResult(result))
            continue;
        if (result == kSaveAndReturn) {
            // The changed mark is cleared only once the file has been written.
            if (SaveRegisteredPersonsFile())
                registry.changed = 0;
            return result;
        }
        // Leaving with changes not yet written asks first; no stays in the menu.
        if (registry.changed && !AskYesNo(GetMessageText(kLeaveQuestion)))
            continue;
        return result;
    }
}
