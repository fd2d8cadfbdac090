// The computer's domestic planners: patrol 巡察 (0), commerce 商業 (1),
// cultivation 開墾 (2), repair 修築 (3), conscription 徵兵 (4), training 訓練
// (5) and trade 買賣 (61). Most share one shape: order the actor's places
// that still need the work, then take the best place per try and pick its
// officers by aptitude and by chance. Conscription decides how many to raise,
// trade whether to buy or sell and how much.
#pragma once

#include "ai/Planner.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"

// What a place-and-officer planner works on and with.
struct NaiseiRule {
    int command;
    // kAbilityLeadership .. kAbilityPolitics: the officers' order and roll.
    int ability;
    // Cities and buildings, else cities only.
    bool facilities;
    // Only officers of 35 or more in the ability are looked at.
    bool capableOnly;
    // The work waits for the pay owed until the season's end.
    bool watchesFunds;
    bool (*isPlace)(CChiikiBuildingData* place);
    // Higher first.
    int (*placeKey)(const CForceData* actor, CChiikiBuildingData* place);
};

// The rule of command 0, 1, 2, 3 or 5; null for any other.
const NaiseiRule* GetNaiseiRule(int command);

// The shape of the place-and-officer planners: places by a key, officers of
// the place by the aptitude key of one ability, each looked at joining by a
// roll on that ability.
class CNaiseiPlanner : public CPlanner {
public:
    CNaiseiPlanner(CTask* parent, const NaiseiRule& rule, CForceData* actor);

    // The gate, the funds, and the places that need the work, best first.
    int Start() override;
    // The best place left and its officers; false when none joins (with a
    // linked tool, the first place that has some).
    bool PrepareTry() override;
    CTask* CreateExecutor() override;
    // Tries, places, and the funds the work still leaves.
    bool HasTriesLeft() override;

    const CChiikiBuildingList& GetPlaces() const { return m_places; }
    const CPersonList& GetChosen() const { return m_persons; }

private:
    bool HasFundsLeft() const;
    // The best place left and its officers; false when none joins.
    bool TryNextPlace();

    const NaiseiRule& m_rule;
    CChiikiBuildingList m_places;
    CPersonList m_persons;
    CChiikiBuildingData* m_place = nullptr;
};

template <int Type> class CPlaceWorkPlanner : public CNaiseiPlanner {
public:
    static constexpr int kCommandType = Type;
    CPlaceWorkPlanner(CTask* parent, CForceData* actor)
        : CNaiseiPlanner(parent, *GetNaiseiRule(Type), actor)
    {
    }
};

// Patrol: the cities whose order is furthest from 1000, by intelligence.
using CJunsatsuPlanner = CPlaceWorkPlanner<0>;
// Commerce and cultivation: the cities below their caps, by politics.
using CShougyouPlanner = CPlaceWorkPlanner<1>;
using CKaikonPlanner = CPlaceWorkPlanner<2>;
// Repair: the facilities below full durability, border ones first, by
// leadership.
using CKaishuuPlanner = CPlaceWorkPlanner<3>;
// Training: the garrisons below full morale, border ones first, by war.
// Training is free: it never waits for funds, and every officer may drill.
using CKunrenPlanner = CPlaceWorkPlanner<5>;

// The officers chosen for one conscription and the soldiers to raise.
class CChouheiChoice : public CPlannerChoice {
public:
    void AddActor(CGameData* actor) override { persons.Add(actor); }
    void SetTarget(CGameData*) override { }

    CPersonList persons;
    int amount = 0;
};

class CChouheiPlanner : public CTypedPlanner<4> {
public:
    using CTypedPlanner::CTypedPlanner;

    // Nothing under the conscription-stop mark or short of funds; the
    // cities that may raise soldiers, frontier cities first.
    int Start() override;
    // The best city left, its first five officers by leadership and what
    // they can raise; false when the funds or provisions run short.
    bool PrepareTry() override;
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;

    const CCityList& GetPlaces() const { return m_places; }
    const CChouheiChoice& GetChoice() const { return m_choice; }

private:
    CCityList m_places;
    CChouheiChoice m_choice;
    CCityData* m_city = nullptr;
};

// What the trade planner weighs: the actor's funds F and provisions P, what
// it needs of each, the pay S owed until the season's end, the provisions PS
// used until the summer's end, the market rate r (provisions per fund) and
// how much the officers can buy or sell.
struct TradeFigures {
    int funds = 0;
    int provisions = 0;
    int fundsNeeded = 0;
    int provisionsNeeded = 0;
    int salary = 0;
    int provisionsUse = 0;
    int rate = 0;
    int maxBuy = 0;
    int maxSell = 0;
};

// The trade to make: command 6 (buy) or 7 (sell) and the provisions, or
// command 0 for none. No trade while the rate is 0 or below. Short of
// provisions with funds to spare it buys, short of funds with provisions to
// spare it sells, in multiples of 500 of at least 3,000; with no provisions
// at all (no funds at all) it buys (sells) in proportion to the needs.
struct TradeDecision {
    int command = 0;
    int amount = 0;
};
TradeDecision DecideTrade(const TradeFigures& figures);

// One try per turn: one city, interior cities first.
class CBaibaiPlanner : public CTypedPlanner<61> {
public:
    using CTypedPlanner::CTypedPlanner;

    int Start() override;
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;

    const CCityList& GetPlaces() const { return m_places; }

private:
    CCityList m_places;
};
