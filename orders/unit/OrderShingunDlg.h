// The target of a unit's movement (advance, attack, transport, sortie,
// retreat), chosen on the live main map or from a list, with an optional
// relay square the route passes through. A first click picks a target, a
// second click on it confirms; a click on open ground after a target is set
// moves the relay square. Whether the list opens first is remembered in
// the settings.
#pragma once

#include "orders/base/OrderUnitDlg.h"
#include "world/lists/MapLists.h"

class CChiikiBuildingData;
class CMapObjectData;
class CSquareData;

class COrderShingunDlg : public COrderUnitDlg {
    DECLARE_DYNAMIC(COrderShingunDlg)
public:
    static constexpr int kCommandIndex = 39;
    static constexpr int kExplanation = 6026;
    // List modes: any map object, facilities, facilities in the transport order.
    static constexpr int kListObjects = 0;
    static constexpr int kListFacilities = 1;
    static constexpr int kListTransport = 2;

    // A chosen target (may be null) and relay square (may be null).
    COrderShingunDlg(CMainmapView* owner, CMapObjectData* actor, const CGameDataList& candidates,
        CMapObjectData* target, CSquareData* relay, int listMode);
    // Retreat: no target yet, the default destination square (may be null)
    // stands in for it.
    COrderShingunDlg(CMainmapView* owner, CMapObjectData* actor, const CGameDataList& candidates,
        CSquareData* defaultDestination, CSquareData* relay);
    // Writes back whether the list should open first next time.
    ~COrderShingunDlg() override;

    void OnListButton() override;
    int CreateControls() override;
    // Opens the list at once when the settings ask for it.
    void OnDialogShown() override;

    CMapObjectData* GetTarget() const { return m_target; }
    CSquareData* GetRelaySquare() const { return m_relay; }
    BOOL IsMapFirst() const { return m_mapFirst; }
    // Whether a click on the square may make it the relay square: a valid
    // square without a structure, not the relay square already, and none of
    // the two places where the relay square is fixed by hand.
    bool AcceptsRelaySquare(CSquareData* square) const;

protected:
    bool HasPick() const override;
    void DropPick() override { m_target = nullptr; }
    void OnMapClick(POINT point) override;

private:
    // Where the route goes: the target's square, else the default destination's.
    CSquareData* GetDestinationSquare() const;
    void MarkCandidateObjects();

    CMapObjectData* m_actor;
    CMapObjectList m_candidates;
    CMapObjectData* m_target = nullptr;
    CSquareData* m_defaultDestination = nullptr;
    CSquareData* m_relay;
    int m_listMode;
    BOOL m_mapFirst;
};

// The order of the destination list in transport order, highest first:
// (parameter 25 << 21 when the facility has a valid corps) - parameter 29 + 2^20.
int GetTargetFacilitySortKey(CChiikiBuildingData* facility);
