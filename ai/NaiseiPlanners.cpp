/*
 * Chooses places and officers for domestic commands and works out how much to recruit or trade.
 * Each Start filters the force's own places, sorts them by urgency and keeps them in m_places;
 * each try takes places off the head, so none is tried twice in one run. CNaiseiPlanner gets its
 * tests and keys from a rule table, while recruiting and trading have their own. For the table
 * commands and recruiting, PrepareTry must run before CreateExecutor, which only reads the place
 * and persons it stored; trading does its choosing in CreateExecutor.
 */
#include "ai/NaiseiPlanners.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "ai/PlannerExecutors.h"
#include "commands/NaiseiExec.h"
#include "game/turn/SupplyAmounts.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HardRules.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

using namespace NaiseiMarks;

constexpr int kCapableAbility = 35;
constexpr int kMostOfficers = 5;
constexpr int kDomesticFundsMargin = 250;
constexpr int kConscriptionMargin = 1000;

// Sort keys are int. Holding an oversized key at the limit keeps it at its end of the order, where
// a plain narrowing could turn a large key negative.
int ClampKey(std::int64_t key)
{
    return static_cast<int>(std::clamp<std::int64_t>(key, INT_MIN, INT_MAX));
}

// Null for a place that is not a city; the city tests below rely on this to refuse it.
CCityData* AsCity(CChiikiBuildingData* place)
{
    return DowncastGameObject<CCityData>(place);
}

bool HasGarrisonMembers(CChiikiBuildingData* place)
{
    return place->GetGarrison().GetMemberCount() > 0;
}

// Population x 1000 plus what the value lacks of 1000: the big cities first,
// then the ones furthest behind.
int CityWorkKey(CCityData* city, int value)
{
    // With population 250 and value 600 the key is 250,400; population 251 with value 1000 gives
    // 251,000 and still goes first. The product is formed in 64 bits because it passes the int
    // range at a population of about 2.1 million, from where on the clamped keys are equal.
    return ClampKey(static_cast<std::int64_t>(city->GetTotalPopulation()) * 1000 + limsub(1000, value));
}

// The available officers of the place (capable ones only when filter is
// set), best by the ability's aptitude first; answers the number of persons
// at the place.
int GatherCandidates(CPersonList& out, CChiikiBuildingData* place, int ability, bool filter)
{
    // The answer can be larger than out, since count is not lowered when the filter drops
    // somebody.
    int count = 0;
    CPersonList available;
    GetAvailableOfficersAt(available, count, place);
    out.RemoveAll();
    for (CGameDataList::Position pos = available.GetHeadPosition(); pos;) {
        CPersonData* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
        if (!filter || person->GetAbility(ability) >= kCapableAbility)
            out.Add(person);
    }
    // The filter reads the plain ability but the order comes from GetAptitudeKey, so the officer
    // with the highest ability need not stand first.
    SortByWorkValue(
        out, [ability](CGameData* p) { return GetAptitudeKey(static_cast<CPersonData*>(p), ability); }, 0);
    return count;
}

// Takes the first city off the list, and as its officers the first of its
// capable ones by the ability's aptitude, no more than five nor than the
// persons there; null when the list is empty.
CCityData* TakeNextCity(CCityList& places, int ability, CPersonList& officers)
{
    officers.RemoveAll();
    // The city leaves the list even when it has no capable officer. Callers must therefore test
    // both the answer and officers.
    CCityData* city = static_cast<CCityData*>(places.RemoveHead());
    if (!city)
        return nullptr;
    CPersonList candidates;
    const int n = std::min(kMostOfficers, GatherCandidates(candidates, city, ability, true));
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos && officers.GetCount() < n;)
        officers.Add(CGameDataList::GetNext(pos));
    return city;
}

// Interior cities first (key 1), then those with a frontier facility.
int InteriorFirstKey(const CForceData* actor, CGameData* city)
{
    return HasFrontierFacilityInCity(actor, static_cast<CCityData*>(city)) ? 0 : 1;
}

} // namespace

// --- the place-and-officer planners ----------------------------------------------

