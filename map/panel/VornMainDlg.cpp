/*
 * Runs the main screen's panel: date, season, force info, log and mission lines, lists and
 * buttons. The constructor puts the control table together, and CreateControls adds pictures whose
 * flag bits sort them into groups that are shown, hidden or moved as a whole. OnCommand turns
 * button presses into task commands, view changes or page switches. Two layouts share the screen,
 * the object panel for a valid force and the log area for execution; SetPanelForce and
 * SetExecutionMode move between them. Many methods test m_hWnd first and without a window at most
 * store their state.
 */
#include "map/panel/VornMainDlg.h"

#include <algorithm>
#include <cstdlib>

#include "framework/draw/VisualObject.h"
#include "framework/window/WndHook.h"
#include "game/app/GameAccessors.h"
#include "game/app/VornDoc.h"
#include "map/anime/MapScenes.h"
#include "map/view/PanelMapView.h"
#include "map/panel/VornMainDlgLayout.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"
#include "ui/dialog/DialogSound.h"
#include "ui/dialog/FunctionMenuDlg.h"
#include "ui/dialog/PictureParts.h"
#include "ui/message/MessageText.h"
#include "ui/motion/MotionClock.h"
#include "ui/motion/MotionVO.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CVornMainDlg, CVornDlg)

using namespace mainpanel;

namespace {

// kToggle and kRadio extend this value, so a flag added here reaches the panel's toggles and
// radios as well as its plain buttons.
constexpr DWORD kButton = kCtlPushButton | kCtlNoTab;
constexpr DWORD kToggle = kButton | kCtlGroupToggle;
constexpr DWORD kRadio = kButton | kCtlGroupRadio;
constexpr LONG kButtonX = 966;
constexpr SIZE kButtonSize {56, 26};
constexpr SIZE kPageButtonSize {56, 24};
constexpr SIZE kRankingButtonSize {88, 28};
constexpr SIZE kEndTurnSize {176, 36};
constexpr SIZE kLayerButtonSize {48, 24};
constexpr int kLabelFont = 1;
// The function menu of a panel without a force: the one that ends the game.
constexpr POINT kFunctionMenuAt {929, 47};
constexpr int kFunctionMenu = 3;

// The settings bits of the small map's three layers (buttons 1011..1013).
constexpr DWORD kLayerFlags[3] = {0x200, 0x400, 0x800};
// The outline colour of the season name in seasons 0..3.
constexpr int kSeasonOutline[4] = {24, 20, 10, 0};
// The force parameters of the force info: prestige and two more.
constexpr int kForceInfoParams[3] = {12, 160, 168};
// The region display's rows: the facility's name, its ruler, its area.
constexpr int kRegionParams[3] = {0, 24, 18};

// An object that must cover another gets the larger number: the scroll plate lies on the season
// layer above its track on the panel layer. Layers must not be negative, because ShowGroup reads a
// negative depth as hidden.
constexpr LONG kFrameLayer = 1;
constexpr LONG kPanelLayer = 2;
constexpr LONG kSeasonLayer = 3;
constexpr LONG kExplanationLayer = 9;
constexpr LONG kPromptLayer = 5;

// A label of the force info's resource line: x from the force panel's origin.
constexpr DialogControl ResourceLabel(DWORD id, LONG x, SIZE size)
{
    // The captions and values of this line share one y, so only x and the size vary between them.
    return MakeGameControl(kKindText + 1, 0, id, kForcePanelOrigin.x + x, kForcePanelOrigin.y + kResourceLineY,
        size.cx, size.cy);
}

// The panel's controls, in template order (radio runs stay together).
// clang-format off
const DialogControl kPanelControls[] = {
    MakeGameControl(kKindTextButton + 1, kButton, 1000, kButtonX, 58, kButtonSize.cx, kButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kButton, 1001, kButtonX, 31, kButtonSize.cx, kButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kButton, 1002, kButtonX, 85, kButtonSize.cx, kButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kToggle, 1003, kButtonX, 112, kButtonSize.cx, kButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kToggle, 1004, kButtonX, 139, kButtonSize.cx, kButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kRadio, 1005, 842, 640, kRankingButtonSize.cx, kRankingButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kRadio, 1006, 932, 640, kRankingButtonSize.cx, kRankingButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kButton, 1007, 842, 690, kEndTurnSize.cx, kEndTurnSize.cy),
    MakeGameControl(kKindTextButton + 1, kRadio, 1008, 842, 196, kPageButtonSize.cx, kPageButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kRadio, 1009, 902, 196, kPageButtonSize.cx, kPageButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kRadio, 1010, 962, 196, kPageButtonSize.cx, kPageButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kToggle, 1011, 680, 440, kLayerButtonSize.cx, kLayerButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kToggle, 1012, 732, 440, kLayerButtonSize.cx, kLayerButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kToggle, 1013, 784, 440, kLayerButtonSize.cx, kLayerButtonSize.cy),
    // The date and the season name.
    MakeGameControl(kKindText + 1, 0, 1100, 100, 12, 48, 20),
    MakeGameControl(kKindText + 1, 0, 1101, 150, 12, 32, 20),
    MakeGameControl(kKindText + 1, 0, 1102, 186, 12, 40, 20),
    MakeGameControl(kKindText + 1, 0, 1103, 26, 10, 64, 20),
    // The force info: the ruler, then three captions and values.
    MakeGameControl(kKindText + 1, 0, 1104, kRulerAt.x, kRulerAt.y, kRulerSize.cx, kRulerSize.cy),
    ResourceLabel(1105, kResourceCaptionX[0], kResourceCaptionSize),
    ResourceLabel(1106, kResourceValueX[0], kResourceValueSize[0]),
    ResourceLabel(1107, kResourceCaptionX[1], kResourceCaptionSize),
    ResourceLabel(1108, kResourceValueX[1], kResourceValueSize[1]),
    ResourceLabel(1109, kResourceCaptionX[2], kResourceCaptionSize),
    ResourceLabel(1110, kResourceValueX[2], kResourceValueSize[2]),
    // The info box: three captions and values of the region under the pointer.
    MakeGameControl(kKindText + 2, 0, 1111, 830, 741, 32, 12),
    MakeGameControl(kKindText + 2, 0, 1112, 862, 741, 64, 12),
    MakeGameControl(kKindText + 2, 0, 1113, 930, 741, 32, 12),
    MakeGameControl(kKindText + 2, 0, 1114, 962, 741, 56, 12),
    MakeGameControl(kKindText + 2, 0, 1115, 830, 754, 32, 12),
    MakeGameControl(kKindText + 2, 0, 1116, 862, 754, 156, 12),
    // Spare labels of the artwork, kept empty.
    MakeGameControl(kKindText + 1, 0, 1117, 0, 0, 8, 8),
    MakeGameControl(kKindText + 1, 0, 1118, 0, 0, 8, 8),
    MakeGameControl(kKindText + 1, 0, 1119, 0, 0, 8, 8),
    MakeGameControl(kKindText + 1, 0, 1120, 0, 0, 8, 8),
    // The log and mission lines (placed by the panel).
    MakeGameControl(kKindPartsButton, kButton, 2000, kLogLineX, 0, kLogLineSize.cx, kLogLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2001, kLogLineX, 0, kLogLineSize.cx, kLogLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2002, kLogLineX, 0, kLogLineSize.cx, kLogLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2003, kLogLineX, 0, kLogLineSize.cx, kLogLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2004, kLogLineX, 0, kLogLineSize.cx, kLogLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2005, kLogLineX, 0, kLogLineSize.cx, kLogLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2006, kLogLineX, 0, kLogLineSize.cx, kLogLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2007, kLogLineX, 0, kLogLineSize.cx, kLogLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2008, kLogLineX, 0, kLogLineSize.cx, kLogLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2009, kLogLineX, 0, kLogLineSize.cx, kLogLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2025, kMissionLineX, kFirstMissionLineY + 0 * kMissionLineStep,
        kMissionLineSize.cx, kMissionLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2026, kMissionLineX, kFirstMissionLineY + 1 * kMissionLineStep,
        kMissionLineSize.cx, kMissionLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2027, kMissionLineX, kFirstMissionLineY + 2 * kMissionLineStep,
        kMissionLineSize.cx, kMissionLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2028, kMissionLineX, kFirstMissionLineY + 3 * kMissionLineStep,
        kMissionLineSize.cx, kMissionLineSize.cy),
    MakeGameControl(kKindPartsButton, kButton, 2029, kMissionLineX, kFirstMissionLineY + 4 * kMissionLineStep,
        kMissionLineSize.cx, kMissionLineSize.cy),
    // The list's scroll buttons, head and rows.
    MakeGameControl(kKindTextButton + 1, kButton, 2300, kScrollUpAt.x, kScrollUpAt.y, kScrollButtonSize.cx,
        kScrollButtonSize.cy),
    MakeGameControl(kKindTextButton + 1, kButton, 2301, kScrollDownAt.x, kScrollDownAt.y, kScrollButtonSize.cx,
        kScrollButtonSize.cy),
    MakeGameControl(kKindPartsButtonRow13, kButton, 7401, kListHeadAt.x, kListHeadAt.y, kListRowSize.cx,
        kListRowSize.cy),
};
// clang-format on

// Texts of the period of a ten-day period: (day - 1) / 10.
LPCSTR PeriodText(int day)
{
    // Days 1 to 10 give 0 and days 11 to 20 give 1. The default branch also catches day 31, for
    // which the division gives 3.
    switch ((day - 1) / 10) {
    case 0:
        return "上旬";
    case 1:
        return "中旬";
    default:
        return "下旬";
    }
}

} // namespace

