// The table of battle tactics: one leaf class per tactic number that can be
// fired, grouped by the firing test they share. The combat groups (charges,
// mounted shots, volleys and the four ship tactics) fight with the base's
// Execute; the duel, the stratagems, the support tactics and the traps do
// not fire yet.
#pragma once

#include "commands/tactics/HeihouExec.h"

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

// Tactics whose firing test and effect are not there yet: they never fire.
class CHeihouDormantExec : public CHeihouExec {
public:
    using CHeihouExec::CHeihouExec;
    bool CanFire() override { return false; }
};
// The traps (never made itself).
class CHeihouTrapExec : public CHeihouDormantExec {
public:
    using CHeihouDormantExec::CHeihouDormantExec;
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
using CHeihouIkkiExec = THeihouLeaf<CHeihouDormantExec, kHeihouDuel>;
using CHeihouKonranExec = THeihouLeaf<CHeihouDormantExec, 23>;
using CHeihouKoushinExec = THeihouLeaf<CHeihouDormantExec, 25>;
using CHeihouGenjutsuExec = THeihouLeaf<CHeihouDormantExec, 26>;
using CHeihouJokubaExec = THeihouLeaf<CHeihouDormantExec, 27>;
using CHeihouKobuExec = THeihouLeaf<CHeihouDormantExec, 28>;
using CHeihouChiryouExec = THeihouLeaf<CHeihouDormantExec, 29>;
using CHeihouYoujutsuExec = THeihouLeaf<CHeihouDormantExec, 30>;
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
