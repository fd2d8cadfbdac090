/*
 * Serves the state titles, keeping the tied person and areas as table indexes and resolving them
 * through IReferenceLinks when asked. Both ways of filling a record, ReadScenario and SetValues,
 * turn an index outside its table into -1, and the getters rely on that to mean none. The holder
 * is not stored: FindHoldingForce searches the force table at each call, for the number in
 * GetParam as well as the name in GetParamText.
 */
#include "world/records/KokugouData.h"

#include "world/records/ByteCursor.h"
#include "world/records/ForceData.h"
#include "world/records/KanshakuData.h"
#include "world/records/RecordFields.h"
#include "world/records/ReferenceRecordForms.h"
#include "world/records/ReferenceLinks.h"
#include "world/store/ReferenceTables.h"

IMPLEMENT_DYNAMIC(CKokugouData, CGameData)

namespace {

const ParamLabelRow kLabels[]
    = {{5355, 1, 1}, {5356, 4, 2}, {5357, 5, 0}, {5358, 3, 1}, {5359, 2, 1}, {5360, 2, 1}, {5361, 28, 0}, {5362, 8, 2}};

constexpr DWORD kFirstNameMessage = 5315;
constexpr DWORD kFirstDescriptionMessage = 7741;
constexpr DWORD kPersonLimit = 1050;

} // namespace

void CKokugouData::Clear()
{
    CTitleRecord::Clear();
    m_person = -1;
    m_areas[0] = m_areas[1] = -1;
}

int CKokugouData::GetParam(int paramId)
{
    const int index = GetIndex();
    switch (paramId) {
    case 0:
        return index;
    case 1:
    case 6:
        // Reversed index, so title 0 gives the largest number.
        return kKokugouCount - index;
    case 2:
        return -1;
    case 3:
        return m_person;
    case 4:
        return m_areas[0];
    case 5:
        return m_areas[1];
    case 7: {
        CForceData* force = FindHoldingForce();
        // Reversed index of the holder's main force: main force 0 gives 50, 49 gives 1. With no
        // holder the answer is -1, below them all.
        return force ? kMaxForces - force->GetMainForce()->GetIndex() : -1;
    }
    default:
        return 0;
    }
}

BOOL CKokugouData::GetParamText(int paramId, CString& text)
{
    text.Empty();
    IReferenceLinks& links = GetReferenceLinks();
    switch (paramId) {
    case 0:
    // Parameter 0 shows the name here, although GetParam answers the index for it.
    case 1:
        text = m_name;
        break;
    case 2:
        text = m_secondName;
        break;
    case 3:
        text = GetPersonName();
        break;
    case 4:
    case 5: {
        // Parameters 4 and 5 select areas 0 and 1; a missing area leaves the text empty.
        const int area = m_areas[paramId - 4];
        if (area >= 0)
            text = links.GetAreaName(area);
        break;
    }
    case 6:
        text = GetDescription();
        break;
    case 7: {
        CForceData* force = FindHoldingForce();
        // The ruler is taken from the force found, whereas GetParam goes on to its main force.
        CPersonData* ruler = force ? links.GetForceRuler(force) : nullptr;
        if (IsPersonValid(ruler))
            text = links.GetPersonFullName(ruler);
        break;
    }
    default:
        break;
    }
    return text.GetLength();
}

ParamInfo& CKokugouData::GetParamInfo(int paramId, ParamInfo& info)
{
    return LookUpParamLabel(kLabels, paramId, info) ? info : CGameData::GetParamInfo(paramId, info);
}

void CKokugouData::ReadScenario(ByteCursor& cursor, int index)
{
    ReadTitleOpening(cursor, index, kFirstNameMessage);
    const WORD person = ReadUInt16(cursor);
    // The limit is exclusive: 1049 is kept, while 1050 or a filler such as 65535 becomes -1.
    m_person = person < kPersonLimit ? person : -1;
    for (int& area : m_areas) {
        const WORD value = ReadUInt16(cursor);
        area = value < kAreaCount ? value : -1;
    }
}

void CKokugouData::WriteScenario(ByteCursor& cursor) const
{
    WriteTitleOpening(cursor);
    // A missing index is written from -1, whose low word is 65535; for the person, ReadScenario
    // turns that back into -1.
    for (int value : {m_person, m_areas[0], m_areas[1]})
        WriteUInt16(cursor, static_cast<DWORD>(value));
}

void CKokugouData::SetValues(int firstWord, int secondWord, int person, int firstArea, int secondArea)
{
    m_firstWord = firstWord;
    m_secondWord = secondWord;
    // The limit is unsigned, so it is cast to keep the comparison signed; the test for negative
    // values comes first.
    m_person = person >= 0 && person < static_cast<int>(kPersonLimit) ? person : -1;
    m_areas[0] = firstArea >= 0 && firstArea < static_cast<int>(kAreaCount) ? firstArea : -1;
    m_areas[1] = secondArea >= 0 && secondArea < static_cast<int>(kAreaCount) ? secondArea : -1;
}

CAreaData* CKokugouData::GetArea(int n) const
{
    // GetAreaIndex answers -1 for n other than 0 or 1, so such an n gives null here as well.
    const int area = GetAreaIndex(n);
    return area >= 0 ? GetReferenceLinks().GetAreaByIndex(area) : nullptr;
}

CPersonData* CKokugouData::GetPerson() const
{
    return m_person >= 0 ? GetReferenceLinks().GetPersonByIndex(m_person) : nullptr;
}

CString CKokugouData::GetPersonName() const
{
    CPersonData* person = GetPerson();
    // An empty string stands both for no person and for one that is not valid.
    return IsPersonValid(person) ? GetReferenceLinks().GetPersonFullName(person) : CString();
}

CString CKokugouData::GetDescription() const
{
    return DescriptionFrom(kFirstDescriptionMessage);
}

CForceData* CKokugouData::FindHoldingForce() const
{
    IReferenceLinks& links = GetReferenceLinks();
    const int index = GetIndex();
    // Keeps a record without an index from matching a force whose title index is negative.
    if (index < 0)
        return nullptr;
    for (int i = 0; i < kMaxForces; ++i) {
        CForceData* force = links.GetForceByIndex(i);
        // The lowest table index wins if several forces carry the title. Unlike
        // CollectForcesWithRank there is no main-force test.
        if (IsGameObjectValid(force) && links.GetForceStateTitleIndex(force) == index)
            return force;
    }
    return nullptr;
}
