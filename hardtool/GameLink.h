// What the tool does to the running game goes through a link (the local
// channel to the game, when it is built). The engine's pass asks it to
// attach, write the settings and tables, and put the game back at the end.
#pragma once

#include <string>
#include <vector>

#include "hardtool/ObjectTables.h"
#include "hardtool/OfficerTable.h"
#include "hardtool/ToolSettings.h"
#include "platform/gamelink/GameSnapshot.h"
#include "platform/gamelink/HardRecord.h"

// The engine's pass modes.
enum TickMode : int {
    TickPoll = 1, // the one-second pass: look for the game, attach, keep the game in step
    TickReload = 2, // the game has loaded a saved game: write the tables again
    TickNewGame = 3, // the game leaves the new-game set-up: write the tables
    TickApplySettings = 4, // the settings changed: write them into the game
};

// A report of the game (gamelink::kLoadResultFrame or kStartupModeFrame)
// with its argument, as the main dialog's handler takes it.
struct GameMessage {
    uint16_t kind = 0;
    uint32_t argument = 0;
};

// What the engine's pass asks of the main dialog that owns the link.
class IGameLinkOwner {
public:
    virtual ~IGameLinkOwner() = default;
    // Right after the link has reached a game: true when the game is the
    // build the tool is written for.
    virtual bool CheckGameVersion() = 0;
    // The region-owner correction, at the end of every table write (the
    // option's value) and at the restore (off): true when the game was asked.
    virtual bool WriteRegionOwners(bool on) = 0;
};

// What the engine writes besides the settings, all owned by the main dialog.
struct LinkedTables {
    const OfficerTable* officers = nullptr;
    CityTable* cities = nullptr;
    TacticTable* tactics = nullptr;
    FormationTable* formations = nullptr;
};

// A force as the player-force menu lists it.
struct GameForce {
    int index; // 0..49
    std::string rulerName; // family and given name joined, code page 950
    bool playerControlled;
};

class IGameLink {
public:
    virtual ~IGameLink() = default;
    // The main dialog hands the link the tables it writes, and itself, once, at its start.
    virtual void BindTables(const LinkedTables& tables) { (void)tables; }
    virtual void BindOwner(IGameLinkOwner* owner) { (void)owner; }
    // One pass of the engine; answers the text for the status line (empty:
    // the status line keeps its text). A value the write brings within what
    // the game takes is stored back into the settings.
    virtual CString Tick(TickMode mode, ToolSettings& settings) = 0;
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
    // The game's snapshot of one table (its body as the game sent it); false
    // when the game cannot be read.
    virtual bool ReadSnapshot(gamelink::SnapshotTable table, std::vector<uint8_t>& body)
    {
        (void)table, (void)body;
        return false;
    }
    // Switches a force between the player and the computer; false (and
    // nothing changed) when the game refuses.
    virtual bool TogglePlayerForce(int index)
    {
        (void)index;
        return false;
    }
    // The version the game stated while the link reached it; false when it stated none.
    virtual bool ReadGameVersion(uint32_t& version)
    {
        (void)version;
        return false;
    }
    // Asks the game for the region-owner correction, on or off; false when
    // the game cannot be asked.
    virtual bool WriteRegionOwners(bool on)
    {
        (void)on;
        return false;
    }
    // The next report the game sent, read without waiting; false when none waits.
    virtual bool NextGameMessage(GameMessage& out)
    {
        (void)out;
        return false;
    }
    // Tells the game that its report has been handled: it waits for this.
    virtual void AnswerGameMessage(const GameMessage& message) { (void)message; }
};

// The game's records of one table, read through the link: false (and
// nothing listed) when the tool is not attached, the game cannot be read or
// its snapshot is not whole.
template <class Record>
bool ReadGameRecords(IGameLink& link, gamelink::SnapshotTable table, std::vector<Record>& out)
{
    out.clear();
    std::vector<uint8_t> body;
    return link.IsAttached() && link.ReadSnapshot(table, body) && gamelink::DecodeSnapshot(body, out);
}

// The link until the channel to the game exists: the game is never found.
class CUnattachedGameLink : public IGameLink {
public:
    CString Tick(TickMode, ToolSettings&) override { return "找不到游戏窗口!"; }
    void RestoreGame() override { }
    bool IsAttached() const override { return false; }
};
