// The command menu: the pop-up menu that a left click on the map opens on a
// city, facility or unit during the player's turn. A city or facility shows
// the six command groups (設施, 軍事, 人材, 計略, 外交, 任免), a unit its
// orders. Every entry asks the turn whether its command can be given now; a
// refused one is disabled, its refusal as its hint. Beside the menu stand an
// illustration panel and an explanation panel.
#pragma once

#include <memory>
#include <vector>

#include "ui/dialog/MenuDlg.h"

class CCityData;
class CForceData;
class CMapObjectData;
class CVornText;
class CPlayerTurnTask;

// The six menus, by what was clicked.
enum CommandMenuNumber : int {
    kCityMenu = 0, // a city (facility type 0)
    kPostMenu = 1, // a facility of type 1 or 2
    kFortMenu = 2, // a facility of type 3 to 6
    kUnitMenu = 3,
    kWorksUnitMenu = 4, // a unit with flag bit 20
    kTransportUnitMenu = 5, // a unit with flag bit 21 (tested first)
    kCommandMenuCount = 6,
};

// The id of a menu entry that gives the command: 10000 + the command index.
int PlayerCommandId(int commandIndex);

// Fills the menus' captions from the command-name table and the group
// captions; the menus are built on first use too, so calling it again
// changes nothing.
void InitCommandMenus();
// The entries of menu 0..5 and their count; null and 0 for any other menu.
const MenuEntry* GetCommandMenuEntries(int menu, int& count);
// The frame of the command menus: the top picture, the bottom picture (+ 2)
// and the middle picture (+ 1) repeated between them, the middle picture's
// colours. Null for a size below 1.
CMemDIB* BuildCommandMenuFrame(int width, int height, PictureId topPicture);
extern const MenuFrameBuilder kCommandMenuFrame;

// The command menu's records of a group and of an entry: each keeps what
// the side panels show for its item, the explanation message (-1 none) and
// the illustration number (0..44; any other shows none).
class CCommandMenuGroupItem : public CMenuDlg::ItemRecord {
public:
    int explanationId = -1;
    int illustration = -1;
};
class CCommandMenuEntryItem : public CMenuDlg::SubItemRecord {
public:
    int explanationId = -1;
    int illustration = -1;
};

class CCommandMenuDlg : public CMenuDlg {
    DECLARE_DYNAMIC(CCommandMenuDlg)
public:
    // Beyond the chosen command id, DoModal answers these.
    static constexpr int kClickedOutside = 1;
    static constexpr int kClosed = IDCANCEL;
    static constexpr PictureId kIllustrationFrame = 5996;
    static constexpr PictureId kExplanationFrame = 5997;
    // Where the pointed item's still stands in the illustration panel.
    static constexpr POINT kIllustrationAt {14, 18};
    // How long the pointer rests on an item before its explanation shows.
    static constexpr UINT kExplanationDelay = 1000;
    static constexpr UINT_PTR kExplanationTimer = 7;
    static constexpr int kExplanationLines = 5;

    // point: the clicked point; menu 0..5; the force whose turn it is and
    // the clicked object, which the entries' availability is asked about.
    CCommandMenuDlg(POINT point, int menu, CForceData* force, CMapObjectData* object);

    // Up and left of the point, so that the first item lies under the
    // pointer; at least 278 high and 268 from the left edge.
    void PlaceMenu(POINT& point, SIZE size, const RECT& area) override;
    // The side panels to the right of the menu, or to its left near the
    // right edge.
    void AfterLayout(POINT point, SIZE size, const RECT& area) override;
    // Groups stay enabled; a command asks a probe turn of the force on the
    // clicked object.
    void CheckItem(CString& explanation, BOOL& enabled, int commandId) override;
    // The base's records, of the command menu's item classes; each keeps
    // its item's explanation and illustration for the side panels.
    std::unique_ptr<ItemRecord> NewItemRecord() override;
    std::unique_ptr<SubItemRecord> NewSubItemRecord() override;
    BOOL BuildItemRecord(ItemRecord& record, const MenuItem& item) override;
    BOOL BuildSubItemRecord(SubItemRecord& record, const MenuItem& item) override;
    // A release outside the menu ends it with kClickedOutside at that point.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The pointed item's illustration panel at once, its explanation after
    // the pointer has rested on it for the delay.
    void OnControlFocus() override;
    void OnControlUnfocus() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

    // The release point of a click outside; the opening point otherwise.
    POINT GetClickOutsidePoint() const { return m_clickOutside; }
    POINT GetIllustrationPanelPoint() const { return m_illustrationAt; }
    POINT GetExplanationPanelPoint() const { return m_explanationAt; }
    bool IsIllustrationShown() const;
    // The still of the pointed item inside the illustration panel.
    CVisualObject* GetIllustrationObject() const { return m_illustrationObject; }
    bool IsExplanationShown() const;
    // The text the explanation panel shows (padded to five lines).
    const CString& GetExplanationText() const { return m_explanationText; }

    // The facts panel of the clicked object: its background picture (490 a
    // city, 489 another facility, 488 a unit), its name and kind, and rows of
    // a parameter's label and value.
    struct FactRow {
        CString label;
        CString value;
        POINT at; // of the label; the value stands 100 to its right
    };
    PictureId GetFactsPicture() const { return m_factsPicture; }
    // A city's market picture (1239 a merchant city, 1240 a special city;
    // none for other objects) and whether its tip is shown.
    PictureId GetMarketPicture() const { return m_marketPictureId; }
    bool IsMarketTipShown() const;
    const CString& GetFactsName() const { return m_factsName; }
    const std::vector<FactRow>& GetFactRows() const { return m_factRows; }

protected:
    CForceData* GetForce() const { return m_force; }
    CMapObjectData* GetClickedObject() const { return m_object; }
    // The short-lived turn of the force on the clicked object that is asked
    // about one entry; the menu deletes it.
    virtual CPlayerTurnTask* NewProbeTurn();

private:
    // The explanation and illustration of the current control's record (a
    // group, or an entry of the shown group); -1 each for any other control.
    void GetCurrentPanels(int& explanationId, int& illustration);
    void HideExplanation();
    // Shows the panel with command still k, or hides it for k outside 0..44.
    void ShowIllustration(int k);
    void BuildFactsPanel();
    void AddFactText(LPCSTR text, POINT at, SIZE size);
    void AddFactRow(const CString& label, const CString& value, int& y);
    void AddMarketPicture(CCityData& city);

    CForceData* m_force;
    CMapObjectData* m_object;
    POINT m_clickOutside;
    POINT m_illustrationAt {0, 0};
    POINT m_explanationAt {0, 0};
    CVisualObject* m_illustrationPanel = nullptr;
    CVisualObject* m_illustrationObject = nullptr;
    CVisualObject* m_explanationPanel = nullptr;
    CVisualObject* m_explanationObject = nullptr;
    CVornText* m_explanationLabel = nullptr;
    CString m_explanationText;
    int m_hoverControl = -1;
    PictureId m_factsPicture = kNoPicture;
    CString m_factsName;
    std::vector<FactRow> m_factRows;
    PictureId m_marketPictureId = kNoPicture;
    CVisualObject* m_marketPicture = nullptr;
    CVisualObject* m_marketTip = nullptr;
};
