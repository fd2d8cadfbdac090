// The sortie's dialogs over the demo scenario, on the headless screen with
// the demo data's fonts, message banks and pictures: the player's force acts,
// and its first city with three officers is the facility that sends them.
#pragma once

#include "orders/person/OrderShutsujinDlg.h"
#include "tests/panels/DemoScreenFixture.h"
#include "world/records/CityData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/search/UnitRouteSearch.h"
#include "world/store/PostLoadPasses.h"

// The route search the program installs, for the arrival estimates.
struct ScopedUnitRouteSearch {
    ScopedUnitRouteSearch() { InstallUnitRouteSearch(); }
    ~ScopedUnitRouteSearch() { ReleaseUnitRouteSearch(); }
};

class SortieDemoFixture : public DemoScreenFixture {
protected:
    bool LoadWorld() override { return LoadDemoWorld(); }
    void SetUp() override
    {
        DemoScreenFixture::SetUp();
        GetGameProgress().ClearForceTurnOrder();
        GetGameProgress().AddForceToTurnOrder(GetForceByIndex(0));
        city = GetCityByIndex(0);
        ASSERT_TRUE(IsGameObjectValid(city));
        for (int i : {0, 2, 4}) {
            CPersonData* person = GetPersonByIndex(i);
            ASSERT_TRUE(IsGameObjectValid(person));
            ASSERT_EQ(person->GetBase(), city) << i;
            person->SetWorkValue(100 + i);
            officers.Add(person);
        }
    }
    void TearDown() override
    {
        GetGameProgress().ClearForceTurnOrder();
        DemoScreenFixture::TearDown();
    }

    CPersonData* Officer(int i) const { return DowncastGameObject<CPersonData>(officers.GetAtIndex(i)); }
    // The dialog's window made (not modal): its choices and first preview done.
    bool Open(COrderDlg& dialog)
    {
        dialog.m_pDoc = &m_doc;
        return dialog.CreateDefault() != FALSE;
    }

    CCityData* city = nullptr;
    CPersonList officers;
};
