// The whole game on the headless screen, as the program runs it: the
// program's own services and scenes, a private copy of the demo data, a
// fresh home and settings folder, the manual clock (each idle pass moves it
// one map tick unless the options say otherwise; nothing sleeps for real),
// seeded generators, no movies. The player starts the game by clicking
// through the title and the start-up screens, then plays by clicking the main
// panel's end-of-turn button at its place on the screen whenever his turn
// waits; every modal dialog that opens is answered by the script and written
// down. After the last turn he closes the window and answers the quit box yes.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Types.h"
#include "tests/support/ImageDiff.h"

class ScenarioBuilder;

struct RoadOptions {
    int seed = 1;
    // The run ends when the player's turn after this many turns waits.
    int turns = 12;
    // When the player's turn after this many turns waits, the game is saved
    // (0: never); the save's bytes and the generator's state land in the result.
    int saveAfterTurn = 0;
    // Instead of a new game: the save is put into slot 7 and loaded by the
    // start-up screens (the main menu's load entry, the slot clicked on the
    // load screen), and the generator's state is put back when the loaded
    // game's player turn first waits, the moment the save was made.
    const std::vector<BYTE>* loadSave = nullptr;
    int loadedState = 0;
    // The turns the loaded save had played.
    int loadedTurns = 0;
    // How far the clock moves in each idle pass. The map's frames fall due
    // every 100 ms: a shorter pass draws a frame in only some passes, as a
    // real clock on a faster machine would.
    DWORD passMilliseconds = 100;
    // After the save by clicks the player quits to the main menu (初始設定
    // on the function menu, yes to its question), loads the save from the
    // start-up screens (the main menu's load entry, slot 7) and plays the
    // loaded game on from the turn it was saved in.
    bool quitAndLoadAfterSave = false;
    // The difficulty a new game is played on, as the player clicks it on the
    // environment screen before the game starts: 1 高級, on which the computer's commands open after half
    // their days, so that its sorties (day 60) fall within twelve turns.
    int difficulty = 1;
    // The scenario the new game starts from, written over the demo's in the
    // run's copy of the data folder (null: the demo's own).
    const ScenarioBuilder* scenario = nullptr;
    // The player gives his orders by clicks (the patrol, the reward and the
    // others in their turns); false: he only ends his turns.
    bool ordersByClicks = true;
};

// One month task as it ran.
struct RoadMonth {
    int dayCount = 0;
    int month = 0;
    int day = 0;
    bool yearly = false;
    bool quarterly = false;
    bool quarterRoutinesRan = false;
    bool yearRoutineRan = false;
};

// One execution phase as it ran.
struct RoadExecution {
    size_t arenaBeforePlayback = 0; // the records its ten days left
    bool playedBack = false; // the view played a queue
    bool ended = false; // the phase came past its playback
    size_t arenaAfterPlayback = 0;
    bool queueEmptyAfterPlayback = false;
    // Seen at the passes of the phase: whether the computer raider was ever
    // marked as attacking (its engagement opened); and the durability of the
    // facility it besieges when the phase is past.
    bool raiderAttacking = false;
    int siegedDurability = -1;
    // The battle tactics of the run so far, when the phase was past: the
    // fights' tactic sequences and the support sequences that ran, and the
    // tactics that fired.
    int tacticSequences = 0;
    int supportSequences = 0;
    int tacticsFired = 0;
    // The exchanges fought so far; those in which the rules let a side use
    // tactics; those in which a side's tactic sequence ran.
    int fights = 0;
    int fightsAsked = 0;
    int fightsWithSequence = 0;
    // The duels fought so far, the scripts they left, and the support
    // tactics (encouragement, treatment) that fired.
    int duels = 0;
    size_t duelScripts = 0;
    int supportTacticsFired = 0;
};

// A unit that a computer force formed during the run and sent against a
// facility it does not hold (another force's or no one's), as the execution
// phase after its forming found it.
struct RoadSortie {
    int dayCount = 0;
    int force = -1; // the force's index
    int unit = -1; // map-object ids
    int target = -1;
    int targetForce = -1; // the index of the force that holds the target, -1 none
    bool hostile = false; // that force is hostile to the sender, as the planners judge it
    bool operator==(const RoadSortie&) const = default;
};

// An officer the player rewarded by clicks: his loyalty when he was chosen
// and after the execution phase that followed (-1 until then).
struct RoadReward {
    int person = -1;
    int loyaltyChosen = -1;
    int loyaltyAfter = -1;
};

