// The domestic commands a force gives in one of its cities with its
// officers: 0 巡察 (public order), 1 商業 (commerce), 2 開墾 (agriculture),
// 3 修築 (durability of the base), 4 徵兵 (conscription), 5 訓練 (morale of
// the base's garrison), and the trade commands 6 買進 and 7 賣出 (buying and
// selling provisions). All run the full sequence and do their work in
// Perform; the corps pays (funds and provisions are the corps'). The limit
// helpers bound what the order dialogs and planners offer.
#pragma once

#include "commands/CommandExec.h"

class CChiikiBuildingData;

// The marks the domestic commands leave: on a city's flag word (cleared each
// month; the first two tell a market) and on a facility's flag word.
namespace NaiseiMarks {
constexpr DWORD kCityMerchant = 0x1;
constexpr DWORD kCityMerchantVisiting = 0x2;
constexpr DWORD kCityConscripted = 0x4;
constexpr DWORD kCityPatrolled = 0x8;
constexpr DWORD kCityCommerceDone = 0x10;
constexpr DWORD kCityCultivated = 0x20;
constexpr DWORD kCityTraded = 0x40;
constexpr WORD kFacilityRepaired = 0x1;
constexpr WORD kFacilityTrained = 0x2;
} // namespace NaiseiMarks

class CNaiseiExec : public CCityCommandExec {
public:
    CNaiseiExec(CTask* parent, int command, const CPersonList& officers)
        : CCityCommandExec(parent, command, officers)
    {
    }
    // The base's garrison in the normal state and not engaged; no officer
    // has acted this turn.
    int CanRun() override;

protected:
    // n: the number of executing officers, at least 1.
    int GetOfficerCount() const;
    // A place is usable when it is valid and its garrison is neither
    // confused nor engaged.
    static bool IsUsable(CChiikiBuildingData* place);
};

// The five commands that raise a value: the gain from the officers'
// abilities, a pair or advisor bonus, the messages and the sage's advice.
class CImprovementExec : public CNaiseiExec {
public:
    CImprovementExec(CTask* parent, int command, const CPersonList& officers)
        : CNaiseiExec(parent, command, officers)
    {
    }
    void Perform() override;

    // The gain before bonuses from the current value.
    int ComputeGain() const;
    // The advisor's chance (percent) and the advisor among the sorted
    // officers; 0 and null for fewer than two.
    static int GetAdvisorBonusChance(const CPersonList& sorted, CPersonData** advisor);
    // Officers sorted as the command ranks them: rulers first, then the
    // command's ability, highest first.
    void SortOfficers(CPersonList& sorted) const;

    // The sage's line after a player's improvement: none (message 0), or
    // the message, the special person who says it and whom to.
    struct SageAdvice {
        DWORD message = 0;
        int special = 0;
        CPersonData* addressee = nullptr;
    };
    // The first pair of the sorted officers whose pair dialogue passes its
    // tests speaks it (for a player's corps); true when a pair did.
    bool TryPairBonus(const CPersonList& sorted);
    // The special person says the line to its addressee; nothing for none.
    void ShowSageAdvice(const SageAdvice& advice);

protected:
    // The place whose value is raised (the city, or the base for repair and
    // training), the value, its cap and how it is raised.
    virtual CChiikiBuildingData* GetPlace() const = 0;
    virtual int GetValue() const = 0;
    virtual int GetCap() const = 0;
    virtual void Raise(int gain) = 0;

private:
    SageAdvice ChooseSageAdvice(CPersonData* speaker) const;
};

class CJunsatsuExec : public CImprovementExec {
public:
    CJunsatsuExec(CTask* parent, const CPersonList& officers)
        : CImprovementExec(parent, 0, officers)
    {
    }
    int CanRun() override;

protected:
    CChiikiBuildingData* GetPlace() const override;
    int GetValue() const override;
    int GetCap() const override { return 1000; }
    void Raise(int gain) override;
};

class CShougyouExec : public CImprovementExec {
public:
    CShougyouExec(CTask* parent, const CPersonList& officers)
        : CImprovementExec(parent, 1, officers)
    {
    }
    int CanRun() override;

protected:
    CChiikiBuildingData* GetPlace() const override;
    int GetValue() const override;
    int GetCap() const override;
    void Raise(int gain) override;
};

class CKaikonExec : public CImprovementExec {
public:
    CKaikonExec(CTask* parent, const CPersonList& officers)
        : CImprovementExec(parent, 2, officers)
    {
    }
    int CanRun() override;

protected:
    CChiikiBuildingData* GetPlace() const override;
    int GetValue() const override;
    int GetCap() const override;
    void Raise(int gain) override;
};

class CKaishuuExec : public CImprovementExec {
public:
    CKaishuuExec(CTask* parent, const CPersonList& officers)
        : CImprovementExec(parent, 3, officers)
    {
    }
    int CanRun() override;

protected:
    CChiikiBuildingData* GetPlace() const override;
    int GetValue() const override;
    int GetCap() const override;
    void Raise(int gain) override;
};

class CKunrenExec : public CImprovementExec {
public:
    CKunrenExec(CTask* parent, const CPersonList& officers)
        : CImprovementExec(parent, 5, officers)
    {
    }
    int CanRun() override;

protected:
    CChiikiBuildingData* GetPlace() const override;
    int GetValue() const override;
    int GetCap() const override { return 100; }
    void Raise(int gain) override;
};

class CChouheiExec : public CNaiseiExec {
public:
    CChouheiExec(CTask* parent, const CPersonList& officers, int amount)
        : CNaiseiExec(parent, 4, officers)
        , m_amount(amount)
    {
    }
    int CanRun() override;
    void Perform() override;
    int GetAmount() const { return m_amount; }

private:
    int m_amount;
};

// Provisions bought (a positive amount) or sold (negative).
class CBaibaiExec : public CNaiseiExec {
public:
    CBaibaiExec(CTask* parent, int command, const CPersonList& officers, int amount)
        : CNaiseiExec(parent, command, officers)
        , m_amount(amount)
    {
    }
    // A merchant in the city, not traded this turn, a market rate above 0
    // and an amount.
    int CanRun() override;
    void Perform() override;
    int GetAmount() const { return m_amount; }

private:
    int m_amount;
};

class CKounyuuExec : public CBaibaiExec {
public:
    CKounyuuExec(CTask* parent, const CPersonList& officers, int amount)
        : CBaibaiExec(parent, 6, officers, amount)
    {
    }
    int CanRun() override;
};

class CBaikyakuExec : public CBaibaiExec {
public:
    // The amount sold, stored negated.
    CBaikyakuExec(CTask* parent, const CPersonList& officers, int amount)
        : CBaibaiExec(parent, 7, officers, -amount)
    {
    }
    int CanRun() override;
};

// --- limits -----------------------------------------------------------------------

// Soldiers the officers can raise in the city: from their leadership (115
// for none), within the recruit pool and ten per fund of the city's corps.
int GetMaxConscripts(CCityData* city, const CGameDataList& officers);
// Provisions the officers can buy / sell: from their politics, within the
// corps' funds and provisions, the market rate and the 1,000,000 caps.
int GetMaxProvisionsToBuy(const CGameDataList& officers);
int GetMaxProvisionsToSell(const CGameDataList& officers);
// The price of buying p provisions, the proceeds of selling them (0 while
// the market rate is not above 0).
int GetFundsForProvisions(int p);
int GetFundsFromProvisions(int p);
// 50 funds per officer (patrol, commerce, cultivation, repair).
int GetDomesticCost(int n);
// One fund per ten soldiers, rounded up.
int GetConscriptCost(int soldiers);
