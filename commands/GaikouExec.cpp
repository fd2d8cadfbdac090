/*
 * Carries out four diplomatic errands: a gift, a request for help against a place, the return of a
 * captive and a call to surrender. Each runs in two stages. At departure ApplyEffect takes the
 * goods, draws a roll and sends an agent to the target ruler's base with terms and roll in its
 * order; on arrival an executor built from that agent reads them back, and Perform holds the
 * meeting through the command's Meet. The rule functions at the top supply chances, demands and
 * answers to forecasts and meetings alike, and the player's side answers through dialogs instead.
 */
#include "commands/GaikouExec.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "commands/KeiryakuChances.h"
#include "game/display/DisplayRequests.h"
#include "game/turn/ValueReports.h"
#include "map/anime/GaikouDlg.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/ForceList.h"
#include "world/lists/PersonList.h"
#include "world/lists/ReferenceLists.h"
#include "world/lists/UnitList.h"
#include "world/records/BuildingData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/MapGeometry.h"
#include "world/lists/MapLists.h"
#include "world/records/DisplayRequests.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/RuleDialogs.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/search/ForceFrontier.h"
#include "world/store/WorldStore.h"

namespace {

constexpr DWORD kNoTargetId = 0xFFFFFFFFu;
// The game modes that keep no chronicle dialog.
constexpr int kTutorialMode = 2;
constexpr int kStoryMode = 9;
// A request links the two forces for this many ten-day terms.
constexpr int kRequestLinkTerm = 19;
// The rulers who never surrender, by person number.
bool NeverSurrenders(const CPersonData* ruler)
{
    // An invalid ruler gets -1, which matches none of the numbers, so a force without a ruler is
    // not counted among those who refuse.
    const int number = IsGameObjectValid(ruler) ? ruler->GetPersonNumber() : -1;
    return number == 36 || (number >= 59 && number <= 64);
}

CForceData* ValidOrNull(CForceData* force)
{
    return IsGameObjectValid(force) ? force : nullptr;
}

// Comparisons between forces are made on main forces, since a record may be a corps of one. A null
// or invalid record gives null, so calls can be nested without a test in between.
CForceData* MainOf(CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetMainForce() : nullptr;
}

CForceData* ForceOfPerson(CPersonData* person)
{
    return IsGameObjectValid(person) ? MainOf(person->GetForce()) : nullptr;
}

CForceData* CorpsOfPerson(CPersonData* person)
{
    return IsGameObjectValid(person) ? ValidOrNull(person->GetCorps()) : nullptr;
}

int Politics(CPersonData* person)
{
    return IsGameObjectValid(person) ? person->GetAbility(kAbilityPolitics) : 0;
}

// Friendship runs from one force toward the other, so the order of the arguments matters. A
// missing force on either side counts as 0.
int FriendshipOf(CForceData* from, CForceData* toward)
{
    return from && toward ? from->GetFriendship(toward) : 0;
}

bool IsPlayers(const CGameData* record)
{
    return IsGameObjectValid(record) && record->IsPlayerForce();
}

int StateTitleOf(const CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetStateTitleIndex() : -1;
}

CPersonData* RulerOf(CForceData* force)
{
    CPersonData* ruler = force ? force->GetRuler() : nullptr;
    return IsGameObjectValid(ruler) ? ruler : nullptr;
}

// The person of an order's id word, when it names one.
CPersonData* PersonOfId(DWORD id)
{
    // The index means nothing without its kind: the same number could point into another table, so
    // the kind is tested first.
    if (GetTypedIdKind(id) != kGameDataPerson)
        return nullptr;
    CPersonData* person = GetPersonByIndex(GetTypedIdIndex(id));
    return IsGameObjectValid(person) ? person : nullptr;
}

// The most valuable of the listed persons: the largest sum of his four
// abilities, the first of equals in list order.
CPersonData* MostValuable(CPersonList& list)
{
    CPersonData* best = nullptr;
    for (auto pos = list.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
        if (person && (!best || person->GetAbilitySum() > best->GetAbilitySum()))
            best = person;
    }
    return best;
}

// The least valuable of the items the envoy's ruler may hand over.
CItemData* LeastValuableHandOver(CForceData* envoyForce)
{
    CPersonData* ruler = RulerOf(envoyForce);
    if (!ruler)
        return nullptr;
    CItemList held;
    ruler->GetItems(held);
    CItemList list;
    if (SelectItemsToHandOver(list, held, ruler, nullptr) <= 0)
        return nullptr;
    CItemData* least = nullptr;
    for (auto pos = list.GetHeadPosition(); pos;) {
        auto* item = DowncastGameObject<CItemData>(CItemList::GetNext(pos));
        // The strict comparison keeps the first of several items of equal worth.
        if (item && (!least || item->GetWorth() < least->GetWorth()))
            least = item;
    }
    return least;
}

int CountCaptivesHeld(CForceData* holder, CForceData* owner, CPersonList* list = nullptr)
{
    // Counts into a temporary list unless the caller passes one to be filled. With either force
    // missing the answer is 0 and the caller's list is left as it was.
    CPersonList own;
    CPersonList& captives = list ? *list : own;
    return holder && owner ? captives.FillCaptivesHeldBy(holder, owner) : 0;
}

// A unit that an officer has left takes a new leader; emptied, a unit
// other than a garrison is disbanded, and works it was building are
// abandoned rather than left as a site of nobody's.
void SettleUnitLeft(CUnitData* unit)
{
    if (!IsGameObjectValid(unit))
        return;
    if (unit->HasMembers()) {
        unit->ChooseLeader(true);
        return;
    }
    // A garrison stays in being even when nobody is left in it; the steps below are for other
    // units.
    if (unit->IsGarrison())
        return;
    // Disband comes last, because the steps before it still need the unit's ties to its works, the
    // map and its corps.
    unit->StopConstruction();
    unit->RemoveMapPictures();
    unit->RemoveFromCorps();
    unit->Disband();
}

int CountGoodsKinds(const CSupplyAmounts& gift)
{
    return (gift.GetFunds() > 0 ? 1 : 0) + (gift.GetProvisions() > 0 ? 1 : 0)
        + (IsGameObjectValid(gift.GetItem()) ? 1 : 0);
}

CString Compose(int message, std::initializer_list<CGameData*> records)
{
    return ComposeDisplayText(DisplayText(message, records));
}

// Funds move from one corps to another, told as a loss and a gain.
void MoveFunds(CForceData* from, CForceData* to, int amount, CGameData* actor)
{
    if (!from || !to || amount <= 0)
        return;
    // The amount is not cut to what the payer holds, so callers have to settle that beforehand. A
    // zero or negative amount moves nothing and reports nothing.
    ReportFundsLoss(from, actor, amount, 6);
    ReportForceFundsGain(actor, to, amount, 5);
    from->SubFunds(amount);
    to->AddFunds(amount);
}

void GiveItem(CGameData* giver, CForceData* to, CItemData* item, bool report)
{
    // Items belong to persons, so a force receives one through its ruler. Without a ruler the item
    // stays where it is.
    CPersonData* ruler = RulerOf(to);
    if (ruler && IsGameObjectValid(item))
        TransferItemWithReport(giver, ruler, item, report);
}

void Narrate(int message, std::initializer_list<CGameData*> records, int sound)
{
    GetDisplayRequests().ShowNarration(DisplayText(message, records), sound, 0);
}

// Sending side's funds limit: below half the funds and below what is left
// after the salaries due until the season's end.
bool CanSpareFunds(CForceData* corps, int amount)
{
    if (!corps)
        return false;
    const int funds = corps->GetFunds();
    // With funds of 3000 and salaries of 1800 still due, the limit is min(1500, 1200) = 1200, so
    // 1199 passes and 1200 does not. When salaries exceed the funds the limit is negative and even
    // an amount of 0 is refused.
    return amount < std::min(funds / 2, funds - corps->GetCorpsSalaryUntilSeasonEnd());
}

CPersonData* StrategistOf(CForceData* force)
{
    CPersonData* strategist = force ? force->GetStrategist() : nullptr;
    return IsGameObjectValid(strategist) ? strategist : nullptr;
}

// The target holds a working regional facility (not vacant, not under
// construction, not a city's own) in the place's city or a city around it;
// a city of its own there counts as well.
bool HoldsWorkingFacilityNear(CForceData* target, CChiikiBuildingData* place)
{
    CCityData* city = place->GetOwningCity();
    if (!IsGameObjectValid(city))
        return false;
    CCityList cities;
    // The place's own city is compared separately in both loops, so the result does not depend on
    // whether the list of neighbours includes it.
    city->GetNeighbourCities(cities);
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* own = GetCityByIndex(i);
        if (IsGameObjectValid(own) && !own->IsVacant() && MainOf(own->GetForce()) == target
            && (own == city || cities.Contains(own)))
            return true;
    }
    for (int i = 0; i < kBuildingCount; ++i) {
        CBuildingData* facility = GetBuildingByIndex(i);
        if (!IsGameObjectValid(facility) || MainOf(facility->GetForce()) != target)
            continue;
        if (facility->IsVacant() || facility->IsUnderConstruction() || facility->IsCityFacility())
            continue;
        CCityData* owning = facility->GetOwningCity();
        if (owning == city || (owning && cities.Contains(owning)))
            return true;
    }
    return false;
}

