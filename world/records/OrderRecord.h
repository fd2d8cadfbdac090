// Order records: what a unit is doing to whom. A record is a plain value of
// five words (object id, second id, command code, roll, value); one class per
// command code (or family of codes) gives it positions, names and validity.
// All classes share the same words, so a stored record is read back into the
// class its code selects (MakeOrderRecordOfCode).
#pragma once

#include <memory>

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class CChiikiBuildingData;
class CForceData;
class CGameData;
class CItemData;
class CPersonData;
class CMapObjectData;
class CSquareData;
class CUnitData;

// Supply word kinds (second id of a gift order): kind << 20 | amount.
constexpr int kSupplyItem = 7;
constexpr int kSupplyFunds = 100;
constexpr int kSupplyProvisions = 101;
constexpr int kSupplyRescue = 102;
constexpr DWORD kRescueSupplyWord = (static_cast<DWORD>(kSupplyRescue) << 20) | 3000;

class COrderRecord {
public:
    COrderRecord() { Reset(); }
    COrderRecord(int code, DWORD objectId, DWORD secondId, int roll);
    virtual ~COrderRecord() = default;
    COrderRecord(const COrderRecord&) = default;
    COrderRecord& operator=(const COrderRecord&) = default;

    // --- the data words
    void Reset();
    // Copies the five words only; the class stays.
    void CopyFrom(const COrderRecord& other);
    DWORD GetObjectId() const { return m_objectId; }
    DWORD GetSecondId() const { return m_secondId; }
    int GetCode() const { return m_code; }
    int GetRoll() const { return m_roll; }
    int GetValue() const { return m_value; }
    void SetObjectId(DWORD id) { m_objectId = id; }
    void SetSecondId(DWORD id) { m_secondId = id; }
    void SetCode(int code) { m_code = code; }
    void SetRoll(int roll) { m_roll = roll; }
    void SetValue(int value) { m_value = value; }
    // value + n, at most 65535.
    void AddValue(int n);

    // --- supply words
    void SetSuppliedFunds(int amount);
    void SetSuppliedProvisions(int amount);
    // Nothing for an invalid item.
    void SetSuppliedItem(const CGameData* item);
    int GetSupplyKind() const { return static_cast<int>(m_secondId >> 20); }
    // The item when the second id is an item word (0x700000..0x7FFFFF) and
    // names a usable item, else null.
    CItemData* GetSuppliedItem() const;
    // 1 for an item, else the low 20 bits.
    int GetSupplyAmount() const;

    // --- id readers: null unless the id is of the named kind
    CChiikiBuildingData* GetObjectFacility() const;
    CUnitData* GetObjectUnit() const;
    CForceData* GetObjectForce() const;
    CSquareData* GetObjectSquare() const;
    CForceData* GetSecondForce() const;
    CChiikiBuildingData* GetSecondFacility() const;

    // --- behaviour by class
    virtual void GetTargetPos(POINT& point) const;
    virtual void GetTargetSquare(POINT& point) const;
    virtual DWORD GetAimId() const { return m_secondId; }
    virtual DWORD GetGoalId() const { return m_objectId; }
    virtual void GetTargetName(CString& text) const;
    virtual void GetSecondName(CString& text) const;
    virtual BOOL IsValidFor(CUnitData* unit) const;
    virtual BOOL Concerns(CForceData* force) const;

    // The square record at GetTargetSquare's coordinates, null off the table.
    CSquareData* GetTargetSquareData() const;

protected:
    DWORD m_objectId;
    DWORD m_secondId;
    int m_code;
    int m_roll;
    int m_value;
};

// The class of the record's code with the record's words.
std::unique_ptr<COrderRecord> MakeOrderRecordOfCode(const COrderRecord& record);

