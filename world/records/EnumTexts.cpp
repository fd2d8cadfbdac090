/*
 * Maps enumeration values to display texts through constant tables, with the value itself as the
 * index. The accessors for these tables all go through Pick, which does the range check, so
 * callers may pass an unchecked value or a "none" of -1. State titles are the exception: their
 * names come from a lookup function that has to be installed first, and until then they read as
 * empty. The order of entries in a table is therefore part of its meaning.
 */
#include "world/records/EnumTexts.h"

#include <cstddef>

namespace {
// Returned in place of null, so a caller can use any result as a string without testing it.
const char kEmpty[] = "";

// N is deduced from the table passed in, so the bound follows the table when entries are added.
// For example, kDone has two entries: index 1 gives the second, while 2 and -1 give the empty
// text.
template <size_t N> const char* Pick(const char* const (&texts)[N], int index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? texts[index] : kEmpty;
}

// In this and the following tables the position is the enumeration value. New entries belong at
// the end; one put in the middle would rename every value after it.
const char* const kMarks[] = {"×", "○", "◎"};
const char* const kDone[] = {"未", "完"};
const char* const kRelations[] = {"險惡", "不和", "中立", "好意", "信賴"};
const char* const kDelegationPolicies[] = {"一般委任", "重視內政", "打倒敵勢", "攻略設施"};
const char* const kPersonStatuses[] = {"君主", "都督", "軍師", "一般", "俘虜", "在野", "未知", "待命", "死亡", "NPC"};
const char* const kAbilities[] = {"統率", "武力", "智力", "政治"};
const char* const kSexes[] = {"男", "女"};
const char* const kPersonalities[] = {"莽撞", "剛膽", "冷靜", "慎重"};
const char* const kHealthStates[] = {"良", "輕傷", "重傷"};
const char* const kFormationPositions[] = {"前鋒", "中鋒", "後衛"};
// Indexed by facility type, 0 to 10, in step with kFacilitySuffixes below; a new type needs an
// entry in both.
const char* const kFacilityTypes[] = {"都市", "港", "關", "陣", "砦", "箭樓", "城塞", "柵欄", "土砂", "土壘", "石兵"};
const char* const kGarrisonStates[] = {"不在", "駐在", "常駐"};
const char* const kTroopKinds[] = {"步兵", "騎兵", "弓騎", "弩兵", "水軍", "攻城", "智略", "謀略", "策略"};
const char* const kTargetKinds[] = {"武將", "部隊", "設施", "勢力"};
// Entry 0 is a visible word for "none", which differs from the empty text that an index outside
// the table gives.
const char* const kFormationEffects[] = {
    "無",
    "易於發動步兵系兵法。",
    "易於發動步兵系兵法。較易虜獲敵方武將。",
    "易於發動騎兵系兵法。",
    "易於發動騎兵系兵法。較易發動單挑。",
    "易於發動騎兵、弓騎系兵法。",
    "易於發動騎兵、弓騎系兵法。較易發動兵法連鎖。",
    "易於發動弩兵系兵法。",
    "易於發動弩兵、弓騎系兵法。較易發動狙擊。",
    "狀況不易失常。士兵不易死亡。",
    "對步兵系兵法的防禦較弱。",
    "可發動兵法「箭雨」。",
    "可發動兵法「強襲」。",
    "可發動兵法「箭嵐」。",
    "可發動兵法「強攻」「箭嵐」。",
};
const char* const kItemTypes[]
    = {"名馬", "武器", "兵書", "政書", "史書", "經書", "論文", "地圖", "醫書", "奇書", "玉璽", "寶物", "裝飾"};
const char* const kItemEffects[] = {"安然撤退", "信望+100"};
const char* const kUnitStates[] = {"未使用", "一般", "交戰", "陷住", "偽報", "無陣", "混亂", "潰敗", "高昂"};
// Commands 40-50 name the facility they build, so some pairs share a text.
const char* const kCommands[] = {
    "巡察", "商業", "開墾", "修築", "徵兵", "訓練", "買進", "賣出", "撤除", "出征", // 0-9
    "建設", "輸送", "委任", "軍師", "爵位", "褒獎", "授與", "沒收", "處斬", "流放", // 10-19
    "決定方針", "召來", "移動", "探索", "登庸", "偽報", "擾亂", "激勵", "救援", "離間", // 20-29
    "燒夷", "奪取", "流言", "贈與", "請求", "交還", "勸降", "撤回", "攻擊", "進軍", // 30-39
    "陣", "砦", "箭樓", "城塞", "柵欄", "柵欄", "土砂", "土砂", "土壘", "土壘", // 40-49
    "石兵", "輸送", "撤退", "俘虜處置", "仕官待遇", "俘虜", "延攬", "部隊", "迎擊", "援軍", // 50-59
    "占領", "買賣", "方針", "閒人", "回覆勸降", "回覆贈與", "決定交還", "回覆交還", "決定請求", "回覆請求", // 60-69
    "登庸在野", // 70
};
const char* const kSeasons[] = {"春", "夏", "秋", "冬"};
// Follows the values of CFixedBuildingData::GetOrientation: 0 north-south, 1 east-west. Its third
// value, 2 for none, lies outside the table.
const char* const kOrientations[] = {"南北", "東西"};
// Types 0 (city) and 2 (pass) take no suffix.
const char* const kFacilitySuffixes[] = {kEmpty, " ", kEmpty, " ", " ", " ", " ", " ", " ", " ", " "};
const char* const kTerrains[] = {"森", "土", "草", "濕地", "水域", "橋", "岩", "淺瀨"};
const char* const kPolicyKinds[] = {"Standard", "Domestic", "Force", "Building", "Area", "Trans.", "Military"};

// Neighbouring string literals join when a comma between them is missing, which would silently
// shift all later entries. The fixed count turns that into a build error: seven rows of ten and
// one more make 71.
static_assert(sizeof(kCommands) / sizeof(kCommands[0]) == 71);
static_assert(sizeof(kFormationEffects) / sizeof(kFormationEffects[0]) == 15);
// Eleven entries, one for each facility type from 0 to 10.
static_assert(sizeof(kFacilitySuffixes) / sizeof(kFacilitySuffixes[0]) == 11);

// Null until SetStateTitleNameLookup is called.
StateTitleNameLookup g_stateTitleNames = nullptr;
} // namespace