const int CVornMainDlg::kButtonHints[kButtonCount]
    = {8261, 8260, 8262, 8439, 8430, 8291, 8293, 8253, 8290, 8289, 8288, 8440, 8442, 8441};

// Copies the constant control table into a member, because the list rows are added at run time,
// and hands the result to the base class as a dialog template. No window exists yet; CreatePanel
// makes it.
CVornMainDlg::CVornMainDlg(IPanelMapView* view)
    : CVornDlg(nullptr)
    , m_view(view)
{
    m_controls.assign(std::begin(kPanelControls), std::end(kPanelControls));
    // Row n gets the id kFirstListRow + n and lies n steps below the first row, so the row count
    // can change without touching the table.
    for (int row = 0; row < kListRowCount; ++row)
        m_controls.push_back(MakeGameControl(kKindPartsButtonRow13, kButton, static_cast<DWORD>(kFirstListRow + row),
            kFirstListRowAt.x, kFirstListRowAt.y + row * kListRowStep, kListRowSize.cx, kListRowSize.cy));
    // The template holds a raw pointer into m_controls. The vector must not grow or be reassigned
    // after this, or the template would point at freed memory.
    m_template = DialogTemplate {static_cast<DWORD>(kTemplateId), "", WS_CHILD, 0, 0,
        static_cast<DWORD>(m_controls.size()), m_controls.data(), RECT {0, 0, kScreenWidth, kScreenHeight}};
    SetupFromTemplate(&m_template);
    // The date is packed as year, month and day in bits 16 and up, 8 to 15 and 0 to 7. Year 200,
    // month 3, day 11 becomes 0x00C8030B; DrawDate takes it apart again.
    m_date = (static_cast<DWORD>(GetCurrentYear()) << 16) | (static_cast<DWORD>(GetCurrentMonth()) << 8)
        | static_cast<DWORD>(GetCurrentDay());
    // An x of -1 marks a line without a place on the map; OnCommand moves the view only when x is
    // 0 or more.
    m_logSquares.fill(POINT {-1, -1});
    m_missionSquares.fill(POINT {-1, -1});
}

CVornMainDlg::~CVornMainDlg()
{
    // The controls are members: the window goes while they still exist.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
    // The overview is held by a reference of its own, which is given back apart from the object
    // list.
    if (m_overview)
        m_overview->Release();
}

BOOL CVornMainDlg::CreatePanel(HWND parent, CGameDoc* document)
{
    return Create(m_pTemplate, parent, document);
}

// Finds the member picture behind a control id by the id's offset in one of several ranges, or
// returns null. The pictures belong to the panel, so a caller must not delete them or keep them
// longer than the panel.
CDIB* CVornMainDlg::GetControlPicture(int id)
{
    if (id >= kListButton && id < kListButton + kButtonCount)
        return &m_buttons[id - kListButton];
    if (id >= kFirstLabel && id < kFirstLabel + kLabelCount)
        return &m_labels[id - kFirstLabel];
    if (id >= kFirstLogLine && id < kFirstLogLine + kLogLineCount)
        return &m_logLines[id - kFirstLogLine];
    if (id >= kFirstMissionLine && id < kFirstMissionLine + kMissionLineCount)
        return &m_missionLines[id - kFirstMissionLine];
    // The two scroll ids are used as neighbours: the down button must be the up button's id plus 1
    // to land on element 1.
    if (id == kScrollUpButton || id == kScrollDownButton)
        return &m_scrollButtons[id - kScrollUpButton];
    // The head and the rows are read as one run of ids starting at kListHead, so element 0 is the
    // head and the rows come after it.
    if (id >= kListHead && id < kFirstListRow + kListRowCount)
        return &m_listRows[id - kListHead];
    return nullptr;
}

// --- building the panel ----------------------------------------------------------------------

