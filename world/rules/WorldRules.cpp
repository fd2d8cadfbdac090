/*
 * Carries out world-wide consequences of events: the emperor's city being taken, the coalition
 * ending, links, policies and orders losing their object, supplies changing hands and new forces
 * being founded. The functions walk the fixed tables of forces, units, persons and map objects,
 * change the records in place and report through the display requests and the chronicle. Links,
 * policies and orders refer to their objects by typed id or pointer, so the functions here clear
 * those references when an object falls, changes hands or becomes friendly. Steps that read a
 * reference, such as detaching a unit from its target, must run before the reference is wiped.
 * Ending a coalition or a link is followed by one repositioning of all units.
 */
#include "world/rules/WorldRules.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "platform/win32/FileSystem.h"
#include "world/lists/ListRows.h"
#include "world/lists/TypedLists.h"
#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ChronicleLog.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/RuleDialogs.h"
#include "world/records/SquareData.h"
#include "world/records/TourokuPersonData.h"
#include "world/records/UnitData.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/TableWalks.h"
#include "world/store/WorldStore.h"

namespace {
constexpr DWORD kNone = 0xFFFFFFFFu;
// These text numbers also act as the reason for ending a link: the link functions compare against
// them to choose the log line and the chronicle entries.
constexpr int kRazedMessage = 7392;
constexpr int kTakenMessage = 7393;
constexpr int kForceGoneMessage = 7394;
constexpr int kLinkEndedMessage = 7446;
constexpr int kPolicyAgainstForce = 2;
constexpr int kPolicyAgainstFacility = 3;
// Bounds the random draw and the scan that follows it, so both cover the same ids.
constexpr int kRandomFacilityIds = 187;
constexpr int kRandomFacilityDraws = 1000;

bool IsPlayers(const CForceData* force)
{
    return IsGameObjectValid(force) && force->IsPlayerForce();
}

CUnitData* UnitOfObject(CMapObjectData* object)
{
    return object ? DynamicDowncast<CUnitData>(object->GetUnit()) : nullptr;
}

// Compares typed ids rather than pointers, so a bare id taken from a link or a task word can be
// looked up in a list of records. An empty id matches nothing.
bool IsNamedBy(const CGameDataList& list, TypedGameDataId id)
{
    if (IsNoTypedGameDataId(id))
        return false;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        CGameData* record = CGameDataList::GetNext(pos);
        if (record && record->GetTypedId() == id)
            return true;
    }
    return false;
}

// The corps' own policy: 2 against a force, 3 against a facility.
bool PolicyAimsAt(const CForceData& corps, TypedGameDataId id)
{
    // Other policies are refused first, so a target id left over beside them is not taken for an
    // aim.
    if (corps.GetPolicy() != kPolicyAgainstForce && corps.GetPolicy() != kPolicyAgainstFacility)
        return false;
    return !IsNoTypedGameDataId(id) && corps.GetTargetId() == id;
}

// The facility may no longer be attacked by the corps: it is its force's own.
bool IsOutOfReachOf(const CForceData& corps, CChiikiBuildingData* facility)
{
    return !facility || facility->IsVacant() || facility->IsUnowned() || facility->IsOwnedByForce(&corps);
}

// The task is packed into the force's spare word. It is unpacked, given policy 0 and target -1,
// and written back; without the last step the force would keep the old task.
void ClearTaskWord(CForceData& force)
{
    CPolicyWord word(force.GetSpareWord());
    word.SetPolicy(0, -1);
    force.SetSpareWord(word.GetWord());
}

DWORD TaskTarget(const CForceData& force)
{
    return CPolicyWord(force.GetSpareWord()).GetTargetIdWord();
}

// The notice is placed at the ruler's square of one force and coloured by another argument; a null
// place force gives a notice without a square.
void NoticeAt(const DisplayText& narration, const DisplayText& log, CForceData* at, CForceData* colour, int picture)
{
    GetDisplayRequests().ShowLogOrNarration(
        narration, log, 1, at ? at->GetRulerSquare() : nullptr, colour, picture, 27);
}
} // namespace

// --- walking the forces ----------------------------------------------------------

void ForEachValidForce(const std::function<void(CForceData&)>& action)
{
    // Validity is tested when the walk reaches a slot, so a force that the action invalidates
    // further on is skipped.
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force))
            action(*force);
    }
}

void ForEachValidMainForce(const std::function<void(CForceData&)>& action)
{
    // Wraps the action in a filter, so corps below a main force are passed over.
    ForEachValidForce([&action](CForceData& force) {
        if (force.IsMainForce())
            action(force);
    });
}

// --- chronicle and players -------------------------------------------------

int CountPlayerForces()
{
    int count = 0;
    ForEachValidMainForce([&count](CForceData& force) {
        if (force.IsPlayerCorps())
            ++count;
    });
    return count;
}

// The player test looks at the main force, but the entry is filed under the ruler of the force
// that was passed in.
void AddChronicleEntryIfPlayer(int kind, CForceData* subject, CForceData* force, int v1, int v2, int v3, int v4)
{
    if (IsGameObjectValid(force) && force->GetMainForce()->IsPlayerCorps())
        GetChronicleLog().AddEntry(kind, subject, force->GetRuler(), v1, v2, v3, v4);
}

void AddChronicleEntryToPlayers(int kind, CForceData* subject, int v1, int v2, int v3, int v4)
{
    // Each player's force gets its own copy of the entry, filed under its ruler; a force without a
    // valid ruler gets none.
    ForEachValidMainForce([&](CForceData& force) {
        if (force.IsPlayerForce() && IsGameObjectValid(force.GetRuler()))
            GetChronicleLog().AddEntry(kind, subject, force.GetRuler(), v1, v2, v3, v4);
    });
}

void ReplaceChronicleSlotOwner(CPersonData* oldRuler, CPersonData* newRuler)
{
    GetChronicleLog().ReplaceOwner(oldRuler, newRuler);
}

// --- the emperor -------------------------------------------------------------

CCityData* GetWardCity()
{
    // The numbers are tried in this order, and the first valid person who is not dead decides the
    // result, even if that person's city is null.
    for (int number : {563, 564, 565}) {
        CPersonData* person = FindPersonByNumber(number);
        if (IsGameObjectValid(person) && person->GetStatus() != kPersonDead)
            return person->GetCity();
    }
    return nullptr;
}