// The sortie the player gives by clicks in his third turn: on his ruler's
// city, the command menu's 出征; the make-up's officers (the first two rows
// of the list) and 執行; on the map a facility of another force (the least
// friendly force's with the fewest troops, the nearest of those), clicked,
// then an empty square near the city beside the way (the relay square), then
// the facility again; the policy's 執行. Then the unit it formed, as the turn
// found it when it waited again, and its square after each execution phase
// that followed while it stood on the map.
struct RoadPlayerSortie {
    bool given = false; // the policy's 執行 was clicked
    int target = -1; // map-object id of the clicked target
    std::string targetSquare; // "x,y" of the target
    std::vector<int> officers; // person indices, as the make-up chose them
    int formation = -1; // the make-up's land formation
    int unit = -1; // map-object id of the unit formed; -1 none
    std::vector<int> members; // person indices of its officers
    int unitFormation = -1;
    int order = -1;
    int orderTarget = -1; // map-object id of its order's object
    std::vector<std::string> squares; // "x,y", at the order and after each execution phase
    std::vector<std::string> marched; // "x,y", each square it stood on in the execution phases
    int troopsFormed = -1;
    std::string relay; // "x,y" of the relay square clicked
    std::string chase; // "x,y" of the square the unit heads for first, as formed
    int targetForce = -1; // the index of the target's force
    // The first unit of another force in the field that it stood beside in
    // an execution phase (map-object id); -1 none.
    int metFieldUnit = -1;
    // After an execution phase: the unit had lost its troops in the field
    // and its officers had gone home.
    bool lostInTheField = false;
    // The unit was gone with its troops, its leader then serving in the
    // target, held by his force: it had taken the target.
    bool tookTarget = false;
    // The unit was gone after it had marched back beside the city it left,
    // its leader serving there again: it had come home.
    bool cameHome = false;
};

// The construction the player gives by clicks: on his second city, the
// command menu's 建設; the party's officers (the first two rows of the list),
// the works list's 陣 and 執行; on the map the one square of a vacant slot's
// region the 陣 can take, clicked twice; the policy's 執行. Then the works
// unit it formed, as the turn found it when it waited again, and after each
// execution phase that followed while it stood on its works order.
struct RoadConstruction {
    bool given = false;
    int facility = -1; // map-object id of the facility the party leaves
    std::vector<int> officers; // person indices, as the party chose them
    int kind = -1; // the works kind chosen
    std::string site; // "x,y" of the site clicked
    int unit = -1; // map-object id of the works unit; -1 none
    std::vector<int> members;
    bool worksUnit = false; // it carries the works unit's flag
    int order = -1;
    std::string orderSite; // "x,y" of its order's square
    // "x,y" and its distance from the site, at the order and after each
    // execution phase while it stood on its works order.
    std::vector<std::string> squares;
    std::vector<int> distances;
};

// The works unit's 進軍 the player gives by clicks in a later turn: the unit
// clicked on the map, its menu's 進軍, an own facility clicked twice on the
// map, the policy's 執行; its order before and as the turn found it after.
struct RoadReorder {
    bool given = false;
    int unit = -1;
    int target = -1; // map-object id of the facility clicked
    int orderBefore = -1;
    int orderAfter = -1;
    int orderTargetAfter = -1; // map-object id of its order's facility
};

// A city of a computer force as the run saw it.
struct RoadCity {
    int index = -1;
    int order = 0;
    int commerce = 0;
    int troops = 0;
};

// The patrol the player gives by clicks in his first turn: on his ruler's
// city, the command menu's 設施 and 巡察, the order dialog's officers (the
// first row of the list) and 執行.
struct RoadPatrol {
    bool given = false; // the command's front-end ran and the turn waits again
    bool marked = false; // the city's patrol mark, afterwards
    int orderBefore = -1; // the city's public order
    int orderAfter = -1;
    std::string menuAfter; // what the menu says about 巡察 afterwards
};

// The officers the player moves by clicks in his third turn: who, where to,
// the day of the order and the first day at a wait of the player when
// every one of them is based at the destination (-1 never).
struct RoadPlayerMove {
    std::vector<int> persons;
    int destination = -1; // map-object id
    int dayGiven = -1;
    int dayArrived = -1;
};
// The 激勵 the player gives by clicks: the target unit (map-object id),
// its morale when chosen and once the agent has arrived (-1 until then), the
// officer sent, and the candidate marks on the map while the dialog was open
// (all, and those of the own place) and after it.
struct RoadEncouragement {
    bool given = false;
    int unit = -1;
    int officer = -1;
    int moraleChosen = -1;
    int moraleAfter = -1;
    int marksWhileOpen = -1;
    int ownMarksWhileOpen = -1;
    // Back in the dialog with the target chosen: the map pick has put them back.
    int marksWithTarget = -1;
    int marksAfter = -1;
};

// The gift of funds the player gives by clicks, the force that receives it,
// the gift's chance to be welcomed (as the rules reckon it when given) and
// the receiver's funds on the last pass the envoy carried the gift and on
// the first pass after.
struct RoadGift {
    bool given = false;
    int envoy = -1;
    int target = -1;
    int funds = 0;
    int chance = -1;
    bool dispatched = false;
    int fundsBefore = -1;
    int fundsAfter = -1;
};

// The commerce the player orders by clicks in a turn after the twelfth: on
// his ruler's city, the command menu's 設施 and 商業, the order dialog's
// officers (the first two rows of the list) and 執行. The city's commerce
// when given and after the execution phase that followed.
struct RoadCommerce {
    bool given = false;
    int city = -1;
    std::vector<int> officers;
    int commerceBefore = -1;
    int commerceAfter = -1;
    bool marked = false; // the city's mark of the month's commerce, after the order
};

