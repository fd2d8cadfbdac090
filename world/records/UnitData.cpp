/*
 * Works out a unit's fighting figures and keeps its troops, persons, formation and place on the
 * map. Leadership, troops, state and morale go through CalcUnitPower, and the formation then
 * scales the result into attack or defence. A garrison has no power of its own here and passes
 * those questions to its base. The troop setters end in OnTroopsChanged, which refits the map
 * rectangle of a field unit and updates its square. The free functions at the top hold the
 * arithmetic and the codes that seed command rolls.
 */
#include "world/records/UnitData.h"

#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRules.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CUnitData, CMapObjectData)

int CalcUnitPower(int leadership, int troops, int stateFactor, int morale, int mode)
{
    // Mode is a divisor below, so zero and negatives are turned away first.
    if (mode <= 0)
        return 0;
    const int b = sqr(CapBySquare(troops, leadership) / mode);
    // With b = 90 and leadership 80, c is 15 + 160 + 30 = 205. State factor 10 leaves d at 205,
    // while 6 makes it 123. Mode 1 keeps d whole (5/5) and mode 6 halves it (5/10). Morale 100
    // keeps the result, and morale 0 halves 205 to 102.
    const int c = b / 6 + 2 * leadership + 30;
    const int d = c * stateFactor / 10;
    const int e = d * 5 / (mode + 4);
    return e * (morale + 100) / 200;
}

int AbilityToEffect(int a)
{
    // Three slopes added together: two points for every three up to 60, one for one up to 80, two
    // for one above. So 60 gives 40, 80 gives 60, 90 gives 80 and 100 gives 100; 0 still gives 1.
    return max(1, 2 * (min(a, 60) / 3)) + max(0, min(a, 80) - 60) + max(0, 2 * a - 160);
}

int AbilityToEffectHigh(int a)
{
    // A steeper curve that favours the top: half a point up to 60, one up to 80, two up to 90 and
    // three above. So 60 gives 30, 80 gives 50, 90 gives 70 and 100 gives 100.
    return max(0, 3 * max(0, a - 90) + 2 * min(a, 90) - 160) + max(0, min(a, 80) - 60) + max(1, min(a, 60) / 2);
}

namespace {
// An invalid or null formation counts as the disorder formation. Null comes back when that one is
// invalid too, and the callers turn it into 0.
const CJinkeiData* FormationOrDisorder(const CJinkeiData* formation)
{
    if (IsGameObjectValid(formation))
        return formation;
    const CJinkeiData* disorder = GetJinkeiByIndex(CUnitData::kDisorderFormation);
    return IsGameObjectValid(disorder) ? disorder : nullptr;
}
} // namespace

int ApplyJinkeiRate(int value, const CJinkeiData* formation)
{
    const CJinkeiData* f = FormationOrDisorder(formation);
    // The factor is 2E/25: a value of 1000 with E = 10 becomes 800.
    return f ? muldiv(value, 2 * f->GetValueE(), 25) : 0;
}

int ApplyJinkeiSecondRate(int value, const CJinkeiData* formation)
{
    const CJinkeiData* f = FormationOrDisorder(formation);
    return f ? muldiv(value, 2 * f->GetValueF(), 25) : 0;
}

int ApplyJinkeiDefenceRate(int value, const CJinkeiData* formation)
{
    const CJinkeiData* f = FormationOrDisorder(formation);
    // The divisor here is 15, not 25: 900 with H = 10 becomes 1200.
    return f ? muldiv(value, 2 * f->GetValueH(), 15) : 0;
}

int CalcJinkeiUnitValue(const CJinkeiData* formation, int troops, int ability)
{
    const CJinkeiData* f = FormationOrDisorder(formation);
    if (!f)
        return 0;
    // The division by 9 comes before the multiplication by 3, so the formation's own share grows
    // in steps of 3. The last 1 is added whenever a formation was found.
    return muldiv(sqr(troops), sqr(100 * AbilityToEffect(ability)), 3000) + 3 * (limsub(f->GetValueG(), 2) / 9) + 1;
}

