// The game's end of the channel to the companion tool, as the application
// and the start-up screens see it. The program installs it; without one
// (tests that run no program) nothing is reported and nothing polled.
#pragma once

class ICompanionLink {
public:
    virtual ~ICompanionLink() = default;
    // Opens the endpoint (the single-copy lock is held); false when it
    // cannot be opened, and the game plays on without a tool.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Reads what the tool sent, without waiting; checks it and queues what it asks.
    virtual void Poll() = 0;
    // Applies what was queued: called between task steps only.
    virtual void ApplyPending() = 0;
    // A tool is linked now.
    virtual bool IsLinked() const { return false; }
    // A saved game was loaded (1) or failed to load (0).
    virtual void ReportLoadResult(int result) = 0;
    // The start-up controller runs a step in this mode (0, 1 or 2 when it has finished).
    virtual void ReportStartupMode(int mode) = 0;
};

void SetCompanionLink(ICompanionLink* link);
ICompanionLink* GetCompanionLink();
