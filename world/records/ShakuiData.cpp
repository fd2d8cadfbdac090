/*
 * Loads, saves and shows the official titles, and finds who in a force holds them. The columns get
 * their numbers from GetParam and their texts from GetParamText, both by the same column number.
 * Holders are not stored in the title: every request walks the persons through the reference
 * links, so the answer follows the current state of the world.
 */
#include "world/records/ShakuiData.h"

#include <algorithm>

#include "world/records/ByteCursor.h"
#include "world/records/ForceData.h"
#include "world/records/KanshakuData.h"
#include "world/records/RecordFields.h"
#include "world/records/ReferenceRecordForms.h"
#include "world/records/ReferenceLinks.h"
#include "world/store/ReferenceTables.h"

IMPLEMENT_DYNAMIC(CShakuiData, CGameData)

namespace {

// The position in the table is the column number, so the 15 rows cover columns 0..14, the same
// range GetParamText accepts. A new column has to be added in both places.
const ParamLabelRow kLabels[]
    = {{5219, 2, 1}, {5220, 8, 2}, {5221, 12, 0}, {5222, 1, 1}, {5223, 6, 1}, {5224, 3, 1}, {5225, 4, 2}, {5226, 1, 1},
        {5227, 28, 0}, {5228, 8, 2}, {5229, 1, 1}, {5230, 1, 1}, {5231, 1, 1}, {5232, 1, 1}, {5233, 2, 1}};

constexpr DWORD kFirstNameMessage = 5065;
constexpr DWORD kFirstDescriptionMessage = 7770;
constexpr int kDescribedTitles = 76;

// The force whose holders the title columns name: the one a title list is
// open over, else the acting force.
CForceData* HolderForce(IReferenceLinks& links)
{
    // Both may differ while a list over another force is open; the list's force then wins, so its
    // columns show its own people.
    CForceData* subject = links.GetListSubject();
    return subject ? subject : links.GetActingForce();
}

} // namespace

void CShakuiData::Clear()
{
    CTitleRecord::Clear();
    m_maxTroops = 0;
    m_gradeValue = m_bonusAbilities = m_bonusAmount = 0;
    // Rank 0 is a valid index, so "no rank required" needs -1 here and not 0.
    m_requiredRank = -1;
}

int CShakuiData::GetParam(int paramId)
{
    const int index = GetIndex();
    switch (paramId) {
    case 0:
        return index;
    case 1:
    case 8:
        // Counts down from the number of titles, so a lower index gives a larger value: title 0
        // yields kShakuiCount and the last title yields 1. Column 8, the description, shares this
        // value with the name column.
        return kShakuiCount - index;
    case 2:
        return -1;
    case 3: {
        CKanshakuData* rank = GetRequiredRank();
        // Reversed in the same way as the title's own value; -1 stays below every valid rank,
        // whose result is at least 1.
        return IsGameObjectValid(rank) ? kKanshakuCount - rank->GetIndex() : -1;
    }
    case 4:
        return static_cast<int>(m_maxTroops);
    case 5:
        return m_gradeValue;
    case 7:
        return m_bonusAmount;
    case 9:
        // Costs a walk over the persons on each call; for a whole list FindHoldersInForce does the
        // same work in one pass.
        return FindHolderInForce(HolderForce(GetReferenceLinks())) ? 1 : 0;
    case 14:
        return m_gradeValue / 2;
    default:
        // Columns 10..13 stand for bits 0..3 of the bonus abilities.
        if (paramId >= 10 && paramId <= 13)
            return GetBonus(paramId - 10);
        return 0;
    }
}

BOOL CShakuiData::GetParamText(int paramId, CString& text)
{
    text.Empty();
    switch (paramId) {
    case 1:
        text = m_name;
        break;
    case 2:
        text = m_secondName;
        break;
    case 3:
        text = GetRequiredRankName();
        break;
    // Column 6 has no text, so the result is FALSE although the column exists.
    case 6:
        break;
    case 8:
        text = GetDescription();
        break;
    case 9: {
        IReferenceLinks& links = GetReferenceLinks();
        CPersonData* holder = FindHolderInForce(HolderForce(links));
        if (holder)
            text = links.GetPersonFullName(holder);
        break;
    }
    default:
        if (paramId >= 0 && paramId <= 14)
            return FormatParamValueText(*this, paramId, text);
        break;
    }
    // The length serves as the truth value: an empty text, such as a title without a holder,
    // reports FALSE.
    return text.GetLength();
}

ParamInfo& CShakuiData::GetParamInfo(int paramId, ParamInfo& info)
{
    return LookUpParamLabel(kLabels, paramId, info) ? info : CGameData::GetParamInfo(paramId, info);
}

