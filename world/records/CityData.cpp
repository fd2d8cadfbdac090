/*
 * Works out a city's income, draft share and totals, keeps its names, and moves the record to and
 * from two binary layouts. The city is a regional facility that counts as its own owning city, so
 * the scans by owning city find it along with its outlying facilities. Soldiers, wounded, morale,
 * orders and the corps live in the garrison, while population, support and economy are fields of
 * the city itself. The scenario pair (LoadFromStream, WriteToStream) and the save pair (SaveState,
 * LoadState) each read and write by position, so a change to one half needs the same change in the
 * other. Index and name numbers must be set before the names are refreshed.
 */
#include "world/records/CityData.h"

#include <climits>
#include <cstdint>

#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/PersonData.h"
#include "world/records/SaveStamps.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CCityData, CChiikiBuildingData)

namespace {
// The column descriptions of cities: width in the low byte, display kind in
// the high byte.
// clang-format off
const WORD kCityColumns[CChiikiBuildingData::kParamCount] = {
    522, 520, 262, 262, 516, 259, 520, 520, 259, 259,  // 0-9
    258, 257, 516, 516, 9, 522, 516, 516, 258, 516,     // 10-19
    259, 259, 258, 258, 520, 520, 258, 516, 263, 262,   // 20-29
    262, 263, 263, 263, 259, 259, 259, 259, 259, 520,   // 30-39
    520, 259, 259, 259, 516, 259, 516, 516, 522, 516,   // 40-49
    260, 260, 260, 260, 260, 260, 260,                  // 50-56
    514, 514, 514, 514, 514, 514, 514, 514, 514, 514,   // 57-66
    514, 514, 514, 514, 514, 514, 514, 514, 514, 514,   // 67-76
    514, 514, 514, 514, 514, 514, 514, 514, 514, 514,   // 77-86
    514, 514, 514, 514, 514, 514, 514, 514, 514, 514,   // 87-96
    514, 516, 40, 518, 522, 262, 262, 262, 262, 263,    // 97-106
    263, 524, 524, 524, 524, 524, 524, 524, 258, 15,    // 107-116
    524, 524, 258, 262, 516, 514, 514, 520, 259, 48,    // 117-126
    514, 60, 522, 514, 514, 516, 258, 259, 262, 516,    // 127-136
    522,                                                // 137
};
// clang-format on

constexpr int kRenamedCity = 23;

// Narrows by saturating: a result too large for int becomes INT32_MAX instead of wrapping to a
// negative figure.
int ClampToInt(std::int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int>(v));
}

// The cap is applied while the value is still unsigned, so a stored 0xFFFFFFFF becomes the cap and
// not -1. The cap itself must not be negative.
int ReadCapped(ByteCursor& cursor, int cap)
{
    return static_cast<int>(min(ReadUInt32(cursor), static_cast<DWORD>(cap)));
}
int ReadCapped16(ByteCursor& cursor, int cap)
{
    return min(static_cast<int>(ReadUInt16(cursor)), cap);
}
// One-byte record reference for the save form. A null record, index -1 and any index from 255 up
// all become 0xFF, so only indices 0..254 can be told apart.
DWORD IndexByte(const CGameData* record)
{
    const int index = record ? record->GetIndex() : -1;
    return index >= 0 && index < 0xFF ? static_cast<DWORD>(index) : 0xFFu;
}
// The same reference in two bytes for the scenario form, with 0xFFFF as the mark for no record.
DWORD IndexWord(const CGameData* record)
{
    const int index = record ? record->GetIndex() : -1;
    return index >= 0 && index < 0xFFFF ? static_cast<DWORD>(index) : 0xFFFFu;
}
} // namespace

// The formula gives the income of 90 days, which the last step scales to the days asked for. It
// works in 64 bits until then, because the product of population term and commerce can outgrow an
// int.
int CityGoldIncome(int totalPopulation, int commerce, int days, const CForceData* owner)
{
    const std::int64_t t = sqr(totalPopulation);
    const std::int64_t c = commerce;
    // The last factor damps rich cities: at commerce 500 it is 2000/2500, at 1000 it is 1500/2500.
    // Doubling commerce from 500 to 1000 thus raises the income by about half. Within the limit of
    // 1000 more commerce still means more funds; past 2500 the factor would turn negative.
    const std::int64_t v = HardThousandth(kHardFunds, owner, (t + 600) * c * 6) * (2500 - c) / 2500;
    return muldiv(ClampToInt(v), days, 90);
}

