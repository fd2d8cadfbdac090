/*
 * Serves the formation records from two sources: fields filled by ReadScenario or the setters, and
 * rules that depend on the record's index alone. GetParam answers numbers and GetParamText the
 * texts for the same parameter ids, so a change to one id usually concerns both. Granted tactics,
 * the linked tactic, the group tests and the display kind switch on GetIndex(), and changing a
 * formation's fields leaves them as they are. PlaceMembers carries the stored positions over to
 * persons through IReferenceLinks.
 */
#include "world/records/JinkeiData.h"

#include <cstring>
#include <iterator>

#include "world/records/ByteCursor.h"
#include "world/records/HeihouData.h"
#include "world/records/RecordFields.h"
#include "world/records/ReferenceRecordForms.h"
#include "world/records/ReferenceLinks.h"
#include "world/store/ReferenceTables.h"

IMPLEMENT_DYNAMIC(CJinkeiData, CGameData)

namespace {

// The place in this array is the effect number, 0..14. Inserting or moving a line therefore
// changes the text of existing effects, and the 15 in GetParam has to follow the array's length.
const char* const kEffectTexts[] = {
    "無",
    "易於發動步兵系兵法。",
    "易於發動步兵系兵法。較易虜獲敵方武將。",
    "易於發動騎兵系兵法。",
    "易於發動騎兵系兵法。較易發動單挑。",
    "易於發動騎兵、弓騎系兵法。",
    "易於發動騎兵、弓騎系兵法。較易發動兵法連鎖。",
    "易於發動弩兵系兵法。",
    "易於發動弩兵、弓騎系兵法。較易發動狙擊。",
    "狀況不易失常。士兵不易死亡。",
    "對步兵系兵法的防禦較弱。",
    "可發動兵法「箭雨」。",
    "可發動兵法「強襲」。",
    "可發動兵法「箭嵐」。",
    "可發動兵法「強攻」「箭嵐」。",
};

const int kDisplayKinds[kJinkeiCount]
    = {6, 7, 4, 5, 8, 9, 3, 1, 6, 6, 6, 6, 11, 11, 11, 10, 10, 10, 10, 10, 6, 4, 10, 9, 11, 11, 10, 11};

constexpr int kParamCount = 21;
constexpr DWORD kFirstLabel = 5447;
constexpr DWORD kFirstTextMessage = 5363;

WORD DisplayWord(int id)
{
    switch (id) {
    case 0:
        return 258;
    case 1:
        return 516;
    case 2:
        return 5;
    case 15:
        return 260;
    case 16:
        return 257;
    case 17:
    case 18:
        return 50;
    case 19:
        return 516;
    case 20:
        return 522;
    default:
        return 258; // 3..14
    }
}

// The tactics a formation grants, by formation index.
int GrantedIndexes(int formation, int (&out)[kMaxGrantedHeihou])
{
    // Writes just the entries it counts and leaves the rest of out alone, which is why callers
    // zero the array first. Formation 23 is the one with two tactics: 32 and 34.
    switch (formation) {
    case 20:
        out[0] = 31;
        return 1;
    case 21:
    case 26:
        out[0] = 33;
        return 1;
    case 22:
        out[0] = 32;
        return 1;
    case 23:
        out[0] = 32;
        out[1] = 34;
        return 2;
    default:
        return 0;
    }
}

} // namespace

void CJinkeiData::Clear()
{
    CDescribedRecord::Clear();
    m_valueD = 0;
    m_valueE = m_valueF = m_valueG = m_valueH = 0;
    m_valueI = m_valueJ = m_valueK = 0;
    m_effect = 0;
    // A cleared slot holds 0, which PlaceMembers accepts as a position; it is not kNoPosition.
    std::memset(m_memberPositions, 0, sizeof m_memberPositions);
}

