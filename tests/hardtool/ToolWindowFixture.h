// The tool's window on the headless backend for a test: the window layer,
// the real window the size of the main dialog, a manual clock, message
// boxes recorded, and a link to the game that records its passes.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/vornvxhard/ToolProgram.h"
#include "hardtool/GameLink.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/toolkit/Dialog.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"
#include "tests/hardtool/ToolFolder.h"

class RecordingGameLink : public IGameLink {
public:
    CString Tick(TickMode mode, ToolSettings& settings) override
    {
        modes.push_back(mode);
        lastSettings = settings;
        return "找不到游戏窗口!";
    }
    void RestoreGame() override { ++restores; }
    bool IsAttached() const override { return attached; }
    bool ReadPlayerForces(std::vector<GameForce>& out) override
    {
        ++forceReads;
        out = forces;
        return readable;
    }
    bool TogglePlayerForce(int index) override
    {
        toggled.push_back(index);
        return true;
    }
    bool NextGameMessage(GameMessage& out) override
    {
        if (reports.empty())
            return false;
        out = reports.front();
        reports.erase(reports.begin());
        return true;
    }
    void AnswerGameMessage(const GameMessage& message) override { answered.push_back(message.kind); }
    bool ReadSnapshot(gamelink::SnapshotTable table, std::vector<uint8_t>& body) override
    {
        const auto at = snapshots.find(table);
        if (at == snapshots.end())
            return false;
        body = at->second;
        return true;
    }

    std::vector<int> modes;
    ToolSettings lastSettings;
    int restores = 0;
    bool attached = false;
    bool readable = true;
    std::vector<GameForce> forces;
    int forceReads = 0;
    std::vector<int> toggled;
    std::vector<GameMessage> reports; // the game's reports not yet taken
    std::vector<uint16_t> answered; // the kinds of the reports answered, in order
    // The game's snapshots as it answers them; a table not here cannot be read.
    std::map<gamelink::SnapshotTable, std::vector<uint8_t>> snapshots;
};

class ToolWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetWindowBackend(&backend);
        ASSERT_NE(nullptr, OpenToolWindow("Quendra><", 315, 260));
        m_previousSink = tk::SetMessageBoxSink([this](LPCSTR text, LPCSTR, UINT) {
            messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        tk::SetMessageBoxSink(m_previousSink);
        CloseToolWindow();
        SetWindowBackend(nullptr);
    }
    // Hands every queued message to its window.
    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }

    ToolFolder folder;
    CManualClock clock;
    CScopedClock scopedClock { &clock };
    CHeadlessBackend backend;
    RecordingGameLink link;
    std::vector<std::string> messages;

private:
    tk::MessageBoxSink m_previousSink;
};
