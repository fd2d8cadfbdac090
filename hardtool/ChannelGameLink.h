// The engine's pass over the local channel to the game: it counts sightings
// of a game listening on the channel's socket, attaches on the sixth tick in
// a row, has its owner check the version the game states in its hello,
// writes the settings and the tables (each table write ending with the
// owner's region-owner correction), hands the game's reports (loads, the
// start-up controller's mode) to its owner and answers them, and shows the
// status line: the monitoring text with its dots, or a failed step with the
// game's refusal code for eight ticks.
#pragma once

#include "hardtool/GameLink.h"
#include "platform/gamelink/LinkSocket.h"

class CChannelGameLink : public IGameLink {
public:
    static constexpr int kSightingsBeforeAttach = 5;
    static constexpr int kFailureTicks = 8;
    static constexpr int kLastPhase = 6;
    static constexpr int kHelloWaitMs = 1000;
    // The steps a failed write reports.
    static constexpr int kStepMailbox = 200; // the hello
    static constexpr int kStepTables = 454;
    static constexpr int kStepSettings = 300;
    static constexpr int kStepRegionOwners = 501;

    void BindTables(const LinkedTables& tables) override { m_tables = tables; }
    // Without an owner no game's version can be checked, and none is attached.
    void BindOwner(IGameLinkOwner* owner) override { m_owner = owner; }
    CString Tick(TickMode mode, ToolSettings& settings) override;
    void RestoreGame() override;
    bool IsAttached() const override { return m_channel.IsOpen(); }
    bool TogglePlayerForce(int index) override;
    bool ReadGameVersion(uint32_t& version) override;
    bool WriteRegionOwners(bool on) override;
    bool NextGameMessage(GameMessage& out) override;
    void AnswerGameMessage(const GameMessage& message) override;
    // Asks the game for the forces its menu lists and waits a moment for them.
    bool ReadPlayerForces(std::vector<GameForce>& out) override;

    // Asks the game for a snapshot and waits a moment for it.
    bool ReadSnapshot(gamelink::SnapshotTable table, std::vector<uint8_t>& body) override;

    int Failures() const { return m_failures; }

    // The step of the engine's write that a refusal of the game answers; 0
    // for a request that is no engine step (the player-force switch, a
    // read, the restore): its refusal changes nothing and counts no failure.
    static int RefusalStep(const gamelink::Refusal& refusal);

private:
    // Step 3 of the pass: the sixth sighting opens the channel and checks
    // the version. Answers the status text.
    CString Attach(ToolSettings& settings);
    // Reads the game's frames: a refusal of an engine step becomes the
    // failure the next pass shows, a report waits for NextGameMessage.
    // false when the game has gone.
    bool TakeGameFrames();
    // Waits up to kHelloWaitMs for a frame of `kind`; the game's other
    // frames that come first are taken afterwards. false when none came.
    bool AwaitFrame(uint16_t kind, gamelink::Frame& out);
    // attach: the first write of a link, which gives the game the defaults
    // of the tables it does not write.
    bool WriteSettings(ToolSettings& settings, CString& status, bool attach);
    // The tables, then the owner's region-owner correction.
    bool WriteTables(const ToolSettings& settings, CString& status);
    CString Fail(int step, int code);
    CString UpdateStatus();
    void Detach()
    {
        m_channel.Close();
        m_deferred.clear();
        m_reports.clear();
    }

    gamelink::CLinkConnection m_channel;
    std::vector<gamelink::Frame> m_deferred; // the game's frames read while waiting for an answer
    std::vector<GameMessage> m_reports; // the game's reports not yet handed out
    CString m_failure; // a refusal read between passes, shown by the next one
    LinkedTables m_tables;
    IGameLinkOwner* m_owner = nullptr;
    uint32_t m_gameVersion = 0; // stated in the hello of the last attach
    int m_sightings = 0;
    int m_failures = 0;
    int m_phase = 0;
};