CVisualObject* CVornMainDlg::AddPicture(PictureId picture, LONG x, LONG y, LONG layer, DWORD group)
{
    auto* sprite = new CSprite;
    // A sprite whose picture can't be loaded hasn't been counted yet and is deleted directly. The
    // null result reaches the caller, so the members that keep such an object are tested before
    // use.
    if (!sprite->SetPicture(picture)) {
        delete sprite;
        return nullptr;
    }
    sprite->AddRef();
    return AddVisualObject(sprite, x, y, layer, group);
}

// Wraps a bitmap made at run time in a sprite, where AddPicture starts from a picture number.
// SetPeriodGauge uses it for the gauge, which is built anew for each value.
CVisualObject* CVornMainDlg::AddBitmap(CMemDIB* bitmap, LONG x, LONG y, LONG layer, DWORD group)
{
    auto* sprite = new CSprite;
    sprite->SetMemDIB(bitmap);
    sprite->AddRef();
    return AddVisualObject(sprite, x, y, layer, group);
}

// Fills the new window in a fixed order: the base class makes the controls, then come pictures,
// button states, captions, the small map and the prompt. The later steps look up controls and
// groups that the earlier ones made, so they can't be moved up freely.
int CVornMainDlg::CreateControls()
{
    CVornDlg::CreateControls();
    CGameConfig& config = GetGameConfig();
    // The tip panel in use until now is remembered, so that OnDestroy can put it back.
    m_previousTipPanel = SetMapObjectTipPanel(this);
    // The log and mission lines slide with the log area.
    for (int i = 0; i < kLogLineCount; ++i)
        if (CVisualObject* line = GetControlObject(kFirstLogLine + i))
            line->m_dwFlags |= kPanelGroupLogArea;
    for (int i = 0; i < kMissionLineCount; ++i)
        if (CVisualObject* line = GetControlObject(kFirstMissionLine + i))
            line->m_dwFlags |= kPanelGroupLogArea;

    AddPicture(kFrameLeftPicture, kFrameLeftAt.x, kFrameLeftAt.y, kFrameLayer, kPanelGroupFrame);
    AddPicture(kFrameRightPicture, kFrameRightAt.x, kFrameRightAt.y, kFrameLayer, kPanelGroupFrame);
    AddPicture(kObjectPanelPicture, kObjectPanelAt.x, kObjectPanelAt.y, kFrameLayer, kPanelGroupObjectPanel);
    AddPicture(kFirstSeasonPicture, kSeasonAt.x, kSeasonAt.y, kSeasonLayer, kPanelGroupSeason);
    AddPicture(kExecutionPicture, kExecutionAt.x, kExecutionAt.y, kPanelLayer, kPanelGroupExecution);
    // This picture carries two group bits. It slides with the log area, it is shown or hidden by
    // the report setting, and SetExecutionMode measures the slide from it.
    AddPicture(kLogAreaPicture, kLogAreaAt.x, kLogAreaAt.y, kPanelLayer, kPanelGroupLogArea | kPanelGroupLogPictures);
    AddPicture(kMissionAreaPicture, kMissionAreaAt.x, kMissionAreaAt.y, kPanelLayer, kPanelGroupLogArea);
    AddPicture(kForceInfoPicture, kForceInfoAt.x, kForceInfoAt.y, kPanelLayer, kPanelGroupForceInfo);
    // The same picture at the same place as the right frame, one layer higher. It stays hidden
    // until SetFaceHidden lays it over the panel.
    if (CVisualObject* face
        = AddPicture(kFrameRightPicture, kFrameRightAt.x, kFrameRightAt.y, kPanelLayer, kPanelGroupFace))
        SetVisualObjectShown(face, FALSE);
    // The list's scroll parts: the track and the plate that shows the top
    // row, two base plates; the plain picture stands in their place.
    auto* track = new CVornBasePlate;
    track->CreateStyled(kPlateWidth, kTrackLength, 0);
    track->AddRef();
    AddVisualObject(track, kTrackX, kTrackTop, kPanelLayer, kPanelGroupScrollParts);
    m_trackPlate = new CVornBasePlate;
    m_trackPlate->CreateStyled(kPlateWidth, m_plateHeight, 1);
    m_trackPlate->AddRef();
    // The plate goes one layer above the track. Its object is kept apart from the sprite, because
    // position and depth belong to the object while the size belongs to the sprite.
    m_plateObject = AddVisualObject(m_trackPlate, kTrackX, kTrackTop, kSeasonLayer, kPanelGroupScrollParts);
    AddPicture(kPlainListPicture, kPlainListAt.x, kPlainListAt.y, kPanelLayer, kPanelGroupPlainList);

    // Buttons: pictures and their first states.
    static constexpr PictureId kButtonPictures[kButtonCount]
        = {6049, 6048, 6050, 6047, 6043, 6061, 6061, 6062, 6044, 6045, 6046, 1158, 1159, 1157};
    // The picture table runs in the order of the button ids, the same offset that
    // GetControlPicture uses; a new button needs its entry at the matching place.
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[i].SetPicture(kButtonPictures[i]);
    m_scrollButtons[0].SetPicture(kScrollUpPicture);
    m_scrollButtons[1].SetPicture(kScrollDownPicture);
    UncheckControl(kPauseButton);
    // The button's sense is the reverse of the view's value: checked means borders shown, hidden
    // value 0. Without a view the button starts checked.
    const int borders = m_view ? m_view->GetBordersHidden() : 0;
    if (borders == 0)
        CheckControl(kBordersButton);
    else
        UncheckControl(kBordersButton);
    CheckControl(m_rankingMode ? kRankingOnButton : kRankingOffButton);
    // A stored page of 0 to 2 is taken up again. With another value the facilities are listed, but
    // no page button is checked.
    switch (config.GetJumpList()) {
    case 0:
    case 1:
    case 2:
        m_page = kPageFacilities + config.GetJumpList();
        CheckControl(kFacilityPageButton + config.GetJumpList());
        break;
    default:
        m_page = kPageFacilities;
        for (int id = kFacilityPageButton; id <= kUnitPageButton; ++id)
            UncheckControl(id);
        break;
    }
    for (int layer = 0; layer < 3; ++layer)
        if (config.GetFlagData() & kLayerFlags[layer])
            CheckControl(kSmallMapLayerButton + layer);
        else
            UncheckControl(kSmallMapLayerButton + layer);

    // The captions of the force info.
    if (CForceData* probe = GetForceByIndex(0)) {
        // The captions are read from a force record, and the first one serves for them all. They
        // go to the labels at 1, 3 and 5 after the ruler label; the values at 2, 4 and 6 are
        // filled by ShowForceInfo.
        CString caption;
        for (int i = 0; i < 3; ++i) {
            probe->GetParamLabel(kForceInfoParams[i], caption);
            SetLabelText(kRulerLabel + 1 + 2 * i, caption, kAlignTextLeft);
        }
    }
    for (CVornText& label : m_labels)
        label.SetTextColor(7);
    // Draws the date and empties the force info. The small map doesn't exist yet, so this call
    // leaves the ranking mode alone.
    SetPanelForce(nullptr);
    // An empty gauge, 0 of 1, which also leaves the pause button disabled.
    SetPeriodGauge(0, 1);
    BuildOverviewMap();
    // The frame must exist before ShowInfoBox runs, since that call hides it together with the
    // info labels.
    m_infoFrame = AddPicture(kInfoFramePicture, kInfoFrameAt.x, kInfoFrameAt.y, kPanelLayer, 0);
    ShowInfoBox(FALSE);

    // The small map, hidden, around the square at the view's centre.
    CSquareData* focus = m_view ? m_view->GetSquareAtViewPoint(POINT {512, 384}) : nullptr;
    const DWORD flags = config.GetFlagData();
    // The last three arguments take the layers in the order 2, 0, 1, not in the order of the
    // buttons. Sorting them would start the map with the wrong layers.
    m_smallMap.reset(GetMapScenes().CreateMainScreenSmallMap(*this, kSmallMapAt.x, kSmallMapAt.y, kPanelLayer, focus,
        FALSE, FALSE, (flags & kLayerFlags[2]) != 0, (flags & kLayerFlags[0]) != 0, (flags & kLayerFlags[1]) != 0));
    // The layer buttons belong to the small map, which starts hidden, so they are hidden and
    // disabled as well.
    for (int layer = 0; layer < 3; ++layer) {
        HideControl(kSmallMapLayerButton + layer);
        EnableControl(kSmallMapLayerButton + layer, FALSE);
    }
    // The first 17 labels are in use; the spare ones after them are hidden.
    for (int id = kFirstLabel + 17; id < kFirstLabel + kLabelCount; ++id)
        HideControl(id);
    ClearMissions();
    // Goes to the opposite of the stored mode at once, without a slide. The call also clears the
    // log and brings the groups and the log area in line with the new mode.
    SetExecutionMode(!m_executionMode, FALSE);
    CreatePromptPanel();
    // Set only when the parts above are in place, and cleared again in OnDestroy.
    m_created = TRUE;
    RefreshList();
    return 1;
}

