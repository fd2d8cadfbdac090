// The whole game's turn loop with the program's companion endpoint open and
// polled between task steps, as the idle pass does; VornVXHard is this test
// program run again as a child (CompanionTool.h), on the tool's own link.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/app/CompanionLink.h"
#include "tests/support/ChildRun.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "tests/whole/WholeWorldRun.h"
#include "world/records/HardRules.h"
#include "world/store/SaveFormat.h"
#include "world/store/WorldIo.h"

// The test whose child runs the tool's side (CompanionDuringPlayTest.cpp).
constexpr char kCompanionToolChild[] = "CompanionToolChild.*";
// The folder through which the parent steers the child tool.
constexpr char kToolFolderVariable[] = "VORN_COMPANION_TOOL_FOLDER";

class LinkedWorldRun : public WholeWorldRun {
protected:
    void SetUp() override
    {
        WholeWorldRun::SetUp();
        link = GetCompanionLink();
        ASSERT_NE(link, nullptr) << "the program installs the endpoint";
        ASSERT_TRUE(link->Open());
        betweenSteps = [this] { Idle(); };
    }
    void TearDown() override
    {
        if (link)
            link->Close();
        GetHardRules().Deactivate();
        WholeWorldRun::TearDown();
    }

    static bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

    // The idle pass's link work: read what the tool sent, apply it.
    void Idle()
    {
        link->Poll();
        link->ApplyPending();
    }
    // Idle passes (10 ms apart, up to 20 s) until the condition holds.
    template <class Condition> bool IdleUntil(Condition condition)
    {
        for (int i = 0; i < 2000; ++i) {
            Idle();
            if (condition())
                return true;
            usleep(10000);
        }
        return false;
    }

    // Starts the tool, steered through `dir`, with the options on besides its
    // own settings, and idles until it has attached and the game has taken
    // its settings; 0 when that did not happen.
    pid_t LinkTool(const TempDir& dir, std::initializer_list<int> options = {})
    {
        std::string list;
        for (int option : options)
            list += std::to_string(option) + " ";
        TempDir::WriteText(dir.File("options"), list);
        const pid_t tool = SpawnTestChild(kCompanionToolChild, kToolFolderVariable, dir.Path());
        if (tool <= 0)
            return 0;
        if (!IdleUntil([&] { return Exists(dir.File("attached")) && GetHardRules().IsActive(); })) {
            TempDir::WriteText(dir.File("stop"), "");
            WaitTestChild(tool);
            return 0;
        }
        return tool;
    }
    // Stops the tool and idles until the game plays by its own rules again;
    // false when the tool failed a step or the rules stayed.
    bool UnlinkTool(const TempDir& dir, pid_t tool)
    {
        TempDir::WriteText(dir.File("stop"), "");
        const bool exited = WaitTestChild(tool) == 0;
        return IdleUntil([] { return !GetHardRules().IsActive(); }) && exited;
    }

    // The world's save body as it stands.
    static std::vector<BYTE> SaveBody()
    {
        std::vector<BYTE> body(kSaveBodySize);
        EXPECT_TRUE(BuildSaveBody(body.data(), body.size(), "link"));
        return body;
    }

    ICompanionLink* link = nullptr;
    TempDir folder;
    ScopedConfigHome config; // the channel's runtime folder too
};
