// The official titles a person can hold: 77 reference records read from the
// scenario. A title gives its holder a troop limit, a grade value (his pay)
// and an ability bonus, and requires a rank of the force.
#pragma once

#include <vector>

#include "world/records/ReferenceRecord.h"

class ByteCursor;
class CForceData;
class CKanshakuData;
class CPersonData;

constexpr int kShakuiFormSize = 18;

// Names of 9 and 13 bytes.
class CShakuiData : public CTitleRecord<kGameDataShakui, 9, 13> {
    DECLARE_DYNAMIC(CShakuiData)
public:
    CShakuiData() = default;

    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;
    int MapParamId(int paramId) override { return paramId == 8 ? 1 : paramId; }

    void ReadScenario(ByteCursor& cursor, int index);
    void WriteScenario(ByteCursor& cursor) const;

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
    // The same for every title index below `titles` at once (null where no
    // one holds it), in one pass over the persons.
    static std::vector<CPersonData*> FindHoldersInForce(CForceData* force, int titles);
    CString GetDescription() const;

private:
    DWORD m_maxTroops = 0;
    int m_gradeValue = 0;
    int m_bonusAbilities = 0;
    int m_bonusAmount = 0;
    int m_requiredRank = -1;
};
