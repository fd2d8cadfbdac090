// The game list dialog every list kind derives from: on the list core it
// adds the window frame sized to the widest row, the title plate, the pages
// (tabs) that switch the column set, the bottom buttons with their end
// codes, the scroll bar, the explanation line, the options the entry
// points pass (ApplyOptions) and the kept view state between openings.
#pragma once

#include <memory>

#include "map/smallmap/SmallMap.h"
#include "panels/list/ListDlg.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/ExplanationLine.h"
#include "ui/dialog/ScrollBarCtrl.h"
#include "ui/dialog/SysBtn.h"

// The eight layout sizes (width, height) the frame and the panels are cut
// to, set once at program start and read-only afterwards: the first and
// third widths edge the page area, the second parts its tabs.
constexpr int kListLayoutSizeCount = 8;
const SIZE& ListLayoutSize(int i);
// The width of the page area over this many page tabs (seven to a row).
int ListPageAreaWidth(int pages);

// The pages a dialog shows: the kind's pages and, when the caller gives
// one, an extra page shown as page 0 before them.
struct ListPageTable {
    const ListPage* pages = nullptr;
    int count = 0; // the kind's pages
    const ListPage* extraPage = nullptr;
};

// Range selection by dragging over the rows.
struct ListDragState {
    bool started = false;
    bool moved = false;
    bool outside = false; // the pointer is over no control
    int anchor = -1;
    POINT last {0, 0};
    bool deselect = false; // the anchor row was selected when the drag began
};

class CVornListDlg : public CGameListDlg {
    DECLARE_DYNAMIC(CVornListDlg)
public:
    // Control ids; the buttons' ids are also their commands.
    static constexpr int kTitlePlate = 7500;
    static constexpr int kOkButton = 7501;
    static constexpr int kCancelButton = 7502;
    static constexpr int kMapButton = 7503;
    static constexpr int kListButton = 7504;
    static constexpr int kSelectAllButton = 7505;
    static constexpr int kClearAllButton = 7506;
    static constexpr int kHelpButton = 7507;
    static constexpr int kCloseButton = 7508;
    static constexpr int kScrollBar = 7509;
    static constexpr int kExplanation = 7510;
    static constexpr int kResetButton = 7515;
    static constexpr int kPageTabs = 18;
    static constexpr int kTabsPerRow = 7;
    // End codes besides 1 and 2 and the picked row's 7401 + i.
    static constexpr int kEndMap = 7503;
    static constexpr int kEndReset = 7515;
    // Questions: cancelling (with cancel asks) and the reset.
    static constexpr DWORD kCancelQuestion = 7509;
    static constexpr DWORD kResetQuestion = 7567;
    // ApplyOptions bits.
    enum : int {
        kApplyMarkList = 0x1,
        kApplyNoCancel = 0x2,
        kApplySingleChoice = 0x4,
        kApplyViewOnly = 0x8,
        kApplyPickReturnsRow = 0x10,
        kApplyKeepState = 0x20,
        kApplyCloseMode = 0x40,
    };

    // The kept (top row, current row) of a list kind.
    struct ViewState {
        int top = 0;
        int current = 0;
    };

    CVornListDlg(ListRow* rows, int capacity, const ListDlgTemplate* listTemplate, const CGameDataList* list,
        int maxSelect, int prompt, int options, const ListPage* extraPage);
    ~CVornListDlg() override;

    void ApplyOptions(int bits, const CGameDataList* list);
    // Offers the "地圖" button.
    void SetMapButton(bool on) { m_mapButton = on; }
    bool HasMapButton() const { return m_mapButton; }
    void SetCancelAsks(bool on) { m_cancelAsks = on; }
    // The fewest rows a confirmation takes: 決定 stays disabled below it (0:
    // any selection, as without a minimum).
    void SetMinSelect(int minimum) { m_minSelect = minimum; }
    int GetMinSelect() const { return m_minSelect; }
    // -1 hides the reset button, else its enabled state.
    void SetResetButtonState(int state) { m_resetState = state; }

    bool IsViewOnly() const { return m_viewOnly; }
    void SetViewOnly(bool on) { m_viewOnly = on; }
    bool IsPickReturnsRow() const { return m_pickReturnsRow; }
    void SetPickReturnsRow(bool on) { m_pickReturnsRow = on; }
    bool IsKeepState() const { return m_keepState; }
    void SetKeepState(bool on) { m_keepState = on; }
    bool IsCloseMode() const { return m_closeMode; }
    // Also makes the cancel button "關閉" and the title the browse title.
    void SetCloseMode(bool on);

    // Adds the entries of the title plate, the buttons, the system buttons,
    // the scroll bar and the explanation line.
    virtual void CreateControlEntries();
    // The kind's kept pair (nothing kept here).
    virtual void SaveViewState(const ViewState&) { }
    virtual ViewState LoadViewState() { return {}; }
    // The picture column of the kinds with pictures: a new still of the
    // kind (null here: no picture), the column's width, and the record the
    // still shows. The still follows the current row in list mode.
    virtual CListDlgStill* CreateRowPicture() { return nullptr; }
    // Where page tab i stands: seven to a row along the frame's top here.
    virtual POINT GetTabPosition(int i);
    virtual int GetRowPictureWidth() { return 0; }
    bool HasRowPicture() const { return m_picture != nullptr; }
    void SetRowPictureRecord(CGameData* record);
    CGameData* GetRowPictureRecord() const;
    CVisualObject* GetRowPictureObject() const { return m_pictureObject; }
    // The list's title when it only shows; the selection title here.
    virtual LPCSTR GetBrowseTitle() { return GetTitle(); }
    // The row control's width, the scroll bar's beyond 15 rows and the check
    // column's.
    virtual int GetListWidth();
    // Yes or no to a numbered question (the game's message box).
    virtual bool AskQuestion(DWORD message);