namespace {

// This test and the next two have one shape: the place is a city, the command's flag is not yet
// set on it, and the value is still below its cap.
bool IsCityToPatrol(CChiikiBuildingData* place)
{
    CCityData* city = AsCity(place);
    return city && !(city->GetCityFlags() & kCityPatrolled) && city->GetPopularSupport() < city->GetMaxPopularSupport();
}

bool IsCityForCommerce(CChiikiBuildingData* place)
{
    CCityData* city = AsCity(place);
    return city && !(city->GetCityFlags() & kCityCommerceDone) && city->GetCommerce() < city->GetCommerceCap();
}

bool IsCityToCultivate(CChiikiBuildingData* place)
{
    CCityData* city = AsCity(place);
    return city && !(city->GetCityFlags() & kCityCultivated) && city->GetAgriculture() < city->GetMaxAgriculture();
}

bool IsPlaceToRepair(CChiikiBuildingData* place)
{
    // There is no city test here, so other facilities qualify as well.
    return !(place->GetFlagWord() & kFacilityRepaired) && place->GetDurability() < place->GetMaxDurability();
}

bool IsGarrisonToTrain(CChiikiBuildingData* place)
{
    // A garrison without soldiers is refused even when its morale is low.
    return !(place->GetFlagWord() & kFacilityTrained) && place->GetMorale() < 100 && place->GetTroops() > 0;
}

// The keys call AsCity without a null check. That holds because Start sorts only places that
// passed the row's own test, which refuses everything but cities in those rows.
const NaiseiRule kRules[] = {
    {0, kAbilityIntelligence, false, true, true, IsCityToPatrol,
        [](const CForceData*, CChiikiBuildingData* p) { return CityWorkKey(AsCity(p), AsCity(p)->GetPopularSupport()); }},
    {1, kAbilityPolitics, false, true, true, IsCityForCommerce,
        [](const CForceData*, CChiikiBuildingData* p) { return CityWorkKey(AsCity(p), AsCity(p)->GetCommerce()); }},
    {2, kAbilityPolitics, false, true, true, IsCityToCultivate,
        [](const CForceData*, CChiikiBuildingData* p) { return CityWorkKey(AsCity(p), AsCity(p)->GetAgriculture()); }},
    {3, kAbilityLeadership, true, true, true, IsPlaceToRepair,
        [](const CForceData* actor, CChiikiBuildingData* p) {
            // The bonus counts as 1,000 points of damage: a frontier place lacking 50 gets 1,050
            // and goes before an interior one lacking 900, but not before one lacking 1,100.
            return p->GetMaxDurability() - p->GetDurability() + (IsFrontierFacilityOf(actor, p) ? 1000 : 0);
        }},
    {5, kAbilityWar, true, false, false, IsGarrisonToTrain,
        [](const CForceData* actor, CChiikiBuildingData* p) {
            // With morale from 0 to 99 interior places get 1 to 100 and frontier places 101 to
            // 200, so the whole frontier is trained first.
            return 100 - p->GetMorale() + (IsFrontierFacilityOf(actor, p) ? 100 : 0);
        }},
};

} // namespace

// The pointer leads into the static table and stays valid. A command without a row, such as 4,
// gives null.
const NaiseiRule* GetNaiseiRule(int command)
{
    for (const NaiseiRule& rule : kRules)
        if (rule.command == command)
            return &rule;
    return nullptr;
}

CNaiseiPlanner::CNaiseiPlanner(CTask* parent, const NaiseiRule& rule, CForceData* actor)
    : CPlanner(parent, rule.command, actor)
    , m_rule(rule)
{
}

bool CNaiseiPlanner::HasFundsLeft() const
{
    const CForceData* actor = GetActor();
    // A rule that does not watch funds passes without a look at the force. Otherwise a salary of
    // 1,200 until the season's end asks for 1,450 in funds; limadd holds the sum at INT_MAX.
    return !m_rule.watchesFunds
        || (IsGameObjectValid(actor)
            && actor->GetFunds() >= limadd(actor->GetCorpsSalaryUntilSeasonEnd(), kDomesticFundsMargin, INT_MAX));
}

