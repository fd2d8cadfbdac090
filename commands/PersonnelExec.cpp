/*
 * Carries out the commands by which a force's main corps manages its people: delegating cities to
 * a corps, naming a strategist, granting titles, rewarding, giving and confiscating items,
 * executing captives and exiling. Each command has a CanRun that checks the decision without
 * changing anything, and a Perform that relies on those checks and does not repeat them all.
 * Messages are shown only where the player is concerned, and often before the change, because they
 * name persons and values as they were. Apart from the strategist's appointment, a Perform that
 * runs to its end marks the executing persons as acted.
 */
#include "commands/PersonnelExec.h"

#include <map>
#include <vector>

#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/GameProgress.h"
#include "world/records/UnitData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/ShakuiData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// When the item with this index changes hands, or its holder is executed, the executing force's
// prestige is computed again.
constexpr int kPrestigeItem = 79;
constexpr int kSpeakerOfJudgements = 669;
// A chosen title travels in a record's spare word as this base plus the title's index in the low
// 16 bits.
constexpr DWORD kTitleWordFirst = 0x100000;
constexpr DWORD kTitleWordLast = 0x10FFFF;

// GetNext moves the position on before fn runs, and entries that are not persons are skipped.
template <class Fn> void ForEachPerson(const CGameDataList& list, Fn fn)
{
    for (auto pos = list.GetHeadPosition(); pos;) {
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            fn(person);
    }
}

// Says nothing for a null or invalid speaker, so the result of SpecialPerson can be passed in
// directly.
void Speak(CPersonData* speaker, const DisplayText& text)
{
    if (IsGameObjectValid(speaker))
        GetDisplayRequests().ShowOfficerMessage(text, speaker, 170, 0, 0);
}

void Narrate(const DisplayText& text, int style)
{
    GetDisplayRequests().ShowNarration(text, style, 27);
}

CPersonData* SpecialPerson(int number)
{
    CPersonData* person = FindPersonByNumber(number);
    return IsGameObjectValid(person) ? person : nullptr;
}

// A missing title counts as 0, which lets a first title be compared like any other. The division
// drops the remainder, so a grade value of 15 gives 7.
int HalfTitleValue(int index)
{
    const CShakuiData* title = index >= 0 ? GetShakuiByIndex(index) : nullptr;
    return IsGameObjectValid(title) ? title->GetGradeValue() / 2 : 0;
}

bool IsPrestigeItem(const CItemData* item)
{
    return item && item->GetIndex() == kPrestigeItem;
}

// Prestige is recomputed on the main force, whichever corps is passed in.
void RecalcPrestigeOf(CForceData* force)
{
    if (IsGameObjectValid(force))
        force->GetMainForce()->RecalcPrestige(true);
}

// The persons sorted as rewards and exiles rank them: serving first, then
// loyalty, then the higher title.
void SortByServiceAndLoyalty(CPersonList& list)
{
    list.SortByKey(CPersonList::KeyServiceLoyalty, 0);
}

CPersonData* PersonAt(const CGameDataList& list, int n)
{
    return DowncastGameObject<CPersonData>(list.GetAtIndex(n));
}

} // namespace

// The gain is half of 20 minus parameter 93, at most 10 and never more than what is missing to 100
// loyalty. With a parameter of 4 it is 16 * 50 / 100 = 8, but a person at loyalty 95 gets only 5.
// A parameter of 20 gives nothing.
int RewardGain(const CPersonData* person)
{
    if (!person)
        return 0;
    const int v = const_cast<CPersonData*>(person)->GetParam(93);
    return min(min((20 - v) * 50 / 100, 10), max(0, 100 - person->GetLoyalty()));
}

bool IsTitleWord(DWORD word)
{
    return word >= kTitleWordFirst && word <= kTitleWordLast;
}

