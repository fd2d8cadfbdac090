// The order dialog of 出征 (sortie): a facility sends a new unit into the
// field. The player chooses up to five of the facility's officers, the land
// formation, the ship and the troops, places the officers on the formation
// board and gives each a tactic (kept in his mark word while the dialog is
// open); the dialog shows what the unit will be worth and what its
// formations cost. 執行 writes the unit's make-up into the sortie plan; the
// plan's target and policy words stay as they were.
#pragma once

#include "commands/DeployExec.h"
#include "orders/base/OrderPersonDlg.h"
#include "panels/formation/ShutsujinJinkei.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/PlateCtrl.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/ToolTips.h"
#include "world/lists/ReferenceLists.h"

class CChiikiBuildingData;
class CHeihouData;
class CJinkeiData;

// The number pad captioned "士兵" for 1..maximum, starting at troops; true
// with the entered number in troops when confirmed.
bool AskSoldiers(COrderDlg& dialog, int maximum, int& troops);

// Largest rank key first; equal keys keep their order.
void SortByRank(CPersonList& persons);

// Funds of the force that owns the facility; 0 without a valid facility or force.
int GetFacilityForceFunds(CChiikiBuildingData* facility);

class COrderShutsujinDlg : public COrderPersonDlg {
    DECLARE_DYNAMIC(COrderShutsujinDlg)
public:
    static constexpr int kCommandIndex = 9;
    static constexpr int kExplanation = 6024;
    static constexpr int kMaxOfficers = 5;
    // Controls.
    static constexpr int kOfficersButton = 1000;
    static constexpr int kFormationButton = 1001;
    static constexpr int kShipButton = 1002;
    static constexpr int kTroopsButton = 1003;
    static constexpr int kFacilityTitle = 1100;
    static constexpr int kCommanderValue = 1109;
    static constexpr int kFormationValue = 1110;
    static constexpr int kShipValue = 1111;
    static constexpr int kTroopsValue = 1112;
    static constexpr int kFundsValue = 1113;
    static constexpr int kMoraleValue = 1114;
    static constexpr int kFirstProjected = 1115; // land column 1115-1119, water 1120-1124
    static constexpr int kFirstCell = 2050;
    static constexpr int kLandVision = 2059;
    static constexpr int kWaterVision = 2060;
    static constexpr int kFirstMarker = 2530;
    static constexpr PictureId kFirstVisionPicture = 968;
    static constexpr PictureId kBoardBackground = 980;
    static constexpr POINT kBoardBackgroundAt {232, 48};
    static constexpr POINT kMarkerInset {12, 4};

    struct Slot {
        CPersonData* officer = nullptr;
        int position = kBoardNoPosition;
    };

    // plan: empty on a first run, filled when the player comes back to it.
    COrderShutsujinDlg(CChiikiBuildingData* facility, const CGameDataList& candidates, const CHoushinKetteiData& plan);
    ~COrderShutsujinDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    // The plan's officers, formations, troops, cells and tactics, when it
    // has officers.
    void RestoreFromPlan();
    // The four buttons: each runs its chooser and, when confirmed, applies
    // the choice.
    void ChooseOfficers();
    void ChooseFormation();
    void ChooseShip();
    void ChooseTroops();
    // The choices, each as the matching chooser applies it once confirmed:
    // the officers (at most five) as chosen, then applied.
    void SetChosen(const CGameDataList& officers);
    void ApplyOfficerChoice();
    void ApplyFormationChoice(CJinkeiData* formation);
    void ApplyShipChoice(CJinkeiData* ship);
    void ApplyTroopsChoice(int troops);
    // Troops and their maximum: min(the commander's limit, the facility's troops).
    void ResetTroops();
    void FillFormationLists();
    void LayOutBoard();
    // The resting point of a marker on the cell (dialog coordinates).
    POINT GetCellAnchor(int position) const;
    void HideTip();

    // The cost of the land formation and the ship (formations 27 and 20
    // stand in for none).
    int GetFormationCost() const;

    const CHoushinKetteiData& GetPlan() const { return m_plan; }
    const CPersonList& GetChosen() const { return m_chosen; }
    CPersonList& GetCandidates() { return m_candidates; }
    CJinkeiData* GetFormation() const { return m_formation; }
    CJinkeiData* GetShip() const { return m_ship; }
    const CJinkeiList& GetLandList() const { return m_landList; }
    const CJinkeiList& GetShipList() const { return m_shipList; }
    int GetTroops() const { return m_troops; }
    int GetTroopMaximum() const { return m_troopMaximum; }
    const Slot& GetSlot(int i) const { return m_slots[i]; }
    CShutsujinJinkeiBase& GetCell(int n) { return m_cells[n]; }
    CShutsujinJinkeiKoma& GetMarker(int i) { return m_markers[i]; }
    const CVornBasePlateText& GetValuePlate(int id) const { return m_values[id - kCommanderValue]; }
    const CString& GetValueText(int id) const { return m_valueTexts[id - kCommanderValue]; }
    CVornTextPartsBtn& GetButton(int id) { return m_buttons[id - kOfficersButton]; }
    CVornTextPartsBtn& GetExecuteButton() { return m_execute; }
    bool IsTipShown() const { return m_tipShown; }
    int GetTipShowCount() const { return m_tipShows; }
    const CVornToolTips& GetTip() const { return m_tip; }

protected:
    // The board's mouse messages (points in the dialog's coordinates):
    // a press on a marker starts its drag, a move drags it or tracks the
    // hovered marker and its tip, a release drops the dragged marker, a
    // double-click chooses the marker officer's tactic.
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    // The marker being dragged; -1 none.
    int DraggedMarker() const;
    // The marker under the point, front first; -1 none.
    int MarkerAt(POINT at) const;
    int SlotOfOfficer(const CPersonData* officer) const;
    RECT GetCellRect(int position) const;
    void ResetCellStates();
    // Three frames of the markers' slide towards their new cells.
    void SlideMarkers(int dragged, POINT to, int other, POINT otherTo);
    void ShowTip(const CPersonData* officer, POINT at);
    void SortChosen();
    void SetValue(int id, const CString& text, int colour = 7);
    void ClearSlots();

    CChiikiBuildingData* m_facility;
    CPersonList m_candidates;
    CPersonList m_chosen;
    CJinkeiData* m_formation = nullptr;
    CJinkeiData* m_ship = nullptr;
    CJinkeiList m_landList;
    CJinkeiList m_shipList;
    int m_troops = 0;
    int m_troopMaximum = 0;
    Slot m_slots[kMaxOfficers];
    CHoushinKetteiData m_plan;

    CVornCaptionPlateText m_titlePlate;
    CVornCaptionPlateText m_captions[8];
    CVornTextPartsBtn m_buttons[4];
    CVornBasePlateText m_values[16]; // 1109-1124
    CString m_valueTexts[16];
    CVornParamPlateText m_columnHeads[2];
    CVornText m_texts[5]; // 1127-1131
    CVornPlateCtrl m_visions[2];
    CShutsujinJinkeiBase m_cells[kBoardCells];
    CShutsujinJinkeiKoma m_markers[kMaxOfficers];
    COrderDlgSeparator m_separator;
    CVisualObject* m_background = nullptr;
    CVornToolTips m_tip;
    CVisualObject* m_tipObject = nullptr;
    bool m_tipShown = false;
    int m_tipShows = 0;
    int m_hoveredMarker = -1;
};
