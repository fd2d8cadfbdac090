// A click of the player on a dialog's control: the pointer moved to the
// middle of the control's object, pressed and released through the backend.
#pragma once

#include "framework/draw/VisualObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "ui/dialog/VornDlg.h"

// Nothing when the dialog has no object for the control.
inline void ClickControl(CHeadlessBackend& backend, CVornDlg& dialog, int id)
{
    CVisualObject* control = dialog.GetControlObject(id);
    if (!control)
        return;
    RECT rect;
    control->GetRect(&rect);
    const int x = static_cast<int>((rect.left + rect.right) / 2);
    const int y = static_cast<int>((rect.top + rect.bottom) / 2);
    backend.MouseMove(x, y);
    backend.MouseDown(0, x, y);
    backend.MouseUp(0, x, y);
}