int CJinkeiData::GetParam(int paramId)
{
    const int index = GetIndex();
    switch (paramId) {
    case 0:
        return index;
    case 1:
    case 17:
    case 19:
        // The index is reversed, so earlier formations get the larger number: index 0 gives 28,
        // index 27 gives 1.
        return kJinkeiCount - index;
    case 2:
        return -1;
    case 3:
        return m_valueE;
    case 4:
        return m_valueF;
    case 5:
        return m_valueG;
    case 6:
        return m_valueH;
    case 7:
        return m_valueD;
    case 13:
        return m_valueI;
    case 14:
        return m_valueJ;
    case 15:
        return m_valueK;
    case 16:
    case 18:
        // Reversed as well: effect 1 gives 14 and effect 14 gives 1. Effect 0 gives -1, below them
        // all, although its text is not empty.
        return m_effect != 0 ? 15 - m_effect : -1;
    case 20: {
        int granted[kMaxGrantedHeihou] = {};
        const int count = GrantedIndexes(index, granted);
        // The count sits above the low byte, so two tactics outrank one whatever the tactic is.
        // Formation 23 gives 512 + (kHeihouCount - 32); its second tactic, 34, does not enter the
        // number.
        return count > 0 ? (count << 8) | (kHeihouCount - granted[0]) : 0;
    }
    default:
        // Parameters 8..12 are the member slots 0..4.
        if (paramId >= 8 && paramId <= 12)
            return GetMemberPosition(paramId - 8);
        return 0;
    }
}

BOOL CJinkeiData::GetParamText(int paramId, CString& text)
{
    text.Empty();
    switch (paramId) {
    case 1:
    case 19:
        text = m_name;
        break;
    case 2:
        text = m_secondName;
        break;
    case 16:
    case 18:
        text = GetEffectText();
        break;
    case 17:
        text = m_description;
        break;
    case 20: {
        CHeihouData* list[kMaxGrantedHeihou] = {};
        const int count = GetGrantedHeihouList(list);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += kNameSeparator;
            // Each granted index must have a record in the tactic table, because the entry is used
            // here without a null test.
            text += list[i]->GetName();
        }
        break;
    }
    default:
        // These ids show the plain number of GetParam. An id not handled in this switch leaves the
        // text empty.
        if (paramId == 0 || (paramId >= 3 && paramId <= 15))
            text.Format("%d", GetParam(paramId));
        break;
    }
    // The length doubles as the success flag: an empty text answers FALSE.
    return text.GetLength();
}

ParamInfo& CJinkeiData::GetParamInfo(int paramId, ParamInfo& info)
{
    return NumberedParamInfo(paramId, info, kParamCount, kFirstLabel, DisplayWord);
}

void CJinkeiData::ReadScenario(ByteCursor& cursor, int index)
{
    ReadDescribedOpening(cursor, index, kFirstTextMessage);
    // The stream order is not the letter order: D follows H. WriteScenario repeats the same list,
    // and the two must change together. Nine words, five position bytes and one filler byte make
    // 24 of the 32 bytes.
    for (int* value :
        {&m_valueE, &m_valueF, &m_valueG, &m_valueH, &m_valueD, &m_valueI, &m_valueJ, &m_valueK, &m_effect})
        *value = ReadUInt16(cursor);
    ReadBytes(cursor, m_memberPositions, sizeof m_memberPositions);
    cursor.Skip(1);
}

void CJinkeiData::WriteScenario(ByteCursor& cursor) const
{
    WriteDescribedOpening(cursor);
    for (int value : {m_valueE, m_valueF, m_valueG, m_valueH, m_valueD, m_valueI, m_valueJ, m_valueK, m_effect})
        WriteUInt16(cursor, static_cast<DWORD>(value));
    WriteBytes(cursor, m_memberPositions, sizeof m_memberPositions);
    // Stands for the byte ReadScenario skips, keeping the record length equal; whatever that byte
    // held before is not kept.
    WriteByte(cursor, 0);
}

const char* CJinkeiData::GetEffectTextOf(int effect)
{
    return effect >= 0 && effect < static_cast<int>(std::size(kEffectTexts)) ? kEffectTexts[effect] : "";
}

