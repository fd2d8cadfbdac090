/*
 * Turns parameter values into column text, with marks standing in for values that are not shown as
 * numbers.
 */
#include "world/records/RecordParamText.h"

#include "world/records/GameData.h"

void FormatParamNumber(CString& text, int value, int width)
{
    text.Empty();
    if (value >= 0)
        text.Format("%d", value);
    else if (value == kParamNotApplicable)
        AppendDashes(text, width);
    else if (value == kParamHidden)
        AppendAsterisks(text, width);
}

void FormatParamMark(CString& text, int value)
{
    text = value != 0 ? "○" : "";
}

void FormatParamHidden(CString& text, int width)
{
    // Each wide asterisk fills two columns, so a width of 6 takes three.
    AppendWideAsterisks(text, width / 2);
}

void AppendColoured(CString& text, const char* value, int colour)
{
    // Any colour other than 1 gets the second code.
    text += colour == 1 ? "\x1b[1b" : "\x1b[4b";
    text += value ? value : "";
    text += "\x1b[b";
}
