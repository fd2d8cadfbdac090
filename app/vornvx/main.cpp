// VornVX: the game program.
#include "app/vornvx/GameProgram.h"
#include "platform/sdl/SdlBackend.h"

int main(int, char**)
{
    // Command-line arguments are ignored.
    CSdlBackend backend;
    return RunGameProgram(backend);
}
