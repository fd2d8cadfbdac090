// The main in-game panel: the frame around the main map during play. It
// shows the date, the season and the progress of the ten-day period, the
// buttons that drive the player's turn, the overview map of the whole land
// with the city marks and the visible area, the panel force's information
// and a list of its facilities, officers or field units, the ten-line log
// and the mission lines of the execution phase, the force ranking with the
// small map, tips for the map object under the pointer, a prompt panel and
// the explanation line.
//
// The main map view makes the panel as a child window and keeps it for as
// long as play lasts; it is never run modally. Buttons send task commands
// through the document; mouse input the panel does not use goes on to the
// main map view's window, so that the panel's empty areas behave like the map.
//
// The panel alternates between two layouts: the command layout (the log area
// below the screen, the object panel open while a force is shown) and the
// execution layout (log and mission lines on screen, pause button active).
//
// The panel's pictures are visual objects of its own list, tagged with group
// flags so that a group can be shown, hidden or moved together. Positions
// not fixed by the panel's own geometry (the overview map, the small map, the
// sliding areas) are the artwork's; they are gathered in VornMainDlgLayout.h.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "map/view/MainmapPanel.h"
#include "platform/mfc/String.h"
#include "ui/dialog/BasePlate.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/MapObjectMenu.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/lists/UnitList.h"

class CChiikiBuildingData;
class CForceData;
class CForceList;
class CMemDIB;
class CMotionVO;
class CSquareData;
class CVisualObject;
class CVornDoc;
class CVornMapBuildingData;
class CVornMapUnitData;
class IPanelMapView;
class IPanelSmallMap;

// Group flags of the panel's visual objects.
enum MainPanelGroup : DWORD {
    kPanelGroupFrame = 1,
    kPanelGroupObjectPanel = 2,
    kPanelGroupScrollParts = 4,
    kPanelGroupPlainList = 8,
    kPanelGroupSeason = 16,
    kPanelGroupExecution = 32,
    kPanelGroupLogArea = 64,
    kPanelGroupLogPictures = 128,
    kPanelGroupForceInfo = 256,
    kPanelGroupRanking = 512,
    kPanelGroupTip = 1024,
    kPanelGroupCursorMarker = 2048,
    kPanelGroupFace = 4096,
};

class CVornMainDlg : public CVornDlg, public IMainmapPanel, public IMapObjectTipPanel {
    DECLARE_DYNAMIC(CVornMainDlg)
public:
    static constexpr int kTemplateId = 200;

    // Control ids.
    static constexpr int kListButton = 1000; // task command 11001
    static constexpr int kMainButton = 1001; // 11000, or the function menu
    static constexpr int kHelpButton = 1002; // 11002
    static constexpr int kPauseButton = 1003;
    static constexpr int kBordersButton = 1004;
    static constexpr int kRankingOffButton = 1005; // 11009
    static constexpr int kRankingOnButton = 1006; // 11010
    static constexpr int kEndTurnButton = 1007; // 11008
    static constexpr int kFacilityPageButton = 1008;
    static constexpr int kOfficerPageButton = 1009;
    static constexpr int kUnitPageButton = 1010;
    static constexpr int kSmallMapLayerButton = 1011; // 1011..1013: layers 1..3
    static constexpr int kButtonCount = 14; // 1000..1013
    static constexpr int kFirstLabel = 1100;
    static constexpr int kLabelCount = 21; // 1100..1120
    static constexpr int kYearLabel = 1100;
    static constexpr int kMonthLabel = 1101;
    static constexpr int kPeriodLabel = 1102;
    static constexpr int kSeasonLabel = 1103;
    static constexpr int kRulerLabel = 1104; // 1104..1110: the force info
    static constexpr int kLastForceLabel = 1110;
    static constexpr int kFirstInfoLabel = 1111; // 1111..1116: the info box
    static constexpr int kInfoLabelCount = 6;
    static constexpr int kFirstLogLine = 2000; // 2000..2009
    static constexpr int kLogLineCount = 10;
    static constexpr int kFirstMissionLine = 2025; // 2025..2029
    static constexpr int kMissionLineCount = 5;
    static constexpr int kScrollUpButton = 2300;
    static constexpr int kScrollDownButton = 2301;
    static constexpr int kListHead = 7401;
    static constexpr int kFirstListRow = 7402; // 7402..7414
    static constexpr int kListRowCount = 13;

