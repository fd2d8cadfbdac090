/*
 * Parses the builder's scenario bytes into the world for a test, clears it again afterwards, and
 * turns record lists into integer vectors that can be compared in one expectation.
 */
#include "tests/world/ListWorld.h"

#include "world/records/ByteCursor.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

void ListWorldTest::TearDown()
{
    ClearWorld();
    SetReferenceLinks(nullptr);
}

void ListWorldTest::Load()
{
    InstallStoreReferenceLinks();
    ClearWorld();
    // The cursor is given a pointer into this vector, so the vector must stay alive until the
    // parse has ended.
    const std::vector<BYTE> body = builder.Body();
    ByteCursor cursor(body.data(), body.size());
    ASSERT_TRUE(ParseScenarioBody(cursor));
}

std::vector<int> ListWorldTest::Indexes(const CGameDataList& list)
{
    std::vector<int> out;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        CGameData* record = CGameDataList::GetNext(pos);
        // A null element becomes -1 instead of being skipped, so positions in the vector match the
        // list.
        out.push_back(record ? record->GetIndex() : -1);
    }
    return out;
}

std::vector<int> ListWorldTest::Ids(const CGameDataList& list)
{
    std::vector<int> out;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        CGameData* record = CGameDataList::GetNext(pos);
        out.push_back(record ? record->GetId() : -1);
    }
    return out;
}

void ListWorldTest::Enlist(int person, CMapObjectData* unit, bool asLeader)
{
    CPersonData* p = GetPersonByIndex(person);
    p->RemoveFromUnit();
    if (CUnitData* u = DynamicDowncast<CUnitData>(unit))
        u->AddMember(p, asLeader);
}
