// The battle tactics of the world (41 reference records read from the
// scenario) and the 41-flag tactic set that persons, facilities, fixed
// building kinds and forces carry.
#pragma once

#include "world/records/HeihouBitSet.h"
#include "world/records/ReferenceRecord.h"
#include "world/store/WorldStore.h" // the table sizes

class ByteCursor;
class CJinkeiData;

constexpr int kHeihouFormationCount = 28;
constexpr int kHeihouScenarioFormSize = 38;

// Names of 5 and 9 bytes, a description of 42.
class CHeihouData : public CDescribedRecord<kGameDataHeihou, 5, 9, 42> {
    DECLARE_DYNAMIC(CHeihouData)
public:
    static constexpr int kValueCount = 8; // values E..L
    static constexpr int kCooldownValue = 6; // value K

    // A new record is empty (kind 0, no index) with the cleared values.
    CHeihouData() = default;

    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;

    // The scenario form; the index comes from the table position. The texts
    // are the record's messages, not part of the form.
    void ReadScenario(ByteCursor& cursor, int index);
    void WriteScenario(ByteCursor& cursor) const;

    const char* GetDescription() const { return m_description; }
    int GetGroup() const { return m_group; }
    int GetRequiredProficiency() const { return m_requiredProficiency; }
    int GetTargetKind() const { return m_targetKind; }
    int GetValueD() const { return m_valueD; }
    // Values E..L by position 0..7; 0 outside.
    int GetValue(int n) const { return n >= 0 && n < kValueCount ? m_values[n] : 0; }
    int GetCooldown() const { return m_values[kCooldownValue]; }
    int GetFlagValue() const { return m_flagValue; }

    // Sets the fields the scenario form carries (for builders of scenarios).
    void SetValues(int a, int b, int c)
    {
        m_valueA = a;
        m_valueB = b;
        m_valueC = c;
    }
    void SetGroup(int group) { m_group = group; }
    void SetRequiredProficiency(int value) { m_requiredProficiency = value; }
    void SetTargetKind(int kind) { m_targetKind = kind; }
    void SetValueD(int value) { m_valueD = value; }
    void SetValue(int n, int value)
    {
        if (n >= 0 && n < kValueCount)
            m_values[n] = value;
    }
    void SetFlagValue(int value) { m_flagValue = value; }
    void SetFormationFlag(int n, bool on);

    // The texts of the group and the target kind; empty outside their ranges.
    const char* GetGroupName() const;
    const char* GetTargetKindName() const;
    static const char* GetGroupNameOf(int group);
    static const char* GetTargetKindNameOf(int kind);

    // Formation flag n (0..27); false outside.
    bool CanUseInFormation(int n) const;
    bool CanUseInFormationData(const CJinkeiData* formation) const;
    bool IsCommonFieldTactic() const;
    bool IsSpecialTactic() const;

private:
    int m_group = 0;
    int m_requiredProficiency = 0;
    int m_targetKind = 0;
    int m_valueD = -1;
    int m_values[kValueCount] = {};
    int m_flagValue = 0;
    BYTE m_formationFlags[4] = {};
};
