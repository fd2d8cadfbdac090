/*
 * Turns the tool's options and numbers into the 28 integers of the settings file and back. Two
 * tables drive it: one gives each option its file line and bit, the other each number its default,
 * limits and line. GetLineValue and SetLineValue translate between a line and the fields, and the
 * file functions reach the values only through them. Reading stores line by line and then repairs
 * what is out of range. Writing takes the values as they stand, so a caller that needs ordered
 * split points asks FindSplitPointFault first.
 */
#include "hardtool/ToolSettings.h"

#include "platform/gamelink/HardRecord.h"

// An option's position here is its index in ToolSettings::options, while line and bit place it in
// the file. The two are independent: reordering rows moves the in-memory indexes, but changing a
// bit changes what existing settings files mean. A pair of line and bit must stay unique, or two
// options would share one flag.
const ToolOption kToolOptions[kToolOptionCount] = {
    { "小兵培养", 1013, "难度选项", 10, 0 },
    { "加强电脑势力联盟", 1016, "难度选项", 10, 1 },
    { "电脑群攻", 1033, "难度选项", 10, 2 },
    { "军师准确判断的智力=110", 1049, "难度选项", 10, 3 },
    { "加倍电脑钱粮收入", 1046, "难度选项", 10, 4 },
    { "允许电脑接力救援", 1052, "难度选项", 10, 5 },
    { "电脑与玩家势力接壤的都设重点部署兵力", 1053, "难度选项", 10, 6 },
    { "禁止“遇到华佗”", 1054, "难度选项", 10, 7 },
    { "启用电脑蛮族阵型", 1047, "难度选项", 10, 8 },
    { "增加探索能力上限", 1044, "难度选项", 10, 9 },
    { "减少玩家攻陷都设时获得的钱粮", 1057, "难度选项", 10, 10 },
    { "开启迷雾", 1059, "大地图迷雾", 10, 11 },
    { "玩家按常规概率抓获灭亡势力的武将", 1063, "难度选项", 10, 12 },
    { "无守将都市减少内政", 1065, "难度选项", 10, 13 },
    { "电脑可探索宝物", 1066, "难度选项", 10, 14 },
    { "士兵数减少兵法伤害", 1067, "系统选项", 11, 0 },
    { "武将长生不老", 1017, "系统选项", 11, 1 },
    { "武将均可阵亡", 1018, "系统选项", 11, 2 },
    { "禁止电脑离间", 1032, "系统选项", 11, 3 },
    { "士兵数和统率增加兵法伤害", 1015, "系统选项", 11, 4 },
    { "“第二兵法”系统", 1029, "系统选项", 11, 5 },
    { "武将与君主的相性差影响离间和登用", 1034, "系统选项", 11, 6 },
    { "减少伤兵率", 1030, "系统选项", 11, 7 },
    { "禁止电脑划分军团", 1037, "系统选项", 11, 8 },
    { "烧夷增加烧兵粮效果", 1038, "系统选项", 11, 9 },
    { "禁止电脑烧夷", 1040, "系统选项", 11, 10 },
    { "禁止玩家委任军团运输和救援", 1042, "系统选项", 11, 11 },
    { "增加耐久的普防系数", 1048, "系统选项", 11, 12 },
    { "都市兵役人口不累加", 1050, "系统选项", 11, 13 },
    { "同系物理兵法联动", 1051, "系统选项", 11, 14 },
    { "动态增加兵法熟练度", 1031, "系统选项", 11, 15 },
    { "动态增加武将能力", 1041, "系统选项", 11, 16 },
    { "部队最高统率决定部队普通攻防", 1043, "系统选项", 11, 17 },
    { "减少远程兵法对设施的伤害", 1055, "系统选项", 11, 18 },
    { "重视内政委任军团可征兵", 1056, "系统选项", 11, 19 },
    { "调整水军兵法发动率", 1058, "系统选项", 11, 20 },
    { "设施耐久为0即破城", 1060, "系统选项", 11, 21 },
    { "修正地域所属都市", 1061, "系统选项", 11, 22 },
    { "士气影响兵法发动率", 1062, "系统选项", 11, 23 },
    { "雁行利于兵法联动", 1064, "系统选项", 11, 24 },
};

