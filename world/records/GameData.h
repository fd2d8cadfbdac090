// The common base of every world record: identity (kind and table index),
// validity, clearing, and the parameter interface through which lists and
// information panels show any record as a row of columns.
#pragma once

#include <type_traits>

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class CForceData;
class CPersonData;

// The record kinds, the value in bits 16-31 of a record's id word.
enum GameDataKind : int {
    kGameDataNone = 0,
    kGameDataForce = 1,
    kGameDataPerson = 2,
    kGameDataUnit = 3,
    kGameDataBuilding = 4,
    kGameDataCity = 5,
    kGameDataItem = 7,
    kGameDataArea = 8,
    kGameDataSquare = 9,
    kGameDataHeihou = 10,
    kGameDataFixedBuilding = 12,
    kGameDataChikei = 13,
    kGameDataSakuryaku = 14,
    kGameDataKanshaku = 15,
    kGameDataShakui = 16,
    kGameDataTourokuPerson = 17,
    kGameDataKokugou = 18,
    kGameDataJinkei = 19,
    kGameDataHeishiPerson = 20,
    kGameDataUserHeishiPerson = 21,
    kGameDataKindLast = 21,
};

// A 32-bit reference to a record: kind << 16 | index; an index of 0xFFFF
// (or the whole value -1) means none.
using TypedGameDataId = DWORD;
constexpr TypedGameDataId MakeTypedGameDataId(int kind, int index)
{
    return (static_cast<DWORD>(kind) << 16) | (static_cast<DWORD>(index) & 0xFFFF);
}
constexpr bool IsNoTypedGameDataId(TypedGameDataId id)
{
    return id == 0xFFFFFFFFu || (id & 0xFFFF) == 0xFFFF;
}
constexpr int GetTypedIdKind(TypedGameDataId id)
{
    return static_cast<int>(id >> 16);
}
constexpr int GetTypedIdIndex(TypedGameDataId id)
{
    return (id & 0xFFFF) == 0xFFFF ? -1 : static_cast<int>(id & 0xFFFF);
}

// One number space for the objects on the map: 0-49 cities, 50-249
// buildings, 250-1099 units.
using MapObjectId = int;
constexpr MapObjectId kMapObjectFirstCity = 0;
constexpr MapObjectId kMapObjectFirstBuilding = 50;
constexpr MapObjectId kMapObjectFirstUnit = 250;
constexpr MapObjectId kMapObjectEnd = 1100;

// Parameter values with a meaning of their own.
constexpr int kParamNotApplicable = -1; // shown as dashes
constexpr int kParamNoForce = -2; // shows nothing
constexpr int kParamHidden = -3; // shown as asterisks

// The column description of a record parameter.
struct ParamInfo {
    WORD paramId = 0;
    DWORD labelMessageId = 0;
    BYTE width = 0; // in bytes; a full-width character counts two
    BYTE displayKind = 0; // 1 or 2 in the records' tables; the list dialogs read it
};

class CGameData : public CObject {
    DECLARE_DYNAMIC(CGameData)
public:
    CGameData() = default;

    int GetKind() const { return static_cast<int>(m_id >> 16); }
    // Stores kind 1..21; any other value leaves the id word as it is.
    void SetKind(int kind)
    {
        if (kind >= 1 && kind <= kGameDataKindLast)
            m_id = (m_id & 0xFFFFu) | (static_cast<DWORD>(kind) << 16);
    }
    int GetIndex() const { return (m_id & 0xFFFF) == 0xFFFF ? -1 : static_cast<int>(m_id & 0xFFFF); }
    // Keeps the low 16 bits of the index (-1 stores 0xFFFF) and the kind.
    void SetIndex(int index) { m_id = (m_id & 0xFFFF0000u) | (static_cast<DWORD>(index) & 0xFFFF); }
    DWORD GetIdWord() const { return m_id; }
    // This record as a typed id (kind << 16 | index).
    TypedGameDataId GetTypedId() const { return m_id; }

    int GetWorkValue() const { return m_work; }
    void SetWorkValue(int value) { m_work = value; }
    // The computer player's policy word of forces, cities and buildings; the
    // base neither sets nor clears it.
    DWORD GetSpareWord() const { return m_spare; }
    void SetSpareWord(DWORD value) { m_spare = value; }

    int GetParamWidth(int paramId);
    // Sets text to the label message of the column; answers its length.
    int GetParamLabel(int paramId, CString& text);

    // The ruler of the record's force; null without force.
    CPersonData* GetForceRuler() const;

    virtual int GetId() const { return GetIndex(); }
    virtual BOOL IsValid() const { return GetKind() != 0; }
    virtual void Clear() { m_work = 0; }
    virtual int GetParam(int paramId);
    virtual int GetSortValue(int paramId) { return GetParam(paramId); }
    virtual BOOL HasSortValue(int paramId);
    virtual BOOL GetParamText(int paramId, CString& text);
    virtual ParamInfo& GetParamInfo(int paramId, ParamInfo& info);
    virtual int MapParamId(int paramId) { return paramId; }
    virtual CForceData* GetForce() const { return nullptr; }
    virtual CForceData* GetCorps() const { return nullptr; }
    virtual int GetPrestigeLevel() const;
    virtual BOOL IsPlayerForce() const;
    virtual BOOL IsPlayerCorps() const;
    virtual BOOL IsDormant() const { return FALSE; }
    virtual BOOL IsForceMarked() const;
    // GetCorps is the given corps, which is valid.
    bool BelongsToCorps(const CForceData* corps) const;

private:
    DWORD m_id = 0x0000FFFFu; // kind 0, no index
    int m_work = 0;
    DWORD m_spare = 0;
};

// A record pointer is usable when it is not null and its validity test holds.
inline bool IsGameObjectValid(const CGameData* record)
{
    return record && record->IsValid();
}
// The same through the record's own class, so that a class whose test is
// final answers without a virtual call.
template <class T>
    requires(std::is_base_of_v<CGameData, T> && !std::is_same_v<T, CGameData>)
inline bool IsGameObjectValid(const T* record)
{
    return record && record->IsValid();
}

// The record when it is valid and of the class (or derived), else null.
template <class T> T* DowncastGameObject(CGameData* record)
{
    return IsGameObjectValid(record) ? DynamicDowncast<T>(record) : nullptr;
}

// The texts of parameter values that do not apply or are hidden: each
// empties the text and appends the mark n times ("－" and "＊" are the
// full-width forms).
void AppendDashes(CString& text, int n);
void AppendWideDashes(CString& text, int n);
void AppendAsterisks(CString& text, int n);
void AppendWideAsterisks(CString& text, int n);

// A record id in the form the message text engine prints as a name:
// (102 - kind) << 20 | (complement of the index, 20 bits). Takes a typed id
// or an id already in that form; -1 stays -1.
DWORD ConvertMessageId(DWORD id);

// The message text engine lives above the world records; it installs itself
// here at start so that records can name their columns.
class IRecordTextService {
public:
    virtual ~IRecordTextService() = default;
    // The text of a numbered message with no objects filled in.
    virtual CString GetMessageText(DWORD messageNumber) = 0;
    // The biography bank's text of a person number; empty without one.
    virtual CString GetBiographyText(int personNumber)
    {
        (void)personNumber;
        return CString();
    }
};
void SetRecordTextService(IRecordTextService* service);
IRecordTextService* GetRecordTextService();

// The name rule of records: empties text; when the kind half of the typed id
// equals kind, text becomes message base + step x index (the low 16 bits).
void GetRecordText(CString& text, TypedGameDataId id, DWORD base, int kind, int step);
