#include "tests/support/PersonFixtures.h"

#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/store/PersonTable.h"
#include "world/store/WorldStore.h"

FakeMessageBanks::FakeMessageBanks()
{
    SetRecordTextService(this);
}

FakeMessageBanks::~FakeMessageBanks()
{
    SetRecordTextService(nullptr);
}

CString FakeMessageBanks::GetMessageText(DWORD number)
{
    auto it = messages.find(number);
    return it == messages.end() ? CString() : CString(it->second.c_str());
}

CString FakeMessageBanks::GetBiographyText(int personNumber)
{
    auto it = biographies.find(personNumber);
    return it == biographies.end() ? CString() : CString(it->second.c_str());
}

TestMapObject::TestMapObject(int kind, int index)
{
    SetKind(kind);
    SetIndex(index);
}

ScopedForcePersonTables::ScopedForcePersonTables()
{
    ClearAll();
}

ScopedForcePersonTables::~ScopedForcePersonTables()
{
    ClearAll();
}

void ScopedForcePersonTables::ClearAll()
{
    for (int i = 0; i < kForceCount; ++i) {
        GetForceByIndex(i)->Clear();
        GetForceByIndex(i)->SetIndex(i);
        GetForceByIndex(i)->SetSpareWord(0);
    }
    for (int i = 0; i < kPersonCount; ++i) {
        GetPersonByIndex(i)->Clear();
        GetPersonByIndex(i)->SetIndex(i);
    }
    GetBiographyStore().Reset();
    GetGameProgress().ClearForceTurnOrder();
}
