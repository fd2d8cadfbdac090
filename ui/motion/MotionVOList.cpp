/*
 * Keeps a side list of motion objects in step with the base list: Add and Remove work on both,
 * while Update walks the side list alone. Update leaves the entry it is on in m_stepping, so that
 * Remove can unlink a finished object without a search.
 */
#include "ui/motion/MotionVOList.h"

#include "ui/motion/MotionVO.h"

IMPLEMENT_DYNAMIC(CMotionVOList, CVisualObjectList)

void CMotionVOList::RemoveAll(BOOL del)
{
    m_motion.RemoveAll();
    m_stepping = nullptr;
    CVisualObjectList::RemoveAll(del);
}

BOOL CMotionVOList::Add(CVisualObject* object)
{
    if (object && object->IsKindOf(RUNTIME_CLASS(CMotionVO)))
        m_motion.AddTail(object);
    return CVisualObjectList::Add(object);
}

CVisualObject* CMotionVOList::Remove(CVisualObject* object, BOOL del)
{
    // The class is asked before the base call, which may delete the object.
    if (object && object->IsKindOf(RUNTIME_CLASS(CMotionVO))) {
        // The entry being stepped is known; any other is looked for.
        POSITION pos = m_stepping && m_motion.GetAt(m_stepping) == object ? m_stepping : m_motion.Find(object);
        if (pos) {
            if (pos == m_stepping)
                m_stepping = nullptr;
            m_motion.RemoveAt(pos);
        }
    }
    return CVisualObjectList::Remove(object, del);
}

int CMotionVOList::Update(BOOL force)
{
    if (!force && m_pause < 0)
        return 0;
    int finished = 0;
    // GetNext moves pos on before Step runs, so removing the finished entry leaves the walk
    // intact.
    for (POSITION pos = m_motion.GetHeadPosition(); pos;) {
        m_stepping = pos;
        auto* object = static_cast<CMotionVO*>(m_motion.GetNext(pos));
        if (!object->Step()) {
            Remove(object, TRUE);
            ++finished;
        }
    }
    m_stepping = nullptr;
    return finished;
}
