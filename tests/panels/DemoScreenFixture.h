// The headless screen with the demo data's fonts, message banks and
// pictures, over the full-size world: what the stored pictures of the list
// dialogs and the information panels are drawn on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/PictureArchive.h"
#include "framework/draw/PictureCache.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/GameApp.h"
#include "startup/StartupView.h"
#include "game/app/VornDoc.h"
#include "tests/framework/WindowFixture.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/DemoMessageBanks.h"
#include "tests/support/FullWorld.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/ScopedAppFolders.h"
#include "ui/font/GameFonts.h"
#include "ui/message/MessageManager.h"
#include "ui/message/MessageText.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/SideFiles.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldFaceQueries.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

class DemoScreenFixture : public WindowLayerFixture {
protected:
    void SetUp() override
    {
        WindowLayerFixture::SetUp();
        m_main = OpenHeadlessScreen("DemoScreen", 0, 0, RecordingProc);
        ASSERT_NE(m_main, nullptr);
        m_appDocument.emplace(m_app, m_doc);
        const std::string data = DemoDataCopy::SourceFolder();
        m_folders = std::make_unique<ScopedAppFolders>(data + "/", DemoDataCopy::ProgramSourceFolder() + "/");
        ASSERT_EQ(LoadGameFonts(), 1);
        ASSERT_TRUE(m_banks.Install(data));
        // Faces cached by an earlier test point into that test's registry.
        ResetPictureCaches();
        // The faces of the world's persons and their face points, as the
        // program installs them.
        m_previousFaces = SetFaceWorldQueries(nullptr);
        InstallWorldFaceQueries();
        LoadFacePoints();
        ASSERT_TRUE(RegisterResidentPictureSheets());
        // The editor's pictures come from the program's own folder.
        for (const CommonPictureArchive& a : kCommonPictureArchives)
            ASSERT_TRUE(a.programFolder ? LoadProgramPictureArchive(a.name, a.paletteBase, a.pictureBase)
                                        : LoadPictureArchive(a.name, a.paletteBase, a.pictureBase))
                << a.name << ": " << GetPictureArchiveError();
        InstallStoreReferenceLinks();
        ASSERT_TRUE(LoadWorld());
    }
    void TearDown() override
    {
        ClearWorld();
        SetReferenceLinks(nullptr);
        InstallMessageBanks(nullptr, nullptr);
        SetFaceWorldQueries(m_previousFaces);
        FreeFacePoints();
        m_appDocument.reset();
        FreeScreenBuffers();
        WindowLayerFixture::TearDown();
    }
    // The start-up screens' pictures, which the start-up view loads before
    // any start-up dialog runs over it (the start-up layouts' plates and
    // system buttons come from them).
    void LoadStartupScreenPictures()
    {
        std::unique_ptr<CObject> view(RUNTIME_CLASS(CStartupView)->CreateObject());
        auto* pictures = DynamicDowncast<CStartupView>(view.get());
        ASSERT_NE(pictures, nullptr);
        ASSERT_TRUE(pictures->RegisterPictures());
        ASSERT_TRUE(pictures->LoadArchives()) << GetPictureArchiveError();
    }
    // The world the screens show: the full-size world unless a fixture
    // loads another.
    virtual bool LoadWorld() { return fullworld::Load(); }
    // The demo world, which the program plays.
    static bool LoadDemoWorld()
    {
        ClearWorld();
        if (!LoadScenarioByNumber(0))
            return false;
        PostLoadPasses(true);
        return true;
    }
    // The dialog drawn alone into a cleared back buffer and presented.
    template <class Dialog> void DrawAlone(Dialog& dialog)
    {
        dialog.LockUpdate();
        GetBackBuffer()->Fill(0);
        dialog.InvalidateAll();
        dialog.UnlockUpdate();
    }

    CGameApp m_app {"DemoScreenTest"};
    CVornDoc m_doc;
    std::optional<ScopedAppDocument> m_appDocument;
    std::unique_ptr<ScopedAppFolders> m_folders;
    CDemoMessageBanks m_banks;
    CFrameBuffer m_registry;
    HWND m_main = nullptr;
    IFaceWorldQueries* m_previousFaces = nullptr;
};
