// The personnel commands of a main force, each given by one person (as a
// rule its ruler): 13 軍師 (appoint the strategist), 14 爵位 (titles), 15 褒獎
// (rewards), 16 授與 (give an item), 17 沒收 (confiscate an item), 18 處斬
// (execute a captive) and 19 流放 (exile officers, release captives). All run
// the full sequence and do their work in Perform; their messages are shown
// only to the player's force.
#pragma once

#include "commands/CommandExec.h"
#include "world/lists/MapLists.h"

class CItemData;

// The delegation decision the delegation dialogs fill: create a corps (mode
// 0), change one (1) or end a delegation (2); the corps concerned (modes 1
// and 2); the delegated cities; the corps policy 0..3 ("一般委任", "重視內政",
// "打倒敵勢", "攻略設施"); the value the corps keeps as its target (-1 none);
// the funds and provisions the corps is given.
struct CIninData {
    enum Mode : int { kCreate = 0, kChange = 1, kEnd = 2 };

    int mode = kCreate;
    CForceData* corps = nullptr;
    CCityList cities;
    int policy = 0;
    int value = -1;
    int funds = 0;
    int provisions = 0;

    CIninData() = default;
    CIninData(const CIninData& other) { *this = other; }
    CIninData& operator=(const CIninData& other);
    void Reset();
};

class CPersonnelExec : public CCityCommandExec {
public:
    CPersonnelExec(CTask* parent, int command, CPersonData* person)
        : CCityCommandExec(parent, command, person)
    {
    }
    // The city-level test, and the executing corps is a main force.
    int CanRun() override;

protected:
    bool IsPlayers() const;
};

// The loyalty a reward gives: up to 10 from the person's righteousness
// (parameter 93), never beyond 100.
int RewardGain(const CPersonData* person);

// A title request as the title dialog stores it in a person's link word: the
// typed id of a title (kind 16), or 0x10FFFF for none.
bool IsTitleWord(DWORD word);
// The title index of such a word; -1 when it names none.
int GetTitleIndexOfWord(DWORD word);

// The commander a delegation of the cities gets: the serving officer of
// highest rank based at one of their working facilities (the ruler's base
// left out); null when there is none.
CPersonData* FindDelegationCommander(const CGameDataList& cities);

class CIninExec : public CPersonnelExec {
public:
    CIninExec(CTask* parent, CPersonData* person, const CIninData& decision)
        : CPersonnelExec(parent, 12, person)
        , m_decision(decision)
    {
    }
    int CanRun() override;
    void Perform() override;

private:
    // The listed or the corps' cities with their working facilities, the
    // ruler's base left out.
    void CollectPlaces(const CGameDataList& cities, CChiikiBuildingList& places) const;
    void Create();
    void Change();
    void End();

    CIninData m_decision;
};

class CGunshiExec : public CPersonnelExec {
public:
    CGunshiExec(CTask* parent, CPersonData* person, CPersonData* strategist)
        : CPersonnelExec(parent, 13, person)
        , m_strategist(strategist)
    {
    }
    // Intelligence 70 or more, an officer (status 3).
    int CanRun() override;
    void Perform() override;

private:
    CPersonData* m_strategist;
};

class CShakuiExec : public CPersonnelExec {
public:
    CShakuiExec(CTask* parent, CPersonData* person, const CPersonList& persons)
        : CPersonnelExec(parent, 14, person)
    {
        m_targets.CopyFrom(persons);
    }
    // Every listed person's link word holds a title.
    int CanRun() override;
    void Perform() override;

private:
    CPersonList m_targets;
};

class CHoubiExec : public CPersonnelExec {
public:
    CHoubiExec(CTask* parent, CPersonData* person, const CPersonList& persons)
        : CPersonnelExec(parent, 15, person)
    {
        m_targets.CopyFrom(persons);
    }
    // Valid persons not rewarded this turn, loyalty below 100, 100 funds each.
    int CanRun() override;
    void Perform() override;

private:
    CPersonList m_targets;
};

class CJuyoExec : public CPersonnelExec {
public:
    CJuyoExec(CTask* parent, CPersonData* person, CPersonData* receiver, CItemData* item)
        : CPersonnelExec(parent, 16, person)
        , m_receiver(receiver)
        , m_item(item)
    {
    }
    // The ruler holds the item.
    int CanRun() override;
    void Perform() override;

private:
    CPersonData* m_receiver;
    CItemData* m_item;
};

class CBosshuuExec : public CPersonnelExec {
public:
    CBosshuuExec(CTask* parent, CPersonData* person, CItemData* item)
        : CPersonnelExec(parent, 17, person)
        , m_item(item)
    {
    }
    // Held by an officer of the force other than its ruler, or by a captive
    // held at one of its places.
    int CanRun() override;
    void Perform() override;

private:
    CItemData* m_item;
};

class CShodanExec : public CPersonnelExec {
public:
    CShodanExec(CTask* parent, CPersonData* person, CPersonData* captive)
        : CPersonnelExec(parent, 18, person)
        , m_captive(captive)
    {
    }
    int CanRun() override;
    void Perform() override;

private:
    CPersonData* m_captive;
};

class CTsuihouExec : public CPersonnelExec {
public:
    CTsuihouExec(CTask* parent, CPersonData* person, const CPersonList& persons)
        : CPersonnelExec(parent, 19, person)
    {
        m_targets.CopyFrom(persons);
    }
    // Someone, and no ruler among them.
    int CanRun() override;
    void Perform() override;

private:
    CPersonList m_targets;
};