// The panel deletes itself, so it must have been made with new, and nobody may use the pointer
// after this call.
void CVornMainDlg::Destroy()
{
    if (m_hWnd)
        DestroyWindow();
    delete this;
}

void CVornMainDlg::OnDestroy()
{
    // Puts the earlier tip panel back only if this panel is still the current one; one installed
    // later must stay.
    if (GetMapObjectTipPanel() == this)
        SetMapObjectTipPanel(m_previousTipPanel);
    // The small map draws into this panel, so it goes before the base class tears the panel down.
    m_smallMap.reset();
    m_created = FALSE;
    CVornDlg::OnDestroy();
}

// --- groups ----------------------------------------------------------------------------------

CVisualObject* CVornMainDlg::FirstOfGroup(DWORD group)
{
    // The group is a bit mask, and an object matches when it shares at least one bit. The search
    // covers m_objectList only, which still holds pictures hidden by a negative depth but not the
    // hidden controls.
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        if (object->m_dwFlags & group)
            return object;
    }
    return nullptr;
}

// Hidden controls sit in a list of their own, so both lists are counted.
int CVornMainDlg::CountGroup(DWORD group)
{
    int count = 0;
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;)
        if (static_cast<CVisualObject*>(m_objectList.GetNext(pos))->m_dwFlags & group)
            ++count;
    for (POSITION pos = m_hiddenControls.GetHeadPosition(); pos;)
        if (static_cast<CVisualObject*>(m_hiddenControls.GetNext(pos))->m_dwFlags & group)
            ++count;
    return count;
}

// Shows or hides the objects of a group that are in m_objectList. Controls hidden through
// HideControl are in the other list and aren't brought back by this.
void CVornMainDlg::ShowGroup(DWORD group, BOOL show)
{
    LockUpdate();
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        // Skips objects outside the group and those already in the wanted state; a depth of 0 or
        // more counts as shown.
        if (!(object->m_dwFlags & group) || (object->m_z >= 0) == static_cast<bool>(show))
            continue;
        // Invalidated before and after the change: the first call covers the area while the object
        // is still shown, the second once it has appeared.
        object->Invalidate();
        SetVisualObjectShown(object, show);
        object->Invalidate();
    }
    UnlockUpdate();
}

void CVornMainDlg::RemoveGroup(DWORD group)
{
    LockUpdate();
    // The matching objects are collected first and removed in a second walk, because removing them
    // during the first one would disturb the list being walked.
    CObList doomed;
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        if (object->m_dwFlags & group)
            doomed.AddTail(object);
    }
    for (POSITION pos = doomed.GetHeadPosition(); pos;)
        m_objectList.Remove(static_cast<CVisualObject*>(doomed.GetNext(pos)), TRUE);
    UnlockUpdate();
}

// Moves hidden controls along with the visible ones. Otherwise a log line hidden during a slide
// would come back at its old place, away from the log area.
void CVornMainDlg::MoveGroup(DWORD group, LONG dx, LONG dy)
{
    LockUpdate();
    for (CObList* list : {static_cast<CObList*>(&m_objectList), &m_hiddenControls})
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* object = static_cast<CVisualObject*>(list->GetNext(pos));
            if (object->m_dwFlags & group)
                object->SetPos(object->m_x + dx, object->m_y + dy);
        }
    UnlockUpdate();
}

void CVornMainDlg::SetControlShown(int id, BOOL show)
{
    if (show)
        ShowControl(id);
    else
        HideControl(id);
}

void CVornMainDlg::SetLabelText(int id, LPCSTR text, int alignment)
{
    if (id < kFirstLabel || id >= kFirstLabel + kLabelCount)
        return;
    LockUpdate();
    CVisualObject* object = GetControlObject(id);
    if (object)
        object->Invalidate();
    // The text is kept here as well as in the picture, because GetShownText answers from these
    // copies. Null is stored as an empty text.
    m_labelTexts[static_cast<size_t>(id - kFirstLabel)] = text ? text : "";
    Label(id).ChangeText(text ? text : "", alignment);
    if (object)
        object->Invalidate();
    UnlockUpdate();
}

// Gives the stored text of a label, log line, mission line or list row. It returns a reference, so
// the empty text for other ids is a static that outlives the call.
const CString& CVornMainDlg::GetShownText(int id) const
{
    static const CString none;
    if (id >= kFirstLabel && id < kFirstLabel + kLabelCount)
        return m_labelTexts[static_cast<size_t>(id - kFirstLabel)];
    if (id >= kFirstLogLine && id < kFirstLogLine + kLogLineCount)
        return m_logTexts[static_cast<size_t>(id - kFirstLogLine)];
    if (id >= kFirstMissionLine && id < kFirstMissionLine + kMissionLineCount)
        return m_missionTexts[static_cast<size_t>(id - kFirstMissionLine)];
    if (id >= kListHead && id < kFirstListRow + kListRowCount)
        return m_rowTexts[static_cast<size_t>(id - kListHead)];
    return none;
}

