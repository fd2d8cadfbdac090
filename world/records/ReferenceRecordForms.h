// Pieces the small reference records (ranks, official titles, state titles,
// tactics, formations) share in their own sources: their column tables, their
// texts from the message files and the opening of their scenario form, with
// the helpers of their common bases.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>

#include "world/records/ByteCursor.h"
#include "world/records/RecordFields.h"
#include "world/records/ReferenceRecord.h"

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

// --- the helpers of the records' common bases (ReferenceRecord.h) ------------

template <int Kind, int NameSize, int SecondNameSize>
void CTitleRecord<Kind, NameSize, SecondNameSize>::ReadTitleOpening(
    ByteCursor& cursor, int index, DWORD firstNameMessage)
{
    BeginScenarioRecord(*this, Kind, cursor, index);
    StoreRecordTexts(*this, firstNameMessage, Kind, {{this->m_name, NameSize}, {this->m_secondName, SecondNameSize}});
    m_firstWord = ReadUInt16(cursor);
    m_secondWord = ReadUInt16(cursor);
}

template <int Kind, int NameSize, int SecondNameSize>
void CTitleRecord<Kind, NameSize, SecondNameSize>::WriteTitleOpening(ByteCursor& cursor) const
{
    for (int value : {this->GetIndex(), m_firstWord, m_secondWord})
        WriteUInt16(cursor, static_cast<DWORD>(value));
}

template <int Kind, int NameSize, int SecondNameSize>
CString CTitleRecord<Kind, NameSize, SecondNameSize>::DescriptionFrom(DWORD firstMessage) const
{
    CString text;
    GetRecordText(text, this->GetTypedId(), firstMessage, Kind, 1);
    return text;
}

template <int Kind, int NameSize, int SecondNameSize, int DescriptionSize>
ParamInfo& CDescribedRecord<Kind, NameSize, SecondNameSize, DescriptionSize>::NumberedParamInfo(
    int paramId, ParamInfo& info, int paramCount, DWORD firstLabel, WORD (*displayWord)(int))
{
    if (paramId < 0 || paramId >= paramCount)
        return CGameData::GetParamInfo(paramId, info);
    info = MakeParamInfo(paramId, firstLabel + static_cast<DWORD>(paramId), displayWord(paramId));
    return info;
}

template <int Kind, int NameSize, int SecondNameSize, int DescriptionSize>
void CDescribedRecord<Kind, NameSize, SecondNameSize, DescriptionSize>::ReadDescribedOpening(
    ByteCursor& cursor, int index, DWORD firstTextMessage)
{
    BeginScenarioRecord(*this, Kind, cursor, index);
    m_valueA = ReadUInt16(cursor);
    m_valueB = ReadUInt16(cursor);
    m_valueC = ReadUInt16(cursor);
    StoreRecordTexts(*this, firstTextMessage, Kind,
        {{this->m_name, NameSize}, {this->m_secondName, SecondNameSize}, {m_description, DescriptionSize}});
}

template <int Kind, int NameSize, int SecondNameSize, int DescriptionSize>
void CDescribedRecord<Kind, NameSize, SecondNameSize, DescriptionSize>::WriteDescribedOpening(ByteCursor& cursor) const
{
    for (int value : {this->GetIndex(), m_valueA, m_valueB, m_valueC})
        WriteUInt16(cursor, static_cast<DWORD>(value));
}