// Returns true when the event took place, whichever way the choice went, and false when its
// conditions were not met.
bool EmperorCityTaken(CForceData* force, CCityData* city)
{
    const int kind = GetWorldHeader().scenarioKind;
    // Event flag 0 is set below when the emperor is protected, which keeps the event from coming
    // again. A refusal does not set it.
    if (GetGameProgress().TestEventFlag(0) || kind == 2 || kind == 9 || !city || city != FindEmperorCity()
        || !IsGameObjectValid(force))
        return false;
    CForceData* main = force->GetMainForce();
    CPersonData* emperor = FindEmperorPerson();
    const bool player = main->IsPlayerForce();
    // Any of these three conditions decides for protection without asking. Otherwise a player is
    // asked, and a force that is not the player's refuses.
    bool protect = main->GetKanshakuIndex() == 0 || main->IsForceMarked() || main->GetStateTitleIndex() == 9;
    // The player chooses between the pair "是" (protect) and "否".
    static const char* const kYesNo[] = {"是", "否"};
    // The dialog's answer is an index into the pair, so 0 is the first entry, protection.
    if (!protect && player)
        protect = GetRuleDialogs().ShowSelectDlg(DisplayText(9326, {main, emperor}), 2, kYesNo) == 0;
    CPersonList officers;
    main->CollectOfficers(officers);
    CPersonList collected;
    for (CGameDataList::Position pos = officers.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // Only officers with a righteousness from 11 to 15, both included, react to the decision.
        if (person && person->GetRighteousness() >= 11 && person->GetRighteousness() <= 15)
            collected.Add(person);
    }
    IDisplayRequests& display = GetDisplayRequests();
    // The sign selects the direction for the loyalty loop at the end: 5 up after protection, 5
    // down after refusal.
    const int change = protect ? 5 : -5;
    if (protect) {
        if (player) {
            display.ShowOfficerMessage(DisplayText(9330, {emperor, main}).WithNumbers({400}), emperor, 170, 0, 0);
            display.ShowNarration(DisplayText(9331, {main, emperor}), 2, 27);
            if (!collected.IsEmpty())
                display.ShowNarration(DisplayText(9332, {main}), 6, 27);
        }
        main->SetIndexedFlag(0, true);
        GetGameProgress().SetEventFlag(0);
        AddChronicleEntryIfPlayer(60, main, main, GetPersonIndexOf(emperor), city->GetId());
    } else {
        if (player) {
            display.ShowOfficerMessage(DisplayText(9327, {emperor, main}), emperor, 170, 0, 0);
            display.ShowNarration(DisplayText(9328, {main, emperor}), 2, 27);
            display.ShowNarration(DisplayText(9324, {main, emperor}), 5, 27);
            if (!collected.IsEmpty())
                display.ShowNarration(DisplayText(9329, {main}), 6, 27);
        }
        AddChronicleEntryIfPlayer(59, main, main, GetPersonIndexOf(emperor), city->GetId());
    }
    for (CGameDataList::Position pos = collected.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // The ruler may be among the collected officers but has no loyalty change toward his own
        // force.
        if (!person || person->IsRuler())
            continue;
        if (change > 0)
            person->AddLoyaltyTo(change, main);
        else
            person->SubLoyaltyTo(-change, main);
    }
    return true;
}

// --- the coalition ---------------------------------------------------------------

CForceData* FindCoalitionLeader()
{
    // The walk cannot be stopped early, so the test on found keeps the first leader in slot order.
    // Null means that no valid main force carries the mark.
    CForceData* found = nullptr;
    ForEachValidMainForce([&found](CForceData& force) {
        if (!found && force.IsCoalitionLeader())
            found = &force;
    });
    return found;
}

CForceData* FindCoalitionTarget()
{
    CForceData* found = nullptr;
    ForEachValidMainForce([&found](CForceData& force) {
        if (!found && force.IsCoalitionTarget())
            found = &force;
    });
    return found;
}

int CountCoalitionMembers()
{
    // Counts the member mark alone; a leader or target is included only if it carries that mark as
    // well.
    int count = 0;
    ForEachValidMainForce([&count](CForceData& force) {
        if (force.IsCoalitionMember())
            ++count;
    });
    return count;
}

void EndCoalition()
{
    // Clears all three marks on every valid main force. The zeroed counter is what the takeover
    // and member functions read as no coalition, so marks and counter must be reset together.
    ForEachValidMainForce([](CForceData& force) {
        force.SetCoalitionTarget(false);
        force.SetCoalitionLeader(false);
        force.SetCoalitionMember(false);
    });
    GetWorldHeader().coalitionCounter = 0;
}

// The type indexes both tables, and values outside 0 to 5 are ignored. Types 0 and 1 name leader
// and target in the narration, the rest only the target.
void ShowCoalitionEnd(int type)
{
    static constexpr DWORD kNarrations[] = {9397, 9398, 9399, 9400, 9401, 9402};
    static constexpr int kKinds[] = {53, 54, 55, 58, 57, 56};
    if (type < 0 || type > 5)
        return;
    // Both forces must be found before EndCoalition, which clears the marks they are found by.
    CForceData* leader = FindCoalitionLeader();
    CForceData* target = FindCoalitionTarget();
    IDisplayRequests& display = GetDisplayRequests();
    const DisplayText narration
        = type <= 1 ? DisplayText(kNarrations[type], {leader, target}) : DisplayText(kNarrations[type], {target});
    display.ShowNarration(narration, 170, 27);
    // A missing leader or target is entered as -1 in place of a person index.
    AddChronicleEntryToPlayers(kKinds[type], target, leader ? GetPersonIndexOf(leader->GetRuler()) : -1,
        target ? GetPersonIndexOf(target->GetRuler()) : -1);
    display.AddMapLog(DisplayText(10104, {target}), 1, target ? target->GetRulerSquare() : nullptr, target);
    EndCoalition();
    RepositionAllUnits();
}

