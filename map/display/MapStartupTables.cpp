/*
 * Keeps the one list of effect points; GetPoint answers a shared zero point for an index outside
 * 0..63, so callers need no null test.
 */
#include "map/display/MapStartupTables.h"

namespace {

CMapEffectPointList g_effectPoints;

} // namespace

void CMapEffectPointList::Reset()
{
    for (MapEffectPoint& point : m_points)
        point.Reset();
    m_count = 0;
}

const MapEffectPoint& CMapEffectPointList::GetPoint(int index) const
{
    static const MapEffectPoint kNone;
    return index >= 0 && index < kCapacity ? m_points[index] : kNone;
}

CMapEffectPointList& GetMapEffectPoints()
{
    return g_effectPoints;
}
