// What the tool does to the running game goes through a link (the local
// channel to the game, when it is built). The engine's pass asks it to
// attach, write the settings and tables, and put the game back at the end.
#pragma once

#include <string>
#include <vector>

#include "hardtool/ToolSettings.h"

// The engine's pass modes.
constexpr int TickPoll = 1; // the one-second pass: look for the game, attach, keep the game in step
constexpr int TickApplySettings = 4; // the settings changed: write them into the game

// A force as the player-force menu lists it.
struct GameForce {
    int index; // 0..49
    std::string rulerName; // family and given name joined, code page 950
    bool playerControlled;
};

class IGameLink {
public:
    virtual ~IGameLink() = default;
    // One pass of the engine; answers the text for the status line (empty:
    // the status line keeps its text).
    virtual CString Tick(int mode, const ToolSettings& settings) = 0;
    // Puts the game back as it was before the tool changed it.
    virtual void RestoreGame() = 0;
    virtual bool IsAttached() const = 0;
    // The forces a player may take or give up: unmarked main forces with a
    // ruler, by index. false when the game cannot be read.
    virtual bool ReadPlayerForces(std::vector<GameForce>& out)
    {
        (void)out;
        return false;
    }
    // Switches a force between the player and the computer; false (and
    // nothing changed) when the game refuses.
    virtual bool TogglePlayerForce(int index)
    {
        (void)index;
        return false;
    }
};

// The link until the channel to the game exists: the game is never found.
class CUnattachedGameLink : public IGameLink {
public:
    CString Tick(int, const ToolSettings&) override { return "找不到游戏窗口!"; }
    void RestoreGame() override { }
    bool IsAttached() const override { return false; }
};