// The limits are the ones the game checks the tool's values against.
constexpr const gamelink::NumberLimit* L = gamelink::kHardNumberLimits;

// Row order matters: NumberIndexOfLine computes the index from the line without searching, the
// split triples and the five factors are found by fixed indexes, and row i takes its limits from
// L[i]. A row inserted or moved has to be matched in all of these.
const ToolNumber kToolNumbers[kToolNumberCount] = {
    { "资金增长分隔点(×4096)", 1020, 12, L[0].minValue, L[0].maxValue, 1, false },
    { "资金增长分隔点(×4096)", 1021, 24, L[1].minValue, L[1].maxValue, 2, false },
    { "资金增长分隔点(×4096)", 1022, 49, L[2].minValue, L[2].maxValue, 3, false },
    { "兵粮增长分隔点(×8192)", 1023, 24, L[3].minValue, L[3].maxValue, 4, false },
    { "兵粮增长分隔点(×8192)", 1024, 49, L[4].minValue, L[4].maxValue, 5, false },
    { "兵粮增长分隔点(×8192)", 1025, 98, L[5].minValue, L[5].maxValue, 6, false },
    { "兵役增长分隔点(×16384)", 1026, 9, L[6].minValue, L[6].maxValue, 7, false },
    { "兵役增长分隔点(×16384)", 1027, 24, L[7].minValue, L[7].maxValue, 8, false },
    { "兵役增长分隔点(×16384)", 1028, 49, L[8].minValue, L[8].maxValue, 9, false },
    { "游戏年份差值", 1039, 0, L[9].minValue, L[9].maxValue, 12, true },
    { "兵法伤害系数", 1045, 10, L[10].minValue, L[10].maxValue, 13, false },
    { "单挑阵亡系数", 1137, 0, L[11].minValue, L[11].maxValue, 14, false },
    { "无爵位的俸禄", 1138, 1, L[12].minValue, L[12].maxValue, 15, false },
    { "阻击概率系数", 1139, 5, L[13].minValue, L[13].maxValue, 16, false },
    { "电脑乱战系数", 1140, 0, L[14].minValue, L[14].maxValue, 17, false },
    { "相性同化系数", 1150, 0, L[15].minValue, L[15].maxValue, 18, false },
    { "部队武将数兵法概率系数", 1145, 20, L[16].minValue, L[16].maxValue, 19, false },
    { "部队武将数兵法概率系数", 1146, 14, L[17].minValue, L[17].maxValue, 20, false },
    { "部队武将数兵法概率系数", 1147, 10, L[18].minValue, L[18].maxValue, 21, false },
    { "部队武将数兵法概率系数", 1148, 9, L[19].minValue, L[19].maxValue, 22, false },
    { "部队武将数兵法概率系数", 1149, 8, L[20].minValue, L[20].maxValue, 23, false },
    { "都市/设施/部队视野", 1141, 80, L[21].minValue, L[21].maxValue, 24, false },
    { "都市/设施/部队视野", 1142, 60, L[22].minValue, L[22].maxValue, 25, false },
    { "都市/设施/部队视野", 1143, 40, L[23].minValue, L[23].maxValue, 26, false },
    { "兵力显示误差", 1144, 50, L[24].minValue, L[24].maxValue, 27, false },
    { "军师报告系数", 1151, 5, L[25].minValue, L[25].maxValue, 28, false },
};

void ToolSettings::SetDefaults()
{
    for (int& o : options)
        o = 0;
    for (int i = 0; i < kToolNumberCount; ++i)
        numbers[i] = kToolNumbers[i].defaultValue;
}

int NumberIndexOfLine(int line)
{
    if (line >= 1 && line <= 9)
        return line - 1;
    if (line >= 12 && line <= kSettingsFileLines)
        return line - 3;
    return -1;
}

int ToolSettings::GetLineValue(int line) const
{
    const int n = NumberIndexOfLine(line);
    if (n >= 0)
        return numbers[n];
    DWORD mask = 0;
    for (int i = 0; i < kToolOptionCount; ++i)
        if (kToolOptions[i].line == line && options[i])
            mask |= 1u << kToolOptions[i].bit;
    return static_cast<int>(mask);
}

