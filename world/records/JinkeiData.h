// The formations a unit can take: 28 reference records read from the
// scenario, with the rules fixed by formation index.
#pragma once

#include <span>

#include "world/records/ReferenceRecord.h"
#include "world/store/WorldStore.h" // the table sizes

class ByteCursor;
class CHeihouData;
class CPersonData;

constexpr int kJinkeiScenarioFormSize = 32;
constexpr int kJinkeiMemberSlots = 5;
constexpr int kMaxGrantedHeihou = 2;

// Names of 5 and 6 bytes, a description of 53.
class CJinkeiData : public CDescribedRecord<kGameDataJinkei, 5, 6, 53> {
    DECLARE_DYNAMIC(CJinkeiData)
public:
    static constexpr int kNoPosition = 9;

    CJinkeiData() = default;

    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;

    void ReadScenario(ByteCursor& cursor, int index);
    void WriteScenario(ByteCursor& cursor) const;

    const char* GetDescriptionText() const { return m_description; }
    // The effect text (0..14); empty outside.
    const char* GetEffectText() const;
    static const char* GetEffectTextOf(int effect);

    int GetValueD() const { return m_valueD; }
    int GetValueE() const { return m_valueE; }
    int GetValueF() const { return m_valueF; }
    int GetValueG() const { return m_valueG; }
    int GetValueH() const { return m_valueH; }
    int GetValueI() const { return m_valueI; }
    int GetValueJ() const { return m_valueJ; }
    int GetValueK() const { return m_valueK; }
    int GetEffect() const { return m_effect; }

    // Setters for builders of scenarios: values A..K in letter order.
    void SetValues(const int (&values)[11]);
    // Values D..K in letter order; A..C stay.
    void SetPlayValues(const int (&values)[8]);
    void SetEffect(int effect) { m_effect = effect; }
    void SetMemberPosition(int slot, int position);

    // Position of member slot 0..4; 9 outside.
    int GetMemberPosition(int slot) const;
    // The first persons (up to five) get the positions of slots 0..4 in
    // order, stopping at a position outside 0..8.
    void PlaceMembers(std::span<CPersonData* const> persons) const;

    bool IsIndex(int n) const { return GetIndex() == n; }
    bool IsWaterFormation() const;
    bool IsFormationEightToEleven() const;
    bool IsRowlessFormation() const;
    // The tactic linked to the formation, or null.
    CHeihouData* GetLinkedHeihou() const;
    // The tactics the formation grants, into list; answers their number.
    int GetGrantedHeihouList(CHeihouData* (&list)[kMaxGrantedHeihou]) const;
    // The display kind of column 0 or 1; 0 outside.
    int GetDisplayKind(int column) const;

private:
    int m_valueD = 0;
    int m_valueE = 0;
    int m_valueF = 0;
    int m_valueG = 0;
    int m_valueH = 0;
    int m_valueI = 0;
    int m_valueJ = 0;
    int m_valueK = 0;
    int m_effect = 0;
    BYTE m_memberPositions[kJinkeiMemberSlots] = {};
};