// Built like the gold income, but the formula covers 360 days and the damping is weaker: at
// agriculture 1000 three quarters remain, 3000/4000.
int CityFoodIncome(int totalPopulation, int agriculture, int days, const CForceData* owner)
{
    const std::int64_t t = sqr(totalPopulation);
    const std::int64_t a = agriculture;
    // A tenth, as hundred thousandths: the division a linked tool scales.
    const std::int64_t v = HardThousandth(kHardProvisions, owner, (t + 300) * a * 100) * (4000 - a) / 4000;
    return muldiv(ClampToInt(v), days, 360);
}

CCityData::CCityData()
{
    m_owningCity = this;
}

// The kind is set again after the base class has cleared, since IsValid asks for it. The owning
// city goes back to the city itself and not to null, because the facility scans compare against
// it.
void CCityData::Clear()
{
    CChiikiBuildingData::Clear();
    SetKind(kGameDataCity);
    m_civilian = 0;
    m_recruits = 0;
    m_support = 0;
    m_maxDurability = 0;
    m_commerce = 0;
    m_agriculture = 0;
    m_maxCommerce = 0;
    m_maxAgriculture = 0;
    m_reserved = 0;
    m_cityFlags = 0;
    m_point = POINT {0, 0};
    m_area = nullptr;
    m_owningCity = this;
}

// An id outside the table leaves the info zeroed, so the caller gets an empty description rather
// than an error. Labels run in step with the ids: parameter 0 has label 821, and its entry 522 (2
// * 256 + 10) splits into width 10 and display kind 2.
ParamInfo& CCityData::GetParamInfo(int paramId, ParamInfo& info)
{
    info = ParamInfo {};
    if (paramId >= 0 && paramId < kParamCount) {
        info.paramId = static_cast<WORD>(paramId);
        info.labelMessageId = kFirstParamLabel + static_cast<DWORD>(paramId);
        info.width = static_cast<BYTE>(kCityColumns[paramId] & 0xFF);
        info.displayKind = static_cast<BYTE>(kCityColumns[paramId] >> 8);
    }
    return info;
}

// --- figures ------------------------------------------------------------------

int CCityData::GetGoldIncome(int days)
{
    return CityGoldIncome(GetTotalPopulation(), m_commerce, days, GetForce());
}

int CCityData::GetFoodIncome(int days)
{
    return CityFoodIncome(GetTotalPopulation(), m_agriculture, days, GetForce());
}

// Numbers nine chosen cities 0..8; the numbering does not follow the city index, as city 3 answers
// 0 and city 0 answers 2. Every other city answers -1.
int CCityData::GetSpecialCityNumber()
{
    switch (GetIndex()) {
    case 3:
        return 0;
    case 20:
        return 1;
    case 0:
        return 2;
    case 42:
        return 3;
    case 25:
        return 4;
    case 36:
        return 5;
    case 14:
        return 6;
    case 8:
        return 7;
    case 17:
        return 8;
    default:
        return -1;
    }
}

// This city's part of a draft reckoned for the whole world, shared out by popular support. A
// negative level uses the city's own support; any other level takes its place in the share, while
// the sum of all cities' support stays as it is.
int CCityData::GetDraftShare(int level)
{
    std::int64_t p = 0;
    std::int64_t s = 0;
    std::int64_t t = 0;
    // Sums the civilians (p), the support (s) and everybody already drafted (t): recruit pools,
    // soldiers and wounded. The next two loops add the men of the buildings and units to t, so men
    // in the field lower the draft as well.
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        p += city->m_civilian;
        s += city->m_support;
        t += city->m_recruits + city->GetTroops() + city->GetWounded();
    }
    for (int i = 0; i < kBuildingCount; ++i) {
        CBuildingData* building = GetBuildingByIndex(i);
        t += building->GetTroops() + building->GetWounded();
    }
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        t += unit->GetTroops() + unit->GetWounded();
    }
    // The surplus of civilians over drafted men is rounded up to units of 100,000, and each unit
    // yields a thousandth of the civilians. With 10,000,000 civilians and 2,000,000 men that is 80
    // * 10,000,000 / 1000 = 800,000. A city with support 500 out of a sum of 20,000 then gets
    // 20,000.
    std::int64_t v = ((p - t + 99999) / 100000) * p / 1000;
    // With more men under arms than civilians the surplus can be negative; the draft is then
    // nothing.
    if (v < 0)
        v = 0;
    return muldiv(ClampToInt(v), level < 0 ? m_support : level, ClampToInt(s));
}

