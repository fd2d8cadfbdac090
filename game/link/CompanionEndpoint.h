// The game's end of the channel to the companion tool. It listens on the
// channel's socket, takes one tool at a time, checks every frame before
// anything changes, and queues what a good frame asks so that the world
// changes only between task steps. A refused frame is answered with its
// code; a stream that cannot be read on breaks the link. When the link ends
// (the tool's restore, or its socket closing) the game's own rules return.
#pragma once

#include <functional>
#include <vector>

#include "game/app/CompanionLink.h"
#include "platform/gamelink/LinkSocket.h"

class CCompanionEndpoint : public ICompanionLink {
public:
    static constexpr int kMaxPlayerForces = 8;
    // How long the game waits for the tool to answer one of its reports.
    static constexpr int kAnswerWaitMs = 2000;

    ~CCompanionEndpoint() override { Close(); }

    bool Open() override;
    void Close() override;
    void Poll() override;
    void ApplyPending() override;
    // Each report is sent to a linked tool, and the game then waits until
    // the tool has handled it (at most the answer wait): whatever the tool
    // writes in answer is queued for the next step. Unlinked: nothing.
    void ReportLoadResult(int result) override;
    void ReportStartupMode(int mode) override;
    // Tests shorten the wait.
    void SetAnswerWait(int ms) { m_answerWaitMs = ms; }

    // A connected peer counts only once its hello has been accepted.
    bool IsLinked() const override { return m_peer.IsOpen() && m_greeted; }
    gamelink::CLinkListener& Listener() { return m_listener; }

    // The refusal code for switching force `index` between the player and
    // the computer now (kRefusedNone when the switch may go ahead).
    static gamelink::RefusalCode CheckPlayerForceToggle(int index);
    // The forces the tool's player-force menu may list, in table order.
    static std::vector<gamelink::ListedForce> ListedForces();

private:
    // Reads and handles what the peer sent, without waiting.
    void ReadPeer();
    void Handle(const gamelink::Frame& frame);
    void Report(uint16_t kind, int argument);
    // Decodes and checks a record; a good one is queued for `take`, a bad
    // one refused with its code.
    template <class Record>
    void QueueRecord(const gamelink::Frame& frame, bool (*decode)(const std::vector<uint8_t>&, Record&),
        gamelink::Refusal (*check)(const Record&), void (*take)(const Record&));
    void Refuse(uint16_t kind, gamelink::RefusalCode code, uint32_t field = 0);
    // Drops the peer; the game's own rules return at the next step.
    void EndLink();

    gamelink::CLinkListener m_listener;
    gamelink::CLinkConnection m_peer;
    bool m_greeted = false;
    bool m_answered = false; // the tool has handled the last report
    int m_answerWaitMs = kAnswerWaitMs;
    std::vector<std::function<void()>> m_pending;
};