// The target's city nearest to the place (the first of equals in table
// order).
CCityData* FindNearestCityOf(CForceData* target, CChiikiBuildingData* place)
{
    CCityData* nearest = nullptr;
    // This value means nothing until a city has been found; the test for a missing nearest city
    // lets the first one in whatever its distance.
    int best = 0;
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (!IsGameObjectValid(city) || MainOf(city->GetForce()) != target)
            continue;
        const int distance = GetMapDistance(city->GetMapPosition(), place->GetMapPosition());
        if (!nearest || distance < best) {
            nearest = city;
            best = distance;
        }
    }
    return nearest;
}

// A field unit (neither garrison nor agent) of another force that holds the
// target in low regard (friendship grade below 2) stands in the city's
// region or in that of a city around it.
bool IsHostileUnitAround(CForceData* target, CCityData* city)
{
    CCityList around;
    city->GetAroundCities(around);
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || unit->IsGarrison() || unit->IsAgent())
            continue;
        CForceData* force = MainOf(unit->GetForce());
        // The grade is the one the unit's force holds toward the target, not the reverse. Units
        // without a force and the target's own units are passed over.
        if (!force || force == target || force->GetFriendshipGrade(target) >= 2)
            continue;
        CChiikiBuildingData* local = unit->GetLocalChiikiBuilding();
        // A unit may stand in no facility's region, and then it counts as being nowhere near.
        CCityData* at = local ? local->GetOwningCity() : nullptr;
        if (at && (at == city || around.Contains(at)))
            return true;
    }
    return false;
}

int ProvisionsOverAllCorps(CForceData* target)
{
    int sum = 0;
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* corps = GetForceByIndex(i); IsGameObjectValid(corps) && MainOf(corps) == target)
            sum += corps->GetProvisions();
    return sum;
}

GaikouSceneRunner& SceneRunner()
{
    // The runner is built on first use, so start-up code can set one whatever the order in which
    // other statics are built. While it is empty, RunGaikouScene uses the normal dialog.
    static GaikouSceneRunner runner;
    return runner;
}

} // namespace

void SetGaikouSceneRunner(GaikouSceneRunner runner)
{
    SceneRunner() = std::move(runner);
}

GaikouParams RunGaikouScene(const GaikouParams& params)
{
    if (SceneRunner())
        return SceneRunner()(params);
    return RunGaikouDlg(params);
}

// --- the rules ---------------------------------------------------------------

int GetZouteiChance(CPersonData* envoy, CForceData* target, const CSupplyAmounts& gift)
{
    // One kind of goods counts, in the order item, provisions, funds. An item of worth 10, 40000
    // provisions and 4000 funds are each valued at 20.
    int value = 0;
    if (auto* item = DowncastGameObject<CItemData>(gift.GetItem()); IsGameObjectValid(item))
        value = 2 * item->GetWorth();
    else if (gift.GetProvisions() > 0)
        value = gift.GetProvisions() / 2000;
    else if (gift.GetFunds() > 0)
        value = gift.GetFunds() / 200;
    const int friendship = FriendshipOf(ForceOfPerson(envoy), MainOf(target));
    // Friendship helps from 61 upward, one point for each step. A gift valued at 20, a friendship
    // of 70 and a politics effect of 80 give 20 + 10 + 8 = 38.
    return value + std::max(0, friendship - 60) + AbilityToEffect(Politics(envoy)) / 10;
}

int DecideZoutei(CPersonData* envoy, CForceData* target, const CSupplyAmounts& gift, int roll)
{
    // When the target is the player's force the dialog decides and the roll is ignored; any answer
    // other than 1 is a refusal.
    if (IsPlayers(target))
        return GetCommandAnswers().RunHanteiZouteiDlg(envoy, target, gift) == 1 ? 1 : 0;
    return roll < GetZouteiChance(envoy, target, gift) ? 1 : 0;
}

bool IsRequestFeasible(CPersonData* envoy, CForceData* target, CChiikiBuildingData* place)
{
    CForceData* own = ForceOfPerson(envoy);
    target = MainOf(target);
    if (!own || !target || !IsGameObjectValid(place))
        return false;
    // Two members of a coalition can't make this pact, nor can a member and the force that the
    // coalition is directed against, whichever of the two is asking.
    const bool ownIn = own->IsCoalitionMember() || own->IsCoalitionLeader();
    const bool targetIn = target->IsCoalitionMember() || target->IsCoalitionLeader();
    if ((ownIn && targetIn) || (ownIn && target->IsCoalitionTarget()) || (targetIn && own->IsCoalitionTarget()))
        return false;
    // A target that is still bound by an earlier link can't take on another.
    if (target->GetLinkTerm() > 0)
        return false;
    CForceData* placeForce = MainOf(place->GetForce());
    // The target must not be the force that the place's owner is itself linked to.
    if (placeForce && target == MainOf(placeForce->GetLinkedForce()))
        return false;
    if (!HoldsWorkingFacilityNear(target, place))
        return false;
    CCityData* nearest = FindNearestCityOf(target, place);
    // The nearest city needs at least 10000 troops and no hostile field unit around it. A target
    // without any city fails here too.
    if (!nearest || nearest->GetTroops() <= 9999 || IsHostileUnitAround(target, nearest))
        return false;
    return ProvisionsOverAllCorps(target) >= 1000;
}

int GetYouseiWillingness(CPersonData* envoy, CForceData* target, CChiikiBuildingData* place)
{
    if (!IsRequestFeasible(envoy, target, place))
        return 0;
    CForceData* own = ForceOfPerson(envoy);
    target = MainOf(target);
    // While the envoy's force holds captives of the target there is no free consent;
    // GetYouseiPersonDemandChance takes over and one of them is asked for.
    if (CountCaptivesHeld(own, target) > 0)
        return 0;
    CForceData* placeForce = MainOf(place->GetForce());
    // A target on terms of grade 2 or better with the owner of the place won't act against it for
    // nothing.
    if (placeForce && target->GetFriendshipGrade(placeForce) > 1)
        return 0;
    if (own->GetFriendshipGrade(target) != 4)
        return 0;
    // Friendship and politics count alike: 85 and 60 give 85 + 60 - 80 = 65. Grade 4, the one
    // grade let through above, is tested from the envoy's side.
    return own->GetFriendship(target) + Politics(envoy) - 80;
}

int GetYouseiPersonDemandChance(CPersonData* envoy, CForceData* target, CChiikiBuildingData* place)
{
    CForceData* own = ForceOfPerson(envoy);
    target = MainOf(target);
    if (CountCaptivesHeld(own, target) == 0)
        return 0;
    CPersonData* ruler = RulerOf(target);
    // This test stands before the one for feasibility, so a ruler with a value below 6 asks for
    // his officer even when the request could not be met otherwise.
    if (ruler && ruler->GetParam(93) < 6)
        return 100;
    if (!IsRequestFeasible(envoy, target, place))
        return 0;
    // The sum is not capped: politics 70 and friendship 45 give 115, which no roll below 100 can
    // miss.
    return Politics(envoy) + FriendshipOf(own, target);
}

AnswerCondition GetYouseiGoodsDemand(CPersonData* envoy, CForceData* target, CChiikiBuildingData* place)
{
    AnswerCondition demand;
    CForceData* own = ForceOfPerson(envoy);
    target = MainOf(target);
    CPersonData* ruler = RulerOf(target);
    if (!own || !ruler)
        return demand;
    // A ruler with a value of 5 or less skips both tests and names a price anyway. For the others
    // the request must be feasible and the grade at least 3; failing that, the demand goes back
    // without a kind set.
    if (ruler->GetParam(93) > 5
        && (!IsRequestFeasible(envoy, target, place) || own->GetFriendshipGrade(target) < 3))
        return demand;
    // Each point of friendship or politics takes 10 off the price: friendship 60 and politics 80
    // give (300 - 140) * 10 = 1600.
    const int amount = (300 - own->GetFriendship(target) - Politics(envoy)) * 10;
    CForceData* corps = CorpsOfPerson(envoy);
    // Funds are demanded when the envoy's corps holds more than the amount; with exactly that
    // amount or less, the demand turns to an item, and to nothing when there is none to hand over.
    if (corps && amount < corps->GetFunds()) {
        demand.kind = AnswerCondition::kFunds;
        demand.amount = amount;
    } else if (CItemData* item = LeastValuableHandOver(own)) {
        demand.kind = AnswerCondition::kItem;
        demand.item = item;
    }
    return demand;
}

