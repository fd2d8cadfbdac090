/*
 * Loads, saves and shows the stratagem records, which hold four numbers and no name of their own.
 * ReadScenario must set the index before the name can be found, since GetName looks up the tactic
 * that lies kFirstNamingTactic places further on.
 */
#include "world/records/SakuryakuData.h"

#include <cstring>

#include "world/records/ByteCursor.h"
#include "world/records/HeihouData.h"
#include "world/store/ReferenceTables.h"

IMPLEMENT_DYNAMIC(CSakuryakuData, CGameData)

BOOL CSakuryakuData::IsValid() const
{
    return GetKind() == kGameDataSakuryaku && GetIndex() != -1 && !IsDormant();
}

void CSakuryakuData::Clear()
{
    CGameData::Clear();
    std::memset(m_values, 0, sizeof m_values);
}

int CSakuryakuData::GetParam(int paramId)
{
    return paramId == 0 || paramId == 1 ? GetIndex() : 0;
}

BOOL CSakuryakuData::GetParamText(int paramId, CString& text)
{
    text.Empty();
    switch (paramId) {
    case 0:
    case 1:
        text.Format("%d", GetParam(paramId));
        return TRUE;
    case 2:
        text = GetName();
        return TRUE;
    default:
        return FALSE;
    }
}

void CSakuryakuData::ReadScenario(ByteCursor& cursor, int index)
{
    SetKind(kGameDataSakuryaku);
    ReadUInt16(cursor); // the record's own number; the table position rules
    SetIndex(index);
    // Values load as unsigned words; with the record number before them they fill the 10 bytes of
    // kSakuryakuFormSize.
    for (int& value : m_values)
        value = ReadUInt16(cursor);
}

void CSakuryakuData::WriteScenario(ByteCursor& cursor) const
{
    WriteUInt16(cursor, static_cast<DWORD>(GetIndex()));
    for (int value : m_values)
        WriteUInt16(cursor, static_cast<DWORD>(value));
}

CString CSakuryakuData::GetName() const
{
    // Without this test an unset index of -1 would ask for tactic 34, which names no stratagem.
    if (GetIndex() < 0)
        return CString();
    CHeihouData* tactic = GetHeihouByIndex(GetIndex() + kFirstNamingTactic);
    return IsGameObjectValid(tactic) ? CString(tactic->GetName()) : CString();
}
