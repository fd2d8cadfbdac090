// The tool's own data about the game's 800 scenario officers: the highest
// tactic of each of the nine tactic rows an officer may learn, up to 116
// intimacy pairs and the proficiency cap of "精进", with its text file
// "VornVXHardPerson.txt" (917 lines).
#pragma once

#include <array>

#include "hardtool/ToolTextFile.h"
#include "platform/gamelink/HardRecord.h"
#include "platform/mfc/String.h"

constexpr char kOfficerFileName[] = "VornVXHardPerson.txt";
constexpr int kTableOfficers = 800;
constexpr int kIntimacyPairs = 116;
constexpr int kTacticRows = 9;
constexpr int kOfficerFileLines = kTableOfficers + kIntimacyPairs + 1;
// An officer's highest learnable tactic in each of the nine tactic rows:
// two bits a row, lowest first, each the position 0..3 in its row; bits
// 18-31 are 0.
using LearnableLevelWord = DWORD;
// 2 in each of the first five rows, 3 in the last four.
constexpr LearnableLevelWord kDefaultLearnableLevelWord = 0x3FEAA;
constexpr int kMaxIntimacy = gamelink::kMaxPairIntimacy;
constexpr int kMinProficiencyCap = gamelink::kMinProficiencyCap;
constexpr int kMaxProficiencyCap = gamelink::kMaxProficiencyCap;

struct IntimacyPair {
    WORD a = 0, b = 0; // officers 0..799
    WORD intimacy = 0; // 0..60; three zeros: no pair
    bool operator==(const IntimacyPair&) const = default;
};

struct OfficerTable {
    std::array<LearnableLevelWord, kTableOfficers> words {};
    std::array<IntimacyPair, kIntimacyPairs> pairs {};
    WORD proficiencyCap = 1500;

    OfficerTable() { SetDefaults(); }
    void SetDefaults();
    bool operator==(const OfficerTable&) const = default;

    // The position 0..3 of row r (0..8) in officer i's word.
    int Level(int officer, int row) const { return static_cast<int>(words[officer] >> (2 * row) & 3); }

    // A pair in its file line: a in bits 0-9, b in 10-19, intimacy in 20-25.
    static int PackPair(const IntimacyPair& pair);
    static IntimacyPair UnpackPair(int line);
};

// Reads the officer file into the table line by line (a short file keeps
// what it read); values beyond what the officer dialog accepts are clamped
// into its limits.
TableReadResult ReadOfficerFile(LPCSTR name, OfficerTable& table);
// Writes the 917 lines; answers the message to show, empty when written.
CString WriteOfficerFile(LPCSTR name, const OfficerTable& table);