AnswerCondition DecideYouseiAnswer(CPersonData* envoy, CForceData* target, CChiikiBuildingData* place, int roll)
{
    AnswerCondition answer;
    // The same roll serves both tests without overlap: free consent needs that no captives are
    // held, the demand for an officer needs that some are, so at most one of the two chances is
    // above zero.
    if (roll < GetYouseiWillingness(envoy, target, place)) {
        answer.kind = AnswerCondition::kNone;
        return answer;
    }
    if (roll < GetYouseiPersonDemandChance(envoy, target, place)) {
        CPersonList captives;
        // The list can't be empty here, since the chance just passed is 0 when no captives are
        // held.
        CountCaptivesHeld(ForceOfPerson(envoy), MainOf(target), &captives);
        answer.kind = AnswerCondition::kOfficer;
        answer.officer = MostValuable(captives);
        return answer;
    }
    return GetYouseiGoodsDemand(envoy, target, place);
}

bool AcceptsYouseiDemand(
    CPersonData* envoy, CForceData* target, CChiikiBuildingData* place, const AnswerCondition& demand, int roll)
{
    CForceData* own = ForceOfPerson(envoy);
    target = MainOf(target);
    switch (demand.kind) {
    case AnswerCondition::kOfficer:
        // A captive of the target is given up without weighing anything.
        return true;
    case AnswerCondition::kFunds: {
        CPersonData* ruler = RulerOf(target);
        const int p93 = ruler ? ruler->GetParam(93) : 0;
        // With a base prestige of 600, politics 80, friendship 60 and a ruler's value of 10, the
        // bound is 1200 - 1400 + 4000 = 3800. A demand of 3800 still passes if the corps can spare
        // it.
        const int bound = 2 * (target ? target->GetBasePrestige() : 0)
            - (Politics(envoy) + FriendshipOf(own, target)) * p93 + 4000;
        return bound >= demand.amount && CanSpareFunds(CorpsOfPerson(envoy), demand.amount);
    }
    case AnswerCondition::kItem:
        // An item is not paid when the roll would have won free consent. Its worth must lie below
        // half the friendship beyond 40: at a friendship of 80 the limit is 20, so 19 passes.
        return IsGameObjectValid(demand.item) && roll >= GetYouseiWillingness(envoy, target, place)
            && demand.item->GetWorth() < (FriendshipOf(own, target) - 40) / 2;
    // An answer without a price also lands here as false, so callers have to deal with free
    // consent before asking.
    default:
        return false;
    }
}

int GetHenkanWorth(CPersonData* envoy, CForceData* target, CPersonData* captive)
{
    if (!IsGameObjectValid(captive))
        return 500;
    const int h = captive->GetHighestAbility();
    int s = 0;
    bool skipped = false;
    for (int i = 0; i < 4; ++i) {
        const int a = captive->GetAbility(i);
        // The highest ability is skipped once, so that a second one of the same height still
        // counts: 90, 90, 50 and 40 give h = 90 and s = 90.
        if (!skipped && a == h) {
            skipped = true;
            continue;
        }
        s = std::max(s, a);
    }
    const int a = (h + s) / 2;
    const int friendship = FriendshipOf(ForceOfPerson(envoy), MainOf(target));
    // Abilities of 90 and 70 average 80, which gives 80 * 80 / 4 = 1600; politics and friendship
    // of 120 together take off 960 and leave 640. The price does not fall below 500, the figure
    // also used for an invalid captive.
    return std::max(500, a * a / 4 - (Politics(envoy) + friendship) * 8);
}

AnswerCondition DecideHenkanAnswer(CPersonData* envoy, CForceData* target, CPersonData* captive)
{
    AnswerCondition answer;
    CForceData* own = ForceOfPerson(envoy);
    target = MainOf(target);
    if (!own || !target)
        return answer;
    CPersonList captives;
    const int held = CountCaptivesHeld(own, target, &captives);
    // A captive is given back for nothing when the envoy's force has nobody to exchange and the
    // grade is 4. If it does hold captives, one of them is asked for even at that grade.
    if (held == 0 && own->GetFriendshipGrade(target) == 4) {
        answer.kind = AnswerCondition::kNone;
        return answer;
    }
    if (held > 0) {
        answer.kind = AnswerCondition::kOfficer;
        answer.officer = MostValuable(captives);
        return answer;
    }
    const int worth = GetHenkanWorth(envoy, target, captive);
    CForceData* corps = CorpsOfPerson(envoy);
    // The price follows the same rule as for a request: funds when the corps holds more than the
    // worth, otherwise an item.
    if (corps && worth < corps->GetFunds()) {
        answer.kind = AnswerCondition::kFunds;
        answer.amount = worth;
    } else if (CItemData* item = LeastValuableHandOver(own)) {
        answer.kind = AnswerCondition::kItem;
        answer.item = item;
    }
    return answer;
}

bool AcceptsHenkanDemand(CPersonData* envoy, CForceData* target, CPersonData* captive, const AnswerCondition& demand)
{
    const int worth = GetHenkanWorth(envoy, target, captive);
    switch (demand.kind) {
    case AnswerCondition::kOfficer:
        return true;
    case AnswerCondition::kFunds:
        // A demand made by DecideHenkanAnswer equals the worth, so for it the corps's spare funds
        // decide; the first test matters for amounts chosen in the player's dialog.
        return demand.amount <= worth && CanSpareFunds(CorpsOfPerson(envoy), demand.amount);
    case AnswerCondition::kItem:
        // A worth of 2000 allows an item below 20, and the lowest worth of 500 one below 5. Beyond
        // 2900 the limit stays at 29, so an item worth 29 or more is not given for any captive.
        return IsGameObjectValid(demand.item) && demand.item->GetWorth() < std::min(29, worth / 100);
    default:
        return false;
    }
}

bool IsHenkanAcceptable(CPersonData* envoy, CForceData* target, CPersonData* captive)
{
    // Both sides are played by the computer's rules. No roll enters, so the result stands as long
    // as friendship, funds, items and captives don't change.
    const AnswerCondition answer = DecideHenkanAnswer(envoy, target, captive);
    return answer.kind == AnswerCondition::kNone || AcceptsHenkanDemand(envoy, target, captive, answer);
}

int GetKankokuChance(CPersonData* envoy, CForceData* target)
{
    CForceData* own = ForceOfPerson(envoy);
    target = MainOf(target);
    if (!own || !target || NeverSurrenders(RulerOf(target)) || !own->IsNeighbourOf(target))
        return 0;
    // The floor of 20000 rules out a division by zero and keeps a tiny army from giving a huge
    // ratio: 100000 against 3000 counts as 5. The division drops the remainder, so 99999 gives 4
    // and fails the next test.
    const int ratio
        = (own->GetTotalTroops() + own->GetTotalWounded()) / std::max(20000, target->GetTotalTroops() + target->GetTotalWounded());
    if (ratio <= 4)
        return 0;
    // The clamp holds the prestige part of the sum between -25 and 25.
    const int pa = std::clamp(own->GetPrestige(), 0, 1000);
    const int pt = std::clamp(target->GetPrestige(), 0, 1000);
    const int n = target->CountCities();
    CPersonData* ruler = RulerOf(target);
    const int a = ruler ? ruler->GetParam(94) : 0;
    // A ratio of 10, prestige of 800 against 400, one city and a ruler's value of 6 give 10 + 10 -
    // 10 - 0 + 10 = 20; a politics effect of 90 turns that into 20 * 90 / 60 = 30. The ruler's
    // value begins to count against the chance above 8. A negative result is possible and no roll
    // passes it.
    return (ratio + (pa - pt) / 40 - 10 * n - std::max(0, 5 * a - 40) + 10) * AbilityToEffect(Politics(envoy)) / 60;
}

