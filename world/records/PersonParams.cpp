// The parameter columns of a person: their display words, values, sort keys
// and texts.
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/HardRuleValues.h"
#include "world/records/GameProgress.h"
#include "world/records/MapGeometry.h"
#include "world/records/MapObjectData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Ids run from 0 to 186. GetParamText refuses anything outside this range, and the last run of
// kPersonColumns must end at 186 to match.
constexpr int kPersonParamCount = 187;
// The label message is found by adding the parameter id, so column 27 is labelled by message 4878
// + 27 = 4905. Renumbering a parameter therefore changes its label too.
constexpr DWORD kPersonLabelBase = 4878;

// Runs of parameter ids that share a display word: the low byte the width,
// the high byte the alignment kind.
struct DisplayRun {
    // Both ends are inclusive; a run of one column has first equal to last.
    int first;
    int last;
    WORD word;
};

// The runs follow each other without gap or overlap from 0 to 186, so each id has exactly one
// word. A word splits by bytes: 259 is 0x103, width 3 and kind 1; 522 is 0x20A, width 10 and kind
// 2; plain 10 is width 10 and kind 0.
constexpr DisplayRun kPersonColumns[] = {
    {0, 0, 259},
    {1, 2, 516},
    {3, 3, 520},
    {4, 4, 516},
    {5, 5, 10},
    {6, 9, 259},
    {10, 10, 258},
    {11, 12, 259},
    {13, 14, 522},
    {15, 15, 258},
    {16, 16, 520},
    {17, 17, 258},
    {18, 18, 520},
    {19, 20, 258},
    {21, 21, 257},
    {22, 22, 516},
    {23, 24, 514},
    {25, 25, 257},
    {26, 26, 514},
    {27, 82, 259},
    {83, 83, 520},
    {84, 84, 261},
    {85, 85, 259},
    {86, 87, 257},
    {88, 88, 516},
    {89, 89, 259},
    {90, 90, 520},
    {91, 92, 259},
    {93, 94, 258},
    {95, 95, 257},
    {96, 96, 516},
    {97, 97, 514},
    {98, 98, 260},
    {99, 99, 514},
    {100, 100, 260},
    {101, 101, 514},
    {102, 102, 260},
    {103, 103, 514},
    {104, 104, 260},
    {105, 105, 514},
    {106, 106, 260},
    {107, 107, 514},
    {108, 108, 260},
    {109, 109, 514},
    {110, 110, 260},
    {111, 111, 514},
    {112, 112, 260},
    {113, 113, 514},
    {114, 114, 260},
    {115, 115, 516},
    {116, 116, 258},
    {117, 117, 516},
    {118, 118, 522},
    {119, 120, 520},
    {121, 161, 514},
    {162, 162, 258},
    {163, 164, 259},
    {165, 165, 514},
    {166, 166, 258},
    {167, 167, 516},
    {168, 174, 524},
    {175, 176, 258},
    {177, 178, 522},
    {179, 179, 258},
    {180, 180, 259},
    {181, 181, 516},
    {182, 182, 520},
    {183, 183, 522},
    {184, 184, 258},
    {185, 186, 514},
};

const char kColourForce[] = "\x1b[4b";
const char kColourPerson[] = "\x1b[1b";
const char kColourEnd[] = "\x1b[b";

// Replaces whatever text held and closes the colour behind the inner text. To add a coloured piece
// to existing text, build it in a string of its own and append that, as parameters 177 and 178 do.
void Coloured(CString& text, const char* colour, const CString& inner)
{
    text = colour;
    text += inner;
    text += kColourEnd;
}

// Lies just past the valid rows 0..2 and equals what GetFormationRow answers for a person who
// stands in no formation row.
constexpr int kNoFormationRow = 3;

} // namespace

// Takes the first run that holds the id. For id 84 the word 261 (0x105) gives width 5 and kind 1,
// with label 4878 + 84 = 4962. An id that no run covers is left to the base class.
ParamInfo& CPersonData::GetParamInfo(int paramId, ParamInfo& info)
{
    for (const DisplayRun& run : kPersonColumns) {
        if (paramId >= run.first && paramId <= run.last) {
            info.paramId = static_cast<WORD>(paramId);
            info.labelMessageId = kPersonLabelBase + static_cast<DWORD>(paramId);
            info.width = static_cast<BYTE>(run.word & 0xFF);
            info.displayKind = static_cast<BYTE>(run.word >> 8);
            return info;
        }
    }
    return CGameData::GetParamInfo(paramId, info);
}

