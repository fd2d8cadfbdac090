// The base of every battle tactic: one object is one officer's attempt to
// fire one tactic in one exchange of a fight. It keeps the fight, the actor
// and the tactic number, decides the common part of the firing test, runs
// the class's Execute once in its single step and reports the outcome to
// the tactic sequence (key 20000) and to the combat process (key 22000).
// It also carries what every tactic shares: the firing factors, the rest
// counters, learning after a tactic, the exchange of losses, the opening
// report and the standard map log lines.
#pragma once

#include <cstdint>

#include "game/turn/Process.h"
#include "world/lists/PersonList.h"

class CHeihouData;
struct DisplayText;
class CMapObjectData;
class CPersonData;
class CUnitData;

// The fight handed to every tactic (copied by value).
struct HeihouContext {
    CUnitData* attacker = nullptr; // a field unit, or the garrison unit of a facility
    CUnitData* defender = nullptr;
    int attackerLoss = 0; // the normal exchange's losses
    int defenderLoss = 0;
};

// Task keys the tactics report through.
constexpr int kHeihouSequenceKey = 20000;
constexpr int kHeihouCombatKey = 22000;
// What a tactic reports.
constexpr int kHeihouReportFollowUp = 1001; // to the sequence: the enemy is disordered
constexpr int kHeihouReportStop = 1002; // to the sequence: no more tactics
constexpr int kHeihouReportFought = 1001; // to the combat: the tactic fought the exchange
constexpr int kHeihouReportNextAttacker = 1002;
constexpr int kHeihouReportFightOver = 1003;

// The duel's number: it has no tactic record.
constexpr int kHeihouDuel = 41;
// The person who speaks or is named when a side has nobody.
constexpr int kStandInPersonNumber = 670;

// Special formations (20-26) fire their own tactics.
bool IsSpecialFormationIndex(int index);
// The formations (12, 13, 14, 24, 25) in which the officers able to see
// through traps and disorder (tactics 21 and 22) cannot guard their unit.
bool IsProtectedFormationIndex(int index);
// A unit that stands in a facility: the garrison flag (bit 0).
bool IsFacilityGarrison(const CUnitData* unit);
// The troops an exchange weighs: a field unit's own, the facility's for a
// garrison (and for a defender that is not on a field order).
std::int64_t ExchangeTroopsOf(CUnitData* unit);
// The map object a side stands for on the map: a garrison its facility.
CMapObjectData* HeihouSideObject(CUnitData* unit);
// A side's loss in a fight; true when the side is destroyed. The destruction
// is always checked; the officers of a destroyed field unit face their death
// rolls only when they may die. A garrison hands the loss to its facility,
// which the victor may take only when the reach flag is set.
bool TakeCombatLoss(CUnitData* unit, int loss, CMapObjectData* victor, int reach, bool mayKillOfficers);
// The tactic record's power (its value E).
int HeihouPower(const CHeihouData* tactic);
// The person to speak for a side that has nobody: person number 670.
CPersonData* StandInPerson(CPersonData* person);

// The percentage two persons' relation adds to a joining chance.
int HeihouRelationBonus(const CPersonData* a, const CPersonData* b);

class CHeihouExec : public CProcess {
public:
    CHeihouExec(CTask* parent, CPersonData* actor, int tactic, const HeihouContext& context, int followUp);

    // The common firing test; every leaf's own test calls it first.
    virtual bool CanFire();
    int CanRun() override { return CanFire() ? 1 : 0; }
    void Step() override;
    // The combat behaviour; the duel, stratagems and traps have their own.
    virtual void Execute();
    // The report after Execute (keys 20000 and 22000).
    void Finish();

    // --- shared operations of the leaves
    // The proficiency group of tactic record n; 0 for an invalid record.
    static int GetHeihouGroup(int n);
    // 5 front row, 4 middle row, 3 otherwise.
    static int GetRowFactor(const CPersonData* actor);
    // 0, 20, 14, 10, 9, 8 by the attacker's members (five or more: 8).
    int GetMemberFactor();
    // d x M x R x 5 / 8, the chance of a firing roll.
    int GetFiringChance(int formationFactor);
    // A follow-up fires for certain; else a roll with the chance, with
    // formation factor 2 when the formation favours the tactic.
    bool RollFiring(bool favoured);
    bool IsShownToPlayer() const;
    // The tactic's rest length for the actor, a third of it for the others.
    void SetRestCounters(CPersonList& list, CPersonData* actor);
    void LearnFromHeihou();
    // The exchange of losses of a tactic; sets the destroyed flags.
    void ApplyExchange(CUnitData* attacker, CUnitData* defender, std::int64_t attackerLoss,
        std::int64_t defenderLoss, int grade, bool mayKillOfficers);
    void ReportStart();
    // The standard map log lines, written only when a player force takes
    // part, at the defender's square in its force's colour: the enemy saw
    // through the tactic (its best member in the tactic's group), the
    // defender's loss (grade 10 or more), the tactic failed (its best member
    // by intelligence).
    void ReportSkillLog();
    void ReportDamageLog(CUnitData* defender, int grade, std::int64_t loss);
    void ReportFailureLog();
    void QueueHeihouEffect(CUnitData* attacker, CGameData* target, int tactic);
    // Either side's force is a player force.
    bool IsPlayerForceInvolved() const;
    // The defender's member with the highest proficiency in this tactic's
    // group, or person 670.
    CPersonData* GetDefenderBestBySkill() const;

