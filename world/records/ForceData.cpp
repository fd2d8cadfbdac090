/*
 * Keeps one force or corps record: its treasury, titles, friendship table, flags, link, member
 * lists and its two binary forms. Whole-force values live in the main force's record, so their
 * getters and setters go through GetMainForce first, while funds, provisions, policy, target and
 * lists are read from the record itself. Totals over a force come from walking the world tables
 * and testing each record, not from a stored sum. Friendship and links are stored per side, so
 * code that asks about a pair may have to look at both records. Loading reads a whole record into
 * locals and stores nothing until the cursor is known not to have overrun.
 */
#include "world/records/ForceData.h"

#include <cstdio>
#include <cstring>

#include "platform/dovaded/Dovaded.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/EnumTexts.h"
#include "world/records/KanshakuData.h"
#include "world/records/MapObjectData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/PersonTable.h"
#include "world/store/ReferenceTables.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CForceData, CGameData)

namespace {
// Indexed by state title, so the order must follow the title numbers: title 0 gives 30 and title
// 19 gives 185. GetStateTitleEmblem checks the range before it reads here.
constexpr int kStateTitleEmblems[CForceData::kStateTitleCount]
    = {30, 174, 47, 93, 175, 176, 177, 178, 179, 49, 180, 112, 181, 100, 182, 183, 184, 90, 22, 185};
} // namespace

CForceData::CForceData()
{
    Reset();
}

// The kind is set after the base class has cleared itself, so the record ends with the force kind
// whatever the base does. It is still not valid afterwards, because Reset leaves it without a
// leader.
void CForceData::Clear()
{
    CGameData::Clear();
    SetKind(kGameDataForce);
    Reset();
}

// Touches only the fields of this class; kind and index stay as they are, so a slot can be emptied
// without losing its place in the table.
void CForceData::Reset()
{
    m_stateTitle = -1;
    m_funds = m_provisions = m_basePrestige = m_prestige = m_policy = 0;
    m_targetId = 0xFFFFFFFFu;
    m_color = 0;
    // None is 8 here, while the loaders store -1 for a rank of 9 or more. Code that tests for no
    // rank has to expect both.
    m_rank = kNoRank;
    // Sets all four player number bits, which reads back as 15 for no player, and clears every
    // other flag.
    m_flags = kPlayerNumberMask;
    // 50 falls in grade 2, just outside the grades that IsHostileTo counts as hostile, so fresh
    // forces do not start as enemies.
    std::memset(m_friendship, 50, sizeof(m_friendship));
    m_heihou.Clear();
    m_cities.RemoveAll();
    m_units.RemoveAll();
    // Pointing to itself makes the empty slot its own main force, so the forwarding getters work
    // on it without a special case.
    m_mainForce = this;
    // A null leader is what marks the slot as dormant, and IsValid answers false until one is set.
    m_leader = nullptr;
    m_strategist = nullptr;
    m_referencedForce = nullptr;
    m_linkedForce = nullptr;
    m_linkTargetId = 0xFFFFFFFFu;
    m_linkTerm = 0;
}

void CForceData::CopyFrom(const CForceData& other)
{
    if (&other == this)
        return;
    SetKind(other.GetKind());
    SetIndex(other.GetIndex());
    m_stateTitle = other.m_stateTitle;
    m_funds = other.m_funds;
    m_provisions = other.m_provisions;
    m_basePrestige = other.m_basePrestige;
    m_prestige = other.m_prestige;
    m_policy = other.m_policy;
    m_targetId = other.m_targetId;
    m_color = other.m_color;
    m_rank = other.m_rank;
    m_flags = other.m_flags;
    std::memcpy(m_friendship, other.m_friendship, sizeof(m_friendship));
    m_heihou.CopyFrom(other.m_heihou);
    m_cities.CopyFrom(other.m_cities);
    m_units.CopyFrom(other.m_units);
    // The links to other forces and persons are copied as plain pointers; both records then refer
    // to the same objects.
    m_mainForce = other.m_mainForce;
    m_leader = other.m_leader;
    m_strategist = other.m_strategist;
    m_referencedForce = other.m_referencedForce;
    m_linkedForce = other.m_linkedForce;
    m_linkTargetId = other.m_linkTargetId;
    m_linkTerm = other.m_linkTerm;
}