int GetJinkeiValueD(const CJinkeiData* formation)
{
    const CJinkeiData* f = FormationOrDisorder(formation);
    return f ? f->GetValueD() : 0;
}

int CalcDefencePower(const CJinkeiData* formation, int power, int durability)
{
    // There is no fallback to disorder here: an invalid formation rates 0 and leaves two fifths of
    // the durability. Power 300, H = 10 and durability 50 give 400 + 20 = 420. The 64-bit rate
    // keeps the product from overflowing an int.
    const std::int64_t rate = IsGameObjectValid(formation) ? formation->GetValueH() : 0;
    return static_cast<int>((2 * static_cast<std::int64_t>(power) * rate) / 15) + (2 * durability) / 5;
}

int SumJinkeiValues(const CJinkeiData* first, const CJinkeiData* second)
{
    const CJinkeiData* a = FormationOrDisorder(first);
    // The second formation falls back to the default water formation, while the first falls back
    // to disorder. One that is still missing adds 0.
    const CJinkeiData* b = IsGameObjectValid(second) ? second : GetJinkeiByIndex(CUnitData::kDefaultWaterFormation);
    return (a ? a->GetValueK() : 0) + (IsGameObjectValid(b) ? b->GetValueK() : 0);
}

int RoundUpToTen(int value)
{
    // 40 stays 40 and 41 becomes 50; zero and negatives give 10.
    return max(10, ((value + 9) / 10) * 10);
}

int CapBySquare(int value, int ability)
{
    // The cap is the square of two and a half times the ability. Ability 40 gives s = 100, so
    // 12000 is cut to 10000 and 9000 passes. CalcUnitPower uses this to limit the troops a leader
    // can bring to bear.
    const std::int64_t s = muldiv(ability, 5, 2);
    return value < s * s ? value : static_cast<int>(s * s);
}

int GameRnd(int n, int kind, std::uint32_t code)
{
    // rnd takes the code's 32 bits; a seeded roll reads them back unsigned.
    return rnd(n, kind, static_cast<int>(code));
}

bool RollPercent(int percent, int kind, std::uint32_t code)
{
    // The comparison is strict: a roll equal to percent fails.
    return GameRnd(100, kind, code) < percent;
}

std::uint32_t CommandRollCode(bool useDate, const CGameData* actor, const CGameData* target, const CGameData* other)
{
    // The actor is tested for null alone, while a target or other object that is not valid counts
    // as 0.
    return CommandRollCodeFromNumbers(useDate, actor ? actor->GetIndex() : 0,
        IsGameObjectValid(target) ? target->GetIndex() : 0, IsGameObjectValid(other) ? other->GetIndex() : 0);
}

std::uint32_t CommandRollCodeFromNumbers(bool useDate, int a, int b, int c)
{
    // A first number of 0 or less counts as 1 and the others count as at least 0, summed in 64
    // bits. Numbers 5, 12 and -1 give 17, and on day 100 with the date in use the code is 1700.
    // The same numbers on the same day give the same code.
    const std::int64_t sum = static_cast<std::int64_t>(a > 0 ? a : 1) + max(b, 0) + max(c, 0);
    const std::int64_t m = useDate ? max(1, GetGameProgress().GetDayCount()) : 1;
    // The product is kept as a 32-bit word, as the roll code always was.
    return static_cast<std::uint32_t>(m * (sum % 32767));
}

CUnitData::CUnitData()
{
    m_order.Reset();
}

int CUnitData::limsub_i(int a, int n)
{
    return limsub(a, n);
}

int CUnitData::GetId() const
{
    const int index = GetIndex();
    if (index < 0)
        return -1;
    // A city's garrison uses its bare index. A garrison of another facility, or one without a
    // base, is shifted into the building range, and field units go into the unit range.
    if (IsGarrison())
        return m_base && m_base->GetFacilityType() == kFacilityCity ? index : index + kMapObjectFirstBuilding;
    return index + kMapObjectFirstUnit;
}

