#include "app/vornvx/ProgramServices.h"

#include "ai/ProgramComputerPlayer.h"
#include "ai/RegionShares.h"
#include "app/vornvx/ProgramScenes.h"
#include "Event/DiplomacyScene.h"
#include "Event/HistoricalEvent.h"
#include "Event/ObjectEvent.h"
#include "Event/RuleSelection.h"
#include "commands/ProgramCommands.h"
#include "framework/view/Screenshot.h"
#include "game/link/CompanionEndpoint.h"
#include "game/turn/MonthTask.h"
#include "map/ikki/DynamicEffectVO.h"
#include "map/view/MainmapDisplay.h"
#include "map/panel/VornMainDlg.h"
#include "game/display/SceneDialogs.h"
#include "orders/OrderDialogs.h"
#include "panels/info/InfoPanels.h"
#include "orders/answer/OrderShoguuDlg.h"
#include "panels/list/ListDialogServices.h"
#include "ui/SquarePos.h"
#include "ui/dialog/ChronologicalDlg.h"
#include "ui/dialog/VornView.h"
#include "ui/message/BiographyTexts.h"
#include "ui/message/WorldMessageQueries.h"
#include "world/records/PersonData.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/SoundSettings.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldStore.h"
#include "world/store/WorldFaceQueries.h"

void InstallProgramServices()
{
    InstallStoreReferenceLinks();
    InstallWorldMessageQueries();
    InstallWorldSquareMapSize();
    InstallWorldFaceQueries();
    InstallScreenshotWriter();
    InstallGameConfigSoundSettings();
    InstallBiographyTextService();
    InstallMainViewPictures();
    InstallBaseViewMusic();
    InstallGameScenes();
    SetPersonPanelRunner(&ShowPersonPanel);
    // The map plays its battles and dynamic effects through the program's scenes.
    InstallMapScenes();
    // The training dialog plays its dynamic effect with the map's effect object.
    InstallDynamicEffects();
    // The player's turn, the executors of the units' standing orders and of
    // a recall, the combat process and the units' tactic sequences.
    InstallGameCommands();
    // The search's events of a place, asked by the person commands.
    InstallCommandEvents();
    // The month task and the turn loop run the real event sets; the court's
    // audiences play in the diplomacy scene.
    InstallGameEvents();
    InstallDiplomacyScene();
    // The rules' selections show their labels in the program's choice dialog.
    InstallRuleSelection();
    // The computer forces play their command turns.
    InstallComputerPlayer();
    // Every rebuild of the map's adjacency renews the facilities' construction values.
    SetRegionShareUpdater(&UpdateRegionShares);
    // The order dialogs the command front-ends run.
    InstallOrderDialogs();
    // The captive's fate, the service offer and the found person are put to the player.
    InstallTreatmentDialogs();
    // The main map view answers the display requests, the turn's processes
    // and the world records' map pictures.
    InstallMainmapDisplay();
    // Play on the main map opens the main panel over it.
    InstallMainPanel();
    // The rules show a force's chronicle; their other questions go on to the shell's answers.
    InstallChronicleRuleDialog();
    // The list dialogs choose persons, forces, map objects, successors and
    // state titles for the processes below them.
    InstallListDialogs();
    // Every scenario and save read runs the passes that make the world whole.
    InstallPostLoadPasses();
    // The person records ask the running game's play mode (mode 1 hides ages).
    SetGameModeSource(&GetPlayMode);
    // The companion tool's channel, which the application opens and polls.
    static CCompanionEndpoint companion;
    SetCompanionLink(&companion);
}
