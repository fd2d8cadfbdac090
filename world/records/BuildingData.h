// One of the 200 regional buildings (map ids 50..249). It adds no field to
// the regional facility; its copy leaves out the flag word, the region size
// and the square lists (temporary records of the building choice lists are
// filled this way).
#pragma once

#include "world/records/ChiikiBuildingData.h"

class CBuildingData : public CChiikiBuildingData {
    DECLARE_DYNAMIC(CBuildingData)
public:
    CBuildingData() = default;
    // The facility's own test, final here so that a lookup in the building
    // table (whose records are all of this class) calls it without a
    // virtual call.
    BOOL IsValid() const final { return CChiikiBuildingData::IsValid(); }
    void CopyFrom(const CBuildingData& other);
};
