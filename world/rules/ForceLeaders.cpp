// The rules of a force that concern its ruler, its persons' loyalty and its
// captives.
#include <algorithm>

#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ChronicleLog.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/records/UnitData.h"
#include "world/records/MapGeometry.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/rules/WorldRules.h"
#include "world/store/PersonTable.h"
#include "world/store/TableWalks.h"
#include "world/store/WorldStore.h"

namespace {
// Membership is tested as the walk reaches each person, not collected beforehand, so an action
// that moved people between forces could change who is visited next. The actions passed in below
// change loyalty and nothing else.
template <class Action> void ForEachPersonOf(const CForceData& force, Action action)
{
    ForEachValidPerson([&](CPersonData& person) {
        if (person.IsInSameForceAs(&force))
            action(person);
    });
}
} // namespace

// Answers for a main force; a corps without a leader is left to NeedsNewCommander. A captured
// ruler passes the status test, so captivity alone starts no succession, but like a free one he
// must still have this record as his corps.
bool CForceData::NeedsNewRuler() const
{
    if (!IsMainForce())
        return false;
    const CPersonData* ruler = m_leader;
    if (!IsGameObjectValid(ruler))
        return true;
    if (!ruler->IsRuler() && !ruler->IsCapturedRuler())
        return true;
    return ruler->GetCorps() != this;
}

namespace {
// A valid person with status 0 or 1: a leader of his corps. The status is
// read first: the leaders are few among the persons walked.
bool IsServingLeader(const CPersonData* person)
{
    return (person->GetStatus() == kPersonRuler || person->GetStatus() == kPersonCommander)
        && IsGameObjectValid(person);
}

// The person table is one array that lives for the whole run: the walks
// of every person go by address rather than slot by slot.
const CPersonData* PersonTable()
{
    return GetPersonByIndex(0);
}
} // namespace

// Stops at the second leader, since the question is only whether there is more than one.
bool CForceData::HasSeveralLeaders() const
{
    const CPersonData* const persons = PersonTable();
    int count = 0;
    for (int i = 0; i < kPersonCount && count < 2; ++i) {
        const CPersonData* person = persons + i;
        if (IsServingLeader(person) && person->IsOfCorps(this))
            ++count;
    }
    return count > 1;
}

// The array must have room for kForceSlots numbers; it is cleared first, so its old contents do
// not matter. One walk of the persons serves all slots, where HasSeveralLeaders walks the table
// anew for each record asked.
void CForceData::CountLeadersOfEachSlot(int* counts)
{
    std::fill(counts, counts + kForceSlots, 0);
    const CPersonData* const persons = PersonTable();
    for (int i = 0; i < kPersonCount; ++i) {
        const CPersonData* person = persons + i;
        if (!IsServingLeader(person))
            continue;
        const CForceData* corps = person->GetCorps();
        if (!corps)
            continue;
        // The record's slot is its index unless the record was moved.
        int slot = corps->GetIndex();
        // The index is accepted if it is in range and looking it up gives back this same record;
        // otherwise the slots are searched by address. A search that finds nothing ends with slot
        // equal to kForceSlots, and that leader is not counted.
        if (slot < 0 || slot >= kForceSlots || GetForceByIndex(slot) != corps)
            for (slot = 0; slot < kForceSlots && GetForceByIndex(slot) != corps; ++slot) { }
        if (slot < kForceSlots)
            ++counts[slot];
    }
}

// The caller passes in whether there are several leaders, so this check needs no walk of the
// person table. For a main force NeedsNewRuler has already tested the leader's status and corps;
// for a corps it returns false at once, which is why the last line tests both again.
bool CForceData::IsLeaderSettled(bool severalLeaders) const
{
    if (severalLeaders || NeedsNewRuler() || !IsGameObjectValid(m_leader))
        return false;
    return IsMainForce() || (m_leader->GetStatus() == kPersonCommander && m_leader->GetCorps() == this);
}

// The new ruler must already be in place, because the distance is measured to whoever GetRuler
// returns; InstallRuler sets m_leader before it calls this. The halving drops the remainder: a
// distance of 25 costs 12 points, a distance of 1 costs none.
void CForceData::LowerLoyaltyForNewRuler()
{
    const CPersonData* ruler = GetRuler();
    ForEachPersonOf(*this, [ruler](CPersonData& person) {
        if (&person != ruler)
            person.SubLoyalty(person.GetCompatibilityDistance(ruler) / 2);
    });
}