// --- the facility orders: 21 召來, 22 移動, 37 撤回, 52 撤退, 30 燒夷, 31 奪取
class CFacilityOrderRecord : public COrderRecord {
public:
    using COrderRecord::COrderRecord;
    void GetTargetPos(POINT& point) const override;
    void GetTargetName(CString& text) const override;
    BOOL IsValidFor(CUnitData* unit) const override;
    BOOL Concerns(CForceData* force) const override;
};

class CYobiyoseOrderRecord : public CFacilityOrderRecord {
public:
    CYobiyoseOrderRecord() { m_code = 21; }
    DWORD GetAimId() const override { return m_objectId; }
    DWORD GetGoalId() const override { return 0xFFFFFFFFu; }
};
class CIdouOrderRecord : public CFacilityOrderRecord {
public:
    CIdouOrderRecord() { m_code = 22; }
    explicit CIdouOrderRecord(const CGameData* facility);
    DWORD GetAimId() const override { return m_objectId; }
    DWORD GetGoalId() const override { return 0xFFFFFFFFu; }
};
class CTekkaiOrderRecord : public CFacilityOrderRecord {
public:
    CTekkaiOrderRecord() { m_code = 37; }
    explicit CTekkaiOrderRecord(const CGameData* facility);
    DWORD GetAimId() const override { return m_objectId; }
    DWORD GetGoalId() const override { return 0xFFFFFFFFu; }
};
class CTettaiOrderRecord : public CFacilityOrderRecord {
public:
    CTettaiOrderRecord() { m_code = 52; }
    explicit CTettaiOrderRecord(const CGameData* facility);
};
class CYakiuchiOrderRecord : public CFacilityOrderRecord {
public:
    CYakiuchiOrderRecord() { m_code = 30; }
    CYakiuchiOrderRecord(const CGameData* facility, int roll);
    DWORD GetAimId() const override { return m_objectId; }
    DWORD GetGoalId() const override { return 0xFFFFFFFFu; }
    BOOL IsValidFor(CUnitData* unit) const override;
};
class CDasshuOrderRecord : public CFacilityOrderRecord {
public:
    CDasshuOrderRecord() { m_code = 31; }
    CDasshuOrderRecord(const CGameData* facility, int roll);
    DWORD GetAimId() const override { return m_objectId; }
    DWORD GetGoalId() const override { return 0xFFFFFFFFu; }
    BOOL IsValidFor(CUnitData* unit) const override;
};

// 23 探索: a place to search.
class CTansakuOrderRecord : public COrderRecord {
public:
    CTansakuOrderRecord() { m_code = 23; }
    CTansakuOrderRecord(const CGameData* place, int roll);
    void GetTargetPos(POINT& point) const override;
    void GetSecondName(CString& text) const override;
    BOOL IsValidFor(CUnitData* unit) const override;
};

// 25 偽報, 26 擾亂, 27 激勵, 28 救援: a unit on the field.
class CUnitTargetOrderRecord : public COrderRecord {
public:
    using COrderRecord::COrderRecord;
    void GetTargetPos(POINT& point) const override;
    DWORD GetAimId() const override { return m_objectId; }
    DWORD GetGoalId() const override { return 0xFFFFFFFFu; }
    void GetTargetName(CString& text) const override;
    BOOL Concerns(CForceData* force) const override;
    // The target is valid, on the field this turn, and (own or not) as asked.
    BOOL IsFieldUnitOf(CUnitData* unit, bool own) const;
};
class CGihouOrderRecord : public CUnitTargetOrderRecord {
public:
    CGihouOrderRecord() { m_code = 25; }
    CGihouOrderRecord(const CGameData* unit, int roll);
    BOOL IsValidFor(CUnitData* unit) const override { return IsFieldUnitOf(unit, false); }
};
class CKakuranOrderRecord : public CUnitTargetOrderRecord {
public:
    CKakuranOrderRecord() { m_code = 26; }
    CKakuranOrderRecord(const CGameData* unit, int roll);
    BOOL IsValidFor(CUnitData* unit) const override { return IsFieldUnitOf(unit, false); }
};
class CGekireiOrderRecord : public CUnitTargetOrderRecord {
public:
    CGekireiOrderRecord() { m_code = 27; }
    CGekireiOrderRecord(const CGameData* unit, int roll);
    BOOL IsValidFor(CUnitData* unit) const override { return IsFieldUnitOf(unit, true); }
};
class CKyuuenOrderRecord : public CUnitTargetOrderRecord {
public:
    CKyuuenOrderRecord() { m_code = 28; }
    CKyuuenOrderRecord(const CGameData* unit, int roll);
    BOOL IsValidFor(CUnitData* unit) const override { return IsFieldUnitOf(unit, true); }
};