int GetDemandOpinion(int command, CPersonData* envoy, CForceData* replying, const AnswerCondition& demand)
{
    if (IsPlayers(ForceOfPerson(envoy)))
        return 7321;
    // The envoy stands in his agent at the meeting; its order keeps the
    // terms and the roll.
    CUnitData* agent = IsGameObjectValid(envoy) ? envoy->GetUnitData() : nullptr;
    // Commands other than 34 and 35 leave this false and so get the opinion against accepting.
    bool accepts = false;
    if (command == 34) {
        const CYouseiExec::Terms terms = CYouseiExec::TermsOf(agent);
        accepts = AcceptsYouseiDemand(envoy, replying, terms.place, demand, terms.roll);
    } else if (command == 35) {
        accepts = AcceptsHenkanDemand(envoy, replying, CHenkanExec::TermsOf(agent).captive, demand);
    }
    return accepts ? 7333 : 7337;
}

// --- the diplomacy level -----------------------------------------------------

CGaikouExec::CGaikouExec(CTask* parent, int command, CPersonData* envoy, CForceData* target)
    : CPersonCommandExec(parent, command, envoy)
    , m_target(MainOf(target))
{
}

// Serves the arrival: the target is read from the agent's standing order, so each MakeOrder has to
// store the target force as the order's object.
CGaikouExec::CGaikouExec(CTask* parent, int command, CUnitData* agent, int kind)
    : CPersonCommandExec(parent, command, agent, kind)
    , m_target(MainOf(StandingOrderOf(agent).GetObjectForce()))
{
}

int CGaikouExec::CanRun()
{
    if (!CPersonCommandExec::CanRun())
        return 0;
    CForceData* corps = GetExecutingCorps();
    // The announcements and the scene texts name the envoy's ruler, so a corps without one can't
    // send him.
    return corps && RulerOf(corps) ? 1 : 0;
}

int CGaikouExec::OtherForceTest()
{
    // The base version is called by its qualified name on purpose. The commands' own CanRun call
    // this test, so a virtual call would come back here without end.
    if (!CGaikouExec::CanRun() || !m_target)
        return 0;
    return m_target != MainOf(GetExecutingForce()) ? 1 : 0;
}

CGameData* CGaikouExec::GetSeedRecord() const
{
    return m_target;
}

// ApplyEffect draws the errand's roll from this same seed, which ties the forecast to the later
// outcome. A command that overrides it or GetSeedRecord changes both together.
int CGaikouExec::GetForecastSeed()
{
    return static_cast<int>(CommandRollCode(true, GetSeedRecord(), GetExecutingPerson(), nullptr));
}

COrderRecord CGaikouExec::MakeOrder(int roll) const
{
    return COrderRecord(GetCommand(), m_target ? m_target->GetIdWord() : kNoTargetId, kNoTargetId, roll);
}

void CGaikouExec::ApplyEffect()
{
    MarkAndSound();
    CPersonData* envoy = GetExecutingPerson();
    CChiikiBuildingData* base = m_target ? m_target->GetRulerBase() : nullptr;
    // Goods are taken further down, after this test, so an errand without a place to go to costs
    // the corps nothing.
    if (!envoy || !IsGameObjectValid(base))
        return;
    Announce(Announcement());
    TakeGoods();
    // The roll is drawn at departure and travels in the order; the meeting reads it back instead
    // of drawing again, so nothing that happens on the way changes it.
    const int roll = GameRnd(100, 0, static_cast<std::uint32_t>(GetForecastSeed()));
    SendAgent(GetPersons(), MakeOrder(roll), base);
}

int CGaikouExec::StoredRoll() const
{
    const COrderRecord order = StandingOrderOf(GetActingObject());
    // Without a valid agent the roll is 100, which fails against any chance up to 100.
    return IsGameObjectValid(GetActingObject()) ? order.GetRoll() : 100;
}

int CGaikouExec::ForecastFor(int chance, int failure, int success, bool show)
{
    // A human answer can't be forecast, so the strategist says so and the result is 0.
    if (IsPlayers(m_target))
        return SayForecast(7321, 0, show);
    const int result = ForecastFromChance(chance, GetForecastAccuracy(), static_cast<std::uint32_t>(GetForecastSeed()));
    return SayForecast(result == 3 ? failure : success, result, show);
}

int CGaikouExec::SayForecast(int message, int result, bool show)
{
    CPersonData* strategist = GetExecutingStrategist();
    // The result is returned whether or not anything is said, so a caller that wants just the
    // number passes false for show.
    if (show && strategist) {
        GetDisplayRequests().ShowOfficerMessage(
            DisplayText(message, {strategist, GetExecutingCorpsLeader(), m_target}), strategist, 170, 0, 0);
    }
    return result;
}

void CGaikouExec::Perform()
{
    CPersonData* envoy = GetExecutingPerson();
    CForceData* own = MainOf(GetExecutingForce());
    if (envoy && own && m_target) {
        if (IsPlayers(own)) {
            if (CChiikiBuildingData* base = m_target->GetRulerBase(); IsGameObjectValid(base))
                GetDisplayRequests().CenterMapOnSquare(base->GetSquare(), 1);
        }
        // The scene is played when the player's force is on either side; between two computer
        // forces the same decisions are taken without it.
        const bool staged = IsPlayers(own) || IsPlayers(m_target);
        // When the matter is already settled the narration of the arrival is left out, and Meet
        // tells the player so itself.
        if (staged && !IsAlreadySettled()) {
            if (IsPlayers(m_target))
                Narrate(6351, {RulerOf(m_target), RulerOf(own)}, 2);
            else
                Narrate(7112, {RulerOf(own), envoy, RulerOf(m_target)}, 2);
        }
        Meet(staged);
    }
    // The agent is dissolved whatever the outcome, even when a party was missing and no meeting
    // took place. Goods not delivered by then have to be returned inside Meet.
    if (CUnitData* agent = GetActingObject(); IsGameObjectValid(agent))
        agent->ScatterMembers(nullptr);
}

GaikouParams CGaikouExec::SceneParams(int kind, int third, int advice) const
{
    CPersonData* envoy = GetExecutingPerson();
    CForceData* own = MainOf(GetExecutingForce());
    CPersonData* host = RulerOf(m_target);
    GaikouParams params;
    params.kind = kind;
    params.host = m_target;
    params.envoy = envoy;
    params.messages[0] = {Compose(6352, {envoy, host, RulerOf(own)}), envoy};
    params.messages[1] = {Compose(6361, {host, envoy, m_target, own}), host};
    // Commands 34 and 35 override ThirdText and ignore the number, which is why they pass 0 for
    // it.
    params.messages[2] = {ComposeDisplayText(ThirdText(third)), envoy};
    // A target without a strategist leaves the fourth message unset. The decisions, replies and
    // closing words are added by each Meet.
    if (CPersonData* strategist = StrategistOf(m_target))
        params.messages[3] = {Compose(advice, {strategist, host, envoy}), strategist};
    return params;
}

DisplayText CGaikouExec::ThirdText(int message) const
{
    CPersonData* envoy = GetExecutingPerson();
    return DisplayText(message, {envoy, RulerOf(m_target), RulerOf(MainOf(GetExecutingForce()))});
}

void CGaikouExec::Refused(int narration, std::initializer_list<CGameData*> records, bool shown, int loss)
{
    if (shown)
        Narrate(narration, records, 9);
    // The loss is given as a positive number and applied whether or not the refusal is shown, so
    // meetings between computer forces cool relations as well.
    if (CForceData* own = MainOf(GetExecutingForce()))
        own->ChangeFriendship(m_target, -loss, true);
}

// --- 33 贈與 ------------------------------------------------------------------

CZouteiExec::CZouteiExec(CTask* parent, CPersonData* envoy, CForceData* target, const CSupplyAmounts& gift)
    : CGaikouExec(parent, 33, envoy, target)
{
    m_terms = Terms {gift, 0};
}

CZouteiExec::CZouteiExec(CTask* parent, CUnitData* agent, int kind)
    : CGaikouExec(parent, 33, agent, kind)
{
    // The goods travel in the order's supply word.
    const COrderRecord order = StandingOrderOf(agent);
    // This undoes MakeOrder: the order's one kind of supply becomes a gift with that kind filled
    // in, and an order without goods leaves the gift empty. A new kind of goods needs both places
    // changed.
    CSupplyAmounts gift;
    switch (order.GetSupplyKind()) {
    case kSupplyFunds:
        gift.Set(order.GetSupplyAmount(), 0, 0, nullptr);
        break;
    case kSupplyProvisions:
        gift.Set(0, order.GetSupplyAmount(), 0, nullptr);
        break;
    case kSupplyItem:
        gift.Set(0, 0, 0, order.GetSuppliedItem());
        break;
    default:
        break;
    }
    m_terms = Terms {gift, 0};
}

