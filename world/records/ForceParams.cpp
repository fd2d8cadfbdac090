// The parameter columns of a force: their widths and kinds, values and texts.
#include <cstring>

#include "platform/dovaded/Dovaded.h"

#include "world/records/ChiikiBuildingData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/KanshakuData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/UnitData.h"
#include "world/store/ReferenceTables.h"
#include "world/store/WorldStore.h"

namespace {

// Valid ids run from 0 to 186. GetParamText turns down others with FALSE, whereas GetParam answers
// 0 for an id it has no case for.
constexpr int kForceParamCount = 187;
// The label message is this base plus the id, so id 10 uses message 1042. Moving an id therefore
// moves its label too.
constexpr DWORD kForceLabelBase = 1032;

// Runs of parameter ids that share a width and a kind.
struct ColumnRun {
    // Both ends are inclusive; a single id is written with first equal to last.
    int first;
    int last;
    BYTE width;
    BYTE kind;
};

// The runs ascend and join without gaps from 0 to 186. GetParamInfo takes the first match, so a
// gap would send an id to the base class and an overlap would hide the later run.
constexpr ColumnRun kForceColumns[] = {
    {0, 1, 2, 1},
    {2, 4, 8, 2},
    {5, 5, 2, 1},
    {6, 6, 4, 2},
    {7, 8, 3, 1},
    {9, 10, 8, 2},
    {11, 12, 4, 1},
    {13, 13, 1, 1},
    {14, 14, 8, 2},
    {15, 22, 7, 1},
    {23, 30, 8, 1},
    {31, 71, 2, 2},
    {72, 72, 4, 2},
    {73, 75, 2, 2},
    {76, 76, 4, 2},
    {77, 77, 2, 1},
    {78, 79, 8, 2},
    {80, 129, 3, 1},
    {130, 130, 4, 2},
    {131, 131, 8, 2},
    {132, 132, 10, 2},
    {133, 133, 8, 2},
    {134, 135, 3, 1},
    {136, 136, 1, 1},
    {137, 137, 2, 1},
    {138, 139, 3, 1},
    {140, 140, 2, 1},
    {141, 142, 3, 1},
    {143, 144, 2, 1},
    {145, 145, 4, 2},
    {146, 147, 2, 2},
    {148, 148, 2, 1},
    {149, 153, 12, 2},
    {154, 155, 10, 0},
    {156, 156, 12, 2},
    {157, 157, 3, 1},
    {158, 158, 2, 1},
    {159, 174, 7, 1},
    {175, 175, 2, 2},
    {176, 178, 3, 1},
    {179, 182, 2, 2},
    {183, 183, 3, 1},
    {184, 184, 2, 2},
    {185, 185, 8, 2},
    {186, 186, 10, 2},
};

// Indexed by the value of id 185, which has four bits and can reach 15; the seven texts cover 0 to
// 6, and higher values leave the text empty.
const char* const kPolicyKindTexts[] = {"Standard", "Domestic", "Force", "Building", "Area", "Trans.", "Military"};

const char kColourForce[] = "\x1b[4b";
const char kColourPerson[] = "\x1b[1b";
const char kColourEnd[] = "\x1b[b";

void Coloured(CString& text, const char* colour, const CString& inner)
{
    // The old content is replaced before inner is read, so inner must not be the same string as
    // text.
    text = colour;
    text += inner;
    text += kColourEnd;
}

int PersonNumberOf(const CPersonData* person)
{
    return IsGameObjectValid(person) ? person->GetPersonNumber() : -1;
}

// The number texts: a value, dashes for not applicable, asterisks for hidden,
// nothing for -2.
void NumberText(CString& text, int value, int width)
{
    // A negative value that matches neither marker, such as -1, adds nothing. The text then stays
    // empty, because GetParamText cleared it beforehand.
    if (value >= 0)
        text.Format("%d", value);
    else if (value == kParamNotApplicable)
        AppendDashes(text, width);
    else if (value == kParamHidden)
        AppendAsterisks(text, width);
}

// The unit lists of every record of the main force, or of the record alone.
template <class Count> int CountOverUnits(const CForceData* self, bool wholeForce, Count count)
{
    int sum = 0;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        // With wholeForce set, each record sharing the main force is counted; otherwise the walk
        // passes over everything but the record itself, compared by address.
        if (wholeForce ? !self->IsSameMainForce(force) : force != self)
            continue;
        CUnitList units;
        force->CopyUnitList(units);
        // GetNext moves the position on, which is why the loop has no step of its own. Entries
        // that are not units give null in the downcast and are skipped.
        for (CGameDataList::Position pos = units.GetHeadPosition(); pos;)
            if (CUnitData* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos)))
                sum += count(*unit);
    }
    return sum;
}