// 0x100005 gives index 5. The range of title words is wider than the 77 titles, so 0x10FFFF passes
// IsTitleWord and still gives -1 here.
int GetTitleIndexOfWord(DWORD word)
{
    if (!IsTitleWord(word))
        return -1;
    const int index = static_cast<int>(word & 0xFFFF);
    return index < 77 ? index : -1;
}

// --- the personnel level --------------------------------------------------------

int CPersonnelExec::CanRun()
{
    const CForceData* corps = GetExecutingCorps();
    // Only the main force's own corps may give these commands, not a delegated one. The derived
    // tests use the executing corps without a null test of their own because this one has passed.
    return CCityCommandExec::CanRun() && corps && corps->IsMainForce() ? 1 : 0;
}

bool CPersonnelExec::IsPlayers() const
{
    const CForceData* force = GetExecutingForce();
    return force && force->IsPlayerForce();
}

// --- 委任 ------------------------------------------------------------------------

CIninData& CIninData::operator=(const CIninData& other)
{
    // Every field is copied by hand, since the city list needs CopyFrom. A new field must be added
    // here too, and Reset depends on it as well: a field left out would keep its old value there.
    // The self test keeps the list from being copied onto itself.
    if (this != &other) {
        mode = other.mode;
        corps = other.corps;
        cities.CopyFrom(other.cities);
        policy = other.policy;
        value = other.value;
        funds = other.funds;
        provisions = other.provisions;
    }
    return *this;
}

void CIninData::Reset()
{
    *this = CIninData();
}

namespace {

// The working facilities of the city (itself included) that its force owns,
// without the base of that force's ruler.
void AddWorkingPlaces(CCityData* city, CChiikiBuildingList& places)
{
    CForceData* force = city->GetForce();
    if (!IsGameObjectValid(force))
        return;
    // The ruler's base is left out so that it is not handed to a corps and the persons there are
    // not considered as its commander.
    const CChiikiBuildingData* rulerBase = force->GetRulerBase();
    CChiikiBuildingList facilities;
    city->GetFacilities(facilities);
    for (auto pos = facilities.GetHeadPosition(); pos;) {
        auto* facility = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
        // The Contains test keeps a facility from entering twice when the list is filled from
        // several cities.
        if (facility && facility != rulerBase && facility->IsOwnedByForce(force) && !places.Contains(facility))
            places.Add(facility);
    }
}

} // namespace

// Gathers the working places of the cities, then the serving persons based there, and takes the
// one with the highest rank key. On equal keys the first one found stays. Null means that nobody
// is available, and CIninExec::CanRun uses this as its test, while Create and Change call it again
// for the actual choice.
CPersonData* FindDelegationCommander(const CGameDataList& cities)
{
    CChiikiBuildingList places;
    for (auto pos = cities.GetHeadPosition(); pos;) {
        if (auto* city = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos)))
            AddWorkingPlaces(city, places);
    }
    CPersonList candidates;
    for (auto pos = places.GetHeadPosition(); pos;) {
        auto* place = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
        CPersonList here;
        if (place)
            place->GetServingPersonsAtBase(here);
        candidates.AddFrom(here);
    }
    CPersonData* best = nullptr;
    DWORD bestKey = 0;
    ForEachPerson(candidates, [&](CPersonData* person) {
        if (!person->IsServing())
            return;
        const DWORD key = person->GetRankKey();
        // The test for no best yet allows even a person with key 0 to be chosen.
        if (!best || key > bestKey) {
            best = person;
            bestKey = key;
        }
    });
    return best;
}

// The list is emptied first, which lets Change use the same list for the leaving places and then
// for the joining ones.
void CIninExec::CollectPlaces(const CGameDataList& cities, CChiikiBuildingList& places) const
{
    places.RemoveAll();
    for (auto pos = cities.GetHeadPosition(); pos;) {
        if (auto* city = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos)))
            AddWorkingPlaces(city, places);
    }
}

