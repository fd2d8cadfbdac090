/*
 * Decides whether each of eight force-wide orders can be given and, once its dialog is confirmed,
 * builds the task that carries it out. CanRun asks the base class first, then rebuilds the entry's
 * lists from the world records and leaves either a refusal or an explanation behind.
 * CreateExecutor passes those member lists to the dialog, so it relies on an earlier CanRun that
 * answered 1, and it returns null unless the dialog confirms. FormatRefusal turns an id into text
 * for the ids its own entry lists.
 */
#include "commands/entries/PersonnelEntries.h"

#include <algorithm>
#include <initializer_list>

#include "commands/PersonnelExec.h"
#include "commands/entries/OrderDialogs.h"
#include "ui/message/MessageText.h"
#include "world/lists/ReferenceLists.h"
#include "world/records/BuildingData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kLowestStrategistIntelligence = 70;
constexpr int kHighestAbility = 115;
constexpr int kFullLoyalty = 100;

// The text of a known id, empty for any other.
void FormatKnown(CString& text, int messageId, std::initializer_list<int> known)
{
    // The search comes before the lookup, so an id outside the list never reaches the message
    // table or the cast to DWORD.
    text = std::find(known.begin(), known.end(), messageId) != known.end()
        ? CString(GetMessageText(static_cast<DWORD>(messageId)))
        : CString();
}

// The message with the number as its first number value (the values' second
// group, after the texts).
CString TextWithNumber(int message, LONG number)
{
    const LONG numbers[5] = {number, 0, 0, 0, 0};
    return CString(GetMessageTextWithValues(nullptr, numbers, static_cast<DWORD>(message)));
}

// The subordinates of the force who are free to act (not away in a unit).
void FillAvailableSubordinates(CPersonList& list, CForceData* force)
{
    list.FillSubordinatesOf(force, &CPersonList::IsUnitFree, nullptr, false);
}

} // namespace

// An id is set in both outcomes, so the explanation stays available after a success. For the
// strategist, an empty list sets 5890 and answers 0, while one candidate sets 5895 and answers 1.
int CPersonnelEntry::OfferCandidates(int refusalWhenNone, int explanation)
{
    SetRefusalId(m_candidates.IsEmpty() ? refusalWhenNone : explanation);
    return m_candidates.IsEmpty() ? 0 : 1;
}

// On true the caller must return 0 at once: the refusal is already set, and a later
// OfferCandidates would replace it.
bool CPersonnelEntry::RefuseInTrialStory()
{
    if (GetWorldHeader().scenarioKind != WorldHeader::kKindTrialStory)
        return false;
    SetRefusalId(kTrialStoryRefused);
    return true;
}

// --- 軍師 ---------------------------------------------------------------------------------

int CGunshiEntry::CanRun()
{
    if (!CCommandEntry::CanRun())
        return 0;
    // Cleared only after the base check has passed; when the base refuses, the list stays as the
    // previous run left it.
    m_candidates.RemoveAll();
    // Goes through the whole person table instead of using FillAvailableSubordinates, so being
    // away in a unit does not rule an officer out here. The status test drops the ruler and
    // captives.
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person) || !person->IsInSameForceAs(GetActor())
            || person->GetStatus() != kPersonOfficer)
            continue;
        const int intelligence = person->GetAbility(kAbilityIntelligence);
        // Both ends count: 70 and 115 qualify, 69 and 116 do not.
        if (intelligence >= kLowestStrategistIntelligence && intelligence <= kHighestAbility)
            m_candidates.Add(person);
    }
    return OfferCandidates(kNoCandidate, kExplanation);
}

// Every id that CanRun sets has to be in this list too, otherwise its refusal comes out as an
// empty text.
void CGunshiEntry::FormatRefusal(CString& text, int messageId)
{
    FormatKnown(text, messageId, {kNoCandidate, kExplanation});
}

