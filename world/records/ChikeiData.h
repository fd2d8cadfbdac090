// One of the 17 terrain kinds. Its name is a message text, not stored in the
// scenario.
#pragma once

#include "world/records/GameData.h"

class ByteCursor;

class CChikeiData : public CGameData {
    DECLARE_DYNAMIC(CChikeiData)
public:
    static constexpr int kFormSize = 6;
    static constexpr int kNameSize = 8; // at most 7 bytes and the terminator
    static constexpr DWORD kFirstNameMessage = 704;

    CChikeiData() = default;

    // The empty text unless the record is a terrain.
    const char* GetName() const;
    int GetFirstValue() const { return m_value1; }
    WORD GetSecondValue() const { return m_value2; }

    BOOL IsValid() const override;
    // Kind 13 and the values 0; the name stays.
    void Clear() override;

    // The 6-byte scenario form; nothing with a null cursor.
    void LoadFromScenario(ByteCursor* cursor, int index);
    void WriteToScenario(ByteCursor* cursor) const;

private:
    char m_name[kNameSize] = {};
    int m_value1 = 0;
    WORD m_value2 = 0;
};

// Copies text into a field of size bytes (its terminator included), cut to
// the field without leaving half of a double-byte character.
void CopyRecordName(char* field, int size, const char* text);