int CNaiseiPlanner::Start()
{
    if (!CanRun() || !HasFundsLeft())
        return 0;
    CChiikiBuildingList own;
    if (m_rule.facilities)
        GetOwnFacilities(own);
    else
        GetOwnCities(own);
    m_places.RemoveAll();
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;) {
        CChiikiBuildingData* place = static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        // A place whose garrison has no members is left out whatever the rule says.
        if (m_rule.isPlace(place) && HasGarrisonMembers(place))
            m_places.Add(place);
    }
    const CForceData* actor = GetActor();
    SortByWorkValue(
        m_places, [this, actor](CGameData* p) { return m_rule.placeKey(actor, static_cast<CChiikiBuildingData*>(p)); },
        0);
    return m_places.IsEmpty() ? 0 : 1;
}

bool CNaiseiPlanner::PrepareTry()
{
    // With a linked tool a place that sends nobody passes the turn on to
    // the next place instead of ending the planner.
    const bool onToNext = GetHardRules().IsActive();
    // TryNextPlace fails in two ways, and m_place tells them apart: null means the list is used
    // up, otherwise the place just sent nobody. Each call removes a place, so the loop ends.
    while (!TryNextPlace()) {
        if (!onToNext || !m_place)
            return false;
    }
    return true;
}

bool CNaiseiPlanner::TryNextPlace()
{
    // Emptied before anything can fail, so that a failed try leaves nobody from the previous place
    // for CreateExecutor.
    m_persons.RemoveAll();
    m_place = static_cast<CChiikiBuildingData*>(m_places.RemoveHead());
    if (!m_place)
        return false;
    CPersonList candidates;
    const int count = GatherCandidates(candidates, m_place, m_rule.ability, m_rule.capableOnly);
    // Half the persons there are asked at most: a crowded city does not
    // send everyone who could go.
    int looks = std::max(1, count / 2);
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos && looks > 0; --looks) {
        CPersonData* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
        // The ability is the chance in percent: an officer with 80 goes four times in five.
        if (Chance(person->GetAbility(m_rule.ability))) {
            m_persons.Add(person);
            if (m_persons.GetCount() >= kMostOfficers)
                break;
        }
    }
    return !m_persons.IsEmpty();
}

CTask* CNaiseiPlanner::CreateExecutor()
{
    if (m_persons.IsEmpty())
        return nullptr;
    return GetPlannerExecutors().CreateExecutor(this, GetCommandType(), m_persons, m_place);
}

bool CNaiseiPlanner::HasTriesLeft()
{
    // The funds are asked again for each try, since they may have fallen after Start.
    return CPlanner::HasTriesLeft() && HasFundsLeft() && !m_places.IsEmpty();
}

// --- 徵兵 -------------------------------------------------------------------------

namespace {

constexpr int kMostGarrison = 500000;
constexpr int kLargeGarrison = 10000;
constexpr int kLargeGarrisonMorale = 90;
constexpr int kFrontierBonus = 500000;

bool FundsForConscription(const CForceData* actor)
{
    // A salary of 4,000 until the season's end asks for 5,000 in funds.
    return actor->GetFunds() >= limadd(actor->GetCorpsSalaryUntilSeasonEnd(), kConscriptionMargin, INT_MAX);
}

// A garrison below 500,000 that, from 10,000 soldiers on, stands firm.
// A linked tool bounds the garrison by the city's troop cap and asks a large
// one to stand firmer where recruits are few or it is already very large.
bool MayTakeRecruits(CCityData* city)
{
    constexpr int kFewRecruits = 6000;
    constexpr int kVeryLargeGarrison = 27500;
    const int troops = city->GetTroops();
    if (!GetHardRules().IsActive())
        return troops < kMostGarrison && (troops < kLargeGarrison || city->GetMorale() >= kLargeGarrisonMorale);
    // With 12,000 soldiers and 5,000 recruits left the morale must be 94; with 8,000 recruits 75
    // is enough, until the garrison reaches 27,500. Below 10,000 soldiers the morale is not asked.
    const int morale = city->GetRecruitPool() < kFewRecruits || troops >= kVeryLargeGarrison ? 94 : 75;
    return troops < city->GetMaxTroops() && (troops < kLargeGarrison || city->GetMorale() >= morale);
}

} // namespace