CTask* CGunshiEntry::CreateExecutor()
{
    GunshiChoice choice;
    if (GetOrderDialogs().OrderGunshi(m_candidates, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CGunshiExec(this, GetActorLeader(), choice.strategist);
}

// --- 褒獎 ---------------------------------------------------------------------------------

int CHoubiEntry::CanRun()
{
    if (!CCommandEntry::CanRun())
        return 0;
    m_candidates.RemoveAll();
    // The cost is only tested here, not taken: funds of 99 refuse, 100 pass. The refusal is stored
    // as finished text rather than as an id because it carries the amount.
    if (GetActor()->GetFunds() < kCost) {
        SetRefusalText(TextWithNumber(kNoFunds, kCost));
        return 0;
    }
    // The list is narrowed in three stages, available, unsatisfied, not yet rewarded, so that each
    // stage can name its own reason when it comes up empty. With loyalties 100, 95 and 80 and the
    // 95 already rewarded, three are available, two unsatisfied and one is offered.
    CPersonList available;
    FillAvailableSubordinates(available, GetActor());
    if (available.IsEmpty()) {
        SetRefusalId(kNobodyAvailable);
        return 0;
    }
    CPersonList unsatisfied;
    for (CGameDataList::Position pos = available.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // Loyalty from 0 to 99 counts as unsatisfied; a negative value is passed over just like
        // full loyalty.
        if (person && person->GetLoyalty() >= 0 && person->GetLoyalty() < kFullLoyalty)
            unsatisfied.Add(person);
    }
    if (unsatisfied.IsEmpty()) {
        SetRefusalText(TextWithNumber(kAllLoyal, kFullLoyalty));
        return 0;
    }
    for (CGameDataList::Position pos = unsatisfied.GetHeadPosition(); pos;) {
        // The plain cast is enough because the loop above added nothing but checked persons.
        auto* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
        if (!(person->GetFlags() & CPersonData::kFlagRewarded))
            m_candidates.Add(person);
    }
    return OfferCandidates(kAllRewarded, kExplanation);
}

void CHoubiEntry::FormatRefusal(CString& text, int messageId)
{
    FormatKnown(text, messageId, {kNoFunds, kNobodyAvailable, kAllLoyal, kAllRewarded, kExplanation});
}

CTask* CHoubiEntry::CreateExecutor()
{
    HoubiChoice choice;
    if (GetOrderDialogs().OrderHoubi(m_candidates, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CHoubiExec(this, GetActorLeader(), choice.officers);
}

// --- 授與 ---------------------------------------------------------------------------------

int CJuyoEntry::CanRun()
{
    if (!CCommandEntry::CanRun())
        return 0;
    m_candidates.RemoveAll();
    CPersonData* ruler = GetActor()->GetRuler();
    // The ruler is tested before his items are counted, as the count needs a valid record. A ruler
    // without items refuses the order before any receiver is looked for.
    if (!IsGameObjectValid(ruler) || ruler->CountItems() == 0) {
        SetRefusalId(kRulerHasNoItem);
        return 0;
    }
    FillAvailableSubordinates(m_candidates, GetActor());
    // Borrows the reward entry's id 6029 for an empty list, which is why FormatRefusal below must
    // list that id as well.
    return OfferCandidates(CHoubiEntry::kNobodyAvailable, kExplanation);
}

void CJuyoEntry::FormatRefusal(CString& text, int messageId)
{
    FormatKnown(text, messageId, {kRulerHasNoItem, kExplanation, CHoubiEntry::kNobodyAvailable});
}

CTask* CJuyoEntry::CreateExecutor()
{
    JuyoChoice choice;
    if (GetOrderDialogs().OrderJuyo(m_candidates, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CJuyoExec(this, GetActorLeader(), choice.receiver, choice.item);
}

// --- 處斬 ---------------------------------------------------------------------------------

int CShodanEntry::CanRun()
{
    if (!CCommandEntry::CanRun())
        return 0;
    m_candidates.RemoveAll();
    // Tested after the list is cleared, so a trial story leaves no candidates from an earlier run.
    if (RefuseInTrialStory())
        return 0;
    m_candidates.FillCaptivesInForce(GetActor(), nullptr, false);
    return OfferCandidates(kNoCaptive, kExplanation);
}

void CShodanEntry::FormatRefusal(CString& text, int messageId)
{
    FormatKnown(text, messageId, {kNoCaptive, kExplanation, kTrialStoryRefused});
}

CTask* CShodanEntry::CreateExecutor()
{
    ShodanChoice choice;
    if (GetOrderDialogs().OrderShodan(m_candidates, GetActor(), choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CShodanExec(this, GetActorLeader(), choice.captive);
}

// --- 沒收 ---------------------------------------------------------------------------------

bool PersonHasConfiscatableItems(const CPersonData* person, const CForceData* force)
{
    // Null persons and a null force are turned away here, so callers can pass table entries
    // unchecked.
    if (!IsGameObjectValid(person) || !force || person->CountItems() == 0)
        return false;
    // Anyone serving is settled on this line and never reaches the captive test below.
    if (person->IsServing())
        return person->GetStatus() != kPersonRuler && force->IsForceOf(person);
    const CChiikiBuildingData* base = person->GetBase();
    // A captive is judged by who owns the place he is held at, not by the force he came from. The
    // base has to be valid before its owner is asked for.
    return person->GetStatus() == kPersonCaptive && IsGameObjectValid(base) && base->IsOwnedByForce(force);
}

int CBosshuuEntry::CanRun()
{
    if (!CCommandEntry::CanRun())
        return 0;
    m_items.RemoveAll();
    CPersonList holders;
    for (int i = 0; i < kPersonCount; ++i)
        if (CPersonData* person = GetPersonByIndex(i); PersonHasConfiscatableItems(person, GetActor()))
            holders.Add(person);
    // Checked before the unit filter to keep two reasons apart: 5900 when nobody holds an item
    // that may be taken, 6103 when holders exist but none of them is free.
    if (holders.IsEmpty()) {
        SetRefusalId(kNoHolder);
        return 0;
    }
    CPersonList available;
    available.FilterFrom(holders, &CPersonList::IsUnitFree);
    for (CGameDataList::Position pos = available.GetHeadPosition(); pos;) {
        // A fresh list for each holder, so filling it cannot disturb the items already gathered in
        // m_items.
        CItemList held;
        static_cast<CPersonData*>(CGameDataList::GetNext(pos))->GetItems(held);
        m_items.AddFrom(held);
    }
    // The same pattern as OfferCandidates, written out because this entry offers items and does
    // not derive from CPersonnelEntry.
    SetRefusalId(m_items.IsEmpty() ? kNoHolderAvailable : kExplanation);
    return m_items.IsEmpty() ? 0 : 1;
}

void CBosshuuEntry::FormatRefusal(CString& text, int messageId)
{
    FormatKnown(text, messageId, {kNoHolder, kExplanation, kNoHolderAvailable});
}

CTask* CBosshuuEntry::CreateExecutor()
{
    BosshuuChoice choice;
    if (GetOrderDialogs().OrderBosshuu(m_items, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CBosshuuExec(this, GetActorLeader(), choice.item);
}

// --- 流放 ---------------------------------------------------------------------------------

int CTsuihouEntry::CanRun()
{
    if (!CCommandEntry::CanRun())
        return 0;
    m_candidates.RemoveAll();
    if (RefuseInTrialStory())
        return 0;
    m_candidates.FillFromForceFacilities(GetActor(), nullptr, false);
    // The ruler never banishes himself (the last ruler listed, should there be more).
    for (CGameDataList::Position pos = m_candidates.GetTailPosition(); pos;) {
        // GetPrev moves pos on, so the position of the person being looked at is saved first;
        // RemoveAt needs that one. The loop stops right after the removal and does not use pos
        // again.
        const CGameDataList::Position at = pos;
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetPrev(pos));
        if (person && person->GetStatus() == kPersonRuler) {
            m_candidates.RemoveAt(at);
            break;
        }
    }
    // Passes true where the other fills pass false, since the list already holds the force's own
    // people and the captives come on top of them.
    m_candidates.FillCaptivesInForce(GetActor(), nullptr, true);
    return OfferCandidates(kNobody, kExplanation);
}

void CTsuihouEntry::FormatRefusal(CString& text, int messageId)
{
    FormatKnown(text, messageId, {kNobody, kExplanation, kTrialStoryRefused});
}

CTask* CTsuihouEntry::CreateExecutor()
{
    TsuihouChoice choice;
    if (GetOrderDialogs().OrderTsuihou(m_candidates, GetActor(), choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CTsuihouExec(this, GetActorLeader(), choice.persons);
}

// --- 爵位 ---------------------------------------------------------------------------------

int CShakuiEntry::CanRun()
{
    if (!CCommandEntry::CanRun())
        return 0;
    m_candidates.RemoveAll();
    m_titles.RemoveAll();
    CPersonList subordinates;
    // Filled without the unit filter, so that having no subordinates at all (5969) and having none
    // free (5994) give different refusals.
    subordinates.FillSubordinatesOf(GetActor(), nullptr, nullptr, false);
    if (subordinates.IsEmpty()) {
        SetRefusalId(kNoSubordinate);
        return 0;
    }
    m_candidates.FilterFrom(subordinates, &CPersonList::IsUnitFree);
    if (m_candidates.IsEmpty()) {
        SetRefusalId(kNobodyAvailable);
        return 0;
    }
    CShakuiList available;
    available.FillAvailableToForce(GetActor(), nullptr, false);
    // Every title's holder in one pass over the persons.
    const std::vector<CPersonData*> holders = CShakuiData::FindHoldersInForce(GetActor(), kShakuiCount);
    for (CGameDataList::Position pos = available.GetHeadPosition(); pos;) {
        auto* title = DowncastGameObject<CShakuiData>(CGameDataList::GetNext(pos));
        const int index = title ? title->GetIndex() : -1;
        // The index is checked against the same count that was passed to FindHoldersInForce before
        // it is used on the vector.
        CPersonData* holder = index >= 0 && index < kShakuiCount ? holders[static_cast<size_t>(index)] : nullptr;
        // A title is offered if nobody in the force holds it or if its holder is a candidate. With
        // one title free, one held by a candidate and one held by an officer away in a unit, the
        // first two are offered.
        if (title && (!holder || m_candidates.Contains(holder)))
            m_titles.Add(title);
    }
    // One title is not enough: a count of 0 or 1 sets 6104 and answers 0, while 2 sets 5902 and
    // answers 1.
    SetRefusalId(m_titles.GetCount() > 1 ? kExplanation : kTooFewTitles);
    return m_titles.GetCount() > 1 ? 1 : 0;
}

void CShakuiEntry::FormatRefusal(CString& text, int messageId)
{
    FormatKnown(text, messageId, {kExplanation, kNoSubordinate, kNobodyAvailable, kTooFewTitles});
}

CTask* CShakuiEntry::CreateExecutor()
{
    ShakuiChoice choice;
    // A cancelled dialog returns before the copy loop below, so no officer's spare word is
    // changed.
    if (GetOrderDialogs().OrderShakui(m_candidates, m_titles, choice) != kOrderDialogConfirmed)
        return nullptr;
    // The dialog leaves each new title in the officer's mark word; the
    // executor reads it from his link word, and clears that after use.
    for (CGameDataList::Position pos = choice.persons.GetHeadPosition(); pos;)
        if (CGameData* person = CGameDataList::GetNext(pos))
            person->SetSpareWord(static_cast<DWORD>(person->GetWorkValue()));
    return new CShakuiExec(this, GetActorLeader(), choice.persons);
}

// --- 委任 ---------------------------------------------------------------------------------

namespace {

// Inclusive: a friendship grade of 2 still allows a target, 3 does not.
constexpr int kHighestTargetGrade = 2;

// Neither a coalition partner nor linked with the actor.
bool IsOutsideActorsBonds(const CForceData* force, const CForceData* actor)
{
    // Two forces count as partners only when both are in a coalition; membership of one side alone
    // bars nothing. A link bars the target in either case.
    return !(actor->IsInCoalition() && force->IsInCoalition()) && !actor->IsLinkedWith(force);
}

} // namespace

bool CIninEntry::IsIninTargetForce(const CForceData* force, const CForceData* actor)
{
    // Validity comes first because the later tests read the force. IsSameMainForce keeps out the
    // actor itself and its own corps.
    return IsGameObjectValid(force) && force->IsMainForce() && !force->IsSameMainForce(actor)
        && actor->GetFriendshipGrade(force) <= kHighestTargetGrade && IsOutsideActorsBonds(force, actor);
}

bool CIninEntry::IsIninTargetFacility(const CChiikiBuildingData* facility, const CForceData* actor)
{
    if (!IsGameObjectValid(facility) || facility->IsVacant() || facility->IsUnderConstruction()
        || facility->IsCityFacility())
        return false;
    const CForceData* force = facility->GetForce();
    // Unlike IsIninTargetForce this does not ask for a main force, so a place owned by another
    // side's corps qualifies too.
    return IsGameObjectValid(force) && !force->IsSameMainForce(actor)
        && actor->GetFriendshipGrade(force) <= kHighestTargetGrade && IsOutsideActorsBonds(force, actor);
}

int CIninEntry::CanRun()
{
    if (!CCommandEntry::CanRun())
        return 0;
    m_corps.RemoveAll();
    m_cities.RemoveAll();
    m_officers.RemoveAll();
    m_targetForces.RemoveAll();
    m_targetFacilities.RemoveAll();
    // Repeats the test of RefuseInTrialStory, which this entry does not inherit. All five lists
    // are already empty by then.
    if (GetWorldHeader().scenarioKind == WorldHeader::kKindTrialStory) {
        SetRefusalId(kTrialStoryRefused);
        return 0;
    }
    CForceData* actor = GetActor();
    CChiikiBuildingData* rulerBase = actor->GetRulerBase();
    // Stays null when the ruler's base is missing or is not a city; the loop below then leaves no
    // city out.
    CCityData* rulerCity = IsGameObjectValid(rulerBase) && rulerBase->IsCity() ? static_cast<CCityData*>(rulerBase)
                                                                                : nullptr;
    for (int i = 0; i < kCityCount; ++i)
        if (CCityData* city = GetCityByIndex(i);
            IsGameObjectValid(city) && city != rulerCity && city->IsOwnedByForce(actor))
            m_cities.Add(city);
    // An actor whose only city is the ruler's own is refused here.
    if (m_cities.IsEmpty()) {
        SetRefusalId(kNoCity);
        return 0;
    }
    // Collects the other forces under the same main force. An empty result is no refusal; the
    // dialog then simply gets no corps.
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* force = GetForceByIndex(i);
            IsGameObjectValid(force) && force != actor && force->IsSameMainForce(actor))
            m_corps.Add(force);
    CPersonList subordinates;
    subordinates.FillSubordinatesOf(actor, nullptr, nullptr, false);
    for (CGameDataList::Position pos = subordinates.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        CChiikiBuildingData* base = person ? person->GetBase() : nullptr;
        // With the ruler in a city, a serving officer based anywhere belonging to that city counts
        // as being with him; otherwise only the very same base does. The validity test keeps a
        // missing base from matching a missing ruler's base, so an officer without a base counts
        // as away.
        const bool atRulersPlace = rulerCity
            ? person && person->IsServing() && IsGameObjectValid(base) && base->GetOwningCity() == rulerCity
            : IsGameObjectValid(base) && base == rulerBase;
        if (person && !atRulersPlace)
            m_officers.Add(person);
    }
    if (m_officers.IsEmpty()) {
        SetRefusalId(kNobodyAway);
        return 0;
    }
    // Neither target list can refuse the order: both may stay empty and the answer is still 1.
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* force = GetForceByIndex(i); IsIninTargetForce(force, actor))
            m_targetForces.Add(force);
    // Cities and buildings alike, in map order (cities first).
    for (int id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id)
        if (CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id); IsIninTargetFacility(facility, actor))
            m_targetFacilities.Add(facility);
    SetRefusalId(kExplanation);
    return 1;
}

void CIninEntry::FormatRefusal(CString& text, int messageId)
{
    FormatKnown(text, messageId, {kNoCity, kExplanation, kNobodyAway, kTrialStoryRefused});
}

CTask* CIninEntry::CreateExecutor()
{
    CIninData decision;
    if (GetOrderDialogs().OrderInin(m_corps, m_cities, m_officers, m_targetForces, m_targetFacilities, decision)
        != kOrderDialogConfirmed)
        return nullptr;
    return new CIninExec(this, GetActorLeader(), decision);
}
