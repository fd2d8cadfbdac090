/*
 * Holds the record of one battle tactic: it loads and stores the scenario form, answers numbered
 * parameters and tells which formations may use the tactic. GetParam gives the number behind a
 * parameter, GetParamText its text and GetParamInfo its label and display word, so the three must
 * agree on the numbering 0..49. ReadScenario fills the fields that these methods and the
 * predicates at the end read, and WriteScenario puts them out in the same order. The 28 formation
 * flags are packed into bytes and appear again as parameters 18..45.
 */
#include "world/records/HeihouData.h"

#include <cstring>
#include <iterator>

#include "world/records/ByteCursor.h"
#include "world/records/JinkeiData.h"
#include "world/records/RecordFields.h"
#include "world/records/ReferenceRecordForms.h"

IMPLEMENT_DYNAMIC(CHeihouData, CGameData)

namespace {

const char* const kGroupNames[] = {"步兵", "騎兵", "弓騎", "弩兵", "水軍", "攻城", "智略", "謀略", "策略"};
const char* const kTargetKindNames[] = {"武將", "部隊", "設施", "勢力"};

constexpr int kParamCount = 50;
constexpr DWORD kFirstLabel = 1342;
constexpr DWORD kFirstTextMessage = 1219;

// The default serves two groups of ids: 8..14 give 258 and the rest 514, so id 20 gives 514. An id
// outside 0..49 would get 514 too, as the range is not checked here.
WORD DisplayWord(int id)
{
    switch (id) {
    case 0:
        return 258;
    case 1:
        return 516;
    case 2:
        return 8;
    case 3:
        return 257;
    case 4:
        return 516;
    case 5:
        return 259;
    case 6:
        return 257;
    case 7:
        return 516;
    case 15:
        return 260;
    case 16:
        return 514;
    case 17:
        return 258;
    case 46:
        return 40;
    case 47:
        return 524;
    case 48:
    case 49:
        return 514;
    default:
        return id >= 8 && id <= 14 ? 258 : 514; // 8..14 and 18..45
    }
}

} // namespace

void CHeihouData::Clear()
{
    CDescribedRecord::Clear();
    m_group = m_requiredProficiency = m_targetKind = 0;
    // The one field that rests at -1 and not at 0, as in the member initializers of the class.
    m_valueD = -1;
    std::memset(m_values, 0, sizeof m_values);
    m_flagValue = 0;
    std::memset(m_formationFlags, 0, sizeof m_formationFlags);
}

int CHeihouData::GetParam(int paramId)
{
    const int index = GetIndex();
    switch (paramId) {
    case 0:
        return index;
    case 1:
    case 46:
    case 47:
        // The reversed index: with 41 tactics, index 0 gives 41 and index 40 gives 1, so ordering
        // by it runs opposite to parameter 0.
        return kHeihouCount - index;
    case 2:
        return -1;
    case 3:
        return m_group;
    case 4:
        // Groups 0..8 become 9..1. The 9 is the length of kGroupNames and has to change with it,
        // as the 4 below has to follow kTargetKindNames.
        return 9 - m_group;
    case 5:
        return m_requiredProficiency;
    case 6:
        return m_targetKind;
    case 7:
        return 4 - m_targetKind;
    case 8:
        // Groups 6..8 answer -1 whatever is stored; GetValue(0) still gives the stored number.
        return m_group >= 6 && m_group <= 8 ? -1 : m_values[0];
    case 16:
        return m_flagValue;
    case 48:
        return 1;
    case 49:
        return IsSpecialTactic() ? 1 : 0;
    default:
        if (paramId >= 9 && paramId <= 15)
            return m_values[paramId - 8];
        if (paramId >= 18 && paramId <= 45)
            return CanUseInFormation(paramId - 18) ? 1 : 0;
        return 0;
    }
}

BOOL CHeihouData::GetParamText(int paramId, CString& text)
{
    text.Empty();
    switch (paramId) {
    case 0:
    case 5:
        return FormatParamValueText(*this, paramId, text);
    case 1:
        text = m_name;
        break;
    case 2:
        text = m_secondName;
        break;
    case 3:
    case 4:
        text = GetGroupName();
        break;
    case 6:
    case 7:
        text = GetTargetKindName();
        break;
    case 46:
        text = m_description;
        break;
    case 47:
        text = ColourName(kColourThingName, m_name);
        break;
    default:
        if (paramId >= 8 && paramId <= 15)
            return FormatParamValueText(*this, paramId, text);
        if (paramId == 16 || paramId == 48 || paramId == 49 || (paramId >= 18 && paramId <= 45)) {
            // A flag that is off leaves the text empty, so the length returned below is 0, which
            // reads as FALSE.
            if (GetParam(paramId) != 0)
                text = kFlagMark;
        }
        break;
    }
    return text.GetLength();
}