void CForceData::GrantRankLoyalty()
{
    // A bonus of zero or less changes nothing, so low rank is not punished here. The ruler is left
    // out of the raise.
    const int bonus = GetKanshakuValue();
    if (bonus <= 0)
        return;
    ForEachPersonOf(*this, [bonus](CPersonData& person) {
        if (person.GetStatus() != kPersonRuler)
            person.AddLoyalty(bonus);
    });
}

// Runs on the victim's force, but what falls is each person's loyalty towards the executor, not
// towards his own ruler. DisposeOfCaptive calls it after the victim's death, so the family ties
// must still be readable from the victim's record then.
void CForceData::ResentExecution(const CForceData* executor, const CPersonData* victim)
{
    if (!IsGameObjectValid(executor) || !victim)
        return;
    ForEachPersonOf(*this, [executor, victim](CPersonData& person) {
        // The penalty is 5 for a stranger, 10 for a shared family or a parent and child tie alone,
        // and 15 for both. Loyalty is cut to 50 before the penalty: a stranger at 80 drops to 45,
        // while someone with both ties at 10 stops at 0.
        const int k = 15 - (person.IsSameFamily(victim) ? 0 : 5) - (person.IsParentOrChildOf(victim) ? 0 : 5);
        person.SetLoyaltyTo(max(0, min(person.GetLoyaltyTo(executor), 50) - k), executor);
    });
}

// Gives 0 to release the captive and 1 to execute him, the same meaning DisposeOfCaptive gives to
// the player's answers.
int CForceData::ComputerCaptiveDecision(const CPersonData* captive, const CForceData* captiveForce)
{
    if (!captive)
        return 0;
    // A coalition member executes captives from the coalition's target without a roll; friendship
    // and ability do not help them.
    if (IsCoalitionMember() && IsGameObjectValid(captiveForce) && captiveForce->IsCoalitionTarget())
        return 1;
    // Friendship, ability and prestige all speak for the captive. With friendship 20, highest
    // ability 81 and base prestige 105, the amount set against 70 is 20 + 40 + 10 = 70, as both
    // divisions drop the remainder.
    const int f = GetFriendship(captiveForce);
    const int chance = limsub(70, f + captive->GetHighestAbility() / 2 + GetBasePrestige() / 10);
    return kakuritsu(chance) ? 1 : 0;
}

// --- succession and commanders ---------------------------------------------------

namespace {
constexpr int kNoStateTitle = -1;
constexpr WORD kExecutedTutorialFlag = 0x800;

// Highest first by the key; equal keys keep their order.
void SortHighestFirst(CPersonList& list, DWORD (*key)(const CPersonData&))
{
    // The list is emptied and rebuilt from this array, so entries that are not persons, or that
    // lie beyond kPersonCount, are lost from it. The callers sort a copy and keep their candidates
    // unchanged.
    CPersonData* persons[kPersonCount];
    int count = 0;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos && count < kPersonCount;)
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            persons[count++] = person;
    std::stable_sort(persons, persons + count,
        [key](const CPersonData* a, const CPersonData* b) { return key(*a) > key(*b); });
    list.RemoveAll();
    for (int i = 0; i < count; ++i)
        list.Add(persons[i]);
}

DWORD SuccessorKey(const CPersonData& person)
{
    return person.GetCommandKey();
}

DWORD CommanderKey(const CPersonData& person)
{
    return person.GetRankKey();
}

// The order in which the player is offered the candidates: status, then
// title, then the sum of the abilities.
DWORD PlayerSuccessionKey(const CPersonData& person)
{
    // A lower status number and a lower title index both rank higher. Status 2, title index 5 and
    // an ability sum of 300 give 8 << 8 | 72 = 0x848, then 0x848 << 12 | 300 = 0x84812C. A person
    // without a title has zero in the title bits and comes after titled persons of his status.
    DWORD key = static_cast<DWORD>(10 - person.GetStatus()) << 8;
    if (person.GetShakuiIndex() >= 0)
        key |= static_cast<DWORD>(77 - person.GetShakuiIndex());
    // The cap of 4095 keeps the sum inside its 12 bits; a larger one would spill into the title
    // and upset the order.
    return (key << 12) | static_cast<DWORD>(min(person.GetAbilitySum(), 0xFFF));
}

bool IsChoosableTitle(int n)
{
    return (n >= 0 && n <= 3) || (n >= 10 && n <= 18);
}
} // namespace

// Null means that no leader was needed or that none was found. The ruler is asked about first,
// because a main force with no valid leader would pass both tests and must get a ruler, not a
// commander. DestroyForce may have reset this record by the time the call returns.
CPersonData* CForceData::ReplaceMissingLeader()
{
    if (NeedsNewRuler()) {
        CPersonData* successor = ChooseSuccessor();
        // A force left with no one to rule it and nothing to hold falls:
        // its former ruler, free or serving elsewhere, must not keep it.
        if (!successor && HasNoCitiesOrOfficers())
            DestroyForce(nullptr, nullptr);
        return successor;
    }
    if (NeedsNewCommander()) {
        CPersonList candidates;
        GetCorpsOfficers(candidates);
        return AutoChooseCommander(candidates);
    }
    return nullptr;
}

