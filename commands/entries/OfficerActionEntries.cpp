/*
 * Gathers the people and places for four officer orders and turns the player's choice into an
 * executor. CanRun narrows its lists step by step, and the step that comes up empty decides the
 * message, so the order of the checks is also the order of the refusals. CreateExecutor passes the
 * lists left in the members to the dialog and returns null unless it is confirmed. Summoning works
 * towards the clicked facility, while the other three orders start from it and share
 * COfficerActionEntry.
 */
#include "commands/entries/OfficerActionEntries.h"

#include "commands/PersonCommandExec.h"
#include "commands/TansakuExec.h"
#include "commands/TouyouExec.h"
#include "commands/entries/OrderDialogs.h"
#include "ui/message/MessageText.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

// The garrison's state of a facility at peace: normal and not engaged.
constexpr int kGarrisonAtPeace = 1;
// Status mask of strategists and officers (statuses 2 and 3).
constexpr int kStrategistOrOfficer = 12;

bool HasActed(const CPersonData* person)
{
    return (person->GetFlags() & CPersonData::kFlagActed) != 0;
}

// The corps' leader may be summoned whatever his status: from a garrison at
// peace elsewhere, when he has not acted this month.
bool IsLeaderSummonable(CPersonData* leader, const CChiikiBuildingData* destination)
{
    // The validity test must stay first, because HasActed and GetBase read the record. A leader
    // who is already at the destination has nowhere to be summoned from.
    if (!IsGameObjectValid(leader) || HasActed(leader) || leader->GetBase() == destination)
        return false;
    CUnitData* unit = leader->GetUnitData();
    return unit && unit->IsGarrison() && unit->GetState() == kGarrisonAtPeace && !unit->IsEngaged();
}

} // namespace

// The facility is read without a null test, so callers must check it first. The actor is either
// the force or the corps the others are compared with, depending on who leads the facility's
// corps.
int FillOwnGarrisonFacilities(CChiikiBuildingList& list, CChiikiBuildingData* facility, CForceData* actor)
{
    list.RemoveAll();
    // A corps without a commander counts as a corps, not as the ruler's own.
    const CPersonData* leader = facility->GetCorpsLeader();
    const bool forceScope = IsGameObjectValid(leader) && leader->GetStatus() == kPersonRuler;
    CChiikiBuildingList all;
    all.FillAll();
    for (CGameDataList::Position pos = all.GetHeadPosition(); pos;) {
        auto* other = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
        // The facility itself, vacant slots, unfinished buildings and those that are no garrison
        // facility are dropped before ownership is looked at.
        if (!other || other == facility || other->IsVacant() || other->IsUnderConstruction()
            || !other->IsGarrisonFacility())
            continue;
        if (forceScope ? other->IsOwnedByForce(actor) : other->BelongsToCorps(actor))
            list.Add(other);
    }
    return list.GetCount();
}

// --- 召來 ---------------------------------------------------------------------------------

int CYobiyoseEntry::CanRun()
{
    if (!CCommandEntry::CanRun())
        return 0;
    m_candidates.RemoveAll();
    // The constructor stores the destination unchecked, so it is tested here, before
    // FillOwnGarrisonFacilities reads it.
    if (!IsGameObjectValid(m_destination))
        return 0;
    CChiikiBuildingList own;
    if (FillOwnGarrisonFacilities(own, m_destination, GetActor()) == 0) {
        SetRefusalId(kNoOtherFacility);
        return 0;
    }
    CChiikiBuildingList atPeace;
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;) {
        // A plain cast is enough, since FillOwnGarrisonFacilities adds just objects that passed
        // its checked downcast.
        auto* facility = static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        if (facility->HasGarrisonEffectiveState(kGarrisonAtPeace))
            atPeace.Add(facility);
    }
    // Kept apart from the test above so that the player learns the difference: 6059 when there is
    // no other facility at all, 6060 when there are some but none is at peace.
    if (atPeace.IsEmpty()) {
        SetRefusalId(kNoFacilityAtPeace);
        return 0;
    }
    CPersonList there;
    CListBlock block;
    there.FillFromFacilities(atPeace, &CPersonList::IsNotFreeMarked, &block, false);
    for (CGameDataList::Position pos = there.GetHeadPosition(); pos;) {
        auto* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
        // The mask 12 is 4 + 8, the bits of statuses 2 and 3, so persons of other statuses are
        // left out here. The leader is dealt with separately below.
        if (person->MatchStatus(kStrategistOrOfficer, 1))
            m_candidates.Add(person);
    }
    CPersonData* leader = GetActorLeader();
    if (IsLeaderSummonable(leader, m_destination)) {
        // Taking him out first keeps him from standing in the list twice when the status filter
        // has already let him in. He then comes first among the candidates.
        m_candidates.Remove(leader);
        m_candidates.AddHead(leader);
    }
    SetRefusalId(m_candidates.IsEmpty() ? kNobodyToSummon : kExplanation);
    return m_candidates.IsEmpty() ? 0 : 1;
}

