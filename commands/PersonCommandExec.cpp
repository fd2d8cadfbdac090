/*
 * Turns a decision about officers into an agent unit that walks to a target, and later rebuilds
 * the matching executor when that agent acts. ApplyEffect marks the officers as acted, and for the
 * commands that move officers it calls SendAgent, which forms the unit and stores the order and
 * travel days on it. AdvanceAgent moves the unit a day at a time, and Check reports when its days
 * are used up. The executor for an agent comes from GetPersonExecutorMaker by order code and reads
 * its target back from the standing order, so that record is the link between dispatch and
 * arrival. PersonTest serves both ends and applies different rules to each.
 */
#include "commands/PersonCommandExec.h"

#include "commands/DasshuExec.h"
#include "commands/GaikouExec.h"
#include "commands/KeiryakuExec.h"
#include "commands/KeiryakuForceExec.h"
#include "commands/KeiryakuUnitExec.h"
#include "commands/TansakuExec.h"
#include "commands/TouyouExec.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/media/SoundManager.h"
#include "platform/dovaded/Dovaded.h"
#include "framework/media/SoundServices.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// How far an agent walks in a day, in map units: the length the travel days
// of a walk are counted in, so an agent stands on its target the day its
// remaining days run out.
constexpr int kAgentDayLength = 30;

// Highest rating first; equals keep their order.
void SortByRating(std::vector<CPersonData*>& persons)
{
    std::stable_sort(persons.begin(), persons.end(),
        [](const CPersonData* a, const CPersonData* b) { return a->GetRankKey() > b->GetRankKey(); });
}

// A person without a base gets the largest DWORD. In the summon's ascending sort such persons
// therefore come last and share one key, which puts them in one group.
DWORD BaseKey(const CPersonData* person)
{
    const CChiikiBuildingData* base = person->GetBase();
    return base ? base->GetIdWord() : 0xFFFFFFFFu;
}

// Each step is tested, so a null person, an invalid corps or an invalid leader all end in null
// instead of a dereference.
CPersonData* CorpsLeaderOf(const CPersonData* person)
{
    CForceData* corps = person ? person->GetCorps() : nullptr;
    CPersonData* leader = IsGameObjectValid(corps) ? corps->GetLeader() : nullptr;
    return IsGameObjectValid(leader) ? leader : nullptr;
}

bool IsPlayersCorps(const CGameData* record)
{
    return record && record->IsPlayerCorps();
}

} // namespace

int GetPersonCommandEffect(int command)
{
    if (command == 28)
        return 19;
    if (command == 25 || command == 26 || (command >= 29 && command <= 32))
        return 16;
    return 17;
}

// Scales the vector to the target so that it covers one day. With 60 across and 80 down the
// distance is 100, and the step is 60 * 30 / 100 = 18 and 80 * 30 / 100 = 24, a walk of 30. At a
// distance of 30 or less the agent is put on the target itself, so rounding never leaves it just
// beside it.
int AdvanceAgent(CUnitData* agent)
{
    if (!IsGameObjectValid(agent))
        return 0;
    COrderRecord stored;
    agent->GetOrderRecord(stored, TRUE);
    // The plain record is first rebuilt as the record type of its code, and that one is asked for
    // the target position.
    const std::unique_ptr<COrderRecord> order = MakeOrderRecordOfCode(stored);
    POINT target {};
    order->GetTargetPos(target);
    POINT start {};
    agent->GetCenterPoint(start);
    const int dx = target.x - start.x;
    const int dy = target.y - start.y;
    // The differences are widened to 64 bits before they are multiplied, because the squares of
    // large map distances would overflow an int.
    const int total = sqr(static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy);
    // Leaving here also protects the divisions by total below.
    if (total <= 0)
        return total;
    POINT next = target;
    if (kAgentDayLength < total)
        next = POINT {start.x + dx * kAgentDayLength / total, start.y + dy * kAgentDayLength / total};
    agent->MoveCenterTo(next);
    return total;
}

// --- the person level ---------------------------------------------------------

int CPersonCommandExec::CanRun()
{
    return PersonTest() ? 1 : 0;
}