void CShakuiData::ReadScenario(ByteCursor& cursor, int index)
{
    // The troop limit stands before the record number, so it must be read ahead of the common
    // opening. The form is 4 bytes here, 6 in the opening and 8 after it, which makes the 18 of
    // kShakuiFormSize.
    m_maxTroops = ReadUInt32(cursor);
    ReadTitleOpening(cursor, index, kFirstNameMessage);
    const WORD rank = ReadUInt16(cursor);
    // A number outside the rank table becomes -1, the same rule SetValues keeps, so the stored
    // rank is either a table index or -1.
    m_requiredRank = rank < kKanshakuCount ? rank : -1;
    m_gradeValue = ReadUInt16(cursor);
    m_bonusAbilities = ReadUInt16(cursor);
    m_bonusAmount = ReadUInt16(cursor);
}

void CShakuiData::WriteScenario(ByteCursor& cursor) const
{
    WriteUInt32(cursor, m_maxTroops);
    WriteTitleOpening(cursor);
    for (int value : {m_requiredRank, m_gradeValue, m_bonusAbilities, m_bonusAmount})
        WriteUInt16(cursor, static_cast<DWORD>(value));
}

void CShakuiData::SetValues(DWORD maxTroops, int firstWord, int secondWord, int requiredRank, int gradeValue,
    int bonusAbilities, int bonusAmount)
{
    m_maxTroops = maxTroops;
    m_firstWord = firstWord;
    m_secondWord = secondWord;
    m_requiredRank = requiredRank >= 0 && requiredRank < kKanshakuCount ? requiredRank : -1;
    m_gradeValue = gradeValue;
    m_bonusAbilities = bonusAbilities;
    m_bonusAmount = bonusAmount;
}

CKanshakuData* CShakuiData::GetRequiredRank() const
{
    return GetKanshakuByIndex(m_requiredRank);
}

CString CShakuiData::GetRequiredRankName() const
{
    CKanshakuData* rank = GetRequiredRank();
    return IsGameObjectValid(rank) ? CString(rank->GetName()) : CString();
}

int CShakuiData::GetBonus(int n) const
{
    // A shift by 32 or more bits is undefined for a DWORD, so the range test has to come first.
    if (n < 0 || n > 31)
        return 0;
    // With abilities 5 (bits 0 and 2) and amount 3, n = 0 and n = 2 give 3 while n = 1 gives 0.
    // The cast keeps bit 31 from being shifted as a sign.
    return (static_cast<DWORD>(m_bonusAbilities) >> n) & 1 ? m_bonusAmount : 0;
}

namespace {

// The title a valid person of the force holds (the one wanted, or any when
// wanted is -1), else -1; the cheap title test goes before the force's.
int TitleHeldInForce(IReferenceLinks& links, CPersonData* person, CForceData* force, int wanted)
{
    if (!IsPersonValid(person))
        return -1;
    const int title = links.GetPersonOfficialTitle(person);
    if (title < 0 || (wanted >= 0 && title != wanted) || !links.IsPersonInSameForceAs(person, force))
        return -1;
    return title;
}

} // namespace

CPersonData* CShakuiData::FindHolderInForce(CForceData* force) const
{
    const int index = GetIndex();
    // The index test matters: TitleHeldInForce reports failure as -1, so an unset index of -1
    // would match the first person who fails the test.
    if (!IsGameObjectValid(force) || index < 0)
        return nullptr;
    IReferenceLinks& links = GetReferenceLinks();
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = links.GetPersonByIndex(i);
        if (TitleHeldInForce(links, person, force, index) == index)
            return person;
    }
    return nullptr;
}

std::vector<CPersonData*> CShakuiData::FindHoldersInForce(CForceData* force, int titles)
{
    // A negative count gives an empty vector instead of a huge size after the cast.
    std::vector<CPersonData*> holders(static_cast<size_t>(std::max(titles, 0)), nullptr);
    if (!IsGameObjectValid(force))
        return holders;
    IReferenceLinks& links = GetReferenceLinks();
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = links.GetPersonByIndex(i);
        const int title = TitleHeldInForce(links, person, force, -1);
        // The first person in index order keeps the place, which agrees with FindHolderInForce.
        // Titles at or above the requested count are skipped, as they have no slot.
        if (title >= 0 && title < titles && !holders[static_cast<size_t>(title)])
            holders[static_cast<size_t>(title)] = person;
    }
    return holders;
}

CString CShakuiData::GetDescription() const
{
    // Only titles 0..75 have a description message; the last of the 77 gets an empty text.
    if (GetIndex() >= 0 && GetIndex() < kDescribedTitles)
        return DescriptionFrom(kFirstDescriptionMessage);
    return CString();
}