// Picks the ending from the role of the force's main force, testing leader, then target, then
// member. For example, a leader whose ruler is dead gives type 1, and a target whose ruler lives
// gives type 5.
void CheckCoalitionEnd(CForceData* force)
{
    if (!IsGameObjectValid(force))
        return;
    CForceData* main = force->GetMainForce();
    const CPersonData* ruler = main->GetRuler();
    const bool dead = IsGameObjectValid(ruler) && ruler->GetStatus() == kPersonDead;
    if (main->IsCoalitionLeader())
        ShowCoalitionEnd(dead ? 1 : 0);
    else if (main->IsCoalitionTarget())
        ShowCoalitionEnd(dead ? 4 : 5);
    else if (main->IsCoalitionMember() && CountCoalitionMembers() <= 2)
        ShowCoalitionEnd(2);
}

// Returns true only if the beaten main force was the target and the winner belonged to the
// coalition; the coalition is then over and the caller need not end it.
bool CoalitionTakesTarget(CForceData* winner, CForceData* beaten)
{
    CForceData* leader = FindCoalitionLeader();
    CForceData* target = FindCoalitionTarget();
    if (GetWorldHeader().coalitionCounter == 0 || !leader || !target || !IsGameObjectValid(winner)
        || !IsGameObjectValid(beaten))
        return false;
    // Marks are kept on main forces, so a winning corps is replaced by its main force before they
    // are tested.
    winner = winner->GetMainForce();
    if (beaten->GetMainForce() != target || !(winner->IsCoalitionLeader() || winner->IsCoalitionMember()))
        return false;
    IDisplayRequests& display = GetDisplayRequests();
    CPersonData* ruler = winner->GetRuler();
    display.ShowNarration(DisplayText(9403, {winner, target}), 170, 27);
    display.ShowOfficerMessage(DisplayText(9404, {ruler, target}), ruler, 170, 0, 0);
    display.ShowNarration(DisplayText(9405, {winner, target}), 170, 27);
    display.ShowNarration(DisplayText(9406, {winner, target}), 170, 27);
    for (DWORD log : {10105u, 10106u, 10107u})
        display.AddMapLog(DisplayText(log, {winner, target}), 1, winner->GetRulerSquare(), winner);
    AddChronicleEntryToPlayers(49, winner, GetPersonIndexOf(ruler), GetPersonIndexOf(target->GetRuler()));
    winner->AddBasePrestige(15);
    EndCoalition();
    RepositionAllUnits();
    return true;
}

// Tells the player, punishes the fallen member and then either ends the coalition or takes only
// this member out of it. The member list is gathered while the marks are still set, because the
// messages, the friendship changes and the final decision depend on it.
void CoalitionMemberFalls(CForceData* member, CForceData* target)
{
    CForceData* leader = FindCoalitionLeader();
    if (GetWorldHeader().coalitionCounter == 0 || !leader || !FindCoalitionTarget() || !IsGameObjectValid(member)
        || !IsGameObjectValid(target))
        return;
    member = member->GetMainForce();
    target = target->GetMainForce();
    if (!member->IsInCoalition())
        return;
    IDisplayRequests& display = GetDisplayRequests();
    display.ShowNarration(DisplayText(9407, {target, member}), 170, 27);
    const bool wasLeader = member == leader;
    if (wasLeader) {
        NoticeAt(DisplayText(9408, {target, leader}), DisplayText(10109, {target, leader}), member, member, 170);
        AddChronicleEntryToPlayers(50, target, GetPersonIndexOf(leader->GetRuler()));
    }
    CForceList members;
    ForEachValidMainForce([&members](CForceData& force) {
        if (force.IsCoalitionMember())
            members.Add(&force);
    });
    // The fallen member is counted here if it carries the mark. With 3 members 2 remain and the
    // coalition goes on; with 2 only one would remain and it ends.
    const int m = members.GetCount();
    if (!wasLeader) {
        if (m < 3) {
            AddChronicleEntryToPlayers(52, member);
            AddChronicleEntryToPlayers(55, target);
            NoticeAt(DisplayText(9410, {member, target}), DisplayText(10111, {member, target}), member, member, 170);
        } else {
            AddChronicleEntryToPlayers(51, member);
            NoticeAt(DisplayText(9409, {member, target}), DisplayText(10110, {member, target}), member, member, 170);
        }
    }
    NoticeAt(DisplayText(9411, {member}), DisplayText(10074, {member}), member, member, 6);
    CPersonList officers;
    member->CollectOfficers(officers);
    bool righteous = false;
    for (CGameDataList::Position pos = officers.GetHeadPosition(); pos && !righteous;) {
        const CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // One officer with a righteousness from 1 to 15 is enough for the second notice, so the
        // loop stops at the first.
        righteous = person && person->GetRighteousness() >= 1 && person->GetRighteousness() <= 15;
    }
    if (righteous)
        NoticeAt(DisplayText(9412, {member}), DisplayText(10075, {member}), member, member, 6);
    member->SubBasePrestige(50);
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos;) {
        CForceData* other = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos));
        if (!other || other == member)
            continue;
        const int l = other->GetFriendship(member);
        // Up to a friendship of 65 the loss is 30; above that the value drops to 35. For example,
        // 50 gives -30, while 80 gives -45 and so lands on 35.
        const int change = min(35, max(l - 30, 0)) == 35 ? -(l - 35) : -30;
        if (change != 0)
            other->ChangeFriendship(member, change, true);
    }
    CPersonList persons;
    member->GetPersons(persons);
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (person && !person->IsRuler())
            person->SubLoyaltyTo(person->GetRighteousness(), member);
    }
    // Without its leader, or with fewer than 3 members counted, the coalition cannot go on.
    // Otherwise only this force loses its mark and the others stay allied.
    if (wasLeader || m < 3)
        EndCoalition();
    else
        member->SetCoalitionMember(false);
    RepositionAllUnits();
}

// --- links, corps tasks and orders ------------------------------------------------------

