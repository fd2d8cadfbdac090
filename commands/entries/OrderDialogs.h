// The order dialogs as the command front-ends see them. The dialogs live
// above the commands; they install their answer here. Each dialog has one
// entry of its own, named after it, that takes the dialog's arguments and
// fills a result record of its own: the compiler checks every call. An entry
// answers the dialog's end code: 1 confirmed (the result record is filled),
// 2 cancelled. Uninstalled, every entry answers 2, so every command is
// cancelled. Each order dialog adds its entry when it is built.
#pragma once

#include "game/turn/SupplyAmounts.h"
#include "world/lists/PersonList.h"

class CChiikiBuildingList;
class CForceData;
class CForceList;
class CItemData;
class CItemList;
class CUnitData;
class CUnitList;

// The end codes of an order dialog.
constexpr int kOrderDialogConfirmed = 1;
constexpr int kOrderDialogCancelled = 2;

// The personnel dialogs' choices.
struct GunshiChoice {
    CPersonData* strategist = nullptr;
};
struct HoubiChoice {
    CPersonList officers;
};
struct JuyoChoice {
    CPersonData* receiver = nullptr;
    CItemData* item = nullptr;
};
struct BosshuuChoice {
    CItemData* item = nullptr;
};
struct ShodanChoice {
    CPersonData* captive = nullptr;
};
// The city commands' choices: the officers who act, and the amount of the
// trades and of conscription.
struct OfficersChoice {
    CPersonList officers;
};
struct OfficersAmountChoice {
    CPersonList officers;
    int amount = 0;
};
struct TsuihouChoice {
    CPersonList persons;
};
struct YobiyoseChoice {
    CPersonList persons;
};
class CChiikiBuildingData;
class CGameDataList;
class CHoushinKetteiData;
class CMapObjectData;
class CSquareData;

class CChiikiBuildingList;

// The officer actions' choices.
struct IdouChoice {
    CChiikiBuildingData* destination = nullptr;
    CPersonList officers;
};
// chosenOfficers: while the companion tool is linked, the officers chosen
// together for the order, `officer` first; empty when he acts alone.
struct TansakuChoice {
    CPersonData* officer = nullptr;
    CChiikiBuildingData* place = nullptr;
    CPersonList chosenOfficers;
};

// The destination of a unit on the map: in, the one preselected; out, the
// chosen one. The relay square may be none.
struct ShingunChoice {
    CMapObjectData* target = nullptr;
    CSquareData* relay = nullptr;
};

// 爵位: the officers whose title changes, each with the typed id of his new
// title in his mark word (index 0xFFFF: none).
struct ShakuiChoice {
    CPersonList persons;
};
class CShakuiList;
class CForceList;
class CCityList;
class CChiikiBuildingList;
struct CIninData;
// The stratagems' choices: the officer who acts and his target (流言: the
// force the rumour is spread in and the force it is about), and the officers
// chosen together as with the search.
struct UnitTargetChoice {
    CPersonData* officer = nullptr;
    CUnitData* target = nullptr;
    CPersonList chosenOfficers;
};
struct FacilityTargetChoice {
    CPersonData* officer = nullptr;
    CChiikiBuildingData* target = nullptr;
    CPersonList chosenOfficers;
};
struct PersonTargetChoice {
    CPersonData* officer = nullptr;
    CPersonData* target = nullptr;
    CPersonList chosenOfficers;
};
struct RyuugenChoice {
    CPersonData* officer = nullptr;
    CForceData* target = nullptr;
    CForceData* second = nullptr;
};

// The diplomacy's choices: the envoy and the force he goes to, with the gift
// (one kind of goods), the facility asked for or the captive to return.
struct ZouteiChoice {
    CPersonData* envoy = nullptr;
    CForceData* target = nullptr;
    CSupplyAmounts gift;
};
struct YouseiChoice {
    CPersonData* envoy = nullptr;
    CForceData* target = nullptr;
    CChiikiBuildingData* facility = nullptr;
};
struct HenkanChoice {
    CPersonData* envoy = nullptr;
    CForceData* holder = nullptr;
    CPersonData* captive = nullptr;
};
struct KankokuChoice {
    CPersonData* envoy = nullptr;
    CForceData* target = nullptr;
};

