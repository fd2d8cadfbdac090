// VornVXHard: the companion tool beside the game.
#include "app/vornvxhard/ToolProgram.h"
#include "hardtool/ChannelGameLink.h"
#include "platform/sdl/SdlBackend.h"

int main(int, char**)
{
    CSdlBackend backend;
    // The tool's titles and typed text are Simplified Chinese.
    backend.SetCodePage(936);
    CChannelGameLink link;
    return RunToolProgram(backend, link);
}