void EndLinksInvolving(TypedGameDataId id, int message)
{
    // This reason belongs to EndLinkWithNotice, which clears the link and tells the player itself.
    if (IsNoTypedGameDataId(id) || message == kLinkEndedMessage)
        return;
    // The log line that goes with each narration. A negative message ends the links without a
    // notice.
    const int second = message == kRazedMessage ? 10014
        : message == kTakenMessage              ? 10015
        : message == kForceGoneMessage          ? 10016
                                                : 0;
    bool ended = false;
    // A link is stored on one force and points at its partner and a target, so each main force is
    // examined as the holder f, with g as the partner.
    ForEachValidMainForce([&](CForceData& f) {
        CForceData* g = f.GetLinkedForce();
        if (!IsGameObjectValid(g))
            return;
        const bool tell = message >= 0 && (IsPlayers(&f) || IsPlayers(g));
        IDisplayRequests& display = GetDisplayRequests();
        // The id is one of the two forces themselves, so the notice is about that force. The next
        // branch handles an id that is the place or unit the link aims at.
        if (f.GetTypedId() == id || g->GetTypedId() == id) {
            CForceData* about = f.GetTypedId() == id ? &f : g;
            if (tell)
                NoticeAt(DisplayText(message, {about}), DisplayText(second, {about}), about, about, 170);
            if (IsPlayers(g))
                AddChronicleEntryIfPlayer(f.GetTypedId() == id ? 45 : 44, about, g);
        } else if (f.GetLinkTargetId() == id) {
            // The link target may be a facility or a unit; the facility is tried first.
            CGameData* place = f.GetLinkFacility();
            if (!place)
                place = f.GetLinkUnit();
            if (tell)
                display.ShowLogOrNarration(DisplayText(message, {g->GetRuler(), f.GetRuler(), place}),
                    DisplayText(second, {f.GetRuler(), place}), 1, f.GetRulerSquare(), &f, 170, 27);
            if (message == kRazedMessage || message == kTakenMessage) {
                // Each side gets its own entry: 40 and 41 when the place was razed, 42 and 43 when
                // it was taken.
                AddChronicleEntryIfPlayer(message == kRazedMessage ? 40 : 42, &f, g);
                AddChronicleEntryIfPlayer(message == kRazedMessage ? 41 : 43, g, &f);
            }
        } else
            return;
        // Reached only when one of the two branches matched; an unrelated link leaves through the
        // return above.
        f.ClearLink();
        ended = true;
    });
    // Done once after the walk, and not at all if no link was ended.
    if (ended)
        RepositionAllUnits();
}

void EndLinksOnPlaces(const CGameDataList& places, int message)
{
    // The list form of the function above, for several places lost at once. It matches only the
    // link's target, not the linked forces, so a force in the list does not end the links it takes
    // part in.
    if (message == kLinkEndedMessage || places.IsEmpty())
        return;
    bool ended = false;
    ForEachValidMainForce([&](CForceData& f) {
        CForceData* g = f.GetLinkedForce();
        if (!IsGameObjectValid(g) || !IsNamedBy(places, f.GetLinkTargetId()))
            return;
        CGameData* place = f.GetLinkFacility();
        if (IsPlayers(&f) || IsPlayers(g)) {
            if (message == kRazedMessage)
                GetDisplayRequests().ShowLogOrNarration(DisplayText(7392, {g->GetRuler(), f.GetRuler(), place}),
                    DisplayText(10014, {f.GetRuler(), place}), 1, f.GetRulerSquare(), &f, 170, 27);
            else if (message == kTakenMessage)
                GetDisplayRequests().ShowLogOrNarration(DisplayText(7393, {g->GetRuler(), f.GetRuler(), place}),
                    DisplayText(10015, {f.GetRuler(), place}), 1, f.GetRulerSquare(), &f, 170, 27);
        }
        // Any other reason still clears the link below, but without notice or chronicle entry.
        if (message == kRazedMessage || message == kTakenMessage) {
            AddChronicleEntryIfPlayer(message == kRazedMessage ? 40 : 42, &f, g);
            AddChronicleEntryIfPlayer(message == kRazedMessage ? 41 : 43, g, &f);
        }
        f.ClearLink();
        ended = true;
    });
    if (ended)
        RepositionAllUnits();
}

void EndLinkWithNotice(CForceData* force, CGameData* place, CForceData* other)
{
    if (!IsGameObjectValid(force) || !IsGameObjectValid(other) || force->IsSameMainForce(other))
        return;
    // A valid place is needed only for the narration; the link is cleared without it too.
    if (IsGameObjectValid(place))
        GetDisplayRequests().ShowNarration(DisplayText(7446, {force->GetRuler(), place, other->GetRuler()}), 170, 27);
    force->ClearLink();
    RepositionAllUnits();
}

// Works on both sides at once and on every corps of each. Returns whether any policy was reset;
// two corps under the same main force are refused.
bool CancelCorpsPoliciesBetween(CForceData* a, CForceData* b)
{
    if (!IsGameObjectValid(a) || !IsGameObjectValid(b) || a->IsSameMainForce(b))
        return false;
    CForceData* mainA = a->GetMainForce();
    CForceData* mainB = b->GetMainForce();
    bool changed = false;
    ForEachValidForce([&](CForceData& corps) {
        CForceData* own = corps.GetMainForce();
        // Gives the opposite side for a corps of either party, and null for a corps of a third
        // one.
        CForceData* other = own == mainA ? mainB : (own == mainB ? mainA : nullptr);
        if (!other)
            return;
        // The target is lifted to its main force, so a policy aimed at one of the other side's
        // corps is caught as well.
        const bool againstForce = corps.GetPolicy() == kPolicyAgainstForce && corps.GetTargetForce()
            && corps.GetTargetForce()->GetMainForce() == other;
        CChiikiBuildingData* facility = corps.GetTargetFacility();
        const bool againstFacility
            = corps.GetPolicy() == kPolicyAgainstFacility && facility && facility->IsOwnedByForce(other);
        if (againstForce || againstFacility) {
            corps.ResetPolicy();
            changed = true;
        }
    });
    return changed;
}

void CancelCorpsTasksOnPlaces(const CGameDataList& places, bool forced)
{
    ForEachValidForce([&](CForceData& corps) {
        CChiikiBuildingData* facility = corps.GetTargetFacility();
        // Without forced the policy survives while the facility can still be attacked, for
        // instance after it passed from one enemy to another.
        if (corps.GetPolicy() == kPolicyAgainstFacility && facility && places.Contains(facility)
            && (forced || IsOutOfReachOf(corps, facility)))
            corps.ResetPolicy();
        // The task word is separate from the policy and is cleared even if the policy was kept.
        if (IsNamedBy(places, TaskTarget(corps)))
            ClearTaskWord(corps);
    });
}

