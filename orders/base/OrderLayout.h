// The layout every order dialog shares: the layout record a leaf passes to
// its dialog, the frame's two sizes, and the six standard controls (title,
// 執行, 中止, ×, ？ and the explanation line) placed from the layout's
// rectangle. Text widths count bytes of the game's code page, so a
// double-byte character counts 2.
#pragma once

#include "framework/view/Dialog.h"

// A leaf's static layout is a dialog template; each of its controls is one
// template entry.
using OrderDialogLayout = DialogTemplate;
using OrderControlEntry = DialogControl;

// Standard control ids.
constexpr int kOrderTitleId = 3000;
constexpr int kOrderExecuteId = 3001;
constexpr int kOrderCancelId = 3002;
constexpr int kOrderHelpId = 3003;
constexpr int kOrderCloseId = 3004;

// Pictures of the two system buttons.
constexpr DWORD kOrderClosePicture = 251;
constexpr DWORD kOrderHelpPicture = 252;

// Every order dialog control carries this flag bit.
constexpr DWORD kOrderControlFlag = 0x400;
// The flags of a leaf's buttons and of its still controls.
constexpr DWORD kOrderButtonFlags = kCtlPushButton | kOrderControlFlag;
constexpr DWORD kOrderStillFlags = kOrderControlFlag;
// Template kinds of the order dialogs' plates.
constexpr int kKindOrderCaptionPlate = 64;
constexpr int kKindOrderTitlePlate = 65;
constexpr int kKindOrderValuePlate = 68;

// The title tab's width for a command name of the given byte length.
constexpr LONG GetOrderTitleTabWidth(int nameLength)
{
    return 8 * nameLength + 32;
}

// The six standard entries in the order they are added to the dialog; the
// caller keeps them alive as long as the dialog.
struct OrderStandardControls {
    DialogControlEx title;
    DialogControlEx execute;
    DialogControlEx cancel;
    DialogControlEx close;
    DialogControlEx help;
    DialogControlEx explanation;
};
// The entries for a dialog with the rectangle and the command name (kept
// by pointer: a static text).
void MakeOrderStandardControls(const RECT& rect, LPCSTR commandName, OrderStandardControls& out);