void CUnitData::Clear()
{
    CMapObjectData::Clear();
    SetKind(kGameDataUnit);
    m_corps = nullptr;
    m_flags = 0;
    m_state = kStateEmpty;
    m_stateTimer = 0;
    m_troops = 0;
    m_wounded = 0;
    m_travelDays = 0;
    m_fieldDays = 0;
    m_facing = 4;
    // The whole order goes, its roll and value too: a slot reused by the
    // next unit or the next game must not carry an old agent's roll.
    m_order.Reset();
    SetPolicyByCode(52);
    m_base = nullptr;
    m_destination = nullptr;
    MoveCenterToXY(0, 0);
    // The square pointers are cleared after the move to 0, 0, so an empty slot stands on no square
    // whatever the move set.
    m_square = nullptr;
    m_stepSquare = nullptr;
    m_formation = -1;
    m_waterFormation = -1;
    m_members.RemoveAll();
    m_captives.RemoveAll();
    m_free.RemoveAll();
    m_hidden.RemoveAll();
    m_stopSquare = nullptr;
    // The counter is shared by all units, so clearing a slot gives it a new serial, and a serial
    // remembered from its earlier life no longer matches.
    static DWORD s_lastLifeSerial = 0;
    m_lifeSerial = ++s_lastLifeSerial;
}

CForceData* CUnitData::GetForce() const
{
    return IsGameObjectValid(m_corps) ? m_corps->GetForce() : nullptr;
}

// --- powers -------------------------------------------------------------------

int CUnitData::GetStateFactor() const
{
    // The factor is in tenths: CalcUnitPower multiplies by it and divides by 10, so a confused
    // unit keeps 80 percent and a routed one 60.
    switch (m_state) {
    case kStateConfused:
        return 8;
    case kStateRouted:
        return 6;
    default:
        return 10;
    }
}

int CUnitData::GetLeaderLeadership()
{
    // With this rule on, the best leadership among the members counts, whoever leads. The value
    // stays 0 when there is no valid member.
    if (GetHardRules().Option(hard::kHighestLeadershipFights)) {
        int highest = 0;
        GetBestMemberByAbility(&highest, kAbilityLeadership);
        return highest;
    }
    CPersonData* leader = GetLeader();
    return leader ? leader->GetAbility(kAbilityLeadership) : 0;
}

int CUnitData::GetPower(int mode)
{
    if (IsGarrison())
        return m_base ? m_base->GetPower(mode) : 0;
    // A unit that is not on a field order has no power, which also brings its attack and defence
    // down to 0.
    if (!IsOnFieldOrder())
        return 0;
    return CalcUnitPower(GetLeaderLeadership(), m_troops, GetStateFactor(), m_morale, mode);
}

int CUnitData::GetFightingPower(int mode)
{
    // The result is at least 1, even for a unit whose power is 0.
    return max(1, muldiv(GetPower(mode), m_troops, 100));
}

int CUnitData::GetAttackPower()
{
    return GetAttackPowerIn(nullptr);
}

int CUnitData::GetStrengthValue()
{
    return GetStrengthValueIn(nullptr);
}

int CUnitData::GetDefencePower()
{
    return GetDefencePowerIn(nullptr);
}

int CUnitData::GetAttackPowerIn(CJinkeiData* formation)
{
    if (IsGarrison())
        return m_base ? m_base->GetAttackPower() : 0;
    // A valid formation passed in replaces the current one for this calculation, which answers
    // what the unit would be worth in it. Null means the formation now in effect. The defence,
    // strength and second-rate methods choose in the same way.
    return ApplyJinkeiRate(GetPower(1), IsGameObjectValid(formation) ? formation : GetFormation());
}

int CUnitData::GetStrengthValueIn(CJinkeiData* formation)
{
    if (IsGarrison())
        return 0;
    return CalcJinkeiUnitValue(
        IsGameObjectValid(formation) ? formation : GetFormation(), m_troops, GetLeaderLeadership());
}

int CUnitData::GetDefencePowerIn(CJinkeiData* formation)
{
    if (IsGarrison())
        return m_base ? m_base->GetDefencePower() : 0;
    return ApplyJinkeiDefenceRate(GetPower(1), IsGameObjectValid(formation) ? formation : GetFormation());
}