    // Task commands of the buttons.
    static constexpr UINT kCommandMain = 11000;
    static constexpr UINT kCommandList = 11001;
    static constexpr UINT kCommandHelp = 11002;
    static constexpr UINT kCommandQuit = 11007;
    static constexpr UINT kCommandEndTurn = 11008;
    static constexpr UINT kCommandRankingOff = 11009;
    static constexpr UINT kCommandRankingOn = 11010;
    // The main frame's exit command.
    static constexpr UINT kFrameExitCommand = 57665;

    // List pages.
    static constexpr int kPageFacilities = 8;
    static constexpr int kPageOfficers = 9;
    static constexpr int kPageUnits = 10;

    // The overview map: 320 x 160 pixels at (643, 31).
    static constexpr RECT kOverviewRect {643, 31, 963, 191};
    static constexpr int kOverviewWidth = 320;
    static constexpr int kOverviewHeight = 160;
    static constexpr LONG kOverviewKey = 27;
    static constexpr LONG kViewFrameKey = 28;
    static constexpr LONG kViewFrameDepth = 130001;
    static constexpr LONG kMarkerDepth = 10000;
    // The small map beside the ranking: 800 x 400 pixels at (40, 71).
    static constexpr POINT kSmallMapAt {40, 71};
    static constexpr SIZE kSmallMapSize {800, 400};
    // Tips stay inside this part of the screen.
    static constexpr SIZE kTipArea {1024, 736};
    // The list's scroll track.
    static constexpr int kTrackLength = 252;
    static constexpr int kPlateWidth = 12;
    static constexpr int kMinimumPlateHeight = 16;

    // Hints of the buttons 1000..1013.
    static const int kButtonHints[kButtonCount];

    // The panel drives the view through its answer (null: no view). The
    // date comes from the calendar.
    explicit CVornMainDlg(IPanelMapView* view);
    ~CVornMainDlg() override;

    // Creates the panel's window as a child of the parent window, with the
    // document that gets its task commands.
    BOOL CreatePanel(HWND parent, CGameDoc* document);

    CDIB* GetControlPicture(int id) override;
    // Builds the panel (its pictures, controls, overview map, small map).
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnMouseWheel(UINT keys, int delta, int x, int y) override;
    void OnDestroy() override;
    // The panel's own refresh, once per tick of the main map view.
    void Refresh() override { CVornDlg::Refresh(); }
    // Destroys the window and the panel itself (a panel made with new).
    void Destroy() override;

    // --- date and period
    void SetDate(DWORD date, BOOL redraw) override;
    DWORD GetPanelDate() override { return m_date; }
    HWND GetPanelWindow() override { return m_hWnd; }
    void DrawDate();
    // The year into the date text.
    void SetYearText(int year);
    void SetPeriodGauge(int value, int maximum) override;

    // --- layouts
    BOOL SetExecutionMode(BOOL on, BOOL animated) override;
    BOOL IsExecutionMode() const { return m_executionMode; }
    // One step of the log area's slide; true while a remainder is left.
    BOOL StepLogSlide();
    BOOL SlideObjectPanel(BOOL open, BOOL animated);
    BOOL IsObjectPanelOpen() const { return m_objectPanelOpen; }

    // --- the panel force
    void SetPanelForce(CForceData* force) override;
    CForceData* GetPanelForce() const { return m_force; }
    void ShowForceInfo();
    BOOL ShowInfoBox(BOOL show) override;
    void ShowRegion(CChiikiBuildingData* facility) override;
    // The face of an order dialog in place of the panel's own (hide), or back.
    void SetFaceHidden(BOOL hide);

    // --- log and missions
    void AddLogLine(LPCSTR text, POINT square, int colour) override;
    void ClearLog();
    void ShowMissions(int count, const AnimeMissionEntry* entries) override;
    void ClearMissions();
    // The y of the log's first line (the log area's resting place moves it).
    LONG GetLogBaseY();

    // --- hints and the prompt
    void ShowHint(LPCSTR text, BOOL style) override;
    void SetStandingHint(LPCSTR text);
    void ShowButtonHint(LPCSTR text, BOOL style);
    void CreatePromptPanel();
    void SetPromptText(LPCSTR text);
    // The prompt line's text as last set ("" while hidden).
    LPCSTR GetPromptText() const { return m_promptLine; }
    void MovePromptPanel(int x, int y);
    CVornExplanationItem* GetExplanationLine() const { return m_explanation; }

    // --- hidden input
    void SetHiddenInput(BOOL on) override;
    void UpdateHiddenInputHint();
    BOOL IsHiddenInputOn() const { return m_hiddenInput; }
    BOOL IsQuitArmed() const { return m_quitArmed; }
    BOOL IsTakeOverArmed() const { return m_takeOverArmed; }
    void GetArmedFlags(bool& quit, bool& takeOver) override
    {
        quit = m_quitArmed != FALSE;
        takeOver = m_takeOverArmed != FALSE;
    }
    // The quadrants (0 top left, 1 top right, 2 bottom left, 3 bottom right)
    // whose shifted right clicks, in this order, arm the take-over.
    static const int kTakeOverSequence[4];

