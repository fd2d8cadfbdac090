/*
 * Copies one building's common facility fields to another, ignoring self-copies.
 */
#include "world/records/BuildingData.h"

IMPLEMENT_DYNAMIC(CBuildingData, CChiikiBuildingData)

void CBuildingData::CopyFrom(const CBuildingData& other)
{
    if (&other == this)
        return;
    CopyCommon(other);
}