int CZouteiExec::CanRun()
{
    // An envoy goes with something to give. The order carries one supply
    // word, so a gift of several kinds of goods never leaves.
    const CSupplyAmounts& gift = GetTerms().gift;
    return OtherForceTest() && !gift.IsEmpty() && CountGoodsKinds(gift) <= 1 ? 1 : 0;
}

DisplayText CZouteiExec::Announcement() const
{
    CPersonData* envoy = GetExecutingPerson();
    return DisplayText(5741, {envoy, GetExecutingRuler(), RulerOf(m_target), m_target});
}

void CZouteiExec::TakeGoods()
{
    const CSupplyAmounts& gift = GetTerms().gift;
    CForceData* corps = GetExecutingCorps();
    if (!corps)
        return;
    if (gift.GetFunds() > 0)
        corps->SubFunds(gift.GetFunds());
    if (gift.GetProvisions() > 0)
        corps->SubProvisions(gift.GetProvisions());
    // An item goes into the envoy's own hands for the journey, while funds and provisions leave
    // the corps here and exist just as an amount in the order.
    if (auto* item = DowncastGameObject<CItemData>(gift.GetItem()); IsGameObjectValid(item))
        item->GiveTo(GetExecutingPerson(), TRUE);
}

COrderRecord CZouteiExec::MakeOrder(int roll) const
{
    CZouteiOrderRecord order(m_target, roll);
    const CSupplyAmounts& gift = GetTerms().gift;
    // One kind is written, with funds before provisions before the item. CanRun has turned away
    // mixed gifts, so nothing taken from the corps is lost at this step.
    if (gift.GetFunds() > 0)
        order.SetSuppliedFunds(gift.GetFunds());
    else if (gift.GetProvisions() > 0)
        order.SetSuppliedProvisions(gift.GetProvisions());
    else
        order.SetSuppliedItem(gift.GetItem());
    return order;
}

int CZouteiExec::GetSuccessChance()
{
    return GetZouteiChance(GetExecutingPerson(), m_target, GetTerms().gift);
}

int CZouteiExec::Forecast(bool show)
{
    return ForecastFor(GetSuccessChance(), 7357, 7353, show);
}

void CZouteiExec::Meet(bool staged)
{
    CPersonData* envoy = GetExecutingPerson();
    CForceData* own = MainOf(GetExecutingForce());
    const CSupplyAmounts gift = GetTerms().gift;
    const int roll = StoredRoll();
    const int chance = GetZouteiChance(envoy, m_target, gift);
    int decision = 0;
    if (staged) {
        // The advice of the target's strategist follows the same comparison that the computer's
        // decision uses, so a player who is offered the gift hears how the rule would have
        // answered.
        GaikouParams params = SceneParams(0, 6559, roll < chance ? 7361 : 7365);
        CPersonData* host = RulerOf(m_target);
        CForceData* target = m_target;
        // The values are captured by copy, so the scene can call the decision at any moment
        // without relying on the terms held by the command.
        params.decide = [=] { return DecideZoutei(envoy, target, gift, roll); };
        params.replyText = [=](int d) { return Compose(d == 1 ? 6568 : 6581, {host, envoy, target, own}); };
        params.closingText = [=](int d, int) {
            return d == 1 ? Compose(6376, {envoy, host, RulerOf(own)}) : Compose(6398, {envoy, host});
        };
        decision = RunGaikouScene(params).decision;
    } else {
        decision = DecideZoutei(envoy, m_target, gift, roll);
    }
    m_terms.accepted = decision == 1 ? 1 : 0;
    if (decision == 1)
        Accept(staged);
    else
        Refuse(staged);
}

void CZouteiExec::Accept(bool shown)
{
    CPersonData* envoy = GetExecutingPerson();
    CForceData* own = MainOf(GetExecutingForce());
    const CSupplyAmounts& gift = GetTerms().gift;
    if (shown)
        Narrate(6594, {own, m_target}, 8);
    if (gift.GetFunds() > 0) {
        ReportForceFundsGain(envoy, m_target, gift.GetFunds(), 5);
        m_target->AddFunds(gift.GetFunds());
    } else if (gift.GetProvisions() > 0) {
        ReportForceProvisionsGain(envoy, m_target, gift.GetProvisions(), 5);
        m_target->AddProvisions(gift.GetProvisions());
    } else {
        GiveItem(envoy, m_target, DowncastGameObject<CItemData>(gift.GetItem()), IsPlayers(own) || IsPlayers(m_target));
    }
    const int friendship = own->GetFriendship(m_target);
    // Friendship is lifted to 60 but by no less than 20: 30 rises by 30, 55 by 20 to 75. From 40
    // upward the gain is a plain 20.
    own->ChangeFriendship(m_target, std::max(60 - friendship, 20), shown);
    if (CUnitData* agent = GetActingObject(); IsGameObjectValid(agent)) {
        COrderRecord order;
        agent->GetOrderRecord(order, TRUE);
        order.SetSecondId(0);
        agent->SetOrderRecord(order);
    }
    envoy->TryRaiseAbility(kAbilityPolitics, false);
}

void CZouteiExec::Refuse(bool shown)
{
    CForceData* own = MainOf(GetExecutingForce());
    // The loss of friendship applies first; the goods are then handed back, which has to happen
    // before Perform scatters the agent.
    Refused(6595, {own, m_target}, shown, 5);
    // The meeting ends by scattering the agent, which delivers nothing: the
    // goods go back to the envoy's corps, the item to its ruler.
    const CSupplyAmounts& gift = GetTerms().gift;
    CForceData* corps = GetExecutingCorps();
    if (!corps)
        return;
    if (gift.GetFunds() > 0)
        corps->AddFunds(gift.GetFunds());
    if (gift.GetProvisions() > 0)
        corps->AddProvisions(gift.GetProvisions());
    auto* item = DowncastGameObject<CItemData>(gift.GetItem());
    if (CPersonData* ruler = RulerOf(corps); ruler && IsGameObjectValid(item))
        item->GiveTo(ruler, TRUE);
}

// --- the counter-demands (34, 35) ---------------------------------------------

namespace {

// What both counter-demand commands share once the answer and the decision
// are known: the demanded captive back home, funds and an item handed
// over.
void SettleDemand(const AnswerCondition& demand, CPersonData* envoy, CForceData* target, bool shown, int sound)
{
    CForceData* corps = CorpsOfPerson(envoy);
    // Answers without a price fall through to the default and move nothing, so this can be called
    // after any acceptance. Funds come from the envoy's corps, not from his main force.
    switch (demand.kind) {
    case AnswerCondition::kOfficer:
        if (IsGameObjectValid(demand.officer)) {
            demand.officer->ReturnToForce(nullptr);
            if (shown)
                Narrate(6375, {demand.officer}, sound);
        }
        break;
    case AnswerCondition::kFunds:
        MoveFunds(corps, target, demand.amount, envoy);
        break;
    case AnswerCondition::kItem:
        GiveItem(envoy, target, demand.item, shown);
        break;
    default:
        break;
    }
}

bool DemandAccepted(const AnswerCondition& demand, int decision2)
{
    // Free consent counts as accepted whatever the second decision says. The range test relies on
    // officer, funds and item standing next to each other in the enumeration.
    return demand.kind == AnswerCondition::kNone
        || (demand.kind >= AnswerCondition::kOfficer && demand.kind <= AnswerCondition::kItem && decision2 == 1);
}

// The envoy's closing words of 34 and 35: agreed, no deal, or his side's
// decision on the demand.
CString DemandClosing(const AnswerCondition& demand, int decision2, CPersonData* envoy, CPersonData* host,
    CPersonData* envoyRuler)
{
    if (demand.kind == AnswerCondition::kNone)
        return Compose(6376, {envoy, host, envoyRuler});
    if (demand.kind == AnswerCondition::kNoAnswer)
        return Compose(6398, {envoy, host});
    return Compose(decision2 == 1 ? 6385 : 6394, {envoy, host});
}

// A two-decision meeting (34, 35): the receiving side's answer and, on a
// counter-demand, the envoy's side's decision, staged through the scene
// with the given texts when shown. Answers decision 2 (1 when there was
// nothing to decide on).
int RunDemandMeeting(bool staged, GaikouParams params, const std::function<int()>& answer,
    const std::function<int()>& decide, const AnswerCondition& demand, CPersonData* envoy, CForceData* own)
{
    if (!staged) {
        // The answer has to run first, because it stores the demand that the second decision
        // reads. A plain refusal returns 1 here as well, and DemandAccepted turns it down by its
        // kind.
        const int kind = answer();
        return kind >= AnswerCondition::kOfficer && kind <= AnswerCondition::kItem ? decide() : 1;
    }
    CPersonData* host = RulerOf(params.host);
    params.decide = answer;
    params.decide2 = decide;
    // The demand is captured by reference on purpose: it is filled in when the scene calls the
    // answer, after this function was entered. A copy taken here would still hold the state from
    // before the meeting.
    params.closingText
        = [&demand, envoy, host, own](int, int d2) { return DemandClosing(demand, d2, envoy, host, RulerOf(own)); };
    return RunGaikouScene(params).decision2;
}

} // namespace