// --- commands --------------------------------------------------------------------------------

void CVornMainDlg::SendTaskCommand(UINT command)
{
    // With no document, or one of another class, the command is dropped silently.
    if (auto* document = DynamicDowncast<CVornDoc>(m_pDoc))
        document->SendTaskCommand(command);
}

void CVornMainDlg::PlayPanelEffect(int effect)
{
    GetDialogSound().PlayEffectOnSpareChannel(effect);
}

// Handles the panel's own ids and passes the rest on to the map view. It returns TRUE in each
// case, even when nothing was done.
BOOL CVornMainDlg::OnCommand(WPARAM wParam, LPARAM)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    CGameConfig& config = GetGameConfig();
    switch (id) {
    case kListButton:
        SendTaskCommand(kCommandList);
        return TRUE;
    case kMainButton:
        // The main button has two meanings: with a valid force it sends the main command, without
        // one it opens the function menu.
        if (IsGameObjectValid(m_force))
            SendTaskCommand(kCommandMain);
        else
            RunFunctionMenu();
        return TRUE;
    case kHelpButton:
        SendTaskCommand(kCommandHelp);
        return TRUE;
    case kPauseButton:
        // The hold follows the toggle's checked state, the same state RunFunctionMenu goes back to
        // after its menu.
        if (m_view)
            m_view->SetQueueHold(IsControlChecked(kPauseButton));
        return TRUE;
    case kBordersButton:
        if (m_view) {
            const int hidden = m_view->GetBordersHidden();
            // Swaps 0 and 1 and hands any other value back unchanged, so a special state of the
            // view survives a press.
            m_view->SetBordersHidden(hidden == 0 ? TRUE : hidden == 1 ? FALSE : hidden);
        }
        return TRUE;
    case kRankingOffButton:
        SendTaskCommand(kCommandRankingOff);
        return TRUE;
    case kRankingOnButton:
        SendTaskCommand(kCommandRankingOn);
        return TRUE;
    case kEndTurnButton:
        SendTaskCommand(kCommandEndTurn);
        return TRUE;
    case kFacilityPageButton:
    case kOfficerPageButton:
    case kUnitPageButton:
        m_page = kPageFacilities + (id - kFacilityPageButton);
        // Storing the page offset lets CreateControls open the same page the next time.
        config.SetJumpList(id - kFacilityPageButton);
        RefreshList();
        return TRUE;
    case kSmallMapLayerButton:
    case kSmallMapLayerButton + 1:
    case kSmallMapLayerButton + 2: {
        const int layer = id - kSmallMapLayerButton;
        const BOOL on = IsControlChecked(id);
        // Without a small map the choice still reaches the settings below, and the next map is
        // made with it.
        if (m_smallMap) {
            if (layer == 0)
                m_smallMap->SetLayerShown(on);
            else if (layer == 1)
                m_smallMap->SetCitiesShown(on);
            else
                m_smallMap->SetUnitsShown(on);
        }
        config.SetFlagDataBits(kLayerFlags[layer], on);
        return TRUE;
    }
    case kScrollUpButton:
        SetTopRow(GetTopRow() - 1);
        return TRUE;
    case kScrollDownButton:
        SetTopRow(GetTopRow() + 1);
        return TRUE;
    case kListHead:
        CenterOnListHead();
        return TRUE;
    default:
        break;
    }
    if (id >= kFirstLogLine && id < kFirstLogLine + kLogLineCount) {
        const POINT square = m_logSquares[static_cast<size_t>(id - kFirstLogLine)];
        // A log line leads to its square only in execution mode and only if it has one; a press is
        // otherwise taken and ignored.
        if (m_executionMode && m_view && square.x >= 0)
            m_view->CenterOnSquare(CSquarePos(square.x, square.y), TRUE, TRUE);
        return TRUE;
    }
    if (id >= kFirstMissionLine && id < kFirstMissionLine + kMissionLineCount) {
        // A copy, because MapPointToSquare converts it in place. Missions store map points while
        // log lines store squares, so only this branch converts.
        POINT position = m_missionSquares[static_cast<size_t>(id - kFirstMissionLine)];
        if (m_executionMode && m_view && position.x >= 0) {
            MapPointToSquare(position);
            m_view->CenterOnSquare(CSquarePos(position.x, position.y), TRUE, TRUE);
        }
        return TRUE;
    }
    if (id >= kFirstListRow && id < kFirstListRow + kListRowCount) {
        CenterOnListRow(id - kFirstListRow);
        return TRUE;
    }
    // Ids that match nothing above go to the view's window unchanged, except in ranking mode,
    // where they are dropped.
    if (!m_rankingMode && m_view)
        if (HWND window = m_view->GetViewWindow())
            ::SendMessage(window, WM_COMMAND, wParam, 0);
    return TRUE;
}

// --- date and period -------------------------------------------------------------------------

void CVornMainDlg::SetDate(DWORD date, BOOL redraw)
{
    // The date is stored even when nothing is redrawn, so a later DrawDate shows it.
    m_date = date;
    if (!redraw || !m_hWnd)
        return;
    LockUpdate();
    // Also clears the panel's force, which closes the object panel. The new date is drawn on the
    // way, since SetPanelForce calls DrawDate.
    SetPanelForce(nullptr);
    RefreshList();
    UnlockUpdate();
}

void CVornMainDlg::DrawDate()
{
    if (!m_hWnd)
        return;
    // Undoes the packing of the constructor: 0x00C8030B gives year 200, month 3 and day 11, and
    // day 11 falls in the middle period.
    const int year = static_cast<int>(m_date >> 16);
    const int month = static_cast<int>((m_date >> 8) & 0xFF);
    const int day = static_cast<int>(m_date & 0xFF);
    LockUpdate();
    SetYearText(year);
    CString text;
    text.Format("%2d%s", month, "月");
    SetLabelText(kMonthLabel, text, kAlignTextCentre);
    SetLabelText(kPeriodLabel, PeriodText(day), kAlignTextCentre);

    const int season = MonthOfYearToSeason(month);
    // The season indexes the outline table of four colours, so a value outside 0..3 leaves the
    // picture and the name as they are.
    if (season >= 0 && season < 4) {
        for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
            auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
            if (!(object->m_dwFlags & kPanelGroupSeason) || !object->GetSprite())
                continue;
            object->Invalidate();
            // The four season pictures must follow one another, starting at kFirstSeasonPicture.
            // The object stays and only its sprite's picture changes.
            object->GetSprite()->SetPicture(kFirstSeasonPicture + static_cast<PictureId>(season));
            object->Invalidate();
        }
        Label(kSeasonLabel).SetOutlineColor(kSeasonOutline[season]);
        SetLabelText(kSeasonLabel, GetGameProgress().GetSeasonName(season), kAlignTextCentre);
    }
    UnlockUpdate();
}

