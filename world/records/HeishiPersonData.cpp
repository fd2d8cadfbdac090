#include "world/records/HeishiPersonData.h"

#include <cstring>

#include "world/records/ByteCursor.h"
#include "world/store/PersonTable.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CUserHeishiPersonData, CPersonData)
IMPLEMENT_DYNAMIC(CHeishiPersonData, CGameData)

// --- guidance trainees ---------------------------------------------------------

CUserHeishiPersonData::CUserHeishiPersonData()
{
    CUserHeishiPersonData::Clear();
}

void CUserHeishiPersonData::Clear()
{
    CPersonData::Clear();
    SetKind(kGameDataUserHeishiPerson);
    m_linkA = m_linkB = m_linkC = kNoLink;
    std::memset(m_values, 0, sizeof(m_values));
    std::memset(m_episodes, 0, sizeof(m_episodes));
    m_guidance = 0;
    m_state = 0;
    m_forceIndex = kNoForce;
}

void CUserHeishiPersonData::CopyFrom(const CPersonData& other)
{
    if (&other == this)
        return;
    const int kind = GetKind();
    const int index = GetIndex();
    CPersonData::CopyFrom(other);
    SetKind(kind);
    SetIndex(index);
}

void CUserHeishiPersonData::ResetToIndex(int index)
{
    Clear();
    SetIndex(index);
    SetPersonNumber(index + 900);
    SetFaceNumber(index + 786);
    SetFamilyNameId(index + 800);
    SetGivenNameId(index + 800);
    SetCourtesyNameId(index + 800);
    SetFourthNameId(index + 800);
}

CPersonData* CUserHeishiPersonData::LinkedPerson(int index)
{
    CPersonData* person = index == kNoLink ? nullptr : GetPersonByIndex(index);
    return IsGameObjectValid(person) ? person : nullptr;
}

void CUserHeishiPersonData::SetLinks(int a, int b, int c)
{
    m_linkA = a;
    m_linkB = b;
    m_linkC = c;
}

void CUserHeishiPersonData::SetValue(int i, int value)
{
    if (i >= 0 && i < kValueBytes)
        m_values[i] = static_cast<BYTE>(value);
}

void CUserHeishiPersonData::AddEpisode(int v)
{
    if (v == 0 || HasEpisode(v))
        return;
    for (BYTE& slot : m_episodes) {
        if (slot == 0) {
            slot = static_cast<BYTE>(v);
            return;
        }
    }
}

bool CUserHeishiPersonData::HasEpisode(int v) const
{
    for (BYTE slot : m_episodes)
        if (slot != 0 && slot == v)
            return true;
    return false;
}

CForceData* CUserHeishiPersonData::GetTrainingForce() const
{
    return m_forceIndex == kNoForce ? nullptr : GetForceByIndex(m_forceIndex);
}

bool CUserHeishiPersonData::ReadSave(ByteCursor& cursor, int index)
{
    if (cursor.IsNull() || cursor.Remaining() < static_cast<size_t>(kTraineeSaveFormSize))
        return false;
    SetIndex(index);
    if (!LoadState(cursor, index))
        return false;
    SetKind(kGameDataUserHeishiPerson);
    m_linkA = ReadUInt16(cursor);
    m_linkB = ReadUInt16(cursor);
    m_linkC = ReadUInt16(cursor);
    ReadBytes(cursor, m_values, kValueBytes);
    std::memset(m_episodes, 0, sizeof(m_episodes));
    for (int k = 0; k < kEpisodeSlots; ++k)
        AddEpisode(ReadByte(cursor));
    m_guidance = ReadByte(cursor);
    m_state = ReadByte(cursor);
    m_forceIndex = ReadByte(cursor);
    cursor.Skip(40);
    return true;
}

void CUserHeishiPersonData::WriteSave(ByteCursor& cursor) const
{
    if (cursor.IsNull())
        return;
    SaveState(cursor);
    WriteUInt16(cursor, static_cast<DWORD>(m_linkA));
    WriteUInt16(cursor, static_cast<DWORD>(m_linkB));
    WriteUInt16(cursor, static_cast<DWORD>(m_linkC));
    WriteBytes(cursor, m_values, kValueBytes);
    WriteBytes(cursor, m_episodes, kEpisodeSlots);
    WriteByte(cursor, m_guidance);
    WriteByte(cursor, m_state);
    WriteByte(cursor, m_forceIndex);
    const BYTE reserved[40] = {};
    WriteBytes(cursor, reserved, sizeof(reserved));
}

// --- generated-person biographies ---------------------------------------------

CHeishiPersonData::CHeishiPersonData()
{
    CHeishiPersonData::Clear();
}

void CHeishiPersonData::Clear()
{
    CGameData::Clear();
    SetKind(kGameDataHeishiPerson);
    std::memset(m_text, 0, sizeof(m_text));
}

void CHeishiPersonData::SetText(const char* text)
{
    std::memset(m_text, 0, sizeof(m_text));
    if (text)
        std::strncpy(m_text, text, sizeof(m_text) - 1);
}

bool CHeishiPersonData::ReadSave(ByteCursor& cursor, int index)
{
    if (cursor.IsNull() || cursor.Remaining() < static_cast<size_t>(kTextSize))
        return false;
    SetIndex(index);
    ReadBytes(cursor, m_text, kTextSize);
    m_text[kTextSize - 1] = 0;
    return true;
}

void CHeishiPersonData::WriteSave(ByteCursor& cursor) const
{
    if (!cursor.IsNull())
        WriteBytes(cursor, m_text, kTextSize);
}