// Gives null when there is no valid strategist, and otherwise whatever GetBase returns, so callers
// have to test the result before using it.
CChiikiBuildingData* StrategistBase(const CForceData* force)
{
    const CPersonData* strategist = force->GetStrategist();
    return IsGameObjectValid(strategist) ? strategist->GetBase() : nullptr;
}

} // namespace

int CForceData::GetTravelDaysToStrategist() const
{
    const CChiikiBuildingData* from = CurrentCommandFacility;
    const CChiikiBuildingData* base = StrategistBase(this);
    // Without a valid starting facility or a strategist's base there is no route to measure, and
    // the answer is 0 days.
    if (!IsGameObjectValid(from) || !base)
        return 0;
    return GetTravelDays(from->GetMapPosition(), base->GetMapPosition());
}

namespace {

bool IsHiddenWhenMarked(int id)
{
    // The shortage flags 179 to 182 belong here as well: they compare funds and provisions with
    // needs, and would give away something about the hidden amounts. Id 2 is absent because
    // GetParam handles marking inside its key.
    return id == 12 || (id >= 15 && id <= 22) || (id >= 159 && id <= 174) || (id >= 179 && id <= 182);
}

} // namespace

ParamInfo& CForceData::GetParamInfo(int paramId, ParamInfo& info)
{
    // A linear search, first match wins. The info is filled in completely only on a match;
    // otherwise the base class decides.
    for (const ColumnRun& run : kForceColumns) {
        if (paramId >= run.first && paramId <= run.last) {
            info.paramId = static_cast<WORD>(paramId);
            info.labelMessageId = kForceLabelBase + static_cast<DWORD>(paramId);
            info.width = run.width;
            info.displayKind = run.kind;
            return info;
        }
    }
    return CGameData::GetParamInfo(paramId, info);
}

int CForceData::MapParamId(int paramId)
{
    // Index columns are redirected to name columns: 0 and 4 go to 155, the leader's name, and 1
    // and 2 to 154, the ruler's name. Other ids pass through unchanged.
    if (paramId == 0 || paramId == 4)
        return 155;
    if (paramId == 1 || paramId == 2)
        return 154;
    return paramId;
}

bool CForceData::IsOwnOfActingForce() const
{
    CForceData* acting = GetGameProgress().GetActingForce();
    // With no acting force nothing counts as its own, so callers treat the record as foreign.
    return acting && IsSameMainForce(acting);
}

bool CForceData::IsLinkHidden() const
{
    if (IsOwnOfActingForce())
        return false;
    CForceData* acting = GetGameProgress().GetActingForce();
    CForceData* linked = GetLinkedForce();
    // A foreign link shows only if it leads to the acting force's own main force. A missing link
    // also counts as hidden, so the asterisks do not reveal whether a link exists.
    return !linked || !acting || linked->GetMainForce() != acting->GetMainForce();
}

int CForceData::GetStateTitleOrder() const
{
    const int t = GetStateTitleIndex();
    if (t < 0)
        return kParamNoForce;
    // Turns title indices 0 to 19 into distinct ranks 19 to 0. Indices 4 to 8 become 4 to 0, 9
    // becomes 5, 0 to 3 become 19 to 16, and 10 to 19 become 15 to 6. An index of 20 would collide
    // with 9 at rank 5.
    if (t >= 4 && t <= 8)
        return 8 - t;
    if (t == 9)
        return 5;
    return t < 10 ? 19 - t : 25 - t;
}

