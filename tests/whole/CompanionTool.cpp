#include "tests/whole/CompanionTool.h"

#include <unistd.h>

#include <sstream>

#include "hardtool/ChannelGameLink.h"
#include "hardtool/CompanionMainDialog.h"
#include "tests/support/TempDir.h"
#include "world/records/HardRules.h"

namespace {

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The options the parent asked the tool to link with.
void SwitchOnListedOptions(const std::string& path, ToolSettings& settings)
{
    if (!Exists(path))
        return;
    std::istringstream list(TempDir::ReadText(path));
    for (int option; list >> option;)
        if (option >= 0 && option < kToolOptionCount)
            settings.options[option] = 1;
}

} // namespace

int CompanionRuleOption() { return hard::kUngovernedCitiesDecline; }

int RunCompanionTool(const std::string& folder)
{
    constexpr int kPassMs = 20;
    constexpr int kPasses = 600000 / kPassMs;
    ToolSettings settings;
    settings.options[hard::kUngovernedCitiesDecline] = 0;
    SwitchOnListedOptions(folder + "/options", settings);
    CChannelGameLink tool;
    // The main dialog, without its window: it checks the game's version,
    // asks for the region owners and handles the game's reports.
    CompanionMainDialog owner(tool);
    bool switched = false;
    bool bad = false;
    bool attached = false;
    int failures = 0;
    for (int pass = 0; pass < kPasses && !Exists(folder + "/stop"); ++pass) {
        TickMode mode = TickPoll;
        if (!switched && Exists(folder + "/switch")) {
            settings.options[hard::kUngovernedCitiesDecline] = 1;
            mode = TickApplySettings;
        } else if (!bad && Exists(folder + "/bad")) {
            // Funds split: its low step above its middle one.
            settings.numbers[hard::kFundsSplit] = settings.numbers[hard::kFundsSplit + 1] + 1;
            mode = TickApplySettings;
        }
        const CString status = tool.Tick(mode, settings);
        owner.TakeGameMessages();
        if (attached && !tool.IsAttached())
            break; // the game has gone
        attached = tool.IsAttached();
        if (attached && !Exists(folder + "/attached"))
            TempDir::WriteText(folder + "/attached", "");
        if (mode == TickApplySettings && !switched) {
            switched = true;
            failures += status.Find("error=") >= 0 ? 1 : 0;
            TempDir::WriteText(folder + "/switched", "");
        } else if (mode == TickApplySettings) {
            bad = true;
        }
        // The game's refusal comes back in a later pass and shows as the status.
        if (bad && !Exists(folder + "/refused") && status.Find("error=") >= 0)
            TempDir::WriteText(folder + "/refused", static_cast<const char*>(status));
        usleep(kPassMs * 1000);
    }
    tool.RestoreGame();
    return failures;
}
