// The parameter interface of a unit: 81 columns (ids 0..80).
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/RecordParamText.h"
#include "world/records/ShakuiData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {
// Answers for the columns of a unit by id: GetParamInfo gives the layout, GetParam the number and
// GetParamText the words. The last two check the hidden mark of the row first and then take the
// number from ParamValue. The row's TextForm decides how the text is made, and kTextOther leads to
// the second switch in GetParamText. Several numbers are a constant less an index, and some text
// cases subtract again to get the index back, so both switches must use the same constant.
enum TextForm : BYTE {
    kTextNone, // the empty text
    kTextNumber,
    kTextMark,
    kTextOther, // a name or a word, built below
};

// A row has no id of its own: its place in kUnitParams is the column id. Inserting or dropping a
// row shifts all later columns away from their cases in ParamValue and GetParamText.
struct UnitParamRow {
    // Used for formatting numbers, and halved for the count of wide dashes.
    BYTE width;
    // Handed out as displayKind; the text is chosen by the next field, not by this one.
    BYTE kind;
    BYTE text;
    bool hidden; // hidden from the player outside the acting force
};

// clang-format off
const UnitParamRow kUnitParams[CUnitData::kParamCount] = {
    {10, 2, kTextOther, false},  {8, 2, kTextOther, false},   {6, 1, kTextNumber, false},  {6, 1, kTextNumber, false},  // 0-3
    {4, 2, kTextOther, false},   {3, 1, kTextNumber, false},  {8, 2, kTextOther, false},   {8, 2, kTextOther, false},   // 4-7
    {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  {3, 1, kTextOther, false},   {10, 2, kTextOther, false},  // 8-11
    {5, 1, kTextNumber, false},  {5, 1, kTextNumber, false},  {6, 1, kTextNumber, false},  {4, 2, kTextOther, false},   // 12-15
    {2, 1, kTextNumber, false},  {1, 1, kTextNone, false},    {3, 1, kTextNumber, false},  {2, 1, kTextOther, true},    // 16-19
    {4, 2, kTextOther, true},    {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  {3, 1, kTextOther, true},    // 20-23
    {10, 2, kTextOther, true},   {3, 1, kTextOther, false},   {10, 2, kTextOther, false},  {10, 2, kTextNone, false},   // 24-27
    {4, 2, kTextOther, false},   {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  {2, 1, kTextNumber, false},  // 28-31
    {2, 1, kTextOther, false},   {8, 2, kTextOther, false},   {8, 2, kTextOther, false},   {3, 1, kTextOther, false},   // 32-35
    {8, 2, kTextOther, false},   {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  // 36-39
    {4, 2, kTextNone, false},    {4, 2, kTextOther, false},   {4, 2, kTextOther, false},   {4, 2, kTextOther, true},    // 40-43
    {4, 2, kTextOther, true},    {4, 2, kTextOther, true},    {4, 2, kTextOther, true},    {16, 2, kTextNone, false},   // 44-47
    {8, 2, kTextOther, false},   {5, 1, kTextNumber, false},  {2, 1, kTextNumber, false},  {12, 2, kTextOther, false},  // 48-51
    {12, 2, kTextOther, false},  {12, 2, kTextOther, false},  {12, 2, kTextOther, false},  {2, 2, kTextMark, false},    // 52-55
    {2, 2, kTextMark, false},    {2, 2, kTextMark, false},    {10, 0, kTextOther, false},  {10, 2, kTextOther, false},  // 56-59
    {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  // 60-63
    {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  // 64-67
    {3, 1, kTextNumber, false},  {3, 1, kTextNumber, false},  {2, 2, kTextMark, false},    {10, 2, kTextOther, false},  // 68-71
    {10, 2, kTextOther, false},  {2, 2, kTextMark, false},    {2, 2, kTextMark, false},    {2, 2, kTextMark, false},    // 72-75
    {2, 2, kTextMark, false},    {2, 2, kTextMark, false},    {2, 2, kTextMark, false},    {2, 1, kTextNumber, false},  // 76-79
    {3, 1, kTextNumber, false},                                                                                         // 80
};
// clang-format on

const UnitParamRow* FindRow(int paramId)
{
    // Null for an id outside 0..80, which the callers test before anything else.
    return paramId >= 0 && paramId < CUnitData::kParamCount ? &kUnitParams[paramId] : nullptr;
}

int IndexOr(const CGameData* record, int none)
{
    return record ? record->GetIndex() : none;
}
} // namespace

// An id without a row gives back a freshly reset info, never the caller's old contents.
ParamInfo& CUnitData::GetParamInfo(int paramId, ParamInfo& info)
{
    info = ParamInfo {};
    if (const UnitParamRow* row = FindRow(paramId)) {
        info.paramId = static_cast<WORD>(paramId);
        // Label messages run in the order of the columns: column 5 has the message
        // kFirstParamLabel + 5.
        info.labelMessageId = kFirstParamLabel + static_cast<DWORD>(paramId);
        info.width = row->width;
        info.displayKind = row->kind;
    }
    return info;
}

// Tells whether the columns marked hidden are withheld for this unit. Bit 0 of the VX options
// discloses them for all units.
bool CUnitData::IsHiddenFromPlayer() const
{
    if (GetGameProgress().GetVXOptions() & 1)
        return false;
    CForceData* acting = GetGameProgress().GetActingForce();
    CForceData* own = GetForce();
    const CForceData* actingMain = IsGameObjectValid(acting) ? acting->GetMainForce() : nullptr;
    // The unit's force is compared with the main force of the acting one. The test for no force
    // comes first, as two nulls would otherwise match and disclose the unit.
    return !own || own != actingMain;
}

// Gives 0 for an unknown id and kParamNoForce for a withheld column, so a caller sees a number in
// either case.
int CUnitData::GetParam(int paramId)
{
    const UnitParamRow* row = FindRow(paramId);
    if (!row)
        return 0;
    if (row->hidden && IsHiddenFromPlayer())
        return kParamNoForce;
    return ParamValue(paramId);
}

// Works out the number without asking whether it may be shown; GetParam and GetParamText make that
// check before calling.
int CUnitData::ParamValue(int paramId)
{
    CForceData* force = GetForce();
    const int index = GetIndex();
    switch (paramId) {
    case 0:
        // Kind in the upper word, inverted index in the lower: index 3 gives 0xFFFC there. Numbers
        // thus group by kind, and within a kind a lower index gives a higher number.
        return static_cast<int>((static_cast<DWORD>(GetKind()) << 16) | (static_cast<DWORD>(index) ^ 0xFFFFu));
    case 1:
    case 33:
    case 51:
        return force ? force->GetSortValue(2) : kParamNoForce;
    case 2:
    case 12:
        return m_troops;
    case 3:
    case 13:
        return m_wounded;
    case 14:
        return m_troops + m_wounded;
    case 4:
    case 15:
        // Reversed, so a lower state gives a higher number; state 2 gives 7.
        return 9 - GetDisplayedState();
    case 5:
    case 18:
        // Morale does not apply to a unit without troops.
        return m_troops < 1 ? kParamNotApplicable : m_morale;
    case 6:
    case 34:
    case 52:
        // Corps 3 gives 47. The columns 6, 34 and 52 share the number and differ in their text.
        return m_corps ? 50 - m_corps->GetIndex() : kParamNotApplicable;
    case 8:
    case 29:
        return GetMemberCount();
    case 9:
    case 30:
        return GetCaptiveCount();
    case 10:
        return index;
    case 11:
        return 850 - index;
    case 16:
        return m_stateTimer;
    case 19:
        return GetOrderCode();
    case 20:
        return 71 - GetOrderCode();
    case 21:
    case 22: {
        POINT p;
        // Both columns fetch the whole point; 21 takes x and 22 takes y.
        GetOrderTargetPos(p);
        return paramId == 21 ? p.x : p.y;
    }
    case 23:
    case 24:
        return static_cast<int>(ConvertMessageId(GetOrderTargetId()));
    case 25:
        return m_base ? m_base->GetId() : kParamNotApplicable;
    case 26:
    case 53:
        return m_base ? 250 - m_base->GetId() : kParamNotApplicable;
    case 28:
        // Terrain applies only to a unit on the field with a known square. GetParamText subtracts
        // from 8 again to find the terrain name.
        return (m_flags & kFlagOnField) && m_square ? 8 - m_square->GetTerrainClass() : kParamNotApplicable;
    case 31:
        return IndexOr(m_corps, kParamNotApplicable);
    case 32:
        return IndexOr(force, kParamNotApplicable);
    case 37:
        return GetPower(1);
    case 38:
        return GetLeader() ? GetLeaderLeadership() : kParamNoForce;
    case 39: {
        int value = 0;
        // The call fills value, which is used only if a member was found.
        return GetBestMemberByAbility(&value, 2) ? value : kParamNoForce;
    }
    case 41:
        // Formations 20 to 23 give 8 down to 5; anything else does not apply.
        return m_waterFormation >= 20 && m_waterFormation <= 23 ? 28 - m_waterFormation : kParamNotApplicable;
    case 42: {
        const int f = GetCombatFormationIndex();
        // Accepts 0 to 11 and the disorder formation. Formation 0 gives 28, formation 11 gives 17.
        return f >= 0 && (f < 12 || f == kDisorderFormation) ? 28 - f : kParamNotApplicable;
    }
    case 43:
        return TestFlags(kFlagAttackOnApproach);
    case 44:
        return TestFlags(kFlagRetreatAllowed);
    case 45:
        return TestFlags(kFlagPursuitAllowed);
    case 46:
        return TestFlags(kFlagFieldOrderKind);
    case 7:
    case 36:
    case 54: {
        CPersonData* leader = GetLeader();
        return leader ? 850 - leader->GetIndex() : kParamNotApplicable;
    }
    case 35:
        return IndexOr(GetLeader(), kParamNotApplicable);
    case 48: {
        CPersonData* leader = GetLeader();
        // A leader without a title has a negative index and counts as not applicable, the same as
        // no leader.
        return leader && leader->GetShakuiIndex() >= 0 ? 77 - leader->GetShakuiIndex() : kParamNotApplicable;
    }
    case 49: {
        CPersonData* leader = GetLeader();
        return leader ? leader->GetMaxTroops() : kParamNoForce;
    }
    case 55:
        return AnyMemberCanUseHeihou(19) ? 1 : 0;
    case 57:
        return AnyMemberCanUseHeihou(20) ? 1 : 0;
    case 58:
        return kParamNotApplicable;
    case 50: {
        const CChiikiBuildingData* from = CurrentCommandFacility;
        // The leading :: picks the free function, which measures between two map positions.
        return IsGameObjectValid(from) ? ::GetTravelDays(from->GetMapPosition(), GetMapPosition())
                                       : kParamNotApplicable;
    }
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 69: {
        // Two blocks of five columns: 60 to 64 for the combat formation, 65 to 69 for the water
        // formation. The remainder picks the same value in both, so column 67 is 7 % 5 = 2, the
        // strength value on water.
        CJinkeiData* formation = paramId < 65 ? GetCombatFormation() : GetWaterFormationOrDefault();
        switch ((paramId - 60) % 5) {
        case 0:
            return GetAttackPowerIn(formation);
        case 1:
            return GetSecondRateValue(formation);
        case 2:
            return GetStrengthValueIn(formation);
        case 3:
            return GetDefencePowerIn(formation);
        default:
            // Without a valid formation the value is 10.
            return IsGameObjectValid(formation) ? formation->GetValueD() : 10;
        }
    }
    case 59:
    case 71:
        // A garrison takes the number from its base, as GetParamText takes the name; other units
        // go by their own index.
        if (IsGarrison())
            return m_base ? m_base->GetParam(118) : kParamNotApplicable;
        return 850 - index;
    case 70:
        return TestFlags(kFlagShown70);
    case 72:
        return static_cast<int>(ConvertMessageId(m_order.GetSecondId()));
    case 73:
        return IsAttacking();
    case 74:
        return IsAttacked();
    case 75:
        return TestFlags(kFlagOnField);
    case 76:
        return TestFlags(kFlagExecutorMark);
    case 77:
        return TestFlags(kFlagTurnedBack);
    case 78:
        return TestFlags(kFlagApproachMark);
    case 79:
        return m_fieldDays;
    case 80:
        return m_order.GetValue();
    default:
        // Columns 17, 27, 40 and 47 end here, and their rows ask for no text either.
        return 0;
    }
}

// Returns the length of the text, so an empty result reads as FALSE. The text is emptied first,
// and a case that finds no name simply leaves it so.
BOOL CUnitData::GetParamText(int paramId, CString& text)
{
    text.Empty();
    const UnitParamRow* row = FindRow(paramId);
    if (!row)
        return text.GetLength();
    if (row->hidden && IsHiddenFromPlayer()) {
        // Withheld text is two wide asterisks whatever the column width, so nothing about the
        // value shows.
        AppendWideAsterisks(text, 2);
        return text.GetLength();
    }
    const int value = ParamValue(paramId);
    // Numbers, marks and empty texts are finished here. Special values such as kParamNotApplicable
    // go to the formatters unchanged, as the dashes below are for kTextOther alone.
    switch (row->text) {
    case kTextNumber:
        FormatParamNumber(text, value, row->width);
        return text.GetLength();
    case kTextMark:
        FormatParamMark(text, value);
        return text.GetLength();
    case kTextNone:
        return text.GetLength();
    default:
        break;
    }
    // A name that does not apply shows half the width in wide dashes.
    if (value == kParamNotApplicable && paramId != 58) {
        // Width 10 gives five dashes. Column 58 is let past because its number is always
        // kParamNotApplicable although it can have a name.
        AppendWideDashes(text, row->width / 2);
        return text.GetLength();
    }
    switch (paramId) {
    case 4:
    case 15:
        GetStateName(text);
        break;
    case 19:
    case 20:
        text = GetCommandName(GetOrderCode());
        break;
    case 23:
    case 24:
        GetOrderTargetName(text);
        break;
    case 25:
    case 26:
        if (m_base)
            m_base->AppendNameWithKind(text);
        break;
    case 53:
        if (m_base) {
            text = "〈";
            m_base->AppendNameWithKind(text);
            text += "〉";
        }
        break;
    case 28:
        // Turns the number back into the terrain class: 8 less 6 is class 2.
        text = GetTerrainName(8 - value);
        break;
    case 43:
        text = value ? "攻擊" : "無視";
        break;
    case 44:
    case 45:
        text = value ? "許可" : "不許可";
        break;
    case 46:
        // The flag gives the number of this column, but its words come from the field order code.
        text = GetCommandName(GetFieldOrderCode());
        break;
    case 72:
        // The id is first looked up as a map object, which may be a facility or a unit. If none is
        // found and its kind is person, the person is fetched by the index held in the id.
        if (CMapObjectData* second = GetGameObjectByTypedId(m_order.GetSecondId())) {
            if (CChiikiBuildingData* facility = DynamicDowncast<CChiikiBuildingData>(second))
                facility->AppendNameWithKind(text);
            else if (CUnitData* unit = DynamicDowncast<CUnitData>(second))
                unit->GetNameString(text);
        } else if (GetTypedIdKind(m_order.GetSecondId()) == kGameDataPerson) {
            if (CPersonData* person = GetPersonByIndex(GetTypedIdIndex(m_order.GetSecondId())))
                text = person->GetFullName();
        }
        break;
    case 0:
    case 10:
    case 11:
    case 59:
    case 71:
        // A garrison shows the name its base gives for column 118, the same column ParamValue
        // reads for 59 and 71. Without a base the text stays empty.
        if (IsGarrison()) {
            if (m_base)
                m_base->GetParamText(118, text);
        } else {
            GetNameString(text);
        }
        break;
    case 58:
        // The unit's name is shown only while it has a leader.
        if (GetLeader())
            GetNameString(text);
        break;
    case 1:
    case 32:
    case 33:
        if (CForceData* force = GetForce())
            text = force->GetName();
        break;
    case 51:
        if (CForceData* force = GetForce())
            text = "〈" + force->GetName() + "〉";
        break;
    case 6:
    case 34:
        if (m_corps)
            text = m_corps->GetName();
        break;
    case 52:
        if (m_corps)
            text = "〈" + m_corps->GetName() + "〉";
        break;
    case 7:
    case 35:
    case 36:
        if (CPersonData* leader = GetLeader())
            text = leader->GetFullName();
        break;
    case 54:
        if (CPersonData* leader = GetLeader())
            text = CString("〈") + leader->GetFullName() + "〉";
        break;
    case 48:
        if (CPersonData* leader = GetLeader()) {
            // A ruler shows the number, 77 less the title index, in place of a title name. A
            // leader without a title index has already been given dashes above.
            if (leader->IsRuler())
                FormatParamNumber(text, value, row->width);
            else if (CShakuiData* title = leader->GetShakuiData())
                text = title->GetName();
        }
        break;
    case 41: {
        // Undoes the subtraction in ParamValue: 8 gives formation 20 again.
        const int index = 28 - value;
        if ((index >= 12 && index <= 19) || (index >= 24 && index <= 26))
            text = "－－";
        else if (CJinkeiData* formation = GetJinkeiByIndex(index))
            text = formation->GetName();
        break;
    }
    case 42:
        // The same reversal for the combat formation: 28 gives 0, 17 gives 11.
        if (CJinkeiData* formation = GetJinkeiByIndex(28 - value))
            text = formation->GetName();
        break;
    default:
        break;
    }
    return text.GetLength();
}
