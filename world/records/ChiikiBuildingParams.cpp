// The parameter interface of regional facilities: one table of values and
// texts for buildings and cities (138 columns, ids 0..137); the column
// descriptions differ (cities keep their own, in CityData.cpp).
#include <algorithm>
#include <iterator>

#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/RecordParamText.h"
#include "world/store/WorldStore.h"

namespace {
// A run of column ids that share one width and one display kind. Both ends belong to the run, so
// {31, 33, 7, 1} covers the three ids 31, 32 and 33.
struct ColumnRange {
    int first;
    int last;
    BYTE width;
    BYTE kind;
};

// clang-format off
const ColumnRange kBuildingColumns[] = {
    {0, 0, 10, 2}, {1, 1, 8, 2}, {2, 2, 6, 1}, {3, 3, 6, 1}, {4, 4, 4, 2}, {5, 5, 3, 1}, {6, 6, 8, 2},
    {7, 7, 8, 2}, {8, 8, 3, 1}, {9, 9, 3, 1}, {10, 10, 3, 1}, {11, 11, 1, 1}, {12, 12, 4, 2}, {13, 13, 6, 2},
    {14, 14, 9, 0}, {15, 15, 10, 2}, {16, 16, 4, 2}, {17, 17, 4, 2}, {18, 18, 2, 1}, {19, 19, 4, 2},
    {20, 20, 3, 1}, {21, 21, 3, 1}, {22, 22, 2, 1}, {23, 23, 2, 1}, {24, 24, 8, 2}, {25, 25, 8, 2},
    {26, 26, 2, 1}, {27, 27, 4, 2}, {28, 28, 7, 1}, {29, 29, 6, 1}, {30, 30, 6, 1}, {31, 33, 7, 1},
    {34, 38, 3, 1}, {39, 39, 8, 2}, {40, 40, 8, 2}, {41, 43, 3, 1}, {44, 44, 4, 2}, {45, 45, 3, 1},
    {46, 46, 4, 2}, {47, 47, 4, 2}, {48, 48, 10, 2}, {49, 49, 4, 2}, {50, 56, 4, 1}, {57, 97, 2, 2},
    {98, 98, 4, 2}, {99, 99, 40, 0}, {100, 100, 6, 2}, {101, 101, 10, 2}, {102, 105, 6, 1}, {106, 106, 7, 1},
    {107, 107, 7, 1}, {108, 114, 12, 2}, {115, 115, 2, 1}, {116, 116, 15, 0}, {117, 117, 12, 2},
    {118, 118, 12, 2}, {119, 119, 2, 1}, {120, 120, 6, 1}, {121, 121, 4, 2}, {122, 122, 2, 2},
    {123, 123, 2, 2}, {124, 124, 8, 2}, {125, 125, 3, 1}, {126, 126, 48, 0}, {127, 127, 2, 2},
    {128, 128, 60, 0}, {129, 129, 10, 2}, {130, 130, 2, 2}, {131, 131, 2, 2}, {132, 132, 4, 2},
    {133, 133, 2, 1}, {134, 134, 3, 1}, {135, 135, 6, 1}, {136, 136, 4, 2}, {137, 137, 10, 2},
};
// clang-format on

// The ids whose text is a number; the rest are names, marks or texts.
bool IsNumberColumn(int id)
{
    // GetParamText tests this list before it looks for hidden or inapplicable values, so for these
    // ids such values go to FormatParamNumber too. An id added here no longer reaches the text
    // switch.
    static const int kIds[] = {2, 3, 5, 8, 9, 20, 21, 28, 29, 30, 31, 32, 33, 34, 35, 36, 41, 42, 43, 45, 50, 51, 52,
        53, 54, 55, 56, 102, 103, 104, 105, 106, 107, 115, 119, 120, 125, 133, 134, 135};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// Ids 57 to 97 are one column for each of the tactics 0 to 40. Column 122 is also a yes or no
// value but is not listed, because the switch in GetParamText writes its circle.
bool IsMarkColumn(int id)
{
    return (id >= 57 && id <= 97) || id == 123 || id == 127 || id == 130 || id == 131;
}

// Vacant slots answer -1 for these.
bool IsVacantBlank(int id)
{
    // Column 28, the sum of troops and wounded, is not in the list, so a vacant slot still works
    // it out.
    static const int kIds[] = {2, 3, 4, 5, 8, 9, 29, 30, 34, 35, 44, 45, 55, 56};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// The substitute is for a null record; a record that exists answers with its own index, whatever
// that is.
int IndexOr(const CGameData* record, int none)
{
    return record ? record->GetIndex() : none;
}

// Checks the corps as well as its leader, so callers need no more than a null test on the result.
CPersonData* CorpsLeaderOf(const CForceData* corps)
{
    CPersonData* leader = IsGameObjectValid(corps) ? corps->GetLeader() : nullptr;
    return IsGameObjectValid(leader) ? leader : nullptr;
}

// Leaves the text as it is when the lookup finds no record for the index.
void AppendTacticName(CString& text, int index)
{
    if (CHeihouData* tactic = GetHeihouByIndex(index))
        text += tactic->GetName();
}
} // namespace

// The result is reset first, so an id outside the table gives a default ParamInfo and not values
// left from an earlier call. The runs do not overlap, so the first match ends the search. Columns
// that share a run still have labels of their own: id 60 takes its width from the run 57 to 97 and
// its label from kFirstParamLabel + 60.
ParamInfo& CChiikiBuildingData::GetParamInfo(int paramId, ParamInfo& info)
{
    info = ParamInfo {};
    for (const ColumnRange& range : kBuildingColumns) {
        if (paramId >= range.first && paramId <= range.last) {
            info.paramId = static_cast<WORD>(paramId);
            info.labelMessageId = kFirstParamLabel + static_cast<DWORD>(paramId);
            info.width = range.width;
            info.displayKind = range.kind;
            break;
        }
    }
    return info;
}

// Puts the range check and the vacant-slot rule in front of ParamValue. Code that calls ParamValue
// directly gets neither.
int CChiikiBuildingData::GetParam(int paramId)
{
    if (paramId < 0 || paramId >= kParamCount)
        return 0;
    if (IsVacant() && IsVacantBlank(paramId))
        return kParamNotApplicable;
    return ParamValue(paramId);
}

// Gives the number behind a column. Columns that show a name often answer a constant minus an
// index, so that a lower index gives a higher value; GetParamText looks up the name itself and
// does not derive it from this number. Ids that share a case differ in how their text is written,
// not in their value.
int CChiikiBuildingData::ParamValue(int paramId)
{
    CForceData* force = GetForce();
    CForceData* corps = GetCorps();
    const int index = GetIndex();
    // Decides whether the power, order, attack and defence columns show their value or answer
    // kParamHidden.
    const bool own = IsOwnedByActingForce();
    const COrderRecord& order = m_garrison.GetOrder();
    switch (paramId) {
    case 0:
        // The kind fills the upper 16 bits and the reversed index the lower 16, so facilities
        // group by kind and a lower index has the higher key within it. Index 5 gives 0xFFFF - 5 =
        // 0xFFFA in the lower half.
        return static_cast<int>(
            (static_cast<DWORD>(GetKind()) << 16) | (0xFFFFu - (static_cast<DWORD>(index) & 0xFFFF)));
    case 1:
    case 24:
    case 110:
        return force ? force->GetSortValue(2) : kParamNoForce;
    case 2:
    case 29:
        return GetTroops();
    case 3:
    case 30:
        return GetWounded();
    case 4:
    case 44:
        // Reversed, so that state 0 gives 9 and state 9 gives 0.
        return 9 - m_garrison.GetDisplayedState();
    case 5:
    case 45:
        // Without troops there is no morale to show, whatever value the garrison still holds.
        return GetTroops() < 1 ? kParamNotApplicable : GetMorale();
    case 6:
    case 25:
    case 111:
        // Corps 0 gives 50 and corps 49 gives 1; column 22 has the plain index.
        return corps ? 50 - corps->GetIndex() : kParamNotApplicable;
    case 8:
    case 34:
        return CountServingPersonsAtBase();
    case 9:
    case 35:
        return CountCaptivesAtBase();
    case 10:
        return GetId();
    case 11:
        return GetFacilityType();
    case 12:
        return 11 - GetFacilityType();
    case 13:
    case 100:
    case 15:
    case 137:
    case 108:
    case 109:
    case 117:
    case 118:
        return 250 - GetId();
    case 14:
    case 116:
        return kParamNotApplicable;
    case 16:
        return IsStationedCity() ? 1 : 0;
    case 17:
        // Being stationed is tested first and wins when both hold. GetParamText hands this number
        // to GetGarrisonStateName, so the values 1 and 2 must keep their meaning.
        return IsStationedCity() ? 2 : (IsStationingCity() ? 1 : 0);
    case 18:
        return GetAreaIndex();
    case 19:
    case 114: {
        const int area = GetAreaIndex();
        // Area 0 gives 15 and area 14 gives 1. A negative area is caught first, as it would
        // otherwise come out above 15.
        return area >= 0 ? 15 - area : kParamNotApplicable;
    }
    case 20:
    case 21: {
        POINT p;
        GetCityPoint(p);
        return paramId == 20 ? p.x : p.y;
    }
    case 22:
        return IndexOr(corps, kParamNotApplicable);
    case 23:
        return IndexOr(force, kParamNotApplicable);
    case 26:
        return IndexOr(m_owningCity, kParamNotApplicable);
    case 27:
        return m_owningCity ? 50 - m_owningCity->GetIndex() : kParamNotApplicable;
    case 28:
        return GetTroopsAndWounded();
    case 31:
        return GetTotalPopulation();
    case 32:
        return GetCivilianPopulationValue();
    case 33:
        return GetRecruitPoolValue();
    case 36:
        return m_garrison.GetFreeList().GetCount();
    case 42: {
        int value = 0;
        // The search writes the ability into value; it is used only when a member was found, so an
        // empty garrison does not pass for an ability of 0.
        return m_garrison.GetBestMemberByAbility(&value, 2) ? value : kParamNotApplicable;
    }
    case 43:
        return own ? GetPower(1) : kParamHidden;
    case 46:
    case 101:
        return 0;
    case 47:
        // Codes 0 to 70 give 71 down to 1. A code of -1 gives 72, above them all.
        return own ? 71 - order.GetCode() : kParamHidden;
    case 48:
        return own ? static_cast<int>(ConvertMessageId(order.GetObjectId())) : kParamHidden;
    case 49:
        // The garrison's second order belongs to the command executors.
        return own ? kParamNotApplicable : kParamHidden;
    case 50:
        return GetPopularSupportValue();
    case 51:
        return GetCommerceValue();
    case 52:
        return GetMaxCommerceValue();
    case 53:
        return GetAgricultureValue();
    case 54:
        return GetMaxAgricultureValue();
    case 55:
        return GetDurability();
    case 56:
        return GetMaxDurability();
    case 98: {
        const int tactic = GetSpecialTactic();
        // Tactics 0 to 40 give 41 down to 1, and a negative index means there is none.
        return tactic >= 0 ? 41 - tactic : kParamNotApplicable;
    }
    case 102:
        return own ? GetAttackPower() : kParamHidden;
    case 103:
        return own ? GetDefencePower() : kParamHidden;
    case 104:
        return GetGoldIncome(90);
    case 105:
        return GetFoodIncome(360);
    case 120:
        return GetDraftShare(-1);
    case 122:
        return HoldsEmperor() ? 1 : 0;
    case 124: {
        const int number = GetSpecialCityNumber();
        return number < 0 ? kParamNoForce : 9 - number;
    }
    case 125:
        return index;
    case 128:
        // Only a city has slots to list; other facilities answer 0. The list itself is thrown away
        // here, and GetParamText builds it again for the names.
        if (CCityData* city = AsCity(this)) {
            CChiikiBuildingList slots;
            return city->GetAllFacilitySlots(slots);
        }
        return 0;
    case 129:
        return static_cast<int>(ConvertMessageId(order.GetSecondId()));
    case 130:
        return IsAttacking() ? 1 : 0;
    case 131:
        return IsAttacked() ? 1 : 0;
    case 132: {
        const int tactic = GetKindSpecialTactic();
        return tactic >= 0 ? 41 - tactic : kParamNotApplicable;
    }
    case 133:
        return GetKindValue9();
    case 134:
        return static_cast<int>(GetSpareWord() & 0xFF);
    case 135:
        // Takes bits 8 to 13 of the spare word in steps of 2500, while column 134 takes the low
        // byte. A word of 0x0A1E gives 30 for column 134 and 10 * 2500 = 25000 here; the highest
        // possible value is 63 * 2500 = 157500.
        return static_cast<int>((GetSpareWord() >> 8) & 0x3F) * 2500;
    case 136:
        return GetCityTactic();
    case 7:
    case 40:
    case 113: {
        CPersonData* leader = GetLeader();
        return leader ? 850 - leader->GetIndex() : kParamNotApplicable;
    }
    case 37:
        return IndexOr(CorpsLeaderOf(corps), kParamNotApplicable);
    case 38:
        return IndexOr(GetLeader(), kParamNotApplicable);
    case 39:
    case 112: {
        CPersonData* leader = CorpsLeaderOf(corps);
        return leader ? 850 - leader->GetIndex() : kParamNotApplicable;
    }
    case 41: {
        CPersonData* leader = GetLeader();
        return leader ? leader->GetAbility(kAbilityLeadership) : kParamNotApplicable;
    }
    case 106:
        return IsGameObjectValid(corps) ? corps->GetFunds() : kParamNotApplicable;
    case 107:
        return IsGameObjectValid(corps) ? corps->GetProvisions() : kParamNotApplicable;
    case 99:
        if (CCityData* city = AsCity(this))
            return city->CountAroundCities();
        return 0;
    case 115:
    case 119: {
        // Both columns measure from the facility in CurrentCommandFacility to this one, so their
        // values change with that shared setting and do not apply while it is not valid.
        const CChiikiBuildingData* from = CurrentCommandFacility;
        if (!IsGameObjectValid(from))
            return kParamNotApplicable;
        return paramId == 115 ? GetTravelDays(from->GetMapPosition(), GetMapPosition())
                              : GetArrivalDays(from->GetMapPosition(), GetMapPosition());
    }
    case 121: {
        const CForceData* acting = GetGameProgress().GetActingForce();
        // A grade needs two valid forces with different main forces, so facilities on the acting
        // force's own side have none.
        if (!IsGameObjectValid(acting) || !IsGameObjectValid(force) || acting->IsSameMainForce(force))
            return kParamNotApplicable;
        return acting->GetFriendshipGrade(force);
    }
    case 123:
        if (CCityData* city = AsCity(this))
            return city->HasFrontierSlot(&CChiikiBuildingList::IsOwnedBy) ? 1 : 0;
        return 0;
    case 126:
        // The neighbourhood is searched afresh at each request; the text of this column searches
        // it again for the names.
        return CountAroundFacilities();
    case 127:
        return IsBorderBuilding() ? 1 : 0;
    default:
        // Column 57 asks for tactic 0 and column 97 for tactic 40. An id that has no case of its
        // own answers 0.
        if (paramId >= 57 && paramId <= 97)
            return HasHeihou(paramId - 57) ? 1 : 0;
        return 0;
    }
}

// Writes the text of a column and returns its length, which is 0 for an unknown id. The order of
// the tests matters: number and mark columns are finished first, then hidden values, then
// inapplicable ones, and what is left reaches the switch with a value that can be shown.
BOOL CChiikiBuildingData::GetParamText(int paramId, CString& text)
{
    text.Empty();
    if (paramId < 0 || paramId >= kParamCount)
        return text.GetLength();
    ParamInfo info;
    GetParamInfo(paramId, info);
    // Goes through GetParam and not ParamValue, so that the vacant-slot rule also holds for the
    // text.
    const int value = GetParam(paramId);
    if (IsNumberColumn(paramId)) {
        FormatParamNumber(text, value, info.width);
        return text.GetLength();
    }
    if (IsMarkColumn(paramId)) {
        FormatParamMark(text, value);
        return text.GetLength();
    }
    if (value == kParamHidden) {
        FormatParamHidden(text, info.width);
        return text.GetLength();
    }
    // A name that does not apply shows half the width in wide dashes (the
    // second-name columns always answer -1 and show their text).
    if (value == kParamNotApplicable && paramId != 14 && paramId != 116) {
        // Column 1 with its width of 8 gets four dashes.
        AppendWideDashes(text, info.width / 2);
        return text.GetLength();
    }
    switch (paramId) {
    case 0:
    case 15:
    case 137:
        AppendNameWithKind(text);
        break;
    case 4:
    case 44:
        text = GetUnitStateName(m_garrison.GetDisplayedState());
        break;
    case 10:
    case 13:
    case 100:
        text = m_name;
        break;
    case 11:
    case 12:
        text = GetFacilityTypeName();
        break;
    case 14:
        text = m_secondName;
        break;
    case 16:
    case 17: {
        // Column 16 answers just 0 or 1, which cannot tell stationed from stationing, so both
        // columns take the state from column 17.
        const int stationing = ParamValue(17);
        if (stationing != 0)
            text = ::GetGarrisonStateName(stationing);
        break;
    }
    case 18:
    case 19:
        text = GetAreaName();
        break;
    case 26:
    case 27:
        text = GetOwningCityName();
        break;
    case 47:
        text = GetCommandName(m_garrison.GetOrderCode());
        break;
    case 48:
        m_garrison.GetOrderTargetName(text);
        break;
    case 108:
    case 109:
        // Column 108 shows the bare name and 109 the name with its kind. A facility that is not a
        // city also gets the city tag; columns 117 and 118 are the same pair without it.
        AppendColoured(text, paramId == 108 ? CString(m_name) : GetNameWithKind(), 4);
        if (GetFacilityType() != kFacilityCity)
            AppendCityTag(text);
        break;
    case 114:
        AppendColoured(text, GetAreaName(), 4);
        break;
    case 116:
        AppendSecondNameWithType(text);
        break;
    case 117:
        AppendColoured(text, m_name, 4);
        break;
    case 118:
        AppendColoured(text, GetNameWithKind(), 4);
        break;
    case 122:
        if (value)
            text = "○";
        break;
    case 124:
        text = GetTrainingName();
        break;
    case 128:
        if (CCityData* city = AsCity(this)) {
            CChiikiBuildingList slots;
            city->GetAllFacilitySlots(slots);
            bool first = true;
            for (CGameDataList::Position pos = slots.GetHeadPosition(); pos;) {
                auto* facility = DynamicDowncast<CChiikiBuildingData>(CGameDataList::GetNext(pos));
                // An entry that is not a regional facility is passed over before the separator is
                // written, so it leaves no stray mark.
                if (!facility)
                    continue;
                if (!first)
                    text += "‧";
                facility->AppendNameWithKind(text);
                first = false;
            }
        }
        break;
    case 129:
        // The id is resolved at each call, and an object that is not a regional facility adds
        // nothing.
        if (auto* facility
            = DynamicDowncast<CChiikiBuildingData>(GetGameObjectByTypedId(m_garrison.GetOrder().GetSecondId())))
            facility->AppendNameWithKind(text);
        break;
    case 1:
    case 23:
    case 24:
        if (CForceData* f = GetForce())
            text = f->GetRulerName();
        break;
    case 110:
        if (CForceData* f = GetForce())
            AppendColoured(text, f->GetRulerName(), 4);
        break;
    case 6:
    case 22:
    case 25:
    case 37:
    case 39:
        // A corps without a valid leader gives an empty text in columns 6, 22 and 25, whose value
        // depends on the corps alone. In 37 and 39 the value depends on the leader, so dashes were
        // written before this point.
        if (CPersonData* leader = CorpsLeaderOf(GetCorps()))
            text = leader->GetFullName();
        break;
    case 111:
        if (CPersonData* leader = CorpsLeaderOf(GetCorps()))
            AppendColoured(text, leader->GetFullName(), 4);
        break;
    case 112:
        if (CPersonData* leader = CorpsLeaderOf(GetCorps()))
            AppendColoured(text, leader->GetFullName(), 1);
        break;
    case 7:
    case 38:
    case 40:
        if (CPersonData* leader = GetLeader())
            text = leader->GetFullName();
        break;
    case 113:
        if (CPersonData* leader = GetLeader())
            AppendColoured(text, leader->GetFullName(), 1);
        break;
    case 98:
        AppendTacticName(text, GetSpecialTactic());
        break;
    case 132:
        AppendTacticName(text, GetKindSpecialTactic());
        break;
    case 136:
        AppendTacticName(text, GetCityTactic());
        break;
    case 99:
        if (CCityData* city = AsCity(this))
            city->AppendAroundCityNames(text);
        break;
    case 121:
        // The inapplicable case has already been answered with dashes, so both forces are valid
        // here and belong to different main forces.
        if (const CForceData* acting = GetGameProgress().GetActingForce())
            text = acting->GetFriendshipGradeName(GetForce());
        break;
    case 126:
        AppendAroundNames(text);
        break;
    case 46:
    case 49:
    case 101:
        break;
    default:
        // Each present id outside the number and mark lists has a case above. A new id without one
        // would land here and show a circle for a value other than 0.
        if (value != 0)
            text = "○";
        break;
    }
    return text.GetLength();
}