class IOrderDialogs {
public:
    virtual ~IOrderDialogs() = default;

    // Personnel: the strategist among the candidates; the officers to
    // reward; the ruler's item and its receiver; the item to take back from
    // its holder; the captive to execute (the acting corps plays no part).
    virtual int OrderGunshi(const CPersonList&, GunshiChoice&) { return kOrderDialogCancelled; }
    virtual int OrderHoubi(const CPersonList&, HoubiChoice&) { return kOrderDialogCancelled; }
    virtual int OrderJuyo(const CPersonList&, JuyoChoice&) { return kOrderDialogCancelled; }
    virtual int OrderBosshuu(const CItemList&, BosshuuChoice&) { return kOrderDialogCancelled; }
    virtual int OrderShodan(const CPersonList&, CForceData*, ShodanChoice&) { return kOrderDialogCancelled; }
    // The persons to banish or release among the candidates (the force in
    // command plays no part in the choice).
    virtual int OrderTsuihou(const CPersonList&, CForceData*, TsuihouChoice&) { return kOrderDialogCancelled; }
    // The officers to summon to the destination among the candidates.
    virtual int OrderYobiyose(const CPersonList&, CChiikiBuildingData*, YobiyoseChoice&)
    {
        return kOrderDialogCancelled;
    }
    // 出征: the make-up of a new unit from the facility's candidates. On 1
    // the plan takes the make-up (its target and policy words stay).
    virtual int RunShutsujinDialog(CChiikiBuildingData*, const CGameDataList&, CHoushinKetteiData&)
    {
        return kOrderDialogCancelled;
    }
    // The march policy of a sortie, or of a unit's attack or advance. On 1
    // the plan is the dialog's whole plan.
    virtual int RunShutsujinHoushinDialog(CHoushinKetteiData&) { return kOrderDialogCancelled; }
    // The city commands: the officers among the candidates (and the amount).
    virtual int OrderJunsatsu(const CPersonList&, OfficersChoice&) { return kOrderDialogCancelled; }
    virtual int OrderShougyou(const CPersonList&, OfficersChoice&) { return kOrderDialogCancelled; }
    virtual int OrderKaikon(const CPersonList&, OfficersChoice&) { return kOrderDialogCancelled; }
    virtual int OrderKaishuu(const CPersonList&, OfficersChoice&) { return kOrderDialogCancelled; }
    virtual int OrderKunren(const CPersonList&, OfficersChoice&) { return kOrderDialogCancelled; }
    virtual int OrderChouhei(const CPersonList&, OfficersAmountChoice&) { return kOrderDialogCancelled; }
    virtual int OrderKounyuu(const CPersonList&, OfficersAmountChoice&) { return kOrderDialogCancelled; }
    virtual int OrderBaikyaku(const CPersonList&, OfficersAmountChoice&) { return kOrderDialogCancelled; }
    // The destination on the main map among the candidates, for the actor
    // (a facility or unit), in the list mode of the target dialog.
    virtual int RunShingunDialog(CMapObjectData*, const CGameDataList&, int, ShingunChoice&)
    {
        return kOrderDialogCancelled;
    }
    // The same dialog for a unit without a target yet (a works unit's
    // advance): facilities only, the route drawn towards the default
    // destination square (may be none) until a target is picked.
    virtual int RunShingunRetreatDialog(CMapObjectData*, const CGameDataList&, CSquareData*, ShingunChoice&)
    {
        return kOrderDialogCancelled;
    }
    // 輸送: the leader and troops of a transport from the facility's
    // candidates; on 1 the plan takes the make-up. Its policy: on 1 the plan
    // is the dialog's whole plan.
    virtual int RunYusouDialog(CChiikiBuildingData*, const CGameDataList&, CHoushinKetteiData&)
    {
        return kOrderDialogCancelled;
    }
    virtual int RunYusouHoushinDialog(CHoushinKetteiData&) { return kOrderDialogCancelled; }
    // The officer actions: the destination and the officers who move there;
    // the officer who searches a place, recruits a person or burns a
    // facility, and that target.
    virtual int OrderIdou(const CChiikiBuildingList&, const CPersonList&, IdouChoice&) { return kOrderDialogCancelled; }
    virtual int OrderTansaku(const CPersonList&, const CChiikiBuildingList&, TansakuChoice&)
    {
        return kOrderDialogCancelled;
    }
    virtual int OrderTouyou(const CPersonList&, const CPersonList&, PersonTargetChoice&) { return kOrderDialogCancelled; }
    virtual int OrderYakiuchi(const CPersonList&, const CChiikiBuildingList&, FacilityTargetChoice&)
    {
        return kOrderDialogCancelled;
    }
    // 爵位: the titles among the candidates.
    virtual int OrderShakui(const CPersonList&, const CShakuiList&, ShakuiChoice&) { return kOrderDialogCancelled; }
    // 委任: the decision over the corps, the delegable cities, the officers
    // away from the ruler and the possible targets.
    virtual int OrderInin(const CForceList&, const CCityList&, const CPersonList&, const CForceList&,
        const CChiikiBuildingList&, CIninData&)
    {
        return kOrderDialogCancelled;
    }
    // The stratagems: one officer among the candidates and one target among
    // the candidate targets (流言: a target force and a second force).
    virtual int OrderGihou(const CPersonList&, const CUnitList&, UnitTargetChoice&) { return kOrderDialogCancelled; }
    virtual int OrderKakuran(const CPersonList&, const CUnitList&, UnitTargetChoice&) { return kOrderDialogCancelled; }
    virtual int OrderGekirei(const CPersonList&, const CUnitList&, UnitTargetChoice&) { return kOrderDialogCancelled; }
    virtual int OrderKyuuen(const CPersonList&, const CUnitList&, UnitTargetChoice&) { return kOrderDialogCancelled; }
    virtual int OrderRikan(const CPersonList&, const CPersonList&, PersonTargetChoice&)
    {
        return kOrderDialogCancelled;
    }
    virtual int OrderDasshu(const CPersonList&, const CChiikiBuildingList&, FacilityTargetChoice&)
    {
        return kOrderDialogCancelled;
    }
    virtual int OrderRyuugen(const CPersonList&, const CForceList&, RyuugenChoice&) { return kOrderDialogCancelled; }
    // The diplomacy: the envoy among the officers and the force among the
    // candidate forces; 請求 the facility among the candidates, 交還 the
    // captive among the captives (the holding force follows from him).
    virtual int OrderZoutei(const CPersonList&, const CForceList&, ZouteiChoice&) { return kOrderDialogCancelled; }
    virtual int OrderYousei(const CPersonList&, const CForceList&, const CChiikiBuildingList&, YouseiChoice&)
    {
        return kOrderDialogCancelled;
    }
    virtual int OrderHenkan(const CPersonList&, const CForceList&, const CPersonList&, HenkanChoice&)
    {
        return kOrderDialogCancelled;
    }
    virtual int OrderKankoku(const CPersonList&, const CForceList&, KankokuChoice&) { return kOrderDialogCancelled; }
    // 建設: the party, its soldiers and the kind of works from the facility's
    // candidates; on 1 the plan takes the make-up (its site and policy
    // words stay). The site of the plan's works kind (6..16) on the main
    // map, in the regions of the given vacant slots, starting from the
    // plan's site and relay square; on 1 the plan takes the chosen ones
    // (no relay: none).
    virtual int RunKensetsuDialog(CChiikiBuildingData*, const CGameDataList&, CHoushinKetteiData&)
    {
        return kOrderDialogCancelled;
    }
    virtual int RunKousakuDialog(CChiikiBuildingData*, const CChiikiBuildingList&, CHoushinKetteiData&)
    {
        return kOrderDialogCancelled;
    }
    // The policy of a construction or of a works unit's advance: on 1 the
    // plan is the dialog's whole plan.
    virtual int RunKensetsuHoushinDialog(CHoushinKetteiData&) { return kOrderDialogCancelled; }
};

// Installs the dialogs (null: none) and answers the ones replaced.
IOrderDialogs* SetOrderDialogs(IOrderDialogs* dialogs);
// The installed dialogs, or the uninstalled answer; never null.
IOrderDialogs& GetOrderDialogs();