int CForceData::GetPrestigeLevel() const
{
    return sqr(GetMainForce()->m_prestige) + 40;
}

// --- leader, strategist, names ---------------------------------------------

void CForceData::SetRulerIfMain(CPersonData* person)
{
    // Ignored on a corps, whose own leader stays. SetRuler has no such test and writes the leader
    // of whichever record it is called on.
    if (IsMainForce())
        m_leader = person;
}

namespace {
// A null person gives an empty string, so the name getters can pass on a missing ruler, leader or
// strategist without a test.
CString FullNameOf(const CPersonData* person)
{
    CString text;
    if (person)
        person->AppendFullName(text);
    return text;
}
} // namespace

CString CForceData::GetRulerName() const
{
    return FullNameOf(GetRuler());
}
CString CForceData::GetLeaderName() const
{
    return FullNameOf(m_leader);
}

CPersonData* CForceData::GetStrategist() const
{
    // A corps may name a corps as its main force only through a chain; walk
    // it up, never more steps than there are slots.
    const CForceData* force = this;
    // Stops at a record that points to itself or has no link. The step limit also ends the walk
    // should the links form a ring, where waiting for a self link would never finish.
    for (int i = 0; i < kForceSlots && force->m_mainForce && force->m_mainForce != force; ++i)
        force = force->m_mainForce;
    return force->m_strategist;
}

void CForceData::SetStrategist(CPersonData* person)
{
    if (IsMainForce())
        m_strategist = person;
}

CString CForceData::GetStrategistName() const
{
    return FullNameOf(GetStrategist());
}

CString CForceData::GetName() const
{
    if (HasStateTitle())
        return CString(GetStateTitleName());
    return GetRulerName();
}

const char* CForceData::GetNameBuffer() const
{
    char* buffer = GetTempStringBuffer();
    // GetName returns a temporary string that is gone after this statement, so the text is copied
    // out before the pointer is returned. A name too long for the buffer is cut and still
    // terminated.
    std::snprintf(buffer, kTempStringSize, "%s", GetName().GetString());
    return buffer;
}

bool CForceData::IsSameMainForce(const CForceData* force) const
{
    // Compares the rulers rather than the main force pointers, and needs both records valid. An
    // empty slot therefore matches nothing, not even itself, which keeps unused records out of the
    // whole-force sums.
    return IsGameObjectValid(this) && IsGameObjectValid(force) && GetRuler() == force->GetRuler();
}

bool CForceData::IsCorpsOf(const CGameData* object) const
{
    // Narrower than IsOwnerOf: an object held by another corps of the same force answers false
    // here and true there.
    return IsGameObjectValid(object) && object->GetCorps() == this;
}

bool CForceData::IsOwnerOf(const CGameData* object) const
{
    if (!IsGameObjectValid(object))
        return false;
    CForceData* force = object->GetForce();
    // The ruler is tested for null first, since two forces without a ruler would otherwise compare
    // equal and seem to own each other's objects.
    return force && force->GetRuler() && force->GetRuler() == GetRuler();
}

bool CForceData::IsRulerOfFamily() const
{
    const CPersonData* ruler = GetRuler();
    return ruler && ruler->IsFamilyNameLiu();
}

bool CForceData::IsRulerSpecial() const
{
    const CPersonData* ruler = GetRuler();
    if (!ruler)
        return false;
    for (int number : {3, 5, 36, 59, 60, 61, 62, 63, 64, 68, 520})
        if (ruler->GetPersonNumber() == number)
            return true;
    return false;
}

// --- treasury and prestige ---------------------------------------------------

int CForceData::SetFunds(int n)
{
    // Values outside the range are held to it: 1,200,000 stores 1,000,000 and -5 stores 0. The
    // answer is what was stored, not what was asked for.
    return m_funds = minmax(n, 0, kTreasuryCap);
}
int CForceData::AddFunds(int n, int cap)
{
    // A negative amount counts as 0, so adding can never spend; SubFunds treats its amount the
    // same way. The cap is the caller's and may be lower than the treasury's own.
    return m_funds = limadd(m_funds, max(n, 0), cap);
}
int CForceData::SubFunds(int n)
{
    return m_funds = limsub(m_funds, max(n, 0));
}
int CForceData::SetProvisions(int n)
{
    return m_provisions = minmax(n, 0, kTreasuryCap);
}
int CForceData::AddProvisions(int n, int cap)
{
    return m_provisions = limadd(m_provisions, max(n, 0), cap);
}
int CForceData::SubProvisions(int n)
{
    return m_provisions = limsub(m_provisions, max(n, 0));
}

