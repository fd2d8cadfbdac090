// A facility's neighbourhood: the facilities whose regions border its own
// and its place on its force's frontier.
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/search/ForceFrontier.h"
#include "world/search/GameDataAround.h"

int CChiikiBuildingData::GetAroundFacilities(
    CChiikiBuildingList& list, CGameData* reference, ListPredicate predicate, int argument)
{
    CChiikiBuildingAround around;
    around.GetAround(list, GetId());
    if (predicate) {
        CListRefTest test(reference, 0, argument);
        list.FilterFromWithArgs(list, predicate, &test);
    }
    return list.GetCount();
}

int CChiikiBuildingData::GetAroundFacilitiesOfForce(CChiikiBuildingList& list, ListPredicate predicate, int argument)
{
    return GetAroundFacilities(list, GetForce(), predicate, argument);
}

int CChiikiBuildingData::CountAroundFacilities()
{
    CChiikiBuildingList list;
    return GetAroundFacilities(list, nullptr);
}

void CChiikiBuildingData::AppendAroundNames(CString& text)
{
    CChiikiBuildingList list;
    GetAroundFacilities(list, nullptr);
    bool first = true;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        const auto* facility = static_cast<const CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        if (!first)
            text += "‧";
        facility->AppendNameWithKind(text);
        first = false;
    }
}

bool CChiikiBuildingData::IsBorderBuilding()
{
    CForceFrontier frontier;
    return frontier.IsBorderBuilding(GetForce(), this);
}
