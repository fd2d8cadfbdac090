/*
 * Serves the force ranks: the stored limits and values come from the scenario, while the holders
 * are looked up afresh at each request. CollectForcesWithRank is the one place that decides who
 * holds a rank; the count in GetParam and the names in GetParamText both rest on it, so they
 * follow the same rule. Nothing about holders is cached in the record.
 */
#include "world/records/KanshakuData.h"

#include <algorithm>

#include "world/records/ByteCursor.h"
#include "world/records/ForceData.h"
#include "world/records/RecordFields.h"
#include "world/records/ReferenceRecordForms.h"
#include "world/records/ReferenceLinks.h"

IMPLEMENT_DYNAMIC(CKanshakuData, CGameData)

namespace {

const ParamLabelRow kLabels[] = {
    {1670, 1, 1}, {1671, 6, 2}, {1672, 10, 0}, {1673, 1, 1}, {1674, 4, 1}, {1675, 5, 1}, {1676, 28, 0}, {1677, 28, 2}};

constexpr DWORD kFirstNameMessage = 1652;
constexpr DWORD kFirstDescriptionMessage = 7761;
constexpr int kRankCount = 9;

} // namespace

void CKanshakuData::Clear()
{
    CTitleRecord::Clear();
    m_rankValue = m_loyaltyValue = 0;
    m_maxTroops = 0;
}

int CKanshakuData::GetParam(int paramId)
{
    const int index = GetIndex();
    switch (paramId) {
    case 0:
        return index;
    case 1:
    case 6:
        // Reversed index: rank 0 gives 9, rank 8 gives 1.
        return kRankCount - index;
    case 2:
        return -1;
    case 3:
        return m_loyaltyValue;
    case 4:
        return m_rankValue;
    case 5:
        return static_cast<int>(m_maxTroops);
    case 7:
        return CountForcesWithRank();
    default:
        return 0;
    }
}

BOOL CKanshakuData::GetParamText(int paramId, CString& text)
{
    text.Empty();
    switch (paramId) {
    case 0:
    case 3:
    case 4:
    case 5:
        return FormatParamValueText(*this, paramId, text);
    case 1:
        text = m_name;
        break;
    case 2:
        text = m_secondName;
        break;
    case 6:
        text = GetDescription();
        break;
    case 7:
        text = GetHoldersText();
        break;
    default:
        break;
    }
    return text.GetLength();
}

ParamInfo& CKanshakuData::GetParamInfo(int paramId, ParamInfo& info)
{
    return LookUpParamLabel(kLabels, paramId, info) ? info : CGameData::GetParamInfo(paramId, info);
}

void CKanshakuData::ReadScenario(ByteCursor& cursor, int index)
{
    // The troop limit comes before the common opening, and loyalty before rank value.
    // WriteScenario must keep this order, or the fields that follow are read from the wrong bytes.
    m_maxTroops = ReadUInt32(cursor);
    ReadTitleOpening(cursor, index, kFirstNameMessage);
    m_loyaltyValue = ReadUInt16(cursor);
    m_rankValue = ReadUInt16(cursor);
}

void CKanshakuData::WriteScenario(ByteCursor& cursor) const
{
    WriteUInt32(cursor, m_maxTroops);
    WriteTitleOpening(cursor);
    for (int value : {m_loyaltyValue, m_rankValue})
        WriteUInt16(cursor, static_cast<DWORD>(value));
}

void CKanshakuData::SetValues(DWORD maxTroops, int firstWord, int secondWord, int loyaltyValue, int rankValue)
{
    m_maxTroops = maxTroops;
    m_firstWord = firstWord;
    m_secondWord = secondWord;
    m_loyaltyValue = loyaltyValue;
    m_rankValue = rankValue;
}

int CKanshakuData::CollectForcesWithRank(CForceData* (&forces)[kMaxForces]) const
{
    IReferenceLinks& links = GetReferenceLinks();
    const int index = GetIndex();
    int count = 0;
    // Without this exit a record with no index could match forces whose rank index is negative
    // too.
    if (index < 0)
        return 0;
    for (int i = 0; i < kMaxForces; ++i) {
        CForceData* force = links.GetForceByIndex(i);
        // Validity is tested first because the next test calls into the force. Comparing a force
        // with its own main force leaves out subordinate ones. Each table index adds at most one
        // entry, so the array of kMaxForces cannot overflow; entries past the count stay unset.
        if (IsGameObjectValid(force) && force->GetMainForce() == force && links.GetForceRankIndex(force) == index)
            forces[count++] = force;
    }
    return count;
}

int CKanshakuData::CountForcesWithRank() const
{
    CForceData* forces[kMaxForces];
    return CollectForcesWithRank(forces);
}

CString CKanshakuData::GetDescription() const
{
    return DescriptionFrom(kFirstDescriptionMessage);
}

CString CKanshakuData::GetHoldersText() const
{
    IReferenceLinks& links = GetReferenceLinks();
    CForceData* forces[kMaxForces];
    const int n = CollectForcesWithRank(forces);
    // At most three pieces are written, the third being either a name or the remainder.
    const int k = std::min(3, n);
    CString text;
    for (int i = 0; i < k; ++i) {
        // With 3 holders the third pass still adds a name. With 7, the first two passes add names
        // and the third appends the number 7 - 2 = 5, without a separator.
        if (i < 2 || n < 4) {
            if (i > 0)
                text += kNameSeparator;
            text += links.GetForceName(forces[i]);
        } else {
            text.AppendFormat("及其他%d勢力", n - 2);
        }
    }
    return text;
}