int CIninExec::CanRun()
{
    if (!CPersonnelExec::CanRun())
        return 0;
    CForceData* main = GetExecutingForce()->GetMainForce();
    const CIninData& d = m_decision;
    if (d.mode < CIninData::kCreate || d.mode > CIninData::kEnd)
        return 0;
    // With seven corps records another may still be formed; with eight the command is refused.
    if (d.mode == CIninData::kCreate && main->CountCorpsRecords() > 7)
        return 0;
    if (d.mode == CIninData::kCreate || d.mode == CIninData::kChange) {
        const CCityData* own = GetExecutingCity();
        for (auto pos = d.cities.GetHeadPosition(); pos;) {
            auto* city = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos));
            // Each city must be owned by the force, and the city that gives the command cannot be
            // delegated.
            if (!city || !city->IsOwnedByForce(main) || city == own)
                return 0;
        }
        // The main force has to keep at least one of its cities. If it holds A and B, delegating A
        // passes, while delegating both is refused.
        CCityList mainCities;
        main->GetCorpsCities(mainCities);
        bool keepsOne = false;
        for (auto pos = mainCities.GetHeadPosition(); pos && !keepsOne;)
            keepsOne = !d.cities.Contains(CGameDataList::GetNext(pos));
        if (!keepsOne || !FindDelegationCommander(d.cities) || d.policy < 0 || d.policy > 3)
            return 0;
    }
    if (d.mode == CIninData::kChange || d.mode == CIninData::kEnd) {
        // Changing or ending needs an existing corps under this main force, and never the main
        // force itself.
        if (!IsGameObjectValid(d.corps) || d.corps == main || d.corps->GetMainForce() != main)
            return 0;
    }
    return 1;
}

void CIninExec::Perform()
{
    switch (m_decision.mode) {
    case CIninData::kCreate:
        Create();
        break;
    case CIninData::kChange:
        Change();
        break;
    // CanRun admits only the three modes, so what remains here is kEnd.
    default:
        End();
        break;
    }
    MarkPersonsActed(GetPersons());
}

void CIninExec::Create()
{
    CForceData* main = GetExecutingForce()->GetMainForce();
    CPersonData* commander = FindDelegationCommander(m_decision.cities);
    CForceData* corps = FindFreeForceSlot();
    // Nothing has been changed so far, so a missing commander or force slot ends the command
    // without a trace in the treasuries.
    if (!commander || !corps)
        return;
    CChiikiBuildingList places;
    CollectPlaces(m_decision.cities, places);
    // The amounts are limited to what the main force owns: 5000 decided with 3000 in hand gives
    // the corps 3000.
    const int funds = minmax(m_decision.funds, 0, main->GetFunds());
    const int provisions = minmax(m_decision.provisions, 0, main->GetProvisions());
    // The main force is charged only after the corps has been formed, so a failure costs it
    // nothing.
    if (!corps->FormCorps(main, commander, places, m_decision.policy, static_cast<TypedGameDataId>(m_decision.value),
            funds, provisions))
        return;
    main->SubFunds(funds);
    main->SubProvisions(provisions);
    if (IsPlayers())
        Narrate(DisplayText(5551, {commander, corps}), 170);
    GetGameProgress().AddForceToTurnOrder(corps);
}