// A proposal of another force that reached the player in the answer
// dialog, which the script refused (拒絕) by a click.
struct RoadProposal {
    int dayCount = 0;
    bool gift = false; // the gift's answer (回覆贈與)
    bool request = false; // the answer to a request to attack (回覆請求)
    std::string from; // the proposing force, as the dialog names it
    std::string offer; // what the gift holds, as the dialog shows it
    std::string place; // the facility a request names, as the dialog shows it
    bool answered = false; // the click on 拒絕 ended the dialog
};

struct RoadResult {
    bool started = false; // the application started
    // The companion tool's channel listened in the run's own runtime folder
    // while the game ran, and was gone when it had ended.
    bool linkListenedInRunFolder = false;
    bool linkGoneAtExit = false;
    bool openingPassed = false;
    bool mapAndPanelShown = false; // at the first wait: the main map view, its panel showing the player
    int startDayCount = -1; // at the first player's turn
    int endDayCount = -1;
    int playerTurns = 0; // player's turns that waited
    int clicksThatEndedTheTurn = 0;
    int passes = 0;
    std::vector<std::string> problems; // what went wrong on the way
    std::vector<std::string> dialogs; // every modal dialog, as answered
    std::vector<RoadMonth> months;
    // The numbers of the events that ran to their end, in order.
    std::vector<int> events;
    std::vector<RoadExecution> executions;
    std::vector<RoadSortie> sorties;
    RoadPatrol patrol;
    RoadEncouragement encouragement;
    RoadGift gift;
    // The officers a computer force sent on a move (an agent on order 22)
    // during the run, as the execution phase after the order found them:
    // the unit and the facility it walks to.
    std::vector<RoadSortie> officerMoves;
    // The 褒獎 the player gave by clicks in the second turn.
    std::vector<RoadReward> rewards;
    RoadPlayerMove playerMove;
    RoadPlayerSortie playerSortie;
    // The sortie the player gives by clicks after the twelfth turn against
    // a field unit of another force, as the first one.
    RoadPlayerSortie fieldSortie;
    RoadConstruction construction;
    RoadReorder reorder;
    RoadCommerce commerce;
    // The domestic commands the computer forces carried out, each once, as
    // the work mark it put on the city appeared: "day N force F city C" and
    // the work (patrol, commerce, cultivation, conscription, trade).
    std::vector<std::string> computerDomestic;
    // The battle scenes (the zoom-in of a fight) that became the active
    // window, and those of them whose window was gone again afterwards.
    int battleScenes = 0;
    int battleScenesEnded = 0;
    // Another force's proposals that reached the player in the answer dialog.
    std::vector<RoadProposal> proposals;
    // Whether the player switched the battle animations on by clicks (ＶＸ設定).
    bool animationsSwitchedOn = false;
    // The player quit to the main menu and the save was loaded from the
    // start-up screens; the loaded game's player turn waited.
    bool reloaded = false;
    // The player's units on the map (id, square, order, its object, the
    // square it heads for first, formation, officers): when the save was
    // made, and at the first wait of the player's turn.
    std::string playerUnitsAtSave;
    std::string playerUnitsAtFirstWait;
    // The scenes the map played: slide shows by their first picture, and the
    // seasons it changed to.
    std::vector<int> slideShows;
    std::vector<int> seasonChanges;
    std::vector<std::string> missingFiles;
    std::vector<std::string> missingMessages;
    RgbImage afterFirstTurn; // the screen when the second turn's player waits
    std::vector<BYTE> body; // the saved body at the end
    std::vector<BYTE> save; // the save file made after saveAfterTurn turns
    std::vector<BYTE> bodyAtSave; // the body when that save was made
    int passesAtSave = 0;
    int savedState = 0;
    // At the end, for each force slot: -1 unused, else the ranking points
    // the computer player's assessment left in its policy word; and how many
    // forces the computer played.
    std::vector<int> rankingPoints;
    int computerForces = 0;
    // The computer forces' cities at the first player's wait and at the end;
    // every force whose funds or provisions stood outside 0..1,000,000 at a
    // player's wait.
    std::vector<RoadCity> computerCitiesAtStart;
    std::vector<RoadCity> computerCitiesAtEnd;
    std::vector<std::string> suppliesOutOfRange;
    // At the end: the facilities whose construction value is above 0.
    int facilitiesWithConstructionValue = 0;
    // The tactics that fired over the whole run, by number (41 the duel),
    // and the scripts of its duels.
    std::vector<int> tacticsFired;
    std::vector<std::vector<std::string>> duelScripts;
    // After the last turn the window's close button, the quit box answered yes:
    bool closed = false; // the program ended through it
    bool logoShown = false; // the maker's logo reached the screen meanwhile
    DWORD logoMilliseconds = 0; // from the logo's first frame to the end of the run
    int exitCode = -1;
};

RoadResult RunRoad(const RoadOptions& options);

// The body's bytes as text for a failure message: where the two differ first.
std::string FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b);
