/*
 * Packs and unpacks small fields inside one 32-bit word, each setter rewriting only the bits under
 * its own masks. Two layouts share those bits: the level overlaps the ranking points and the
 * shield bit. The object does not record which layout it holds, so the caller must know whether
 * the word came from a force or a facility. A target is kept as a kind plus an index, and the
 * target getters check both before looking a record up.
 */
#include "world/records/PolicyWord.h"

#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

int CPolicyWord::GetRankingPoints() const
{
    return static_cast<int>(get_bit_data(m_word, kRankingMask));
}

void CPolicyWord::SetRankingPoints(int n)
{
    set_bit_data(&m_word, kRankingMask, static_cast<DWORD>(n));
}

int CPolicyWord::GetPolicyKind() const
{
    return static_cast<int>(get_bit_data(m_word, kKindMask));
}

int CPolicyWord::GetTargetField() const
{
    return static_cast<int>(get_bit_data(m_word, kTargetMask));
}

void CPolicyWord::SetPolicy(int kind, int targetIndex)
{
    set_bit_data(&m_word, kKindMask, static_cast<DWORD>(kind));
    // Index 0 is a real target, so the field holds the index plus one: 5 is stored as 6, and -1 as
    // 0. The twelve bits of the mask reach 4095, which makes 4094 the highest index that fits.
    set_bit_data(&m_word, kTargetMask, targetIndex >= 0 ? static_cast<DWORD>(targetIndex) + 1 : 0u);
}

// A corps is stored under its main force's index, so GetTargetForce later answers the main force,
// not the corps passed in.
void CPolicyWord::SetTargetForce(const CForceData* force)
{
    if (IsGameObjectValid(force))
        SetPolicy(kPolicyForce, force->GetMainForce()->GetIndex());
    else
        SetPolicy(kPolicyNone, -1);
}

void CPolicyWord::SetTargetFacility(const CChiikiBuildingData* facility)
{
    if (IsGameObjectValid(facility))
        SetPolicy(kPolicyFacility, facility->GetId());
    else
        SetPolicy(kPolicyNone, -1);
}

CForceData* CPolicyWord::GetTargetForce() const
{
    const int field = GetTargetField();
    return GetPolicyKind() == kPolicyForce && field > 0 ? GetForceByIndex(field - 1) : nullptr;
}

CChiikiBuildingData* CPolicyWord::GetTargetFacility() const
{
    const int field = GetTargetField();
    return GetPolicyKind() == kPolicyFacility && field > 0 ? GetRegionalBuildingByMapId(field - 1) : nullptr;
}

CAreaData* CPolicyWord::GetTargetArea() const
{
    const int field = GetTargetField();
    return GetPolicyKind() == kPolicyArea && field > 0 ? GetAreaByIndex(field - 1) : nullptr;
}

// The word holds one kind, so at most one of the three getters can find a target and their order
// does not affect the result.
DWORD CPolicyWord::GetTargetIdWord() const
{
    if (CForceData* force = GetTargetForce(); IsGameObjectValid(force))
        return force->GetIdWord();
    if (CChiikiBuildingData* facility = GetTargetFacility(); IsGameObjectValid(facility))
        return facility->GetIdWord();
    if (CAreaData* area = GetTargetArea(); IsGameObjectValid(area))
        return area->GetIdWord();
    return 0xFFFFFFFFu;
}

int CPolicyWord::GetLevel() const
{
    return static_cast<int>(get_bit_data(m_word, kLevelMask));
}

void CPolicyWord::SetLevel(int n)
{
    // The field holds one byte: a larger quota is the largest it can hold,
    // not its low byte.
    set_bit_data(&m_word, kLevelMask, static_cast<DWORD>(minmax(n, 0, 255)));
}

int CPolicyWord::GetTroopsNeeded() const
{
    return static_cast<int>(get_bit_data(m_word, kTroopsNeededMask)) * kTroopsNeededUnit;
}

void CPolicyWord::SetTroopsNeeded(int value)
{
    // A negative figure counts as none rather than wrapping into the field.
    const int v = minmax(value, 0, kTroopsNeededLimit);
    // Rounds up, so 6,000 becomes (6,000 + 2,499) / 2,500 = 3 and reads back as 7,500. The limit
    // of 150,000 gives 60, which fits the field's six bits.
    set_bit_data(&m_word, kTroopsNeededMask, static_cast<DWORD>((v + kTroopsNeededUnit - 1) / kTroopsNeededUnit));
}

int CPolicyWord::GetRating() const
{
    return static_cast<int>(get_bit_data(m_word, kRatingMask));
}

void CPolicyWord::SetRating(int n)
{
    set_bit_data(&m_word, kRatingMask, static_cast<DWORD>(n));
}