int CForceData::AddBasePrestige(int n)
{
    // Changes the main force's value even when called on a corps. Unlike the treasury calls, a
    // negative n is passed on as it is.
    CForceData* main = GetMainForce();
    return main->m_basePrestige = limadd(main->m_basePrestige, n, kPrestigeCap);
}

int CForceData::SubBasePrestige(int n)
{
    CForceData* main = GetMainForce();
    return main->m_basePrestige = limsub(main->m_basePrestige, n);
}

int CForceData::GetWholeFunds() const
{
    // Works from any record of the force, main or corps, and counts the record itself. A record
    // that is not valid gets 0, because IsSameMainForce then fails for every slot. Fifty records
    // at the treasury cap make 50,000,000, which fits an int.
    int sum = 0;
    for (int i = 0; i < kForceCount; ++i) {
        const CForceData* force = GetForceByIndex(i);
        if (IsSameMainForce(force))
            sum += force->m_funds;
    }
    return sum;
}

int CForceData::GetWholeProvisions() const
{
    int sum = 0;
    for (int i = 0; i < kForceCount; ++i) {
        const CForceData* force = GetForceByIndex(i);
        if (IsSameMainForce(force))
            sum += force->m_provisions;
    }
    return sum;
}

// --- state title, rank, policy -----------------------------------------------

void CForceData::SetStateTitleIndex(int index)
{
    GetMainForce()->m_stateTitle = index >= 0 && index < kStateTitleCount ? index : -1;
}

CKanshakuData* CForceData::GetKanshakuData() const
{
    CKanshakuData* rank = GetKanshakuByIndex(GetKanshakuIndex());
    return IsGameObjectValid(rank) ? rank : nullptr;
}

const char* CForceData::GetKanshakuName() const
{
    const CKanshakuData* rank = GetKanshakuData();
    // Rank 8 may have a record of its own, so the index is tested as well to keep its name from
    // being shown.
    return rank && rank->GetIndex() != kNoRank ? rank->GetName() : "";
}

int CForceData::GetKanshakuValue() const
{
    const CKanshakuData* rank = GetKanshakuData();
    return rank ? rank->GetLoyaltyValue() : 0;
}

const char* CForceData::GetStateTitleName() const
{
    return ::GetStateTitleName(GetStateTitleIndex());
}

bool CForceData::HasRegionalTitle() const
{
    const int t = GetStateTitleIndex();
    // Titles 4 to 8 inclusive; having no title is -1 and falls below the range.
    return t >= 4 && t <= 8;
}

int CForceData::GetStateTitleEmblem() const
{
    const int t = GetStateTitleIndex();
    return t >= 0 && t < kStateTitleCount ? kStateTitleEmblems[t] : -1;
}

void CForceData::SetPolicy(int policy)
{
    // Ignored on a main force. On a corps only the policy changes and the target stays;
    // ResetPolicy clears both.
    if (!IsMainForce())
        m_policy = policy;
}

void CForceData::ResetPolicy()
{
    if (!IsMainForce()) {
        m_policy = 0;
        m_targetId = 0xFFFFFFFFu;
    }
}

const char* CForceData::GetPolicyName() const
{
    return GetDelegationPolicyName(m_policy);
}

CForceData* CForceData::GetTargetForce() const
{
    // The kind has to be checked before the index is used. A typed id for city 3 also carries
    // index 3, and without the test it would be answered as force 3.
    if (IsNoTypedGameDataId(m_targetId) || GetTypedIdKind(m_targetId) != kGameDataForce)
        return nullptr;
    return GetForceByIndex(GetTypedIdIndex(m_targetId));
}

CChiikiBuildingData* CForceData::GetTargetFacility() const
{
    if (IsNoTypedGameDataId(m_targetId))
        return nullptr;
    const int kind = GetTypedIdKind(m_targetId);
    // Both kinds are let through because a city can also serve as a target facility; the downcast
    // then has the last word on the record's class.
    if (kind != kGameDataBuilding && kind != kGameDataCity)
        return nullptr;
    return DynamicDowncast<CChiikiBuildingData>(GetGameObjectByTypedId(m_targetId));
}

