// The court, rank and coalition events (20-27) as the historical event set
// makes them.
#pragma once

#include <vector>

#include "Event/HistoricalEvent.h"

class CForceData;
class CPersonData;
class CTask;

// The event of the number under parent; null for any other number.
CTask* CreateCourtEvent(CTask* parent, int number);

// The coalition's candidates for its target: the force of more than 300000
// troops with the most cities, and the force of more than 200000 troops
// with the lowest base prestige below 30 (marked computer forces are left
// alone); null when there is none.
CForceData* FindDominantForce();
CForceData* FindHatedForce();
// Whether the other main force would league against the target: not the
// target, not a marked computer force, not of friendship grade 3 or 4
// toward it, its ruler neither parent nor child of the target's, and a
// neighbour of the target or in an area with it.
bool IsHostileCandidate(CForceData* target, CForceData* other);
// The main forces that would league against the target.
int CountHostileCandidates(CForceData* target);

// 24, 25: an emperor of the old court dies: on a date, when the scenario
// starts before another, and when a roll fails.
class CEmperorDeathEvent : public CHistoricalEvent {
public:
    struct Dates {
        int personNumber;
        int startBefore[3];
        int todayFrom[3];
        DWORD message;
        int chronicle;
    };
    int Condition() override;
    int Run() override;
    void AfterStep() override;

protected:
    CEmperorDeathEvent(CTask* parent, int number, const Dates& dates);

private:
    Dates m_dates;
    CPersonData* m_person;
};

// 24: the first emperor dies.
class CEventFirstEmperorDeath : public CEmperorDeathEvent {
public:
    explicit CEventFirstEmperorDeath(CTask* parent);
};

// 25: the second emperor dies.
class CEventSecondEmperorDeath : public CEmperorDeathEvent {
public:
    explicit CEventSecondEmperorDeath(CTask* parent);
};

// 22, 23: every qualifying force rises one rank.
class CRankEvent : public CHistoricalEvent {
public:
    using CHistoricalEvent::CHistoricalEvent;
    int Run() override;

protected:
    virtual bool Qualifies(CForceData* force) = 0;
    virtual void TellThePlayer(CForceData* force) = 0;
    virtual DWORD NewsMessage() const = 0;
    std::vector<CForceData*> Qualifying();
};

// 22: the court raises the ranks of the forces that qualify.
class CEventImperialAppointment : public CRankEvent {
public:
    explicit CEventImperialAppointment(CTask* parent);
    int Condition() override;

protected:
    bool Qualifies(CForceData* force) override;
    void TellThePlayer(CForceData* force) override;
    DWORD NewsMessage() const override { return 9342; }
};

// 23: ranks rise after the court has ended.
class CEventRankRise : public CRankEvent {
public:
    explicit CEventRankRise(CTask* parent);
    int Condition() override;

protected:
    bool Qualifies(CForceData* force) override;
    void TellThePlayer(CForceData* force) override;
    DWORD NewsMessage() const override { return 9345; }
};

// 20: the emperor yields the throne to a king who holds his city.
class CEventAbdication : public CHistoricalEvent {
public:
    explicit CEventAbdication(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;

private:
    CForceData* m_heir = nullptr;
};

// 21: a king raises himself once the court has ended.
class CEventProclamation : public CHistoricalEvent {
public:
    explicit CEventProclamation(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;

private:
    CForceData* m_claimant = nullptr;
};

// 26: the other forces league against one grown too strong or hated.
class CEventCoalition : public CHistoricalEvent {
public:
    explicit CEventCoalition(CTask* parent);
    int Condition() override;
    int Run() override;
    void AfterStep() override;

    // Whether the player force joins after the questions of its links,
    // orders and corps.
    bool ConfirmCoalitionJoin(CForceData* force);

private:
    bool DominantQualifies();
    bool HatedQualifies();
    bool Joins(CForceData* force);

    bool m_formed = false;
    CForceData* m_target = nullptr;
    CForceData* m_leader = nullptr;
    std::vector<CForceData*> m_members;
};

// 27: ends a coalition whose counter has run out; it stands in no list.
class CEventCoalitionEnd : public CHistoricalEvent {
public:
    explicit CEventCoalitionEnd(CTask* parent);
    int Condition() override;
    int Run() override;

private:
    CForceData* m_leader;
    CForceData* m_target;
};
