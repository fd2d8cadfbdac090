// The rules of a force that concern its ruler, its persons' loyalty and its
// captives.
#include "platform/dovaded/Dovaded.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/PersonTable.h"
#include "world/store/WorldStore.h"

namespace {
// Walks the person slots by index and runs the action on those that are valid and belong to the
// same force. The loyalty methods below share this filter, so a change to it shifts their reach
// together. The action edits the records in place.
template <class Action> void ForEachPersonOf(const CForceData& force, Action action)
{
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && person->IsInSameForceAs(&force))
            action(*person);
    }
}
} // namespace

bool CForceData::NeedsNewRuler() const
{
    if (!IsMainForce())
        return false;
    const CPersonData* ruler = m_leader;
    if (!IsGameObjectValid(ruler))
        return true;
    // A captured ruler still counts, so capture alone does not ask for a new one; the corps test
    // below must still hold.
    if (!ruler->IsRuler() && !ruler->IsCapturedRuler())
        return true;
    return ruler->GetCorps() != this;
}

bool CForceData::HasSeveralLeaders() const
{
    int count = 0;
    for (int i = 0; i < kPersonCount; ++i) {
        const CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && person->IsServing() && person->IsOfCorps(this)
            && (person->GetStatus() == kPersonRuler || person->GetStatus() == kPersonCommander))
            ++count;
    }
    return count > 1;
}

void CForceData::LowerLoyaltyForNewRuler()
{
    const CPersonData* ruler = GetRuler();
    ForEachPersonOf(*this, [ruler](CPersonData& person) {
        // The new ruler is skipped, as the distance is measured towards that person.
        if (&person != ruler)
            person.SubLoyalty(person.GetCompatibilityDistance(ruler) / 2);
    });
}

void CForceData::GrantRankLoyalty()
{
    const int bonus = GetKanshakuValue();
    if (bonus <= 0)
        return;
    ForEachPersonOf(*this, [bonus](CPersonData& person) {
        if (person.GetStatus() != kPersonRuler)
            person.AddLoyalty(bonus);
    });
}

void CForceData::ResentExecution(const CForceData* executor, const CPersonData* victim)
{
    if (!IsGameObjectValid(executor) || !victim)
        return;
    ForEachPersonOf(*this, [executor, victim](CPersonData& person) {
        // Kinship raises the loss: 5 for unrelated persons, 10 when one test holds, 15 when both
        // do. Loyalty is capped at 50 before the loss, so 80 becomes 45 for an unrelated person,
        // while 3 stops at 0.
        const int k = 15 - (person.IsSameFamily(victim) ? 0 : 5) - (person.IsParentOrChildOf(victim) ? 0 : 5);
        person.SetLoyaltyTo(max(0, min(person.GetLoyaltyTo(executor), 50) - k), executor);
    });
}

int CForceData::ComputerCaptiveDecision(const CPersonData* captive, const CForceData* captiveForce)
{
    if (!captive)
        return 0;
    // Against a coalition target a member answers 1 outright, without the roll below.
    if (IsCoalitionMember() && IsGameObjectValid(captiveForce) && captiveForce->IsCoalitionTarget())
        return 1;
    const int f = GetFriendship(captiveForce);
    const int chance = limsub(70, f + captive->GetHighestAbility() / 2 + GetBasePrestige() / 10);
    return kakuritsu(chance) ? 1 : 0;
}
