// The state titles a main force can proclaim: 20 reference records read from
// the scenario, each tied to a person and two areas.
#pragma once

#include "world/records/ReferenceRecord.h"

class ByteCursor;
class CAreaData;
class CForceData;
class CPersonData;

constexpr int kKokugouFormSize = 12;

// Names of 5 and 6 bytes.
class CKokugouData : public CTitleRecord<kGameDataKokugou, 5, 6> {
    DECLARE_DYNAMIC(CKokugouData)
public:
    CKokugouData() = default;

    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;
    int MapParamId(int paramId) override { return paramId == 6 ? 0 : paramId; }

    void ReadScenario(ByteCursor& cursor, int index);
    void WriteScenario(ByteCursor& cursor) const;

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
    int m_person = -1;
    int m_areas[2] = {-1, -1};
};