void CancelCorpsTasksOnTarget(TypedGameDataId id, bool forced)
{
    if (IsNoTypedGameDataId(id))
        return;
    ForEachValidForce([&](CForceData& corps) {
        if (PolicyAimsAt(corps, id)) {
            const bool facility = corps.GetPolicy() == kPolicyAgainstFacility;
            // A policy against a force is reset in any case; one against a facility goes only when
            // forced or when the facility is out of reach.
            if (!facility || forced || IsOutOfReachOf(corps, corps.GetTargetFacility()))
                corps.ResetPolicy();
        }
        if (TaskTarget(corps) == id)
            ClearTaskWord(corps);
    });
}

void ClearForceReferencesInTasks(CForceData* force)
{
    if (!force)
        return;
    // Covers corps as well as main forces, since either may hold a reference to the force that
    // goes.
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* record = GetForceByIndex(i);
        if (!IsGameObjectValid(record))
            continue;
        if (record->GetReferencedForce() == force)
            record->SetReferencedForce(nullptr);
        // A policy aims at a main force: a corps that goes (absorbed into
        // its main force) leaves the policies on that force standing.
        CPolicyWord word(record->GetSpareWord());
        // Compares the exact record and not its main force, so tasks aimed at the main force stay
        // when one of its corps goes.
        if (word.GetTargetForce() == force)
            ClearTaskWord(*record);
    }
}

void RecallUnitsOrderedOn(CForceData* force, TypedGameDataId id)
{
    if (!IsGameObjectValid(force) || IsNoTypedGameDataId(id))
        return;
    CForceData* main = force->GetMainForce();
    // Only attack orders, code 38, are recalled, and only by their main object; a unit that has
    // the id as its second target is left alone.
    ForEachValidUnit([&](CUnitData& unit) {
        if (unit.GetOrderCode() == 38 && unit.GetOrderObjectId() == id && unit.GetForce() == main)
            unit.OrderReturnToBase();
    });
}

// Clears the attacking mark of the unit and, if no threat remains, the attacked mark of its
// target. The target is found through the order's second id, so callers must clear that id
// afterwards, not before.
void DetachUnitFromTarget(CUnitData* unit)
{
    if (!unit)
        return;
    CUnitData* target = UnitOfObject(unit->GetOrderSecondUnit());
    unit->SetAttacking(FALSE);
    // The target keeps its mark while IsThreatened, asked with this unit's id, still reports a
    // threat.
    if (IsGameObjectValid(target) && target != unit && !target->IsThreatened(unit->GetIdWord()))
        target->SetAttacked(FALSE);
}

bool HasOrderAgainst(CForceData* force, int code, TypedGameDataId id)
{
    // Codes outside 21 to 52 are answered with false without walking the units.
    if (!IsGameObjectValid(force) || code < 21 || code > 52 || IsNoTypedGameDataId(id))
        return false;
    CForceData* main = force->GetMainForce();
    bool found = false;
    ForEachValidUnit([&](CUnitData& unit) {
        if (found || unit.GetForce() != main || unit.GetOrderCode() != code)
            return;
        // An attack also counts when the id is only its second target; for other codes the main
        // object alone decides.
        found = unit.GetOrderObjectId() == id || (code == 38 && unit.GetOrderSecondId() == id);
    });
    return found;
}

bool IsOrderTargetOf(TypedGameDataId id, CForceData* force)
{
    if (!IsGameObjectValid(force) || IsNoTypedGameDataId(id))
        return false;
    // Facilities are tried first and judged by ownership, so the force passed in is used as it is.
    // Other map objects are compared with its main force.
    if (CChiikiBuildingData* facility = GetRegionalBuildingByTypedId(id))
        return facility->IsOwnedByForce(force);
    CMapObjectData* object = GetMapObjectByTypedId(id);
    return IsGameObjectValid(object) && object->GetForce() == force->GetMainForce();
}

// Recalls units that attack the other side and takes the second target away from units with other
// orders. The result is true only if at least one unit was actually sent home; a cleared second
// target does not count.
bool CancelHostileOrdersBetween(CForceData* a, CForceData* b)
{
    if (!IsGameObjectValid(a) || !IsGameObjectValid(b) || a->IsSameMainForce(b))
        return false;
    CForceData* mainA = a->GetMainForce();
    CForceData* mainB = b->GetMainForce();
    bool recalled = false;
    // Walking map ids from the first city, not just the field units, brings in the units that
    // belong to facilities.
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CMapObjectData* record = GetMapRecordById(id);
        if (!IsGameObjectValid(record))
            continue;
        // Vacant or unfinished facilities have no orders to cancel here; cities are exempt from
        // this test.
        if (CChiikiBuildingData* facility = DynamicDowncast<CChiikiBuildingData>(record);
            facility && !facility->IsCity() && (facility->IsVacant() || facility->IsUnderConstruction()))
            continue;
        CUnitData* unit = UnitOfObject(record);
        if (!unit)
            continue;
        CForceData* own = unit->GetForce();
        CForceData* other = own == mainA ? mainB : (own == mainB ? mainA : nullptr);
        if (!other)
            continue;
        if (unit->GetOrderCode() == 38 && IsOrderTargetOf(unit->GetOrderObjectId(), other)) {
            if (unit->OrderReturnToBase())
                recalled = true;
            continue;
        }
        // The unit keeps its main order and loses only the second target, along with the value
        // gathered for it.
        if (IsOrderTargetOf(unit->GetOrderSecondId(), other)) {
            // Must precede the clearing of the second id, through which the target is found.
            DetachUnitFromTarget(unit);
            unit->SetOrderSecondId(kNone);
            COrderRecord order;
            unit->GetOrderRecord(order, FALSE);
            if (order.GetValue() != 0) {
                order.SetValue(0);
                unit->SetOrderRecord(order);
            }
        }
    }
    return recalled;
}

