/*
 * Steps scripted events and runs sets of them. An event's state moves it from one Prepare to
 * repeated Run calls until one answers 0, then control returns to the parent. A set starts a child
 * event and, when stepped again, uses that child's result to end or try the next number.
 */
#include "Event.h"

int CEvent::Start()
{
    return (m_forced || Condition()) ? 1 : 0;
}

void CEvent::Step()
{
    if (IsTaskStateFinished(m_state)) {
        SetNext(GetParent(), FALSE);
        return;
    }
    if (m_state != kTaskStateFirst && m_state != kTaskStateFirst + 1)
        m_state = kTaskStateFirst;
    if (m_state == kTaskStateFirst) {
        Prepare();
        m_state = kTaskStateFirst + 1;
    }
    if (Run() != 0)
        return;
    if (!m_forced)
        AfterStep();
    m_state = 0;
    SetNext(GetParent(), FALSE);
}

CTask* CEventSet::CreateEvent(int /*number*/)
{
    return nullptr;
}

int CEventSet::Accept(int /*number*/)
{
    return 0;
}

void CEventSet::Step()
{
    if (IsTaskStateFinished(m_state)) {
        SetNext(GetParent(), FALSE);
        return;
    }
    if (m_state != kTaskStateFirst + 1) {
        m_index = 0;
        m_state = kTaskStateFirst + 1;
    }
    if (GetLastChildResult() == kTaskResultEventDone) {
        End();
        return;
    }
    if (m_index >= 0 && m_index < m_count) {
        const int number = m_numbers[m_index];
        // Advanced before the child starts, so the next step moves on to the following number
        // instead of starting this event again.
        ++m_index;
        if (Accept(number)) {
            if (CTask* event = CreateEvent(number)) {
                SetNext(event, TRUE);
                return;
            }
        }
    }
    End();
}

void CEventSet::End()
{
    m_state = 0;
    SetNext(GetParent(), FALSE);
}