// 24 登庸, 29 離間: a person. Their positions, names and tests need the
// person record and are answered by the base behaviour until it joins.
// 24 and 29: a person (his position and full name).
class CPersonTargetOrderRecord : public COrderRecord {
public:
    using COrderRecord::COrderRecord;
    void GetTargetPos(POINT& point) const override;
    void GetSecondName(CString& text) const override;
    // The person's corps belongs to the force's main force.
    BOOL Concerns(CForceData* force) const override;
    CPersonData* GetObjectPerson() const;
};
class CTouyouOrderRecord : public CPersonTargetOrderRecord {
public:
    CTouyouOrderRecord() { m_code = 24; }
    CTouyouOrderRecord(const CGameData* person, int roll);
    BOOL IsValidFor(CUnitData* unit) const override;
};
class CRikanOrderRecord : public CPersonTargetOrderRecord {
public:
    CRikanOrderRecord() { m_code = 29; }
    CRikanOrderRecord(const CGameData* person, int roll);
    BOOL IsValidFor(CUnitData* unit) const override;
};

// 32..36: a force (its ruler's position and its name need the force record's
// operations; the tests below use only identities).
class CForceOrderRecord : public COrderRecord {
public:
    using COrderRecord::COrderRecord;
    DWORD GetAimId() const override { return m_secondId; }
    // The object force's ruler's position and the force's name.
    void GetTargetPos(POINT& point) const override;
    void GetSecondName(CString& text) const override;
    BOOL Concerns(CForceData* force) const override;
    // The object force is valid and not the unit's.
    BOOL IsOtherForce(CUnitData* unit) const;
};
class CRyuugenOrderRecord : public CForceOrderRecord {
public:
    CRyuugenOrderRecord() { m_code = 32; }
    CRyuugenOrderRecord(const CGameData* force, const CGameData* target, int roll);
    void GetTargetName(CString& text) const override;
    BOOL IsValidFor(CUnitData* unit) const override;
    BOOL Concerns(CForceData* force) const override;
};
class CZouteiOrderRecord : public CForceOrderRecord {
public:
    CZouteiOrderRecord() { m_code = 33; }
    CZouteiOrderRecord(const CGameData* force, int roll);
    void GetTargetName(CString& text) const override;
    BOOL IsValidFor(CUnitData* unit) const override { return IsOtherForce(unit); }
};
class CYouseiOrderRecord : public CForceOrderRecord {
public:
    CYouseiOrderRecord() { m_code = 34; }
    CYouseiOrderRecord(const CGameData* force, const CGameData* facility, int roll);
    void GetTargetName(CString& text) const override;
    BOOL IsValidFor(CUnitData* unit) const override;
    BOOL Concerns(CForceData* force) const override;
};
class CHenkanOrderRecord : public CForceOrderRecord {
public:
    CHenkanOrderRecord() { m_code = 35; }
    CHenkanOrderRecord(const CGameData* force, const CGameData* person, int roll);
    void GetTargetName(CString& text) const override;
    BOOL IsValidFor(CUnitData* unit) const override;
};
class CKankokuOrderRecord : public CForceOrderRecord {
public:
    CKankokuOrderRecord() { m_code = 36; }
    CKankokuOrderRecord(const CGameData* force, int roll);
    BOOL IsValidFor(CUnitData* unit) const override { return IsOtherForce(unit); }
};

