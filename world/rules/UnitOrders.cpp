// How a unit keeps, reads and drops its standing order, and the small rules
// that follow from it (disbanding, upkeep, formations by order, reach).
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

namespace {
constexpr DWORD kNone = 0xFFFFFFFFu;

bool InRange(int code, int first, int last)
{
    return code >= first && code <= last;
}

// Codes whose record class answers the target id.
bool AnswersTargetId(int code)
{
    return code == 21 || code == 22 || InRange(code, 25, 28) || code == 30 || code == 31 || InRange(code, 37, 52);
}

bool AnswersActorId(int code)
{
    return code == 21 || code == 22 || InRange(code, 25, 28) || code == 30 || code == 31 || code == 37;
}

// The rectangle by which a map object is reached: a garrison's is its
// facility's.
const RECT* ReachRect(CMapObjectData* object)
{
    if (!object)
        return nullptr;
    if (auto* unit = DynamicDowncast<CUnitData>(object); unit && unit->IsGarrison())
        return unit->GetBase() ? &unit->GetBase()->GetMapRect() : nullptr;
    return &object->GetMapRect();
}
} // namespace

namespace {
// A unit in a false report or in rout reads as going home to its base.
bool ReadsAsGoingHome(int state)
{
    return state == CUnitData::kStateFalseReport || state == CUnitData::kStateRouted;
}
} // namespace

void CUnitData::GetOrderRecord(COrderRecord& record, BOOL resolve) const
{
    if (resolve && ReadsAsGoingHome(m_state)) {
        record.Reset();
        record.SetCode(52);
        record.SetObjectId(m_base ? m_base->GetIdWord() : kNone);
        return;
    }
    record.CopyFrom(m_order);
}

// The single words below read as GetOrderRecord(record, TRUE) gives them,
// without building a record: the combat and the planners ask them of every
// unit.
int CUnitData::GetOrderCode() const
{
    return ReadsAsGoingHome(m_state) ? 52 : m_order.GetCode();
}

DWORD CUnitData::GetOrderObjectId() const
{
    if (ReadsAsGoingHome(m_state))
        return m_base ? m_base->GetIdWord() : kNone;
    return m_order.GetObjectId();
}

DWORD CUnitData::GetOrderSecondId() const
{
    return ReadsAsGoingHome(m_state) ? kNone : m_order.GetSecondId();
}

int CUnitData::GetOrderExtraId() const
{
    return ReadsAsGoingHome(m_state) ? -1 : m_order.GetRoll();
}

int CUnitData::GetOrderValue() const
{
    return ReadsAsGoingHome(m_state) ? 0 : m_order.GetValue();
}

CChiikiBuildingData* CUnitData::GetOrderObjectFacility() const
{
    return GetRegionalBuildingByTypedId(GetOrderObjectId());
}

CChiikiBuildingData* CUnitData::GetOrderSecondFacility() const
{
    return GetRegionalBuildingByTypedId(GetOrderSecondId());
}

CSquareData* CUnitData::GetOrderObjectSquare() const
{
    const DWORD id = GetOrderObjectId();
    if (IsNoTypedGameDataId(id) || GetTypedIdKind(id) != kGameDataSquare)
        return nullptr;
    return GetSquareByIndex(GetTypedIdIndex(id));
}

CMapObjectData* CUnitData::GetOrderObjectUnit() const
{
    return GetMapObjectByTypedId(GetOrderObjectId());
}

CMapObjectData* CUnitData::GetOrderSecondUnit() const
{
    return GetMapObjectByTypedId(GetOrderSecondId());
}

void CUnitData::GetOrderName(CString& text) const
{
    text = GetCommandName(GetOrderCode());
}

std::unique_ptr<COrderRecord> CUnitData::GetTypedOrder() const
{
    COrderRecord record;
    GetOrderRecord(record, TRUE);
    return MakeOrderRecordOfCode(record);
}

DWORD CUnitData::GetOrderTargetId() const
{
    std::unique_ptr<COrderRecord> order = GetTypedOrder();
    return AnswersTargetId(order->GetCode()) ? order->GetAimId() : order->COrderRecord::GetAimId();
}

DWORD CUnitData::GetOrderActorId() const
{
    std::unique_ptr<COrderRecord> order = GetTypedOrder();
    return AnswersActorId(order->GetCode()) ? order->GetGoalId() : order->COrderRecord::GetGoalId();
}