// --- friendship and tactics --------------------------------------------------

int CForceData::GetFriendshipByIndex(int forceIndex) const
{
    return forceIndex >= 0 && forceIndex < kForceSlots ? GetMainForce()->m_friendship[forceIndex] : 0;
}

int CForceData::SetFriendshipByIndex(int forceIndex, int value)
{
    if (forceIndex < 0 || forceIndex >= kForceSlots)
        return 0;
    // The clamp is to what a byte can hold, since 300 would otherwise wrap to 44. The ceiling of
    // 100 is applied by the add calls, not here, and a stored value above 100 reads as grade 5.
    return GetMainForce()->m_friendship[forceIndex] = static_cast<BYTE>(minmax(value, 0, 255));
}

int CForceData::AddFriendshipByIndex(int forceIndex, int n)
{
    // Reads, caps at 100 and writes back one side only: 95 plus 10 stores 100. For an index
    // outside the table both the read and the write answer 0.
    return SetFriendshipByIndex(forceIndex, limadd(GetFriendshipByIndex(forceIndex), n, 100));
}

int CForceData::SubFriendshipByIndex(int forceIndex, int n)
{
    return SetFriendshipByIndex(forceIndex, limsub(GetFriendshipByIndex(forceIndex), n));
}

void CForceData::ResetFriendship()
{
    // Resets only what this force feels toward others; their values toward it stay in their own
    // records.
    std::memset(GetMainForce()->m_friendship, 50, sizeof(m_friendship));
}

namespace {
// The main force of a record, null when it is not valid or has none.
const CForceData* MainOf(const CGameData* object)
{
    if (!IsGameObjectValid(object))
        return nullptr;
    const CForceData* force = object->GetForce();
    return force ? force->GetMainForce() : nullptr;
}
} // namespace

int CForceData::GetFriendship(const CGameData* object) const
{
    const CForceData* other = MainOf(object);
    return other ? GetFriendshipByIndex(other->GetIndex()) : 0;
}

int CForceData::SetFriendshipWith(const CForceData* force, int value)
{
    const CForceData* other = MainOf(force);
    if (!other)
        return 0;
    // The first call gives back the clamped value, and that result, not the argument, is written
    // to the other side so that both end up equal.
    const int result = SetFriendshipByIndex(other->GetIndex(), value);
    // The lookup hands out a const pointer, but the other main force has to be changed too. Its
    // table is indexed by this side's main force, not by the corps the call came from.
    const_cast<CForceData*>(other)->SetFriendshipByIndex(GetMainForceIndex(), result);
    return result;
}

int CForceData::AddFriendshipWith(const CForceData* force, int n)
{
    const CForceData* other = MainOf(force);
    if (!other)
        return 0;
    // Starts from this side's value and overwrites the other's. With 60 here and 40 there, adding
    // 10 leaves 70 on both sides.
    return SetFriendshipWith(other, limadd(GetFriendshipByIndex(other->GetIndex()), n, 100));
}

int CForceData::SubFriendshipWith(const CForceData* force, int n)
{
    const CForceData* other = MainOf(force);
    if (!other)
        return 0;
    return SetFriendshipWith(other, limsub(GetFriendshipByIndex(other->GetIndex()), n));
}

int CForceData::GetFriendshipGradeOf(int value)
{
    // 100 / 20 is 5, so min keeps 100 in grade 4 together with 80 to 99. 39 gives grade 1 and 40
    // gives grade 2.
    return value >= 0 && value <= 100 ? min(value / 20, 4) : 5;
}

int CForceData::GetFriendshipGrade(const CGameData* object) const
{
    // The object is tested first because GetFriendship answers 0 for an invalid one, which would
    // read as grade 0, the worst, instead of 5.
    return MainOf(object) ? GetFriendshipGradeOf(GetFriendship(object)) : 5;
}

const char* CForceData::GetFriendshipGradeName(const CGameData* object) const
{
    return GetRelationName(GetFriendshipGrade(object));
}