void CIninExec::Change()
{
    CForceData* main = GetExecutingForce()->GetMainForce();
    CForceData* corps = m_decision.corps;
    // The text is built before a new commander is appointed and names the leader in office until
    // then.
    if (IsPlayers())
        Narrate(DisplayText(5550, {corps->GetLeader(), corps}), 170);
    CPersonData* commander = FindDelegationCommander(m_decision.cities);
    if (commander && commander != corps->GetLeader())
        corps->AppointCommander(commander);

    // Places leave the corps or join it with the units based there.
    auto move = [](const CChiikiBuildingList& places, CForceData* to) {
        for (auto pos = places.GetHeadPosition(); pos;) {
            auto* place = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
            if (!place)
                continue;
            CUnitList based;
            // The units are listed before the place changes corps, so that the list still shows
            // who was there under the old one.
            place->GetAgentOrFieldUnitsHere(based);
            place->TransferToCorps(to, true);
            for (auto at = based.GetHeadPosition(); at;) {
                auto* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(at));
                // The garrison is passed over here; only the other units are transferred one by
                // one.
                if (unit && !unit->IsGarrison())
                    unit->TransferToCorps(to, true, nullptr);
            }
        }
    };
    // Both differences are worked out before anything moves, because moving places changes what
    // the corps holds. If it holds A and B and the decision names B and C, then A leaves, C joins
    // and B stays untouched.
    CCityList held;
    corps->GetCorpsCities(held);
    CCityList leaving;
    CCityList joining;
    for (auto pos = held.GetHeadPosition(); pos;) {
        CGameData* city = CGameDataList::GetNext(pos);
        if (!m_decision.cities.Contains(city))
            leaving.Add(city);
    }
    for (auto pos = m_decision.cities.GetHeadPosition(); pos;) {
        CGameData* city = CGameDataList::GetNext(pos);
        if (!held.Contains(city))
            joining.Add(city);
    }
    CChiikiBuildingList places;
    CollectPlaces(leaving, places);
    move(places, main);
    CollectPlaces(joining, places);
    move(places, corps);

    corps->SetPolicy(m_decision.policy);
    corps->SetTargetId(static_cast<TypedGameDataId>(m_decision.value));
    // The corps gets exactly the decided amounts: the main force takes the
    // excess or pays the shortfall, both within the treasury caps.
    auto settle = [](int have, int want, int mainHas) {
        want = minmax(want, 0, CForceData::kTreasuryCap);
        // A corps with 2000 that should have 5000, while the main force has 1000, ends with
        // min(5000, 3000) = 3000. Lowering the amount needs no such limit.
        return want > have ? min(want, have + mainHas) : want;
    };
    const int funds = settle(corps->GetFunds(), m_decision.funds, main->GetFunds());
    const int provisions = settle(corps->GetProvisions(), m_decision.provisions, main->GetProvisions());
    // Only the difference passes between the treasuries. The corps' old amount is needed for it,
    // so SetFunds and SetProvisions come last.
    if (funds > corps->GetFunds())
        main->SubFunds(funds - corps->GetFunds());
    else
        main->AddFunds(corps->GetFunds() - funds);
    if (provisions > corps->GetProvisions())
        main->SubProvisions(provisions - corps->GetProvisions());
    else
        main->AddProvisions(corps->GetProvisions() - provisions);
    corps->SetFunds(funds);
    corps->SetProvisions(provisions);
}

void CIninExec::End()
{
    CForceData* corps = m_decision.corps;
    CForceList order;
    // The turn order is edited as a copy and written back only when the corps was actually in it.
    order.CopyFrom(GetGameProgress().GetTurnOrder());
    if (order.Remove(corps))
        GetGameProgress().SetForceTurnOrder(order);
    corps->CheckSurvival(true, nullptr, nullptr);
}

// --- 軍師 ------------------------------------------------------------------------

int CGunshiExec::CanRun()
{
    // An intelligence of 70 is enough. The status must be that of a plain officer, which rules out
    // rulers, commanders and the present strategist.
    return CPersonnelExec::CanRun() && IsGameObjectValid(m_strategist)
            && m_strategist->GetAbility(kAbilityIntelligence) >= 70 && m_strategist->GetStatus() == kPersonOfficer
        ? 1
        : 0;
}

