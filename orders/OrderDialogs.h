// The order dialogs as the program installs them for the command
// front-ends. Each order dialog adds its entry here when it is built; until
// then an entry keeps the uninstalled answer (cancelled).
#pragma once

#include "commands/entries/OrderDialogs.h"

// Gives the command front-ends concrete dialogs behind the IOrderDialogs interface. The entries
// share one pattern: the candidates and objects an order concerns go in, a choice, plan or
// decision is passed by non-const reference so that the entry can fill it, and an int comes back.
// The class declares no data members, so an entry works from its parameters. Each one is marked
// override, so a signature that drifts from the interface fails to compile instead of quietly
// leaving the base answer in use.
class COrderDialogs : public IOrderDialogs {
public:
    // Personnel (orders/person).
    int OrderGunshi(const CPersonList& candidates, GunshiChoice& choice) override;
    int OrderHoubi(const CPersonList& candidates, HoubiChoice& choice) override;
    int OrderJuyo(const CPersonList& candidates, JuyoChoice& choice) override;
    // Its candidates are items, not persons as in the neighbouring entries.
    int OrderBosshuu(const CItemList& candidates, BosshuuChoice& choice) override;
    int OrderShodan(const CPersonList& candidates, CForceData* actor, ShodanChoice& choice) override;
    int OrderTsuihou(const CPersonList& candidates, CForceData* actor, TsuihouChoice& choice) override;
    int OrderYobiyose(
        const CPersonList& candidates, CChiikiBuildingData* destination, YobiyoseChoice& choice) override;
    // The plan type is the one RunShutsujinHoushinDialog takes, so a single plan object can pass
    // through both.
    int RunShutsujinDialog(
        CChiikiBuildingData* facility, const CGameDataList& candidates, CHoushinKetteiData& plan) override;
    int RunShutsujinHoushinDialog(CHoushinKetteiData& plan) override;
    // The city commands (orders/person).
    int OrderJunsatsu(const CPersonList& candidates, OfficersChoice& choice) override;
    // Five city commands share this exact signature, so the compiler cannot notice when one is
    // called in place of another; only the name tells them apart.
    int OrderShougyou(const CPersonList& candidates, OfficersChoice& choice) override;
    int OrderKaikon(const CPersonList& candidates, OfficersChoice& choice) override;
    int OrderKaishuu(const CPersonList& candidates, OfficersChoice& choice) override;
    int OrderKunren(const CPersonList& candidates, OfficersChoice& choice) override;
    // This entry and the next two use a choice type of their own, so an OfficersChoice cannot be
    // passed here.
    int OrderChouhei(const CPersonList& candidates, OfficersAmountChoice& choice) override;
    int OrderKounyuu(const CPersonList& candidates, OfficersAmountChoice& choice) override;
    int OrderBaikyaku(const CPersonList& candidates, OfficersAmountChoice& choice) override;
    int RunShingunDialog(
        CMapObjectData* actor, const CGameDataList& candidates, int listMode, ShingunChoice& choice) override;
    // Fills the same choice type as RunShingunDialog but takes a default destination instead of a
    // list mode.
    int RunShingunRetreatDialog(CMapObjectData* actor, const CGameDataList& candidates,
        CSquareData* defaultDestination, ShingunChoice& choice) override;
    int RunYusouDialog(
        CChiikiBuildingData* facility, const CGameDataList& candidates, CHoushinKetteiData& plan) override;
    int RunYusouHoushinDialog(CHoushinKetteiData& plan) override;
    // The officer actions (orders/person).
    int OrderIdou(const CChiikiBuildingList& destinations, const CPersonList& officers, IdouChoice& choice) override;
    // Officers come first here and in the entries below, whereas OrderIdou takes its destinations
    // first.
    int OrderTansaku(const CPersonList& officers, const CChiikiBuildingList& places, TansakuChoice& choice) override;
    // Both lists have the same type, so swapping officers and targets would compile without
    // complaint; OrderRikan has the same trap.
    int OrderTouyou(const CPersonList& officers, const CPersonList& targets, PersonTargetChoice& choice) override;
    int OrderYakiuchi(const CPersonList& officers, const CChiikiBuildingList& targets, FacilityTargetChoice& choice) override;

    // 爵位 (orders/person).
    int OrderShakui(const CPersonList& candidates, const CShakuiList& titles, ShakuiChoice& choice) override;
    // 委任 (orders/person).
    int OrderInin(const CForceList& corps, const CCityList& cities, const CPersonList& persons,
        const CForceList& targetForces, const CChiikiBuildingList& targetFacilities, CIninData& decision) override;
    // The stratagems (orders/person).
    int OrderGihou(const CPersonList& officers, const CUnitList& targets, UnitTargetChoice& choice) override;
    int OrderKakuran(const CPersonList& officers, const CUnitList& targets, UnitTargetChoice& choice) override;
    int OrderGekirei(const CPersonList& officers, const CUnitList& targets, UnitTargetChoice& choice) override;
    int OrderKyuuen(const CPersonList& officers, const CUnitList& targets, UnitTargetChoice& choice) override;
    int OrderRikan(const CPersonList& officers, const CPersonList& targets, PersonTargetChoice& choice) override;
    // Shares its parameter types and choice type with OrderYakiuchi.
    int OrderDasshu(
        const CPersonList& officers, const CChiikiBuildingList& targets, FacilityTargetChoice& choice) override;
    int OrderRyuugen(const CPersonList& officers, const CForceList& forces, RyuugenChoice& choice) override;
    // The diplomacy (orders/person).
    int OrderZoutei(const CPersonList& officers, const CForceList& forces, ZouteiChoice& choice) override;
    int OrderYousei(const CPersonList& officers, const CForceList& forces, const CChiikiBuildingList& facilities,
        YouseiChoice& choice) override;
    // Takes two person lists, but the force list between them makes a plain swap of neighbouring
    // arguments fail to compile.
    int OrderHenkan(const CPersonList& officers, const CForceList& holders, const CPersonList& captives,
        HenkanChoice& choice) override;
    int OrderKankoku(const CPersonList& officers, const CForceList& forces, KankokuChoice& choice) override;
    // Construction and the works units (orders/unit).
    int RunKensetsuHoushinDialog(CHoushinKetteiData& plan) override;
    int RunKensetsuDialog(CChiikiBuildingData* facility, const CGameDataList& candidates,
        CHoushinKetteiData& plan) override;
    // Takes building sites where RunKensetsuDialog takes general candidates; both work on the same
    // plan type.
    int RunKousakuDialog(
        CChiikiBuildingData* facility, const CChiikiBuildingList& sites, CHoushinKetteiData& plan) override;
};

// Installs the program's order dialogs (once; later calls keep them).
void InstallOrderDialogs();