bool CForceData::IsHostileTo(const CForceData* force) const
{
    // Same force, shared coalition and link are ruled out before friendship is looked at, so a
    // linked force with friendship 0 is still not hostile.
    const CForceData* other = MainOf(force);
    if (!other || IsSameMainForce(other))
        return false;
    const CForceData* main = GetMainForce();
    if (main->IsInCoalition() && other->IsInCoalition())
        return false;
    // Both directions are tested because a link may be recorded in only one of the two records.
    if (main->m_linkedForce == other || other->m_linkedForce == main)
        return false;
    // Uses this side's value only, so two forces can differ on whether they are hostile. Grades 0
    // and 1 cover 0 to 39.
    return GetFriendshipGradeOf(GetFriendshipByIndex(other->GetIndex())) < 2;
}

bool CForceData::IsHostileToObject(const CGameData* object) const
{
    return IsGameObjectValid(object) && IsHostileTo(object->GetForce());
}

bool CForceData::HasHeihou(int n) const
{
    return GetMainForce()->m_heihou.Test(n);
}

void CForceData::SetHeihou(int n, bool on)
{
    GetMainForce()->m_heihou.Set(n, on);
}

int CForceData::GetFirstHeihouIndex() const
{
    // Lowest index wins; each test reads the main force's set, so a corps gets the same answer.
    for (int n = 0; n < kTacticCount; ++n)
        if (HasHeihou(n))
            return n;
    return -1;
}

// --- flags -------------------------------------------------------------------

void CForceData::SetFlagBits(DWORD mask, bool on)
{
    // Acts on this very record without forwarding. The whole-force setters below call it on the
    // main force, and a direct call on a corps changes only that corps.
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
}

void CForceData::SetPlayerControlled(bool on)
{
    CForceData* main = GetMainForce();
    main->SetFlagBits(kFlagPlayer, on);
    // Setting all four bits gives number 15, none. Switching control on assigns no number; that
    // takes a separate SetPlayerNumber call.
    if (!on)
        main->SetFlagBits(kPlayerNumberMask, true);
}

int CForceData::GetPlayerNumber() const
{
    return static_cast<int>((GetMainForce()->m_flags & kPlayerNumberMask) >> 8);
}

void CForceData::SetPlayerNumber(int n)
{
    CForceData* main = GetMainForce();
    // Only the number's four bits are replaced. The mask after the shift keeps a large n from
    // spilling into the flag above: 17 becomes 0x1100, is cut to 0x100 and reads back as 1.
    main->m_flags = (main->m_flags & ~kPlayerNumberMask) | ((static_cast<DWORD>(n) << 8) & kPlayerNumberMask);
}

void CForceData::SetForceMarked(bool on)
{
    GetMainForce()->SetFlagBits(kFlagMarked, on);
}
void CForceData::SetCoalitionMember(bool on)
{
    GetMainForce()->SetFlagBits(kFlagCoalitionMember, on);
}
void CForceData::SetCoalitionLeader(bool on)
{
    GetMainForce()->SetFlagBits(kFlagCoalitionLeader, on);
}
void CForceData::SetCoalitionTarget(bool on)
{
    GetMainForce()->SetFlagBits(kFlagCoalitionTarget, on);
}
void CForceData::SetFlag12(bool on)
{
    GetMainForce()->SetFlagBits(kFlag12, on);
}

int CForceData::GetCoalitionState() const
{
    // The order decides when several bits are set: target comes before leader, and leader before
    // member.
    if (IsCoalitionTarget())
        return 1;
    if (IsCoalitionLeader())
        return 3;
    return IsCoalitionMember() ? 2 : 0;
}

const char* CForceData::GetCoalitionStateName() const
{
    switch (GetCoalitionState()) {
    case 1:
        return "×";
    case 3:
        return "◎";
    case 2:
        return "○";
    default:
        return "";
    }
}

bool CForceData::HasIndexedFlag(int n) const
{
    // The range is tested before the shift. n 0 is bit 0x10000 and n 14 is 0x40000000, so the sign
    // bit is never reached.
    return n >= 0 && n < 15 && (GetMainForce()->m_flags & (kIndexedFlagFirst << n)) != 0;
}

void CForceData::SetIndexedFlag(int n, bool on)
{
    if (n >= 0 && n < 15)
        GetMainForce()->SetFlagBits(kIndexedFlagFirst << n, on);
}

