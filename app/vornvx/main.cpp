// VornVX: the game program.
#include <cstdio>

#include "framework/window/GameApp.h"
#include "framework/window/GameFrame.h"
#include "framework/window/GameView.h"
#include "platform/mfc/Document.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Registry.h"
#include "ui/SquarePos.h"
#include "ui/message/WorldMessageQueries.h"
#include "world/store/StoreReferenceLinks.h"

namespace {

// The data folder the game reads its archives from: the base product key's
// "Install" section, value "InstallInfo".
bool ReadInstallFolder(char* folder, DWORD size)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Install", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    const bool ok
        = RegQueryValueExA(key, "InstallInfo", nullptr, &type, reinterpret_cast<BYTE*>(folder), &size) == ERROR_SUCCESS
        && type == REG_SZ;
    RegCloseKey(key);
    return ok;
}

// The application until the game's own one exists: it opens the main
// window over the framework's document, frame and view, and runs the loop
// until the window is closed.
class CStartupApp : public CGameApp {
public:
    CStartupApp()
        : CGameApp("VornVX")
    {
    }

    LPCSTR GetWindowClassName() override { return "RUDA_VORNWINDOW"; }
    LPCSTR GetProductKey() override { return "Vorn TC"; }

    void CreateDocTemplate() override
    {
        AddDocTemplate(
            new CSingleDocTemplate(0, RUNTIME_CLASS(CGameDoc), RUNTIME_CLASS(CGameFrame), RUNTIME_CLASS(CGameView)));
    }

    BOOL InitDisplayAndDocument() override
    {
        SetDisplayMode(FALSE, 0, 0, 1024, 768, 16);
        return CGameApp::InitDisplayAndDocument();
    }

    BOOL InitGame(CCommandLineInfo&) override
    {
        // The world's records, the message engine and the screens reach one
        // another through these answers.
        InstallStoreReferenceLinks();
        InstallWorldMessageQueries();
        InstallWorldSquareMapSize();
        char folder[MAX_PATH] = {};
        return ReadInstallFolder(folder, sizeof folder); // without a data folder the program ends without a message
    }

    BOOL OnIdle(LONG) override
    {
        Sleep(10);
        return FALSE;
    }
};

} // namespace

int main(int, char**)
{
    // Command-line arguments are ignored.
    CSdlBackend backend;
    SetWindowBackend(&backend);
    CStartupApp app;
    const int code = GameAppMain(app);
    SetWindowBackend(nullptr);
    if (!backend.LastError().empty())
        std::fprintf(stderr, "VornVX: %s\n", backend.LastError().c_str());
    return code;
}