void CYobiyoseEntry::FormatRefusal(CString& text, int messageId)
{
    const bool known = messageId == kNoOtherFacility || messageId == kNoFacilityAtPeace
        || messageId == kNobodyToSummon || messageId == kExplanation;
    // Unknown ids give an empty text here instead of going on to the base class, as they do in
    // COfficerActionEntry.
    text = known ? CString(GetMessageText(static_cast<DWORD>(messageId))) : CString();
}

CTask* CYobiyoseEntry::CreateExecutor()
{
    YobiyoseChoice choice;
    if (GetOrderDialogs().OrderYobiyose(m_candidates, m_destination, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CYobiyoseExec(this, choice.persons, m_destination);
}

// --- the actions that set out from the clicked facility --------------------------------

COfficerActionEntry::COfficerActionEntry(
    CTask* parent, int commandIndex, CForceData* actor, CChiikiBuildingData* origin)
    : CCommandEntry(parent, commandIndex, actor)
    , m_origin(IsGameObjectValid(origin) ? origin : nullptr)
{
}

void COfficerActionEntry::FormatRefusal(CString& text, int messageId)
{
    if (IsOwnMessage(messageId))
        text = GetMessageText(static_cast<DWORD>(messageId));
    else
        CCommandEntry::FormatRefusal(text, messageId);
}

// --- 移動 ---------------------------------------------------------------------------------

int CIdouEntry::CanRun()
{
    // Both lists are emptied before the checks, so a refused run leaves no candidates from an
    // earlier one.
    m_destinations.RemoveAll();
    m_officers.RemoveAll();
    // The flag is false here and true for 探索 and 登庸, the two entries that also count
    // kTrialStoryRefused among their own messages.
    if (!CCommandEntry::CanRun() || !CheckFacilityOpen(m_origin, false))
        return 0;
    // Destinations come before officers: with neither at hand the message is 6063.
    if (FillOwnGarrisonFacilities(m_destinations, m_origin, GetActor()) == 0) {
        SetRefusalId(kNoDestination);
        return 0;
    }
    if (!CheckOfficersLeft(m_origin, m_officers))
        return 0;
    SetRefusalId(kExplanation);
    return 1;
}

CTask* CIdouEntry::CreateExecutor()
{
    IdouChoice choice;
    if (GetOrderDialogs().OrderIdou(m_destinations, m_officers, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CIdouExec(this, choice.officers, choice.destination);
}

// --- 探索 ---------------------------------------------------------------------------------

int CTansakuEntry::CanRun()
{
    m_places.RemoveAll();
    m_officers.RemoveAll();
    if (!CCommandEntry::CanRun() || !CheckFacilityOpen(m_origin, true) || !CheckOfficersLeft(m_origin, m_officers))
        return 0;
    // Filled only once the other checks have passed. The result is not tested, so an empty list
    // does not refuse the command.
    m_places.FillOpenToForce(m_origin);
    SetRefusalId(kExplanation);
    return 1;
}

CTask* CTansakuEntry::CreateExecutor()
{
    TansakuChoice choice;
    if (GetOrderDialogs().OrderTansaku(m_officers, m_places, choice) != kOrderDialogConfirmed)
        return nullptr;
    return WithChosenOfficers(new CTansakuExec(this, choice.officer, choice.place), choice.chosenOfficers);
}

// --- 登庸 ---------------------------------------------------------------------------------

int CTouyouEntry::CanRun()
{
    m_targets.RemoveAll();
    m_officers.RemoveAll();
    if (!CCommandEntry::CanRun() || !CheckFacilityOpen(m_origin, true))
        return 0;
    CListRefTest actor(GetActor());
    // Looks for persons by the acting corps, not by the clicked facility. When nobody qualifies
    // the answer is 5971, even if no officer could be sent either.
    if (m_targets.FillWhereWithArgs(&CPersonList::IsRecruitTargetOf, &actor) == 0) {
        SetRefusalId(kNobodyToRecruit);
        return 0;
    }
    if (!CheckOfficersLeft(m_origin, m_officers))
        return 0;
    SetRefusalId(kExplanation);
    return 1;
}

CTask* CTouyouEntry::CreateExecutor()
{
    PersonTargetChoice choice;
    if (GetOrderDialogs().OrderTouyou(m_officers, m_targets, choice) != kOrderDialogConfirmed)
        return nullptr;
    // The officer and the target go into the executor itself, while the chosen officers are handed
    // to WithChosenOfficers along with it.
    return WithChosenOfficers(new CTouyouExec(this, choice.officer, choice.target), choice.chosenOfficers);
}