bool CForceData::HasEndingFlag(int n) const
{
    return n >= 0 && n < 5 && (m_flags & (kEndingFlagFirst << n)) != 0;
}

bool CForceData::IsCourtSide() const
{
    const CForceData* main = GetMainForce();
    // Either rank 0 or holding the emperor's city is enough. The validity test guards only the
    // rank, so the city is still looked up when it fails.
    if (IsGameObjectValid(main) && main->m_rank == 0)
        return true;
    CCityData* emperorCity = FindEmperorCity();
    return emperorCity && emperorCity->GetForce() == main;
}

int CForceData::SubLinkTerm(int n)
{
    CForceData* main = GetMainForce();
    // Only the count is lowered. The link itself stays when the term runs out, until it is cleared
    // separately.
    return main->m_linkTerm = limsub(main->m_linkTerm, n);
}

void CForceData::ClearLink()
{
    CForceData* main = GetMainForce();
    // Clears this side only. If the partner's record also points here, IsLinkedWith still answers
    // true until that one is cleared as well.
    main->m_linkedForce = nullptr;
    main->m_linkTargetId = 0xFFFFFFFFu;
    main->m_linkTerm = 0;
}

bool CForceData::IsLinkedWith(const CForceData* force) const
{
    const CForceData* other = MainOf(force);
    const CForceData* main = GetMainForce();
    return other && IsGameObjectValid(main) && (main->m_linkedForce == other || other->m_linkedForce == main);
}

// --- lists and counts --------------------------------------------------------

void CForceData::RemoveCity(CMapObjectData* city)
{
    // Takes the city off the list without changing which corps the city itself names; the caller
    // has to set that.
    m_cities.Remove(city);
}
void CForceData::AddUnit(CMapObjectData* unit)
{
    CUnitData* record = DowncastGameObject<CUnitData>(unit);
    if (!record)
        return;
    // The list entry and the unit's own corps pointer are set together, since GetCorpsTotalTroops
    // reads the list while GetTotalTroops asks each unit. Nothing here looks at the list of a
    // former corps.
    m_units.Add(record);
    record->SetCorps(this);
}
void CForceData::RemoveUnit(CMapObjectData* unit)
{
    m_units.Remove(unit);
}

int CForceData::CopyCityList(CCityList& list) const
{
    list.CopyFrom(m_cities);
    return list.GetCount();
}

int CForceData::CopyUnitList(CUnitList& list) const
{
    list.CopyFrom(m_units);
    return list.GetCount();
}

int CForceData::GetCorpsList(CForceList& list) const
{
    // The caller's list is emptied first, then filled in table order with this record included, so
    // the main force is not necessarily first.
    list.RemoveAll();
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsSameMainForce(force))
            list.Add(force);
    }
    return list.GetCount();
}

int CForceData::CountCorpsRecords() const
{
    CForceList list;
    return GetCorpsList(list);
}

int CForceData::CountCities() const
{
    // Walks the world's city ids because m_cities holds only this record's own. The match is on
    // the main force pointer, so cities of all its corps count.
    const CForceData* main = GetMainForce();
    int count = 0;
    for (int id = kMapObjectFirstCity; id < kMapObjectFirstBuilding; ++id) {
        CMapObjectData* city = GetMapRecordById(id);
        if (IsGameObjectValid(city) && city->IsCity() && city->GetForce() == main)
            ++count;
    }
    return count;
}

namespace {
// Shared walk for the four counts below; the test is only called with a valid person, so it needs
// no check of its own.
template <class Test> int CountPersonsWhere(Test test)
{
    int count = 0;
    for (int i = 0; i < kPersonCount; ++i) {
        const CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && test(*person))
            ++count;
    }
    return count;
}
} // namespace

int CForceData::CountPersons() const
{
    return CountPersonsWhere([this](const CPersonData& p) { return p.IsInSameForceAs(this); });
}

int CForceData::CountOfficers() const
{
    return CountPersonsWhere([this](const CPersonData& p) { return p.IsServing() && p.IsInSameForceAs(this); });
}

int CForceData::CountCorpsPersons() const
{
    return CountPersonsWhere([this](const CPersonData& p) { return p.IsOfCorps(this); });
}

int CForceData::CountCorpsOfficers() const
{
    return CountPersonsWhere([this](const CPersonData& p) { return p.IsServing() && p.IsOfCorps(this); });
}

