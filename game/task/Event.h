// Scripted events and event sets. An event is a task that prepares once and
// then runs until its Run answers 0; it ends with result 3. An event set
// takes its event numbers in order and runs at most one event per pass.
#pragma once

#include "Task.h"

class CEvent : public CSubTask {
public:
    CEvent(CTask* parent, int value)
        : CSubTask(parent)
        , m_value(value)
    {
    }

    // Starts when forced or when the event's condition holds.
    int Start() override;
    void Step() override;
    int GetResult() override { return kTaskResultEventDone; }
    // An event's start test is its condition.
    int CanRun() final { return Condition(); }

    virtual int Condition() { return 1; }
    virtual LPCSTR GetName() { return "** Unknown"; }
    virtual void Prepare() { }
    // One step of the event; 0 when it has run to its end.
    virtual int Run() = 0;
    // Called once when the event has run to its end, unless it was forced.
    virtual void AfterStep() { }

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    // The number given at construction (historical events pass their kind).
    int GetValue() const { return m_value; }
    bool IsForced() const { return m_forced != 0; }
    void SetForced(bool forced) { m_forced = forced ? 1 : 0; }

private:
    int m_state = kTaskStateFirst;
    int m_value;
    int m_forced = 0;
};

class CEventSet : public CSubTask {
public:
    // numbers is a static table of the set's class; it is not owned. A null
    // table or a count below 1 makes an empty set.
    CEventSet(CTask* parent, const int* numbers, int count)
        : CSubTask(parent)
        , m_numbers(numbers)
        , m_count(numbers ? count : 0)
    {
    }

    void Step() override;
    // The event task of a number (with this set as its parent), or null.
    virtual CTask* CreateEvent(int number);
    // Whether the set takes the number at all; the pass stops at the first
    // number it does not take.
    virtual int Accept(int number);

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetIndex() const { return m_index; }

private:
    void End();

    int m_state = kTaskStateFirst;
    int m_index = 0;
    const int* m_numbers;
    int m_count;
};