void CGunshiExec::Perform()
{
    CForceData* force = GetExecutingForce();
    if (!force)
        return;
    // The strategist belongs to the main force's record, so the change is made there.
    force = force->GetMainForce();
    CPersonData* old = force->GetStrategist();
    // Naming the same person again must not demote him, so he does not count as a predecessor.
    if (!IsGameObjectValid(old) || old == m_strategist)
        old = nullptr;
    // Equal intelligence counts as wiser too. Someone with 80 replaced by another with 80 loses
    // loyalty and speaks the line for that case, while one with 79 does neither.
    const bool oldWiser
        = old && old->GetAbility(kAbilityIntelligence) >= m_strategist->GetAbility(kAbilityIntelligence);
    if (old) {
        if (oldWiser)
            old->SubLoyaltyTo(rnd(3, 11, 1), force);
        old->SetStatus(kPersonOfficer, force);
    }
    m_strategist->SetStatusValue(kPersonStrategist);
    force->SetStrategist(m_strategist);
    if (!IsPlayers())
        return;
    CPersonData* ruler = force->GetRuler();
    Speak(m_strategist, DisplayText(5515, {m_strategist, ruler}));
    if (old) {
        if (oldWiser)
            Speak(old, DisplayText(5530, {old, ruler}));
        else
            Speak(old, DisplayText(5523, {old, ruler, m_strategist}));
    }
    Narrate(DisplayText(5534, {m_strategist, force}), 170);
    AddChronicleEntryIfPlayer(3, force, force, GetPersonIndexOf(m_strategist));
}

// --- 爵位 ------------------------------------------------------------------------

int CShakuiExec::CanRun()
{
    if (!CPersonnelExec::CanRun())
        return 0;
    // Every target must carry a title word in its spare word. An empty list passes.
    bool all = true;
    for (auto pos = m_targets.GetHeadPosition(); pos;) {
        const CGameData* record = CGameDataList::GetNext(pos);
        all = all && record && IsTitleWord(record->GetSpareWord());
    }
    return all ? 1 : 0;
}

void CShakuiExec::Perform()
{
    CForceData* force = GetExecutingForce();
    if (IsPlayers())
        Narrate(DisplayText(5572, {force}), 170);
    bool lowered = false;
    ForEachPerson(m_targets, [&](CPersonData* person) {
        // A word made from an empty record names no title: that person is left as he is.
        const int title = GetTitleIndexOfWord(person->GetSpareWord());
        if (title < 0)
            return;
        // The old value has to be read before SetShakui replaces the title it comes from.
        const int before = HalfTitleValue(person->GetShakuiIndex());
        const int after = HalfTitleValue(title);
        person->SetShakui(title, true);
        // Loyalty moves by the difference of the halved grade values. From a grade value of 20 to
        // one of 50 that is 25 - 10 = 15, so 80 becomes 95. A lower title takes loyalty away by
        // the same rule, within 0 to 255.
        person->SetLoyaltyTo(minmax(person->GetLoyaltyTo(force) + after - before, 0, 255), force);
        // Stays set once a single person has been lowered, so the second narration appears at most
        // once for the whole list.
        lowered = lowered || after < before;
    });
    if (lowered && IsPlayers())
        Narrate(DisplayText(5573), 170);
    ClearPersonsLink(m_targets);
    UpdateAllForceRulers();
    UpdateAllCommanders(true);
    MarkPersonsActed(GetPersons());
}

// --- 褒獎 ------------------------------------------------------------------------

int CHoubiExec::CanRun()
{
    if (!CPersonnelExec::CanRun() || m_targets.IsEmpty())
        return 0;
    bool fit = true;
    for (auto pos = m_targets.GetHeadPosition(); pos;) {
        const auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // A person already rewarded or with a loyalty of 100 or more makes the whole command fail.
        // The flag is the one Perform sets.
        fit = fit && person && !person->TestFlags(CPersonData::kFlagRewarded) && person->GetLoyalty() < 100;
    }
    const CForceData* corps = GetExecutingCorps();
    // Each target costs 100 funds, so three need 300. Perform takes the money person by person
    // without asking again.
    return fit && corps->GetFunds() >= 100 * m_targets.GetCount() ? 1 : 0;
}