// --- 34 請求 ------------------------------------------------------------------

CYouseiExec::Terms CYouseiExec::TermsOf(CUnitData* agent)
{
    Terms terms;
    const COrderRecord order = StandingOrderOf(agent);
    // The order's words mean different things for each command, so they are read as a place and a
    // roll for code 34 alone. Otherwise the terms stay at their defaults and CanRun rejects the
    // missing place.
    if (order.GetCode() == 34) {
        terms.place = order.GetSecondFacility();
        terms.roll = order.GetRoll();
    }
    return terms;
}

CYouseiExec::CYouseiExec(CTask* parent, CPersonData* envoy, CForceData* target, CChiikiBuildingData* place)
    : CGaikouExec(parent, 34, envoy, target)
{
    m_terms.place = place;
}

CYouseiExec::CYouseiExec(CTask* parent, CUnitData* agent, int kind)
    : CGaikouExec(parent, 34, agent, kind)
{
    m_terms = TermsOf(agent);
}

int CYouseiExec::CanRun()
{
    CChiikiBuildingData* place = GetTerms().place;
    CForceData* own = MainOf(GetExecutingForce());
    if (!OtherForceTest() || !IsGameObjectValid(place))
        return 0;
    // The request must concern a third party's place, neither the envoy's own nor the target's.
    if (own->IsOwnerOf(place) || m_target->IsOwnerOf(place))
        return 0;
    const bool ownIn = own->IsInCoalition();
    const bool targetIn = m_target->IsInCoalition();
    if ((ownIn && m_target->IsCoalitionTarget()) || (targetIn && own->IsCoalitionTarget()))
        return 0;
    CForceData* placeForce = MainOf(place->GetForce());
    if (!placeForce)
        return 0;
    // The conjunction binds before the choice: the command is barred when the place's force is in
    // the coalition and one of the two parties is too, and allowed otherwise.
    return placeForce->IsInCoalition() && (ownIn || targetIn) ? 0 : 1;
}

int CYouseiExec::GetForecastSeed()
{
    CChiikiBuildingData* place = GetTerms().place;
    CForceData* placeForce = IsGameObjectValid(place) ? MainOf(place->GetForce()) : nullptr;
    // The force that holds the place enters the seed, so requests aimed at different forces can
    // come out differently for the same envoy and target.
    return static_cast<int>(CommandRollCode(true, m_target, placeForce, GetExecutingPerson()));
}

DisplayText CYouseiExec::Announcement() const
{
    return DisplayText(
        5735, {GetExecutingPerson(), GetExecutingRuler(), RulerOf(m_target), m_target, GetTerms().place});
}

COrderRecord CYouseiExec::MakeOrder(int roll) const
{
    return CYouseiOrderRecord(m_target, GetTerms().place, roll);
}

DisplayText CYouseiExec::ThirdText(int) const
{
    CChiikiBuildingData* place = GetTerms().place;
    CForceData* placeForce = IsGameObjectValid(place) ? MainOf(place->GetForce()) : nullptr;
    if (placeForce)
        return DisplayText(6402, {GetExecutingPerson(), RulerOf(m_target), placeForce, place});
    return DisplayText(6411, {GetExecutingPerson(), RulerOf(m_target), place});
}

int CYouseiExec::GetSuccessChance()
{
    // This is the chance of free consent. Agreement against an officer, funds or an item is not
    // part of the figure.
    return GetYouseiWillingness(GetExecutingPerson(), m_target, GetTerms().place);
}

int CYouseiExec::Forecast(bool show)
{
    if (IsPlayers(m_target))
        return SayForecast(7321, 0, show);
    CPersonData* envoy = GetExecutingPerson();
    CChiikiBuildingData* place = GetTerms().place;
    const auto seed = static_cast<std::uint32_t>(GetForecastSeed());
    const bool ok = RollPercent(GetYouseiWillingness(envoy, m_target, place), 0, seed);
    const bool demand = !ok
        && (RollPercent(GetYouseiPersonDemandChance(envoy, m_target, place), 0, seed)
            || GetYouseiGoodsDemand(envoy, m_target, place).kind != AnswerCondition::kNoAnswer);
    const bool right = RollPercent(GetForecastAccuracy(), 0, seed);
    const bool half = RollPercent(50, 0, seed);
    int result = 0;
    // The results are 1 for consent, 2 for a counter-demand and 3 for refusal. When the accuracy
    // draw fails, one of the two wrong results is chosen: a true 1 becomes 2 or 3, a true 2
    // becomes 1 or 3, and a true 3 becomes 1 or 2.
    if (right)
        result = ok ? 1 : demand ? 2 : 3;
    else if (ok)
        result = half ? 2 : 3;
    else
        result = half ? 1 : demand ? 3 : 2;
    return SayForecast(result == 1 ? 7341 : result == 2 ? 7325 : 7345, result, show);
}

bool CYouseiExec::IsAlreadySettled() const
{
    CChiikiBuildingData* place = GetTerms().place;
    // Both the partner and the place must match. A link with the same force over another place
    // does not count as settled, and the meeting goes ahead.
    return m_target && place && MainOf(m_target->GetLinkedForce()) == MainOf(GetExecutingForce())
        && m_target->GetLinkTargetId() == place->GetTypedId();
}

void CYouseiExec::Meet(bool staged)
{
    CPersonData* envoy = GetExecutingPerson();
    CForceData* own = MainOf(GetExecutingForce());
    CChiikiBuildingData* place = GetTerms().place;
    if (IsAlreadySettled()) {
        // Already linked against this very place: nothing more to ask.
        if (IsPlayers(own)) {
            GetDisplayRequests().ShowOfficerMessage(DisplayText(7408, {envoy, place, m_target}), envoy, 170, 0, 0);
            GetDisplayRequests().ShowNarration(
                DisplayText(7411, {envoy, GetExecutingBase(), m_target}).WithText(0, GetCommandName(GetCommand())), 2,
                0);
        }
        // Returning here leaves friendship and the link's term as they are; Perform still scatters
        // the agent.
        return;
    }
    const int roll = m_terms.roll;
    CForceData* target = m_target;
    auto answer = [=, this] {
        AnswerCondition demand = IsPlayers(target) ? GetCommandAnswers().RunJoukenYouseiDlg(envoy, target, place)
                                                   : DecideYouseiAnswer(envoy, target, place, roll);
        // The demand is stored in the terms before anything else uses it: the second decision, the
        // reply text and the closing words all read it from there.
        m_terms.demand = demand;
        return demand.kind;
    };
    auto decide = [=, this] {
        const AnswerCondition& demand = GetTerms().demand;
        if (IsPlayers(own))
            return GetCommandAnswers().RunHanteiYouseiDlg(envoy, target, place, demand) == 1 ? 1 : 0;
        return AcceptsYouseiDemand(envoy, target, place, demand, roll) ? 1 : 0;
    };
    GaikouParams params = SceneParams(1, 0, 7329);
    {
        CPersonData* host = RulerOf(m_target);
        params.replyText = [=, this](int kind) {
            const AnswerCondition& demand = GetTerms().demand;
            // The cases follow the kinds of answer: 0 free consent, 1 an officer, 2 funds, 3 an
            // item, and anything else a refusal. Each text gets the records its demand speaks of.
            switch (kind) {
            case 0:
                return Compose(6421, {host, envoy, place, target, own});
            case 1:
                return Compose(6434, {host, envoy, demand.officer, place, target, own});
            case 2:
                return ComposeDisplayText(
                    DisplayText(6447, {host, envoy, place, target, own}).WithNumbers({demand.amount}));
            case 3:
                return Compose(6460, {host, envoy, demand.item, place, target, own});
            default:
                return Compose(6473, {host, envoy, target, own});
            }
        };
    }
    const int decision2 = RunDemandMeeting(staged, params, answer, decide, GetTerms().demand, envoy, own);
    m_terms.accepted = DemandAccepted(GetTerms().demand, decision2) ? 1 : 0;
    if (GetTerms().accepted)
        Accept(staged);
    else
        Refused(6488, {m_target, place}, staged, 5);
}

