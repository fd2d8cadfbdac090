// The story events bound to the search and recruit commands.
#pragma once

#include <vector>

#include "Event/HistoricalEvent.h"
#include "Event/ObjectEvent.h"

class CChiikiBuildingData;
class CEvent;
class CForceData;
class CGameData;
class CPersonData;
class CTask;
class CUnitData;

// The place-bound story of kind 2, 3, 7 or 9 for the searcher and the
// searched object; null for any other kind.
CEvent* CreateSearchStoryEvent(CTask* parent, int kind, CPersonData* person, CGameData* object);
// The defector's story, made when person 177 is to be recruited.
CEvent* CreateKantoEvent(CTask* parent, CPersonData* recruiter, CPersonData* recruited);

// A story bound to a searched place: its name, and the chronicle entry
// about the searcher's force with the ruler of his own force.
class CStoryObjectEvent : public CObjectEvent {
public:
    CStoryObjectEvent(CTask* parent, int kind, CPersonData* person, CGameData* object, LPCSTR name);
    LPCSTR GetName() override { return m_name; }

protected:
    CForceData* Force() const { return GetActorForce(); }
    void Chronicle(int kind);

private:
    LPCSTR m_name;
};

// 2, 3: a visit of person 36 to the recluse at place 138; each needs the
// flag of the visit before it (none for the first) and sets its own.
class CRecluseVisit : public CStoryObjectEvent {
public:
    CRecluseVisit(CTask* parent, int kind, CPersonData* person, CGameData* object, LPCSTR name, int needs, int sets);
    int Condition() override;

private:
    int m_needs;
    int m_sets;
};

// 2: the first visit to the recluse.
class CEventSankoNoRei1 : public CRecluseVisit {
public:
    CEventSankoNoRei1(CTask* parent, CPersonData* person, CGameData* object);
    int Run() override;
    void AfterStep() override;
};

// 3: the recluse joins.
class CEventSankoNoRei2a : public CRecluseVisit {
public:
    CEventSankoNoRei2a(CTask* parent, CPersonData* person, CGameData* object);
    int Run() override;
    void AfterStep() override;

private:
    CPersonData* m_recluse;
};

// 9: the deposed emperor's fate.
class CEventSanyouKou : public CStoryObjectEvent {
public:
    CEventSanyouKou(CTask* parent, CPersonData* person, CGameData* object);
    int Condition() override;
    int Run() override;
    void AfterStep() override;

private:
    static bool IsRighteous(const CPersonData* person);

    CPersonData* m_emperor;
    bool m_execute = false;
    int m_title = -1;
};

// 6: the hidden island city.
class CEventBouhourai : public CStoryObjectEvent {
public:
    CEventBouhourai(CTask* parent, CPersonData* person, CGameData* object);
    int Condition() override;
    int Run() override;
    void AfterStep() override;
};

// 7: the sacrifice on the sacred mountain.
class CEventHouzen : public CStoryObjectEvent {
public:
    CEventHouzen(CTask* parent, CPersonData* person, CGameData* object);
    int Condition() override;
    int Run() override;
    void AfterStep() override;
};

// 4: the battle won through the defector (person 177), made when he is
// to be recruited.
class CEventKantoNoTatakai : public CPersonPairEvent {
public:
    CEventKantoNoTatakai(CTask* parent, CPersonData* recruiter, CPersonData* recruited);
    LPCSTR GetName() override { return "Event Kanto-No-Tatakai"; }
    int Condition() override;
    int Run() override;
    void AfterStep() override;

private:
    CPersonData* m_p60;
    CForceData* m_f60;
    CForceData* m_f5;
    CChiikiBuildingData* m_crossing;
    std::vector<CUnitData*> m_host60;
    std::vector<CUnitData*> m_host5;
    int m_strength5 = 0;
};
