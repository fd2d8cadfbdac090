/*
 * Keeps two kinds of record: trainees, which extend a person with links, value bytes, a talk
 * history and a stage, and plain biography texts. A trainee's links are stored as person indexes
 * and looked up anew at each request, so no pointer to another person is held. Both classes clear
 * themselves on construction and are then filled by setters or by ReadSave, whose byte order must
 * mirror WriteSave. AddTalk keeps the talk history free of gaps, and GetLastTalk depends on that.
 */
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
    // The members have no initializers, so this call is what gives them their first values.
    CUserHeishiPersonData::Clear();
}

BOOL CUserHeishiPersonData::IsValid() const
{
    return GetKind() == kGameDataUserHeishiPerson && GetIndex() >= 0 && !IsDormant();
}

void CUserHeishiPersonData::Clear()
{
    CPersonData::Clear();
    // Set after the base Clear, so the record ends as a trainee whatever kind the base leaves.
    SetKind(kGameDataUserHeishiPerson);
    m_introducer = m_guide = m_originPerson = kNoLink;
    std::memset(m_values, 0, sizeof(m_values));
    std::memset(m_talks, 0, sizeof(m_talks));
    m_kind = 0;
    m_stage = kStageCreated;
    m_forceSlot = kNoForce;
}

void CUserHeishiPersonData::CopyFrom(const CPersonData& other)
{
    if (&other == this)
        return;
    // The base copy may overwrite kind and index, so both are saved first and put back after it.
    // None of the trainee's own fields, such as links, talks and stage, is assigned here.
    const int kind = GetKind();
    const int index = GetIndex();
    CPersonData::CopyFrom(other);
    SetKind(kind);
    SetIndex(index);
}

void CUserHeishiPersonData::ResetToIndex(int index)
{
    // Clear has to come first, since it would wipe the numbers set below. Index 3 gets person
    // number 903, face 789 and name ids 803. Erase passes the record's own index, which is read
    // before this runs and so survives.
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

void CUserHeishiPersonData::SetStartAbility(int i, int value)
{
    if (i >= 0 && i < 4)
        m_values[kStartValue + i] = static_cast<BYTE>(value);
}

void CUserHeishiPersonData::SetPotential(int i, int value)
{
    if (i >= 0 && i < 4)
        m_values[kPotentialValue + i] = static_cast<BYTE>(value);
}

void CUserHeishiPersonData::AddTalk(int v)
{
    if (v == 0 || HasTalk(v))
        return;
    // Filling the first empty slot keeps the used slots together at the front, oldest first. With
    // all three in use the loop ends and v is dropped.
    for (BYTE& slot : m_talks) {
        if (slot == 0) {
            slot = static_cast<BYTE>(v);
            return;
        }
    }
}

bool CUserHeishiPersonData::HasTalk(int v) const
{
    for (BYTE slot : m_talks)
        if (slot != 0 && slot == v)
            return true;
    return false;
}

int CUserHeishiPersonData::CountTalks() const
{
    int count = 0;
    for (BYTE slot : m_talks)
        if (slot != 0)
            ++count;
    return count;
}

int CUserHeishiPersonData::GetLastTalk() const
{
    int last = 0;
    for (BYTE slot : m_talks) {
        // The first empty slot ends the history, so 4, 9, 0 answers 9.
        if (slot == 0)
            break;
        last = slot;
    }
    return last;
}

CForceData* CUserHeishiPersonData::GetSlotForce() const
{
    return m_forceSlot == kNoForce ? nullptr : GetForceByIndex(m_forceSlot);
}

bool CUserHeishiPersonData::ReadSave(ByteCursor& cursor, int index)
{
    // The whole form is checked before anything changes, so a short cursor leaves the record as it
    // was. If LoadState fails later, the index has already been set.
    if (cursor.IsNull() || cursor.Remaining() < static_cast<size_t>(kTraineeSaveFormSize))
        return false;
    SetIndex(index);
    if (!LoadState(cursor, index))
        return false;
    SetKind(kGameDataUserHeishiPerson);
    m_introducer = ReadUInt16(cursor);
    m_guide = ReadUInt16(cursor);
    m_originPerson = ReadUInt16(cursor);
    ReadBytes(cursor, m_values, kValueBytes);
    // AddTalk only adds, so the old history must go first. Passing the bytes through it drops
    // zeros and repeats: 0, 7, 7 becomes 7, 0, 0.
    std::memset(m_talks, 0, sizeof(m_talks));
    for (int k = 0; k < kTalkSlots; ++k)
        AddTalk(ReadByte(cursor));
    m_kind = ReadByte(cursor);
    m_stage = ReadByte(cursor);
    m_forceSlot = ReadByte(cursor);
    // The fields above take 24 bytes; these 40, written as zeros by WriteSave, fill the part after
    // the person form up to 64.
    cursor.Skip(40);
    return true;
}

void CUserHeishiPersonData::WriteSave(ByteCursor& cursor) const
{
    if (cursor.IsNull())
        return;
    SaveState(cursor);
    WriteUInt16(cursor, static_cast<DWORD>(m_introducer));
    WriteUInt16(cursor, static_cast<DWORD>(m_guide));
    WriteUInt16(cursor, static_cast<DWORD>(m_originPerson));
    WriteBytes(cursor, m_values, kValueBytes);
    WriteBytes(cursor, m_talks, kTalkSlots);
    WriteByte(cursor, m_kind);
    WriteByte(cursor, m_stage);
    WriteByte(cursor, m_forceSlot);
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
    // Zeroing the whole field first ends the text even when strncpy cuts it, and leaves no remains
    // of a longer one. The text passed in must not lie in this record's own field, as it would be
    // wiped before the copy.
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
    // The last byte is forced to zero, so GetText gives an ended string whatever the save held.
    m_text[kTextSize - 1] = 0;
    return true;
}

void CHeishiPersonData::WriteSave(ByteCursor& cursor) const
{
    if (!cursor.IsNull())
        WriteBytes(cursor, m_text, kTextSize);
}
