// The official titles a person can hold: 77 reference records read from the
// scenario. A title gives its holder a troop limit, a grade value (his pay)
// and an ability bonus, and requires a rank of the force.
#pragma once

#include "world/records/GameData.h"

class ByteCursor;
class CForceData;
class CKanshakuData;
class CPersonData;

constexpr int kShakuiFormSize = 18;

class CShakuiData : public CGameData {
    DECLARE_DYNAMIC(CShakuiData)
public:
    static constexpr int kNameSize = 9;
    static constexpr int kSecondNameSize = 13;

    CShakuiData() = default;

    BOOL IsValid() const override;
    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;
    int MapParamId(int paramId) override { return paramId == 8 ? 1 : paramId; }

    void ReadScenario(ByteCursor& cursor, int index);
    void WriteScenario(ByteCursor& cursor) const;

    const char* GetName() const { return m_name; }
    const char* GetSecondName() const { return m_secondName; }
    int GetFirstWord() const { return m_firstWord; }
    int GetSecondWord() const { return m_secondWord; }
    DWORD GetMaxTroops() const { return m_maxTroops; }
    int GetGradeValue() const { return m_gradeValue; }
    int GetBonusAbilities() const { return m_bonusAbilities; }
    int GetBonusAmount() const { return m_bonusAmount; }
    int GetRequiredRankIndex() const { return m_requiredRank; }
    void SetValues(DWORD maxTroops, int firstWord, int secondWord, int requiredRank, int gradeValue, int bonusAbilities,
        int bonusAmount);

    CKanshakuData* GetRequiredRank() const;
    CString GetRequiredRankName() const;
    // The bonus amount when bit n (0..31) of the bonus abilities is set.
    int GetBonus(int n) const;
    // The first valid person (index order) of the force who holds this title.
    CPersonData* FindHolderInForce(CForceData* force) const;
    CString GetDescription() const;

private:
    char m_name[kNameSize] = {};
    char m_secondName[kSecondNameSize] = {};
    int m_firstWord = 0;
    int m_secondWord = 0;
    DWORD m_maxTroops = 0;
    int m_gradeValue = 0;
    int m_bonusAbilities = 0;
    int m_bonusAmount = 0;
    int m_requiredRank = -1;
};