const char* CJinkeiData::GetEffectText() const
{
    return GetEffectTextOf(m_effect);
}

void CJinkeiData::SetValues(const int (&values)[11])
{
    // Letter order, unlike the scenario form, so values[3] is D. A..C are inherited fields.
    int* fields[] = {&m_valueA, &m_valueB, &m_valueC, &m_valueD, &m_valueE, &m_valueF, &m_valueG, &m_valueH, &m_valueI,
        &m_valueJ, &m_valueK};
    for (int i = 0; i < 11; ++i)
        *fields[i] = values[i];
}

void CJinkeiData::SetPlayValues(const int (&values)[8])
{
    int* fields[] = {&m_valueD, &m_valueE, &m_valueF, &m_valueG, &m_valueH, &m_valueI, &m_valueJ, &m_valueK};
    for (int i = 0; i < 8; ++i)
        *fields[i] = values[i];
}

void CJinkeiData::SetMemberPosition(int slot, int position)
{
    // A slot outside 0..4 is ignored. The position is cut to a byte without a range check, so -1
    // is stored as 255, which ends the placing in PlaceMembers.
    if (slot >= 0 && slot < kJinkeiMemberSlots)
        m_memberPositions[slot] = static_cast<BYTE>(position);
}

int CJinkeiData::GetMemberPosition(int slot) const
{
    return slot >= 0 && slot < kJinkeiMemberSlots ? m_memberPositions[slot] : kNoPosition;
}

void CJinkeiData::PlaceMembers(std::span<CPersonData* const> persons) const
{
    IReferenceLinks& links = GetReferenceLinks();
    for (size_t slot = 0; slot < persons.size() && slot < kJinkeiMemberSlots; ++slot) {
        const int position = m_memberPositions[slot];
        // The first position above 8 ends the loop instead of being skipped. With slots {4, 1, 9,
        // 7, 3} and five persons, the first two are placed at 4 and 1, and the other three keep
        // the position they had.
        if (position > 8)
            break;
        links.SetPersonFormationPosition(persons[slot], position);
    }
}

bool CJinkeiData::IsWaterFormation() const
{
    return GetIndex() >= 20 && GetIndex() <= 26;
}

bool CJinkeiData::IsFormationEightToEleven() const
{
    return GetIndex() >= 8 && GetIndex() <= 11;
}

bool CJinkeiData::IsRowlessFormation() const
{
    // Formations 24 and 25 also satisfy IsWaterFormation, so the two tests do not exclude each
    // other.
    switch (GetIndex()) {
    case 12:
    case 13:
    case 14:
    case 24:
    case 25:
        return true;
    default:
        return false;
    }
}

CHeihouData* CJinkeiData::GetLinkedHeihou() const
{
    // A separate table from GrantedIndexes: formation 21 is linked to tactic 12 but grants 33,
    // while 20 and 26 grant a tactic and have no link.
    switch (GetIndex()) {
    case 8:
        return GetHeihouByIndex(15);
    case 9:
        return GetHeihouByIndex(16);
    case 10:
        return GetHeihouByIndex(17);
    case 11:
        return GetHeihouByIndex(18);
    case 21:
        return GetHeihouByIndex(12);
    case 22:
        return GetHeihouByIndex(13);
    case 23:
        return GetHeihouByIndex(14);
    default:
        return nullptr;
    }
}

int CJinkeiData::GetGrantedHeihouList(CHeihouData* (&list)[kMaxGrantedHeihou]) const
{
    int granted[kMaxGrantedHeihou] = {};
    const int count = GrantedIndexes(GetIndex(), granted);
    for (int i = 0; i < count; ++i)
        list[i] = GetHeihouByIndex(granted[i]);
    return count;
}

int CJinkeiData::GetDisplayKind(int column) const
{
    const int index = GetIndex();
    // The column is checked for range only; columns 0 and 1 give the same kind.
    if (column < 0 || column > 1 || index < 0 || index >= kJinkeiCount)
        return 0;
    return kDisplayKinds[index];
}
