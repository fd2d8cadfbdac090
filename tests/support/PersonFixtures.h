// Fixtures for tests of forces and persons: message banks that answer the
// texts a test put in them, a map object that stands for a unit or a city,
// and the force and person tables emptied before and after a test.
#pragma once

#include <map>
#include <string>

#include "world/records/GameData.h"
#include "world/records/MapObjectData.h"

// A message bank and biography bank in memory; it installs itself as the
// records' text service for its lifetime. Unknown numbers answer the empty
// text.
class FakeMessageBanks : public IRecordTextService {
public:
    FakeMessageBanks();
    ~FakeMessageBanks() override;
    FakeMessageBanks(const FakeMessageBanks&) = delete;
    FakeMessageBanks& operator=(const FakeMessageBanks&) = delete;

    std::map<DWORD, std::string> messages;
    std::map<int, std::string> biographies;

    CString GetMessageText(DWORD number) override;
    CString GetBiographyText(int personNumber) override;
};

// A map object with a settable kind, index, corps, leader and troops.
class TestMapObject : public CMapObjectData {
public:
    TestMapObject(int kind, int index);
    CForceData* corps = nullptr;
    CPersonData* leader = nullptr;
    int troops = 0;
    CForceData* GetCorps() const override { return corps; }
    CPersonData* GetLeader() override { return leader; }
    int GetTroops() override { return troops; }
    // A unit's map-object id, as the world's units answer it.
    int GetId() const override
    {
        return GetKind() == kGameDataUnit && GetIndex() >= 0 ? GetIndex() + kMapObjectFirstUnit : GetIndex();
    }
};

// Clears every force and person record (giving each its index) when made
// and when destroyed, and empties the biography store and the turn order.
class ScopedForcePersonTables {
public:
    ScopedForcePersonTables();
    ~ScopedForcePersonTables();
    ScopedForcePersonTables(const ScopedForcePersonTables&) = delete;
    ScopedForcePersonTables& operator=(const ScopedForcePersonTables&) = delete;

private:
    static void ClearAll();
};
