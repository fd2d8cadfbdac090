/*
 * Runs the scenario choice as a modal dialog whose result is a scenario number or the code for
 * back or close. CreateControls reads the scenario heads into a catalogue, and BuildGroup fills
 * the buttons, title lines and descriptions from the current group's part of it. Hovering a button
 * leads to ShowSlot, which swaps the drawables of two lasting objects and updates the city map.
 * Clicking a group choice rebuilds the slots and shows the first enabled one. The group index is a
 * file-level variable, so it outlives each dialog.
 */
#include "startup/SelectScenarioDlg.h"

#include <cstdio>
#include <cstring>

#include "startup/StartupText.h"
#include "startup/StartupView.h"
#include "ui/message/MessageText.h"
#include "world/records/GameProgress.h"
#include "platform/win32/FileSystem.h"
#include "world/store/FileNames.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldIo.h"

IMPLEMENT_DYNAMIC(CSelectScenarioDlg, CStartupDlg)

namespace {

// One width per button slot, used for the control's rectangle and again for the title's text box,
// so the two stay equal.
constexpr int kWidths[kScenariosPerGroup] = {488, 472, 472, 472, 472, 480, 496, 520, 544, 584};
constexpr LONG kButtonHeight = 36;
constexpr DWORD kCaptionMessage = 8632;
constexpr int kExplanation = 8067;
constexpr int kGroupExplanations[2] = {8068, 8069};
constexpr PictureId kFirstButtonPicture = 3627;
constexpr PictureId kBackPicture = 3626;
constexpr PictureId kGroupCursor = 3743;
constexpr POINT kGroupPoints[2] = {{36, 120}, {206, 120}};
// The catalogue has room for three groups of ten, but this limits the filling to numbers 0 to 19;
// entries 20 to 29 stay invalid.
constexpr int kOfferedGroups = 2;
constexpr int kTitleColour = 18;
constexpr int kTitleOutline = 23;
constexpr int kTitleCharWidth = 12;
constexpr int kTitleHeight = 24;

// Shared by all instances. CreateControls brings an out-of-range value back to 0 before the slots
// are built from it.
int g_currentGroup = 0;

DialogTemplate g_scenarioTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

} // namespace

bool IsHiddenScenario(int n)
{
    return n == 12 || n == 14 || n == 16 || n == 17 || n == 19;
}

void BuildScenarioCatalogue(ScenarioEntry (&entries)[kScenarioSlots])
{
    const bool hiddenShown = (GetGameConfig().GetFlagData() & kHiddenScenariosFlag) != 0;
    // Every slot is invalidated first, so refilling a used array keeps no scenario valid from an
    // earlier pass.
    for (ScenarioEntry& entry : entries)
        entry.valid = 0;
    for (int n = 0; n < kOfferedGroups * kScenariosPerGroup; ++n) {
        if (IsHiddenScenario(n) && !hiddenShown)
            continue;
        ScenarioEntry& entry = entries[n];
        // A scenario the folder does not hold is not looked for: only a file
        // that is there and cannot be read counts as a missing data file.
        const DWORD attributes = GetFileAttributesA(ScenarioFileName(n));
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (!ReadScenarioHeadChunk(entry.head, sizeof entry.head, n))
            continue;
        // Scenario 3, for example, takes message 6 as its title and message 7 as its description.
        entry.title = GetMessageText(static_cast<DWORD>(2 * n));
        entry.description = GetMessageText(static_cast<DWORD>(2 * n + 1));
        entry.number = n;
        // Set last, so a slot counts as valid only when its head, texts and number are all filled
        // in.
        entry.valid = 1;
    }
}

int CSelectScenarioDlg::GetCurrentGroup()
{
    return g_currentGroup;
}

void CSelectScenarioDlg::SetCurrentGroup(int group)
{
    g_currentGroup = group;
}

