/*
 * Reads and writes the 6-byte scenario form of a terrain record and fills in its name. The form
 * holds a record number and two values; the name comes from the text service at load time and is
 * cut to fit its field.
 */
#include "world/records/ChikeiData.h"

#include <cstring>

#include "platform/win32/FileSystem.h"
#include "world/records/ByteCursor.h"

IMPLEMENT_DYNAMIC(CChikeiData, CGameData)

void CopyRecordName(char* field, int size, const char* text)
{
    if (!field || size <= 0)
        return;
    std::memset(field, 0, static_cast<size_t>(size));
    if (!text)
        return;
    int n = 0;
    // Steps over whole characters, so a double-byte one that would pass the limit is dropped
    // entirely. In a field of 8, a character starting at byte 6 would need 8 bytes, so the copy
    // ends at 6.
    while (text[n] && n < size - 1) {
        const bool lead = IsDBCSLeadByte(static_cast<BYTE>(text[n])) && text[n + 1];
        const int step = lead ? 2 : 1;
        if (n + step > size - 1)
            break;
        n += step;
    }
    std::memcpy(field, text, static_cast<size_t>(n));
}

const char* CChikeiData::GetName() const
{
    return GetKind() == kGameDataChikei ? m_name : "";
}

BOOL CChikeiData::IsValid() const
{
    return GetKind() == kGameDataChikei && GetIndex() != -1 && !IsDormant() ? TRUE : FALSE;
}

void CChikeiData::Clear()
{
    CGameData::Clear();
    SetKind(kGameDataChikei);
    m_value1 = 0;
    m_value2 = 0;
}

void CChikeiData::LoadFromScenario(ByteCursor* cursor, int index)
{
    if (!cursor)
        return;
    SetKind(kGameDataChikei);
    SetIndex(index);
    ReadUInt16(*cursor); // the stored record number
    m_value1 = ReadUInt16(*cursor);
    m_value2 = ReadUInt16(*cursor);
    IRecordTextService* texts = GetRecordTextService();
    // Index 3 takes message 704 + 3 = 707; without a text service the name is empty.
    CopyRecordName(m_name, kNameSize, texts ? texts->GetMessageText(kFirstNameMessage + index).GetString() : "");
}

void CChikeiData::WriteToScenario(ByteCursor* cursor) const
{
    if (!cursor)
        return;
    WriteUInt16(*cursor, static_cast<DWORD>(GetIndex()) & 0xFFFF);
    WriteUInt16(*cursor, static_cast<DWORD>(m_value1) & 0xFFFF);
    WriteUInt16(*cursor, m_value2);
}
