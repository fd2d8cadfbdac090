/*
 * Shows a waving flag whose sheet row is its direction and whose columns are the wave. Advance
 * moves only within the row, while the unit flag picks the row from its record's facing and takes
 * its place from the record's anchor. Attach must succeed before Refresh has a record to follow.
 */
#include "map/motion/FlagMotionVO.h"

#include "map/display/MapDisplayData.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/sprite/FlagPhasedSprite.h"

IMPLEMENT_DYNAMIC(CFlagMotionVO, CMotionVO)
IMPLEMENT_DYNAMIC(CMapUnitFlagMotionVO, CFlagMotionVO)

BOOL CFlagMotionVO::Setup(int row, int kind, int colour, int emblem, BOOL randomStart)
{
    auto* sprite = new CFlagPhasedSprite;
    if (!sprite->Create(kind, colour, emblem)) {
        delete sprite;
        return FALSE;
    }
    sprite->AddRef();
    const int columns = sprite->m_columns;
    CMotionVO::Setup(sprite, sprite->m_rows, columns, m_x, m_y);
    SetFrame(row * columns + (randomStart ? disp_rnd(CFlagPhasedSprite::kSteps) : 0));
    SetInterval(kInterval);
    return TRUE;
}

BOOL CFlagMotionVO::Advance(int& frame, POINT&, LONG&, DWORD frames)
{
    const int steps = CFlagPhasedSprite::kSteps;
    // Row and wave step are split so that a wrap stays in the row: frame 14 with 3 frames due
    // gives (2 + 3) % 4 + 12 = 13.
    frame = (frame % steps + static_cast<int>(frames % steps)) % steps + frame / steps * steps;
    return 1;
}

int CMapUnitFlagMotionVO::GetRecordFacing() const
{
    const auto* unit = DynamicDowncast<CVornMapUnitData>(m_record);
    return unit ? unit->m_facing : 0;
}

void CMapUnitFlagMotionVO::Place()
{
    POINT point = m_record->GetPixelPos();
    // Depth comes from the record's own y, so it is taken before GetAnchor gets to change the
    // point.
    const LONG depth = point.y + kDepthOffset;
    int anchorDepth = 0;
    m_record->GetAnchor(point, anchorDepth, m_flagIndex);
    SetPos(point.x, point.y);
    SetZ(depth + anchorDepth);
}

BOOL CMapUnitFlagMotionVO::Attach(CVornMapData* record, int flagIndex)
{
    if (!record)
        return FALSE;
    m_record = record;
    m_flagIndex = flagIndex;
    if (!Setup(GetRecordFacing(), 0, record->m_colour, record->m_emblem, TRUE))
        return FALSE;
    Place();
    return TRUE;
}

BOOL CMapUnitFlagMotionVO::Refresh()
{
    if (!m_record)
        return 0;
    Place();
    SetFrame(GetRecordFacing() * m_stepLength);
    return 1;
}
