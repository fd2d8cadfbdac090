#include "commands/CommandEvents.h"

#include <memory>

#include "game/task/Event.h"

namespace {

class CStandInCommandEvents : public ICommandEvents {
public:
    CTask* CreateSearchEventGroup(CTask*, CPersonData*, CChiikiBuildingData*) override { return nullptr; }
    CEvent* CreateStoryEvent(CTask*, int, CPersonData*, CPersonData*, CGameData*) override { return nullptr; }
};

class CStandInCommandAnswers : public ICommandAnswers {
public:
    int AskRecruitFoundPerson(CPersonData*, CPersonData*) override { return 0; }
};

CStandInCommandEvents g_standInEvents;
CStandInCommandAnswers g_standInAnswers;
ICommandEvents* g_events = &g_standInEvents;
ICommandAnswers* g_answers = &g_standInAnswers;

// Installs the answer (null: the stand-in) and answers the one replaced.
template <class Answer>
Answer* Replace(Answer*& slot, Answer* answer, Answer& standIn)
{
    Answer* previous = slot;
    slot = answer ? answer : &standIn;
    return previous;
}

} // namespace

ICommandEvents& GetCommandEvents()
{
    return *g_events;
}

// The slot takes no ownership: the installed object must stay alive while it is in place, and the
// replaced one comes back undeleted.
ICommandEvents* SetCommandEvents(ICommandEvents* events)
{
    return Replace<ICommandEvents>(g_events, events, g_standInEvents);
}

bool StoryEventMayRun(int kind, CPersonData* person, CPersonData* other, CGameData* object)
{
    // The event is made without a parent and owned here, so it is destroyed on return whatever
    // Condition answers.
    const std::unique_ptr<CEvent> event(GetCommandEvents().CreateStoryEvent(nullptr, kind, person, other, object));
    return event && event->Condition() != 0;
}

ICommandAnswers& GetCommandAnswers()
{
    return *g_answers;
}

ICommandAnswers* SetCommandAnswers(ICommandAnswers* answers)
{
    return Replace<ICommandAnswers>(g_answers, answers, g_standInAnswers);
}

int ICommandAnswers::RunHanteiKankokuDlg(CPersonData*, CForceData*)
{
    return 0;
}

int ICommandAnswers::RunHanteiZouteiDlg(CPersonData*, CForceData*, const CSupplyAmounts&)
{
    return 0;
}

// The empty braces take the member defaults: kind 4 (no deal) with amount -1, not kind 0, which
// would ask for nothing.
AnswerCondition ICommandAnswers::RunJoukenHenkanDlg(CPersonData*, CForceData*, CPersonData*)
{
    return {};
}

AnswerCondition ICommandAnswers::RunJoukenYouseiDlg(CPersonData*, CForceData*, CChiikiBuildingData*)
{
    return {};
}

int ICommandAnswers::RunHoryoHenkanDlg(CPersonData*, CForceData*, CPersonData*, const AnswerCondition&)
{
    return 0;
}

int ICommandAnswers::RunHanteiYouseiDlg(CPersonData*, CForceData*, CChiikiBuildingData*, const AnswerCondition&)
{
    return 0;
}