void CHoubiExec::Perform()
{
    CForceData* corps = GetExecutingCorps();
    if (!corps)
        return;
    // Only this copy is sorted, to find the speaker; the target list keeps its order.
    CPersonList sorted;
    sorted.CopyFrom(m_targets);
    SortByServiceAndLoyalty(sorted);
    CPersonData* speaker = PersonAt(sorted, 0);
    if (IsPlayers() && speaker) {
        const int count = sorted.GetCount();
        // A gain and a resulting loyalty are told only for a single person; for several both
        // numbers are 0. They are worked out before the reward, since RewardGain depends on the
        // present loyalty.
        const int gain = count == 1 ? RewardGain(speaker) : 0;
        const int after = count == 1 ? min(255, speaker->GetLoyalty() + gain) : 0;
        Speak(speaker, DisplayText(5646, {speaker, GetExecutingRuler()}));
        Narrate(DisplayText(5859, {speaker}).WithNumbers({count, count - 1, after, gain}), 5);
    }
    ForEachPerson(m_targets, [&](CPersonData* person) {
        ChangePersonLoyaltyWithReport(corps, person, RewardGain(person), false);
        corps->SubFunds(100);
        person->SetFlags(CPersonData::kFlagRewarded, true);
    });
    MarkPersonsActed(GetPersons());
}

// --- 授與 ------------------------------------------------------------------------

int CJuyoExec::CanRun()
{
    // Only an item the ruler himself holds can be given away.
    const CPersonData* ruler = GetExecutingRuler();
    return CPersonnelExec::CanRun() && IsGameObjectValid(m_receiver) && IsGameObjectValid(m_item) && ruler
            && m_item->GetHolder() == ruler
        ? 1
        : 0;
}

void CJuyoExec::Perform()
{
    CPersonData* ruler = GetExecutingRuler();
    CForceData* force = GetExecutingForce();
    m_item->GiveTo(m_receiver, TRUE);
    if (IsPlayers()) {
        Speak(m_receiver, DisplayText(5535, {m_receiver, ruler}));
        Narrate(DisplayText(5574, {m_receiver, m_item}), 170);
    }
    // The receiver's loyalty rises by the full worth of the item. Taking it back in CBosshuuExec
    // costs one and a half times as much.
    ChangePersonLoyaltyWithReport(force, m_receiver, m_item->GetWorth(), true);
    // This comes after GiveTo, so the prestige is computed with the new holder.
    if (IsPrestigeItem(m_item))
        RecalcPrestigeOf(force);
    MarkPersonsActed(GetPersons());
}

// --- 沒收 ------------------------------------------------------------------------

int CBosshuuExec::CanRun()
{
    if (!CPersonnelExec::CanRun() || !IsGameObjectValid(m_item))
        return 0;
    CPersonData* holder = m_item->GetHolder();
    const CForceData* force = GetExecutingForce();
    if (!IsGameObjectValid(holder) || holder->CountItems() < 1 || !force)
        return 0;
    // There are two ways to qualify: a serving person of the same force who is not the ruler, or,
    // below, a captive held in a base of this force.
    if (holder->IsServing() && holder->IsInSameForceAs(force) && holder != GetExecutingRuler())
        return 1;
    const CChiikiBuildingData* base = holder->GetBase();
    return holder->GetStatus() == kPersonCaptive && base && base->IsOwnedByForce(force) ? 1 : 0;
}

