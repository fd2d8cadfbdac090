#include "commands/entries/PersonnelEntries.h"

#include <algorithm>
#include <initializer_list>

#include "commands/PersonnelExec.h"
#include "commands/entries/OrderDialogs.h"
#include "ui/message/MessageText.h"
#include "world/lists/ReferenceLists.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kLowestStrategistIntelligence = 70;
constexpr int kHighestAbility = 115;
constexpr int kFullLoyalty = 100;

// The text of a known id, empty for any other.
void FormatKnown(CString& text, int messageId, std::initializer_list<int> known)
{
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

bool IsTrialStory()
{
    return GetWorldHeader().scenarioKind == WorldHeader::kKindTrialStory;
}

} // namespace

// --- 軍師 ---------------------------------------------------------------------------------

int CGunshiEntry::CanRun()
{
    if (!CCommandEntry::CanRun())
        return 0;
    m_candidates.RemoveAll();
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person) || !person->IsInSameForceAs(GetActor())
            || person->GetStatus() != kPersonOfficer)
            continue;
        const int intelligence = person->GetAbility(kAbilityIntelligence);
        if (intelligence >= kLowestStrategistIntelligence && intelligence <= kHighestAbility)
            m_candidates.Add(person);
    }
    SetRefusalId(m_candidates.IsEmpty() ? kNoCandidate : kExplanation);
    return m_candidates.IsEmpty() ? 0 : 1;
}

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
    if (GetActor()->GetFunds() < kCost) {
        SetRefusalText(TextWithNumber(kNoFunds, kCost));
        return 0;
    }
    CPersonList available;
    FillAvailableSubordinates(available, GetActor());
    if (available.IsEmpty()) {
        SetRefusalId(kNobodyAvailable);
        return 0;
    }
    CPersonList unsatisfied;
    for (CGameDataList::Position pos = available.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (person && person->GetLoyalty() >= 0 && person->GetLoyalty() < kFullLoyalty)
            unsatisfied.Add(person);
    }
    if (unsatisfied.IsEmpty()) {
        SetRefusalText(TextWithNumber(kAllLoyal, kFullLoyalty));
        return 0;
    }
    for (CGameDataList::Position pos = unsatisfied.GetHeadPosition(); pos;) {
        auto* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
        if (!(person->GetFlags() & CPersonData::kFlagRewarded))
            m_candidates.Add(person);
    }
    SetRefusalId(m_candidates.IsEmpty() ? kAllRewarded : kExplanation);
    return m_candidates.IsEmpty() ? 0 : 1;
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
    if (!IsGameObjectValid(ruler) || ruler->CountItems() == 0) {
        SetRefusalId(kRulerHasNoItem);
        return 0;
    }
    FillAvailableSubordinates(m_candidates, GetActor());
    SetRefusalId(m_candidates.IsEmpty() ? CHoubiEntry::kNobodyAvailable : kExplanation);
    return m_candidates.IsEmpty() ? 0 : 1;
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
    // A trial story refuses before any list is built.
    if (IsTrialStory()) {
        SetRefusalId(kTrialStoryRefused);
        return 0;
    }
    m_candidates.FillCaptivesInForce(GetActor(), nullptr, false);
    SetRefusalId(m_candidates.IsEmpty() ? kNoCaptive : kExplanation);
    return m_candidates.IsEmpty() ? 0 : 1;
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