    // --- what the task holds
    CPersonData* GetActor() const { return m_actor; }
    int GetTacticNumber() const { return m_tactic; }
    int GetShipTactic() const { return m_shipTactic; }
    const HeihouContext& GetContext() const { return m_context; }
    CPersonList& GetParticipants() { return m_participants; }
    bool IsAttackerDestroyed() const { return m_attackerDestroyed; }
    bool IsDefenderDestroyed() const { return m_defenderDestroyed; }
    bool HasDisorder() const { return m_disorder; }
    void SetDisorder(bool on) { m_disorder = on; }
    bool IsFollowUp() const { return m_followUp != 0; }
    // The sequence chose this tactic for the unit in place of the actor's
    // own (a second tactic): the firing test takes it as his.
    void SetChosenForUnit() { m_chosenForUnit = true; }
    int GetState() const { return m_state; }
    CHeihouData* GetTacticRecord() const;

    // --- what the stratagems and traps share
    // I the effect of the actor's intelligence, P his proficiency in the
    // tactic's group, W the tactic's power, Q = (P + 100) / 250.
    struct Wits {
        int I = 0, P = 0, W = 0, Q = 0;
    };
    Wits GetWits() const;
    // c - W, never below 1: a tactic of great power divides by 1.
    int WitsDivisor(int c) const;
    // The enemy is outwitted: the roll of (I - B - 5) x 6 / 5 + 100, B the
    // effect of the defender's best intelligence.
    bool RollOutwits(int intelligenceEffect);
    // 3 when the defender's best in the tactic's group sees through in part,
    // else 10.
    int RollPartialGrade(int proficiency);
    // The defender's best current intelligence and who has it (or person 670).
    int GetDefenderBestIntelligence() const;
    CPersonData* GetDefenderWisest() const;
    // A speech bubble over the unit (or its facility), in its force's colour.
    void QueueBubble(const DisplayText& text, CPersonData* speaker, CUnitData* over);
    // The target's answer to a stratagem or trap by grade (the tactic's
    // effect first when it took hold): 10 its leader's bubble `full`; 3 its
    // best in the tactic's group says `partial` and the skill log follows
    // (confusion writes none); 0 its wisest says `failed` and the failure log
    // follows (no `failed`: the caller answers a failure itself).
    void ShowDefenderAnswer(int grade, CUnitData* target, DWORD full, DWORD partial, DWORD failed);
    // A random member of the unit able to use the tactic, or person 670.
    static CPersonData* RandomMemberAbleToUse(CUnitData* unit, int tactic);

    // The parts of the combat Execute (combat tactics).
    int RollEffectGrade();
    bool IsJoiner(CPersonData* member);
    CPersonData* PickRescuedCaptive(int grade);
    CPersonData* PickWoundedOfficer(int grade, int& level);
    bool RollCritical();
    std::int64_t CalcCombatDamage(bool critical, int grade);
    void ShowParticipantSpeeches();
    void ShowFollowUpSpeech(CPersonData* speaker);
    void ShowCounterSpeech(int grade);
    void ReportResultLog(int grade, std::int64_t value);
    void ReportRescue(CPersonData* captive);
    void FreeRescuedCaptive(CPersonData* captive);
    void WoundOfficer(CPersonData* victim, int level);

protected:
    CPersonData* m_actor = nullptr;
    int m_tactic = 0;
    int m_shipTactic = -1;
    HeihouContext m_context;
    CPersonList m_participants;
    CPersonList m_second; // the duel's defending fighters
    CPersonList m_third; // the duel's fighters
    bool m_attackerDestroyed = false;
    bool m_defenderDestroyed = false;
    bool m_disorder = false;
    int m_followUp = 0;
    bool m_chosenForUnit = false;
    int m_state = kTaskStateFirst;
};
