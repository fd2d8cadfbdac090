// The table rows a trial stage's world is built from; each stage group keeps
// its own rows.
#pragma once

#include <vector>

namespace trialstages {

// A city or facility by map id, held with its troops by the persons there.
struct Place {
    int mapId;
    int troops;
    std::vector<int> persons;
};
// A force: the first person of its first place rules it.
using Force = std::vector<Place>;

struct Stage {
    int year, month, day; // the first day
    std::vector<Force> forces; // the first is the player's
    std::vector<int> vacant; // places nobody holds
    int ally = -1; // the force at peace with the player's; all others are at war
};

// A group's row for the stage, or null when the group has no such stage.
const Stage* ThirdGroupStage(int stage);
const Stage* FourthGroupStage(int stage);

} // namespace trialstages
