// The site of a field works on the live main map. The squares where the
// works kind cannot stand are marked; a first click on a suitable square
// picks it as the site, a second click on it confirms; a click on another
// suitable square moves the site, a click elsewhere sets the relay square
// the party's route passes through. The eleven leaves differ only in their
// command index, which names the works kind (index - 34) and the square
// flag its whole footprint must carry.
#pragma once

#include <memory>

#include "orders/base/OrderUnitDlg.h"
#include "world/lists/MapLists.h"

class CChiikiBuildingData;
class CHoushinKetteiData;
class CMapObjectData;
class CSquareData;

class COrderKousakuDlg : public COrderUnitDlg {
    DECLARE_DYNAMIC(COrderKousakuDlg)
public:
    static constexpr int kExplanation = 5948;
    static constexpr int kFirstCommand = 40; // 陣
    static constexpr int kLastCommand = 50; // 石兵
    static constexpr int kKindOffset = 34;

    // The actor is the facility the party leaves; the site and relay square
    // of the caller's plan (chosen before, may be null) come back.
    COrderKousakuDlg(OrderDialogLayout* layout, int commandIndex, CMainmapView* owner, CMapObjectData* actor,
        const CChiikiBuildingList& regions, const CHoushinKetteiData& settings);

    int CreateControls() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The works may stand on the square: not on the map's border, in the
    // region of an allowed slot, its whole footprint in that region and
    // carrying the kind's flag.
    bool CanPlaceWorks(CSquareData* square) const;
    int GetWorksKind() const { return m_commandIndex - kKindOffset; }
    // The square flag the kind needs: bit 13 for the A variants, bit 12 for
    // the B variants, bit 0 for the large works.
    WORD GetSiteFlag() const;

    CSquareData* GetSite() const { return m_site; }
    CSquareData* GetRelaySquare() const { return m_relay; }

protected:
    bool HasPick() const override { return m_site != nullptr; }
    void DropPick() override { m_site = nullptr; }
    void OnMapClick(POINT point) override;

private:
    // The squares the kind can never take: without its flag, in no region,
    // or in the region of a slot that is not vacant.
    void MarkRefusedSquares();
    void ShowSite();

    int m_commandIndex;
    CMapObjectData* m_actor;
    CChiikiBuildingList m_regions;
    CSquareData* m_site;
    CSquareData* m_relay;
    int m_allowedShown = -1; // the pointer's last allowed state; -1 none yet
};

#define DECLARE_KOUSAKU_LEAF(name)                                                                                     \
    class name : public COrderKousakuDlg {                                                                             \
        DECLARE_DYNAMIC(name)                                                                                          \
    public:                                                                                                            \
        name(CMainmapView* owner, CMapObjectData* actor, const CChiikiBuildingList& regions,                           \
            const CHoushinKetteiData& settings);                                                                       \
    };

DECLARE_KOUSAKU_LEAF(COrderJinDlg)
DECLARE_KOUSAKU_LEAF(COrderTorideDlg)
DECLARE_KOUSAKU_LEAF(COrderYaguraDlg)
DECLARE_KOUSAKU_LEAF(COrderJousaiDlg)
DECLARE_KOUSAKU_LEAF(COrderSakuADlg)
DECLARE_KOUSAKU_LEAF(COrderSakuBDlg)
DECLARE_KOUSAKU_LEAF(COrderDoshaADlg)
DECLARE_KOUSAKU_LEAF(COrderDoshaBDlg)
DECLARE_KOUSAKU_LEAF(COrderDoruiADlg)
DECLARE_KOUSAKU_LEAF(COrderDoruiBDlg)
DECLARE_KOUSAKU_LEAF(COrderSekiheiDlg)

#undef DECLARE_KOUSAKU_LEAF

// The site dialog of the works kind (6..16); null for another kind.
std::unique_ptr<COrderKousakuDlg> CreateKousakuDlg(int kind, CMainmapView* owner, CMapObjectData* actor,
    const CChiikiBuildingList& regions, const CHoushinKetteiData& settings);