const char* GetMarkName(int index)
{
    return Pick(kMarks, index);
}
const char* GetDoneName(int index)
{
    return Pick(kDone, index);
}
const char* GetRelationName(int index)
{
    return Pick(kRelations, index);
}
const char* GetDelegationPolicyName(int index)
{
    return Pick(kDelegationPolicies, index);
}
const char* GetPersonStatusName(int index)
{
    return Pick(kPersonStatuses, index);
}
const char* GetAbilityName(int index)
{
    return Pick(kAbilities, index);
}
const char* GetSexName(int index)
{
    return Pick(kSexes, index);
}
const char* GetPersonalityName(int index)
{
    return Pick(kPersonalities, index);
}
const char* GetHealthStateName(int index)
{
    return Pick(kHealthStates, index);
}
const char* GetFormationPositionName(int index)
{
    return Pick(kFormationPositions, index);
}
const char* GetFacilityTypeName(int index)
{
    // The -1 that FacilityTypeOfKind gives for an unknown kind ends up here as the empty text.
    return Pick(kFacilityTypes, index);
}
const char* GetGarrisonStateName(int index)
{
    return Pick(kGarrisonStates, index);
}
const char* GetTroopKindName(int index)
{
    return Pick(kTroopKinds, index);
}
const char* GetTargetKindName(int index)
{
    return Pick(kTargetKinds, index);
}
const char* GetFormationEffectText(int index)
{
    return Pick(kFormationEffects, index);
}
const char* GetItemTypeName(int index)
{
    return Pick(kItemTypes, index);
}
const char* GetItemEffectText(int index)
{
    return Pick(kItemEffects, index);
}
const char* GetUnitStateName(int index)
{
    return Pick(kUnitStates, index);
}
const char* GetCommandName(int index)
{
    // A text does not lead back to one command: 44 and 45 read the same, and so do 11 and 51.
    return Pick(kCommands, index);
}
const char* GetSeasonName(int index)
{
    return Pick(kSeasons, index);
}
const char* GetOrientationName(int index)
{
    return Pick(kOrientations, index);
}
const char* GetFacilityNameSuffix(int index)
{
    return Pick(kFacilitySuffixes, index);
}
const char* GetTerrainName(int index)
{
    return Pick(kTerrains, index);
}
const char* GetPolicyKindName(int index)
{
    return Pick(kPolicyKinds, index);
}

const char* GetStateTitleName(int number)
{
    // Two cases end in the empty text: no lookup installed, and a lookup that answers null for
    // this number.
    const char* name = g_stateTitleNames ? g_stateTitleNames(number) : nullptr;
    return name ? name : kEmpty;
}

void SetStateTitleNameLookup(StateTitleNameLookup lookup)
{
    // Replaces any earlier lookup; only one is held at a time.
    g_stateTitleNames = lookup;
}