    void SelectAll();
    void ClearAll();

    // Map mode (the city and force lists): their map-mode picture, whether
    // the map shows, and the panel beside it. The map object is the kind's,
    // made when its dialog is set up; the dialog deletes it.

    virtual int GetModePanelPicture() { return -1; }
    virtual bool IsMapViewShown() { return false; }
    virtual void SetMapViewShown(bool) { }
    virtual void BuildMapPanel() { }
    // The pointer moved over the map in map mode; changed: the map's current
    // row changed with it.
    virtual void OnMapHover(bool) { }
    void SetMapObject(SmallMap* map);
    SmallMap* GetMapObject() const { return m_map.get(); }
    void EnterMapMode();
    void EnterListMode();
    // The page's ids become the columns.
    void SelectPage(int k);
    int GetPageCount() const;
    const ListPage* GetPage(int k) const;
    // The frame for the current rows and pages (left, top, right, bottom).
    RECT ComputeFrameRect();
    const RECT& GetFrame() const { return m_frame; }
    // (top row, first current or selected row) as the kept state holds it.
    ViewState CurrentViewState() const;
    // The kept state, clamped to the rows there are: the bar's top and the
    // only current row.
    void LoadState();
    void SaveState();

    // The cancel button's text: "關閉" in close mode, else "中止".
    LPCSTR GetCancelText() const;
    CListDlgButton2& GetButton(int id);
    CVornScrollBarCtrl& GetScrollBarCtrl() { return m_scrollBar; }
    CListDlgTitlePlate& GetTitlePlate() { return m_titlePlate; }
    CListPageCtrl& GetTab(int i) { return m_tabs[i]; }
    LPCSTR GetPromptText() const;
    const CVornExplanationItem& GetExplanationItem() const { return m_explanationItem; }

    const ListDragState& GetDragState() const { return m_drag; }
    // A drag selects ranges in a list that shows the check column.
    bool CanDragSelect() const { return ShowCheckColumn(); }

    // Overrides of the list core and the dialog kit.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    int CreateControls() override;
    void OnDialogShown() override;
    void OnModalIdle() override;
    CDIB* GetControlPicture(int id) override;
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    void OnScrollChanged() override;
    void RefreshList(int bits) override;
    void UpdateButtons() override;
    void HighlightControl(int id) override;
    void OnDestroy() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    void LayoutButtons();
    void PlaceControls();
    void BuildFrame();
    // The panels behind the rows and the tabs (list mode).
    void BuildPanels();
    void EnableRowControls();
    void ShowResetButton();
    int ButtonWidth(int id) const;
    // 決定 and 中止 alike: as wide as the longer text when the dialog picks
    // the row or shows the check column, else as the 中止 text.
    int OkCancelWidth() const;
    // The page slot of the row control under the point, -1 none.
    int RowSlotAt(int x, int y);
    void DragTo(int row);
    void EndDrag();
    // One row towards the pointer outside the rows, the range following.
    void AutoScrollDrag();
    // The pointer over the map in map mode; TRUE when the map took it.
    BOOL OnMapMessage(UINT message, WPARAM wParam, int x, int y);
    // The picture column: a new still where the rows begin (none while a
    // drag runs or without tracking), and the still moved to the current row.
    void UpdatePicture();
    void TrackPicture();
    void RemovePicture();
    // Not more than the maximum, and the check callback agrees.
    bool IsAllowed(const CGameDataList& records) const;

    CListDlgTitlePlate m_titlePlate;
    CListDlgButton2 m_buttons[7]; // 7501-7506, 7515
    CVornSysBtn m_closeSysBtn;
    CVornSysBtn m_helpSysBtn;
    CVornScrollBarCtrl m_scrollBar;
    CVornExplanationItem m_explanationItem;
    CListPageCtrl m_tabs[kPageTabs];
    // The frame, its corners and edges, the button plate, the map mode's
    // panel, the rows panel and the tab panel.
    CVisualObject* m_frameObjects[14] = {};
    RECT m_frame {0, 0, 0, 0};
    ListPageTable m_pageTable;
    PagingCursor m_pageCursor;
    bool m_viewOnly = false;
    bool m_pickReturnsRow = false;
    bool m_keepState = false;
    bool m_closeMode = false;
    bool m_pictureTracking = true;
    bool m_mapButton = false;
    bool m_cancelAsks = false;
    bool m_stateSaved = false;
    int m_resetState = -1;
    int m_minSelect = 0;
    int m_prompt = 0;
    ListDragState m_drag;
    std::unique_ptr<SmallMap> m_map;
    CListDlgStill* m_picture = nullptr; // shown by m_pictureObject, which the list deletes
    CVisualObject* m_pictureObject = nullptr;

private:
    void InitControls();
    static constexpr int kExtraControls = 12; // the entries CreateControlEntries adds
    DialogControlEx m_extraEntries[kExtraControls + kPageTabs];
};