int CChouheiPlanner::Start()
{
    if (!CanRun())
        return 0;
    CForceData* actor = GetActor();
    // A stop in the policy word holds for the whole force, so no city is looked at.
    if (CPolicyWord(actor->GetSpareWord()).IsConscriptionStopped() || !FundsForConscription(actor))
        return 0;
    CCityList own;
    GetOwnCities(own);
    m_places.RemoveAll();
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;) {
        CCityData* city = AsCity(static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos)));
        if (city && !(city->GetCityFlags() & kCityConscripted) && city->GetRecruitPool() > 0
            && HasGarrisonMembers(city) && MayTakeRecruits(city))
            m_places.Add(city);
    }
    SortByWorkValue(
        m_places,
        [actor](CGameData* c) {
            CCityData* city = static_cast<CCityData*>(c);
            // The bonus is meant to outweigh the pool: a frontier city with 3,000 recruits gets
            // 503,000 and goes before an interior one with 40,000.
            return limadd(city->GetRecruitPool(), HasFrontierFacilityInCity(actor, city) ? kFrontierBonus : 0, INT_MAX);
        },
        0);
    return m_places.IsEmpty() ? 0 : 1;
}

bool CChouheiPlanner::PrepareTry()
{
    m_choice.persons.RemoveAll();
    m_choice.amount = 0;
    CPersonList officers;
    // The city is off the list from here on, even if the funds or provisions turn out too low
    // below.
    m_city = TakeNextCity(m_places, kAbilityLeadership, officers);
    if (!m_city || officers.IsEmpty())
        return false;
    for (CGameDataList::Position pos = officers.GetHeadPosition(); pos;)
        m_choice.AddActor(CGameDataList::GetNext(pos));
    // The amount depends on who goes, so the persons must be in the choice before this call.
    m_choice.amount = GetMaxConscripts(m_city, m_choice.persons);
    // Soldiers eat: raise them only with the summer's provisions in store
    // half again over.
    const CForceData* actor = GetActor();
    // A use of 20,000 until the summer's end asks for 30,000 + 1,000 in store. The product with 3
    // is formed in 64 bits so that it cannot overflow before the halving.
    const int provisionsNeeded
        = ClampKey(static_cast<std::int64_t>(actor->GetCorpsProvisionsUntilSummerEnd()) * 3 / 2 + kConscriptionMargin);
    return FundsForConscription(actor) && actor->GetProvisions() >= provisionsNeeded;
}

CTask* CChouheiPlanner::CreateExecutor()
{
    if (m_choice.persons.IsEmpty())
        return nullptr;
    return GetPlannerExecutors().CreateAmountExecutor(this, kCommandType, m_choice.persons, m_city, m_choice.amount);
}

bool CChouheiPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && !m_places.IsEmpty();
}

// --- 買賣 -------------------------------------------------------------------------

namespace {

constexpr int kTradeStep = 500;
constexpr int kSmallestTrade = 3000;
constexpr int kBuy = 6;
constexpr int kSell = 7;

int RoundedTrade(std::int64_t amount)
{
    // Rounds down to a full step: 3,749 becomes 3,500.
    return ClampKey(amount - amount % kTradeStep);
}

} // namespace

