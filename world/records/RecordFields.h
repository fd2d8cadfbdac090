// Small helpers shared by the reference records: fixed-width text fields,
// the numeric text of a parameter, and parameter descriptions packed as the
// records' tables write them.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"
#include "world/records/GameData.h"

class ByteCursor;

// Fills a field of width bytes with zeros and copies at most width - 1 bytes
// of text into it; a double-byte character that would not fit whole is left out.
void StoreTextField(char* field, int width, const char* text);
// Reads a field of width bytes as stored; its last byte is forced to 0 so that
// the field always ends inside its width.
void ReadTextField(ByteCursor& cursor, char* field, int width);

// The base rule of a numeric column: GetParam in decimal, -1 as "-" and -3 as
// "*" repeated to the column width. Answers the text's length.
int FormatParamValueText(CGameData& record, int paramId, CString& text);

// A column description from the tables' display word: low byte the width,
// high byte the display kind.
inline ParamInfo MakeParamInfo(int paramId, DWORD labelMessageId, WORD displayWord)
{
    return ParamInfo {static_cast<WORD>(paramId), labelMessageId, static_cast<BYTE>(displayWord & 0xFF),
        static_cast<BYTE>(displayWord >> 8)};
}

// A name wrapped in the text engine's colour codes: ESC "[4b" for names of
// things, ESC "[1b" for persons, ESC "[b" to end.
extern const char kColourThingName[];
extern const char kColourPersonName[];
extern const char kColourEnd[];
CString ColourName(const char* colour, const char* name);

// The full-width marks of flag columns and the separator of name lists.
extern const char kFlagMark[];
extern const char kNameSeparator[];
