// One of the 17 fixed-building kinds: the reference record a facility points
// to for its type, maximum durability, footprint, tactics and names. Read
// from the scenario, never changed in play, not part of a save.
#pragma once

#include "world/records/ChiikiBuildingData.h"
#include "world/records/GameData.h"

class ByteCursor;

class CFixedBuildingData : public CGameData {
    DECLARE_DYNAMIC(CFixedBuildingData)
public:
    static constexpr int kNameSize = 5;
    static constexpr int kScenarioFormSize = 28;
    static constexpr int kParamCount = 56;
    static constexpr DWORD kFirstParamLabel = 976;
    static constexpr DWORD kFirstNameMessage = 959;
    static constexpr DWORD kFirstNoteMessage = 8412;

    CFixedBuildingData();

    BOOL IsValid() const override;
    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;

    // The 28-byte scenario form; nothing with a null cursor.
    void LoadFromScenario(ByteCursor* cursor, int index);
    void WriteToScenario(ByteCursor* cursor) const;

    const char* GetName() const { return m_name; }
    int GetNameNumber() const { return m_nameNumber; }
    int GetKindValue2() const { return m_value2; }
    int GetRequiredLevel() const { return m_requiredLevel; }
    int GetMaxDurability() const { return m_maxDurability; }
    int GetKindValue5() const { return m_value5; }
    int GetKindValue8() const { return m_value8; }
    int GetKindValue9() const { return m_value9; }
    void GetFootprint(POINT& point) const { point = POINT {m_width, m_height}; }
    // The tactic the scenario names, -1 none.
    int GetTacticIndex() const { return m_tactic; }
    bool HasHeihou(int n) const { return m_tactics.Test(n); }

    // By the record's index: type 0..10, -1 outside the table.
    int GetFacilityType() const { return FacilityTypeOfKind(GetIndex()); }
    static int FacilityTypeOfKind(int kindIndex)
    {
        // 0 city, 1 port, 2..5 pass, 6 camp, 7 fort, 8 tower, 9 castle,
        // 10..11 palisade, 12..13 earth, 14..15 rampart, 16 stone men.
        static constexpr int kTypes[17] = {0, 1, 2, 2, 2, 2, 3, 4, 5, 6, 7, 7, 8, 8, 9, 9, 10};
        return kindIndex >= 0 && kindIndex < 17 ? kTypes[kindIndex] : -1;
    }
    // 0 north-south, 1 east-west, 2 none.
    int GetOrientation() const;
    const char* GetOrientationName() const;
    // Tactic index, -1 none.
    int GetSpecialTactic() const;
    // 0..2, -1 none; its text is a message.
    int GetSpecialNoteIndex() const;
    CString GetSpecialNote() const;
    const char* GetTypeName() const;
    const char* GetTypeShortText() const;
    bool IsBuildableKind() const { return GetIndex() >= 6 && GetIndex() <= 16; }
    bool IsKind6To9() const { return GetIndex() >= 6 && GetIndex() <= 9; }

    // For the editor and the tests.
    void SetValues(int value2, int requiredLevel, int maxDurability, int value5, int value8, int value9);
    void SetFootprint(int width, int height);
    void SetTacticIndex(int index) { m_tactic = index >= 0 && index < kTacticCount ? index : -1; }
    void SetHeihou(int n, bool on) { m_tactics.Set(n, on); }

private:
    char m_name[kNameSize] = {};
    int m_nameNumber = 0;
    int m_value2 = 0;
    int m_requiredLevel = 0;
    int m_maxDurability = 0;
    int m_value5 = 0;
    int m_value8 = 0;
    int m_value9 = 0;
    int m_width = 1;
    int m_height = 1;
    int m_tactic = -1;
    CHeihouBitSet m_tactics;
};

// Read inline: every order check and corps question goes through it.
inline int CChiikiBuildingData::GetFacilityType() const
{
    // A city is named and shaped as a city whatever kind it points to.
    if (IsCity())
        return kFacilityCity;
    if (!m_kind)
        return kFacilityNoKind;
    const int type = m_kind->GetFacilityType();
    return type >= 0 ? type : kFacilityNoKind;
}

// The text of a message through the installed text service; empty without.
CString GetRecordMessageText(DWORD number);
// The message into a record's text field as CopyRecordName cuts it; without a
// text service the field is emptied and no text is built.
void CopyRecordMessageText(char* field, int size, DWORD number);
// The same through a service already asked for (null: none).
void CopyRecordMessageText(IRecordTextService* service, char* field, int size, DWORD number);
