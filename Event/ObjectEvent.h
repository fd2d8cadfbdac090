// The events bound to a searched place: an event knows the searching
// person, the place and the force he served when it was made, and when it
// has run he goes home. A place's event group runs the first event of its
// list whose condition holds: the player's group tries the story events of
// the place, the encounters and then the four outcomes of an ordinary
// search (nothing found always holds); the computer's group only the
// outcomes. Encounters whose scripts are not written yet are passed over.
#pragma once

#include "Event/HistoricalEvent.h"

class CChiikiBuildingData;
class CForceData;
class CGameData;
class CPersonData;

class CObjectEvent : public CHistoricalEvent {
public:
    CObjectEvent(CTask* parent, int kind, CPersonData* person, CGameData* object);

    // The searched object is valid and its map-object id is n (a city's
    // index, a facility's index + 50).
    bool IsObjectId(int n) const;
    // The searcher is valid and has the person number n.
    bool IsPersonNumber(int n) const;
    // The bandits of the searched object's area: kinds 0..5 (-1 without an
    // area) and the names of kinds 0..4 (empty for any other).
    int GetAreaBanditKind() const;
    const char* GetAreaBanditName() const;
    // The first of the tactics a..d the searcher has not learned; when he
    // knows all four, e unless e is 41 (no tactic) or learned, else 41.
    int PickUnlearnedHeihou(int a, int b, int c, int d, int e) const;
    // Raises the base ability (0 leadership .. 3 politics) by the amount, at
    // most to 100, and tells it (7233 as narration, 10001 as a map log);
    // answers the gain, 0 (and nothing shown) at 100 or more.
    static int RaiseAbility(CPersonData* person, int ability, int amount);

    // The searching person's agent goes home.
    void AfterStep() override;

    CPersonData* GetActor() const { return m_person; }
    CGameData* GetObject() const { return m_object; }
    // The place as a facility (a city or a regional facility); null else.
    CChiikiBuildingData* GetPlace() const;
    CForceData* GetActorForce() const { return m_force; }
    // The pre-rolled value of the actor's agent's order; 100 (nothing
    // holds) without one.
    int GetRoll() const;
    bool IsPlayers() const;

private:
    CPersonData* m_person;
    CGameData* m_object;
    CForceData* m_force;
};

class CObjectEventGroup : public CNumberedEventSet {
public:
    CObjectEventGroup(CTask* parent, const int* list, int count, CPersonData* person, CGameData* object)
        : CNumberedEventSet(parent, list, count)
        , m_person(person)
        , m_object(object)
    {
    }
    // The story events of kinds 2, 3, 6, 7, 9, the empty event 30, the
    // encounters (SearchEncounters.h), the outcome events of kinds 63..66;
    // for a kind whose script is not written yet an event that never holds;
    // nothing for 35, 54 and 62, where the group ends.
    CTask* CreateEvent(int kind) override;
    // 2, 3, 6, 7, 9 and 30..66.
    int Accept(int kind) override;

private:
    CPersonData* m_person;
    CGameData* m_object;
};

// The group of a search by the player's corps (the story events bound to
// places, the encounters, then the four outcomes).
class CPlayerSearchEventGroup : public CObjectEventGroup {
public:
    CPlayerSearchEventGroup(CTask* parent, CPersonData* person, CGameData* object);
};

// The group of a search by a computer force (a person, funds or nothing: it
// never finds an item).
class CComputerSearchEventGroup : public CObjectEventGroup {
public:
    CComputerSearchEventGroup(CTask* parent, CPersonData* person, CGameData* object);
};

CObjectEventGroup* CreatePlayerSearchEventGroup(CTask* parent, CPersonData* person, CGameData* object);
CObjectEventGroup* CreateComputerSearchEventGroup(CTask* parent, CPersonData* person, CGameData* object);

// 30: holds always and ends at once; it stands in no list.
class CSearchEmptyEvent : public CObjectEvent {
public:
    CSearchEmptyEvent(CTask* parent, CPersonData* person, CGameData* object)
        : CObjectEvent(parent, 30, person, object)
    {
    }
    int Run() override { return 0; }
};

// An outcome of an ordinary search: the event of its kind.
template <int Kind>
class CSearchOutcomeEvent : public CObjectEvent {
public:
    CSearchOutcomeEvent(CTask* parent, CPersonData* person, CGameData* object)
        : CObjectEvent(parent, Kind, person, object)
    {
    }
};

// 63: a hidden person is found and may be recruited.
class CTansakuPersonEvent : public CSearchOutcomeEvent<63> {
public:
    using CSearchOutcomeEvent::CSearchOutcomeEvent;
    int Condition() override;
    int Run() override;
};

// 64: an item lying at the place passes to the force's ruler.
class CTansakuItemEvent : public CSearchOutcomeEvent<64> {
public:
    using CSearchOutcomeEvent::CSearchOutcomeEvent;
    int Condition() override;
    int Run() override;
};

// 65: funds are found for the searcher's corps.
class CTansakuFundsEvent : public CSearchOutcomeEvent<65> {
public:
    using CSearchOutcomeEvent::CSearchOutcomeEvent;
    int Condition() override;
    int Run() override;
};

// 66: nothing is found.
class CTansakuNothingEvent : public CSearchOutcomeEvent<66> {
public:
    using CSearchOutcomeEvent::CSearchOutcomeEvent;
    int Run() override;
};

// Installs the events' answer to the person commands.
void InstallCommandEvents();