CSelectScenarioDlg::CSelectScenarioDlg()
    : CStartupDlg(&g_scenarioTemplate, TRUE)
{
    // The buttons start 42 apart from y 180 and are 36 high, which leaves gaps of 6; slot 9 starts
    // at 558. They get no label here because the titles change with the group and come from
    // BuildGroup.
    for (int i = 0; i < kScenariosPerGroup; ++i)
        m_controls[i] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(kFirstButton + i), 0,
            180 + 42 * i, kWidths[i], kButtonHeight);
    m_controls[kScenariosPerGroup] =
        MakeGameControl(kKindTextButton + 1, kCtlPushButton, kBackButton, 856, 672, 104, 56, "返回");
    m_head.controls = m_controls;
    m_head.controlCount = kScenariosPerGroup + 1;
}

CSelectScenarioDlg::~CSelectScenarioDlg()
{
    // The window and the objects go here, while the sprites and texts passed to those objects
    // still exist. The base destructor does the same cleanup, but it runs after this class's
    // members are destroyed.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CSelectScenarioDlg::GetControlPicture(int id)
{
    if (id >= kFirstButton && id < kFirstButton + kScenariosPerGroup)
        return &m_buttons[id - kFirstButton];
    if (id == kBackButton)
        return &m_back;
    return CStartupDlg::GetControlPicture(id);
}

const ScenarioEntry& CSelectScenarioDlg::SlotEntry(int slot) const
{
    // Group 1, slot 3 is catalogue entry 13, which is also that scenario's number.
    return m_catalogue[g_currentGroup * kScenariosPerGroup + slot];
}

void CSelectScenarioDlg::OwnersOf(int slot, int* owners) const
{
    const ScenarioEntry& entry = SlotEntry(slot);
    // An invalid slot gives every city the no-owner colour, so the map has defined input even when
    // the group holds no valid scenario.
    for (int c = 0; c < kOwnerMapCities; ++c)
        owners[c] = entry.valid ? entry.GetOwner(c) : kNoOwnerColour;
}

int CSelectScenarioDlg::CreateControls()
{
    // The caption and explanation id are set before the base call, because the base builds its two
    // text lines from them.
    m_caption = GetMessageText(kCaptionMessage);
    m_explanationId = kExplanation;
    CStartupDlg::CreateControls();
    if (g_currentGroup < 0 || g_currentGroup >= kOfferedGroups)
        g_currentGroup = 0;
    BuildScenarioCatalogue(m_catalogue);
    SetStartupButtonLook(m_back, kBackPicture, StartupButtonLook::kBack);
    // Needs the finished catalogue, and has to precede the objects below, which start with the
    // title, description and owners of m_current.
    BuildGroup();
    AddStill(m_panel, 3639, 448, 48, 0);
    int owners[kOwnerMapCities];
    OwnersOf(m_current, owners);
    m_map.Create(this, owners, 456, 136, 0, GetGameConfig().IsOptionFlagSet(0));
    AddStill(m_descriptionPlate, 3741, 552, 432, 10);
    m_descriptionObject = AddVisualObject(&m_descriptions[m_current], 602, 478, 11, 0);
    AddStill(m_groupPlate, 3742, 0, 120, 2);
    const LPCSTR groupTexts[kOfferedGroups] = {GetStartupText(35), GetStartupText(36)};
    const LPCSTR secondTexts[kOfferedGroups] = {GetStartupText(48), GetStartupText(48)};
    m_groups.Create(&m_objectList, groupTexts, secondTexts, kGroupPoints, kGroupCursor, g_currentGroup, kOfferedGroups);
    AddStill(m_titlePlate, 3744, 512, 96, 2, 64);
    m_titleObject = AddVisualObject(&m_titleLines[m_current], 548, 108, 4, 0);
    if (auto* view = DynamicDowncast<CStartupView>(m_backgroundView))
        view->ShowMenuPlate(TRUE);
    return 1;
}

// The slots' pictures and buttons for the current group; the current slot
// becomes the first enabled one.
void CSelectScenarioDlg::BuildGroup()
{
    m_current = -1;
    for (int slot = 0; slot < kScenariosPerGroup; ++slot) {
        const ScenarioEntry& entry = SlotEntry(slot);
        const int id = kFirstButton + slot;
        if (!entry.valid) {
            // Blank texts replace what the previous group left in this slot. Disabling the button
            // matters as much as hiding it, since OnHover and OnCommand both ask IsControlEnabled
            // before they use a slot.
            m_titleLines[slot].SetTextPlain("", 1, kTitleHeight, kTitleColour, 1, kAlignTextLeft);
            SetStartupDescription(m_descriptions[slot], "");
            EnableControl(id, FALSE);
            HideControl(id);
            continue;
        }
        const int days = entry.GetStartDayCount();
        char line[160];
        std::snprintf(line, sizeof line, "%d%s%d%s %s", DayCountToYear(days), "年", DayCountToMonth(days), "月",
            static_cast<LPCSTR>(entry.title));
        // The box allows 12 pixels per byte and 1 more: a line of 20 bytes gets a width of 241.
        m_titleLines[slot].SetTextPlain(
            line, kTitleCharWidth * static_cast<int>(std::strlen(line)) + 1, kTitleHeight, kTitleColour, 1,
            kAlignTextLeft);
        m_titleLines[slot].SetOutlineColor(kTitleOutline);
        SetStartupDescription(m_descriptions[slot], entry.description);
        char year[32];
        std::snprintf(year, sizeof year, "%d%s", DayCountToYear(days), "年");
        m_buttons[slot].SetTextSized(entry.title, kWidths[slot], kButtonHeight, -1, 1, 0);
        m_buttons[slot].SetSecondLabel(52, 10, year, -1, 1);
        SetStartupButtonLook(m_buttons[slot], kFirstButtonPicture + static_cast<PictureId>(slot), StartupButtonLook::kMenu);
        ShowControl(id);
        EnableControl(id, TRUE);
        if (m_current < 0)
            m_current = slot;
    }
    // In a group without a valid scenario the index falls back to slot 0, whose texts are blank,
    // so the arrays are not indexed with -1.
    if (m_current < 0)
        m_current = 0;
}

void CSelectScenarioDlg::ShowSlot(int slot)
{
    m_current = slot;
    ShowInObject(m_titleObject, &m_titleLines[slot]);
    ShowInObject(m_descriptionObject, &m_descriptions[slot]);
    int owners[kOwnerMapCities];
    OwnersOf(slot, owners);
    m_map.Update(owners);
}

void CSelectScenarioDlg::OnHover(int id)
{
    // An id of 0, reported when no control is under the pointer, gives a negative slot; the
    // scenario shown last then stays on show.
    const int slot = id - kFirstButton;
    if (slot >= 0 && slot < kScenariosPerGroup && slot != m_current && IsControlEnabled(id))
        ShowSlot(slot);
}

void CSelectScenarioDlg::OnMouseMoveHook(UINT flags, int x, int y)
{
    CStartupDlg::OnMouseMoveHook(flags, x, y);
    // The explanation follows the group choices, not the scenario buttons, and a negative hit
    // brings back the screen's default line. SetExplanation ignores a repeat, so calling it on
    // every move is cheap.
    const int group = m_groups.HitTest({x, y}, TRUE);
    SetExplanation(group >= 0 ? kGroupExplanations[group] : kExplanation, TRUE);
}

BOOL CSelectScenarioDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The casts to SHORT keep the sign: a packed coordinate of 0xFFFF becomes -1 and not 65535.
    const POINT point {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    if (message == WM_LBUTTONUP && m_groups.Click(point)) {
        g_currentGroup = m_groups.GetCurrent();
        LockUpdate();
        BuildGroup();
        UnlockUpdate();
        SetCurrentControl(kFirstButton + m_current);
        ShowSlot(m_current);
    }
    // The release goes on to the base class even when it has just changed the group.
    return CStartupDlg::OnWndMsg(message, wParam, lParam, result);
}

BOOL CSelectScenarioDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kFirstButton && id < kFirstButton + kScenariosPerGroup) {
        // A disabled button's command is consumed without closing the dialog. Otherwise the result
        // is the scenario's own number, such as 13 for group 1, slot 3.
        if (IsControlEnabled(id))
            Finish(SlotEntry(id - kFirstButton).number);
        return TRUE;
    }
    if (id == kBackButton) {
        Finish(kBackResult);
        return TRUE;
    }
    return CStartupDlg::OnCommand(wParam, lParam);
}

int RunSelectScenarioDlg()
{
    CSelectScenarioDlg screen;
    screen.DoModal();
    return screen.GetResult();
}