// corpsFound is written only in the decision branch, once the base is known to belong to the same
// corps. A caller that also runs on arrival must set its variable beforehand.
CPersonData* CPersonCommandExec::PersonTest(CForceData** corpsFound)
{
    if (!CPlainCommandExec::CanRun())
        return nullptr;
    CPersonData* person = GetExecutingPerson();
    if (!person || !person->IsServing())
        return nullptr;
    switch (GetExecutionKind()) {
    case kExecApplyEffect: {
        // The flag and the base's type and state are read directly; the
        // corps question, the dearest, comes last.
        if (person->GetFlags() & CPersonData::kFlagActed)
            return nullptr;
        CUnitData* unit = person->GetUnitData();
        CChiikiBuildingData* base = unit ? unit->GetBase() : nullptr;
        if (!IsGameObjectValid(base) || !base->IsGarrisonFacility() || !base->HasGarrisonEffectiveState(1))
            return nullptr;
        // A serving person's corps is that of his unit record, read from
        // the unit itself when the record is the unit (as it usually is).
        CForceData* corps = unit == person->GetUnit() ? unit->GetCorps() : person->GetCorps();
        // The base must be in the person's own corps. Belonging to another corps of the same force
        // is not enough.
        if (!IsGameObjectValid(corps) || base->GetCorps() != corps)
            return nullptr;
        if (corpsFound)
            *corpsFound = corps;
        return person;
    }
    case kExecSequence: {
        CUnitData* agent = GetActingObject();
        // The agent's present order is compared with this executor's code, so an agent that has
        // since been given another order does not carry out the old one.
        return IsGameObjectValid(agent) && agent->GetOrderCode() == GetCommand() ? person : nullptr;
    }
    // For other kinds of execution the basic test and a serving person are enough.
    default:
        return person;
    }
}

// Check limits this to agents whose travel days are over. One that is still walking keeps its
// order even when the command is refused for now.
void CPersonCommandExec::OnRefused()
{
    CUnitData* agent = GetActingObject();
    if (IsGameObjectValid(agent) && Check())
        agent->SendHome(false);
}

bool CPersonCommandExec::Check()
{
    CUnitData* agent = GetActingObject();
    return IsGameObjectValid(agent) && agent->GetTravelDays() <= 0;
}

// The sound depends on the player's corps, but the marking does not: officers of every corps are
// marked. Since a decision is refused for a person with the acted flag, this has to come after the
// tests.
void CPersonCommandExec::MarkAndSound()
{
    if (IsPlayersCorps(GetExecutingCorps())) {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->PlayEffect(0, GetPersonCommandEffect(GetCommand()), FALSE);
    }
    MarkPersonsActed(GetPersons());
}

void CPersonCommandExec::Announce(const DisplayText& text) const
{
    CPersonData* person = GetExecutingPerson();
    if (person && IsPlayersCorps(person->GetCorps()))
        GetDisplayRequests().ShowOfficerMessage(text, person, 170, 0, 0);
}

// All persons should come from one base, because only the first person's base chooses a new
// garrison leader afterwards. CYobiyoseExec::ApplyEffect splits its officers by base for this
// reason.
CUnitData* CPersonCommandExec::SendAgent(
    const CGameDataList& persons, const COrderRecord& order, CMapObjectData* target, CMapObjectData* measuredTo)
{
    // The base is looked up before the agent is formed, because the persons leave it by joining
    // the agent.
    auto* first = persons.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(persons.GetHead());
    CChiikiBuildingData* base = first ? first->GetBase() : nullptr;
    CUnitData* agent = FormAgentUnitFor(persons);
    if (!agent)
        return nullptr;
    agent->SetOrderRecord(order);
    SetTravelDays(agent, measuredTo ? measuredTo : target);
    // The persons who left may have led the garrison.
    if (IsGameObjectValid(base))
        base->GetGarrison().ChooseLeader(true);
    return agent;
}

CChiikiBuildingData* CPersonCommandExec::TargetFacilityOfOrder() const
{
    return OrderTargetOf(GetActingObject(), static_cast<const CChiikiBuildingData*>(nullptr));
}

COrderRecord StandingOrderOf(CUnitData* agent)
{
    COrderRecord order;
    if (IsGameObjectValid(agent))
        agent->GetOrderRecord(order, TRUE);
    return order;
}

// The unnamed pointer only selects the overload by its type and is never read, so callers pass a
// typed null. The facility is returned without a validity test of its own, which ActionTest makes
// for the commands that move officers.
CChiikiBuildingData* OrderTargetOf(CUnitData* agent, const CChiikiBuildingData*)
{
    return IsGameObjectValid(agent) ? StandingOrderOf(agent).GetObjectFacility() : nullptr;
}

