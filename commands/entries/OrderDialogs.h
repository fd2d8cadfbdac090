// The order dialogs as the command front-ends see them. The dialogs live
// above the commands; they install their answer here. Each dialog has one
// entry of its own, named after it, that takes the dialog's arguments and
// fills a result record of its own: the compiler checks every call. An entry
// answers the dialog's end code: 1 confirmed (the result record is filled),
// 2 cancelled. Uninstalled, every entry answers 2, so every command is
// cancelled. Each order dialog adds its entry when it is built.
#pragma once

#include "world/lists/PersonList.h"

class CForceData;
class CItemData;
class CItemList;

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

// The destination of a unit on the map: in, the one preselected; out, the
// chosen one. The relay square may be none.
struct ShingunChoice {
    CMapObjectData* target = nullptr;
    CSquareData* relay = nullptr;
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
    // 輸送: the leader and troops of a transport from the facility's
    // candidates; on 1 the plan takes the make-up. Its policy: on 1 the plan
    // is the dialog's whole plan.
    virtual int RunYusouDialog(CChiikiBuildingData*, const CGameDataList&, CHoushinKetteiData&)
    {
        return kOrderDialogCancelled;
    }
    virtual int RunYusouHoushinDialog(CHoushinKetteiData&) { return kOrderDialogCancelled; }
    // The policy of a construction or of a works unit's advance: on 1 the
    // plan is the dialog's whole plan.
    virtual int RunKensetsuHoushinDialog(CHoushinKetteiData&) { return kOrderDialogCancelled; }
};

// Installs the dialogs (null: none) and answers the ones replaced.
IOrderDialogs* SetOrderDialogs(IOrderDialogs* dialogs);
// The installed dialogs, or the uninstalled answer; never null.
IOrderDialogs& GetOrderDialogs();
