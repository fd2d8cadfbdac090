/*
 * Loads, clears and writes back an area record: the scenario holds three 16-bit words for it,
 * while both names are looked up as message texts from the index at load time.
 */
#include "world/records/AreaData.h"

#include "world/records/ByteCursor.h"
#include "world/records/ChikeiData.h"

IMPLEMENT_DYNAMIC(CAreaData, CGameData)

const char* CAreaData::GetFirstName() const
{
    return GetKind() == kGameDataArea ? m_name1 : "";
}

const char* CAreaData::GetSecondName() const
{
    return GetKind() == kGameDataArea ? m_name2 : "";
}

BOOL CAreaData::IsValid() const
{
    return GetKind() == kGameDataArea && GetIndex() != -1 && !IsDormant() ? TRUE : FALSE;
}

void CAreaData::Clear()
{
    CGameData::Clear();
    SetKind(kGameDataArea);
    m_name1[0] = '\0';
    m_name2[0] = '\0';
    m_value1 = 0;
    m_value2 = 0;
    m_stateTitle = nullptr;
}

void CAreaData::LoadFromScenario(ByteCursor* cursor, int index)
{
    if (!cursor)
        return;
    SetKind(kGameDataArea);
    SetIndex(index);
    // Read only to move the cursor on; the record keeps the index passed in.
    ReadUInt16(*cursor); // the stored record number
    m_value1 = ReadUInt16(*cursor);
    m_value2 = ReadUInt16(*cursor);
    m_stateTitle = nullptr;
    IRecordTextService* texts = GetRecordTextService();
    // Each area takes two consecutive messages: index 3 gives 136 + 6 = 142 for the first name and
    // 143 for the second.
    const DWORD first = kFirstNameMessage + 2u * static_cast<DWORD>(index);
    CopyRecordName(m_name1, kFirstNameSize, texts ? texts->GetMessageText(first).GetString() : "");
    CopyRecordName(m_name2, kSecondNameSize, texts ? texts->GetMessageText(first + 1).GetString() : "");
}

void CAreaData::WriteToScenario(ByteCursor* cursor) const
{
    if (!cursor)
        return;
    // The index goes out in the place of the word that loading skips.
    WriteUInt16(*cursor, static_cast<DWORD>(GetIndex()) & 0xFFFF);
    WriteUInt16(*cursor, static_cast<DWORD>(m_value1) & 0xFFFF);
    WriteUInt16(*cursor, static_cast<DWORD>(m_value2) & 0xFFFF);
}
