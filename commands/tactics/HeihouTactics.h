// The table of battle tactics: one leaf class per tactic number that can be
// fired, grouped by the firing test they share. The combat groups (charges,
// mounted shots, volleys and the four ship tactics) fight with the base's
// Execute; the stratagems and support tactics, the traps and the duel have
// their own.
#pragma once

#include "commands/tactics/HeihouExec.h"

class CGameDataList;

// A leaf: its group with a fixed tactic number.
template <class Group, int Number> class THeihouLeaf : public Group {
public:
    static constexpr int kNumber = Number;
    THeihouLeaf(CTask* parent, CPersonData* actor, const HeihouContext& context, int followUp = 0)
        : Group(parent, actor, Number, context, followUp)
    {
    }
};

// --- the combat groups: each adds its own firing test
class CHeihouChargeExec : public CHeihouExec {
public:
    using CHeihouExec::CHeihouExec;
    bool CanFire() override;
};
class CHeihouRideShotExec : public CHeihouExec {
public:
    using CHeihouExec::CHeihouExec;
    bool CanFire() override;
};
class CHeihouVolleyExec : public CHeihouExec {
public:
    using CHeihouExec::CHeihouExec;
    bool CanFire() override;
};
class CHeihouShipRamExec : public CHeihouExec {
public:
    using CHeihouExec::CHeihouExec;
    bool CanFire() override;
};
class CHeihouShipShotExec : public CHeihouExec {
public:
    using CHeihouExec::CHeihouExec;
    bool CanFire() override;
};

// The stratagems and support tactics (23, 25-30): they act on morale, order
// and health instead of fighting the exchange, succeed by intelligence, may
// be seen through, and an officer able to use 22 guards his unit against
// disorder. The leaves differ by number only.
class CHeihouStratagemExec : public CHeihouExec {
public:
    using CHeihouExec::CHeihouExec;
    bool CanFire() override;
    void Execute() override;

    // Against the current defender: 0 failed, 3 partly seen through, 10.
    int RollStratagemGrade();
    // The units the area tactics strike: enemies of the attacker within the
    // range (field units and manned garrisons of working facilities).
    bool IsAreaTarget(CUnitData* unit, int range);
    int CollectAreaTargets(CGameDataList& targets, int range);
    // The own force's units within 5 squares (7 for a garrison deciding
    // whether to fire) that need treatment; the firing test asks harder.
    bool NeedsTreatment(CUnitData* unit, bool firing);
    int CollectHealTargets(CGameDataList& targets, bool firing);
    // Both sides (those not destroyed) may learn tactic 22.
    void LearnKyouyu();

private:
    // The opening report: the actor speaks to the defender's leader (who is
    // answered) and his bubble names the tactic.
    CPersonData* OpenStratagem(DWORD speech, DWORD bubble);
    void ExecuteKonran();
    void ExecuteKoushin();
    void ExecuteAreaTactic();
    void ExecuteJokuba();
    void ExecuteKobu();
    void ExecuteChiryou();
};

// The traps (never made itself): the enemy's ground gives the form; an
// enemy able to use 21 sees through it.
class CHeihouTrapExec : public CHeihouExec {
public:
    using CHeihouExec::CHeihouExec;
    bool CanFire() override;
    void Execute() override;
    int RollTrapGrade();
    std::int64_t CalcTrapDamage(int grade);
    void ShowTrapMessages(int grade);
    void TrapConfusion(int grade);
    // Both sides (those not destroyed) may learn tactic 21.
    void LearnHakan();
};

// The duel (41): the enemy's champion must be there and the challenger
// must dare; each side forms a team of volunteers and fighters exchange
// blows in up to five rounds until one falls. The outcome is applied at
// once and written into a duel script that the map plays later. While the
// duel runs each team member's spare word holds his war (low 16 bits) and
// 0x10000 once he has won a round.
class CHeihouIkkiExec : public CHeihouExec {
public:
    static constexpr int kNumber = kHeihouDuel;
    static constexpr DWORD kRoundWinner = 0x10000;