// For example, a population of 500,000 at support 800 gives 500,000 * 500 / 1000 = 250,000, and
// divided by 5000 the answer is 50.
int CCityData::GetRecruitableValue()
{
    return muldiv(GetTotalPopulation(), limsub(m_support, 300), 1000) / 5000;
}

void CCityData::AddCivilianPopulation(int n)
{
    m_civilian = limadd(m_civilian, n, kMaxCivilianPopulation);
}
void CCityData::SubCivilianPopulation(int n)
{
    m_civilian = limsub(m_civilian, n);
}
// The ceiling is asked for by city index and can differ from the standard 1000. AddPopularSupport
// uses the same call, so both agree on the limit.
int CCityData::GetMaxPopularSupport()
{
    return HardCityOrderMax(GetIndex(), kMaxCityValue);
}

// The rule function gets the present pool, the gain and the standard limit, and its answer is
// stored as it comes.
void CCityData::AddRecruitPool(int n)
{
    m_recruits = HardRecruitPool(m_recruits, n, kMaxRecruitPool);
}
void CCityData::SubRecruitPool(int n)
{
    m_recruits = limsub(m_recruits, n);
}
void CCityData::AddPopularSupport(int n)
{
    m_support = limadd(m_support, n, HardCityOrderMax(GetIndex(), kMaxCityValue));
}
// The limit is the common 1000, not the city's own m_maxCommerce. A caller that must respect the
// city's own maximum has to compare with GetCommerceCap itself. AddAgriculture works the same way.
void CCityData::AddCommerce(int n)
{
    m_commerce = limadd(m_commerce, n, kMaxCityValue);
}
void CCityData::AddAgriculture(int n)
{
    m_agriculture = limadd(m_agriculture, n, kMaxCityValue);
}

// --- names --------------------------------------------------------------------

namespace {
// The answer depends on the current game date, but the names are stored texts. They change only
// when UpdateName and UpdateSecondName run again after the date has been reached.
bool IsRenamed(int index)
{
    return index == kRenamedCity && GetGameProgress().IsStartDateOnOrAfter(212, 1, 1);
}
} // namespace

// The message table alternates first and second names, so the number is doubled: name number 5
// reads message 731 here and 732 in UpdateSecondName. The two numbers are separate fields and need
// not be equal.
void CCityData::UpdateName()
{
    if (IsRenamed(GetIndex()))
        SetName("建業");
    else
        SetName(GetRecordMessageText(721 + 2 * static_cast<DWORD>(m_nameId)));
}

// The renamed city gets a single blank as its second name, whatever its second name number says.
void CCityData::UpdateSecondName()
{
    if (IsRenamed(GetIndex()))
        SetSecondName(" ");
    else
        SetSecondName(GetRecordMessageText(722 + 2 * static_cast<DWORD>(m_secondNameId)));
}

// --- facility slots -------------------------------------------------------------

int CCityData::GetAllFacilitySlots(CChiikiBuildingList& list, ListPredicate predicate)
{
    list.RemoveAll();
    for (MapObjectId id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (facility && facility->GetOwningCity() == this && (!predicate || TestListPredicate(predicate, facility)))
            list.Add(facility);
    }
    return list.GetCount();
}

// The predicate is tested last, so it sees only working facilities. The block is handed on as
// given, and without one the predicate receives null.
int CCityData::GetFacilities(CChiikiBuildingList& list, ListPredicate predicate, CListBlock* block)
{
    list.RemoveAll();
    for (MapObjectId id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (!facility || facility->GetOwningCity() != this || facility->IsVacant() || facility->IsUnderConstruction()
            || facility->IsCityFacility())
            continue;
        if (predicate && !TestListPredicate(predicate, block, facility))
            continue;
        list.Add(facility);
    }
    return list.GetCount();
}

