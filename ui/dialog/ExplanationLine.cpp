/*
 * Finds the explanation for the control under the pointer and puts it on the dialog's bottom line.
 * A mouse move enters FollowPointerExplanation, which hit-tests the point, lets ChooseExplanation
 * turn the object found into a message id, and hands that to ShowExplanation. The caller keeps
 * shownId, which carries the last id from call to call so that an unchanged choice causes no
 * redraw.
 */
#include "ui/dialog/ExplanationLine.h"

#include "framework/draw/VisualObject.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/TextBtn.h"
#include "ui/message/MessageText.h"

namespace {

// Text buttons (kinds 0-2) and parts text buttons (26-28) explain themselves.
bool IsExplainingButtonKind(int kind)
{
    return (kind >= kKindTextButton && kind <= kKindTextButton + 2)
        || (kind >= kKindPartsButton && kind <= kKindPartsButton + 2);
}

} // namespace

ExplanationChoice ChooseExplanation(CVornDlg& dialog, const CVisualObject* object, int defaultId)
{
    const DialogControl* entry = dialog.ControlEntryOf(object);
    const int kind = entry ? GetControlKind(*entry) : -1;
    int id = -1;
    BOOL enabled = TRUE;
    if (IsExplainingButtonKind(kind)) {
        if (auto* button = DynamicDowncast<CVornTextBtn>(object->GetSprite())) {
            id = button->GetExplanationId();
            enabled = dialog.IsControlEnabled(static_cast<int>(entry->id));
        }
    } else if (kind == kKindOrderToggleButton) {
        // A toggle counts as enabled whatever its state.
        if (auto* toggle = DynamicDowncast<COrderDlgToggleButton>(object->GetSprite()))
            id = toggle->GetHintMessage();
    }
    // Controls that explain nothing and casts that fail arrive here with -1. An id equal to the
    // default drops the button's enabled state, so the default stays highlighted even over a
    // disabled button.
    if (id == -1 || id == defaultId)
        return {defaultId, TRUE};
    return {id, enabled};
}

BOOL ShowExplanation(
    CVornDlg& dialog, CVornExplanationItem& line, int& shownId, const ExplanationChoice& choice, LPCSTR text)
{
    // Only the ids are compared: the same id with another text or highlight leaves the line as it
    // is.
    if (choice.id == shownId)
        return FALSE;
    line.ShowHint(text ? text : GetMessageText(static_cast<DWORD>(choice.id)), choice.highlighted);
    shownId = choice.id;
    if (CVisualObject* object = dialog.GetControlObject(kExplanationLineId)) {
        dialog.LockUpdate();
        object->Invalidate();
        dialog.UnlockUpdate();
    }
    return TRUE;
}

void FollowPointerExplanation(
    CVornDlg& dialog, LPARAM lParam, CVornExplanationItem& line, int& shownId, int defaultId, LPCSTR defaultText)
{
    // The view's offset is added before the test: x 10 in a view whose left is 300 is tested at
    // 310.
    const RECT& view = dialog.GetViewRect();
    const CVisualObject* object
        = dialog.GetMotionList()->HitTest(GET_X_LPARAM(lParam) + view.left, GET_Y_LPARAM(lParam) + view.top, nullptr);
    const ExplanationChoice choice = ChooseExplanation(dialog, object, defaultId);
    ShowExplanation(dialog, line, shownId, choice, choice.id == defaultId ? defaultText : nullptr);
}
