// The events bound to a searched place: an event knows the searching
// person, the place and the force he served when it was made, and when it
// has run he goes home. A place's event group runs the first event of its
// list whose condition holds. Here the four outcomes of an ordinary search;
// the story events bound to places come later and are passed over until
// then.
#pragma once

#include "game/task/Event.h"

class CChiikiBuildingData;
class CForceData;
class CGameData;
class CPersonData;

class CObjectEvent : public CEvent {
public:
    CObjectEvent(CTask* parent, int kind, CPersonData* person, CGameData* object);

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

class CObjectEventGroup : public CEventSet {
public:
    CObjectEventGroup(CTask* parent, const int* list, int count, CPersonData* person, CGameData* object)
        : CEventSet(parent, list, count)
        , m_person(person)
        , m_object(object)
    {
    }
    // The outcome events of kinds 63..66; for the story kinds an event
    // that never holds until their scripts are written; nothing for 35, 54
    // and 62, where the group ends.
    CTask* CreateEvent(int kind) override;
    // 2, 3, 6, 7, 9 and 30..66.
    int Accept(int kind) override;

private:
    CPersonData* m_person;
    CGameData* m_object;
};

// The group of a search by the player's corps (the story events bound to
// places, then the four outcomes) or by a computer force (a person, funds
// or nothing: it never finds an item).
CObjectEventGroup* CreatePlayerSearchEventGroup(CTask* parent, CPersonData* person, CGameData* object);
CObjectEventGroup* CreateComputerSearchEventGroup(CTask* parent, CPersonData* person, CGameData* object);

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