int CForceData::GetTotalTroops() const
{
    const CForceData* main = GetMainForce();
    int sum = 0;
    for (int id = kMapObjectFirstUnit; id < kMapObjectEnd; ++id) {
        CMapObjectData* unit = GetMapRecordById(id);
        if (IsGameObjectValid(unit) && unit->IsUnit() && unit->GetForce() == main)
            sum += unit->GetTroops();
    }
    return sum;
}

int CForceData::GetCorpsTotalTroops() const
{
    int sum = 0;
    for (auto pos = m_units.GetHeadPosition(); pos;) {
        // GetNext hands out the current entry and moves pos on, so it must run exactly once per
        // round. An entry that is not a map object is skipped.
        CMapObjectData* unit = DowncastGameObject<CMapObjectData>(CGameDataList::GetNext(pos));
        if (unit)
            sum += unit->GetTroops();
    }
    return sum;
}

// --- serialised forms --------------------------------------------------------

namespace {
// A record index read from a file: the force record, or null when the value
// names no record.
CForceData* ForceAt(int index)
{
    return GetForceByIndex(index);
}
// A record without an index is treated like no record, so a negative number never reaches the
// file. The callers pass the all-ones value of their field as none.
int IndexOrNone(const CGameData* record, int none)
{
    return record && record->GetIndex() >= 0 ? record->GetIndex() : none;
}
} // namespace

// Fills a slot from the 86-byte scenario form: 12 bytes of words, nine 16-bit values, 6 bytes of
// tactics and 50 of friendship. Policy, target, strategist, link and the city and unit lists are
// not in it and keep what they held, so the slot should be reset beforehand.
bool CForceData::LoadFromScenario(ByteCursor& cursor, int index)
{
    if (cursor.IsNull())
        return false;
    const int funds = static_cast<int>(ReadUInt32(cursor));
    const int provisions = static_cast<int>(ReadUInt32(cursor));
    const DWORD flags = ReadUInt32(cursor);
    // The value is not used, but it has to be read to keep the cursor in step with the fields
    // after it.
    ReadUInt16(cursor);
    const int main = ReadUInt16(cursor);
    const int title = ReadUInt16(cursor);
    const int leader = ReadUInt16(cursor);
    const int basePrestige = ReadUInt16(cursor);
    const int prestige = ReadUInt16(cursor);
    const int referenced = ReadUInt16(cursor);
    const int rank = ReadUInt16(cursor);
    const int color = ReadUInt16(cursor);
    CHeihouBitSet heihou;
    BYTE friendship[kForceSlots];
    heihou.Read(cursor);
    ReadBytes(cursor, friendship, kForceSlots);
    // The reads are checked once, here, before the first member is written; a short body leaves
    // the record as it was.
    if (cursor.Overrun())
        return false;

    SetKind(kGameDataForce);
    SetIndex(index);
    m_funds = funds;
    m_provisions = provisions;
    m_flags = flags;
    CForceData* mainForce = ForceAt(main);
    // An index that names no record makes this one its own main force. Only the pointer is kept,
    // so the main force's slot may be loaded later.
    m_mainForce = mainForce ? mainForce : this;
    m_stateTitle = title >= kStateTitleCount ? -1 : title;
    m_leader = GetPersonByIndex(leader);
    m_basePrestige = basePrestige;
    m_prestige = prestige;
    m_referencedForce = ForceAt(referenced);
    // 9 and above become -1, while 8 is kept and still means no rank.
    m_rank = rank >= 9 ? -1 : rank;
    m_color = color;
    m_heihou.CopyFrom(heihou);
    std::memcpy(m_friendship, friendship, sizeof(m_friendship));
    return true;
}

