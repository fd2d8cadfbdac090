// The strategies (codes 25..32): one officer walks to the target as an
// agent, and on arrival the roll fixed at dispatch decides; whatever the
// outcome, the agent's members learn from it and go home. The strategy
// level and 25 偽報 false report and 30 燒夷 burn live here; the others in
// KeiryakuUnitExec.h (26-28, aimed at units), DasshuExec.h (31) and
// KeiryakuForceExec.h (29, 32).
#pragma once

#include "commands/PersonCommandExec.h"
#include "world/lists/GameDataList.h"

class COrderRecord;
class CForceData;
struct DisplayText;

class CKeiryakuExec : public CPersonCommandExec {
public:
    using CPersonCommandExec::CPersonCommandExec;
    // The dispatch: the announcement (officer message, style 170, for the
    // player's corps), then the agent on the command's order with the
    // pre-rolled value of the forecast's seed.
    void ApplyEffect() override;
    // The seed of the forecast and of the dispatch's roll: the target and
    // the acting person.
    int GetForecastSeed() override;
    // The generic strategy forecast: the command's chance against the
    // strategist's accuracy on that seed.
    int Forecast(bool show) override;
    // The arrival: with the acting person and the target still valid the
    // command's outcome, then always the conclusion.
    void Perform() final;

protected:
    // The outcome on arrival, decided by the stored roll.
    virtual void Arrive(CPersonData* actor) = 0;
    // The target the agent walks to; null when it is not valid.
    virtual CMapObjectData* GetTargetObject() const = 0;
    // The record the seed and the order name (the target the agent walks
    // to, unless a person is aimed at in his base).
    virtual CGameData* GetTargetRecord() const;
    // The agent's order with the pre-rolled value: the command aimed at the
    // target record.
    virtual COrderRecord MakeOrder(int roll) const;
    // The announcement's message (the person, his corps leader, the target).
    virtual int GetAnnouncement() const = 0;
    // The pre-rolled value of the agent's order (100 without an agent).
    int StoredRoll() const;
    // Every arrival ends with tactic groups 7 and 8 practised and the agent
    // on its way home.
    void Conclude();
    // The test of the tricks on an enemy unit (25, 26): the person test, a
    // valid target on the field, on arrival in a state the trick accepts,
    // of another force not tied to the actor's by coalitions or a link.
    int EnemyFieldUnitTest(CUnitData* target, bool stateAccepted);
    // The test of the commands on an own unit (27, 28): the person test and
    // a valid target on the field of the actor's force.
    int OwnFieldUnitTest(CUnitData* target);
    // The test of the commands on an enemy facility (30, 31): the person
    // test, a valid garrison facility of another force, and the command's
    // target filter with the actor's base as reference (the places the
    // command offers: in reach, not tied to the actor's force).
    int EnemyFacilityTest(CChiikiBuildingData* target, ListPredicate filter)
    {
        return EnemyFacilityActor(target, filter) ? 1 : 0;
    }
    // The same test answering the executing person when it passes.
    CPersonData* EnemyFacilityActor(CChiikiBuildingData* target, ListPredicate filter);
    // The actor's force (or corps) likes the other force less by 1..3.
    static void CoolFriendship(CForceData* from, CForceData* toward);
    // A map speech bubble over the anchor.
    static void Bubble(const DisplayText& text, CPersonData* speaker, CGameData* anchor);
    // The person, or the neutral narrator when he is not valid.
    static CPersonData* SpeakerFor(CPersonData* person);
    // The record belongs to a player's force.
    static bool IsPlayers(const CGameData* record);
    // A map log at the anchor: kind 1 coloured by the player's force of the
    // two (the actor's first) when one is, else kind 2.
    static void LogAt(const DisplayText& text, CGameData* anchor, CForceData* actorForce, CForceData* targetForce);
    // Why a trick on a unit failed (25, 26): the unit is elated, a member
    // sees through it, its formation (7) resists, or the plain refusal.
    static int TrickFailureBubble(CUnitData* target, int formationBubble, int plainBubble);
};

// A strategy aimed at one unit or facility, which the agent walks to.
template <int Code, class Target = CChiikiBuildingData>
class CKeiryakuTargetExec : public CTargetedExec<CKeiryakuExec, Code, Target> {
public:
    using CTargetedExec<CKeiryakuExec, Code, Target>::CTargetedExec;

protected:
    CMapObjectData* GetTargetObject() const override
    {
        return IsGameObjectValid(this->m_target) ? this->m_target : nullptr;
    }
};

// 30 燒夷: the facility's durability burns, and sometimes its provisions.
class CYakiuchiExec final : public CKeiryakuTargetExec<30> {
public:
    using CKeiryakuTargetExec::CKeiryakuTargetExec;

    // The person test and a valid facility of another force.
    int CanRun() override;
    int GetSuccessChance() override;
    // Order dialogs and planners ask this of every pair they list: the
    // test's person and target are known valid when the chance is taken.
    int GetSuccessChanceChecked() override;

protected:
    void Arrive(CPersonData* actor) override;
    int GetAnnouncement() const override { return 5705; }
};

// 25 偽報: a false report sends an enemy unit back for some days.
class CGihouExec : public CKeiryakuTargetExec<25, CUnitData> {
public:
    using CKeiryakuTargetExec::CKeiryakuTargetExec;

    // The person test; an enemy unit on the field (on arrival in state 1 or
    // 5) whose force is not tied to the actor's by coalitions or a link.
    int CanRun() override;
    int GetSuccessChance() override;

protected:
    void Arrive(CPersonData* actor) override;
    int GetAnnouncement() const override { return 5681; }
};