void CBosshuuExec::Perform()
{
    CPersonData* ruler = GetExecutingRuler();
    CForceData* force = GetExecutingForce();
    // The holder is remembered before GiveTo, after which the item's holder is the ruler.
    CPersonData* holder = m_item->GetHolder();
    const bool serving = holder && holder->IsServing();
    m_item->GiveTo(ruler, TRUE);
    if (IsPlayers() && holder) {
        if (serving)
            Speak(holder, DisplayText(5542, {holder, ruler}));
        else
            Speak(holder, DisplayText(5788, {holder, ruler, m_item}));
        Narrate(DisplayText(5575, {holder, m_item}), 170);
    }
    // One and a half times the worth, rounded down: a worth of 15 costs 45 / 2 = 22.
    const int loss = 3 * m_item->GetWorth() / 2;
    if (holder) {
        // A serving person's loss goes through the reported change. A captive's is taken quietly
        // from his loyalty to the confiscating force.
        if (serving)
            ChangePersonLoyaltyWithReport(force, holder, -loss, true);
        else
            holder->SubLoyaltyTo(loss, force);
    }
    if (IsPrestigeItem(m_item))
        RecalcPrestigeOf(force);
    MarkPersonsActed(GetPersons());
}

// --- 處斬 ------------------------------------------------------------------------

int CShodanExec::CanRun()
{
    return CPersonnelExec::CanRun() && IsGameObjectValid(m_captive) && m_captive->GetStatus() == kPersonCaptive ? 1
                                                                                                                   : 0;
}

void CShodanExec::Perform()
{
    CForceData* force = GetExecutingForce();
    CPersonData* ruler = GetExecutingRuler();
    if (!force)
        return;
    CForceData* home = m_captive->GetHomeForce();
    // An invalid home force becomes null, and the later steps that concern it are skipped by that
    // one test.
    if (!IsGameObjectValid(home))
        home = nullptr;
    if (IsPlayers()) {
        CPersonData* judge = SpecialPerson(kSpeakerOfJudgements);
        Speak(judge, DisplayText(5753, {ruler, m_captive}));
        Speak(m_captive, DisplayText(5468, {m_captive, ruler}));
    }
    // The player hears of the execution from either side, as the one who ordered it or as the
    // force that lost the person, but only once.
    if (IsPlayers() || (home && home->IsPlayerForce()))
        Narrate(DisplayText(5754, {m_captive, force}), 3);
    if (home && home->IsPlayerForce())
        AddChronicleEntryIfPlayer(17, force, home, GetPersonIndexOf(ruler), force->GetStateTitleIndex(),
            GetPersonIndexOf(m_captive));
    if (home) {
        force->ChangeFriendship(home, -(rnd(3, 11, 1) + 5), true);
        CPersonList officers;
        home->CollectOfficers(officers);
        ForEachPerson(officers, [&](CPersonData* officer) {
            // Of the home force's officers, only those whose parent index names the captive lose
            // loyalty to the executing force: 10 when they are of the same family, otherwise 5.
            if (officer->GetParentIndex() != m_captive->GetIndex())
                return;
            officer->SubLoyaltyTo(officer->IsSameFamily(m_captive) ? 10 : 5, force);
        });
    }
    // This is asked while the captive is still alive, because Die may change who holds his items.
    const bool heldPrestigeItem = m_captive->HasItemIndex(kPrestigeItem);
    m_captive->Die(true, true, false);
    if (heldPrestigeItem)
        RecalcPrestigeOf(force);
    NotifyAllMapObjects(m_captive);
    MarkPersonsActed(GetPersons());
}

// --- 流放 ------------------------------------------------------------------------

int CTsuihouExec::CanRun()
{
    if (!CPersonnelExec::CanRun() || m_targets.IsEmpty())
        return 0;
    bool noRuler = true;
    // A single ruler among the targets refuses the whole command.
    ForEachPerson(m_targets, [&](CPersonData* p) { noRuler = noRuler && !p->IsRuler(); });
    return noRuler ? 1 : 0;
}