// 38 攻擊: a facility or a unit.
class CKougekiOrderRecord : public COrderRecord {
public:
    CKougekiOrderRecord() { m_code = 38; }
    explicit CKougekiOrderRecord(const CGameData* target);
    void GetTargetPos(POINT& point) const override;
    void GetTargetName(CString& text) const override;
    BOOL IsValidFor(CUnitData* unit) const override;
    BOOL Concerns(CForceData* force) const override;
    // The unit named by the object id, else the unit of the object named.
    CUnitData* GetTargetUnit() const;
};

// 39 進軍: a destination facility.
class CShingunOrderRecord : public CFacilityOrderRecord {
public:
    CShingunOrderRecord() { m_code = 39; }
    explicit CShingunOrderRecord(const CGameData* facility);
    void GetTargetPos(POINT& point) const override;
};

// 40..50: field works on a square.
class CShuuiOrderRecord : public COrderRecord {
public:
    CShuuiOrderRecord() { m_code = 40; }
    CShuuiOrderRecord(int code, const CGameData* place);
    void GetTargetPos(POINT& point) const override;
    void GetTargetSquare(POINT& point) const override;
    void GetTargetName(CString& text) const override;
    BOOL IsValidFor(CUnitData* unit) const override;
    BOOL Concerns(CForceData*) const override { return FALSE; }
    // The works' site: the building slot of the target square's region (in
    // whatever state), or null when the square has none.
    CChiikiBuildingData* GetSiteSlot() const;
};

// 51 輸送: the second id's facility when it names one, else the object's.
class CYusouOrderRecord : public CFacilityOrderRecord {
public:
    CYusouOrderRecord() { m_code = 51; }
    explicit CYusouOrderRecord(const CGameData* facility);
    void GetTargetPos(POINT& point) const override;
    void GetTargetName(CString& text) const override;
    BOOL Concerns(CForceData* force) const override;

private:
    CChiikiBuildingData* GetDestination() const;
};

// Calls visit with the order as a record of the class its code selects (the
// class MakeOrderRecordOfCode gives), built on the stack with the record's
// five words: the checks asked of every unit need no allocation.
template <class Visit> decltype(auto) VisitOrderRecordOfCode(const COrderRecord& record, Visit&& visit)
{
    auto with = [&](auto typed) -> decltype(auto) {
        typed.CopyFrom(record);
        return visit(typed);
    };
    const int code = record.GetCode();
    switch (code) {
    case 21:
        return with(CYobiyoseOrderRecord());
    case 22:
        return with(CIdouOrderRecord());
    case 23:
        return with(CTansakuOrderRecord());
    case 24:
        return with(CTouyouOrderRecord());
    case 25:
        return with(CGihouOrderRecord());
    case 26:
        return with(CKakuranOrderRecord());
    case 27:
        return with(CGekireiOrderRecord());
    case 28:
        return with(CKyuuenOrderRecord());
    case 29:
        return with(CRikanOrderRecord());
    case 30:
        return with(CYakiuchiOrderRecord());
    case 31:
        return with(CDasshuOrderRecord());
    case 32:
        return with(CRyuugenOrderRecord());
    case 33:
        return with(CZouteiOrderRecord());
    case 34:
        return with(CYouseiOrderRecord());
    case 35:
        return with(CHenkanOrderRecord());
    case 36:
        return with(CKankokuOrderRecord());
    case 37:
        return with(CTekkaiOrderRecord());
    case 38:
        return with(CKougekiOrderRecord());
    case 39:
        return with(CShingunOrderRecord());
    case 51:
        return with(CYusouOrderRecord());
    case 52:
        return with(CTettaiOrderRecord());
    default:
        if (code >= 40 && code <= 50)
            return with(CShuuiOrderRecord());
        return with(COrderRecord());
    }
}
