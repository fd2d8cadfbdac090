// The order dialogs as the program installs them for the command
// front-ends. Each order dialog adds its entry here when it is built; until
// then an entry keeps the uninstalled answer (cancelled).
#pragma once

#include "commands/entries/OrderDialogs.h"

class COrderDialogs : public IOrderDialogs {
public:
    // Personnel (orders/person).
    int OrderGunshi(const CPersonList& candidates, GunshiChoice& choice) override;
    int OrderHoubi(const CPersonList& candidates, HoubiChoice& choice) override;
    int OrderJuyo(const CPersonList& candidates, JuyoChoice& choice) override;
    int OrderBosshuu(const CItemList& candidates, BosshuuChoice& choice) override;
    int OrderShodan(const CPersonList& candidates, CForceData* actor, ShodanChoice& choice) override;
    int OrderTsuihou(const CPersonList& candidates, CForceData* actor, TsuihouChoice& choice) override;
    int OrderYobiyose(
        const CPersonList& candidates, CChiikiBuildingData* destination, YobiyoseChoice& choice) override;
    int RunShutsujinDialog(
        CChiikiBuildingData* facility, const CGameDataList& candidates, CHoushinKetteiData& plan) override;
    int RunShutsujinHoushinDialog(CHoushinKetteiData& plan) override;
    // The city commands (orders/person).
    int OrderJunsatsu(const CPersonList& candidates, OfficersChoice& choice) override;
    int OrderShougyou(const CPersonList& candidates, OfficersChoice& choice) override;
    int OrderKaikon(const CPersonList& candidates, OfficersChoice& choice) override;
    int OrderKaishuu(const CPersonList& candidates, OfficersChoice& choice) override;
    int OrderKunren(const CPersonList& candidates, OfficersChoice& choice) override;
    int OrderChouhei(const CPersonList& candidates, OfficersAmountChoice& choice) override;
    int OrderKounyuu(const CPersonList& candidates, OfficersAmountChoice& choice) override;
    int OrderBaikyaku(const CPersonList& candidates, OfficersAmountChoice& choice) override;
    int RunShingunDialog(
        CMapObjectData* actor, const CGameDataList& candidates, int listMode, ShingunChoice& choice) override;
    int RunYusouDialog(
        CChiikiBuildingData* facility, const CGameDataList& candidates, CHoushinKetteiData& plan) override;
    int RunYusouHoushinDialog(CHoushinKetteiData& plan) override;
    // Construction and the works units (orders/unit).
    int RunKensetsuHoushinDialog(CHoushinKetteiData& plan) override;
};

// Installs the program's order dialogs (once; later calls keep them).
void InstallOrderDialogs();
