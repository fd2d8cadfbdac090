// Choosing one target among cities, facilities or units: on the live main
// map (a click on a candidate, or on a square of a candidate's region), or
// in a list, with the player free to switch between the two. Whether the
// list comes first is remembered in the settings per kind of list.
#pragma once

#include "orders/base/OrderUnitDlg.h"
#include "orders/unit/TargetList.h"
#include "world/lists/MapLists.h"

class CMapObjectData;

class CSelectMapObjectDlg : public COrderUnitDlg {
    DECLARE_DYNAMIC(CSelectMapObjectDlg)
public:
    static constexpr int kObjectMode = 0;
    static constexpr int kRegionMode = 1;
    // The end code of the list button: the caller switches to the list.
    static constexpr int kEndList = kListButtonId;
    // A square of a region that takes no pick.
    static constexpr WORD kNoPickFlag = 0x400;

    CSelectMapObjectDlg(
        CMainmapView* owner, const CGameDataList& candidates, int callerCommand, int explanation, int mode);
    ~CSelectMapObjectDlg() override;

    // The pick and the layers go and the dialog ends with kEndList: the
    // caller switches to the list. A pick ends it with 1, a cancel with 2.
    void OnListButton() override;
    // The base opening, then the title plate and the candidates' marks.
    int CreateControls() override;
    // The pick clears the marks it drew however it ends; candidate marks
    // that stood on the map before it opened (the calling front-end's) are
    // put back, since the calling dialog is still open.
    int DoModal() override;

    CMapObjectData* GetTarget() const { return m_target; }

protected:
    bool HasPick() const override;
    void DropPick() override { m_target = nullptr; }
    void OnMapClick(POINT point) override;

private:
    void MarkRegions();
    void MarkObjects();

    CMapObjectList m_candidates;
    CMapObjectData* m_target = nullptr;
    int m_callerCommand;
    int m_mode;
};

// The map-or-list loop of the target choosers: kind 0 (facilities), 1
// (areas, picked by region on the map) and 12 (units) remember in the
// settings whether the list came last; any other kind starts on the list. The calling dialog (may be null) is put aside
// while it runs. Answers 1 with the choice in `target`, else 0 with
// `target` as it was.
int RunMapObjectSelection(int kind, COrderDlg* caller, CMapObjectData*& target, const CGameDataList& candidates,
    int explanation, const void* extra, DWORD options, TargetRowFilter filter);
int SelectFacilityTarget(COrderDlg* caller, CMapObjectData*& target, const CGameDataList& candidates, int explanation,
    const void* extra, DWORD options, TargetRowFilter filter);
int SelectUnitTarget(COrderDlg* caller, CMapObjectData*& target, const CGameDataList& candidates, int explanation,
    const void* extra, DWORD options, TargetRowFilter filter);