int CForceData::GetRankParam() const
{
    const CKanshakuData* rank = GetKanshakuData();
    // -1 stands for no rank; ids 14 and 150 test for it before reversing the scale.
    return rank ? rank->GetIndex() : -1;
}

int CForceData::GetParam(int id)
{
    // This comes before any value is worked out, so a marked force yields the hidden marker for
    // these ids whatever the cases below would return.
    if (IsHiddenWhenMarked(id) && IsForceMarked())
        return kParamHidden;
    // Ids 31 to 71 map to tactic indices 0 to 40.
    if (id >= 31 && id <= 71)
        return HasHeihou(id - 31) ? 1 : 0;
    // Ids 80 to 129 map to force indices 0 to 49, one friendship column per index.
    if (id >= 80 && id <= 129)
        return GetFriendshipByIndex(id - 80);

    const CPersonData* ruler = GetRuler();
    const bool rulerValid = IsGameObjectValid(ruler);
    CForceData* acting = GetGameProgress().GetActingForce();
    switch (id) {
    case 0:
        return GetIndex();
    case 1:
        return GetMainForceIndex();
    case 2: {
        // The sort key holds prestige plus one from bit 12 up and the tie-break in the low 12
        // bits. Prestige 500 with ruler number 20 gives 501 * 4096 + 830 = 2052926. A marked force
        // gets 0 in the prestige part, so its place does not betray the hidden figure.
        int key = (IsForceMarked() ? 0 : GetPrestige() + 1) << 12;
        // Registered and trainee-born rulers are numbered from 800 up: their
        // tie-break stays at 0 rather than spilling a negative value over
        // the prestige bits.
        if (rulerValid)
            key |= minmax(850 - ruler->GetPersonNumber(), 0, 0xFFF);
        return key;
    }
    case 3:
    case 6:
    case 149:
        return GetStateTitleOrder();
    case 4:
    case 153:
        // Subtracting from 50 reverses the order: index 0 gives 50 and index 3 gives 47. The text
        // for these ids is a name, so the number is not what appears.
        return 50 - GetIndex();
    case 5:
        return GetStateTitleIndex();
    case 7:
        return PersonNumberOf(ruler);
    case 8:
        return -1;
    case 9:
    case 151:
        // Lower person numbers get higher values, 20 giving 830; id 156 does the same with
        // m_leader instead of the ruler.
        return rulerValid ? 850 - ruler->GetPersonNumber() : -1;
    case 10:
        return PersonNumberOf(GetStrategist());
    case 11:
        return GetBasePrestige();
    case 12:
        return GetPrestige();
    case 13:
        return GetRankParam();
    case 14:
    case 150:
        // Reversed so that rank index 0 gives 9. The missing rank is caught first, since 9 - (-1)
        // would put it on top with 10.
        return GetRankParam() < 0 ? -1 : 9 - GetRankParam();
    case 15:
    case 159:
        return GetWholeFunds();
    case 17:
    case 167:
        return GetWholeProvisions();
    case 19:
    case 160:
        return m_funds;
    case 21:
    case 168:
        return m_provisions;
    case 16:
        return GetWholeGoldBalance(90);
    case 18:
        return GetWholeFoodBalance(360);
    case 20:
        return GetGoldBalance(90);
    case 22:
        return GetFoodBalance(360);
    case 23:
        return GetWholeCitiesPopulation();
    case 24:
        return GetWholeCitiesRecruitPool();
    case 25:
        return GetTotalTroops();
    case 26:
        return GetTotalWounded();
    case 27:
        return GetOwnCitiesPopulation();
    case 28:
        return GetOwnCitiesRecruitPool();
    case 29:
        return GetCorpsTotalTroops();
    case 30:
        return GetCorpsTotalWounded();
    case 161:
        return GetWholeSalaryUntilSeasonEnd();
    case 162:
        return GetCorpsSalaryUntilSeasonEnd();
    case 163:
        return GetWholeGoldIncome(90);
    case 164:
        return GetGoldIncome(90);
    case 165:
        return GetWholeFundsForecast();
    case 166:
        return GetFundsForecast();
    case 169:
        return GetWholeProvisionsUntilSummerEnd();
    case 170:
        return GetCorpsProvisionsUntilSummerEnd();
    case 171:
        return GetWholeFoodIncome(360);
    case 172:
        return GetFoodIncome(360);
    case 173:
        return GetWholeProvisionsForecast();
    case 174:
        return GetProvisionsForecast();
    case 179:
        // The four shortage flags use a strict comparison: funds that exactly equal the salaries
        // due give 0.
        return GetWholeFunds() < GetWholeSalaryUntilSeasonEnd() ? 1 : 0;
    case 180:
        return GetWholeProvisions() < GetWholeProvisionsUntilSummerEnd() ? 1 : 0;
    case 181:
        return m_funds < GetCorpsSalaryUntilSeasonEnd() ? 1 : 0;
    case 182:
        return m_provisions < GetCorpsProvisionsUntilSummerEnd() ? 1 : 0;
    case 139:
    case 142:
        // Id 139 sums captives over the whole main force, id 142 over this record's own units.
        return CountOverUnits(this, id == 139, [](CUnitData& unit) { return unit.GetCaptiveCount(); });
    case 157:
        return CountOverUnits(
            this, true, [](CUnitData& unit) { return unit.TestFlags(CUnitData::kFlagOnField) ? 1 : 0; });
    case 144: {
        const CChiikiBuildingData* base = StrategistBase(this);
        return base ? base->GetId() : -1;
    }
    case 145:
    case 152: {
        const CChiikiBuildingData* base = StrategistBase(this);
        return base ? 250 - base->GetId() : -1;
    }
    case 148:
        return GetTravelDaysToStrategist();
    case 158: {
        const CChiikiBuildingData* from = CurrentCommandFacility;
        const CChiikiBuildingData* base = StrategistBase(this);
        // With either end missing, two zero points are passed, so the result still comes from
        // GetArrivalDays instead of a marker.
        if (!IsGameObjectValid(from) || !base)
            return GetArrivalDays(POINT {}, POINT {});
        return GetArrivalDays(from->GetMapPosition(), base->GetMapPosition());
    }
    case 186: {
        const CPolicyWord word(GetSpareWord());
        // A target force takes precedence over a target facility. GetParamText repeats this order
        // for the name, and the two must stay in step.
        if (const CForceData* target = word.GetTargetForce())
            return target->GetIndex();
        if (const CChiikiBuildingData* facility = word.GetTargetFacility())
            return facility->GetIndex();
        return -1;
    }
    case 72: {
        const int first = GetFirstHeihouIndex();
        // The earliest tactic gets the highest value: index 0 gives 41, index 40 gives 1, none
        // gives -1.
        return first < 0 ? -1 : 41 - first;
    }
    case 73:
        return IsCoalitionMember() ? 1 : 0;
    case 74:
        return IsCoalitionLeader() ? 1 : 0;
    case 75:
        return IsCoalitionTarget() ? 1 : 0;
    case 76:
        return GetCoalitionState();
    case 77:
        return m_referencedForce && m_referencedForce->GetIndex() >= 0 ? 50 - m_referencedForce->GetIndex() : -1;
    case 78:
        // Main forces have no policy value here; for other records the policy is revealed only if
        // they share the acting force's main force.
        if (IsMainForce())
            return kParamNoForce;
        return IsOwnOfActingForce() ? 4 - m_policy : kParamHidden;
    case 79:
        if (IsMainForce())
            return kParamNoForce;
        if (!IsOwnOfActingForce())
            return kParamHidden;
        // Policies 0 and 1 give no target id. GetParamText goes further and prints a target name
        // for policy 2 alone.
        if (m_policy == 0 || m_policy == 1)
            return -1;
        return static_cast<int>(ConvertMessageId(m_targetId));
    case 130:
        if (!acting)
            return -1;
        // Compares records, not main forces, so another record under the same main force still
        // gets a grade.
        if (acting == this)
            return kParamNoForce;
        return GetFriendshipGrade(acting);
    case 131:
        // The value tells just whether the link is hidden; the name is fetched from the linked
        // force in GetParamText.
        return IsLinkHidden() ? kParamHidden : -1;
    case 132:
        if (IsLinkHidden())
            return kParamHidden;
        return GetLinkedForce() ? static_cast<int>(ConvertMessageId(GetLinkTargetId())) : -1;
    case 134:
        if (IsLinkHidden())
            return kParamHidden;
        return GetLinkedForce() ? GetLinkTerm() * 10 : kParamNoForce;
    case 135:
        return IsCoalitionMember() || IsCoalitionTarget() ? GetWorldHeader().coalitionCounter * 10 : kParamNoForce;
    case 136:
        return CountCorpsRecords();
    case 137:
        return CountCities();
    case 138:
        return CountOfficers();
    case 140:
        return CountOwnCities();
    case 141:
        return CountCorpsOfficers();
    case 143:
        return GetColor();
    case 146:
        return GetKanshakuIndex() == 0 ? 1 : 0;
    case 147:
        return IsPlayerForce() ? 1 : 0;
    case 154:
    case 155:
        // These two columns exist for their names, so they carry no value to compare.
        return -1;
    case 156:
        return IsGameObjectValid(m_leader) ? 850 - m_leader->GetPersonNumber() : -1;
    case 175:
        return IsCourtSide() ? 1 : 0;
    case 176:
        if (!acting)
            return -1;
        if (acting == this)
            return kParamNoForce;
        // Friendship is looked up by the acting side's main force index, even when the acting
        // record is not itself the main one.
        return GetFriendshipByIndex(acting->GetMainForceIndex());
    case 177:
        return CountPersons();
    case 178:
        return CountCorpsPersons();
    case 183:
        // Ids 183 to 185 unpack one word: bits 0 to 6, bit 7 and bits 12 to 15. For 0x30A5 they
        // give 37, 1 and 3, and 3 is shown as "Building".
        return static_cast<int>(GetSpareWord() & 127);
    case 184:
        return (GetSpareWord() & 0x80) ? 1 : 0;
    case 185:
        return static_cast<int>((GetSpareWord() & 0xF000) >> 12);
    default:
        return 0;
    }
}

