// Waving flags: a map flag sprite (eight directions down, four steps of
// waving across) that loops the four frames of its direction's row. The
// unit flag follows its display record: it stands at the record's flag
// anchor for the record's facing and is placed again on every map tick.
#pragma once

#include "ui/motion/MotionVO.h"

class CVornMapData;

class CFlagMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CFlagMotionVO)
public:
    static constexpr DWORD kInterval = 142;

    explicit CFlagMotionVO(LONG startOffset = 0, LONG loops = -1)
        : CMotionVO(startOffset, loops)
    {
    }

    // The flag of the kind, colour and emblem, showing the first frame of
    // the row (a random one of its four with randomStart). False when the
    // flag cannot be made.
    BOOL Setup(int row, int kind, int colour, int emblem, BOOL randomStart);
    // Loops the four frames of the current row; never ends.
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;
};
static_assert(FitsMotionBlock<CFlagMotionVO, kMotionPoolBlockSize>());

class CMapUnitFlagMotionVO : public CFlagMotionVO {
    DECLARE_DYNAMIC(CMapUnitFlagMotionVO)
public:
    static constexpr LONG kDepthOffset = 30100;

    CMapUnitFlagMotionVO() = default;

    // The record's flag (index 0, or 1 for the second flag of a large ship)
    // in its colour and emblem, turned to its facing, at its anchor. False
    // without a record or when the flag cannot be made.
    BOOL Attach(CVornMapData* record, int flagIndex);
    // Places the flag at the record's anchor again and turns it to the
    // record's facing; 0 without a record.
    BOOL Refresh();

    CVornMapData* m_record = nullptr;
    int m_flagIndex = 0;

private:
    void Place();
    int GetRecordFacing() const;
};
static_assert(FitsMotionBlock<CMapUnitFlagMotionVO, kMotionPoolBlockSize>());