// This is more than a question. On a main force with a valid ruler and surplus leaders it calls
// AppointCommander for the ruler, which demotes the other commanders, and then answers false. A
// corps in the same state answers true, and ReplaceMissingLeader chooses its commander afresh.
bool CForceData::NeedsNewCommander()
{
    if (IsMainForce() && IsGameObjectValid(m_leader)) {
        if (HasSeveralLeaders())
            AppointCommander(m_leader);
        return false;
    }
    if (IsGameObjectValid(m_leader) && m_leader->GetStatus() == kPersonCommander && m_leader->GetCorps() == this)
        return HasSeveralLeaders();
    return true;
}

// Works on the main force even when called on a corps. The old leader is kept in a local because
// InstallRuler overwrites m_leader, and he is struck from the candidates because he may still be a
// valid person whose status or corps no longer fits.
CPersonData* CForceData::ChooseSuccessor()
{
    CForceData* main = GetMainForce();
    CPersonData* old = main->m_leader;
    CPersonList candidates;
    main->CollectOfficers(candidates);
    candidates.Remove(old);
    CPersonData* chosen = nullptr;
    if (main->IsPlayerForce()) {
        chosen = main->PlayerChooseSuccessor(candidates);
        if (chosen)
            ReplaceChronicleSlotOwner(old, chosen);
    } else
        chosen = main->AutoChooseSuccessor(candidates);
    if (IsGameObjectValid(old) && IsGameObjectValid(chosen))
        AddChronicleEntryToPlayers(28, main, GetPersonIndexOf(old), GetPersonIndexOf(chosen));
    return chosen;
}

CPersonData* CForceData::PlayerChooseSuccessor(const CPersonList& candidates)
{
    if (candidates.IsEmpty())
        return nullptr;
    GetDisplayRequests().ShowNarration(DisplayText(7183, {this}), 170, 27);
    CPersonList offered;
    offered.CopyFrom(candidates);
    SortHighestFirst(offered, PlayerSuccessionKey);
    CPersonData* pick = GetRuleDialogs().SelectPerson(offered, DisplayText(7184, {this}));
    // A dialog that returns nobody, or somebody outside the candidates, must not leave the force
    // without a ruler, so the computer's choice takes over.
    if (!pick || !candidates.Contains(pick))
        return AutoChooseSuccessor(candidates);
    InstallRuler(pick);
    return pick;
}

CPersonData* CForceData::AutoChooseSuccessor(const CPersonList& candidates)
{
    if (candidates.IsEmpty())
        return nullptr;
    CPersonList sorted;
    sorted.CopyFrom(candidates);
    SortHighestFirst(sorted, SuccessorKey);
    CPersonData* chosen = DowncastGameObject<CPersonData>(sorted.GetHead());
    if (chosen)
        InstallRuler(chosen);
    return chosen;
}

void CForceData::InstallRuler(CPersonData* person)
{
    if (!IsGameObjectValid(person))
        return;
    CForceData* main = GetMainForce();
    CPersonData* old = main->m_leader;
    IDisplayRequests& display = GetDisplayRequests();
    display.ShowOfficerMessage(DisplayText(7185, {person, old, main}), person, 170, 0, 0);
    display.ShowLogOrNarration(DisplayText(7190, {person, old}), DisplayText(9992, {person, old}), 1,
        person->GetSquare(), main, 170, 27);
    person->SetStatus(kPersonRuler, main);
    person->SetShakui(CPersonData::kNoShakui, true);
    CForceData* corps = person->GetCorps();
    // The commander whose place is taken becomes an officer; otherwise his corps would keep two
    // leaders. The old ruler is exempt, and his status is not changed at this step.
    if (IsGameObjectValid(corps) || corps == main) {
        CPersonData* commander = corps->m_leader;
        if (commander && commander != old && commander != person && commander->GetStatus() == kPersonCommander)
            commander->SetStatus(kPersonOfficer, corps);
        corps->m_leader = person;
    }
    if (CUnitData* unit = person->GetUnitData())
        unit->AddMember(person, false);
    // The corps has its new leader before it is merged. TakeOverForce makes a person with ruler
    // status found there the leader of the main force and turns commanders into officers.
    // AbsorbForce then resets the corps record, so it must not be used below this point.
    if (corps && corps != main)
        main->AbsorbForce(corps);
    // A ruler whose unit serves no corps still leads his force.
    main->m_leader = person;
    main->LowerLoyaltyForNewRuler();
    BroadcastToOtherMapObjects(-1, person, 0);
}

