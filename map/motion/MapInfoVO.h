// The info plate over a unit, facility or barrier on the main map: a map
// motion object that carries the record's information picture (troops,
// name, value bars), blinks its bars, follows its record and is raised over
// the other plates while its record is highlighted.
#pragma once

#include "map/motion/MapMotionVO.h"

class CMapInfoDIB;

class CMapInfoVO : public CMapMotionVO {
    DECLARE_DYNAMIC(CMapInfoVO)
public:
    static constexpr LONG kDepthOffset = 80000;
    static constexpr LONG kRaise = 10000;
    static constexpr DWORD kInterval = 125;

    explicit CMapInfoVO(CVornMapData* record);

    // A new plate for the record (unit, barrier or facility), with the
    // raised state; false for another record or when the plate cannot be
    // filled (the old plate is gone either way).
    BOOL RebuildPlate();
    // The plate blinks one phase a step; never ends.
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;
    // Follows the record (a unit's plate over its flag pole); with the flag,
    // also a new plate. 0 when a building's plate has no record.
    BOOL Reposition(BOOL rebuild) override;
    // Raises the plate over the others (or lowers it back) and tells it.
    void SetRaised(BOOL on);

    // Where the plate of a record stands: a unit's over its flag pole, a
    // facility's at the information offset of its fixed-building index.
    static POINT PlatePoint(CVornMapData& record);

    CMapInfoDIB* GetPlate() const;

    BOOL m_raised = FALSE;
};
static_assert(FitsMotionBlock<CMapInfoVO, kMotionPoolBlockSize>());