void CVornMainDlg::SetYearText(int year)
{
    CString text;
    const int shown = HardShownYear(year);
    // A negative year is written with a prefix and its positive size: -5 becomes 前5年, while 200
    // becomes 200年.
    if (shown < 0)
        text.Format("%s%d%s", "前", -shown, "年");
    else
        text.Format("%3d%s", shown, "年");
    SetLabelText(kYearLabel, text, kAlignTextCentre);
}

void MainPanelYearText()
{
    // Does nothing when the current main panel is missing or of another class. It prints the
    // game's current year, not the one stored in m_date.
    if (auto* panel = dynamic_cast<CVornMainDlg*>(GetMainPanel()))
        panel->SetYearText(GetCurrentYear());
}

// Draws the gauge as a new bitmap showing value out of maximum, and sets whether the pause button
// can be pressed. The old gauge object is replaced as a whole.
void CVornMainDlg::SetPeriodGauge(int value, int maximum)
{
    // A maximum of at least 1 keeps the division below from dividing by zero, and a value above it
    // counts as full.
    maximum = std::max(maximum, 1);
    value = std::min(value, maximum);
    SIZE size {};
    if (m_hWnd && GetPictureSize(kGaugePicture, &size)) {
        CMemDIB* bitmap = NewPartsBitmap(static_cast<int>(size.cx), static_cast<int>(size.cy));
        if (bitmap) {
            // With a picture 120 wide, 3 of 10 shows 120 * 3 / 10 = 36 columns. A value of 0 or
            // less draws nothing and leaves the bitmap as it was made.
            const int shown = value < maximum ? static_cast<int>(size.cx * value / maximum) : static_cast<int>(size.cx);
            if (shown > 0)
                DrawPicturePart(bitmap, kGaugePicture, 0, 0, shown, static_cast<int>(size.cy));
            CopyPicturePalette(kGaugePicture, bitmap);
            LockUpdate();
            if (m_gauge)
                m_objectList.Remove(m_gauge, TRUE);
            m_gauge = AddBitmap(bitmap, kGaugeAt.x, kGaugeAt.y, kSeasonLayer, kPanelGroupExecution);
            // A new object starts out shown, so outside execution mode it has to be hidden like
            // the rest of its group.
            if (m_gauge && !m_executionMode)
                SetVisualObjectShown(m_gauge, FALSE);
            UnlockUpdate();
        }
    }
    // Pausing is possible only strictly inside a period: at 0 and at the maximum the button is
    // off, and so it is outside execution mode.
    if (m_hWnd)
        EnableControl(kPauseButton, m_executionMode && value > 0 && value < maximum);
}

// --- layouts ---------------------------------------------------------------------------------

BOOL CVornMainDlg::SetExecutionMode(BOOL on, BOOL animated)
{
    // The earlier mode is what the caller gets back, on each path. Without a window only the mode
    // and the cleared slide remainder are stored.
    const BOOL previous = m_executionMode;
    m_executionMode = on ? TRUE : FALSE;
    m_slideRemainder = 0;
    if (!m_hWnd)
        return previous;
    LockUpdate();
    ClearLog();
    ClearMissions();
    SetPeriodGauge(0, 1);
    SetControlShown(kPauseButton, m_executionMode);
    ShowGroup(kPanelGroupExecution, m_executionMode);
    // With the object panel closed, the main button depends on the mode alone. With it open,
    // SlideObjectPanel has already enabled the button and it is left so.
    if (!m_objectPanelOpen)
        EnableControl(kMainButton, m_executionMode);
    ShowGroup(kPanelGroupLogPictures, GetGameConfig().GetGameReport() != 0);
    UnlockUpdate();

    CVisualObject* first = FirstOfGroup(kPanelGroupLogPictures);
    const LONG target = m_executionMode ? kLogAreaAt.y : kLogAreaAt.y + kLogTravel;
    // The distance is measured from where the log picture stands now, so a repeated call moves
    // nothing. Without such a picture the offset is 0 and there is no slide.
    const LONG offset = first ? target - first->m_y : 0;
    if (offset == 0)
        return previous;
    if (!animated) {
        // The whole offset in one move, including its sign, where the animated way takes its
        // direction from the mode.
        MoveGroup(kPanelGroupLogArea, 0, offset);
        return previous;
    }
    m_slideClock = GetMotionClock();
    m_slideRemainder = static_cast<int>(std::labs(offset));
    // The slide runs in this loop and the method returns only when it has ended; m_busy marks the
    // panel for that time.
    m_busy = TRUE;
    while (StepLogSlide())
        Sleep(1);
    m_busy = FALSE;
    return previous;
}

// Moves the log area by the part of the way that belongs to the time gone by, and returns TRUE
// while some of it is left. SetExecutionMode sets the clock and the remainder before the first
// call.
BOOL CVornMainDlg::StepLogSlide()
{
    CVisualObject* first = FirstOfGroup(kPanelGroupLogPictures);
    if (!first)
        m_slideRemainder = 0;
    if (m_slideRemainder <= 0)
        return FALSE;
    const DWORD elapsed = ClockElapsedSince(m_slideClock);
    // Less than 100 ms since the last step: nothing moves yet, but the slide goes on.
    if (elapsed <= 99)
        return TRUE;
    // The speed is the full travel in 500 ms, so 125 ms move a quarter of it. The cap at the
    // remainder makes the slide end exactly on its target.
    const int step = static_cast<int>(
        std::min<DWORD>(elapsed * static_cast<DWORD>(kLogTravel) / 500, static_cast<DWORD>(m_slideRemainder)));
    // Up when going into execution mode, down when leaving it; the remainder itself has no sign.
    MoveGroup(kPanelGroupLogArea, 0, m_executionMode ? -step : step);
    m_slideRemainder -= step;
    m_slideClock = GetMotionClock();
    return m_slideRemainder > 0;
}

// Moves the panel picture and its buttons by the same dx. The buttons are taken as one run of ids
// from kRankingOffButton to kUnitPageButton, so an id placed between them would move too.
void CVornMainDlg::MoveObjectPanel(LONG dx)
{
    LockUpdate();
    if (CVisualObject* panel = FirstOfGroup(kPanelGroupObjectPanel))
        panel->SetPos(panel->m_x + dx, panel->m_y);
    for (int id = kRankingOffButton; id <= kUnitPageButton; ++id)
        if (CVisualObject* object = GetControlObject(id))
            object->SetPos(object->m_x + dx, object->m_y);
    UnlockUpdate();
}

