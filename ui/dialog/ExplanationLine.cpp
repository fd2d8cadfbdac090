#include "ui/dialog/ExplanationLine.h"

#include "framework/draw/VisualObject.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/TextBtn.h"
#include "ui/message/MessageText.h"

ExplanationChoice ChooseExplanation(CVornDlg& dialog, const CVisualObject* object, int defaultId)
{
    const DialogControl* entry = dialog.ControlEntryOf(object);
    auto* button = entry ? DynamicDowncast<CVornTextBtn>(object->GetSprite()) : nullptr;
    const int id = button ? button->GetExplanationId() : -1;
    if (id == -1 || id == defaultId)
        return {defaultId, TRUE};
    return {id, dialog.IsControlEnabled(static_cast<int>(entry->id))};
}

BOOL ShowExplanation(CVornDlg& dialog, CVornExplanationItem& line, int& shownId, const ExplanationChoice& choice)
{
    if (choice.id == shownId)
        return FALSE;
    line.SetHintText(GetMessageText(static_cast<DWORD>(choice.id)), choice.highlighted);
    shownId = choice.id;
    if (CVisualObject* object = dialog.GetControlObject(kExplanationLineId)) {
        dialog.LockUpdate();
        object->Invalidate();
        dialog.UnlockUpdate();
    }
    return TRUE;
}

void FollowPointerExplanation(CVornDlg& dialog, LPARAM lParam, CVornExplanationItem& line, int& shownId, int defaultId)
{
    const RECT& view = dialog.GetViewRect();
    const CVisualObject* object
        = dialog.GetMotionList()->HitTest(GET_X_LPARAM(lParam) + view.left, GET_Y_LPARAM(lParam) + view.top, nullptr);
    ShowExplanation(dialog, line, shownId, ChooseExplanation(dialog, object, defaultId));
}