BOOL CForceData::GetParamText(int id, CString& text)
{
    // Many branches below leave the text alone when there is nothing to show, so it must start
    // empty. The returned length then doubles as FALSE for a blank cell.
    text.Empty();
    if (id < 0 || id >= kForceParamCount)
        return FALSE;
    const int width = GetParamWidth(id);
    const int value = GetParam(id);
    const bool marked = IsForceMarked();

    if ((id >= 31 && id <= 75) || id == 146 || id == 147 || id == 175) {
        // Id 72 lies inside the flag range but shows a tactic's name, so it drops through to the
        // switch.
        if (id != 72) {
            if (value != 0)
                text = "○";
            return text.GetLength();
        }
    }
    if (id >= 80 && id <= 129) {
        // Formatted directly, since NumberText would read a negative number as a marker or print
        // nothing.
        text.Format("%d", value);
        return text.GetLength();
    }
    switch (id) {
    case 2:
    case 7:
    case 8:
    case 9:
    case 154:
        text = GetRulerName();
        break;
    case 3:
        text = GetName();
        break;
    case 4:
    case 155:
        text = GetLeaderName();
        break;
    case 5:
    case 6:
        text = GetStateTitleName();
        break;
    case 10:
        text = GetStrategistName();
        break;
    case 16:
    case 18:
    case 20:
    case 22:
        // Balances can be negative, which NumberText would swallow. That is why the marked state
        // is tested here and the number is formatted as it is.
        if (marked)
            AppendAsterisks(text, width);
        else
            text.Format("%d", value);
        break;
    case 130:
        if (value < 0)
            text = "－－";
        else
            text = GetRelationName(value);
        break;
    case 13:
    case 14:
        text = GetKanshakuName();
        break;
    case 150:
        Coloured(text, kColourForce, GetKanshakuName());
        break;
    case 72:
        // The index is fetched again because the value is the reversed rank, not the index itself.
        if (const CHeihouData* tactic = GetHeihouByIndex(GetFirstHeihouIndex()))
            text = tactic->GetName();
        break;
    case 132:
        if (value == kParamHidden) {
            // Wide characters are counted at half the column width, so width 10 takes 5 of them.
            AppendWideAsterisks(text, width / 2);
        } else if (GetLinkedForce()) {
            if (CMapObjectData* target = GetGameObjectByTypedId(GetLinkTargetId())) {
                // The target may be a facility or a unit; for another kind of object the text
                // stays empty.
                if (CChiikiBuildingData* facility = DynamicDowncast<CChiikiBuildingData>(target))
                    facility->AppendNameWithKind(text);
                else if (CUnitData* unit = DynamicDowncast<CUnitData>(target))
                    unit->GetNameString(text);
            }
        }
        break;
    case 133:
        // Keeps the column blank; the default branch would print the 0 that GetParam gives for
        // this id.
        break;
    case 144:
    case 145:
        if (CChiikiBuildingData* base = StrategistBase(this))
            base->AppendNameWithKind(text);
        break;
    case 152:
        if (CChiikiBuildingData* base = StrategistBase(this))
            Coloured(text, kColourForce, base->GetNameWithKind());
        break;
    case 186: {
        // The word is decoded anew because the value is a bare index, which does not tell a force
        // from a facility.
        const CPolicyWord word(GetSpareWord());
        if (const CForceData* target = word.GetTargetForce())
            text = target->GetRulerName();
        else if (const CChiikiBuildingData* facility = word.GetTargetFacility())
            text = facility->GetName();
        break;
    }
    case 76:
        text = GetCoalitionStateName();
        break;
    case 77:
        if (m_referencedForce)
            text = m_referencedForce->GetRulerName();
        break;
    case 78:
        if (value == kParamNoForce)
            AppendWideDashes(text, width / 2);
        else if (value == kParamHidden)
            AppendWideAsterisks(text, width / 2);
        else
            text = GetPolicyName();
        break;
    case 79:
        // Hidden has to be tested first: with a policy other than 2 the next branch would print
        // dashes and disclose that a foreign record has no force target.
        if (value == kParamHidden)
            AppendWideAsterisks(text, width / 2);
        else if (value == kParamNoForce || m_policy != 2)
            AppendWideDashes(text, width / 2);
        else if (CForceData* target = GetTargetForce())
            text = target->GetName();
        break;
    case 131:
        if (value == kParamHidden)
            AppendWideAsterisks(text, width / 2);
        else if (GetLinkedForce())
            text = GetLinkedForce()->GetRulerName();
        break;
    case 149:
        // Ids 149 to 153 and 156 repeat names of plain columns wrapped in colour codes, and their
        // runs in kForceColumns are 12 wide.
        Coloured(text, kColourForce, GetName());
        break;
    case 151:
        Coloured(text, kColourPerson, GetRulerName());
        break;
    case 153:
        Coloured(text, kColourForce, GetLeaderName());
        break;
    case 156:
        Coloured(text, kColourPerson, GetLeaderName());
        break;
    case 179:
    case 180:
    case 181:
    case 182:
        // A shortage shows a cross and enough stock shows nothing; a marked force gets a single
        // wide asterisk in place of either.
        if (value == kParamHidden)
            text = "＊";
        else if (value == 1)
            text = "×";
        break;
    case 184:
        // Unlike the flags handled at the top, a zero here is spelled out as a cross instead of a
        // blank.
        text = value ? "○" : "×";
        break;
    case 185:
        if (value >= 0 && value < static_cast<int>(sizeof(kPolicyKindTexts) / sizeof(kPolicyKindTexts[0])))
            text = kPolicyKindTexts[value];
        break;
    default:
        // Remaining ids are plain numbers; a hidden one, such as 15 on a marked force, becomes
        // asterisks sized by its column width.
        NumberText(text, value, width);
        break;
    }
    return text.GetLength();
}
