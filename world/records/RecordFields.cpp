/*
 * Moves text in and out of fixed-width record fields and builds display text for parameters and
 * coloured names. Both field helpers leave the last byte zero, so a field can be read as an
 * ordinary C string.
 */
#include "world/records/RecordFields.h"

#include <cstring>

#include "platform/win32/FileSystem.h"
#include "world/records/ByteCursor.h"

const char kColourThingName[] = "\x1b[4b";
const char kColourPersonName[] = "\x1b[1b";
const char kColourEnd[] = "\x1b[b";
const char kFlagMark[] = "○";
const char kNameSeparator[] = "‧";

void StoreTextField(char* field, int width, const char* text)
{
    if (!field || width <= 0)
        return;
    std::memset(field, 0, static_cast<size_t>(width));
    if (!text)
        return;
    int n = 0;
    while (text[n] && n < width - 1) {
        // A lead byte directly before the terminator counts as a single byte, so the scan never
        // steps past the end of the text.
        const bool lead = IsDBCSLeadByte(static_cast<BYTE>(text[n])) && text[n + 1];
        // With width 4 and two double-byte characters, the second would need bytes 2 and 3, but
        // byte 3 is the terminator, so only the first is copied.
        if (lead && n + 2 > width - 1)
            break;
        n += lead ? 2 : 1;
    }
    std::memcpy(field, text, static_cast<size_t>(n));
}

void ReadTextField(ByteCursor& cursor, char* field, int width)
{
    if (!field || width <= 0)
        return;
    ReadBytes(cursor, field, width);
    field[width - 1] = 0;
}

// Only -1 and -3 are special here; -2 is printed as a number, whereas FormatParamNumber leaves it
// empty.
int FormatParamValueText(CGameData& record, int paramId, CString& text)
{
    const int value = record.GetParam(paramId);
    if (value == kParamNotApplicable)
        AppendDashes(text, record.GetParamWidth(paramId));
    else if (value == kParamHidden)
        AppendAsterisks(text, record.GetParamWidth(paramId));
    else
        text.Format("%d", value);
    return text.GetLength();
}

CString ColourName(const char* colour, const char* name)
{
    CString text(colour);
    text += name;
    text += kColourEnd;
    return text;
}
