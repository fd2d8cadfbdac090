// The front-ends of the nine commands that officers carry out inside one
// city or facility: 巡察, 商業, 開墾, 修築, 徵兵, 訓練, 買進, 賣出 and 撤除.
// CanRun checks the place and gathers the officers who may act there (the
// dialog's candidates), or names the refusal; CreateExecutor runs the
// command's order dialog on them (撤除 asks yes or no) and builds the
// executor from the player's choices. Funds and provisions are the acting
// corps' own, which the executors charge.
#pragma once

#include <vector>

#include "commands/entries/CommandEntry.h"
#include "world/lists/PersonList.h"

class CCityData;

class CCityCommandEntry : public CCommandEntry {
public:
    // Refusals and explanations the city commands share.
    static constexpr int kNoFunds = 5889;
    static constexpr int kDoneThisMonth = 6001;

    // The place is kept only when it is a valid record (unchecked with
    // keepInvalid); an invalid place disables the entry without a text.
    CCityCommandEntry(
        CTask* parent, int commandIndex, CForceData* actor, CChiikiBuildingData* place, bool keepInvalid = false);

    // The base's texts and the command's own known ids.
    void FormatRefusal(CString& text, int messageId) override;

    // The officers at the place who have not acted this month.
    const CPersonList& GetOfficers() const { return m_officers; }
    CChiikiBuildingData* GetPlace() const { return m_place; }
    // The place as a city; null when it is not one.
    CCityData* GetCity() const;

protected:
    // The command's own refusal and explanation ids.
    virtual std::vector<int> GetOwnIds() const = 0;
    // The base test and the facility checks F1, F3, F4 and F5.
    bool CheckPlace();
    // Stores the id and answers false when the test fails.
    bool Require(bool holds, int refusalId);
    // Stores the success id and answers 1.
    int Succeed(int explanationId);

    CPersonList m_officers;
    CChiikiBuildingData* m_place;
};

// 巡察, 商業, 開墾 and 修築: the same shape, a value raised to its cap.
class CDevelopmentEntry : public CCityCommandEntry {
public:
    static constexpr int kCost = 50;

    using CCityCommandEntry::CCityCommandEntry;

protected:
    // The checks after the place: 50 funds, the month's mark clear, the value
    // below its cap; the success id when all hold.
    int CheckDevelopment(bool marked, bool atCap, int capRefusal, int explanation);
};

class CJunsatsuEntry : public CDevelopmentEntry {
public:
    static constexpr int kCommandIndex = 0;
    static constexpr int kFullOrder = 6002;
    static constexpr int kExplanation = 6003;

    CJunsatsuEntry(CTask* parent, CForceData* actor, CCityData* city);
    int CanRun() override;
    CTask* CreateExecutor() override;

protected:
    std::vector<int> GetOwnIds() const override { return {kDoneThisMonth, kFullOrder, kExplanation}; }
};

class CShougyouEntry : public CDevelopmentEntry {
public:
    static constexpr int kCommandIndex = 1;
    static constexpr int kAtCap = 6004;
    static constexpr int kExplanation = 6005;

    CShougyouEntry(CTask* parent, CForceData* actor, CCityData* city);
    int CanRun() override;
    CTask* CreateExecutor() override;

protected:
    std::vector<int> GetOwnIds() const override { return {kDoneThisMonth, kAtCap, kExplanation}; }
};

class CKaikonEntry : public CDevelopmentEntry {
public:
    static constexpr int kCommandIndex = 2;
    static constexpr int kAtMaximum = 6006;
    static constexpr int kExplanation = 6007;

    CKaikonEntry(CTask* parent, CForceData* actor, CCityData* city);
    int CanRun() override;
    CTask* CreateExecutor() override;

protected:
    std::vector<int> GetOwnIds() const override { return {kDoneThisMonth, kAtMaximum, kExplanation}; }
};

class CKaishuuEntry : public CDevelopmentEntry {
public:
    static constexpr int kCommandIndex = 3;
    static constexpr int kAtMaximum = 6008;
    static constexpr int kExplanation = 5951;

    CKaishuuEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* facility);
    int CanRun() override;
    CTask* CreateExecutor() override;

protected:
    std::vector<int> GetOwnIds() const override { return {kExplanation, kDoneThisMonth, kAtMaximum}; }
};

class CChouheiEntry : public CCityCommandEntry {
public:
    static constexpr int kCommandIndex = 4;
    static constexpr int kConscripted = 5905;
    static constexpr int kNoRecruits = 5906;
    static constexpr int kNoFunds = 5907;
    static constexpr int kExplanation = 5908;
    static constexpr int kGarrisonFull = 6124;

    CChouheiEntry(CTask* parent, CForceData* actor, CCityData* city);
    int CanRun() override;
    CTask* CreateExecutor() override;

protected:
    std::vector<int> GetOwnIds() const override
    {
        return {kConscripted, kNoRecruits, kNoFunds, kExplanation, kGarrisonFull};
    }
};

class CKunrenEntry : public CCityCommandEntry {
public:
    static constexpr int kCommandIndex = 5;
    static constexpr int kNoTroops = 5887;
    static constexpr int kFullMorale = 6010;
    static constexpr int kExplanation = 6011;

    CKunrenEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* facility);
    int CanRun() override;
    CTask* CreateExecutor() override;

protected:
    std::vector<int> GetOwnIds() const override
    {
        return {kNoTroops, kDoneThisMonth, kFullMorale, kExplanation};
    }
};

// 買進 and 賣出: a city with a market, once a month. A market rate of 0 or
// below (a damaged save) refuses both and is never divided by.
class CTradeEntry : public CCityCommandEntry {
public:
    static constexpr int kNoMarket = 5909;
    static constexpr int kTraded = 6105;
    static constexpr int kSupplyCap = 1000000;

    using CCityCommandEntry::CCityCommandEntry;

protected:
    // The city trades (and the rate is above 0), and has not this month.
    bool CheckMarket();
};

class CKounyuuEntry : public CTradeEntry {
public:
    static constexpr int kCommandIndex = 6;
    static constexpr int kNoFunds = 5888;
    static constexpr int kExplanation = 6106;
    static constexpr int kProvisionsFull = 6110;

    CKounyuuEntry(CTask* parent, CForceData* actor, CCityData* city);
    int CanRun() override;
    CTask* CreateExecutor() override;

protected:
    std::vector<int> GetOwnIds() const override
    {
        return {kNoFunds, kNoMarket, kTraded, kExplanation, kProvisionsFull};
    }
};

class CBaikyakuEntry : public CTradeEntry {
public:
    static constexpr int kCommandIndex = 7;
    static constexpr int kTooFewProvisions = 5911;
    static constexpr int kNoProvisions = 6107;
    static constexpr int kExplanation = 6108;
    static constexpr int kFundsFull = 6111;

    CBaikyakuEntry(CTask* parent, CForceData* actor, CCityData* city);
    int CanRun() override;
    CTask* CreateExecutor() override;

protected:
    std::vector<int> GetOwnIds() const override
    {
        return {kNoMarket, kTooFewProvisions, kTraded, kNoProvisions, kExplanation, kFundsFull};
    }
};

class CTekkyoEntry : public CCityCommandEntry {
public:
    static constexpr int kCommandIndex = 8;
    static constexpr int kExplanation = 6022;
    static constexpr int kQuestion = 6023;
    static constexpr int kQuestionStyle = 170;
    static constexpr int kLastFacility = 6063;

    CTekkyoEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* facility);
    int CanRun() override;
    // Yes to message 6023 builds the dismantling by the acting corps' leader.
    CTask* CreateExecutor() override;

protected:
    std::vector<int> GetOwnIds() const override { return {kExplanation, kLastFacility}; }
};

// The front-end of a city command on the selected object (a city for 0, 1,
// 2, 4, 6, 7; any facility for 3, 5, 8); null for another index.
CCommandEntry* CreateCityCommandEntry(CTask* parent, CForceData* actor, int commandIndex, CGameData* selected);
