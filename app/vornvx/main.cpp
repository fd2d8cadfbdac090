// VornVX: the game program.
#include <cstdio>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/Sprite.h"
#include "framework/file/AppFolders.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/view/Screenshot.h"
#include "framework/view/VOWindow.h"
#include "framework/window/GameApp.h"
#include "framework/window/GameFrame.h"
#include "framework/window/GameView.h"
#include "platform/mfc/Document.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "ui/SquarePos.h"
#include "ui/dialog/VornView.h"
#include "ui/message/BiographyTexts.h"
#include "ui/message/WorldMessageQueries.h"
#include "world/search/MapCaches.h"
#include "world/search/UnitRouteSearch.h"
#include "world/store/SoundSettings.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldFaceQueries.h"

namespace {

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
        InstallWorldFaceQueries();
        InstallScreenshotWriter();
        InstallGameConfigSoundSettings();
        InstallBiographyTextService();
        InstallMainViewPictures();
        InstallBaseViewMusic();
        // The adjacency tables and frontier caches the world store marks
        // stale when the world changes; the application keeps them alive.
        InstallMapCaches();
        // Route travel times of the map geometry walk the unit route search.
        InstallUnitRouteSearch();
        CString folder;
        if (GetDataFolderText(folder).IsEmpty()) {
            std::fprintf(stderr,
                "VornVX: no data folder is named in %s; script/run makes the demo data and starts the game on it\n",
                GetRegistryFilePath().c_str());
            return FALSE;
        }
        const DWORD attributes = GetFileAttributesA(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            std::fprintf(stderr,
                "VornVX: the data folder %s is missing; script/run makes the demo data and starts the game on it\n",
                static_cast<LPCSTR>(folder));
            return FALSE;
        }
        return TRUE;
    }

    BOOL InitSystems() override
    {
        SetScreenRect(RECT {0, 0, 1024, 768});
        SetScreenColourDepth(16);
        if (!CreateScreenBuffers())
            return FALSE;
        ShowStartBackground();
        m_started = true;
        return TRUE;
    }

    // A start that failed on the way ends the program with a non-zero code.
    int ShutDown() override
    {
        ReleaseUnitRouteSearch();
        ReleaseMapCaches();
        return m_started ? 0 : 1;
    }

    BOOL OnIdle(LONG) override
    {
        Sleep(10);
        return FALSE;
    }

private:
    // The data folder holds no picture archives yet: the main view shows a
    // sheet made here, an evening sky over the diamond grid of the map.
    void ShowStartBackground()
    {
        constexpr WORD kSheet = 1;
        constexpr int kPalette = 1;
        constexpr int kWidth = 1024, kHeight = 768;
        BITMAPINFO256* palette = CFrameBuffer::GetPaletteSlot(kPalette);
        BYTE* entry = reinterpret_cast<BYTE*>(palette->bmiColors);
        for (int i = 0; i < 256; ++i, entry += 4) {
            // Stored red, green, blue, opacity: from deep blue at the top to amber.
            entry[0] = static_cast<BYTE>(20 + i * 215 / 255);
            entry[1] = static_cast<BYTE>(30 + i * 120 / 255);
            entry[2] = static_cast<BYTE>(110 - i * 80 / 255);
            entry[3] = 0x80;
        }
        CFrmBufElement* e = m_registry.RegisterPictureSheet(PictureSheetEntry {kSheet, kPalette}, true);
        if (!e || !e->m_surface.Init(m_registry.GetPicturePalette(kSheet), kWidth, kHeight, nullptr, true))
            return;
        for (int y = 0; y < kHeight; ++y) {
            BYTE* row = e->m_surface.m_pixels + static_cast<long>(y) * e->m_surface.m_stride;
            for (int x = 0; x < kWidth; ++x) {
                // Squares are 64 x 32 diamonds: their edges run at slopes of one half.
                const bool edge = (x + 2 * y) % 64 < 2 || (x - 2 * y + 4096) % 64 < 2;
                const int shade = y * 200 / kHeight + (edge ? 40 : 0);
                row[x] = static_cast<BYTE>(shade > 255 ? 255 : shade);
            }
        }
        CGameDoc* doc = GetGameDoc();
        if (!doc)
            return;
        doc->SetBackground(NewPictureDrawable(kSheet), CGameDoc::kMainViewId);
        if (CVOWindow* view = doc->FindView(CGameDoc::kMainViewId)) {
            view->InvalidateAll();
            view->LockUpdate();
            view->UnlockUpdate();
        }
    }

    CFrameBuffer m_registry; // the program's one picture registry
    bool m_started = false;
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