// The index column 0 and column 3 are both treated as 5, the full name.
int CPersonData::MapParamId(int paramId)
{
    return paramId == 0 || paramId == 3 ? 5 : paramId;
}

// These are the ids for which GetSortValue answers something other than GetParam. A new case there
// needs its id here as well.
BOOL CPersonData::HasSortValue(int paramId)
{
    return paramId == 3 || paramId == 5 || paramId == 16 || paramId == 18 || paramId == 90;
}

// Hidden is also the answer when no force is acting or the person has no force. Main forces are
// compared, not corps, so a person in another corps of the acting force stays visible.
bool CPersonData::IsHiddenFromActingForce() const
{
    CForceData* acting = GetGameProgress().GetActingForce();
    CForceData* force = GetForce();
    return !acting || !force || acting->GetMainForce() != force->GetMainForce();
}

// Columns that show a name sort by a name order instead of their plain value: the person's own, or
// that of his ruler, his corps leader or his parent. The switch only picks whose order counts; the
// last line reads it.
int CPersonData::GetSortValue(int paramId)
{
    const CPersonData* person = nullptr;
    switch (paramId) {
    case 3:
    case 5:
        // GetParam is no use for sorting names here, since it answers -1 for 5 and a reversed
        // index for 3.
        return m_nameOrder;
    case 16: {
        CForceData* force = GetForce();
        person = force ? force->GetRuler() : nullptr;
        break;
    }
    case 18: {
        CForceData* corps = GetCorps();
        person = corps ? corps->GetLeader() : nullptr;
        break;
    }
    case 90:
        person = GetParent();
        break;
    default:
        return GetParam(paramId);
    }
    // A person without ruler, leader or parent gets the largest int, which puts him behind all
    // named ones in ascending order.
    return IsGameObjectValid(person) ? person->m_nameOrder : 0x7FFFFFFF;
}

// Where the person's unit stands: a garrison 1 (2 once he has been free); a
// field unit its order code from 71 down with 0x200; a unit on the move (an
// agent) 3 on order 37 with flag 0x8000, else its order code from 71 down
// with 0x100.
int CPersonData::StationValue(int withoutUnit) const
{
    const CUnitData* unit = GetUnitData();
    if (!unit)
        return withoutUnit;
    // Must come before the order code is read, since a garrison is rated without it. The flag
    // tested shares its bit with kFlagActed, so a person who has carried out a command this turn
    // gives 2 as well.
    if (unit->IsGarrison())
        return TestFlags(kFlagBecameFree) ? 2 : 1;
    const int code = unit->GetOrderCode();
    // For order codes 0..71 the difference stays below 0x100, so the or acts as an addition and
    // keeps the groups apart: garrisons 1 and 2, agents 256..327, field units 512..583. A field
    // unit on order 37 gives 34 + 512 = 546, an agent on the same order 34 + 256 = 290.
    if (!unit->IsAgent())
        return (71 - code) | 0x200;
    if (code == 37 && TestFlags(kFlagTraining))
        return 3;
    return (71 - code) | 0x100;
}

