// A person list of the full-size world on the headless screen, sorted by a
// header click, against a stored picture: the demo data's fonts, labels and
// list pictures.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/PictureArchive.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/GameApp.h"
#include "game/app/VornDoc.h"
#include "panels/list/ListDlg.h"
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
#include "world/records/PersonData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// The name first, then four abilities and a value of their own.
const BYTE kPersonColumns[] = {6, 7, 8, 9, 0};
const ListDlgTemplate kPersonTemplate {"選擇武將", 405, kPersonColumns, 5, 5, nullptr, 0};

class ListGoldenTest : public WindowLayerFixture {
protected:
    void SetUp() override
    {
        WindowLayerFixture::SetUp();
        m_main = OpenHeadlessScreen("ListGolden", 0, 0, RecordingProc);
        ASSERT_NE(m_main, nullptr);
        m_appDocument.emplace(m_app, m_doc);
        const std::string data = DemoDataCopy::SourceFolder();
        m_folders = std::make_unique<ScopedAppFolders>(data + "/");
        ASSERT_EQ(LoadGameFonts(), 1);
        ASSERT_TRUE(m_banks.Install(data));
        ASSERT_TRUE(RegisterResidentPictureSheets());
        for (const CommonPictureArchive& a : kCommonPictureArchives)
            if (!a.programFolder) {
                ASSERT_TRUE(LoadPictureArchive(a.name, a.paletteBase, a.pictureBase)) << GetPictureArchiveError();
            }
        InstallStoreReferenceLinks();
        ASSERT_TRUE(fullworld::Load());
    }
    void TearDown() override
    {
        ClearWorld();
        SetReferenceLinks(nullptr);
        InstallMessageBanks(nullptr, nullptr);
        m_appDocument.reset();
        FreeScreenBuffers();
        WindowLayerFixture::TearDown();
    }

    CGameApp m_app {"ListGoldenTest"};
    CVornDoc m_doc;
    std::optional<ScopedAppDocument> m_appDocument;
    std::unique_ptr<ScopedAppFolders> m_folders;
    CDemoMessageBanks m_banks;
    CFrameBuffer m_registry;
    HWND m_main = nullptr;
};

TEST_F(ListGoldenTest, AFullSizePersonListSortedByAHeaderClick)
{
    CGameDataList persons;
    for (int i = 0; i < kPersonCount; ++i)
        if (IsGameObjectValid(GetPersonByIndex(i)))
            persons.Add(GetPersonByIndex(i));
    ASSERT_GT(persons.GetCount(), 700);
    std::vector<ListRow> rows(kPersonCount);
    CGameListDlg dlg(rows.data(), kPersonCount, &kPersonTemplate, &persons, 3, 0);
    dlg.m_pDoc = &m_doc;
    ASSERT_TRUE(dlg.CreateDefault());
    dlg.RequestRefresh(CGameListDlg::kRefreshColumns | CGameListDlg::kRefreshRows, true);
    ::SendMessage(dlg.m_hWnd, WM_COMMAND, CGameListDlg::kFirstHeader + 1, 0);
    ::SendMessage(dlg.m_hWnd, WM_COMMAND, CGameListDlg::kFirstRow + 2, 0);
    EXPECT_EQ(dlg.GetHeader(1).GetSortState(), 2) << "a plain numeric column sorts largest first";
    dlg.LockUpdate();
    GetBackBuffer()->Fill(0);
    dlg.InvalidateAll();
    dlg.UnlockUpdate();
    EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, "list_persons_sorted"));
}

} // namespace