void CYouseiExec::Accept(bool shown)
{
    CPersonData* envoy = GetExecutingPerson();
    CForceData* own = MainOf(GetExecutingForce());
    CChiikiBuildingData* place = GetTerms().place;
    // A force has a single link, so the old one is ended properly before its fields are
    // overwritten below.
    if (CForceData* linked = ValidOrNull(m_target->GetLinkedForce()))
        m_target->BreakLink(linked, false);
    if (shown) {
        Narrate(6486, {m_target, place}, 8);
        AddChronicleEntryIfPlayer(20, m_target, own, GetPersonIndexOf(RulerOf(m_target)), place->GetId(),
            StateTitleOf(m_target));
        AddChronicleEntryIfPlayer(21, own, m_target, GetPersonIndexOf(RulerOf(own)), place->GetId(), StateTitleOf(own));
    }
    SettleDemand(GetTerms().demand, envoy, m_target, shown, 8);
    const int friendship = own->GetFriendship(m_target);
    // From a friendship of 30 the gain is 10; below that it is lifted to 40, so 25 rises by 15.
    own->ChangeFriendship(m_target, friendship >= 30 ? 10 : 40 - friendship, shown);
    // The partner and the place set here are what IsAlreadySettled compares when another envoy
    // arrives with the same request.
    m_target->SetLinkedForce(own);
    m_target->SetLinkTargetId(place->GetTypedId());
    m_target->SetLinkTerm(kRequestLinkTerm);
    envoy->TryRaiseAbility(kAbilityPolitics, false);
}

// --- 35 交還 ------------------------------------------------------------------

CHenkanExec::Terms CHenkanExec::TermsOf(CUnitData* agent)
{
    Terms terms;
    const COrderRecord order = StandingOrderOf(agent);
    if (order.GetCode() == 35) {
        // The second id holds the captive in this order. PersonOfId gives null for an id of
        // another kind, and CanRun then refuses the errand.
        terms.captive = PersonOfId(order.GetSecondId());
        terms.roll = order.GetRoll();
    }
    return terms;
}

CHenkanExec::CHenkanExec(CTask* parent, CPersonData* envoy, CForceData* target, CPersonData* captive)
    : CGaikouExec(parent, 35, envoy, target)
{
    m_terms.captive = captive;
}

CHenkanExec::CHenkanExec(CTask* parent, CUnitData* agent, int kind)
    : CGaikouExec(parent, 35, agent, kind)
{
    m_terms = TermsOf(agent);
}

int CHenkanExec::CanRun()
{
    CPersonData* captive = GetTerms().captive;
    if (!OtherForceTest() || !IsGameObjectValid(captive) || captive->GetStatus() != kPersonCaptive)
        return 0;
    // The envoy can ask just for people of his own side: the captive's home force has to be the
    // envoy's main force.
    return MainOf(captive->GetHomeForce()) == MainOf(GetExecutingForce()) ? 1 : 0;
}

CGameData* CHenkanExec::GetSeedRecord() const
{
    // Seeding by the captive instead of the target gives separate forecasts and rolls for
    // different captives held by the same force.
    return GetTerms().captive;
}

DisplayText CHenkanExec::Announcement() const
{
    return DisplayText(5729, {GetExecutingPerson(), GetExecutingRuler(), GetTerms().captive, RulerOf(m_target)});
}

COrderRecord CHenkanExec::MakeOrder(int roll) const
{
    return CHenkanOrderRecord(m_target, GetTerms().captive, roll);
}

DisplayText CHenkanExec::ThirdText(int) const
{
    return DisplayText(6489, {GetExecutingPerson(), RulerOf(m_target), GetTerms().captive});
}

int CHenkanExec::Forecast(bool show)
{
    if (IsPlayers(m_target))
        return SayForecast(7321, 0, show);
    CPersonData* envoy = GetExecutingPerson();
    CForceData* own = MainOf(GetExecutingForce());
    const AnswerCondition answer = DecideHenkanAnswer(envoy, m_target, GetTerms().captive);
    const bool demand = CountCaptivesHeld(own, m_target) > 0 || answer.kind == AnswerCondition::kFunds
        || answer.kind == AnswerCondition::kItem;
    const bool right = RollPercent(GetForecastAccuracy(), 0, static_cast<std::uint32_t>(GetForecastSeed()));
    // A failed accuracy draw turns the forecast round: with a demand expected, a good draw gives 1
    // and a bad one 3; with none expected it is the reverse.
    return demand != right ? SayForecast(7349, 3, show) : SayForecast(7325, 1, show);
}

void CHenkanExec::Meet(bool staged)
{
    CPersonData* envoy = GetExecutingPerson();
    CForceData* own = MainOf(GetExecutingForce());
    CPersonData* captive = GetTerms().captive;
    CForceData* target = m_target;
    // No roll is used for this command. The computer's answer follows from captives held,
    // friendship, funds and items, as they stand at the meeting rather than at departure.
    auto answer = [=, this] {
        AnswerCondition demand = IsPlayers(target) ? GetCommandAnswers().RunJoukenHenkanDlg(envoy, target, captive)
                                                   : DecideHenkanAnswer(envoy, target, captive);
        m_terms.demand = demand;
        return demand.kind;
    };
    auto decide = [=, this] {
        const AnswerCondition& demand = GetTerms().demand;
        if (IsPlayers(own))
            return GetCommandAnswers().RunHoryoHenkanDlg(envoy, target, captive, demand) == 1 ? 1 : 0;
        return AcceptsHenkanDemand(envoy, target, captive, demand) ? 1 : 0;
    };
    GaikouParams params = SceneParams(2, 0, 7329);
    {
        CPersonData* host = RulerOf(m_target);
        params.replyText = [=, this](int kind) {
            const AnswerCondition& demand = GetTerms().demand;
            switch (kind) {
            case 0:
                return Compose(6493, {host, envoy, target, own});
            case 1:
                return Compose(6506, {host, envoy, demand.officer, target, own});
            case 2:
                return ComposeDisplayText(
                    DisplayText(6519, {host, envoy, captive, target, own}).WithNumbers({demand.amount}));
            case 3:
                return Compose(6532, {host, envoy, captive, target, own, demand.item});
            default:
                return Compose(6545, {host, envoy, captive, target, own});
            }
        };
    }
    const int decision2 = RunDemandMeeting(staged, params, answer, decide, GetTerms().demand, envoy, own);
    m_terms.accepted = DemandAccepted(GetTerms().demand, decision2) ? 1 : 0;
    if (GetTerms().accepted)
        Accept(staged);
    else
        Refused(6558, {RulerOf(own), captive}, staged, 5);
}

void CHenkanExec::Accept(bool shown)
{
    CPersonData* envoy = GetExecutingPerson();
    CPersonData* captive = GetTerms().captive;
    // The captive comes home first and the price is settled after; by this point the demand has
    // been accepted, so there is no way back between the two.
    captive->ReturnToForce(nullptr);
    if (shown)
        Narrate(6375, {captive}, 8);
    SettleDemand(GetTerms().demand, envoy, m_target, shown, 5);
    if (GetTerms().demand.kind == AnswerCondition::kNone) {
        const int before = m_target->GetBasePrestige();
        m_target->AddBasePrestige(2);
        // The prestige is compared with its value before the gain, so nothing is announced when
        // the addition had no effect.
        if (IsPlayers(m_target) && m_target->GetBasePrestige() > before)
            Narrate(7391, {RulerOf(m_target)}, 170);
    }
    envoy->TryRaiseAbility(kAbilityPolitics, false);
    // The map objects see both persons changed: the captive, and the officer
    // given back in exchange.
    BroadcastToOtherMapObjects(-1, captive, 0);
    if (CPersonData* exchanged = GetTerms().demand.officer; IsGameObjectValid(exchanged))
        BroadcastToOtherMapObjects(-1, exchanged, 0);
}

// --- 36 勸降 ------------------------------------------------------------------

CKankokuExec::CKankokuExec(CTask* parent, CPersonData* envoy, CForceData* target)
    : CGaikouExec(parent, 36, envoy, target)
{
}

CKankokuExec::CKankokuExec(CTask* parent, CUnitData* agent, int kind)
    : CGaikouExec(parent, 36, agent, kind)
{
}

int CKankokuExec::CanRun()
{
    CForceData* own = MainOf(GetExecutingForce());
    if (!OtherForceTest() || m_target->IsForceMarked())
        return 0;
    // Two coalition members and two linked forces can't call on each other to surrender; either
    // bond is enough to bar the command.
    return (own->IsInCoalition() && m_target->IsInCoalition()) || own->IsLinkedWith(m_target) ? 0 : 1;
}

