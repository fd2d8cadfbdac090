// The engine's pass over the local channel to the game: it counts sightings
// of the game's socket, attaches on the sixth tick in a row, checks the
// game's version in its hello, writes the settings and the tables, follows
// the game's reports (loads, the start-up controller's mode) and shows the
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

    void BindTables(const LinkedTables& tables) override { m_tables = tables; }
    CString Tick(int mode, ToolSettings& settings) override;
    void RestoreGame() override;
    bool IsAttached() const override { return m_channel.IsOpen(); }
    bool TogglePlayerForce(int index) override;
    // Asks the game for the forces its menu lists and waits a moment for them.
    bool ReadPlayerForces(std::vector<GameForce>& out) override;

    // Asks the game for a snapshot and waits a moment for it.
    bool ReadSnapshot(gamelink::SnapshotTable table, std::vector<uint8_t>& body) override;

    int Failures() const { return m_failures; }
    bool IsPaused() const { return m_paused; }

    // The step of the engine's write that a refusal of the game answers.
    static int RefusalStep(const gamelink::Refusal& refusal);

private:
    // Step 3 of the pass: the sixth sighting opens the channel and checks
    // the version. Answers the status text.
    CString Attach(ToolSettings& settings);
    // Reads the game's frames; false when the game has gone.
    bool TakeGameFrames(ToolSettings& settings, CString& status);
    // Waits up to kHelloWaitMs for a frame of `kind`; the game's other
    // frames that come first wait for the next pass. false when none came.
    bool AwaitFrame(uint16_t kind, gamelink::Frame& out);
    void OnGameReport(uint16_t kind, uint32_t argument, ToolSettings& settings, CString& status);
    // attach: the first write of a link, which gives the game the defaults
    // of the tables it does not write.
    bool WriteSettings(ToolSettings& settings, CString& status, bool attach);
    bool WriteTables(CString& status);
    CString Fail(int step, int code);
    CString UpdateStatus();
    void Detach()
    {
        m_channel.Close();
        m_deferred.clear();
    }

    gamelink::CLinkConnection m_channel;
    std::vector<gamelink::Frame> m_deferred; // the game's frames read while waiting for an answer
    LinkedTables m_tables;
    int m_sightings = 0;
    int m_failures = 0;
    int m_phase = 0;
    bool m_paused = false;
};
