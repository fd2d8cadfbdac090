// A trial stage or a tutorial played as the program runs it, on the
// headless screen and the manual clock, from the start-up screens' entry:
// the title clicked, the main menu's trial-story or tutorial entry, the
// chapter and stage screens (stage 0) or the tutorial screen (tutorial 0);
// then the player ends each turn with a click on the main panel's
// end-of-turn button, after the turn script has had its say. Every speech,
// narration, box and question is answered by the script (questions yes)
// and written down. The run ends when the game is back on the start-up
// screens: the main menu is left by its quit entry.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TrialRoadOptions {
    enum class Entry { TrialStage, Tutorial };
    Entry entry = Entry::TrialStage;
    // Called at each player's wait (1 for the first), before the click that
    // ends the turn.
    std::function<void(int turn)> atPlayerWait;
    // The run gives up after this many player turns.
    int turnLimit = 6;
};

// A slide as the slide-show dialog showed it: its picture sheet and the
// sheet's pixels as loaded then (0: no sheet).
struct TrialRoadSlide {
    int picture = -1;
    unsigned pixels = 0;
};

struct TrialRoadResult {
    bool started = false;
    std::vector<std::string> problems;
    // Every dialog the script answered, and the start-up screens clicked.
    std::vector<std::string> dialogs;
    // Each slide show the screen presented: its slides as they came up.
    std::vector<std::vector<TrialRoadSlide>> slideShows;
    // At each player's wait: the game mode, the main panel's prompt line.
    std::vector<int> modes;
    std::vector<std::string> prompts;
    int playerTurns = 0;
    // The main menu came up again after the game had started.
    bool backAtMainMenu = false;
    bool ended = false; // the program ended through the menu's quit entry
    std::vector<std::string> missingFiles;
    std::vector<std::string> missingMessages;
};

TrialRoadResult RunTrialRoad(const TrialRoadOptions& options);

// The pixels' digest of a picture sheet as TrialRoadSlide keeps it.
class CPictureSurface;
unsigned PicturePixelsDigest(const CPictureSurface& surface);
