// The script of a duel: the game logic decides every blow of a duel first and
// then describes it here, as a header (backdrop, season, flags, the player's
// side, whether cut-ins play) and an ordered list of actions: a duellist
// enters, both walk up to their places, one blow is exchanged, a duellist
// speaks. The duel scene only reads it. Nothing in it points back at world
// records: names, faces and values are copies. The map's duel record owns the
// script and deletes it with itself.
#pragma once

#include "platform/mfc/Collections.h"
#include "platform/mfc/Object.h"

enum IkkiActKind : int {
    kIkkiActEntry = 0,
    kIkkiActExchange = 1,
    kIkkiActMessage = 2,
    kIkkiActReady = 3,
};

// How a blow ends; the builders give a parry no damage, a critical hit twice
// the rolled damage and a deadly blow the largest.
enum IkkiBlowResult : int {
    kIkkiParried = 0,
    kIkkiHit = 1,
    kIkkiCritical = 2,
    kIkkiDeadly = 3,
};

class CIkkiActBase : public CObject {
    DECLARE_DYNAMIC(CIkkiActBase)
public:
    CIkkiActBase() = default;
    ~CIkkiActBase() override = default;
    virtual int GetKind() const { return -1; }
};

// A duellist enters (and, as a side's later entry, replaces its duellist).
class CIkkiActEntry : public CIkkiActBase {
public:
    static constexpr int kNameSize = 10; // at most 9 bytes and the zero
    ~CIkkiActEntry() override = default;
    int GetKind() const override { return kIkkiActEntry; }

    int side = 0;
    int face = 0;
    char name[kNameSize] = {};
    int shownValue = 0; // under "武力"
    int female = 0;
    int healthGrade = 0; // nonzero: the value in the warning colour
    int stamina = 0; // under "體力", 0..100
};

// One blow of the attacker on the other side.
class CIkkiActExchange : public CIkkiActBase {
public:
    ~CIkkiActExchange() override = default;
    int GetKind() const override { return kIkkiActExchange; }

    int attacker = 0;
    int result = kIkkiParried;
    int damage = 0;
    int shownValue = -1; // the defender's new value; -1 keeps it
    int healthGrade = 0;
};

// A spoken line; the action owns its copy of the text.
class CIkkiActMessage : public CIkkiActBase {
public:
    CIkkiActMessage(int speaker, const char* text);
    ~CIkkiActMessage() override;
    CIkkiActMessage(const CIkkiActMessage&) = delete;
    CIkkiActMessage& operator=(const CIkkiActMessage&) = delete;
    int GetKind() const override { return kIkkiActMessage; }

    int side = 0;
    char* text = nullptr; // never null
};

// Both duellists walk up to their fighting places.
class CIkkiActReady : public CIkkiActBase {
public:
    ~CIkkiActReady() override = default;
    int GetKind() const override { return kIkkiActReady; }
};

class CIkkiScript {
public:
    // A disabled script ignores everything and is never played.
    explicit CIkkiScript(bool enabled = true);
    virtual ~CIkkiScript();
    CIkkiScript(const CIkkiScript&) = delete;
    CIkkiScript& operator=(const CIkkiScript&) = delete;

    bool IsEnabled() const { return m_enabled; }

    // Stores the header (in this argument order) and drops every action.
    void SetHeader(int cutIns, int playerSide, int terrainClass, int season, int flagPhase, int flagColour0,
        int emblem0, int flagColour1, int emblem1);
    // Each appends one action; false on a disabled script. A name is cut
    // after 9 bytes (never inside a double-byte character).
    bool AddEntry(int side, int face, const char* name, int shownValue, int female, int healthGrade, int stamina);
    bool AddExchange(int attacker, int result, int damage, int shownValue, int healthGrade);
    bool AddMessage(int speaker, const char* text);
    bool AddReady();
    void ClearActions();

    // Null for an empty or disabled script.
    POSITION GetHeadPosition() const;
    CIkkiActBase* GetNext(POSITION& position) const;
    CIkkiActBase* GetAt(POSITION position) const;
    int GetCount() const { return m_actions.GetCount(); }
    // The first entry of the side in list order; null when it has none.
    const CIkkiActEntry* FindFirstEntry(int side) const;

    // The header, in its declared order; the scene reads it directly.
    int m_playerSide = 0; // 0 side 0 or neither, 1 side 1, 2 both
    int m_cutIns = 0;
    int m_terrainClass = 0;
    int m_season = 0;
    int m_flagPhase = 0;
    int m_flagColour0 = 0;
    int m_flagColour1 = 1;
    int m_emblem0 = -1;
    int m_emblem1 = -1;

private:
    bool Append(CIkkiActBase* action);

    bool m_enabled = true;
    CPtrList m_actions;
};
