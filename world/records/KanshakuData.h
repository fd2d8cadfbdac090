// The ranks a force can hold: 9 reference records read from the scenario.
// A rank gives its ruler a troop limit and the force's persons a loyalty gain.
#pragma once

#include "world/records/ReferenceRecord.h"

class ByteCursor;
class CForceData;

constexpr int kKanshakuFormSize = 14;
constexpr int kMaxForces = 50;

// Names of 7 and 11 bytes.
class CKanshakuData : public CTitleRecord<kGameDataKanshaku, 7, 11> {
    DECLARE_DYNAMIC(CKanshakuData)
public:
    CKanshakuData() = default;

    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;
    int MapParamId(int paramId) override { return paramId == 6 ? 1 : paramId; }

    void ReadScenario(ByteCursor& cursor, int index);
    void WriteScenario(ByteCursor& cursor) const;

    int GetRankValue() const { return m_rankValue; }
    int GetLoyaltyValue() const { return m_loyaltyValue; }
    DWORD GetMaxTroops() const { return m_maxTroops; }
    void SetValues(DWORD maxTroops, int firstWord, int secondWord, int loyaltyValue, int rankValue);

    // The main forces holding this rank, in table order, into forces;
    // answers their number.
    int CollectForcesWithRank(CForceData* (&forces)[kMaxForces]) const;
    int CountForcesWithRank() const;
    CString GetDescription() const;
    // One holder: his name; up to three: the names joined by the separator;
    // four or more: two names and the number of the others.
    CString GetHoldersText() const;

private:
    int m_rankValue = 0;
    int m_loyaltyValue = 0;
    DWORD m_maxTroops = 0;
};