int CUnitData::GetSecondRateValue(CJinkeiData* formation)
{
    if (IsGarrison())
        return 0;
    return ApplyJinkeiSecondRate(GetPower(1), IsGameObjectValid(formation) ? formation : GetFormation());
}

// --- engagement and flags -----------------------------------------------------

void CUnitData::SetEngaged(BOOL on)
{
    // A garrison gets the attacked mark alone. Turning the engagement off uses the same mask, so a
    // garrison's attacking flag is not touched here.
    SetFlags(on, IsGarrison() ? kFlagAttacked : (kFlagAttacking | kFlagAttacked));
}

void CUnitData::SetFlags(BOOL on, DWORD mask)
{
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
}

void CUnitData::SetPolicyByCode(int code)
{
    // Codes other than 52 and 38 leave the field order as it is.
    if (code == 52)
        SetFieldOrderKind(FALSE);
    else if (code == 38)
        SetFieldOrderKind(TRUE);
}

// --- state and figures --------------------------------------------------------

void CUnitData::GetStateName(CString& text)
{
    text = GetUnitStateName(GetDisplayedState());
}

void CUnitData::SetTroops(int value, int cap)
{
    m_troops = min(value, cap);
    // The size of the map rectangle depends on the troops, so code that changes m_troops directly
    // must make this call itself.
    OnTroopsChanged();
}

void CUnitData::AddTroops(int n, int cap)
{
    m_troops = limadd(m_troops, n, cap);
    OnTroopsChanged();
}

void CUnitData::SubTroops(int n)
{
    m_troops = limsub(m_troops, n);
    OnTroopsChanged();
}

void CUnitData::AddWounded(int n, int cap)
{
    // The wounded play no part in the rectangle, so no refit follows.
    m_wounded = limadd(m_wounded, n, cap);
}

void CUnitData::SubWounded(int n)
{
    m_wounded = limsub(m_wounded, n);
}

void CUnitData::AddMorale(int n)
{
    m_morale = limadd(m_morale, n, kMaxMorale);
}

void CUnitData::SubMorale(int n)
{
    m_morale = limsub(m_morale, n);
}

// --- relations ----------------------------------------------------------------

CCityData* CUnitData::GetBaseCity() const
{
    return AsCity(m_base);
}

CCityData* CUnitData::GetCity() const
{
    // A garrison belongs to the city that owns its base; a field unit answers the city of the
    // region it stands in, which changes as it moves.
    if (IsGarrison())
        return IsGameObjectValid(m_base) ? m_base->GetOwningCity() : nullptr;
    return IsGameObjectValid(m_square) ? m_square->GetRegionCity() : nullptr;
}

bool CUnitData::IsSameForceAs(const CGameData* object) const
{
    // Forces are compared by pointer, so two objects without a force count as the same.
    return object && object->GetForce() == GetForce();
}

// --- formations ---------------------------------------------------------------

int CUnitData::GetEffectiveFormationIndex()
{
    if (!IsOnFieldOrder())
        return m_formation;
    // Disorder is tested before water, so a confused or routed unit loses its formation on water
    // too. The range test relies on the order of the state constants.
    if (m_state >= kStateNoFormation && m_state <= kStateRouted)
        return kDisorderFormation;
    if (IsOnWater())
        return m_waterFormation >= 0 ? m_waterFormation : kDefaultWaterFormation;
    return m_formation;
}

CJinkeiData* CUnitData::GetFormation()
{
    return GetJinkeiByIndex(GetEffectiveFormationIndex());
}

CJinkeiData* CUnitData::GetCombatFormation() const
{
    return GetJinkeiByIndex(GetCombatFormationIndex());
}

CJinkeiData* CUnitData::GetWaterFormationOrDefault() const
{
    return GetJinkeiByIndex(GetWaterFormationOrDefaultIndex());
}

int CUnitData::GetFormationBaseValue(CJinkeiData* formation)
{
    CJinkeiData* f = IsGameObjectValid(formation) ? formation : GetFormation();
    return IsGameObjectValid(f) ? f->GetValueD() : 0;
}