void CTsuihouExec::Perform()
{
    CForceData* force = GetExecutingForce();
    CPersonData* ruler = GetExecutingRuler();
    if (!force)
        return;
    CPersonList sorted;
    sorted.CopyFrom(m_targets);
    SortByServiceAndLoyalty(sorted);
    bool anyServing = false;
    ForEachPerson(sorted, [&](CPersonData* p) { anyServing = anyServing || p->IsServing(); });
    // Captives by the force they served; the narrations name up to three.
    std::map<CForceData*, std::vector<CPersonData*>> captivesByHome;
    // The map is ordered by pointer values, so this second list keeps the order in which the
    // forces were first met and makes the narrations follow the sorted persons.
    std::vector<CForceData*> homeOrder;
    ForEachPerson(sorted, [&](CPersonData* p) {
        if (p->GetStatus() != kPersonCaptive)
            return;
        CForceData* home = p->GetHomeForce();
        // Captives without a valid home force, or from this same force, are not grouped, as there
        // is no other side to tell.
        if (!IsGameObjectValid(home) || home->GetMainForce() == force->GetMainForce())
            return;
        // Indexing the map creates an empty list for a new force, so an empty list marks the first
        // time it is met.
        if (captivesByHome[home].empty())
            homeOrder.push_back(home);
        captivesByHome[home].push_back(p);
    });

    CPersonData* first = PersonAt(sorted, 0);
    if (IsPlayers() && first) {
        CPersonData* judge = SpecialPerson(kSpeakerOfJudgements);
        // Serving persons are sorted to the front, so when there is one, the first person is
        // serving and his line fits.
        if (anyServing) {
            Speak(judge, DisplayText(5755, {judge, first}));
            Speak(first, DisplayText(5496, {first, ruler}));
        } else {
            Speak(judge, DisplayText(5756, {judge, first}));
            Speak(first, DisplayText(5503, {first, ruler}));
        }
        const int count = sorted.GetCount();
        // With fewer than three persons the first one fills the unused places in the text. Five
        // persons give the numbers 5 and 3, the total and those beyond two.
        CPersonData* second = count > 1 ? PersonAt(sorted, 1) : first;
        CPersonData* third = count > 2 ? PersonAt(sorted, 2) : first;
        Narrate(DisplayText(5857, {force, first, second, third}).WithNumbers({count, count - 2}), 2);
    }
    for (CForceData* home : homeOrder) {
        if (!home->IsPlayerForce())
            continue;
        // A force enters homeOrder only together with its first captive, so captives[0] exists.
        const std::vector<CPersonData*>& captives = captivesByHome[home];
        const int k = static_cast<int>(captives.size());
        CPersonData* a = captives[0];
        CPersonData* b = k > 1 ? captives[1] : a;
        CPersonData* c = k > 2 ? captives[2] : a;
        Narrate(DisplayText(5858, {force, home->GetRuler(), a, b, c}).WithNumbers({k, k - 2}), 2);
    }

    ForEachPerson(m_targets, [&](CPersonData* person) {
        if (person->GetStatus() == kPersonCaptive) {
            // A captive is credited with a fifth of parameter 93, rounded down: 14 gives 2.
            person->AddLoyaltyTo(person->GetParam(93) / 5, force);
            CForceData* home = person->GetHomeCorps();
            // He returns only when both his home corps and its main force are still valid;
            // otherwise he becomes free at the place where he is.
            if (IsGameObjectValid(home) && IsGameObjectValid(home->GetMainForce()))
                person->ReturnToForce(home);
            else
                person->BecomeFree(person->GetBase(), true);
        } else {
            // The corps is remembered before he becomes free, as he no longer belongs to it
            // afterwards. It is then checked for survival without him.
            CForceData* corps = person->GetCorps();
            person->SetLoyaltyTo(45, force);
            person->BecomeFree(person->GetBase(), true);
            if (IsGameObjectValid(corps))
                corps->CheckSurvival(false, nullptr, nullptr);
        }
        NotifyAllMapObjects(person);
    });
    // Rulers and commanders are updated once, when all the targets have left.
    UpdateAllForceRulers();
    UpdateAllCommanders(true);
    MarkPersonsActed(GetPersons());
}
