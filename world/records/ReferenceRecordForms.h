// Pieces the small reference records (ranks, official titles, state titles,
// tactics, formations) share: their column tables, their texts from the
// message files and the opening of their scenario form.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>

#include "world/records/ByteCursor.h"
#include "world/records/RecordFields.h"

// One row of a record's column table.
struct ParamLabelRow {
    DWORD label;
    BYTE width;
    BYTE displayKind;
};

// Fills info from row paramId of labels; false, info untouched, outside the table.
inline bool LookUpParamLabel(std::span<const ParamLabelRow> labels, int paramId, ParamInfo& info)
{
    if (paramId < 0 || static_cast<std::size_t>(paramId) >= labels.size())
        return false;
    const ParamLabelRow& row = labels[static_cast<std::size_t>(paramId)];
    info = ParamInfo {static_cast<WORD>(paramId), row.label, row.width, row.displayKind};
    return true;
}

// A text field of a record and its width in bytes.
struct RecordTextField {
    char* field;
    int width;
};

// Each record of the kind owns as many consecutive messages from firstMessage
// as it has text fields; stores them into the fields in order.
inline void StoreRecordTexts(
    const CGameData& record, DWORD firstMessage, int kind, std::initializer_list<RecordTextField> fields)
{
    CString text;
    const TypedGameDataId id = record.GetTypedId();
    const int step = static_cast<int>(fields.size());
    DWORD message = firstMessage;
    for (const RecordTextField& target : fields) {
        GetRecordText(text, id, message++, kind, step);
        StoreTextField(target.field, target.width, text);
    }
}

// The opening of these records' scenario forms: the record's own number is
// read past, since the table position decides the index.
inline void BeginScenarioRecord(CGameData& record, int kind, ByteCursor& cursor, int index)
{
    record.SetKind(kind);
    ReadUInt16(cursor);
    record.SetIndex(index);
}