// Works in two passes: first the facilities, then the units based at one of those collected.
// Income counts for the balances and upkeep against them, so c and d may be negative. The sums are
// 64 bits wide and are cut to the int range only at the end.
void CCityData::GetCityTotals(int& a, int& b, int& c, int& d)
{
    std::int64_t members = 0;
    std::int64_t men = 0;
    std::int64_t funds = 0;
    std::int64_t food = 0;
    CChiikiBuildingList collected;
    for (MapObjectId id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        // A facility of this city's region held by another force is left out, and so are the units
        // based there. Unlike GetFacilities this test lets the city itself through, which is what
        // brings in the income.
        if (!IsGameObjectValid(facility) || facility->IsVacant() || facility->IsDormant()
            || facility->IsUnderConstruction() || facility->GetOwningCity() != this
            || facility->GetForce() != GetForce())
            continue;
        collected.Add(facility);
        // Only cities earn; the other facilities answer no income.
        funds += facility->GetGoldIncome(90);
        food += facility->GetFoodIncome(360);
        CUnitData& garrison = facility->GetGarrison();
        members += garrison.GetMemberCount();
        men += static_cast<std::int64_t>(garrison.GetTroopCount()) + garrison.GetWounded();
        // The periods must match the income above: 90 days for funds and 360 for provisions.
        funds -= garrison.GetMembersValue(90);
        food -= garrison.GetProvisionsNeed(360);
    }
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        // The base decides, not the unit's present place: a unit far away still counts for the
        // city it is based at.
        if (!IsGameObjectValid(unit) || !unit->GetBase() || !collected.Contains(unit->GetBase()))
            continue;
        members += unit->GetMemberCount();
        men += static_cast<std::int64_t>(unit->GetTroopCount()) + unit->GetWounded();
        funds -= unit->GetMembersValue(90);
        food -= unit->GetProvisionsNeed(360);
    }
    auto clamp = [](std::int64_t v) { return static_cast<int>(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v)); };
    a = clamp(members);
    b = clamp(men);
    c = clamp(funds);
    d = clamp(food);
}

// The emperor must be based at the city itself; one based at another facility of the city does not
// count. Without an emperor the answer is FALSE.
BOOL CCityData::HoldsEmperor()
{
    const CPersonData* emperor = FindEmperorPerson();
    return emperor && emperor->GetBase() == this ? TRUE : FALSE;
}

// --- copy -----------------------------------------------------------------------

void CCityData::CopyFrom(const CCityData& other)
{
    // Copying a record onto itself ends here, before the base class copy runs.
    if (&other == this)
        return;
    CChiikiBuildingData::CopyFrom(other);
    m_civilian = other.m_civilian;
    m_recruits = other.m_recruits;
    m_support = other.m_support;
    m_maxDurability = other.m_maxDurability;
    m_commerce = other.m_commerce;
    m_agriculture = other.m_agriculture;
    m_maxCommerce = other.m_maxCommerce;
    m_maxAgriculture = other.m_maxAgriculture;
    m_reserved = other.m_reserved;
    m_cityFlags = other.m_cityFlags;
    m_point = other.m_point;
    // Only the pointer is copied, so both records then refer to the same area.
    m_area = other.m_area;
}

// --- forms ----------------------------------------------------------------------

void CCityData::LoadFromStream(ByteCursor* cursor, int index)
{
    if (!cursor || cursor->IsNull())
        return;
    ByteCursor& c = *cursor;
    SetKind(kGameDataCity);
    m_cityFlags = ReadUInt32(c);
    m_civilian = ReadCapped(c, kMaxCivilianPopulation);
    m_recruits = ReadCapped(c, kMaxRecruitPool);
    SetTroops(ReadCapped(c, kCityTroopCapacity), kCityTroopCapacity);
    // The record's own number, "no index" for a record the scenario does not
    // use; its place in the table gives the index either way.
    const bool unused = ReadUInt16(c) == kUnusedRecordNumber;
    // The index has to stand before UpdateName below, which asks for it to recognise the renamed
    // city.
    SetIndex(index);
    m_garrison.SetIndex(index);
    m_nameId = ReadUInt16(c);
    UpdateName();
    m_secondNameId = ReadUInt16(c);
    UpdateSecondName();
    m_area = GetAreaByIndex(ReadUInt16(c));
    m_point.x = ReadUInt16(c);
    m_point.y = ReadUInt16(c);
    m_garrison.SetCorps(GetForceByIndex(ReadUInt16(c)));
    m_support = ReadCapped16(c, kMaxCityValue);
    m_maxCommerce = ReadUInt16(c);
    m_maxAgriculture = ReadUInt16(c);
    m_commerce = ReadCapped16(c, kMaxCityValue);
    m_agriculture = ReadCapped16(c, kMaxCityValue);
    m_state = ReadUInt16(c);
    m_maxDurability = ReadUInt16(c);
    const int x = ReadUInt16(c);
    const int y = ReadUInt16(c);
    // The stored 0xFFFF means no square and is turned back into -1, as an unsigned 16-bit read
    // would otherwise give 65535.
    MoveToSquareXY(x == 0xFFFF ? -1 : x, y == 0xFFFF ? -1 : y);
    m_reserved = ReadUInt16(c);
    m_tactics.Read(c);
    m_owningCity = this;
    // An unused city is dormant, as a save keeps it: its garrison is empty,
    // so the city is no valid record.
    if (unused)
        m_garrison.SetState(CUnitData::kStateEmpty);
}