// Reads the 92-byte form in exactly the order SaveState writes it, so a change to one needs the
// same change in the other. Friendship comes before the tactics here, the reverse of the scenario
// form. Prestige, strategist and both lists are not stored and stay untouched.
bool CForceData::LoadState(ByteCursor& cursor, int index)
{
    if (cursor.IsNull())
        return false;
    const DWORD spare = ReadUInt32(cursor);
    const int funds = static_cast<int>(ReadUInt32(cursor));
    const int provisions = static_cast<int>(ReadUInt32(cursor));
    const DWORD target = ReadUInt32(cursor);
    const DWORD flags = ReadUInt32(cursor);
    const DWORD linkTarget = ReadUInt32(cursor);
    const int basePrestige = ReadUInt16(cursor);
    const int leader = ReadUInt16(cursor);
    const int rankPolicy = ReadByte(cursor);
    const int title = ReadByte(cursor);
    const int color = ReadByte(cursor);
    const int main = ReadByte(cursor);
    const int referenced = ReadByte(cursor);
    const int linked = ReadByte(cursor);
    const int term = ReadByte(cursor);
    ReadByte(cursor);
    BYTE friendship[kForceSlots];
    CHeihouBitSet heihou;
    ReadBytes(cursor, friendship, kForceSlots);
    heihou.Read(cursor);
    if (cursor.Overrun())
        return false;

    SetIndex(index);
    SetSpareWord(spare);
    // Goes through the setter to hold the value to the treasury range: a stored 0xFFFFFFFF arrives
    // as -1 and becomes 0.
    SetFunds(funds);
    SetProvisions(provisions);
    m_targetId = target;
    m_flags = flags;
    m_linkTargetId = linkTarget;
    m_basePrestige = basePrestige;
    m_leader = leader == 0xFFFF ? nullptr : GetPersonByIndex(leader);
    // One byte holds both: the rank in the low four bits, the policy in the two above. 0x25 is
    // rank 5 with policy 2, and the 0xF written for no rank comes back as -1.
    const int rank = rankPolicy & 0xF;
    m_rank = rank >= 9 ? -1 : rank;
    m_policy = (rankPolicy >> 4) & 0x3;
    m_stateTitle = title >= kStateTitleCount ? -1 : title;
    m_color = color;
    CForceData* mainForce = ForceAt(main);
    m_mainForce = mainForce ? mainForce : this;
    m_referencedForce = ForceAt(referenced);
    m_linkedForce = ForceAt(linked);
    m_linkTerm = term;
    std::memcpy(m_friendship, friendship, sizeof(m_friendship));
    m_heihou.CopyFrom(heihou);
    return true;
}

void CForceData::SaveState(ByteCursor& cursor) const
{
    if (cursor.IsNull())
        return;
    WriteUInt32(cursor, GetSpareWord());
    WriteUInt32(cursor, static_cast<DWORD>(m_funds));
    WriteUInt32(cursor, static_cast<DWORD>(m_provisions));
    WriteUInt32(cursor, m_targetId);
    WriteUInt32(cursor, m_flags);
    WriteUInt32(cursor, m_linkTargetId);
    WriteUInt16(cursor, static_cast<DWORD>(m_basePrestige));
    WriteUInt16(cursor, static_cast<DWORD>(IndexOrNone(m_leader, 0xFFFF)));
    // A rank of none is written as the nibble 0xF; the policy keeps two bits.
    const DWORD rank = m_rank < 0 || m_rank > 0xF ? 0xFu : static_cast<DWORD>(m_rank);
    // The shift binds tighter than the or, so rank 5 with policy 2 gives 0x25. Bits 6 and 7 stay
    // 0.
    WriteByte(cursor, rank | (static_cast<DWORD>(m_policy) & 0x3) << 4);
    // 0xFF is not below the title count, so LoadState turns it back into -1.
    WriteByte(cursor, m_stateTitle < 0 ? 0xFFu : static_cast<DWORD>(m_stateTitle));
    WriteByte(cursor, static_cast<DWORD>(m_color));
    // A main force writes its own index and so points to itself again after loading. With 50
    // slots, 0xFF can never be a real index.
    WriteByte(cursor, static_cast<DWORD>(IndexOrNone(m_mainForce, 0xFF)));
    WriteByte(cursor, static_cast<DWORD>(IndexOrNone(m_referencedForce, 0xFF)));
    WriteByte(cursor, static_cast<DWORD>(IndexOrNone(m_linkedForce, 0xFF)));
    WriteByte(cursor, static_cast<DWORD>(m_linkTerm));
    // Fills the byte that LoadState reads and drops; leaving it out would shift the friendship
    // table by one.
    WriteByte(cursor, 0);
    WriteBytes(cursor, m_friendship, kForceSlots);
    m_heihou.Write(cursor);
}
