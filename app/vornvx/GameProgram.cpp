#include "app/vornvx/GameProgram.h"

#include <cstdio>

#include "app/vornvx/ProgramScenes.h"
#include "framework/view/Screenshot.h"
#include "game/app/VornApp.h"
#include "game/turn/MonthTask.h"
#include "map/MainmapDisplay.h"
#include "map/VornMainDlg.h"
#include "platform/sdl/SdlBackend.h"
#include "ui/SquarePos.h"
#include "ui/dialog/ChronologicalDlg.h"
#include "ui/dialog/VornView.h"
#include "ui/message/BiographyTexts.h"
#include "ui/message/WorldMessageQueries.h"
#include "world/records/PersonData.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/SoundSettings.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldFaceQueries.h"

int RunGameProgram(CSdlBackend& backend)
{
    SetWindowBackend(&backend);
    // The world's records, the message engine, the screens and the sound
    // manager reach one another through these answers.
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
    // The main map view answers the display requests, the turn's processes
    // and the world records' map pictures.
    InstallMainmapDisplay();
    // Play on the main map opens the main panel over it.
    InstallMainPanel();
    // The rules show a force's chronicle; their other questions go on to the shell's answers.
    InstallChronicleRuleDialog();
    // Every scenario and save read runs the passes that make the world whole.
    InstallPostLoadPasses();
    // The person records ask the running game's play mode (mode 1 hides ages).
    SetGameModeSource(&GetPlayMode);
    int code;
    {
        CVornApp app;
        code = GameAppMain(app);
    }
    SetWindowBackend(nullptr);
    if (!backend.LastError().empty())
        std::fprintf(stderr, "VornVX: %s\n", backend.LastError().c_str());
    return code;
}