// Opens or closes the object panel and returns the state before the call. The buttons for the new
// state are switched in two halves, one before the slide and one after it, and the method returns
// only when the panel has arrived.
BOOL CVornMainDlg::SlideObjectPanel(BOOL open, BOOL animated)
{
    const BOOL current = m_objectPanelOpen;
    // Opening is refused without a valid force and in ranking mode; closing is possible in both
    // cases.
    if (open && (!IsGameObjectValid(m_force) || m_rankingMode))
        return current;
    if (static_cast<bool>(open) == static_cast<bool>(current) || !m_hWnd)
        return current;
    if (open) {
        for (int id = kRankingOffButton; id <= kUnitPageButton; ++id)
            EnableControl(id, TRUE);
    } else {
        // On closing, the list is refreshed while m_objectPanelOpen still says open; on opening it
        // is refreshed after the field has changed.
        RefreshList();
        for (int id = kListButton; id <= kHelpButton; ++id)
            EnableControl(id, FALSE);
    }
    CVisualObject* panel = FirstOfGroup(kPanelGroupObjectPanel);
    LONG remaining = 0;
    if (panel) {
        // Closed means kObjectPanelTravel to the right of the open place. The distance comes from
        // the panel's present x, and without a panel picture it stays 0.
        const LONG target = open ? kObjectPanelAt.x : kObjectPanelAt.x + kObjectPanelTravel;
        remaining = target - panel->m_x;
    }
    const LONG direction = remaining < 0 ? -1 : 1;
    remaining = std::labs(remaining);
    DWORD clock = GetMotionClock();
    // Without animation the first step counts 200 ms as gone: the whole way.
    DWORD elapsed = animated ? 0 : 200;
    m_busy = TRUE;
    while (remaining > 0) {
        if (animated) {
            elapsed = ClockElapsedSince(clock);
            // Steps are at least 100 ms apart; the short sleep keeps the wait from using the
            // processor fully.
            if (elapsed < 100) {
                Sleep(1);
                continue;
            }
        }
        // The full travel takes 200 ms, so a step after 100 ms covers half of it. The cap at the
        // remaining distance stops the panel exactly on its target.
        const LONG step
            = std::min(static_cast<LONG>(elapsed * static_cast<DWORD>(kObjectPanelTravel) / 200), remaining);
        MoveObjectPanel(direction * step);
        remaining -= step;
        clock = GetMotionClock();
    }
    m_busy = FALSE;
    // Set only after the slide, so code that runs during it still sees the old state.
    m_objectPanelOpen = open ? TRUE : FALSE;
    if (open) {
        RefreshList();
        for (int id = kListButton; id <= kHelpButton; ++id)
            EnableControl(id, TRUE);
    } else {
        for (int id = kRankingOffButton; id <= kUnitPageButton; ++id)
            EnableControl(id, FALSE);
    }
    return current;
}

// --- the panel force -------------------------------------------------------------------------

void CVornMainDlg::SetPanelForce(CForceData* force)
{
    // The pointer is only stored, and null is allowed. Validity is tested again at each use,
    // because the field alone doesn't tell whether the force still counts.
    m_force = force;
    const bool valid = IsGameObjectValid(m_force);
    if (m_smallMap) {
        if (valid)
            m_smallMap->Refresh(0x7FFFFFFF);
        else
            SetRankingMode(FALSE);
    }
    if (!m_hWnd)
        return;
    LockUpdate();
    DrawDate();
    ShowForceInfo();
    UnlockUpdate();
    // The lists of another force start at their first row again.
    std::fill(std::begin(m_topRow), std::end(m_topRow), 0);
    // Opens the object panel for a valid force and closes it otherwise. When it already stands
    // right, the call returns at once.
    SlideObjectPanel(valid, TRUE);
    // A valid force means commands can be given, so the log area goes down at once instead of
    // sliding.
    if (valid)
        SetExecutionMode(FALSE, FALSE);
}

void CVornMainDlg::ShowForceInfo()
{
    if (!m_hWnd)
        return;
    LockUpdate();
    if (IsGameObjectValid(m_force)) {
        ShowGroup(kPanelGroupForceInfo, TRUE);
        CString text;
        text.Format("%s", static_cast<LPCSTR>(m_force->GetRulerName()));
        SetLabelText(kRulerLabel, text, kAlignTextLeft);
        for (int i = 0; i < 3; ++i) {
            m_force->GetParamText(kForceInfoParams[i], text);
            // The values stand at 2, 4 and 6 after the ruler label, between the captions that
            // CreateControls wrote.
            SetLabelText(kRulerLabel + 2 + 2 * i, text, kAlignTextRight);
        }
        for (int id = kRulerLabel; id <= kLastForceLabel; ++id)
            ShowControl(id);
    } else {
        // Empties offsets 0, 2, 4 and 6: the ruler and the three values. The captions at 1, 3 and
        // 5 keep their text, because they are written only once.
        for (int i = 0; i < 4; ++i)
            SetLabelText(kRulerLabel + 2 * i, "", kAlignTextLeft);
        for (int id = kRulerLabel; id <= kLastForceLabel; ++id)
            HideControl(id);
        ShowGroup(kPanelGroupForceInfo, FALSE);
    }
    UnlockUpdate();
}

// Shows or hides the info labels and their frame, and returns the earlier state so that a caller
// can restore it.
BOOL CVornMainDlg::ShowInfoBox(BOOL show)
{
    const BOOL previous = m_infoBox;
    m_infoBox = show ? TRUE : FALSE;
    if (!m_hWnd)
        return previous;
    LockUpdate();
    for (int i = 0; i < kInfoLabelCount; ++i)
        SetControlShown(kFirstInfoLabel + i, m_infoBox);
    // The frame may be missing, and it is redrawn only when its state really changes.
    if (m_infoFrame && (m_infoFrame->m_z >= 0) != static_cast<bool>(m_infoBox)) {
        m_infoFrame->Invalidate();
        SetVisualObjectShown(m_infoFrame, m_infoBox);
        m_infoFrame->Invalidate();
    }
    UnlockUpdate();
    return previous;
}

void CVornMainDlg::ShowRegion(CChiikiBuildingData* facility)
{
    if (!m_hWnd)
        return;
    LockUpdate();
    CString caption, value;
    for (int i = 0; i < 3; ++i) {
        // Emptied on each turn, so an invalid facility clears the captions and values instead of
        // leaving those of the last region.
        caption.Empty();
        value.Empty();
        if (IsGameObjectValid(facility)) {
            facility->GetParamLabel(kRegionParams[i], caption);
            facility->GetParamText(kRegionParams[i], value);
        }
        SetLabelText(kFirstInfoLabel + 2 * i, caption, kAlignTextLeft);
        SetLabelText(kFirstInfoLabel + 2 * i + 1, value, kAlignTextLeft);
    }
    UnlockUpdate();
}

