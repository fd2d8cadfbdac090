/*
 * Turns a dialog's rectangle and command name into the six standard control entries. Positions are
 * relative to the rectangle's corner, and each entry goes through MakeEntry for the order flag.
 * Nothing is added to a dialog here; the caller does that with the filled structure.
 */
#include "orders/base/OrderLayout.h"

#include <cstring>

#include "ui/dialog/DialogDIB.h"
#include "ui/dialog/ExplanationLine.h"
#include "ui/dialog/VornDlg.h"

namespace {

constexpr LONG kButtonWidth = 80;
constexpr LONG kButtonHeight = 48;
constexpr LONG kButtonGap = 8;
constexpr LONG kTitleHeight = 32;
constexpr int kExecuteKind = 27;
constexpr int kCancelKind = 28;

DialogControlEx MakeEntry(const DialogControl& entry)
{
    DialogControlEx added;
    static_cast<DialogControl&>(added) = entry;
    added.flags |= kOrderControlFlag;
    return added;
}

} // namespace

void MakeOrderStandardControls(const RECT& rect, LPCSTR commandName, OrderStandardControls& out)
{
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    // The confirm buttons stand where the frame's button strip is.
    POINT margin;
    GetDialogFrameButtonOffset(&margin, GetDialogFrameSizeClass(width, height));
    // A null name counts as 0 bytes, giving a title 32 wide.
    const int nameLength = commandName ? static_cast<int>(std::strlen(commandName)) : 0;
    // With a width of 640 and an offset of -16, 執行 would start at 640 - 16 - 80 = 544 and 中止 at
    // 544 - 80 - 8 = 456.
    const LONG executeX = width + margin.x - kButtonWidth;
    const LONG buttonY = height + margin.y;

    // The negative y puts the title above the rectangle's top edge, from -60 to -28.
    out.title = MakeEntry(MakeGameControl(
        kKindTextStyle2, 0, kOrderTitleId, 16, -60, GetOrderTitleTabWidth(nameLength), kTitleHeight, commandName));
    out.execute = MakeEntry(MakeGameControl(
        kExecuteKind, kCtlPushButton, kOrderExecuteId, executeX, buttonY, kButtonWidth, kButtonHeight, "執行"));
    out.cancel = MakeEntry(MakeGameControl(kCancelKind, kCtlPushButton, kOrderCancelId,
        executeX - kButtonWidth - kButtonGap, buttonY, kButtonWidth, kButtonHeight, "中止"));
    out.close = MakeEntry(MakeSystemButtonControl(0, kOrderCloseId, width - 8, -36, kOrderClosePicture));
    out.close.caption = "×";
    out.help = MakeEntry(MakeSystemButtonControl(0, kOrderHelpId, width - 40, -56, kOrderHelpPicture));
    out.help.caption = "？";
    out.explanation = MakeEntry(MakeExplanationLineControl(rect));
}