// Passes the list to each unit whose order names a person, leaving out the given record both as a
// unit and as the map object the unit belongs to.
void NotifyMapObjectsOfList(const CGameDataList& persons, CGameData* record)
{
    if (persons.IsEmpty())
        return;
    // Only an order that names a person can be concerned: its words are read
    // before the record's validity.
    auto namesPerson = [](DWORD id) { return id != 0xFFFFFFFFu && GetTypedIdKind(id) == kGameDataPerson; };
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* unit = GetMapUnitById(id);
        if (!unit || !(namesPerson(unit->GetOrder().GetObjectId()) || namesPerson(unit->GetOrder().GetSecondId())))
            continue;
        if (IsGameObjectValid(unit) && unit != record && GetMapRecordById(id) != record)
            unit->OnPersonsGone(persons);
    }
}

void ResetOrderTimersOn(CChiikiBuildingData* building)
{
    if (!building)
        return;
    // Matches on the order's main object; units that have the building only as their second target
    // keep their day count.
    const DWORD id = building->GetIdWord();
    ForEachValidUnit([id](CUnitData& unit) {
        if (unit.GetOrderObjectId() == id)
            unit.SetFieldDays(0);
    });
}

// Hands the value of the unit's order to another unit attacking the same second target. The unit's
// own value is zeroed even if no partner is found, and the old value is returned in both cases. It
// needs the second id intact, so it must run before the order is detached.
int TransferOrderValueToPartner(CUnitData* unit)
{
    if (!unit)
        return 0;
    COrderRecord order;
    unit->GetOrderRecord(order, FALSE);
    const int value = order.GetValue();
    if (value > 0 && IsGameObjectValid(unit->GetCorps()) && order.GetSecondId() != kNone) {
        CUnitData* partner = nullptr;
        CUnitData* owned = nullptr;
        CForceData* corps = unit->GetCorps();
        ForEachValidUnit([&](CUnitData& other) {
            // Only other units with an attack order, code 38, on the same second target qualify.
            if (&other == unit || other.GetOrderCode() != 38 || other.GetOrderSecondId() != order.GetSecondId())
                return;
            // The first unit of the same corps is preferred; the first one owned by the corps'
            // force serves only as a fallback.
            if (!partner && other.GetCorps() == corps)
                partner = &other;
            if (!owned && corps->GetForce()->IsOwnerOf(&other))
                owned = &other;
        });
        if (!partner)
            partner = owned;
        if (partner) {
            // The partner's order is read, increased and stored again, so a partner that holds 50
            // is given 30 on top of it when 30 is handed over.
            COrderRecord theirs;
            partner->GetOrderRecord(theirs, FALSE);
            theirs.AddValue(value);
            partner->SetOrderRecord(theirs);
        }
    }
    if (value != 0) {
        order.SetValue(0);
        unit->SetOrderRecord(order);
    }
    return value;
}

// --- supplies and friendship ---------------------------------------------------------

void SeizeSupplies(CMapObjectData* unit, CForceData* receiver, bool show, CGameData* place)
{
    // Moves a share of the loser's funds and provisions to the receiver, sized by how much of the
    // loser's strength this unit stood for. Nothing moves within one main force.
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(receiver))
        return;
    CForceData* loser = unit->GetForce();
    if (!IsGameObjectValid(loser) || loser->IsSameMainForce(receiver))
        return;
    const int total = loser->GetStrengthTotal();
    // Shares are counted in parts of 500, so the default of 250 is one half; it applies when the
    // loser has no strength total to compare with.
    int share = 250;
    if (total > 0) {
        int strength = unit->GetTroops();
        CUnitData* record = UnitOfObject(unit);
        if (record)
            strength += record->GetWounded();
        // A garrison based in a city also counts the city's recruits and civilians, which makes
        // the fall of a populous city more costly.
        if (record && record->IsGarrison())
            if (CCityData* city = AsCity(record->GetBase()))
                strength += city->GetRecruitPool() + city->GetCivilianPopulation();
        const bool facility = record && record->IsGarrison();
        // A strength of 2000 against a divisor of 5000 gives a share of 100, and funds of 1000
        // then lose 200. The divisor is a 64-bit value and is capped at the largest int before
        // muldiv takes it.
        share = muldiv(strength, 250,
            static_cast<int>(std::min<std::int64_t>(
                HardSeizeDivisor(total, receiver->IsPlayerForce() != FALSE, facility), 0x7FFFFFFF)));
    }
    const int funds = muldiv(loser->GetFunds(), share, 500);
    const int provisions = muldiv(loser->GetProvisions(), share, 500);
    loser->SubFunds(funds);
    loser->SubProvisions(provisions);
    // The receiver's stock is capped, so the gain is measured as a difference and the report names
    // what really arrived. The loser pays the full amount even when part of it exceeds the cap.
    const int fundsBefore = receiver->GetFunds();
    const int provisionsBefore = receiver->GetProvisions();
    receiver->AddFunds(funds, CForceData::kTreasuryCap);
    receiver->AddProvisions(provisions, CForceData::kTreasuryCap);
    ReportSupplyTransfer(
        receiver->GetFunds() - fundsBefore, receiver->GetProvisions() - provisionsBefore, loser, receiver, show, place);
}

void ReportSupplyTransfer(int funds, int provisions, CForceData* from, CForceData* to, bool show, CGameData* place)
{
    if (!show || funds + provisions <= 0 || !IsGameObjectValid(from) || !IsGameObjectValid(to))
        return;
    // The transfer is told only if one of the two sides is the player's, by corps or by force.
    if (!from->IsPlayerCorps() && !to->IsPlayerCorps() && !from->IsPlayerForce() && !to->IsPlayerForce())
        return;
    const std::initializer_list<LONG> values = {funds, provisions};
    // The log line depends on whether the supplies go to the player's force or to another.
    GetDisplayRequests().ShowLogOrNarration(DisplayText(7196, {from, to}).WithNumbers(values),
        DisplayText(to->IsPlayerForce() ? 9996 : 10089, {from, to}).WithNumbers(values), 1, place, to, 170, 27);
}

