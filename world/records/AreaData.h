// One of the 15 areas into which the cities are grouped. Its two names are
// message texts, not stored in the scenario.
#pragma once

#include "world/records/GameData.h"

class ByteCursor;
class CKokugouData;

class CAreaData : public CGameData {
    DECLARE_DYNAMIC(CAreaData)
public:
    static constexpr int kFormSize = 6;
    static constexpr int kFirstNameSize = 5; // at most 4 bytes and the terminator
    static constexpr int kSecondNameSize = 7; // at most 6 bytes and the terminator
    static constexpr DWORD kFirstNameMessage = 136;

    CAreaData() = default;

    // The empty texts unless the record is an area.
    const char* GetFirstName() const;
    const char* GetSecondName() const;
    int GetFirstValue() const { return m_value1; }
    int GetSecondValue() const { return m_value2; }
    // The state title that names this area, set by the post-load pass.
    CKokugouData* GetStateTitle() const { return m_stateTitle; }
    void SetStateTitle(CKokugouData* title) { m_stateTitle = title; }

    BOOL IsValid() const override;
    // Kind 8, the values 0, the names empty, no state title.
    void Clear() override;

    // The 6-byte scenario form; nothing with a null cursor.
    void LoadFromScenario(ByteCursor* cursor, int index);
    void WriteToScenario(ByteCursor* cursor) const;

private:
    char m_name1[kFirstNameSize] = {};
    char m_name2[kSecondNameSize] = {};
    int m_value1 = 0;
    int m_value2 = 0;
    CKokugouData* m_stateTitle = nullptr;
};
