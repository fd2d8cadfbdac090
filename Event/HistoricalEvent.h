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
class CMapObjectData;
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
    // The tutorial of the number; only the running tutorial's starts.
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
// Its Run tests what the tutorial has lost, then runs the step functions
// of the current step until one ends the turn's run.
class CTutorialEvent : public CHistoricalEvent {
public:
    // The tutorial flag bits the events own.
    static constexpr WORD kFlagShown = 0x1;
    static constexpr WORD kFlagSecondChance = 0x2;
    static constexpr WORD kFlagOver = 0x8;
    static constexpr WORD kFlagExtended = 0x10;

    CTutorialEvent(CTask* parent, int number);

    // Game mode 2 and the tutorial whose index is the event's.
    int Condition() override;
    void Prepare() override;
    int Run() override;
    // A tutorial that is over reloads the settings and returns to the
    // start-up screens.
    void AfterStep() override;
    // Whether the tutorial is lost at this step (none by default).
    virtual bool CheckTutorial() { return false; }
    // Before the step functions: the loss, the deadline, the victory; the
    // step they choose becomes the event's.
    virtual void CheckCourse() { }
    // The current step's function: 0 ends the turn's run, non-zero runs the
    // next step's at once.
    virtual int RunStep(int step) = 0;

    int GetStep() const { return m_step; }
    void SetStep(int step) { m_step = step; }
    CForceData* GetTutorialForce() const { return m_force; }
    void SetDeadline(int year, int month, int day);
    int GetDeadlineYear() const { return m_deadline[0]; }
    bool IsDeadlineReached() const;
    int GetHintMessage() const { return m_hint; }
    void SetHintMessage(int message) { m_hint = message; }

    // The hint as a narration; the question 9424 and, on yes, the hint.
    void ShowHint();
    void OfferHint();
    // The map view centred 4 squares right and down of the object's square.
    void CenterMapOn(CMapObjectData* object);
    // Speech 9790 or 9791 by the person, when he exists.
    void WarnLeaderLost(CPersonData* person);
    void WarnOfficerLost(CPersonData* person);
    // 9427 (ok) or 9428, and the tutorial is over; 0.
    int EndTutorial(bool ok);
    // The event's step and the tutorial step counter go one on; the flag
    // word is cleared; 1.
    int Advance();
    static bool TestTutorialFlag(WORD mask);
    static void SetTutorialFlag(WORD mask, BOOL on);
    // The usual step: instructions and the hint on the first visit; on a
    // later one the praise and the next step when the goal is met, else the
    // remark. With goalFirst a goal met on the first visit passes the step
    // at once.
    template <class Instructions, class Praise, class NotYet>
    int RunGoalStep(int hint, bool goal, Instructions instructions, Praise praise, NotYet notYet, bool goalFirst = false)
    {
        SetHintMessage(hint);
        if (!TestTutorialFlag(kFlagShown)) {
            if (goalFirst && goal)
                return Advance();
            instructions();
            SetTutorialFlag(kFlagShown, TRUE);
            ShowHint();
            return 0;
        }
        if (goal) {
            praise();
            return Advance();
        }
        notYet();
        return 0;
    }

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