void CUnitData::GetOrderTargetName(CString& text) const
{
    std::unique_ptr<COrderRecord> order = GetTypedOrder();
    if (InRange(order->GetCode(), 21, 52))
        order->GetTargetName(text);
    else
        order->COrderRecord::GetTargetName(text);
}

void CUnitData::GetOrderSecondName(CString& text) const
{
    std::unique_ptr<COrderRecord> order = GetTypedOrder();
    if (InRange(order->GetCode(), 21, 37))
        order->GetSecondName(text);
    else
        order->COrderRecord::GetSecondName(text);
}

void CUnitData::GetOrderTargetPos(POINT& point) const
{
    point = POINT {0, 0};
    std::unique_ptr<COrderRecord> order = GetTypedOrder();
    if (InRange(order->GetCode(), 21, 52))
        order->GetTargetPos(point);
}

POINT CUnitData::GetOrderTargetPoint() const
{
    POINT point;
    GetOrderTargetPos(point);
    return point;
}

BOOL CUnitData::IsOrderValid()
{
    // Outside 21..52 no order is valid: the typed record is not needed.
    if (!InRange(GetOrderCode(), 21, 52))
        return FALSE;
    COrderRecord record;
    GetOrderRecord(record, TRUE);
    return VisitOrderRecordOfCode(record, [this](const auto& typed) { return typed.IsValidFor(this); });
}

int CUnitData::GetOrderValueFor(const CChiikiBuildingData* facility) const
{
    if (!IsOnFieldOrder() || !facility || !IsOrderSecondId(facility->GetIdWord()))
        return 0;
    return GetOrderValue();
}

void CUnitData::SetOrderCode(int code, BOOL reset)
{
    if (code < -1 || code > 70) {
        code = -1;
        reset = TRUE;
    }
    m_order.SetCode(code);
    if (reset) {
        m_order.SetObjectId(kNone);
        m_order.SetSecondId(kNone);
        m_order.SetRoll(-1);
        m_order.SetValue(0);
        m_stepSquare = nullptr;
    }
}

void CUnitData::SetOrderRecord(const COrderRecord& record)
{
    m_order.CopyFrom(record);
    m_stepSquare = nullptr;
    m_flags |= kFlagNewOrder;
    if (InRange(record.GetCode(), 21, 37))
        m_flags |= kFlagAgent;
}

void CUnitData::Disband()
{
    m_stateTimer = 0;
    m_troops = 0;
    m_wounded = 0;
    m_morale = 0;
    SetOrderCode(-1, TRUE);
    m_corps = nullptr;
    m_travelDays = 0;
    const bool garrison = IsGarrison();
    m_flags = garrison ? kFlagGarrison : 0;
    if (garrison) {
        SetState(kStateNormal);
        return;
    }
    m_formation = -1;
    m_waterFormation = -1;
    m_base = nullptr;
    m_destination = nullptr;
    SetState(kStateEmpty);
}

int CUnitData::GetProvisionsNeed(int n) const
{
    const int men = m_troops + m_wounded;
    return n * (IsGarrison() ? (men + 499) / 500 : muldiv(men + 333, 3, 1000));
}

void CUnitData::ResizeInField()
{
    if (IsOnFieldOrder())
        OnTroopsChanged();
}

int CUnitData::GetCombatFormationIndex() const
{
    if (IsOnFieldOrder() && m_state >= kStateNoFormation && m_state <= kStateRouted)
        return kDisorderFormation;
    return m_formation;
}

int CUnitData::GetWaterFormationOrDefaultIndex() const
{
    if (!IsOnFieldOrder())
        return m_formation;
    if (m_state >= kStateNoFormation && m_state <= kStateRouted)
        return kDisorderFormation;
    return m_waterFormation >= 0 ? m_waterFormation : kDefaultWaterFormation;
}

CChiikiBuildingData* CUnitData::GetLocalChiikiBuilding() const
{
    if (IsGarrison())
        return m_base;
    return IsGameObjectValid(m_square) ? GetRegionalBuildingByMapId(m_square->GetRegionFacilityId()) : nullptr;
}

bool CUnitData::IsSameCorpsAs(const CGameData* object) const
{
    return object && object->GetCorps() == GetCorps();
}