CUnitData* OrderTargetOf(CUnitData* agent, const CUnitData*)
{
    CUnitData* unit = IsGameObjectValid(agent) ? StandingOrderOf(agent).GetObjectUnit() : nullptr;
    return IsGameObjectValid(unit) ? unit : nullptr;
}

// The plain standing order is copied into the record type that knows a person as its target, and
// then asked for him.
CPersonData* OrderTargetOf(CUnitData* agent, const CPersonData*)
{
    if (!IsGameObjectValid(agent))
        return nullptr;
    CPersonTargetOrderRecord order;
    order.CopyFrom(StandingOrderOf(agent));
    CPersonData* person = order.GetObjectPerson();
    return IsGameObjectValid(person) ? person : nullptr;
}

// --- the person actions ---------------------------------------------------------

int CPersonActionExec::ActionTest(CChiikiBuildingData* target)
{
    if (!CPersonCommandExec::CanRun() || !IsGameObjectValid(target) || target->GetDurability() < 0)
        return 0;
    // PersonTest looked only at the executing person, so the rest of the group is tested here. One
    // unfit member refuses the whole command.
    for (CPersonData* person : PersonsOf(GetPersons())) {
        if (!person->IsServing())
            return 0;
        // The flag counts only for a decision. Dispatch itself sets it, so testing it on arrival
        // would refuse an agent that arrives while the flag is still set.
        if (GetExecutionKind() == kExecApplyEffect && person->TestFlags(CPersonData::kFlagActed))
            return 0;
    }
    return 1;
}

void CFacilityMoveExec::Perform()
{
    CUnitData* agent = GetActingObject();
    if (IsGameObjectValid(m_target) && IsGameObjectValid(agent))
        m_target->ReceiveUnit(agent, ReportsArrival());
}

// --- 21 召來 ---------------------------------------------------------------------

int CYobiyoseExec::CanRun()
{
    if (!ActionTest(m_target))
        return 0;
    // Rulers and viceroys are only called within their own corps.
    for (CPersonData* person : PersonsOf(GetPersons())) {
        const int status = person->GetStatus();
        if (status == kPersonRuler || status == kPersonCommander) {
            if (person->GetCorps() != m_target->GetCorps())
                return 0;
        } else if (status != kPersonStrategist && status != kPersonOfficer) {
            // Any status besides ruler, commander, strategist and officer refuses the summon.
            return 0;
        }
    }
    return 1;
}

void CYobiyoseExec::ApplyEffect()
{
    MarkAndSound();
    if (!IsGameObjectValid(m_target))
        return;
    std::vector<CPersonData*> persons = PersonsOf(GetPersons());
    if (persons.empty())
        return;
    if (IsPlayersCorps(m_target)) {
        // Sorting first makes the highest rated officer the speaker.
        SortByRating(persons);
        CPersonData* speaker = persons.front();
        GetDisplayRequests().ShowOfficerMessage(
            DisplayText(5658, {speaker, CorpsLeaderOf(speaker), m_target}), speaker, 170, 0, 0);
    }
    // This brings officers of the same base together for the loop below. The sort is stable, so
    // for the player's corps the rating order survives within each base.
    std::stable_sort(persons.begin(), persons.end(),
        [](const CPersonData* a, const CPersonData* b) { return BaseKey(a) < BaseKey(b); });
    CForceData* corps = m_target->GetCorps();
    // Each pass takes one run of equal base keys. Officers from bases A, B and A are sorted to A,
    // A, B and leave as two agents.
    for (size_t i = 0; i < persons.size();) {
        CPersonList run;
        const DWORD key = BaseKey(persons[i]);
        for (; i < persons.size() && BaseKey(persons[i]) == key; ++i)
            run.Add(persons[i]);
        // A summoned agent walks as a move.
        CUnitData* agent = SendAgent(run, CIdouOrderRecord(m_target), m_target);
        // The inner loop has already moved i past this run, so a failed agent skips only its own
        // base and the loop still ends.
        if (!agent)
            continue;
        agent->SetDestination(m_target);
        // The officers change corps on departure, not on arrival.
        agent->TransferToCorps(corps, true, nullptr);
    }
    // Commanders, main force records and rulers are brought up to date once, after all the agents
    // have changed corps.
    UpdateAllCommanders(true);
    UpdateMainForceRecords();
    UpdateAllForceRulers();
}

