// The companion tool's link as the order dialogs see it: installed for the
// test's scope, linked or not as the test sets it; it keeps the start-up
// modes it was told.
#pragma once

#include <vector>

#include "game/app/CompanionLink.h"

class ToolLinkState : public ICompanionLink {
public:
    explicit ToolLinkState(bool isLinked = false)
        : linked(isLinked)
    {
        SetCompanionLink(this);
    }
    ~ToolLinkState() override { SetCompanionLink(nullptr); }
    bool Open() override { return true; }
    void Close() override {}
    void Poll() override {}
    void ApplyPending() override {}
    bool IsLinked() const override { return linked; }
    void ReportLoadResult(int) override {}
    void ReportStartupMode(int mode) override { startupModes.push_back(mode); }

    bool linked;
    std::vector<int> startupModes;
};