DisplayText CKankokuExec::Announcement() const
{
    return DisplayText(5747, {GetExecutingPerson(), GetExecutingRuler(), RulerOf(m_target), m_target});
}

int CKankokuExec::GetSuccessChance()
{
    return GetKankokuChance(GetExecutingPerson(), m_target);
}

int CKankokuExec::Forecast(bool show)
{
    return ForecastFor(GetSuccessChance(), 7373, 7369, show);
}

void CKankokuExec::Meet(bool staged)
{
    CPersonData* envoy = GetExecutingPerson();
    CForceData* own = MainOf(GetExecutingForce());
    CForceData* target = m_target;
    const int roll = StoredRoll();
    const int chance = GetKankokuChance(envoy, target);
    auto answer = [=] {
        if (IsPlayers(target))
            return GetCommandAnswers().RunHanteiKankokuDlg(envoy, target) == 1 ? 1 : 0;
        return roll < chance ? 1 : 0;
    };
    int decision = 0;
    if (staged) {
        // As with a gift, the strategist's advice uses the comparison the computer would decide
        // by, so it tells a player what the rule would do.
        GaikouParams params = SceneParams(3, 6596, roll < chance ? 7377 : 7381);
        CPersonData* host = RulerOf(target);
        params.decide = answer;
        params.replyText = [=](int d) { return Compose(d == 1 ? 6605 : 6618, {host, envoy, RulerOf(own), target, own}); };
        params.closingText = [=](int d, int) { return Compose(d == 1 ? 6631 : 6635, {envoy, host}); };
        decision = RunGaikouScene(params).decision;
    } else {
        decision = answer();
    }
    m_terms.accepted = decision == 1 ? 1 : 0;
    if (decision == 1) {
        // A surrender is news to every force, not only to the player's.
        Narrate(6640, {own, target}, 8);
        Accept();
    } else {
        const int friendship = own->GetFriendship(target);
        // After a refusal friendship stands at 39 or less: 80 loses 41, while 45 loses the minimum
        // of 10 and falls to 35.
        Refused(6641, {own, target}, staged, std::max(10, friendship - 39));
    }
}

// Absorbs the target force, in an order that matters. Chronicle and narration come first, while
// the ruler and titles can still be read; then the treasury is split and captives are released.
// Officers join or leave before units and places change hands, links and the coalition are settled
// while the target's record still exists, and the records are reset at the very end. A step moved
// behind the takeover or the reset would find the target's holdings already gone.
void CKankokuExec::Accept()
{
    CPersonData* envoy = GetExecutingPerson();
    CForceData* own = MainOf(GetExecutingForce());
    CForceData* corps = GetExecutingCorps();
    CForceData* target = m_target;
    CPersonData* envoyRuler = RulerOf(own);
    CPersonData* targetRuler = RulerOf(target);
    AddChronicleEntryIfPlayer(11, target, own, GetPersonIndexOf(targetRuler), StateTitleOf(target));
    AddChronicleEntryIfPlayer(12, own, target, GetPersonIndexOf(envoyRuler), StateTitleOf(own));
    const int mode = GetCurrentGameMode();
    // The chronicle is shown to a player whose own force has just surrendered, except in the two
    // modes that keep none.
    if (IsPlayers(target) && targetRuler && mode != kTutorialMode && mode != kStoryMode)
        GetRuleDialogs().RunChronologicalDlg(targetRuler);
    const CGameProgress& progress = GetGameProgress();
    ShowListedPictureNarration(
        19, DisplayText(7194, {target}).WithNumbers({progress.GetYear(), progress.GetMonth()}), 170, 25);
    // Half of each corps's treasury goes over; the rest goes with the force.
    CForceList corpsRecords;
    target->GetCorpsList(corpsRecords);
    std::vector<CForceData*> records;
    for (auto pos = corpsRecords.GetHeadPosition(); pos;)
        if (auto* record = DowncastGameObject<CForceData>(CForceList::GetNext(pos)); IsGameObjectValid(record))
            records.push_back(record);
    // The target's own record must be among those emptied and reset, whether or not its list of
    // corps includes it; the search keeps it from being entered twice.
    if (std::find(records.begin(), records.end(), target) == records.end())
        records.push_back(target);
    for (CForceData* record : records) {
        // Of funds of 2001, 1000 go to the envoy's corps. The record is then emptied of the full
        // amount, so the remainder reaches nobody.
        const int funds = record->GetFunds() / 2;
        const int provisions = record->GetProvisions() / 2;
        ReportForceFundsGain(envoy, corps, funds, 5);
        ReportForceProvisionsGain(envoy, corps, provisions, 5);
        corps->AddFunds(funds);
        corps->AddProvisions(provisions);
        record->SubFunds(record->GetFunds());
        record->SubProvisions(record->GetProvisions());
    }
    // The target's places, taken before they change hands.
    CChiikiBuildingList places;
    target->GetFacilities(places);
    // Its officers held by others belong to no corps any more.
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && person->GetStatus() == kPersonCaptive
            && MainOf(person->GetHomeForce()) == target) {
            person->SetHomeCorps(nullptr);
            person->SetServiceStartYear(130);
        }
    }
    // The captives it holds go free rather than pass to the envoy's force
    // with the units that hold them.
    CUnitList units;
    target->GetUnits(units);
    for (auto pos = units.GetHeadPosition(); pos;)
        if (auto* unit = DowncastGameObject<CUnitData>(CUnitList::GetNext(pos)); IsGameObjectValid(unit))
            unit->ReleaseCaptives(nullptr, nullptr);
    for (auto pos = places.GetHeadPosition(); pos;)
        if (auto* place = DowncastGameObject<CChiikiBuildingData>(CChiikiBuildingList::GetNext(pos)))
            place->ReleaseAllCaptives();
    // Each officer joins by his loyalty roll, else leaves freed.
    std::vector<CPersonData*> joiners;
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person) || !person->IsServing() || MainOf(person->GetForce()) != target)
            continue;
        if (kakuritsu(person->GetLoyalty(), 11, 1)) {
            // Joiners are just noted here. Their loyalty to the new force is set after the
            // takeover has moved them into it.
            joiners.push_back(person);
            if (person->GetStatus() != kPersonOfficer)
                person->SetStatusValue(kPersonOfficer);
            continue;
        }
        // Those who leave think less of the envoy's force, but are not pushed below 45 by this: a
        // loyalty of 60 drops by 5, one of 48 by 3, and 45 or less stays.
        const int drop = std::min(person->GetLoyaltyTo(own) - 45, 5);
        if (drop > 0)
            person->SubLoyaltyTo(drop, own);
        // The unit is read before he goes free, since afterwards he may no longer be tied to it.
        // The unit then gets a new leader or is dissolved, so no empty one is handed over.
        CUnitData* unit = person->GetUnitData();
        person->BecomeFree(person->GetBase(), true);
        SettleUnitLeft(unit);
    }
    CancelCorpsTasksOnPlaces(places, true);
    // Units and places pass to the envoy's corps. The target's records are
    // reset only at the end: until then its links and its coalition must
    // still find it.
    for (CForceData* record : records)
        if (record != target)
            corps->TakeOverForce(record);
    // The main record goes last, once its corps have been taken over.
    corps->TakeOverForce(target);
    for (CPersonData* joiner : joiners) {
        // Loyalty depends on how close the officer is to the new ruler: distance 0 gives 100, 50
        // gives 75, and 75 gives -25 / 2 = -12, so 63.
        const int loyalty = (50 - joiner->GetCompatibilityDistance(envoyRuler)) / 2 + 75;
        joiner->SetLoyaltyTo(loyalty, own);
    }
    // The list of places was taken before the handover, so it still names what the target held.
    // Links over those places end first, then those with the target itself.
    EndLinksOnPlaces(places, 7393);
    EndLinksInvolving(target->GetTypedId(), 7394);
    UpdateAllCommanders(true);
    envoy->TryRaiseAbility(kAbilityPolitics, false);
    CheckCoalitionEnd(target);
    CancelCorpsTasksOnTarget(target->GetTypedId(), true);
    ResetPersonsForceValue(target);
    // Corps records are reset before the main one, and both come after the steps above that look
    // the target up by record or id.
    for (CForceData* record : records)
        if (record != target)
            record->Reset();
    target->Reset();
    // The envoy's corps now holds new places, so borders worked out earlier no longer fit.
    InvalidateFrontierCaches(corps);
}
