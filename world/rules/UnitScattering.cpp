// What becomes of a unit's persons when it is beaten or sent home: members
// going home in an agent unit of their own, captured or escaping, and the
// captives handed back or freed. Every person ends in exactly one list of
// one unit.
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/HardRules.h"
#include "world/records/HeihouData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/records/TrialStoryNotifications.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {
constexpr int kStoryStageKind = 9;
constexpr int kMarchCode = 37;
constexpr int kNamesInLog = 3;

bool IsStillAlive(const CPersonData* person)
{
    return IsGameObjectValid(person) && person->GetStatus() != kPersonDead;
}

CPersonData* PersonAt(const CGameDataList& list, int n)
{
    return DowncastGameObject<CPersonData>(list.GetAtIndex(n));
}

// A log line naming up to three persons of the list; the rest are counted.
DisplayText NamesText(DWORD number, const CGameDataList& persons)
{
    DisplayText text(number, {PersonAt(persons, 0), PersonAt(persons, 1), PersonAt(persons, 2)});
    text.WithNumbers({max(0, persons.GetCount() - kNamesInLog)});
    return text;
}
} // namespace

CPersonData* CUnitData::GetRandomMember() const
{
    return DowncastGameObject<CPersonData>(m_members.GetRandom());
}

int CUnitData::AddMembersHeihouProficiency(int group, int amount)
{
    int result = 0;
    for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;)
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            result = person->GainHeihouProficiency(group, amount);
    return result;
}

void CUnitData::MembersTryLearnHeihou(int tactic)
{
    CHeihouData* record = GetHeihouByIndex(tactic);
    if (!IsGameObjectValid(record))
        return;
    CPersonList members;
    members.CopyFrom(m_members);
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos;)
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            person->TryLearnHeihou(record);
}

void CUnitData::SendMembersHome(bool report, CForceData* corps, CChiikiBuildingData* target)
{
    SendMembersAway(report, corps, target, IsAgent());
}

void CUnitData::SendHome(bool report)
{
    if (!IsAgent() && OrderReturnToBase())
        return;
    SendMembersHome(report);
}

void CUnitData::SendMembersAway(bool report, CForceData* corps, CChiikiBuildingData* target, bool marchItself)
{
    if (!HasMembers())
        return;
    if (!corps)
        corps = m_corps;
    if (!target && (IsAgent() || IsOnFieldOrder()))
        target = m_base;
    if (!IsGameObjectValid(target)) {
        target = IsGameObjectValid(corps) ? corps->GetNearestCorpsFacility(m_square, this) : nullptr;
        if (!target && IsGameObjectValid(corps)) {
            target = corps->GetForce()->GetNearestOwnFacility(m_square, this, false);
            if (target) {
                // The members go to a facility of another corps of their
                // force: they serve that corps from now on.
                corps = target->GetCorps();
                for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;) {
                    CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
                    if (person && person->GetStatus() == kPersonCommander)
                        person->SetStatus(kPersonOfficer, nullptr);
                }
                if (corps && !IsGarrison()) {
                    RemoveFromCorps();
                    corps->AddUnit(this);
                }
            }
        }
    }
    if (!IsGameObjectValid(target)) {
        CChiikiBuildingData* local = m_square ? m_square->GetChiikiBuilding() : nullptr;
        CPersonList members;
        members.CopyFrom(m_members);
        for (CGameDataList::Position pos = members.GetHeadPosition(); pos;)
            if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
                person->BecomeFreeAt(local);
        return;
    }
    if (marchItself) {
        if (report && GetOrderCode() != kMarchCode && IsPlayerCorps()) {
            IDisplayRequests& display = GetDisplayRequests();
            CPersonData* first = GetFirstMember();
            display.ShowOfficerMessage(DisplayText(7395, {first, target}), first, 5, 0, 0);
            CForceData* force = GetForce();
            display.ShowLogOrNarration(DisplayText(7411, {first, target}), DisplayText(10069, {first, target}), 1,
                force ? force->GetRulerSquare() : nullptr, force, 170, 27);
        }
        MarchTo(target, true);
        return;
    }
    CPersonList members;
    members.CopyFrom(m_members);
    CUnitData* carrier = FindFreeUnitSlot();
    if (!carrier) {
        RemoveListedPersonsFromUnits(members);
        target->AddPersonsHere(members);
        return;
    }
    carrier->FormAgent(corps, target, members, m_square, 0);
    carrier->MarchTo(target, false);
}

