// What the person commands ask of the events and story scripts and of the
// answer dialogs, which live above the commands: the program installs the
// answers. Until it does, the stand-ins answer as when nothing may run: no
// event group, no story event, and every question declined.
#pragma once

class CChiikiBuildingData;
class CEvent;
class CGameData;
class CPersonData;
class CTask;

class ICommandEvents {
public:
    virtual ~ICommandEvents() = default;
    // The event group of the searched object for the searching person (his
    // corps decides the list); null when there is none. The group sends the
    // agent home when its event ends.
    virtual CTask* CreateSearchEventGroup(CTask* parent, CPersonData* actor, CChiikiBuildingData* object) = 0;
    // A story event of the kind for the two persons and the object (kinds
    // 2 and 3: the search forecast's story; 177: the recruitment of person
    // number 177); its condition tells whether it may run. Null when there
    // is no such event.
    virtual CEvent* CreateStoryEvent(CTask* parent, int kind, CPersonData* person, CPersonData* other, CGameData* object)
        = 0;
};

ICommandEvents& GetCommandEvents();
// Null puts the stand-in back; answers the previous one.
ICommandEvents* SetCommandEvents(ICommandEvents* events);

// The story event of the kind may run: made, asked for its condition and
// discarded.
bool StoryEventMayRun(int kind, CPersonData* person, CPersonData* other, CGameData* object);

// The answer dialogs the commands open (arguments in, end code out).
class ICommandAnswers {
public:
    virtual ~ICommandAnswers() = default;
    // Whether the searcher's force recruits the person he found
    // (COrderZaiyaTouyouDlg): 1 recruits, anything else does not.
    virtual int AskRecruitFoundPerson(CPersonData* actor, CPersonData* found) = 0;
};

ICommandAnswers& GetCommandAnswers();
ICommandAnswers* SetCommandAnswers(ICommandAnswers* answers);
