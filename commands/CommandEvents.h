// What the person commands ask of the events and story scripts and of the
// answer dialogs, which live above the commands: the program installs the
// answers. Until it does, the stand-ins answer as when nothing may run: no
// event group, no story event, and every question declined.
#pragma once

class CChiikiBuildingData;
class CEvent;
class CForceData;
class CGameData;
class CItemData;
class CPersonData;
class CSupplyAmounts;
class CTask;

// What one side of a diplomatic meeting asks of the other in return: kind 0
// nothing, 1 an officer (a captive to give back), 2 funds, 3 an item, 4 no
// answer (no deal). The kind travels with the value, so an amount is never
// read as a person or an item.
struct AnswerCondition {
    enum Kind : int { kNone = 0, kOfficer = 1, kFunds = 2, kItem = 3, kNoAnswer = 4 };
    int kind = kNoAnswer;
    CPersonData* officer = nullptr;
    int amount = -1;
    CItemData* item = nullptr;
};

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

    // Until the dialogs are installed each of these declines (0; kind 4).
    // The player's force answers another force's envoy: a surrender demand
    // (COrderHanteiKankokuDlg) and a gift (COrderHanteiZouteiDlg), 1
    // accepting; the conditions it sets for returning a captive
    // (COrderJoukenHenkanDlg) or for granting a request against the place
    // (COrderJoukenYouseiDlg).
    virtual int RunHanteiKankokuDlg(CPersonData* envoy, CForceData* replying);
    virtual int RunHanteiZouteiDlg(CPersonData* envoy, CForceData* receiving, const CSupplyAmounts& gift);
    virtual AnswerCondition RunJoukenHenkanDlg(CPersonData* envoy, CForceData* holding, CPersonData* captive);
    virtual AnswerCondition RunJoukenYouseiDlg(
        CPersonData* envoy, CForceData* requested, CChiikiBuildingData* place);
    // The player's envoy force decides on the other side's condition for
    // returning its captive (COrderHoryoHenkanDlg) or for granting its
    // request (COrderHanteiYouseiDlg): 1 accepts.
    virtual int RunHoryoHenkanDlg(
        CPersonData* envoy, CForceData* holding, CPersonData* captive, const AnswerCondition& demand);
    virtual int RunHanteiYouseiDlg(
        CPersonData* envoy, CForceData* requested, CChiikiBuildingData* place, const AnswerCondition& demand);
};

ICommandAnswers& GetCommandAnswers();
ICommandAnswers* SetCommandAnswers(ICommandAnswers* answers);