void CCityData::WriteToStream(ByteCursor* cursor) const
{
    if (!cursor || cursor->IsNull())
        return;
    ByteCursor& c = *cursor;
    const POINT square = GetSquarePosition();
    WriteUInt32(c, m_cityFlags);
    WriteUInt32(c, static_cast<DWORD>(m_civilian));
    WriteUInt32(c, static_cast<DWORD>(m_recruits));
    WriteUInt32(c, static_cast<DWORD>(m_garrison.GetTroopCount()));
    // A dormant city is written with the unused mark, so that reading the form again makes it
    // dormant once more.
    WriteUInt16(c, IsDormant() ? kUnusedRecordNumber : static_cast<DWORD>(GetIndex()) & 0xFFFF);
    WriteUInt16(c, static_cast<DWORD>(m_nameId));
    WriteUInt16(c, static_cast<DWORD>(m_secondNameId));
    WriteUInt16(c, IndexWord(m_area));
    WriteUInt16(c, static_cast<DWORD>(m_point.x));
    WriteUInt16(c, static_cast<DWORD>(m_point.y));
    WriteUInt16(c, IndexWord(m_garrison.GetCorps()));
    WriteUInt16(c, static_cast<DWORD>(m_support));
    WriteUInt16(c, static_cast<DWORD>(m_maxCommerce));
    WriteUInt16(c, static_cast<DWORD>(m_maxAgriculture));
    WriteUInt16(c, static_cast<DWORD>(m_commerce));
    WriteUInt16(c, static_cast<DWORD>(m_agriculture));
    WriteUInt16(c, m_state);
    WriteUInt16(c, static_cast<DWORD>(m_maxDurability));
    // The mask turns a coordinate of -1 into 0xFFFF, the value LoadFromStream takes for no square.
    WriteUInt16(c, static_cast<DWORD>(square.x) & 0xFFFF);
    WriteUInt16(c, static_cast<DWORD>(square.y) & 0xFFFF);
    WriteUInt16(c, static_cast<DWORD>(m_reserved));
    m_tactics.Write(c);
}

// The 66-byte form for a running game. It adds wounded, morale, state timer and orders, but
// carries neither area, city point, square nor reserved value; after LoadState these are whatever
// the record held before.
void CCityData::SaveState(ByteCursor& cursor)
{
    if (cursor.IsNull())
        return;
    const COrderRecord& order = m_garrison.GetOrder();
    WriteUInt32(cursor, GetSpareWord());
    WriteUInt32(cursor, m_cityFlags);
    WriteUInt32(cursor, static_cast<DWORD>(m_civilian));
    WriteUInt32(cursor, static_cast<DWORD>(m_recruits));
    WriteUInt32(cursor, m_garrison.GetFlagWord());
    WriteUInt32(cursor, static_cast<DWORD>(m_garrison.GetTroopCount()));
    WriteUInt32(cursor, static_cast<DWORD>(m_garrison.GetWounded()));
    WriteUInt32(cursor, order.GetObjectId());
    WriteUInt32(cursor, order.GetSecondId());
    WriteUInt16(cursor, static_cast<DWORD>(m_support));
    WriteUInt16(cursor, m_state);
    WriteUInt16(cursor, static_cast<DWORD>(m_maxDurability));
    WriteUInt16(cursor, static_cast<DWORD>(m_commerce));
    WriteUInt16(cursor, static_cast<DWORD>(m_agriculture));
    WriteUInt16(cursor, static_cast<DWORD>(m_maxCommerce));
    WriteUInt16(cursor, static_cast<DWORD>(m_maxAgriculture));
    WriteUInt16(cursor, m_flags);
    // Name numbers have one byte here against two in the scenario form, so they must stay below
    // 256 to come back unchanged.
    WriteByte(cursor, static_cast<DWORD>(m_nameId));
    WriteByte(cursor, static_cast<DWORD>(m_secondNameId));
    WriteByte(cursor, static_cast<DWORD>(m_garrison.GetState()));
    WriteByte(cursor, static_cast<DWORD>(m_garrison.GetStateTimer()));
    WriteByte(cursor, static_cast<DWORD>(m_garrison.GetMorale()));
    // An order code outside 0..70 is stored as 0xFF, which LoadState turns into -1.
    WriteByte(cursor, order.GetCode() >= 0 && order.GetCode() <= 70 ? static_cast<DWORD>(order.GetCode()) : 0xFFu);
    // A filler byte; LoadState reads and drops it to stay in step.
    WriteByte(cursor, 0);
    WriteByte(cursor, IndexByte(m_garrison.GetCorps()));
    m_tactics.Write(cursor);
}