BOOL CUnitData::IsWithinReach(CMapObjectData* object, int squares)
{
    const RECT* own = ReachRect(this);
    const RECT* other = ReachRect(object);
    if (!own || !other)
        return FALSE;
    const LONG d = static_cast<LONG>(squares) * kMapUnitsPerSquare;
    return own->left - d < other->right && other->left < own->right + d && own->top - d < other->bottom
            && other->top < own->bottom + d
        ? TRUE
        : FALSE;
}

// --- the order's course -------------------------------------------------------

namespace {
bool IsDeliveryKind(int kind)
{
    return kind == kSupplyItem || kind == kSupplyFunds || kind == kSupplyProvisions || kind == kSupplyRescue;
}
} // namespace

CChiikiBuildingData* CUnitData::GetWorksFacility() const
{
    if (!HasKousakuOrder())
        return nullptr;
    CShuuiOrderRecord works;
    GetOrderRecord(works, TRUE);
    return works.GetSiteSlot();
}

CChiikiBuildingData* CUnitData::GetFacilityUnderConstruction() const
{
    if (!TestFlags(kFlagBuilding))
        return nullptr;
    CChiikiBuildingData* facility = GetWorksFacility();
    return facility && facility->IsUnderConstruction() ? facility : nullptr;
}

void CUnitData::StopConstruction()
{
    if (CChiikiBuildingData* facility = GetFacilityUnderConstruction()) {
        facility->AbandonConstruction();
        SetFlags(FALSE, kFlagBuilding);
    }
    SetOrderCode(-1, TRUE);
}

void CUnitData::MarchTo(CMapObjectData* target, bool fromOrderPosition)
{
    if (!target)
        return;
    for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;)
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos))) {
            person->SetTacticCooldown(0);
            person->SetFormationPosition(CPersonData::kNoFormationPosition);
        }
    POINT start = GetMapPosition();
    if (fromOrderPosition)
        GetOrderTargetPos(start);
    else if (m_square)
        start = m_square->GetCenterMapPointValue();
    const int days = ::GetTravelDays(start, target->GetMapPosition());
    const int rounded = RoundUpToTen(days);
    const int current = m_travelDays;
    const int code = GetOrderCode();
    if (code == 23 || InRange(code, 33, 36))
        m_travelDays = rounded < current ? days : limsub(rounded, max(current, rounded - days));
    else
        m_travelDays = days < current ? days : limsub(days, current);
    const DWORD oldSecond = m_order.GetSecondId();
    COrderRecord march(37, target->GetIdWord(), kNone, -1);
    SetOrderRecord(march);
    if (oldSecond != kNone && IsDeliveryKind(static_cast<int>(oldSecond >> 20)))
        m_order.SetSecondId(oldSecond);
}

int CUnitData::OrderReturnToBase()
{
    if (!IsOnFieldOrder() || !IsGameObjectValid(m_base))
        return 0;
    StopConstruction();
    COrderRecord home(52, m_base->GetIdWord(), kNone, -1);
    SetOrderRecord(home);
    m_flags |= kFlagTurnedBack;
    m_fieldDays = 0;
    m_stopSquare = nullptr;
    return 1;
}

void CUnitData::Rehome()
{
    if (IsGarrison() || !IsGameObjectValid(m_corps))
        return;
    if (IsGameObjectValid(m_base) && !m_base->IsVacant() && m_base->BelongsToCorps(m_corps))
        return;
    if (GetOrderCode() == 51) {
        CChiikiBuildingData* facility = GetOrderObjectFacility();
        if (facility && facility->BelongsToCorps(m_corps)) {
            m_base = facility;
            return;
        }
    }
    for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;)
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            person->SetFlags(CPersonData::kFlagTraining, false);
    m_base = m_corps->GetNearestCorpsFacility(m_square, this);
    if (m_base)
        return;
    if (IsAgent()) {
        CChiikiBuildingData* local = m_square ? m_square->GetChiikiBuilding() : nullptr;
        CPersonList members;
        members.CopyFrom(m_members);
        for (CGameDataList::Position pos = members.GetHeadPosition(); pos;)
            if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
                person->BecomeFreeAt(local);
        // An agent left with no one to carry is taken off the map.
        if (!HasMembers()) {
            RemoveMapPictures();
            RemoveFromCorps();
            Disband();
        }
        return;
    }
    m_destination = nullptr;
}