// Also serves to confirm a leader already in place: no message appears then, and other commanders
// are still demoted. A ruler keeps his status, since making him a commander would cause
// NeedsNewRuler to ask for a succession.
void CForceData::AppointCommander(CPersonData* person)
{
    if (!IsGameObjectValid(person))
        return;
    if (m_leader != person && IsPlayerForce())
        GetDisplayRequests().ShowLogOrNarration(
            DisplayText(7191, {person}), DisplayText(10067, {person}), 1, person->GetSquare(), this, 170, 27);
    CPersonList officers;
    GetCorpsOfficers(officers);
    for (CGameDataList::Position pos = officers.GetHeadPosition(); pos;) {
        CPersonData* other = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (other && other != person && other->GetStatus() == kPersonCommander)
            other->SetStatus(kPersonOfficer, this);
    }
    if (person->GetStatus() != kPersonRuler)
        person->SetStatus(kPersonCommander, this);
    if (CUnitData* unit = person->GetUnitData())
        unit->AddMember(person, false);
    m_leader = person;
}

CPersonData* CForceData::AutoChooseCommander(const CPersonList& candidates)
{
    if (candidates.IsEmpty())
        return nullptr;
    CPersonList sorted;
    sorted.CopyFrom(candidates);
    SortHighestFirst(sorted, CommanderKey);
    CPersonData* chosen = DowncastGameObject<CPersonData>(sorted.GetHead());
    if (chosen)
        AppointCommander(chosen);
    return chosen;
}

// --- captives ---------------------------------------------------------------------

int CForceData::DisposeOfCaptive(CPersonData* captive, CGameData* side)
{
    if (!IsGameObjectValid(captive))
        return 0;
    // The side may be a force record or something that belongs to one. Without a valid side there
    // is no force to resent an execution or to count as a player's.
    CForceData* captiveForce = IsGameObjectValid(side) ? side->GetForce() : nullptr;
    const bool shown = IsPlayerForce() || (captiveForce && captiveForce->IsPlayerForce());
    // Asked before the captive's fate is carried out, while his office can still be read.
    const bool targetRuler = captive->IsRulerOfCoalitionTarget();
    const int decision = DecideCaptive(captive, captiveForce);
    CPersonData* ruler = GetRuler();
    IDisplayRequests& display = GetDisplayRequests();
    if (decision == 0) {
        if (shown)
            display.ShowOfficerMessage(DisplayText(7209, {captive, ruler}), captive, 170, 0, 0);
        // A released captive remembers the favour: a fifth of the parameter, rounded down, is
        // added to his loyalty to the captor, so 74 gives 14.
        captive->AddLoyaltyTo(captive->GetParam(93) / 5, this);
        CForceData* corps = DynamicDowncast<CForceData>(side);
        if (!corps && side)
            corps = side->GetCorps();
        return captive->ReturnToForce(corps);
    }
    // Answers above 1 are handed back less one, and nothing is done to the captive here.
    if (decision > 1)
        return decision - 1;
    if (shown || targetRuler)
        display.ShowOfficerMessage(DisplayText(7222, {captive, ruler}), captive, 4, 0, 0);
    AddChronicleEntryToPlayers(18, this, GetPersonIndexOf(captive), GetPersonIndexOf(ruler));
    if (targetRuler && IsInCoalition())
        CoalitionTakesTarget(GetMainForce(), captiveForce);
    // The ruler takes the items before Die runs, while the captive still holds them.
    if (IsGameObjectValid(ruler))
        ruler->TakeItems(captive);
    captive->Die(true, false, false);
    if (IsGameObjectValid(captiveForce))
        captiveForce->ResentExecution(this, captive);
    return 1;
}

int CForceData::DecideCaptive(CPersonData* captive, CForceData* captiveForce)
{
    return IsPlayerForce() ? AskCaptiveTreatment(captive, captiveForce) : ComputerCaptiveDecision(captive, captiveForce);
}

int CForceData::AskCaptiveTreatment(CPersonData* captive, CForceData*)
{
    GetDisplayRequests().ShowNarration(DisplayText(7207, {GetRuler(), captive}), 170, 27);
    const int result = GetRuleDialogs().RunHoryoShoguuDlg(captive);
    // Set when the player chooses execution; decisions of computer forces do not pass through
    // here.
    if (result == 1)
        GetGameProgress().SetTutorialFlag(kExecutedTutorialFlag, TRUE);
    return result;
}