// Computes the friendship after the change, kept between 0 and 100, and tells the player about it.
// Nothing is stored in either force here, so a caller that wants the change to last has to store
// the returned value. A delta of 0 returns the current value without a message.
int ChangeFriendshipWithNotice(CForceData* a, CForceData* b, int delta, bool show)
{
    if (!IsGameObjectValid(a) || !IsGameObjectValid(b))
        return 0;
    int v = a->GetFriendship(b);
    const int grade = CForceData::GetFriendshipGradeOf(v);
    int d = 0;
    DWORD narration = 0;
    DWORD log = 0;
    int picture = 5;
    if (delta > 0) {
        // Only the part that fits counts: 95 with a delta of 10 gives d = 5 and v = 100.
        d = min(100 - v, delta);
        v += d;
        const bool same = CForceData::GetFriendshipGradeOf(v) == grade;
        narration = same ? 7440 : 7237;
        log = same ? 10037 : 10044;
    } else if (delta < 0) {
        // The fall stops at 0: 3 with a delta of -10 gives d = 3.
        d = min(v, -delta);
        v -= d;
        const bool same = CForceData::GetFriendshipGradeOf(v) == grade;
        narration = same ? 7441 : 7238;
        log = same ? 10038 : 9928;
        picture = 6;
    }
    // A value already at its limit has d = 0 and causes no message.
    if (show && d > 0 && (a->IsPlayerForce() || b->IsPlayerForce())) {
        DisplayText first(narration, {a, b});
        DisplayText second(log, {a, b});
        first.WithNumbers({d});
        second.WithNumbers({d});
        // The texts for a changed grade also take the name of the new relation, so it is filled in
        // only then.
        if (CForceData::GetFriendshipGradeOf(v) != grade) {
            const char* name = GetRelationName(CForceData::GetFriendshipGradeOf(v));
            first.WithText(0, name);
            second.WithText(0, name);
        }
        CForceData* viewer = a->IsPlayerForce() ? a : b;
        GetDisplayRequests().ShowLogOrNarration(first, second, 1, b->GetRulerSquare(), viewer, picture, 27);
    }
    return v;
}

// --- persons and forces ------------------------------------------------------------------

void ReplaceCaptorCorps(CForceData* oldCorps, CForceData* newCorps)
{
    // Persons are matched by their home corps; the early return saves a walk that would change
    // nothing.
    if (oldCorps == newCorps)
        return;
    ForEachValidPerson([&](CPersonData& person) {
        if (person.GetHomeCorps() == oldCorps)
            person.SetHomeCorps(newCorps);
    });
}

void RemoveListedPersonsFromUnits(const CGameDataList& persons)
{
    // The position moves on before the person is taken out of the unit, and entries that are not
    // valid persons are skipped.
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;)
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            person->RemoveFromUnit();
}

int ComparePersonNames(const CPersonData* a, const CPersonData* b)
{
    CString na;
    CString nb;
    a->AppendFullName(na);
    b->AppendFullName(nb);
    // Compares by multibyte characters in the current code page, so the two bytes of one character
    // are not treated as separate letters.
    return _mbscmp(static_cast<const char*>(na), static_cast<const char*>(nb));
}

void SortPersonsByName()
{
    CPersonList persons;
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person))
            persons.Add(person);
    }
    CListSorter(persons, CompareByName).SortInto(persons, FALSE);
    // Valid persons receive ranks from 0 without gaps; records that are not valid keep the rank
    // they had.
    int order = 0;
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;)
        static_cast<CPersonData*>(CGameDataList::GetNext(pos))->SetNameOrder(order++);
}

CChiikiBuildingData* PickRandomFacility()
{
    auto allowed = [](int id) {
        // Ids 45 to 49 and from 184 up are excluded, in the draw as in the scan. The cast gives
        // both returns of the lambda the same type, which a bare nullptr would not.
        if ((id >= 45 && id <= 49) || id >= 184)
            return static_cast<CChiikiBuildingData*>(nullptr);
        return GetRegionalBuildingByMapId(id);
    };
    // A bounded number of draws keeps the odds of the draw; a world without
    // an allowed facility is then found out by one scan.
    for (int draw = 0; draw < kRandomFacilityDraws; ++draw)
        if (CChiikiBuildingData* facility = allowed(rnd(kRandomFacilityIds)))
            return facility;
    for (int id = 0; id < kRandomFacilityIds; ++id)
        if (CChiikiBuildingData* facility = allowed(id))
            return facility;
    return nullptr;
}

bool IsRegisteredNumberTaken(int n)
{
    for (int i = 0; i < kRegisteredPersonCount; ++i) {
        CTourokuPersonData* person = GetRegisteredPersonByIndex(i);
        // A dormant record does not hold its number, so that number can be given out again.
        if (person && !person->IsDormant() && person->GetPersonNumber() == n)
            return true;
    }
    return false;
}

int CountTrainees(bool all)
{
    int count = 0;
    for (int i = 0; i < kTraineeCount; ++i) {
        CUserHeishiPersonData* trainee = GetTraineeByIndex(i);
        // Without all, trainees still at the created stage are left out; dormant records are left
        // out in either case.
        if (trainee && !trainee->IsDormant() && (all || trainee->GetStage() != CUserHeishiPersonData::kStageCreated))
            ++count;
    }
    return count;
}

CUserHeishiPersonData* FindTraineeOfForce(const CForceData* force)
{
    if (!force)
        return nullptr;
    for (int i = 0; i < kTraineeCount; ++i) {
        CUserHeishiPersonData* trainee = GetTraineeByIndex(i);
        // Trainees refer to their force by slot index and not by pointer, so the index is
        // compared; the first match in table order is returned.
        if (trainee && !trainee->IsDormant() && trainee->GetForceSlot() == force->GetIndex())
            return trainee;
    }
    return nullptr;
}

bool HasGuidedTrainee(const CForceData* force)
{
    if (!force)
        return false;
    for (int i = 0; i < kTraineeCount; ++i) {
        CUserHeishiPersonData* trainee = GetTraineeByIndex(i);
        // Looks beyond the first trainee of the force, since a later one may be the one with a
        // guide.
        if (trainee && !trainee->IsDormant() && trainee->GetForceSlot() == force->GetIndex()
            && trainee->GetGuideIndex() != CUserHeishiPersonData::kNoLink)
            return true;
    }
    return false;
}