// Limits the stored numbers on the way in: population, troops and city values to their maxima, an
// unknown garrison state to empty. The maxima of commerce and agriculture are taken as stored.
void CCityData::LoadState(ByteCursor& cursor, int index)
{
    if (cursor.IsNull())
        return;
    SetKind(kGameDataCity);
    SetIndex(index);
    m_garrison.SetIndex(index);
    SetSpareWord(ReadUInt32(cursor));
    m_cityFlags = ReadUInt32(cursor);
    m_civilian = ReadCapped(cursor, kMaxCivilianPopulation);
    m_recruits = ReadCapped(cursor, kMaxRecruitPool);
    m_garrison.SetFlagWord(ReadUInt32(cursor));
    SetTroops(ReadCapped(cursor, kCityTroopCapacity), kCityTroopCapacity);
    SetWounded(ReadCapped(cursor, kCityTroopCapacity), kCityTroopCapacity);
    // The order is filled in a copy because its code comes much later in the form than its two
    // ids. The garrison gets it back only when it is complete.
    COrderRecord order = m_garrison.GetOrder();
    order.SetObjectId(ReadUInt32(cursor));
    order.SetSecondId(ReadUInt32(cursor));
    m_support = ReadCapped16(cursor, kMaxCityValue);
    m_state = ReadUInt16(cursor);
    m_maxDurability = ReadUInt16(cursor);
    m_commerce = ReadCapped16(cursor, kMaxCityValue);
    m_agriculture = ReadCapped16(cursor, kMaxCityValue);
    // Older bodies lack these two words, which makes the form 62 bytes instead of 66. Reading them
    // anyway would shift every later field by four bytes; when they are absent, the record keeps
    // the maxima it already has.
    if (CurrentSaveBodyCarries(SaveField::CityMaxima)) {
        m_maxCommerce = ReadUInt16(cursor);
        m_maxAgriculture = ReadUInt16(cursor);
    }
    m_flags = ReadUInt16(cursor);
    m_nameId = ReadByte(cursor);
    UpdateName();
    m_secondNameId = ReadByte(cursor);
    UpdateSecondName();
    const int state = ReadByte(cursor);
    // A state beyond the last known one becomes empty, and the city is then dormant and not valid.
    m_garrison.SetState(state <= CUnitData::kStateElated ? state : CUnitData::kStateEmpty);
    m_garrison.SetStateTimer(ReadByte(cursor));
    m_garrison.SetMorale(min(static_cast<int>(ReadByte(cursor)), CUnitData::kMaxMorale));
    const int code = ReadByte(cursor);
    order.SetCode(code > 70 ? -1 : code);
    ReadByte(cursor);
    m_garrison.SetCorps(GetForceByIndex(ReadByte(cursor)));
    m_tactics.Read(cursor);
    // The flag word is kept aside and put back after the order is set, so that setting the order
    // cannot leave it changed.
    const DWORD flags = m_garrison.GetFlagWord();
    m_garrison.SetOrderRecord(order);
    m_garrison.SetFlagWord(flags);
    m_owningCity = this;
}

// The force owns the city list, so the removal is left to it. A city without a corps is no error
// and answers false.
bool CCityData::RemoveFromCorps()
{
    CForceData* corps = GetCorps();
    if (!corps)
        return false;
    corps->RemoveCity(this);
    return true;
}
