// The 32-bit word every force, city and building keeps after its id word:
// for a force (main force or corps) the computer player's policy word, for a
// facility its planning word. Callers copy the record's word into a
// CPolicyWord, change fields, and store the whole word back; no other field
// changes. The word is part of the record's saved state.
#pragma once

#include "platform/win32/Types.h"

class CForceData;
class CChiikiBuildingData;
class CAreaData;

class CPolicyWord {
public:
    // Force word fields.
    static constexpr DWORD kRankingMask = 0x7F;
    static constexpr DWORD kShieldBit = 0x80;
    static constexpr DWORD kRestraintBit = 0x100;
    static constexpr DWORD kConscriptionStopBit = 0x800;
    static constexpr DWORD kKindMask = 0xF000;
    static constexpr DWORD kTargetMask = 0xFFF0000;
    // Facility word fields.
    static constexpr DWORD kLevelMask = 0xFF;
    static constexpr DWORD kTroopsNeededMask = 0x3F00;
    static constexpr DWORD kRatingMask = 0xFF0000;
    static constexpr DWORD kEnemyNearBit = 0x1000000;
    static constexpr int kTroopsNeededUnit = 2500;
    static constexpr int kTroopsNeededLimit = 150000;

    // Policy kinds.
    enum : int {
        kPolicyNone = 0,
        kPolicyForce = 2,
        kPolicyFacility = 3,
        kPolicyArea = 4,
    };

    explicit CPolicyWord(DWORD word = 0)
        : m_word(word)
    {
    }
    DWORD GetWord() const { return m_word; }

    int GetRankingPoints() const;
    void SetRankingPoints(int n);
    bool IsShielded() const { return (m_word & kShieldBit) != 0; }
    void SetForceFlag(bool on) { SetBit(kShieldBit, on); }
    bool IsRestrained() const { return (m_word & kRestraintBit) != 0; }
    void SetRestrained(bool on) { SetBit(kRestraintBit, on); }
    bool IsConscriptionStopped() const { return (m_word & kConscriptionStopBit) != 0; }
    void SetConscriptionStop(bool on) { SetBit(kConscriptionStopBit, on); }

    int GetPolicyKind() const;
    // The raw target field: target index + 1, 0 for none.
    int GetTargetField() const;
    // Target field := index + 1 for an index of 0 or more, else 0.
    void SetPolicy(int kind, int targetIndex);
    // A usable force targets its main force (kind 2); anything else resets.
    void SetTargetForce(const CForceData* force);
    // A usable facility targets its map id (kind 3); anything else resets.
    void SetTargetFacility(const CChiikiBuildingData* facility);
    CForceData* GetTargetForce() const;
    CChiikiBuildingData* GetTargetFacility() const;
    CAreaData* GetTargetArea() const;
    // The id word of the usable target (force, then facility, then area); -1
    // without.
    DWORD GetTargetIdWord() const;

    // A facility's level is the officer quota the move planner sets; its
    // troops needed, the garrison it plans for.
    int GetLevel() const;
    void SetLevel(int n);
    // Stored in units of 2,500, rounded up, at most 150,000.
    int GetTroopsNeeded() const;
    void SetTroopsNeeded(int value);
    int GetRating() const;
    void SetRating(int n);
    bool IsEnemyNear() const { return (m_word & kEnemyNearBit) != 0; }
    void SetEnemyNear(bool on) { SetBit(kEnemyNearBit, on); }

private:
    void SetBit(DWORD bit, bool on) { m_word = on ? (m_word | bit) : (m_word & ~bit); }

    DWORD m_word;
};
