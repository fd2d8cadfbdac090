// The bases of the scripted events and of the sets that run them. Every
// event of the game derives CHistoricalEvent; a numbered set tries its list
// in order, makes the event of each number through its factory and runs at
// most one event a pass (the first whose condition holds). A number the set
// does not take, or one it makes nothing for, ends the pass.
#pragma once

#include <vector>

#include "game/task/Event.h"
#include "world/records/DisplayRequests.h"

class CCityData;
class CForceData;
class CGameData;
class CPersonData;

class CHistoricalEvent : public CEvent {
public:
    CHistoricalEvent(CTask* parent, int number)
        : CEvent(parent, number)
    {
    }
    ~CHistoricalEvent() override;

    // Whether the court may raise the force one rank: never without a rank
    // record or at rank 0; from rank 8 when it fully owns an area; else when
    // its prestige reaches the prestige of the next rank up.
    static bool CanRiseInRank(CForceData* force);

protected:
    // The guard of every story event: the event's base condition holds and
    // the game is neither a tutorial (mode 2) nor a trial story (mode 9).
    bool PassesCommonGuard();
};

class CNumberedEventSet : public CEventSet {
public:
    CNumberedEventSet(CTask* parent, const int* list, int count)
        : CEventSet(parent, list, count)
        , m_list(list)
    {
    }
    // Writes the number of an event that ran to its end to the journal.
    void Step() override;
    CTask* CreateEvent(int number) override;
    // Every event number of the game: 0..104.
    int Accept(int number) override;

private:
    const int* m_list;
};

// The month task's sets: the historical, court and coalition events 0..29.
class CHistoricalEventSet : public CNumberedEventSet {
public:
    CHistoricalEventSet(CTask* parent, const int* list, int count)
        : CNumberedEventSet(parent, list, count)
    {
    }
    CTask* CreateEvent(int number) override;
    int Accept(int number) override;
};

// The turn loop's set of the tutorial's steps 67..72.
class CTutorialEventSet : public CNumberedEventSet {
public:
    explicit CTutorialEventSet(CTask* parent);
    // The tutorial steps come with their scripts; until then none is made
    // and the pass ends at the first number.
    CTask* CreateEvent(int number) override;
    int Accept(int number) override;
};

// An event about two persons (a recruiter and the person recruited), with
// the forces each served when it was made.
class CPersonPairEvent : public CHistoricalEvent {
public:
    CPersonPairEvent(CTask* parent, int number, CPersonData* first, CPersonData* second);

    CPersonData* GetFirstPerson() const { return m_first; }
    CPersonData* GetSecondPerson() const { return m_second; }
    CForceData* GetFirstForce() const { return m_firstForce; }
    CForceData* GetSecondForce() const { return m_secondForce; }
    bool IsSecondPersonNumber(int number) const;

private:
    CPersonData* m_first;
    CPersonData* m_second;
    CForceData* m_firstForce;
    CForceData* m_secondForce;
};

// A step of the tutorial: it keeps the tutorial's step and force as they
// were when it was made, and plays that force's turn music when it starts.
class CTutorialEvent : public CHistoricalEvent {
public:
    CTutorialEvent(CTask* parent, int number);

    void Prepare() override;
    // Whether the tutorial is lost at this step (none by default).
    virtual bool CheckTutorial() { return false; }

    int GetStep() const { return m_step; }
    CForceData* GetTutorialForce() const { return m_force; }
    void SetDeadline(int year, int month, int day);
    int GetDeadlineYear() const { return m_deadline[0]; }
    int GetHintMessage() const { return m_hint; }
    void SetHintMessage(int message) { m_hint = message; }

private:
    int m_deadline[3] = {-1, -1, -1};
    int m_hint = 0;
    int m_step;
    CForceData* m_force;
};

// The choice dialog over the text with two or three labels; the index of
// the label chosen.
int AskTwoWayChoice(const DisplayText& text, const char* first, const char* second);
int AskThreeWayChoice(const DisplayText& text, const char* first, const char* second, const char* third);

// While a journal is installed (null: none), every set writes the number
// of each event that ran to its end, in order.
void SetEventJournal(std::vector<int>* journal);

// Installs the real event sets as the turn loop's and month task's events.
void InstallGameEvents();
