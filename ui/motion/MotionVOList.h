// The visual-object list of a view or dialog that animates its motion
// objects: it owns every object as any visual-object list does and keeps the
// motion objects among them in a second list, which Update walks once per
// frame of the view, inside the view's update lock.
#pragma once

#include "framework/draw/VisualObject.h"

class CMotionVO;

class CMotionVOList : public CVisualObjectList {
    DECLARE_DYNAMIC(CMotionVOList)
public:
    CMotionVOList() = default;

    void RemoveAll(BOOL del) override;
    BOOL Add(CVisualObject* object) override;
    CVisualObject* Remove(CVisualObject* object, BOOL del) override;

    // Steps every motion object and removes and deletes those that finished;
    // answers how many. Nothing while the pause word is negative, unless
    // forced. An object's Advance may add objects to the list but must not
    // remove others.
    int Update(BOOL force);

    int GetMotionCount() const { return m_motion.GetCount(); }

    LONG m_pause = 0;

private:
    CObList m_motion; // the same objects; the base list owns them
    POSITION m_stepping = nullptr; // the motion entry Update is stepping
};