    // --- overview map and markers
    void BuildOverviewMap();
    void RebuildOverviewMap(BOOL clearFirst) override;
    void RefreshCity(int city) override;
    void DrawViewFrame();
    void GetViewFrameOnOverview(POINT& position, SIZE& size) const;
    BOOL HitOverviewMap(POINT point) override;
    BOOL ClickOverviewMap(POINT point) override;
    BOOL MarkOverviewPoint(POINT square, int passes) override;
    void ShowCursorMarker(BOOL show, POINT square);
    const CMemDIB* GetOverviewBitmap() const { return m_overview; }
    // Where a square's centre lies on the overview map (panel coordinates).
    static POINT SquareToOverview(POINT square);
    // The eight terrain-class colours of the overview (0x00BBGGRR).
    static const DWORD kTerrainClassColours[8];

    // --- force ranking
    void SetRankingMode(BOOL on) override;
    BOOL IsRankingMode() const { return m_rankingMode; }
    void DrawRankingBlock(POINT origin, CForceList& forces, int param);
    virtual void DrawRankingRow(POINT origin, int place, CForceData* force, int param);
    IPanelSmallMap* GetSmallMap() const { return m_smallMap.get(); }

    // --- tips
    void ShowObjectTip(int x, int y, CVornMapData* record, int kind) override;
    // The menus clear the tip before they open.
    void ClearMapObjectTip() override { ShowObjectTip(0, 0, nullptr, 24); }
    BOOL DrawCityTip(int x, int y, CVornMapBuildingData* record, CForceData* force);
    BOOL DrawFacilityTip(int x, int y, CVornMapBuildingData* record, CForceData* force);
    BOOL DrawUnitTip(int x, int y, CVornMapUnitData* record, CForceData* force);
    static BOOL ClampTipRect(POINT& point, SIZE size);
    PictureId GetTipPlate(CForceData* owner, const CVornMapData* record) const;
    CVornMapData* GetHoveredRecord() const { return m_hovered; }

    // --- the force list
    void RefreshList();
    void DrawList();
    void CenterOnListHead();
    void CenterOnListRow(int row);
    int GetListPage() const { return m_page; }
    int GetTopRow() const { return m_topRow[PageSlot(m_page)]; }
    int GetLargestTopRow() const { return m_largestTopRow[PageSlot(m_page)]; }
    int GetListCount() const;

    // --- mouse and keys (points in the panel's coordinates)
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);
    void OnRButtonUp(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);

    // The text a label, a log or mission line or a list row shows now.
    const CString& GetShownText(int id) const;

    // The objects of the group(s) in the panel's list (hidden controls too).
    int CountGroup(DWORD group);
    CVisualObject* FirstOfGroup(DWORD group);
    BOOL IsBusy() const { return m_busy; }

protected:
    // A tip's row: the parameter's label and the value, row rows below the
    // tip's first row.
    virtual void AddTipRow(POINT corner, int row, CGameData* record, int param, LPCSTR value, int alignment);