// --- state titles -----------------------------------------------------------------

bool CForceData::ChooseStateTitle(int* out)
{
    if (!IsMainForce() || HasStateTitle())
        return false;
    CKokugouList titles;
    for (int n = 0; n < kStateTitleCount; ++n)
        if (IsChoosableTitle(n) && IsGameObjectValid(GetKokugouByIndex(n)))
            titles.Add(GetKokugouByIndex(n));
    int players = 0;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force))
            continue;
        if (force->IsPlayerForce() && force->GetKanshakuIndex() != 0)
            ++players;
        // A title held by a valid force leaves the list, so the dialog cannot offer it a second
        // time.
        if (force->HasStateTitle())
            titles.Remove(GetKokugouByIndex(force->GetStateTitleIndex()));
    }
    if (!IsPlayerForce()) {
        if (titles.GetCount() > players)
            return false;
        return AutoChooseStateTitle(out);
    }
    // The player chooses; with nothing left to choose there is no dialog
    // that could be closed.
    if (titles.IsEmpty())
        return false;
    IDisplayRequests& display = GetDisplayRequests();
    IRuleDialogs& dialogs = GetRuleDialogs();
    display.ShowNarration(DisplayText(6138, {this}), 170, 27);
    const int previous = GetStateTitleIndex();
    int chosen = kNoStateTitle;
    // The loop ends only with a confirmed title. An empty pick, or one outside the list, simply
    // opens the dialog again.
    for (;;) {
        titles.SortByParam(0, 1);
        CKokugouData* pick = dialogs.RunKokugouListDlg(titles, 8267);
        if (!pick || !titles.Contains(pick))
            continue;
        // The title is set before the question is asked, because the text is built from this
        // force. After a refusal it stays set until the next pick replaces it.
        SetStateTitleIndex(pick->GetIndex());
        if (dialogs.AskYesNo(DisplayText(6139, {this}))) {
            chosen = pick->GetIndex();
            break;
        }
    }
    // With out given, the choice is only reported and the record gets its former title index back.
    // Without it the title stays and is entered in the chronicle log.
    if (out) {
        *out = chosen;
        SetStateTitleIndex(previous);
    } else
        GetChronicleLog().SetStateTitle(this);
    return true;
}

bool CForceData::AutoChooseStateTitle(int* out)
{
    // The stages below run in order of preference, each only while nothing has been chosen: the
    // person number, the family table, the fully owned areas, and last the lowest free number.
    CPersonData* ruler = GetRuler();
    if (!IsGameObjectValid(ruler))
        return false;
    // Checks the range and whether the title is taken, but not IsChoosableTitle. That is how the
    // family table can give title 19, which the last stage and the player's list leave out.
    auto isFree = [](int n) { return n >= 0 && n < kStateTitleCount && !IsStateTitleTaken(n); };
    int chosen = kNoStateTitle;
    if (ruler->GetPersonNumber() == 32 && isFree(3))
        chosen = 3;
    if (chosen < 0) {
        // Pairs of family id and title. The loop has no break, but the ids differ, so at most one
        // pair can match; family 326 gets title 0 if it is free.
        static constexpr int kFamilies[][2] = {{213, 19}, {326, 0}, {347, 2}, {621, 1}};
        for (const auto& family : kFamilies)
            if (ruler->GetFamilyId() == family[0] && isFree(family[1]))
                chosen = family[1];
    }
    if (chosen < 0) {
        CAreaList areas;
        GetFullyOwnedAreas(areas);
        CChiikiBuildingData* base = ruler->GetBase();
        CAreaData* home = base ? base->GetArea() : nullptr;
        // The area of the ruler's base is tried first, provided that the force owns it fully.
        if (home && areas.Contains(home)) {
            areas.Remove(home);
            areas.AddHead(home);
        }
        for (CGameDataList::Position pos = areas.GetHeadPosition(); pos && chosen < 0;) {
            CAreaData* area = DynamicDowncast<CAreaData>(CGameDataList::GetNext(pos));
            CKokugouData* title = area ? area->GetStateTitle() : nullptr;
            if (title && isFree(title->GetIndex()))
                chosen = title->GetIndex();
        }
    }
    // With titles 0 to 3 taken, 4 to 9 are skipped as not choosable and 10 is the next one tried.
    for (int n = 0; n < kStateTitleCount && chosen < 0; ++n)
        if (IsChoosableTitle(n) && isFree(n))
            chosen = n;
    if (chosen < 0)
        return false;
    if (out)
        *out = chosen;
    else
        SetStateTitleIndex(chosen);
    return true;
}
