// The ranks a force can hold: 9 reference records read from the scenario.
// A rank gives its ruler a troop limit and the force's persons a loyalty gain.
#pragma once

#include "world/records/GameData.h"

class ByteCursor;
class CForceData;

constexpr int kKanshakuFormSize = 14;
constexpr int kMaxForces = 50;

class CKanshakuData : public CGameData {
    DECLARE_DYNAMIC(CKanshakuData)
public:
    static constexpr int kNameSize = 7;
    static constexpr int kSecondNameSize = 11;

    CKanshakuData() = default;

    BOOL IsValid() const override;
    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;
    int MapParamId(int paramId) override { return paramId == 6 ? 1 : paramId; }

    void ReadScenario(ByteCursor& cursor, int index);
    void WriteScenario(ByteCursor& cursor) const;

    const char* GetName() const { return m_name; }
    const char* GetSecondName() const { return m_secondName; }
    int GetFirstWord() const { return m_firstWord; }
    int GetSecondWord() const { return m_secondWord; }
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
    char m_name[kNameSize] = {};
    char m_secondName[kSecondNameSize] = {};
    int m_firstWord = 0;
    int m_secondWord = 0;
    int m_rankValue = 0;
    int m_loyaltyValue = 0;
    DWORD m_maxTroops = 0;
};