int FoundForceAtFreeSlot(CPersonData* person, CChiikiBuildingData* building, int start)
{
    if (!IsGameObjectValid(person) || !IsGameObjectValid(building))
        return 0;
    // A negative start is treated as 0. Slots below start are not considered even if they are
    // free.
    for (int i = max(0, start); i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force))
            continue;
        force->Clear();
        force->SetIndex(i);
        CPersonList none;
        // Only the first free slot is tried; if founding fails there the result is 0 and no later
        // slot is used.
        return force->FoundForce(person, none, building) ? 1 : 0;
    }
    return 0;
}

int FoundForceForPerson(CPersonData* person, CChiikiBuildingData* building, CForceData* owner)
{
    CForceData* force = FindFreeForceSlot();
    if (!force || !IsGameObjectValid(person) || !IsGameObjectValid(building))
        return 0;
    // The index is saved before Clear and set again after it, so the record still knows its own
    // slot.
    const int index = force->GetIndex();
    force->Clear();
    force->SetIndex(index);
    return force->FoundBreakawayForce(person, building, owner) ? 1 : 0;
}

// The person must be in a unit whose base belongs to a city; otherwise no force is founded and the
// result is 0. The person's present force is passed on as the former owner.
int FoundForceAtUnitBase(CPersonData* person)
{
    CUnitData* unit = IsGameObjectValid(person) ? person->GetUnitData() : nullptr;
    CCityData* city = unit ? unit->GetBaseCity() : nullptr;
    return city ? FoundForceForPerson(person, city, person->GetForce()) : 0;
}

CForceData* ChooseFacilityCaptor(CUnitList& units, CChiikiBuildingData* building, CForceData* force)
{
    // The list is emptied before any return, so a caller never finds old units in it when no
    // captor is chosen.
    units.RemoveAll();
    if (!building)
        return nullptr;
    // The forces' work values serve as a scratch tally during this call, so whatever was kept
    // there before is overwritten.
    const DWORD id = building->GetIdWord();
    CUnitList collected;
    CForceList corpsSeen;
    CForceList mainsSeen;
    ForEachValidUnit([&](CUnitData& unit) {
        // Only units that have the building as their second target and whose order still holds
        // take part.
        if (unit.GetOrderSecondId() != id || !unit.IsOrderValid())
            return;
        CForceData* corps = unit.GetCorps();
        if (!IsGameObjectValid(corps))
            return;
        collected.Add(&unit);
        const int value = unit.GetOrderValueFor(building);
        if (!corpsSeen.Contains(corps)) {
            corpsSeen.Add(corps);
            corps->SetWorkValue(value);
        } else
            corps->SetWorkValue(corps->GetWorkValue() + value);
        CForceData* main = corps->GetMainForce();
        if (main != corps) {
            if (!mainsSeen.Contains(main) && !corpsSeen.Contains(main))
                main->SetWorkValue(0);
            main->SetWorkValue(main->GetWorkValue() + value);
        }
        if (!mainsSeen.Contains(main))
            mainsSeen.Add(main);
    });
    CForceData* best = nullptr;
    CForceData* preferred = IsGameObjectValid(force) ? force->GetMainForce() : nullptr;
    for (CGameDataList::Position pos = mainsSeen.GetHeadPosition(); pos;) {
        CForceData* main = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos));
        if (!main)
            continue;
        // The largest tally wins. At a tie the main force of the given force is preferred;
        // otherwise the one seen first stays.
        if (!best || main->GetWorkValue() > best->GetWorkValue()
            || (main->GetWorkValue() == best->GetWorkValue() && main == preferred))
            best = main;
    }
    if (!best)
        return nullptr;
    // The winning main force takes the building itself if it had units of its own there; otherwise
    // the first of its corps that was seen does.
    CForceData* taker = corpsSeen.Contains(best) ? best : nullptr;
    for (CGameDataList::Position pos = corpsSeen.GetHeadPosition(); pos && !taker;) {
        CForceData* corps = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos));
        if (corps && corps->GetMainForce() == best)
            taker = corps;
    }
    for (CGameDataList::Position pos = collected.GetHeadPosition(); pos;) {
        CUnitData* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos));
        // Only the taker's units are handed back, not those of other corps under the same main
        // force.
        if (unit && unit->GetCorps() == taker)
            units.Add(unit);
    }
    return taker;
}

int FoundForceWithFollowers(CPersonData* person, CChiikiBuildingData* building, const CGameDataList& followers)
{
    if (!IsGameObjectValid(building) || !IsGameObjectValid(person))
        return 0;
    // Person and followers join the garrison before the force is founded. The former owner passed
    // below is read only after that move.
    CForceData* force = building->GetCorps();
    person->EnlistInUnit(&building->GetGarrison(), true, force);
    for (CGameDataList::Position pos = followers.GetHeadPosition(); pos;)
        if (CPersonData* follower = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
            follower && follower != person)
            follower->EnlistInUnit(&building->GetGarrison(), true, force);
    return FoundForceForPerson(person, building, person->GetForce());
}

int PersonNumberToIndex(int n)
{
    CPersonData* person = FindPersonByNumber(n);
    // An unknown number gives -1, which is not a valid index.
    return person ? person->GetPersonIndex() : -1;
}

int CollectRectBorderSquares(CSquareList& squares, const RECT& rect)
{
    squares.RemoveAll();
    const int width = GetMapWidth();
    const int height = GetMapHeight();
    // Squares off the map are dropped one by one, so a rectangle that hangs over the edge still
    // gives its visible border. The Contains test keeps corners, and the doubled sides of a
    // rectangle one square wide, from being listed twice.
    auto add = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        CSquareData* square = GetSquareAtXY(x, y);
        if (IsGameObjectValid(square) && !squares.Contains(square))
            squares.Add(square);
    };
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return 0;
    // Right and bottom are exclusive, as usual for a RECT: left 2, top 3, right 5 and bottom 6
    // cover columns 2 to 4 and rows 3 to 5, which gives 8 border squares.
    for (LONG x = rect.left; x < rect.right; ++x) {
        add(x, rect.top);
        add(x, rect.bottom - 1);
    }
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        add(rect.left, y);
        add(rect.right - 1, y);
    }
    return squares.GetCount();
}