private:
    static int PageSlot(int page) { return page >= kPageFacilities && page <= kPageUnits ? page - kPageFacilities : 0; }
    // A picture of the panel: a visual object of its list (null when the
    // picture is not registered).
    CVisualObject* AddPicture(PictureId picture, LONG x, LONG y, LONG layer, DWORD group);
    // A visual object showing a bitmap, whose reference it takes over.
    CVisualObject* AddBitmap(CMemDIB* bitmap, LONG x, LONG y, LONG layer, DWORD group);
    void ShowGroup(DWORD group, BOOL show);
    void RemoveGroup(DWORD group);
    void MoveGroup(DWORD group, LONG dx, LONG dy);
    void SetControlShown(int id, BOOL show);
    CVornText& Label(int id) { return m_labels[static_cast<size_t>(id - kFirstLabel)]; }
    void SetLabelText(int id, LPCSTR text, int alignment);
    void SendTaskCommand(UINT command);
    void RunFunctionMenu();
    void PlayPanelEffect(int effect);
    // The point forwarded to the view's window as the same message.
    void ForwardToView(UINT message, UINT flags, POINT point);
    BOOL IsOverButton(POINT point);
    BOOL IsInListArea(POINT point) const;
    BOOL IsInTrack(POINT point) const;
    void SetTopRow(int row);
    void FollowViewCentre();
    void UpdateButtonHint(POINT point);
    void UpdatePlatePosition();
    void DrawLogLine(int line, LPCSTR text, int colour);
    void DrawMissionLine(int line, const AnimeMissionEntry& entry);
    void SetupLineButton(CVornTextPartsBtn& button, LPCSTR text, int width, PictureId middle, const int (&colours)[8],
        const int (&outlines)[8], int colour);
    void MoveObjectPanel(LONG dx);
    void PlaceOverviewObject();
    // A text object of a tip or the ranking, in the group.
    CVisualObject* AddText(LPCSTR text, LONG x, LONG y, int width, int height, int colour, int font, int alignment,
        LONG layer, DWORD group, int outline = -1);
    BOOL StartTip(POINT& corner, SIZE size, CForceData* owner, const CVornMapData* record, LPCSTR name);
    BOOL DrawBuildingTip(int x, int y, CVornMapBuildingData* record, CForceData* force, bool city);
    CGameData* ListEntry(int index) const;
    void CenterOnObject(CGameData* object);
    void DrawListText(int id, CGameData* object);

    IPanelMapView* m_view;
    CVornText m_labels[kLabelCount];
    CVornTextBtn m_buttons[kButtonCount];
    CVornTextPartsBtn m_listRows[kListRowCount + 1]; // the head, then the rows
    CVornTextBtn m_scrollButtons[2];
    CVornTextPartsBtn m_logLines[kLogLineCount];
    CVornTextPartsBtn m_missionLines[kMissionLineCount];
    std::vector<DialogControl> m_controls;
    // The texts shown by the labels, log and mission lines and list rows.
    std::array<CString, kLabelCount> m_labelTexts;
    std::array<CString, kLogLineCount> m_logTexts;
    std::array<CString, kMissionLineCount> m_missionTexts;
    std::array<CString, kListRowCount + 1> m_rowTexts;
    DialogTemplate m_template {};

    CForceData* m_force = nullptr;
    DWORD m_date = 0;
    CVisualObject* m_gauge = nullptr;
    BOOL m_executionMode = FALSE;
    int m_slideRemainder = 0;
    DWORD m_slideClock = 0;
    // The object panel's picture stands open until the panel first closes it.
    BOOL m_objectPanelOpen = TRUE;
    BOOL m_busy = FALSE;
    BOOL m_created = FALSE;

    BOOL m_infoBox = FALSE;
    CVisualObject* m_infoFrame = nullptr;

    int m_page = kPageFacilities;
    int m_topRow[3] = {};
    int m_largestTopRow[3] = {};
    CChiikiBuildingList m_facilities;
    CPersonList m_officers;
    CUnitList m_units;
    int m_filledPage = 0; // the page whose list is filled, 0 none
    CVornBasePlate* m_trackPlate = nullptr; // the plate's drawable, owned by its object
    CVisualObject* m_plateObject = nullptr;
    int m_plateHeight = kMinimumPlateHeight;
    LONG m_dragOrigin = -1;
    // The last left press fell on the list's scroll track.
    BOOL m_trackPressed = FALSE;

    std::array<POINT, kLogLineCount> m_logSquares {};
    int m_nextLogLine = 0;
    std::array<POINT, kMissionLineCount> m_missionSquares {};

    CMemDIB* m_overview = nullptr; // one reference, the overview object holds another
    CVisualObject* m_overviewObject = nullptr;

    CVornMapData* m_hovered = nullptr;
    CForceData* m_hoverForce = nullptr;
    CVornExplanationItem* m_explanation = nullptr; // owned by its object
    CVisualObject* m_explanationObject = nullptr;
    CString m_standingHint;
    int m_hintButton = -1;

    CVornText* m_promptText = nullptr;
    CString m_promptLine;
    CVisualObject* m_promptTextObject = nullptr;
    CVisualObject* m_promptPicture = nullptr;

    std::unique_ptr<IPanelSmallMap> m_smallMap;
    IMapObjectTipPanel* m_previousTipPanel = nullptr;
    BOOL m_rankingMode = FALSE;

    BOOL m_hiddenInput = FALSE;
    BOOL m_takeOverArmed = FALSE;
    BOOL m_quitArmed = FALSE;
    int m_quadrants[4] = {-1, -1, -1, -1};
};

// Writes the current year of the calendar into the main panel's date text;
// nothing while no main panel is shown.
void MainPanelYearText();
// Installs the main map view's panel maker (SetMainmapPanelMaker): when
// play begins the view gets this panel as a child of its window, with the
// view's document, driving the view itself.
void InstallMainPanel();
