// The explanation line of the order dialogs and the guidance dialog: one
// line across the whole bottom of the screen, whatever the dialog's
// rectangle, showing what the control under the pointer does.
#pragma once

#include "framework/view/Dialog.h"
#include "ui/dialog/VornDlg.h"

constexpr int kExplanationLineId = 3005;
constexpr int kExplanationLineKind = 23;
constexpr LONG kExplanationLineTop = CVornDlg::kScreenHeight - 32;

// The line's entry for a dialog whose controls sit relative to the
// rectangle's top-left corner: it lands at the screen's left edge, on the
// bottom 32 rows.
constexpr DialogControl MakeExplanationLineControl(const RECT& dialogRect)
{
    return MakeGameControl(kExplanationLineKind, 0, kExplanationLineId, -dialogRect.left,
        kExplanationLineTop - dialogRect.top, CVornDlg::kScreenWidth, 32);
}

class CVisualObject;
class CVornExplanationItem;

// What the line shows for the object under the pointer: a text button's
// (kinds 0-2, 26-28) explanation id for its state, highlighted while the
// button is enabled; a toggle's (kind 73) hint, always highlighted; anything
// else (and an id of -1) gives the default id, highlighted.
struct ExplanationChoice {
    int id;
    BOOL highlighted;
};
ExplanationChoice ChooseExplanation(CVornDlg& dialog, const CVisualObject* object, int defaultId);

// Puts the choice on the line (the text, or without one the message of the
// choice's id) unless its id is already shown, remembers it as shown and
// redraws the dialog's line under one update lock; TRUE when the line changed.
BOOL ShowExplanation(
    CVornDlg& dialog, CVornExplanationItem& line, int& shownId, const ExplanationChoice& choice, LPCSTR text = nullptr);

// On a mouse move (lParam: the point in the dialog's client coordinates):
// the line shows the explanation of the control under the pointer; the
// default id shows the default text when one is given.
void FollowPointerExplanation(CVornDlg& dialog, LPARAM lParam, CVornExplanationItem& line, int& shownId, int defaultId,
    LPCSTR defaultText = nullptr);
