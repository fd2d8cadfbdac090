// The unit's information panel: its values, the formation board (a 3 x 3
// grid of the formation's cells with a sortie board marker for each member,
// his standing tactic on it), the names
// of its formation and ship with their views, its fighting values on land
// and on water, and the button that leads to its persons.
#pragma once

#include "panels/formation/ShutsujinJinkei.h"
#include "panels/info/InfoDlg.h"

class CUnitData;

class CUnitInfoDlg : public CInfoDlg {
    DECLARE_DYNAMIC(CUnitInfoDlg)
public:
    static constexpr int kTemplateId = 315;
    static constexpr int kPersonsButton = 0;
    static constexpr int kItemCount = 11;
    static constexpr int kCells = 9;
    static constexpr int kMarkers = 5;
    // The board of a unit without an effective formation.
    static constexpr int kWaterBoard = 24;
    static constexpr int kLandBoard = 12;
    static constexpr int kBoardMembersRecord = 27;

    CUnitInfoDlg(CGameData* first, const CGameDataList* list);
    ~CUnitInfoDlg() override;

    // The grid picture of a formation number (964 outside the table).
    static PictureId GridPictureOf(int formation);
    // What the board shows now: the formation number, each cell's picture
    // and the cells of the five member positions (9: none).
    int GetBoardFormation() const { return m_boardFormation; }
    PictureId GetCellPicture(int cell) const;
    int GetMemberCell(int slot) const { return slot >= 0 && slot < kMarkers ? m_memberCells[slot] : 9; }
    // Marker i: shown, where it stands and the person it names.
    bool IsMarkerShown(int i) const;
    POINT GetMarkerAt(int i) const;
    const CShutsujinJinkeiKoma& GetMarker(int i) const { return m_markers[i]; }
    const CString& GetNoteText() const { return m_note.GetShownText(); }
    const CString& GetFormationName() const { return m_formationName->GetShownText(); }
    const CString& GetShipName() const { return m_shipName->GetShownText(); }
    // The picture of the land (0) or water (1) view; kNoPicture when none shows.
    PictureId GetViewPicture(int side) const;
    // The land (column 0) and water (column 1) value of row r (0..4).
    const CString& GetFightingValue(int column, int row) const;

    void BuildPanel() override;
    int DrawValues() override;
    int GetControlHelpMessage(int id, BOOL enabled) override;

private:
    void ShowBoard(CUnitData& unit);
    // The members' markers on the board, the first member's as commander.
    void ShowMemberMarkers(CUnitData& unit);
    void ShowViewPicture(int side, int picture);

    int m_boardFormation = -1;
    int m_memberCells[kMarkers] = {9, 9, 9, 9, 9};
    CPhasedSprite m_cells[kCells];
    CShutsujinJinkeiKoma m_markers[kMarkers];
    POINT m_markerAt[kMarkers] = {};
    CSprite m_views[2];
    CInfoParamText m_note;
    CInfoParamText* m_formationName = nullptr;
    CInfoParamText* m_shipName = nullptr;
    CInfoParamText* m_fighting[2][5] = {};
    CVisualObject* m_markerObjects[kMarkers] = {};
};
