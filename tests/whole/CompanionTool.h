// VornVXHard's link to the game, run by a child process of the test program
// as the tool runs it: its one-second pass, and the settings written again
// when the player applies them. The parent steers it through files in a
// folder: "options" (written before it starts) lists the options it links
// with, their numbers apart by spaces; "switch" switches the rule on, "bad"
// applies settings whose funds split runs backwards, "stop" ends it. It
// answers with files: "attached", "switched" and "refused" (the status line
// of the refused write).
#pragma once

#include <string>

// The number of the rule the tool switches on: ungoverned cities decline.
int CompanionRuleOption();
// Runs the tool's side until "stop", until the game it attached to has gone,
// or for ten minutes at most; 0 when every step went as asked.
int RunCompanionTool(const std::string& folder);
