// The stratagems: 7 reference records read from the scenario, named after
// the tactics 35..41.
#pragma once

#include "world/records/GameData.h"

class ByteCursor;

constexpr int kSakuryakuFormSize = 10;

class CSakuryakuData : public CGameData {
    DECLARE_DYNAMIC(CSakuryakuData)
public:
    static constexpr int kValueCount = 4;
    static constexpr int kFirstNamingTactic = 35;

    CSakuryakuData() = default;

    BOOL IsValid() const override;
    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;

    void ReadScenario(ByteCursor& cursor, int index);
    void WriteScenario(ByteCursor& cursor) const;

    int GetValue(int n) const { return n >= 0 && n < kValueCount ? m_values[n] : 0; }
    void SetValue(int n, int value)
    {
        if (n >= 0 && n < kValueCount)
            m_values[n] = value;
    }
    // The name of tactic index + 35; empty when that tactic is not valid.
    CString GetName() const;

private:
    int m_values[kValueCount] = {};
};
