// Records for the list dialog tests: each parameter has a value, a sort
// value (its own only when given), a text, a width, an alignment and a label
// (message number = the parameter id, answered by the installed text service).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "world/lists/GameDataList.h"
#include "world/records/GameData.h"

struct ListParam {
    int value = 0;
    std::string text;
    int width = 4;
    int alignment = 0; // 0 left, 1 right, 2 centre
    bool ownSortValue = false;
    int sortValue = 0;
};

class CListTestRecord : public CGameData {
public:
    CListTestRecord() { SetKind(kGameDataPerson); }
    int GetParam(int paramId) override { return params[paramId].value; }
    int GetSortValue(int paramId) override
    {
        const ListParam& p = params[paramId];
        return p.ownSortValue ? p.sortValue : p.value;
    }
    BOOL HasSortValue(int paramId) override { return params[paramId].ownSortValue ? TRUE : FALSE; }
    BOOL GetParamText(int paramId, CString& text) override
    {
        ++textReads;
        text = params[paramId].text.c_str();
        return TRUE;
    }
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override
    {
        const ListParam& p = params[paramId];
        info = ParamInfo {};
        info.paramId = static_cast<WORD>(paramId);
        info.labelMessageId = static_cast<DWORD>(paramId);
        info.width = static_cast<BYTE>(p.width);
        info.displayKind = static_cast<BYTE>(p.alignment);
        return info;
    }
    std::map<int, ListParam> params;
    int textReads = 0; // GetParamText calls
};

// Labels by parameter id.
class CListLabels : public IRecordTextService {
public:
    CListLabels() { SetRecordTextService(this); }
    ~CListLabels() override { SetRecordTextService(nullptr); }
    CString GetMessageText(DWORD number) override
    {
        const auto it = labels.find(static_cast<int>(number));
        return it == labels.end() ? CString() : CString(it->second.c_str());
    }
    std::map<int, std::string> labels;
};

inline void FillList(CGameDataList& list, std::vector<CListTestRecord>& records)
{
    list.RemoveAll();
    for (CListTestRecord& r : records)
        list.Add(&r);
}
