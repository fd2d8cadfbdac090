// A force (a warlord's faction) or one of its corps. Forces and corps share
// one class: a record whose main-force link points to itself is a main force,
// any other valid record is a corps of the force it points to.
#pragma once

#include "world/records/GameData.h"

class CForceData : public CGameData {
    DECLARE_DYNAMIC(CForceData)
public:
    // Flag word bits.
    static constexpr DWORD kFlagPlayer = 0x1;   // player-controlled
    static constexpr DWORD kFlagTurnTaken = 0x2;  // has taken its turn this turn
    static constexpr DWORD kFlagMarked = 0x4;   // the force mark

    CForceData() = default;

    // The main force: itself for a main force (and while no link is set).
    CForceData* GetMainForce() const { return m_mainForce ? m_mainForce : const_cast<CForceData*>(this); }
    void SetMainForce(CForceData* main) { m_mainForce = main; }
    DWORD GetFlagWord() const { return m_flags; }
    void SetFlagWord(DWORD flags) { m_flags = flags; }
    int GetPrestige() const { return GetMainForce()->m_prestige; }
    void SetPrestige(int prestige) { GetMainForce()->m_prestige = prestige; }

    CForceData* GetForce() const override { return GetMainForce(); }
    // sqr(prestige) + 40 of the main force.
    int GetPrestigeLevel() const override;
    BOOL IsPlayerForce() const override { return GetMainForce()->IsPlayerCorps(); }
    // This record's own player bit: a corps of the player's force is delegated.
    BOOL IsPlayerCorps() const override { return (m_flags & kFlagPlayer) ? TRUE : FALSE; }

private:
    CForceData* m_mainForce = nullptr;
    DWORD m_flags = 0xF00;
    int m_prestige = 0;
};
