/*
 * Runs the application between setting and clearing the window backend; the inner block destroys
 * the CVornApp while the backend is still in place.
 */
#include "app/vornvx/GameProgram.h"

#include <cstdio>

#include "app/vornvx/ProgramServices.h"
#include "game/app/VornApp.h"
#include "platform/sdl/SdlBackend.h"

int RunGameProgram(CSdlBackend& backend)
{
    SetWindowBackend(&backend);
    InstallProgramServices();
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