ParamInfo& CHeihouData::GetParamInfo(int paramId, ParamInfo& info)
{
    return NumberedParamInfo(paramId, info, kParamCount, kFirstLabel, DisplayWord);
}

void CHeihouData::ReadScenario(ByteCursor& cursor, int index)
{
    // The order must match WriteScenario: after the opening come 13 words and the 4 flag bytes, 30
    // bytes in all.
    ReadDescribedOpening(cursor, index, kFirstTextMessage);
    m_group = ReadUInt16(cursor);
    m_requiredProficiency = ReadUInt16(cursor);
    m_targetKind = ReadUInt16(cursor);
    m_valueD = ReadUInt16(cursor);
    for (int& value : m_values)
        value = ReadUInt16(cursor);
    m_flagValue = ReadUInt16(cursor);
    ReadBytes(cursor, m_formationFlags, sizeof m_formationFlags);
}

void CHeihouData::WriteScenario(ByteCursor& cursor) const
{
    WriteDescribedOpening(cursor);
    for (int value : {m_group, m_requiredProficiency, m_targetKind, m_valueD})
        WriteUInt16(cursor, static_cast<DWORD>(value));
    for (int value : m_values)
        WriteUInt16(cursor, static_cast<DWORD>(value));
    WriteUInt16(cursor, static_cast<DWORD>(m_flagValue));
    WriteBytes(cursor, m_formationFlags, sizeof m_formationFlags);
}

void CHeihouData::SetFormationFlag(int n, bool on)
{
    if (n < 0 || n >= kHeihouFormationCount)
        return;
    // Formation 18 is bit 2 of byte 2, so its mask is 4. CanUseInFormation takes the same position
    // apart again.
    const BYTE bit = static_cast<BYTE>(1u << (n % 8));
    if (on)
        m_formationFlags[n / 8] |= bit;
    else
        m_formationFlags[n / 8] &= static_cast<BYTE>(~bit);
}

const char* CHeihouData::GetGroupNameOf(int group)
{
    return group >= 0 && group < static_cast<int>(std::size(kGroupNames)) ? kGroupNames[group] : "";
}

const char* CHeihouData::GetTargetKindNameOf(int kind)
{
    return kind >= 0 && kind < static_cast<int>(std::size(kTargetKindNames)) ? kTargetKindNames[kind] : "";
}

const char* CHeihouData::GetGroupName() const
{
    return GetGroupNameOf(m_group);
}
const char* CHeihouData::GetTargetKindName() const
{
    return GetTargetKindNameOf(m_targetKind);
}

bool CHeihouData::CanUseInFormation(int n) const
{
    if (n < 0 || n >= kHeihouFormationCount)
        return false;
    return (m_formationFlags[n / 8] >> (n % 8)) & 1;
}

bool CHeihouData::CanUseInFormationData(const CJinkeiData* formation) const
{
    // The formation's index doubles as the flag number, so an index outside 0..27 answers false.
    return IsGameObjectValid(formation) && CanUseInFormation(formation->GetIndex());
}

bool CHeihouData::IsCommonFieldTactic() const
{
    const int index = GetIndex();
    // Tactics 19, 20 and those above 30 fail in any group. Tactic 5 passes in group 7 but not in
    // group 4; in group 7 IsSpecialTactic holds for it as well, so the two tests do not exclude
    // each other.
    return index >= 0 && index <= 30 && index != 19 && index != 20
        && ((m_group >= 0 && m_group <= 3) || (m_group >= 6 && m_group <= 8));
}

bool CHeihouData::IsSpecialTactic() const
{
    const int index = GetIndex();
    // Tactics 21 and 22 count in any group, the others up to 30 only in groups 7 and 8. Parameter
    // 49 shows this answer.
    return index >= 0 && index <= 30 && (index == 21 || index == 22 || m_group == 7 || m_group == 8);
}