void CUnitData::ScatterMembers(CMapObjectData* victor, const CDestructionContext* context)
{
    if (!HasMembers())
        return;
    if (IsAgent()) {
        // The agent's mission ends: its members go home in a unit of their
        // own, and the emptied agent is taken off the map, or it would stay
        // on its order and keep its slot for ever.
        SendMembersAway(false, nullptr, nullptr, false);
        if (!HasMembers()) {
            RemoveMapPictures();
            RemoveFromCorps();
            Disband();
        }
        return;
    }
    const bool validVictor = IsGameObjectValid(victor);
    CForceData* ownForce = GetForce();
    CForceData* victorForce = validVictor ? victor->GetForce() : nullptr;
    const bool shown = IsPlayerForce() || (validVictor && victor->IsPlayerForce());
    const int n = validVictor ? CountAttackers(victorForce) : 1;
    const bool marked = IsForceMarked() || (validVictor && victor->IsForceMarked());
    bool emptyVictor = false;
    if (CUnitData* garrison = validVictor ? DynamicDowncast<CUnitData>(victor->GetUnit()) : nullptr)
        emptyVictor = garrison->IsGarrison() && !garrison->HasMembers();
    // A beaten force without a place to flee to loses every member; the
    // tool's difficulty option gives the player only the ordinary chance.
    const bool refuge = (IsGameObjectValid(ownForce) && ownForce->GetNearestOwnFacility(m_square, this, false))
        || (validVictor && victor->IsPlayerForce() && GetHardRules().Option(hard::kPlayerCapturesNormally));
    const bool capturing = validVictor && !marked && !emptyVictor && GetWorldHeader().scenarioKind != kStoryStageKind;
    // Whether the story lets a member's fate be told (kind 1 captured with
    // his last words, 2 captured, 3 escaped).
    auto fateTold = [&](int kind, CPersonData* person) {
        return context ? context->AllowsMemberFate(kind, person)
                       : GetTrialStoryNotifications().NotifyTrialMemberFate(0, kind, this, person);
    };
    bool capturesTold = false;
    bool escapesTold = false;

    CPersonList captured;
    CPersonList escaped;
    while (CPersonData* person = DowncastGameObject<CPersonData>(m_members.RemoveTail())) {
        const bool taken = capturing && (!refuge || kakuritsu(person->GetRoutValue(n, victor)));
        if (!taken) {
            escapesTold = fateTold(3, person) || escapesTold;
            if (IsStillAlive(person))
                escaped.Add(person);
            continue;
        }
        const bool last = m_members.IsEmpty();
        const bool told = fateTold(last ? 1 : 2, person);
        capturesTold = told || capturesTold;
        // The story told of his fate may have ended his life.
        if (!IsStillAlive(person))
            continue;
        if (shown && told && last) {
            CPersonData* ruler = victorForce ? victorForce->GetRuler() : nullptr;
            GetDisplayRequests().ShowMapMessageOrSpeech(
                DisplayText(7197, {person, ruler}), person, DisplayText(11114, {person, ruler}), this, 0, 0, 0, 0, 0);
        }
        person->BecomeCaptive(victor, false);
        captured.Add(person);
    }
    if (validVictor) {
        IDisplayRequests& display = GetDisplayRequests();
        if (!captured.IsEmpty() && shown && capturesTold)
            display.AddMapLog(NamesText(victor->IsPlayerForce() ? 10022 : 10086, captured), 1, m_square, victorForce);
        if (!escaped.IsEmpty() && IsPlayerForce() && escapesTold)
            display.AddMapLog(NamesText(10068, escaped), 1, m_square, ownForce);
    }
    NotifyMapObjectsOfList(captured, this);
    if (escaped.IsEmpty())
        return;
    AddMembers(escaped);
    SendMembersHome(false);
}

void CUnitData::ReleaseCaptives(CMapObjectData* victor, CForceData* filter)
{
    if (m_captives.IsEmpty())
        return;
    CChiikiBuildingData* local = GetLocalChiikiBuilding();
    CPersonList released;
    CPersonList waiting;
    waiting.CopyFrom(m_captives);
    for (CGameDataList::Position pos = waiting.GetHeadPosition(); pos;) {
        CPersonData* captive = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!captive || !m_captives.Contains(captive))
            continue;
        CForceData* corps = captive->GetHomeCorps();
        if (filter && !(IsGameObjectValid(corps) && corps->IsSameMainForce(filter)))
            continue; // captives of other forces stay held here
        released.Add(captive);
        if (!IsGameObjectValid(corps)) {
            captive->BecomeFree(local, true);
            continue;
        }
        CForceData* captiveForce = corps->GetMainForce();
        if (IsGarrison() && m_base && captiveForce->IsOwnerOf(victor) && m_base->GetDurability() > 0
            && (!captive->IsCapturedRuler() || victor->GetCorps() == corps)) {
            m_captives.Remove(captive);
            captive->ReleaseCaptive();
            AddMember(captive, false);
            captive->SetHomeCorps(nullptr);
            continue;
        }
        // He goes home with every other captive of his corps.
        CChiikiBuildingData* goal = corps->GetNearestCorpsFacility(m_square, this);
        CPersonList group;
        for (CGameDataList::Position at = m_captives.GetHeadPosition(); at;) {
            CPersonData* other = DowncastGameObject<CPersonData>(CGameDataList::GetNext(at));
            if (other && other->GetHomeCorps() == corps)
                group.Add(other);
        }
        for (CGameDataList::Position at = group.GetHeadPosition(); at;) {
            CPersonData* member = DowncastGameObject<CPersonData>(CGameDataList::GetNext(at));
            m_captives.Remove(member);
            if (!released.Contains(member))
                released.Add(member);
            if (goal)
                member->ReleaseCaptive();
            else {
                // BecomeFree leaves by status: he is off the captives already.
                member->BecomeFreeAt(local);
            }
        }
        if (!goal)
            continue;
        CUnitData* carrier = FindFreeUnitSlot();
        if (!carrier) {
            // No unit can carry them: they join the goal at once, and the
            // release goes on for the captives left.
            goal->AddPersonsHere(group);
            continue;
        }
        carrier->FormAgent(corps, goal, group, m_square, 0);
        carrier->MarchTo(goal, false);
    }
    NotifyMapObjectsOfList(released, this);
}
