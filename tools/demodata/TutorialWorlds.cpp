#include "tools/demodata/TutorialWorlds.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "tools/demodata/DemoWorld.h"

namespace demodata {

namespace {

constexpr int kTutorialKind = 2;
constexpr int kFirstFacilityMapId = 50;
constexpr DWORD kCityIdKind = 2;
constexpr DWORD kFacilityIdKind = 4;

using Pairs = std::vector<std::pair<int, int>>;

// Who and where a tutorial watches, laid onto the demo world: demo person
// index -> person number, demo city -> city index, demo facility -> facility
// index. The demo's player force (persons 0..9, cities 0 and 3) is the
// tutorial ruler's; force 1 (ruler index 10, cities 1 and 2) the rival's.
struct TutorialCast {
    Pairs persons;
    Pairs cities;
    Pairs facilities;
};

const TutorialCast kCasts[kTutorialCount] = {
    {{{0, 36}}, {{0, 28}}, {}},
    {{{0, 36}, {3, 39}, {5, 121}}, {{0, 28}}, {}},
    {{{0, 36}, {3, 39}, {10, 74}}, {{0, 28}}, {{4, 87}, {11, 88}}},
    {{{0, 36}, {3, 39}, {11, 234}, {12, 167}}, {{0, 28}}, {}},
    {{{0, 36}, {3, 39}, {10, 74}}, {{0, 28}, {1, 27}}, {{1, 86}, {2, 85}, {7, 40}}},
    {{{0, 60}, {10, 36}, {3, 43}, {4, 44}, {5, 157}, {6, 106}, {13, 6}}, {{0, 8}, {3, 12}, {1, 11}}, {}},
};

// The person at the demo index takes the number; whoever held it takes
// the index's old number, so that numbers stay unique.
void GiveNumber(ScenarioBuilder& b, int index, int number)
{
    int old = -1;
    for (ScenarioPerson& p : b.persons)
        if (p.index == index)
            old = std::exchange(p.personNumber, number);
    for (ScenarioPerson& p : b.persons)
        if (p.index != index && p.personNumber == number)
            p.personNumber = old;
}

DWORD Renumbered(DWORD typedId, DWORD kind, int from, int to)
{
    if ((typedId >> 16) == kind && static_cast<int>(typedId & 0xFFFF) == from)
        return (kind << 16) | static_cast<DWORD>(to);
    return typedId;
}

// Every reference to the map id moves to the new one.
void MoveMapId(ScenarioBuilder& b, int from, int to)
{
    auto move = [&](int& id) {
        if (id == from)
            id = to;
    };
    for (ScenarioPerson& p : b.persons)
        move(p.unitMapId);
    for (ScenarioUnit& u : b.units)
        move(u.base);
    for (ScenarioItem& item : b.items)
        move(item.location);
    for (ScenarioSquare& q : b.squares)
        move(q.region);
    for (ScenarioSquareChange& q : b.squareChanges)
        move(q.region);
}

void MoveCity(ScenarioBuilder& b, int from, int to)
{
    for (ScenarioCity& c : b.cities)
        if (c.index == from)
            c.index = to;
    for (ScenarioBuilding& f : b.buildings)
        if (f.owningCity == from)
            f.owningCity = to;
    for (ScenarioUnit& u : b.units)
        u.orderObject = Renumbered(u.orderObject, kCityIdKind, from, to);
    MoveMapId(b, from, to);
}

void MoveFacility(ScenarioBuilder& b, int from, int to)
{
    for (ScenarioBuilding& f : b.buildings)
        if (f.index == from)
            f.index = to;
    for (ScenarioUnit& u : b.units)
        u.orderObject = Renumbered(u.orderObject, kFacilityIdKind, from, to);
    MoveMapId(b, kFirstFacilityMapId + from, kFirstFacilityMapId + to);
}

} // namespace

ScenarioBuilder MakeTutorialScenario(int tutorial)
{
    ScenarioBuilder b = MakeDemoScenario();
    if (tutorial < 0 || tutorial >= kTutorialCount)
        return b;
    b.kind = kTutorialKind;
    b.scenarioNumber = tutorial;
    const TutorialCast& cast = kCasts[tutorial];
    for (const auto& [index, number] : cast.persons)
        GiveNumber(b, index, number);
    for (const auto& [from, to] : cast.cities)
        MoveCity(b, from, to);
    for (const auto& [from, to] : cast.facilities)
        MoveFacility(b, from, to);
    return b;
}

bool WriteTutorialScenarios(const std::string& dataFolder, std::string& error)
{
    for (int tutorial = 0; tutorial < kTutorialCount; ++tutorial) {
        char name[16];
        std::snprintf(name, sizeof(name), "D_Ttrl%02d.R7", tutorial);
        const std::string path = dataFolder + "/" + name;
        if (!MakeTutorialScenario(tutorial).Write(path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace demodata
