// The tool's settings: 40 on/off options and 26 numbers that choose the rule
// changes the tool asks of the running game, their built-in defaults and
// limits, and the settings file "VornVXHardPara.txt" (28 lines, one decimal
// integer each: the nine growth split points, the two option masks, then the
// other numbers).
#pragma once

#include "hardtool/ToolTextFile.h"
#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

constexpr int kToolOptionCount = 40;
constexpr int kToolNumberCount = 26;
constexpr int kSettingsFileLines = 28;
constexpr const char* kSettingsFileName = "VornVXHardPara.txt";

// Lines of the settings file that hold the option masks.
constexpr int kOptionMaskLine1 = 10; // 15 options
constexpr int kOptionMaskLine2 = 11; // 25 options

struct ToolOption {
    const char* caption;
    int control; // its check box in the settings dialog
    const char* group;
    int line; // kOptionMaskLine1 or kOptionMaskLine2
    int bit;
};

struct ToolNumber {
    const char* caption;
    int control; // its edit field in the settings dialog
    int defaultValue;
    int minValue;
    int maxValue;
    int line; // its line in the settings file
    bool isSigned; // only the year offset; the others are unsigned fields
};

extern const ToolOption kToolOptions[kToolOptionCount];
// In the order of their file lines (1..9, 12..28).
extern const ToolNumber kToolNumbers[kToolNumberCount];

// Number indexes of the growth split triples (funds, provisions,
// conscripts), three values each, left to right.
constexpr int kFundsSplit = 0;
constexpr int kProvisionsSplit = 3;
constexpr int kConscriptsSplit = 6;
// The first of the five tactic-chance factors by officer count (lines 19..23),
// which keep their defaults on reading when they lie outside their limits.
constexpr int kUnitOfficerFactors = 16;

struct ToolSettings {
    int options[kToolOptionCount] = {};
    int numbers[kToolNumberCount] = {};

    ToolSettings() { SetDefaults(); }
    void SetDefaults();

    // The value of a file line (1..28): a number, or a mask built from the
    // options of lines 10 and 11 (bits beyond the listed ones are 0).
    int GetLineValue(int line) const;
    // Stores a file line's value: a number as given, a mask's listed bits
    // into its options (the other bits are ignored).
    void SetLineValue(int line, int value);

    bool operator==(const ToolSettings&) const = default;
};

// The number index of a file line, or -1 for the mask lines and lines out of range.
int NumberIndexOfLine(int line);

// Brings values read from a file within the settings' limits: each number is
// clamped into its limits (an unsigned field compares as unsigned, so a
// negative value lies above its maximum); the five factors by officer count
// that lie outside their limits take their defaults instead, and a growth
// split triple that decreases from left to right takes its defaults.
void ClampLoadedSettings(ToolSettings& settings);

// The control of the first decreasing neighbour pair of the split triples
// (funds, then provisions, then conscripts; the left control of the pair),
// or 0 when none decreases. Equal neighbours are allowed.
int FindSplitPointFault(const ToolSettings& settings);

// Reads the settings file by the given name (opened from the current folder
// when it is bare). Each line's value is stored as it is read, so a file
// that ends early keeps the values of the lines it holds and the defaults of
// the others; then the values are brought within their limits.
TableReadResult ReadSettingsFile(LPCSTR name, ToolSettings& settings);

// Writes the 28 lines (each "%d" and CR LF); the old file is kept whole when
// anything fails. Answers the message for the user, or an empty text on success.
CString WriteSettingsFile(LPCSTR name, const ToolSettings& settings);