// Covers the panel's face or uncovers it again. Uncovering restores each part only as far as the
// force and the object panel allow, not simply everything that was hidden.
void CVornMainDlg::SetFaceHidden(BOOL hide)
{
    if (!m_hWnd)
        return;
    LockUpdate();
    ShowGroup(kPanelGroupFrame | kPanelGroupSeason | kPanelGroupForceInfo, !hide);
    ShowGroup(kPanelGroupFace, hide);
    // The date labels come before the ruler label and return in any case; the force labels return
    // only with a valid force.
    for (int id = kYearLabel; id <= kLastForceLabel; ++id)
        SetControlShown(id, !hide && (id < kRulerLabel || IsGameObjectValid(m_force)));
    // These three buttons come back only if the object panel is open, as SlideObjectPanel would
    // leave them.
    for (int id : {kListButton, kMainButton, kHelpButton})
        EnableControl(id, !hide && m_objectPanelOpen);
    // The group call above has shown the force picture too, so without a valid force it is hidden
    // again.
    if (!hide && !IsGameObjectValid(m_force))
        ShowGroup(kPanelGroupForceInfo, FALSE);
    EnableControl(kBordersButton, !hide);
    UnlockUpdate();
}

// --- hints and the prompt ----------------------------------------------------------------------

void CVornMainDlg::ShowHint(LPCSTR text, BOOL style)
{
    // The explanation item is made at the first hint. Before the window exists a hint is dropped,
    // because the item couldn't be added.
    if (!m_explanation) {
        if (!m_hWnd)
            return;
        m_explanation = new CVornExplanationItem;
        m_explanation->AddRef();
        m_explanationObject = AddVisualObject(m_explanation, kExplanationAt.x, kExplanationAt.y, kExplanationLayer, 0);
        if (!m_explanationObject) {
            // The sprite pointer goes back to null, so the next hint tries again instead of using
            // an object that was never added.
            m_explanation = nullptr;
            return;
        }
        SetVisualObjectShown(m_explanationObject, FALSE);
    }
    LockUpdate();
    m_explanationObject->Invalidate();
    if (text && *text) {
        m_explanation->SetText(text);
        // The style chooses between the highlighted form and the plain hint form of the same text.
        if (style)
            m_explanation->Highlight();
        else
            m_explanation->SetHintText(text, FALSE);
        SetVisualObjectShown(m_explanationObject, TRUE);
    } else {
        SetVisualObjectShown(m_explanationObject, FALSE);
    }
    m_explanationObject->Invalidate();
    UnlockUpdate();
}

// Stores the hint that remains when no button hint is shown, and shows it at once. Null or an
// empty text hides the item.
void CVornMainDlg::SetStandingHint(LPCSTR text)
{
    m_standingHint = text ? text : "";
    ShowHint(m_standingHint, TRUE);
}

// Shows a button's hint for now. An empty text brings the standing hint back, so leaving a button
// doesn't wipe it.
void CVornMainDlg::ShowButtonHint(LPCSTR text, BOOL style)
{
    if (text && *text)
        ShowHint(text, style);
    else
        ShowHint(m_standingHint, TRUE);
}

void CVornMainDlg::CreatePromptPanel()
{
    m_promptPicture = AddPicture(kPromptPicture, kPromptAt.x, kPromptAt.y, kPromptLayer, 0);
    m_promptText = new CVornText;
    m_promptText->SetText("", kPromptTextSize.cx, kPromptTextSize.cy, 7, kLabelFont, kAlignTextLeft);
    m_promptText->AddRef();
    // The text lies one layer above its picture, or the picture could cover it.
    m_promptTextObject = AddVisualObject(
        m_promptText, kPromptAt.x + kPromptTextOffset.x, kPromptAt.y + kPromptTextOffset.y, kPromptLayer + 1, 0);
    // The panel starts without a prompt; this call hides both parts.
    SetPromptText(nullptr);
}

void CVornMainDlg::SetPromptText(LPCSTR text)
{
    // Before CreatePromptPanel has run there is nothing to show, and the text isn't kept either.
    if (!m_promptTextObject)
        return;
    const BOOL show = text && *text;
    m_promptLine = show ? text : "";
    LockUpdate();
    m_promptTextObject->Invalidate();
    m_promptText->ChangeText(show ? text : "", kAlignTextLeft);
    // The picture may be missing while the text exists, so each part is tested by itself and
    // changed only when its state differs.
    for (CVisualObject* object : {m_promptPicture, m_promptTextObject})
        if (object && (object->m_z >= 0) != static_cast<bool>(show)) {
            object->Invalidate();
            SetVisualObjectShown(object, show);
        }
    m_promptTextObject->Invalidate();
    UnlockUpdate();
}

void CVornMainDlg::MovePromptPanel(int x, int y)
{
    LockUpdate();
    if (m_promptPicture)
        m_promptPicture->SetPos(x, y);
    // The text keeps its offset to the picture, the same one CreatePromptPanel used.
    if (m_promptTextObject)
        m_promptTextObject->SetPos(x + kPromptTextOffset.x, y + kPromptTextOffset.y);
    UnlockUpdate();
}

// --- hidden input ------------------------------------------------------------------------------

// Top right, bottom left, top right, bottom right.
const int CVornMainDlg::kTakeOverSequence[4] = {1, 2, 1, 3};

// Turns the hidden input on or off. Off also disarms both actions, and in both cases the stored
// quadrants go back to -1, so an earlier half-entered sequence can't carry over.
void CVornMainDlg::SetHiddenInput(BOOL on)
{
    m_hiddenInput = on ? TRUE : FALSE;
    if (!m_hiddenInput) {
        m_takeOverArmed = FALSE;
        m_quitArmed = FALSE;
    }
    std::fill(std::begin(m_quadrants), std::end(m_quadrants), -1);
    UpdateHiddenInputHint();
}

void CVornMainDlg::UpdateHiddenInputHint()
{
    if (!m_hiddenInput) {
        SetStandingHint(nullptr);
        return;
    }
    // An armed take-over comes before an armed quit; with neither, the general message 8420 is
    // shown.
    const DWORD message = m_takeOverArmed ? 8422 : m_quitArmed ? 8421 : 8420;
    SetStandingHint(GetMessageText(message));
}

// --- the function menu -----------------------------------------------------------------------

void CVornMainDlg::RunFunctionMenu()
{
    // The view's queue is held while the menu is open, whatever the pause button says.
    if (m_view)
        m_view->SetQueueHold(TRUE);
    ShowObjectTip(0, 0, nullptr, 24);
    m_busy = TRUE;
    CFunctionMenuDlg menu(kFunctionMenuAt, kFunctionMenu);
    const int result = menu.DoModal();
    m_busy = FALSE;
    if (result == static_cast<int>(kCommandQuit)) {
        // The standing hint is put back before the main window is told to exit.
        ShowHint(m_standingHint, TRUE);
        if (HWND frame = GetMainWindowHandle())
            ::SendMessage(frame, WM_COMMAND, kFrameExitCommand, 0);
    }
    // The hold returns to the state of the pause button and isn't simply released, so a game
    // paused before the menu stays paused.
    if (m_view && m_hWnd)
        m_view->SetQueueHold(IsControlChecked(kPauseButton));
}