bool CUnitData::IsOnWater() const
{
    return m_square && m_square->IsWater();
}

BOOL CUnitData::IsOnWaterSquare()
{
    return !IsGarrison() && !IsAgent() && IsOnWater() ? TRUE : FALSE;
}

// --- persons ------------------------------------------------------------------

void CUnitData::AddCaptive(CPersonData* person)
{
    if (!IsGameObjectValid(person))
        return;
    // A person stands in one list once.
    if (!m_captives.Contains(person))
        m_captives.Add(person);
    // The link is set even when the person was already listed, so list and person agree
    // afterwards.
    person->SetUnit(this);
}

int CUnitData::GetMembers(CGameDataList& list)
{
    list.CopyFrom(m_members);
    return list.GetCount();
}

int CUnitData::CountMembersOfClass(int n)
{
    if (n < 0 || n > 3)
        return 0;
    int count = 0;
    for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;) {
        const CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (person && person->GetAssignedTacticClass() == n)
            ++count;
    }
    return count;
}

CPersonData* CUnitData::GetLeader()
{
    if (m_members.IsEmpty())
        return nullptr;
    CPersonData* first = DowncastGameObject<CPersonData>(m_members.GetHead());
    // The leader must be the head of the list and carry the leader flag. A flagged person further
    // back is not found, so the order of the members matters.
    return first && first->TestFlags(CPersonData::kFlagUnitLeader) ? first : nullptr;
}

bool CUnitData::AnyMemberCanUseHeihou(int tactic) const
{
    for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;) {
        const CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (person && person->CanUseHeihouIndex(tactic))
            return true;
    }
    return false;
}

bool CUnitData::AnyMemberHoldsHeihou(int tactic) const
{
    for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;) {
        const CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // The test for 0 and above keeps a search for -1 from matching members who have no tactic
        // assigned.
        if (person && person->GetAssignedTacticIndex() >= 0 && person->GetAssignedTacticIndex() == tactic)
            return true;
    }
    return false;
}

CString CUnitData::GetName()
{
    CString text;
    GetNameString(text);
    return text;
}

void CUnitData::GetNameString(CString& text)
{
    text.Empty();
    // Without a leader the name is the suffix alone.
    if (CPersonData* leader = GetLeader())
        text += leader->GetFullName();
    text += "隊";
}

namespace {
CGameData* BestMemberByParam(const CGameDataList& members, int* value, int paramId)
{
    CGameData* best = nullptr;
    int bestValue = 0;
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos;) {
        CGameData* member = CGameDataList::GetNext(pos);
        if (!IsGameObjectValid(member))
            continue;
        const int v = member->GetParam(paramId);
        // The first valid member is taken whatever its value, so negative values work too. Later
        // ones must be strictly better, which leaves a tie with the earlier member.
        if (!best || v > bestValue) {
            best = member;
            bestValue = v;
        }
    }
    if (value)
        *value = best ? bestValue : 0;
    return best;
}
} // namespace

CGameData* CUnitData::GetBestMemberByAbility(int* value, int n)
{
    if (n < 0 || n > 3) {
        if (value)
            *value = 0;
        return nullptr;
    }
    // Abilities 0 to 3 are parameters 27 to 30 of a person.
    return BestMemberByParam(m_members, value, 27 + n);
}

CGameData* CUnitData::GetBestMemberByProficiency(int* value, int n)
{
    if (n < 0 || n > 8) {
        if (value)
            *value = 0;
        return nullptr;
    }
    // The proficiencies sit on every second parameter id: 0 is 98, 1 is 100 and 8 is 114.
    return BestMemberByParam(m_members, value, 98 + 2 * n);
}

// --- position -----------------------------------------------------------------

void CUnitData::SyncSquare()
{
    m_square = GetSquareAtPoint(GetSquarePosition());
}

void CUnitData::RefreshMapPictures()
{
    if (IsGarrison()) {
        if (m_base)
            m_base->RefreshMapPictures();
        return;
    }
    CMapObjectData::RefreshMapPictures();
}

