// The state titles a main force can proclaim: 20 reference records read from
// the scenario, each tied to a person and two areas.
#pragma once

#include "world/records/GameData.h"

class ByteCursor;
class CAreaData;
class CForceData;
class CPersonData;

constexpr int kKokugouFormSize = 12;

class CKokugouData : public CGameData {
    DECLARE_DYNAMIC(CKokugouData)
public:
    static constexpr int kNameSize = 5;
    static constexpr int kSecondNameSize = 6;

    CKokugouData() = default;

    BOOL IsValid() const override;
    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;
    int MapParamId(int paramId) override { return paramId == 6 ? 0 : paramId; }

    void ReadScenario(ByteCursor& cursor, int index);
    void WriteScenario(ByteCursor& cursor) const;

    const char* GetName() const { return m_name; }
    const char* GetSecondName() const { return m_secondName; }
    int GetFirstWord() const { return m_firstWord; }
    int GetSecondWord() const { return m_secondWord; }
    int GetPersonIndex() const { return m_person; }
    void SetValues(int firstWord, int secondWord, int person, int firstArea, int secondArea);

    // Area index n (0 or 1); -1 for other n.
    int GetAreaIndex(int n) const { return n == 0 || n == 1 ? m_areas[n] : -1; }
    CAreaData* GetArea(int n) const;
    CPersonData* GetPerson() const;
    CString GetPersonName() const;
    CString GetDescription() const;
    // The first valid force (table order) whose state title is this one.
    CForceData* FindHoldingForce() const;

private:
    char m_name[kNameSize] = {};
    char m_secondName[kSecondNameSize] = {};
    int m_firstWord = 0;
    int m_secondWord = 0;
    int m_person = -1;
    int m_areas[2] = {-1, -1};
};