// The values serve as sort keys as well as display numbers, so several are reversed (a constant
// minus the index) or use a number above the normal range for a ruler. GetParamText knows these
// and writes a name or dashes in their place.
int CPersonData::GetParam(int id)
{
    // One column for each main-force index: 31 is force 0 and 80 is force 49. Loyalty is stored as
    // a byte and can exceed 100, so it is capped here; parameter 180 gives it uncapped.
    if (id >= 31 && id <= 80)
        return min(100, GetLoyaltyByIndex(id - 31));
    // Two columns for each of the nine tactic groups, the odd id for mastery and the even one for
    // proficiency. Group 2 has 101, (101 - 97) / 2 = 2, and 102, (102 - 98) / 2 = 2.
    if (id >= 97 && id <= 114)
        return (id % 2) ? (IsHeihouGroupMastered((id - 97) / 2) ? 1 : 0) : GetHeihouProficiency((id - 98) / 2);
    if (id >= 121 && id <= 161) {
        const int n = id - 121;
        // Learned is asked first because CanUseHeihouIndex is also true for learned tactics. A
        // value of 1 thus means that only a held item or the force's tactic set grants it.
        if (HasLearnedHeihou(n))
            return 2;
        return CanUseHeihouIndex(n) ? 1 : 0;
    }

    // Most parameters need neither the force nor the mode: each case asks
    // for what it reads, so that a list sort's value stays cheap.
    const auto marked = [this] { return IsForceMarked() != FALSE; };
    const auto mode1 = [] { return GetCurrentGameMode() == 1; };
    switch (id) {
    case 0:
        return GetPersonIndex();
    case 1:
    case 2:
    case 4:
    case 5:
    case 169:
    case 170:
    case 171:
        // These columns are pure text, which GetParamText takes from the name fields, so there is
        // no number to give.
        return -1;
    case 3:
    case 168:
        // Reversed so that a lower index ranks higher: person 0 gives 850 and person 849 gives 1.
        return 850 - GetPersonIndex();
    case 6:
        return m_faceNumber;
    case 7:
        return m_personNumber;
    case 8:
        return GetAppearanceYear();
    case 9:
        return GetBirthYear();
    case 10:
        return mode1() || marked() ? kParamHidden : GetAge();
    case 11:
        // The largest int ranks a ruler above any length of service. In mode 1 the other serving
        // persons all give 1, so their real years do not show.
        if (IsRuler())
            return 0x7FFFFFFF;
        if (IsServing())
            return mode1() ? 1 : GetYearsInService();
        return -1;
    case 12: {
        const CChiikiBuildingData* base = GetBase();
        return base ? base->GetId() : -1;
    }
    case 13:
    case 174: {
        const CChiikiBuildingData* base = GetBase();
        return base ? 250 - base->GetId() : -1;
    }
    case 14: {
        const CUnitData* unit = GetUnitData();
        if (!unit)
            return static_cast<int>(ConvertMessageId(0xFFFFFFFFu));
        // Only an agent's place is kept from other forces; garrisons and field units give theirs
        // to everyone. The agent test must stay ahead of the garrison and field cases for this to
        // hold.
        if (unit->IsAgent())
            return IsHiddenFromActingForce() ? kParamHidden : static_cast<int>(ConvertMessageId(GetTypedId()));
        if (unit->IsGarrison() && unit->GetBase())
            return static_cast<int>(ConvertMessageId(unit->GetBase()->GetTypedId()));
        return static_cast<int>(ConvertMessageId(unit->GetTypedId()));
    }
    case 15: {
        CForceData* force = GetForce();
        return force ? force->GetIndex() : -1;
    }
    case 16:
    case 172: {
        CForceData* force = GetForce();
        return force ? force->GetParam(2) : kParamNoForce;
    }
    case 17: {
        CForceData* corps = GetCorps();
        return corps ? corps->GetIndex() : -1;
    }
    case 18:
    case 173: {
        CForceData* corps = GetCorps();
        return corps ? 50 - corps->GetIndex() : -1;
    }
    case 19: {
        CForceData* home = GetHomeForce();
        return home ? 50 - home->GetIndex() : -1;
    }
    case 20:
    case 120:
        return 0;
    case 21:
        return m_status;
    case 22:
        // Reversed status: a ruler gives 10, an officer 7 and a dead person 2, so the serving
        // ranks come first in descending order.
        return 10 - m_status;
    case 23:
    case 24:
        // Three outcomes that the text keeps apart: leadership does not apply to a free person or
        // one without unit (a dash), an agent is never counted as leader (empty), and otherwise
        // the unit's leader is compared with this person.
        if (m_status == kPersonFree || !m_unit)
            return kParamNoForce;
        if (const CUnitData* unit = GetUnitData(); unit && unit->IsAgent())
            return 0;
        return m_unit->GetLeader() == this ? 1 : 0;
    case 25:
        return IsFemale() ? 1 : 0;
    case 26:
        return 2 - (IsFemale() ? 1 : 0);
    case 27:
        return m_ability[kAbilityLeadership];
    case 28:
        return m_ability[kAbilityWar];
    case 29:
        return m_ability[kAbilityIntelligence];
    case 30:
        return m_ability[kAbilityPolitics];
    case 81:
        // 256 lies above every capped loyalty, and for parameter 180 also above the largest byte,
        // 255, so a ruler sorts ahead of his officers.
        if (IsRuler())
            return 256;
        if (CForceData* force = GetForce())
            return min(100, GetLoyaltyByIndex(force->GetIndex()));
        return -1;
    case 82: {
        CForceData* acting = GetGameProgress().GetActingForce();
        if (!acting)
            return kParamNoForce;
        // Loyalty toward the acting force means nothing for its own people, so they get 256, and
        // their ruler 257, both above the cap of 100 used for outsiders.
        if (CForceData* force = GetForce(); force && force->GetMainForce() == acting->GetMainForce())
            return IsRuler() ? 257 : 256;
        return min(100, GetLoyaltyByIndex(acting->GetMainForceIndex()));
    }
    case 83:
    case 177:
    case 178:
        // Title index 0 is the highest: it gives 77, index 75 gives 2, no title gives 0, and a
        // ruler stands above them all with 78. The order of the tests matters: a ruler is never
        // hidden, while a marked person is hidden even if he is free or captive.
        if (IsRuler())
            return 78;
        if (marked())
            return kParamHidden;
        if (m_status == kPersonFree)
            return kParamNoForce;
        if (m_status == kPersonCaptive)
            return -1;
        return m_shakui < 0 ? 0 : 77 - m_shakui;
    case 84:
        return IsServing() ? GetMaxTroops() : -1;
    case 85:
        if (IsRuler())
            return 37;
        if (IsServing()) {
            const CShakuiData* title = GetShakuiData();
            return title ? title->GetGradeValue() : 1;
        }
        return -1;
    case 86:
        return m_lifespan;
    case 87:
        return m_health;
    case 88:
        return 8 - m_health;
    case 89:
        return m_familyId;
    case 90:
        return m_parentIndex;
    case 91:
        return CountChildren();
    case 92:
        return m_compatibility;
    case 93:
        return m_righteousness;
    case 94:
        return m_ambition;
    case 95:
        return m_personality;
    case 96:
        return 4 - m_personality;
    case 115:
        if (m_assignedTactic < 0)
            return kParamNoForce;
        // Bit 0 of the options lifts the hiding; GetParamText tests the same bit and must agree
        // with this line.
        if (IsHiddenFromActingForce() && (GetGameProgress().GetVXOptions() & 1) == 0)
            return kParamNoForce;
        // Reversed tactic index: tactic 0 gives 41 and tactic 40 gives 1, so a real tactic is
        // always positive and distinct from the -1 of a person outside any formation row.
        return GetFormationRow() == 3 ? -1 : 41 - m_assignedTactic;
    case 116:
        if (IsHiddenFromActingForce())
            return kParamHidden;
        return GetUnitData() ? GetUnitData()->GetOrderCode() : -1;
    case 117:
    case 181:
        // Parameters 117, 118, 119 and 166 are kept from other forces, while their twins 181, 183,
        // 182 and 184 give the same value to anyone. Only the first id of each pair may answer
        // kParamHidden for that reason.
        if (id == 117 && IsHiddenFromActingForce())
            return kParamHidden;
        return StationValue(id == 117 ? kParamHidden : kParamNoForce);
    case 118:
    case 183: {
        if (id == 118 && IsHiddenFromActingForce())
            return kParamHidden;
        const CUnitData* unit = GetUnitData();
        return unit && !unit->IsGarrison() ? static_cast<int>(ConvertMessageId(unit->GetOrderTargetId())) : -1;
    }
    case 119:
    case 182: {
        if (id == 119 && IsHiddenFromActingForce())
            return kParamHidden;
        const CUnitData* unit = GetUnitData();
        return unit && unit->IsAgent() ? static_cast<int>(ConvertMessageId(unit->GetOrderActorId())) : -1;
    }
    case 166:
    case 184: {
        if (id == 166 && IsHiddenFromActingForce())
            return kParamHidden;
        const CUnitData* unit = GetUnitData();
        return unit && unit->IsAgent() ? unit->GetTravelDays() : -1;
    }
    case 175:
    case 176: {
        if (id == 176 && IsHiddenFromActingForce())
            return kParamHidden;
        // His place: his unit on a field order, else the unit's base.
        const CChiikiBuildingData* from = CurrentCommandFacility;
        // Only 176 is withheld from other forces; 175 is computed for everyone.
        const CUnitData* unit = GetUnitData();
        const CMapObjectData* place = nullptr;
        if (unit)
            place = unit->IsOnFieldOrder() ? static_cast<const CMapObjectData*>(unit) : unit->GetBase();
        // Covers three cases at once: no valid command facility to measure from, a person without
        // unit, and a unit off field orders that has no base.
        if (!IsGameObjectValid(from) || !place)
            return -1;
        return id == 175 ? GetTravelDays(from->GetMapPosition(), place->GetMapPosition())
                         : GetArrivalDays(from->GetMapPosition(), place->GetMapPosition());
    }
    case 162:
        return CountUsableHeihou();
    case 163:
        return CountItems();
    case 164:
        return m_surnameGroup;
    case 165:
        return IsTourokuPerson() ? 1 : 0;
    case 167:
        return 3 - kNoFormationRow;
    case 179:
        return m_tacticCooldown;
    case 180:
        if (IsRuler())
            return 256;
        if (CForceData* force = GetForce())
            return GetLoyaltyByIndex(force->GetIndex());
        return -1;
    case 185: {
        const int index = GetPersonIndex();
        // The index range of persons generated during play.
        return index >= 800 && index < 850 ? 1 : 0;
    }
    default:
        return 0;
    }
}

