// The guidance feature's collector of notices: when a rule marks an object
// (a captor unit, the attacker of a captured city), the guidance passes may
// offer its leader a young soldier. The guidance subsystem installs itself
// here; without it a notice is dropped.
#pragma once

class CGameData;

// Notice kinds.
constexpr int kGuidanceNoticeCityTaken = 2;
constexpr int kGuidanceNoticeCaptive = 3;

class IGuidanceNotices {
public:
    virtual ~IGuidanceNotices() = default;
    // Queues a notice for the object's leader when his force is the player's.
    virtual void AddNotice(CGameData* object, int kind) = 0;
};

void SetGuidanceNotices(IGuidanceNotices* notices);
void AddGuidanceNotice(CGameData* object, int kind);