// --- 22 移動 ---------------------------------------------------------------------

void CIdouExec::ApplyEffect()
{
    MarkAndSound();
    if (!IsGameObjectValid(m_target))
        return;
    CForceData* corps = GetExecutingCorps();
    std::vector<CPersonData*> persons = PersonsOf(GetPersons());
    if (persons.empty())
        return;
    SortByRating(persons);
    CPersonData* leader = persons.front();
    if (IsPlayersCorps(corps)) {
        GetDisplayRequests().ShowOfficerMessage(
            DisplayText(5658, {leader, CorpsLeaderOf(leader), m_target}), leader, 170, 0, 0);
    }
    CPersonList members;
    for (CPersonData* person : persons)
        members.Add(person);
    CUnitData* agent = SendAgent(members, CIdouOrderRecord(m_target), m_target);
    if (!agent)
        return;
    agent->SetDestination(m_target);
    CForceData* targetCorps = m_target->GetCorps();
    if (corps && targetCorps != corps) {
        // Officers who are not led by a ruler join the target's corps as they leave. With a ruler
        // in the lead it is the facility that changes corps, also at departure.
        if (leader->GetStatus() != kPersonRuler) {
            agent->TransferToCorps(targetCorps, true, nullptr);
        } else {
            // A ruler takes the facility he moves into, and what is based there.
            CUnitList based;
            CListRefTest at(m_target);
            // The based units are collected before the facility is transferred, so the list
            // reflects the state before the takeover.
            based.FillWhereWithArgs(CUnitList::IsBasedAt, &at);
            m_target->TransferToCorps(corps, true);
            for (auto pos = based.GetHeadPosition(); pos;) {
                auto* unit = DowncastGameObject<CUnitData>(CUnitList::GetNext(pos));
                // The agent itself, the garrison and units already in the ruler's corps are passed
                // over.
                if (!unit || unit == agent || unit->IsGarrison() || unit->GetCorps() == corps)
                    continue;
                // A unit leaves its old corps before it is added to the new one, so that it is not
                // listed in both.
                unit->RemoveFromCorps();
                corps->AddUnit(unit);
            }
        }
    }
    UpdateAllCommanders(true);
    UpdateMainForceRecords();
    UpdateAllForceRulers();
}

// --- the makers from a standing order ----------------------------------------------

namespace {

// Wraps a constructor in a plain function, since a constructor's address cannot be taken. All
// instances share the signature of PersonExecutorMaker and can be returned from one switch.
template <class Exec>
CCommandExec* MakeFromAgent(CTask* runner, CUnitData* agent, int kind)
{
    return new Exec(runner, agent, kind);
}

// The recall executor the factory makes enters with a report (keep flag 0).
CCommandExec* MakeRecall(CTask* runner, CUnitData* agent, int kind)
{
    return new CTekkaiExec(runner, agent, kind, 0);
}

} // namespace

// An agent stores only an order code, and this leads from the code back to the executor class.
// Codes outside 21 to 37 give null, so the caller must test the result before calling it.
PersonExecutorMaker GetPersonExecutorMaker(int orderCode)
{
    switch (orderCode) {
    case 21:
        return MakeFromAgent<CYobiyoseExec>;
    case 22:
        return MakeFromAgent<CIdouExec>;
    case 23:
        return MakeFromAgent<CTansakuExec>;
    case 24:
        return MakeFromAgent<CTouyouExec>;
    case 25:
        return MakeFromAgent<CGihouExec>;
    case 26:
        return MakeFromAgent<CKakuranExec>;
    case 27:
        return MakeFromAgent<CGekireiExec>;
    case 28:
        return MakeFromAgent<CKyuuenExec>;
    case 29:
        return MakeFromAgent<CRikanExec>;
    case 30:
        return MakeFromAgent<CYakiuchiExec>;
    case 31:
        return MakeFromAgent<CDasshuExec>;
    case 32:
        return MakeFromAgent<CRyuugenExec>;
    case 33:
        return MakeFromAgent<CZouteiExec>;
    case 34:
        return MakeFromAgent<CYouseiExec>;
    case 35:
        return MakeFromAgent<CHenkanExec>;
    case 36:
        return MakeFromAgent<CKankokuExec>;
    case 37:
        return MakeRecall;
    default:
        return nullptr;
    }
}