void ToolSettings::SetLineValue(int line, int value)
{
    const int n = NumberIndexOfLine(line);
    if (n >= 0) {
        numbers[n] = value;
        return;
    }
    const DWORD mask = static_cast<DWORD>(value);
    for (int i = 0; i < kToolOptionCount; ++i)
        if (kToolOptions[i].line == line)
            options[i] = (mask >> kToolOptions[i].bit) & 1;
}

namespace {

bool InLimits(const ToolNumber& n, int v)
{
    if (n.isSigned)
        return v >= n.minValue && v <= n.maxValue;
    // As unsigned, -1 becomes 4294967295 and so fails the upper limit rather than the lower one.
    const DWORD u = static_cast<DWORD>(v);
    return u >= static_cast<DWORD>(n.minValue) && u <= static_cast<DWORD>(n.maxValue);
}

int Clamp(const ToolNumber& n, int v)
{
    if (InLimits(n, v))
        return v;
    if (n.isSigned)
        return v < n.minValue ? n.minValue : n.maxValue;
    // Only a value outside the limits gets here, so not being below the minimum means being above
    // the maximum. For an unsigned field -1 therefore ends at maxValue, whereas a signed field
    // would take it to minValue.
    return static_cast<DWORD>(v) < static_cast<DWORD>(n.minValue) ? n.minValue : n.maxValue;
}

constexpr int kSplitTriples[3] = { kFundsSplit, kProvisionsSplit, kConscriptsSplit };

} // namespace

void ClampLoadedSettings(ToolSettings& s)
{
    // Numbers come first and triples second, because clamping neighbours to their separate limits
    // can itself change how they compare.
    for (int i = 0; i < kToolNumberCount; ++i) {
        const ToolNumber& n = kToolNumbers[i];
        const bool factor = i >= kUnitOfficerFactors && i < kUnitOfficerFactors + 5;
        if (factor && !InLimits(n, s.numbers[i]))
            s.numbers[i] = n.defaultValue;
        else
            s.numbers[i] = Clamp(n, s.numbers[i]);
    }
    for (int first : kSplitTriples) {
        int* v = &s.numbers[first];
        // One decreasing pair resets the whole triple, since a single replaced value might still
        // clash with the two kept. Funds of 30, 24, 49 that passed the limits fail on 30 > 24 and
        // become 12, 24, 49.
        if (v[0] > v[1] || v[1] > v[2])
            for (int k = 0; k < 3; ++k)
                v[k] = kToolNumbers[first + k].defaultValue;
    }
}

// Changes nothing and stops at the first fault. If funds are in order and provisions are 24, 60,
// 50, the first pair passes, 60 > 50 fails, and the middle field's control, 1024, is returned.
int FindSplitPointFault(const ToolSettings& s)
{
    for (int first : kSplitTriples) {
        const int* v = &s.numbers[first];
        if (v[0] > v[1])
            return kToolNumbers[first].control;
        if (v[1] > v[2])
            return kToolNumbers[first + 1].control;
    }
    return 0;
}

// Nothing is reset beforehand, so lines the file lacks keep what the caller passed in. The limits
// are applied even after a missing file or a read error, because some lines may already have been
// stored by then. The result speaks of the file alone and does not tell whether values were
// adjusted.
TableReadResult ReadSettingsFile(LPCSTR name, ToolSettings& settings)
{
    const TableReadResult result
        = ReadNumberLines(name, kSettingsFileLines, [&](int line, int value) { settings.SetLineValue(line, value); });
    ClampLoadedSettings(settings);
    return result;
}

CString WriteSettingsFile(LPCSTR name, const ToolSettings& settings)
{
    std::vector<int> lines;
    // Lines are collected in ascending order because the writer puts values out by position, with
    // no line number beside them.
    for (int line = 1; line <= kSettingsFileLines; ++line)
        lines.push_back(settings.GetLineValue(line));
    return TableWriteMessage(WriteNumberLines(name, lines), "打开设置参数文件失败!", "写入设置参数文件失败!(%d, %d)");
}
