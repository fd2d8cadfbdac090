#include "hardtool/OfficerTable.h"

#include <algorithm>
#include <vector>

namespace {

// Entries 0..57 of the defaults: officer a, officer b, intimacy.
constexpr IntimacyPair kDefaultPairs[] = { { 621, 95, 45 }, { 621, 416, 45 }, { 95, 416, 45 }, { 235, 351, 45 },
    { 95, 376, 45 }, { 95, 502, 45 }, { 95, 176, 45 }, { 416, 376, 45 }, { 416, 502, 45 }, { 416, 176, 45 },
    { 376, 502, 45 }, { 376, 176, 45 }, { 502, 176, 45 }, { 642, 429, 40 }, { 621, 356, 40 }, { 552, 238, 40 },
    { 376, 689, 40 }, { 278, 690, 40 }, { 118, 531, 40 }, { 102, 418, 40 }, { 562, 588, 40 }, { 95, 422, 30 },
    { 621, 278, 30 }, { 326, 82, 30 }, { 278, 498, 30 }, { 111, 155, 30 }, { 111, 453, 30 }, { 155, 453, 30 },
    { 439, 468, 30 }, { 95, 230, 30 }, { 370, 351, 20 }, { 502, 499, 20 }, { 422, 66, 20 }, { 422, 597, 20 },
    { 66, 597, 20 }, { 58, 399, 20 }, { 176, 146, 20 }, { 176, 540, 20 }, { 82, 74, 20 }, { 82, 324, 20 },
    { 82, 319, 20 }, { 74, 324, 20 }, { 74, 319, 20 }, { 324, 319, 20 }, { 232, 257, 20 }, { 621, 649, 20 },
    { 116, 625, 20 }, { 137, 458, 20 }, { 182, 395, 20 }, { 113, 634, 20 }, { 376, 441, 20 }, { 270, 442, 20 },
    { 270, 387, 20 }, { 270, 195, 20 }, { 442, 387, 20 }, { 442, 195, 20 }, { 387, 195, 20 }, { 129, 83, 20 } };

} // namespace

void OfficerTable::SetDefaults()
{
    words.fill(kDefaultLearnableLevelWord);
    pairs.fill(IntimacyPair {});
    // The defaults fill 58 of the 116 places. The fill before the copy leaves the others at three
    // zeros and clears pairs from an earlier use of the table.
    std::copy(std::begin(kDefaultPairs), std::end(kDefaultPairs), pairs.begin());
    proficiencyCap = 1500;
}

int OfficerTable::PackPair(const IntimacyPair& pair)
{
    // Nothing is masked here, so a field wider than its bits would spill into the next one. The
    // pair 621, 95, 45 gives 621 + 95 * 1024 + 45 * 1048576 = 47283821.
    return pair.a | pair.b << 10 | pair.intimacy << 20;
}

IntimacyPair OfficerTable::UnpackPair(int line)
{
    // Bits 26 to 31 are dropped, so a negative number still gives three fields within their
    // widths.
    return { static_cast<WORD>(line & 0x3FF), static_cast<WORD>(line >> 10 & 0x3FF),
        static_cast<WORD>(line >> 20 & 0x3F) };
}

TableReadResult ReadOfficerFile(LPCSTR name, OfficerTable& table)
{
    return ReadNumberLines(name, kOfficerFileLines, [&table](int line, int value) {
        if (line <= kTableOfficers) {
            // Nine rows of two bits; the bits above them are 0.
            table.words[line - 1] = static_cast<LearnableLevelWord>(value) & 0x3FFFF;
        } else if (line <= kTableOfficers + kIntimacyPairs) {
            IntimacyPair pair = OfficerTable::UnpackPair(value);
            // The fields hold up to 1023 and 63; the dialog takes 0..799 and 0..60.
            pair.a = std::min<WORD>(pair.a, kTableOfficers - 1);
            pair.b = std::min<WORD>(pair.b, kTableOfficers - 1);
            pair.intimacy = std::min<WORD>(pair.intimacy, kMaxIntimacy);
            table.pairs[line - kTableOfficers - 1] = pair;
        } else {
            // The number is cut to its low 16 bits before it is clamped, so -1 becomes 65535 and
            // ends at the upper limit, not the lower one.
            table.proficiencyCap = static_cast<WORD>(
                std::clamp<int>(static_cast<WORD>(value), kMinProficiencyCap, kMaxProficiencyCap));
        }
    });
}

CString WriteOfficerFile(LPCSTR name, const OfficerTable& table)
{
    std::vector<int> lines(table.words.begin(), table.words.end());
    for (const IntimacyPair& pair : table.pairs)
        lines.push_back(OfficerTable::PackPair(pair));
    lines.push_back(table.proficiencyCap);
    return TableWriteMessage(WriteNumberLines(name, lines), "打开武将配置文件失败!", "写入武将配置文件失败!(%d, %d)");
}
