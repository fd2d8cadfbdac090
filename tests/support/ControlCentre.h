// Where a test points at a dialog's control: the centre of its object on
// the screen, packed as a mouse message's point.
#pragma once

#include <gtest/gtest.h>

#include "framework/draw/VisualObject.h"
#include "framework/view/Dialog.h"

inline LPARAM ControlCentre(CDialog& dialog, int id)
{
    RECT r {};
    if (CVisualObject* object = dialog.GetControlObject(id))
        object->GetRect(&r);
    EXPECT_LT(r.left, r.right) << "control " << id << " lies on the screen";
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