// Answers the text's length as the BOOL, so a valid parameter with nothing to show also answers
// false. The text is emptied first because many cases append to it.
BOOL CPersonData::GetParamText(int id, CString& text)
{
    text.Empty();
    if (id < 0 || id >= kPersonParamCount)
        return FALSE;
    const int width = GetParamWidth(id);
    const int value = GetParam(id);
    const bool hidden = IsHiddenFromActingForce();

    if (id >= 121 && id <= 161) {
        if (value == 2)
            text = "○";
        else if (value == 1)
            text = "△";
        return text.GetLength();
    }
    // Only the odd mastery ids take a mark. The even proficiency ids, 98 to 114, go on to the
    // default case and print as numbers.
    if (id >= 97 && id <= 113 && (id % 2)) {
        text = HardTacticGroupMark(GetIndex(), (id - 97) / 2, value > 0);
        return text.GetLength();
    }
    if (id == 165 || id == 185 || id == 186) {
        if (value > 0)
            text = "○";
        return text.GetLength();
    }
    CForceData* force = GetForce();
    CForceData* corps = GetCorps();
    switch (id) {
    case 1:
        text = m_familyName;
        break;
    case 2:
        text = m_givenName;
        break;
    case 4:
        text = m_courtesyName;
        break;
    case 3:
    case 5:
        AppendFullName(text);
        break;
    case 8:
    case 9:
        // A negative value is a marker, not a year, so it goes to the shared number branch, which
        // knows how to show markers.
        if (value < 0)
            goto number;
        text.Format("%d", HardShownPersonYear(value));
        break;
    case 11:
    case 81:
    case 85:
    case 180:
        // The ruler's values here (the largest int, 256 and 37) exist for sorting and must not be
        // printed, so dashes fill the column instead.
        if (IsRuler())
            AppendDashes(text, width);
        else
            goto number;
        break;
    case 12:
    case 13:
    case 174:
        if (CChiikiBuildingData* base = GetBase())
            base->AppendNameWithKind(text);
        break;
    case 14:
        if (CUnitData* unit = GetUnitData()) {
            // A wide character takes two columns, so half the width is passed: the display width
            // of 10 gives five. Below, the fixed counts 2, 5 and 4 for parameters 115 to 119 are
            // likewise half of 4, 10 and 8.
            if (value == kParamHidden)
                AppendWideAsterisks(text, width / 2);
            else if (unit->IsAgent())
                text = "移動中";
            else if (unit->IsGarrison() && unit->GetBase())
                unit->GetBase()->AppendNameWithKind(text);
            else if (CChiikiBuildingData* local = unit->GetLocalChiikiBuilding())
                local->AppendNameWithKind(text);
        }
        break;
    case 20:
    case 120:
        break;
    case 15:
    case 16:
        if (force)
            text = force->GetName();
        break;
    case 17:
    case 18:
        if (corps)
            text = corps->GetLeaderName();
        break;
    case 19:
        if (CForceData* home = GetHomeForce())
            text = home->GetName();
        break;
    case 21:
    case 22:
        text = GetPersonStatusName(m_status);
        break;
    case 23:
    case 24:
        if (value == 1)
            text = "○";
        else if (value == kParamNoForce)
            text = "－";
        break;
    case 25:
    case 26:
        text = GetSexName(IsFemale() ? 1 : 0);
        break;
    case 88:
        text = GetHealthStateName(GetHealthGrade());
        break;
    case 90:
        if (CPersonData* parent = GetParent())
            parent->AppendFullName(text);
        break;
    case 95:
    case 96:
        text = GetPersonalityName(m_personality);
        break;
    case 82: {
        CForceData* acting = GetGameProgress().GetActingForce();
        // The same test as in GetParam, so that its sort marks 256 and 257 never appear as
        // numbers.
        if (acting && force && force->GetMainForce() == acting->GetMainForce())
            AppendDashes(text, width);
        else
            goto number;
        break;
    }
    case 83:
        // A marked ruler still gets dashes, because GetParam answers 78 for a ruler before it
        // looks at the mark.
        if (value == kParamHidden)
            AppendWideAsterisks(text, width / 2);
        else if (IsRuler() || m_status == kPersonCaptive || m_status == kPersonFree)
            AppendWideDashes(text, width / 2);
        else if (const CShakuiData* title = GetShakuiData())
            text = title->GetName();
        break;
    case 115:
        // Without a formation row (the only case until units report their
        // formation) the tactic's name gives way to dashes.
        if (hidden && (GetGameProgress().GetVXOptions() & 1) == 0)
            AppendWideAsterisks(text, 2);
        else
            text = "－－";
        break;
    case 116:
    case 117:
        if (hidden)
            AppendWideAsterisks(text, 2);
        break;
    case 181:
        break;
    case 118:
        if (hidden)
            AppendWideAsterisks(text, 5);
        break;
    case 183:
        break;
    case 119:
        if (hidden)
            AppendWideAsterisks(text, 4);
        else
            text = "－－－－";
        break;
    case 182:
        text = "－－－－";
        break;
    case 167:
        text = "－－";
        break;
    case 168: {
        CString name;
        // The name is built apart because AppendFullName appends while Coloured overwrites its
        // target.
        AppendFullName(name);
        Coloured(text, kColourPerson, name);
        break;
    }
    case 169:
        Coloured(text, kColourPerson, m_familyName);
        break;
    case 170:
        Coloured(text, kColourPerson, m_givenName);
        break;
    case 171:
        Coloured(text, kColourPerson, m_courtesyName);
        break;
    case 172:
        if (force)
            Coloured(text, kColourForce, force->GetName());
        break;
    case 173:
        if (corps)
            Coloured(text, kColourForce, corps->GetLeaderName());
        break;
    case 177:
    case 178:
        // The title and the name; 177 only for titles above 10,000 troops.
        if (const CShakuiData* title = GetShakuiData(); title && (id == 178 || title->GetMaxTroops() > 10000)) {
            CString name;
            // This call overwrites text, so it must come before the separator and the name are
            // added. The name gets its own colour in a separate string first.
            Coloured(text, kColourForce, title->GetName());
            text += "‧";
            AppendFullName(name);
            CString person;
            Coloured(person, kColourPerson, name);
            text += person;
        }
        break;
    default:
    number:
        // Shared end for plain numbers, reached by default or by goto. The markers are tested only
        // after value >= 0 has failed, so they must be negative to be recognised. Any other
        // negative value leaves the text empty.
        if (value >= 0)
            text.Format("%d", value);
        else if (value == kParamNotApplicable)
            AppendDashes(text, width);
        else if (value == kParamHidden)
            AppendAsterisks(text, width);
        break;
    }
    return text.GetLength();
}
