/*
 * Supplies the defaults that record classes inherit: no parameter values, no texts, and ownership
 * questions answered through the virtual GetForce and GetCorps. A derived record overrides
 * GetParamInfo, and the width and label helpers then work from what it fills in. Label and name
 * texts come from one shared text service, which must be installed first; until then they are
 * empty. The free functions build placeholder marks and turn typed ids into message numbers.
 */
#include "world/records/GameData.h"

#include "world/records/ForceData.h"

IMPLEMENT_DYNAMIC(CGameData, CObject)

int CGameData::GetParamWidth(int paramId)
{
    ParamInfo info;
    return GetParamInfo(paramId, info).width;
}

int CGameData::GetParamLabel(int paramId, CString& text)
{
    ParamInfo info;
    GetParamInfo(paramId, info);
    IRecordTextService* service = GetRecordTextService();
    text = service ? service->GetMessageText(info.labelMessageId) : CString();
    return text.GetLength();
}

int CGameData::GetParam(int)
{
    return 0;
}

BOOL CGameData::HasSortValue(int)
{
    return FALSE;
}

BOOL CGameData::GetParamText(int, CString&)
{
    return FALSE;
}

// Every field is reset, so a reused info keeps nothing from an earlier column; the same object is
// handed back so that calls can be chained.
ParamInfo& CGameData::GetParamInfo(int, ParamInfo& info)
{
    info = ParamInfo {};
    return info;
}

CPersonData* CGameData::GetForceRuler() const
{
    CForceData* force = GetForce();
    return force ? force->GetRuler() : nullptr;
}

int CGameData::GetPrestigeLevel() const
{
    CForceData* force = GetForce();
    return IsGameObjectValid(force) ? force->GetPrestigeLevel() : 0;
}

BOOL CGameData::IsPlayerForce() const
{
    CForceData* force = GetForce();
    return IsGameObjectValid(force) ? force->IsPlayerForce() : FALSE;
}

BOOL CGameData::IsPlayerCorps() const
{
    CForceData* corps = GetCorps();
    return IsGameObjectValid(corps) ? corps->IsPlayerCorps() : FALSE;
}

// The flag is read from the main force, so a record held by a corps answers for the whole force.
BOOL CGameData::IsForceMarked() const
{
    CForceData* force = GetForce();
    if (!IsGameObjectValid(force))
        return FALSE;
    CForceData* main = force->GetMainForce();
    return main && (main->GetFlagWord() & CForceData::kFlagMarked) ? TRUE : FALSE;
}

// The validity test comes first, so a null corps never matches a record whose GetCorps is null
// too.
bool CGameData::BelongsToCorps(const CForceData* corps) const
{
    return IsGameObjectValid(corps) && GetCorps() == corps;
}

namespace {
void Repeat(CString& text, int n, const char* mark)
{
    // Earlier text is lost even when n is 0 or negative, which leaves the text empty.
    text.Empty();
    for (int i = 0; i < n; ++i)
        text += mark;
}
} // namespace

void AppendDashes(CString& text, int n)
{
    Repeat(text, n, "-");
}
void AppendWideDashes(CString& text, int n)
{
    Repeat(text, n, "－");
}
void AppendAsterisks(CString& text, int n)
{
    Repeat(text, n, "*");
}
void AppendWideAsterisks(CString& text, int n)
{
    Repeat(text, n, "＊");
}

DWORD ConvertMessageId(DWORD id)
{
    if (id == 0xFFFFFFFFu)
        return id;
    const DWORD h = id >> 20;
    DWORD k;
    DWORD v;
    // Typed ids of kinds 1 to 21 have 0 or 1 in their top 12 bits, so they are split at bit 16.
    // Kind 5, index 3 (0x00050003) gives 97 << 20 with 0xFFFFC below it, or 0x061FFFFC.
    if ((h >= 100 && h <= 102) || h == 7) {
        k = h;
        v = id & 0xFFFFF;
    } else {
        k = id >> 16;
        v = id & 0xFFFF;
    }
    return ((102u - k) << 20) | ((0xFFFFFFFFu - v) & 0xFFFFF);
}

namespace {
IRecordTextService* g_textService = nullptr;
}

void SetRecordTextService(IRecordTextService* service)
{
    g_textService = service;
}
IRecordTextService* GetRecordTextService()
{
    return g_textService;
}

void GetRecordText(CString& text, TypedGameDataId id, DWORD base, int kind, int step)
{
    text.Empty();
    if (GetTypedIdKind(id) != kind)
        return;
    IRecordTextService* service = GetRecordTextService();
    // With step 2, index 5 reads message base + 10.
    if (service)
        text = service->GetMessageText(base + static_cast<DWORD>(step) * (id & 0xFFFF));
}