// Tries four cases in order: provisions short with funds to spare, funds short with provisions to
// spare, no provisions at all, and no funds at all. The rate is the amount of provisions one unit
// of funds buys. A result without a trade has command 0, which the caller tests for.
TradeDecision DecideTrade(const TradeFigures& f)
{
    TradeDecision none;
    // The rate is a divisor in everything below, so zero or less must leave here.
    if (f.rate <= 0)
        return none;
    const std::int64_t r = f.rate;
    const std::int64_t F = f.funds;
    const std::int64_t P = f.provisions;
    const std::int64_t NF = f.fundsNeeded;
    const std::int64_t NP = f.provisionsNeeded;
    if (P < NP && F > NF) {
        // Only funds above the need are spent. With 5,000 in funds, 3,000 needed and a rate of 5,
        // the surplus buys 10,000; a limit of 7,300 cuts this to 7,000 after rounding.
        const int a = RoundedTrade(std::min<std::int64_t>((F - NF) * r, f.maxBuy));
        if (a < kSmallestTrade)
            return none;
        return F - a / r > NF || P + a < NP ? TradeDecision {kBuy, a} : none;
    }
    if (P > NP && F < NF) {
        // Only provisions above the need are sold, so the store does not drop below it. Selling
        // 10,000 at a rate of 5 brings 2,000 in funds.
        const int a = RoundedTrade(std::min<std::int64_t>(P - NP, f.maxSell));
        if (a < kSmallestTrade)
            return none;
        return F + a / r < NF || P - a > NP ? TradeDecision {kSell, a} : none;
    }
    // The coming expenses in funds, with the provisions converted by the rate. The lower bound of
    // 1 keeps the divisions below valid when nothing is due.
    const std::int64_t share = std::max<std::int64_t>(1, f.provisionsUse / r + f.salary);
    if (P == 0 && F >= 100) {
        // Splits the funds in proportion to the two expenses. With 1,000 in funds, a use of
        // 10,000, a rate of 5 and a salary of 3,000, share is 5,000 and 2,000 provisions are
        // bought for 400. Neither the step nor the smallest trade applies here.
        const int a = ClampKey(std::min<std::int64_t>(f.provisionsUse * F / share, f.maxBuy));
        return a > 0 ? TradeDecision {kBuy, a} : none;
    }
    if (F == 0 && P >= 100) {
        // The same split from the other side: with 10,000 provisions and the figures above, 6,000
        // are sold for 1,200 and 4,000 are kept.
        const int a = ClampKey(std::min<std::int64_t>(P * f.salary / share, f.maxSell));
        return a > 0 ? TradeDecision {kSell, a} : none;
    }
    return none;
}

int CBaibaiPlanner::Start()
{
    if (!CanRun())
        return 0;
    CForceData* actor = GetActor();
    CCityList own;
    GetOwnCities(own);
    m_places.RemoveAll();
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;) {
        CCityData* city = AsCity(static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos)));
        // Funds are no condition here, because a lack of them is itself a reason to sell.
        if (city && city->IsStationingCity() && !(city->GetCityFlags() & kCityTraded) && HasGarrisonMembers(city))
            m_places.Add(city);
    }
    SortByWorkValue(m_places, [actor](CGameData* c) { return InteriorFirstKey(actor, c); }, 0);
    return m_places.IsEmpty() ? 0 : 1;
}

CTask* CBaibaiPlanner::CreateExecutor()
{
    CPersonList officers;
    CCityData* city = TakeNextCity(m_places, kAbilityPolitics, officers);
    if (!city || officers.IsEmpty())
        return nullptr;

    CForceData* actor = GetActor();
    CSupplyAmounts have;
    // The stores are read anew for each try, so a trade made in between is taken into account.
    have.SetFromForce(actor);
    TradeFigures figures;
    figures.funds = have.GetFunds();
    figures.provisions = have.GetProvisions();
    figures.salary = actor->GetCorpsSalaryUntilSeasonEnd();
    figures.provisionsUse = actor->GetCorpsProvisionsUntilSummerEnd();
    // The margins are wider than for recruiting: a salary of 3,000 asks for 5,000, and a use of
    // 20,000 provisions for 40,000.
    figures.fundsNeeded = limadd(figures.salary, 2000, INT_MAX);
    figures.provisionsNeeded = ClampKey(static_cast<std::int64_t>(figures.provisionsUse) * 3 / 2 + 10000);
    figures.rate = GetGameProgress().GetMonthlyDivisor();
    // Both limits depend on the officers, who must therefore be chosen before the trade is
    // decided.
    figures.maxBuy = GetMaxProvisionsToBuy(officers);
    figures.maxSell = GetMaxProvisionsToSell(officers);
    const TradeDecision trade = DecideTrade(figures);
    if (trade.command == 0)
        return nullptr;
    // The command passed on is the decision's own, buy or sell.
    return GetPlannerExecutors().CreateAmountExecutor(this, trade.command, officers, city, trade.amount);
}

bool CBaibaiPlanner::HasTriesLeft()
{
    // A city that ended without a trade has left the list too, so the tries run out with the
    // cities.
    return CPlanner::HasTriesLeft() && !m_places.IsEmpty();
}