namespace {
int TroopSize(int troops)
{
    if (troops < 1)
        return 0;
    // The side starts at 4 and gains one for each threshold reached: 5999 troops give 4, 6000 give
    // 5, 20000 give 7, and 50000 or more give 10.
    static const int kThresholds[] = {6000, 12000, 20000, 30000, 40000, 50000};
    int s = 4;
    for (int t : kThresholds)
        if (troops >= t)
            ++s;
    return s;
}

int WaterSize(int waterFormation)
{
    // On water the formation index alone sets the size; indexes not listed, -1 included, give 4.
    switch (waterFormation) {
    case 21:
    case 26:
        return 6;
    case 22:
        return 8;
    case 23:
        return 10;
    default:
        return 4;
    }
}

// Moves [lo, hi) inside [0, limit) without changing its length; the low
// edge wins when the span is longer than the limit.
void PushInside(LONG& lo, LONG& hi, LONG limit)
{
    // With limit 100, a span of 97 to 103 becomes 94 to 100, and -2 to 4 becomes 0 to 6. The low
    // edge is handled second, which is why it wins.
    if (hi > limit) {
        lo -= hi - limit;
        hi = limit;
    }
    if (lo < 0) {
        hi -= lo;
        lo = 0;
    }
}
} // namespace

void CUnitData::OnTroopsChanged()
{
    // A garrison or an unused slot has no rectangle of its own to refit.
    if (IsGarrison() || !IsValid())
        return;
    const POINT centre = GetMapPosition();
    // The conversion overwrites its argument, so it works on a copy and the centre stays in map
    // units.
    POINT square = centre;
    MapPointToSquare(square);
    FitRectToTroops(centre, GetSquareAtPoint(square));
}

void CUnitData::FitRectToTroops(POINT centre, CSquareData* here)
{
    const LONG width = static_cast<LONG>(GetMapWidth()) * kMapUnitsPerSquare;
    const LONG height = static_cast<LONG>(GetMapHeight()) * kMapUnitsPerSquare;
    // A centre off the map leaves both the rectangle and the square as they were.
    if (centre.x < 0 || centre.x >= width || centre.y < 0 || centre.y >= height)
        return;
    const int s = here && here->IsWater() ? WaterSize(m_waterFormation) : TroopSize(m_troops);
    // An s x s rectangle centred on the centre (which is on the map, so the
    // rectangle's centre and square stay those of the centre).
    RECT rect {centre.x - s / 2, centre.y - s / 2, centre.x - s / 2 + s, centre.y - s / 2 + s};
    // The square comes from the requested centre, before the rectangle is pushed in from the map
    // edge, so the push does not change it.
    m_square = here;
    PushInside(rect.left, rect.right, width);
    PushInside(rect.top, rect.bottom, height);
    SetMapRect(rect);
}

// --- copy ---------------------------------------------------------------------

void CUnitData::CopyFrom(const CUnitData& other)
{
    if (&other == this)
        return;
    // Kind and index come along, so the copy carries the slot number of the original.
    SetKind(other.GetKind());
    SetIndex(other.GetIndex());
    m_flags = other.m_flags;
    m_state = other.m_state;
    m_stateTimer = other.m_stateTimer;
    m_facing = other.m_facing;
    m_troops = other.m_troops;
    m_wounded = other.m_wounded;
    m_morale = other.m_morale;
    m_wordA = other.m_wordA;
    m_wordB = other.m_wordB;
    m_travelDays = other.m_travelDays;
    m_fieldDays = other.m_fieldDays;
    m_order.CopyFrom(other.m_order);
    m_base = other.m_base;
    m_corps = other.m_corps;
    m_square = other.m_square;
    m_stepSquare = other.m_stepSquare;
    m_stopSquare = other.m_stopSquare;
    SetMapRect(other.GetMapRect());
    // The lists are copied without telling the persons in them, unlike AddCaptive, which points
    // the person at its unit.
    m_members.CopyFrom(other.m_members);
    m_captives.CopyFrom(other.m_captives);
    m_free.CopyFrom(other.m_free);
    m_hidden.CopyFrom(other.m_hidden);
}