    CHeihouIkkiExec(CTask* parent, CPersonData* challenger, const HeihouContext& context, int followUp = 0);

    bool CanFire() override;
    void Execute() override;

    // A front-row member of the defender in full health: a champion.
    static bool IsDuelDefender(CPersonData* person);
    // A rested front-row officer who volunteers to fight beside the reference.
    bool IsDuelTeammate(CPersonData* person, CPersonData* reference);
    bool MayDieInDuel(CPersonData* person);
    bool MayBeCapturedInDuel(CPersonData* person);
    // One blow: the damage; result 0 missed, 1 hit, 2 double hit, 3 critical.
    static int DuelBlow(CPersonData* striker, CPersonData* target, int strikerHp, int targetHp, int& result);

    CPersonData* GetChampion() const;
    CPersonList& GetDefendingTeam() { return m_second; }
    CPersonList& GetFighters() { return m_third; }
};

using CHeihouFunsenExec = THeihouLeaf<CHeihouChargeExec, 0>;
using CHeihouFuntouExec = THeihouLeaf<CHeihouChargeExec, 1>;
using CHeihouFunjinExec = THeihouLeaf<CHeihouChargeExec, 2>;
using CHeihouToppaExec = THeihouLeaf<CHeihouChargeExec, 3>;
using CHeihouTosshinExec = THeihouLeaf<CHeihouChargeExec, 4>;
using CHeihouTotsugekiExec = THeihouLeaf<CHeihouChargeExec, 5>;
using CHeihouKishaExec = THeihouLeaf<CHeihouRideShotExec, 6>;
using CHeihouHonshaExec = THeihouLeaf<CHeihouRideShotExec, 7>;
using CHeihouHishaExec = THeihouLeaf<CHeihouRideShotExec, 8>;
using CHeihouSeishaExec = THeihouLeaf<CHeihouVolleyExec, 9>;
using CHeihouRenshaExec = THeihouLeaf<CHeihouVolleyExec, 10>;
using CHeihouRendoExec = THeihouLeaf<CHeihouVolleyExec, 11>;
using CHeihouKyoushuuExec = THeihouLeaf<CHeihouShipRamExec, 33>;
using CHeihouKyoukouExec = THeihouLeaf<CHeihouShipRamExec, 34>;
using CHeihouSenuExec = THeihouLeaf<CHeihouShipShotExec, 31>;
using CHeihouSenranExec = THeihouLeaf<CHeihouShipShotExec, 32>;
using CHeihouKonranExec = THeihouLeaf<CHeihouStratagemExec, 23>;
using CHeihouKoushinExec = THeihouLeaf<CHeihouStratagemExec, 25>;
using CHeihouGenjutsuExec = THeihouLeaf<CHeihouStratagemExec, 26>;
using CHeihouJokubaExec = THeihouLeaf<CHeihouStratagemExec, 27>;
using CHeihouKobuExec = THeihouLeaf<CHeihouStratagemExec, 28>;
using CHeihouChiryouExec = THeihouLeaf<CHeihouStratagemExec, 29>;
using CHeihouYoujutsuExec = THeihouLeaf<CHeihouStratagemExec, 30>;
using CHeihouKetsukanExec = THeihouLeaf<CHeihouTrapExec, 35>;
using CHeihouKakanExec = THeihouLeaf<CHeihouTrapExec, 36>;
using CHeihouSuikanExec = THeihouLeaf<CHeihouTrapExec, 37>;
using CHeihouGankanExec = THeihouLeaf<CHeihouTrapExec, 38>;

// The leaf of tactic number n (0-11, 23, 25-38, 41) with the follow-up flag
// (kept by the combat groups only); null for a number without a class.
CHeihouExec* MakeHeihouLeaf(int n, CTask* parent, CPersonData* actor, const HeihouContext& context, int followUp);
// The trap number for a defender: 38 with a higher rock square within 3 of
// its square, else by the square's terrain: 0 -> 36, 1 or 2 -> 35, 4 -> 37;
// -1 for any other terrain or without a square.
int ChooseTrapHeihou(CUnitData* defender);
