// The document's background files: buffered backgrounds made from files,
// refused files that change nothing, the file closed whenever its background
// goes, the map-background hook, and a buffered background drawn by its view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BufferedBackgroundFixture.h"
#include "PresentFixture.h"
#include "framework/file/GameFile.h"
#include "tests/support/TempDir.h"

using namespace bgtest;

namespace {

// 15-bit values unique within 512 x 64 pixels.
DWORD Value(int x, int y)
{
    // Holds x in the low 9 bits and y in the 6 bits above: Value(30, 20) is 20 * 512 + 30 = 10270.
    // Rows 64 apart give the same value, so in a taller picture a shift by exactly 64 rows would
    // go unnoticed.
    return static_cast<DWORD>(((y & 0x3F) << 9) | (x & 0x1FF));
}

// Notes each drawable it is told of and then hands it on to the base class, so the view still
// behaves as an ordinary one.
class CCountingView : public CVOWindow {
public:
    LRESULT OnBackgroundChanged(CDIB* drawable) override
    {
        m_changes.push_back(drawable);
        return CVOWindow::OnBackgroundChanged(drawable);
    }
    std::vector<CDIB*> m_changes;
};

// A document whose hook asks for a map background with the given grid.
class CMapDoc : public CGameDoc {
public:
    BOOL ChooseMapBackground(MapGridInfo* info, LPCSTR fileName, UINT id) override
    {
        // A null name is stored as an empty string, because a std::string must not be built from a
        // null pointer.
        m_asked.push_back({fileName ? fileName : "", id});
        *info = m_grid;
        // TRUE asks for a map background whatever the grid holds, which lets a test offer an
        // unusable one.
        return TRUE;
    }
    MapGridInfo m_grid;
    std::vector<std::pair<std::string, UINT>> m_asked;
};

class DocBackground : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_dir.File(name);
        TempDir::WriteText(path, bytes);
        return path;
    }
    // 64 x 48 pixels, larger than the 20 x 12 windows used by the tests, which leaves room to
    // scroll. The same name overwrites the earlier file, so two pictures in use at once need
    // different names.
    std::string Picture(const char* name = "bg.bmp") { return Write(name, MakeBmp(64, 48, 16, Value)); }

    // Belongs to the fixture and so outlives the documents local to a test body; their files are
    // closed before the directory goes.
    TempDir m_dir;
};

constexpr UINT kId = 0x700;

} // namespace

TEST_F(DocBackground, ABufferedBackgroundIsMadeFromItsFileAndStored)
{
    CGameDoc doc;
    auto* view = new CCountingView;
    doc.AttachView(view, kId);
    CBufferedDIB* background = doc.CreateBufferedBackground(20, 12, 16, Picture().c_str(), kId);
    ASSERT_NE(background, nullptr);
    // The hook was not overridden here, so the plain buffered kind is made; compare CMapDoc.
    EXPECT_EQ(DynamicDowncast<CMapDIB>(background), nullptr) << "the framework's document asks for no grid";
    EXPECT_EQ(doc.GetBackground(kId), background);
    EXPECT_EQ(background->GetRefCount(), 1) << "the document's reference only";
    ASSERT_NE(doc.GetBackgroundFile(kId), nullptr);
    EXPECT_EQ(background->GetFile(), doc.GetBackgroundFile(kId));
    EXPECT_EQ(view->m_changes, std::vector<CDIB*> {background}) << "the view is told";
    // An empty string means that no pixel of the window differs from Value at its place in the
    // picture.
    EXPECT_EQ(FirstMismatch(*background, Value, 0xFFFF), "");
    // The move of 30 and 20 is larger than the 20 x 12 window in both directions, so no pixel
    // already held can be used again and the whole window has to come from the file. It ends at 50
    // and 32, still inside the picture.
    EXPECT_TRUE(background->ScrollBy(30, 20));
    EXPECT_EQ(FirstMismatch(*background, Value, 0xFFFF), "");
    EXPECT_EQ(doc.DetachView(kId), 1);
    EXPECT_EQ(doc.GetBackground(kId), nullptr) << "a detached view's scene is released";
    EXPECT_EQ(doc.GetBackgroundFile(kId), nullptr) << "and its file closed";
    // The document does not own its views; the test deletes this one after detaching it.
    delete view;
}

TEST_F(DocBackground, ARefusedFileChangesNothing)
{
    // Cutting two bytes off removes just the last pixel: a row takes 64 * 2 = 128 bytes and needs
    // no padding. Even so small a gap must be refused at creation, not met later while scrolling.
    const std::string picture = MakeBmp(64, 48, 16, Value);
    struct Case {
        const char* name;
        int width, height, depth;
        std::string path; // empty: no name
    } cases[] = {
        {"missing file", 20, 12, 16, m_dir.File("missing.bmp")},
        {"not a picture", 20, 12, 16, Write("text.bmp", "hello, this is no picture at all")},
        {"short rows", 20, 12, 16, Write("short.bmp", picture.substr(0, picture.size() - 2))},
        {"no name", 20, 12, 16, ""},
        {"no window", 0, 12, 16, Picture()},
        {"4-bit window", 20, 12, 4, Picture()},
    };
    // Every case starts with a fresh document that already holds a good background, since the
    // point is what a refusal leaves untouched. The last two cases name a good picture, so the
    // window's size or depth alone is the reason.
    for (const Case& c : cases) {
        CGameDoc doc;
        CBufferedDIB* first = doc.CreateBufferedBackground(20, 12, 16, Picture("first.bmp").c_str(), kId);
        ASSERT_NE(first, nullptr);
        CGameFile* file = doc.GetBackgroundFile(kId);
        EXPECT_EQ(
            doc.CreateBufferedBackground(c.width, c.height, c.depth, c.path.empty() ? nullptr : c.path.c_str(), kId),
            nullptr)
            << c.name;
        // Compared by pointer: the old background and its file are the very same objects, not ones
        // opened anew.
        EXPECT_EQ(doc.GetBackground(kId), first) << c.name;
        EXPECT_EQ(doc.GetBackgroundFile(kId), file) << c.name;
        EXPECT_TRUE(first->ScrollBy(10, 0)) << c.name << ": the earlier background still reads its file";
        EXPECT_EQ(FirstMismatch(*first, Value, 0xFFFF), "") << c.name;
    }
}

TEST_F(DocBackground, TheFileIsClosedWheneverItsBackgroundGoes)
{
    // Each way out, with the old background held by someone else as well: it
    // must let go of the file rather than read a closed one.
    struct Case {
        const char* name;
        // Plain function pointers are enough, as the lambdas capture nothing; kId is a constant
        // they can use directly.
        void (*replace)(CGameDoc& doc, const std::string& other);
        bool fileStays;
    } cases[] = {
        {"another buffered background",
            [](CGameDoc& doc, const std::string& other) {
                // A fatal failure here leaves the lambda only, and the test goes on to the checks
                // below.
                ASSERT_NE(doc.CreateBufferedBackground(20, 12, 16, other.c_str(), kId), nullptr);
            },
            true},
        {"an ordinary drawable",
            [](CGameDoc& doc, const std::string&) {
                // A new sprite has no reference yet. The AddRef makes the one that the document
                // takes over and later releases.
                auto* plain = new CSprite;
                plain->AddRef();
                doc.SetBackground(plain, kId);
            },
            false},
        {"no drawable", [](CGameDoc& doc, const std::string&) { doc.SetBackground(nullptr, kId); }, false},
        {"the scene released", [](CGameDoc& doc, const std::string&) { doc.ReleaseScene(kId); }, false},
        {"delete-contents", [](CGameDoc& doc, const std::string&) { doc.DeleteContents(); }, false},
    };
    const std::string first = Picture("first.bmp"), second = Picture("second.bmp");
    for (const Case& c : cases) {
        CGameDoc doc;
        CBufferedDIB* old = doc.CreateBufferedBackground(20, 12, 16, first.c_str(), kId);
        ASSERT_NE(old, nullptr);
        // The test's own reference keeps the old background alive after the document lets go, so
        // that the checks below do not touch a deleted object.
        old->AddRef();
        c.replace(doc, second);
        EXPECT_EQ(old->GetFile(), nullptr) << c.name;
        // With its file gone, scrolling answers FALSE.
        EXPECT_FALSE(old->ScrollBy(10, 0)) << c.name;
        EXPECT_EQ(old->GetRefCount(), 1) << c.name << ": the document's reference was dropped";
        if (c.fileStays) {
            ASSERT_NE(doc.GetBackgroundFile(kId), nullptr) << c.name;
            // The stored file must be the new background's own, not the old one left open.
            EXPECT_STREQ(doc.GetBackgroundFile(kId)->GetFilePath().GetString(), second.c_str()) << c.name;
        } else {
            EXPECT_EQ(doc.GetBackgroundFile(kId), nullptr) << c.name;
        }
        CSprite::Release(old);
    }
}

TEST_F(DocBackground, TheSameBackgroundAgainKeepsItsFile)
{
    CGameDoc doc;
    CBufferedDIB* background = doc.CreateBufferedBackground(20, 12, 16, Picture().c_str(), kId);
    ASSERT_NE(background, nullptr);
    // The same pointer again: releasing the old background before storing the new one would delete
    // it here and close its file.
    doc.SetBackground(background, kId);
    EXPECT_NE(doc.GetBackgroundFile(kId), nullptr);
    EXPECT_TRUE(background->ScrollBy(1, 1));
    // Other ids keep their own files.
    ASSERT_NE(doc.CreateBufferedBackground(20, 12, 16, Picture("other.bmp").c_str(), kId + 1), nullptr);
    // Releasing one id's scene must not reach the file of another, which the scroll below shows by
    // reading from it.
    doc.ReleaseScene(kId + 1);
    EXPECT_TRUE(background->ScrollBy(1, 1));
}

TEST_F(DocBackground, TheHookChoosesAMapBackground)
{
    CMapDoc doc;
    // 4 x 3 tiles of 8 x 8 pixels make 32 x 24, which matches the file written below with its 12
    // tiles.
    doc.m_grid.columns = 4;
    doc.m_grid.rows = 3;
    doc.m_grid.tileWidth = 8;
    doc.m_grid.tileHeight = 8;
    // Within a tile y * 2 + x % 2 reaches at most 15, so each tile has 16 values of its own. The
    // largest, 11 * 16 + 15 = 191, fits an 8-bit pixel.
    const std::string tiles
        = Write("map.bmp", MakeTileFile(32, 24, 8, 8, 12, [](int k, int x, int y) { return k * 16 + y * 2 + x % 2; }));
    CBufferedDIB* made = doc.CreateBufferedBackground(12, 10, 8, tiles.c_str(), kId);
    ASSERT_NE(made, nullptr);
    auto* map = DynamicDowncast<CMapDIB>(made);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetInfo().m_columns, 4);
    ASSERT_EQ(doc.m_asked.size(), 1u);
    EXPECT_EQ(doc.m_asked[0].first, tiles);
    EXPECT_EQ(doc.m_asked[0].second, kId);
    // Pixel (9, 1) lies in tile 1, at x 1 and y 1 inside it, and so holds 16 + 2 + 1 = 19.
    EXPECT_EQ(Held(*map, 9, 1), 1 * 16 + 1 * 2 + 1);

    // The hook still answers TRUE, so the map kind is tried and refused; the earlier map stays in
    // place.
    doc.m_grid.columns = 0;
    EXPECT_EQ(doc.CreateBufferedBackground(12, 10, 8, tiles.c_str(), kId), nullptr) << "a grid it cannot take";
    EXPECT_EQ(doc.GetBackground(kId), made);
}

// ---- Drawn by its view ------------------------------------------------------

namespace {

class BufferedView : public ScreenFixture {
protected:
    // A 200 x 100 view over a 400 x 300 picture streamed through a window of
    // the given size.
    CVOWindow* Make(int windowWidth, int windowHeight)
    {
        const std::string path = m_dir.File("scene.bmp");
        TempDir::WriteText(path, MakeBmp(400, 300, 16, Value));
        CVOWindow* view = MakeView(RECT {0, 0, 200, 100}, kId);
        // The background belongs to the document; the fixture only keeps the pointer for its
        // checks.
        if (view)
            m_background = m_doc->CreateBufferedBackground(windowWidth, windowHeight, 16, path.c_str(), kId);
        // Null if either the view or its background could not be made, so a caller needs just one
        // check.
        return m_background ? view : nullptr;
    }
    void Show(CVOWindow* view, POINT origin)
    {
        // Set before updates are let through, so that the drawing already uses the final origin.
        view->SetViewOrigin(origin);
        view->UnlockUpdate();
    }

    TempDir m_dir;
    CBufferedDIB* m_background = nullptr;
};

} // namespace

TEST_F(BufferedView, TheWindowIsDrawnWhereItLiesInTheScene)
{
    struct Case {
        const char* name;
        int windowWidth, windowHeight;
        POINT origin;
        RECT window;
        int shownWidth; // columns of the view the picture covers
    } cases[] = {
        {"window of the view's size", 200, 100, {30, 20}, {30, 20, 230, 120}, 200},
        {"window larger than the view", 300, 150, {10, 5}, {0, 0, 300, 150}, 200},
        {"view past the picture's right edge", 200, 100, {250, 0}, {200, 0, 400, 100}, 150},
    };
    // The window follows the view but stays inside the picture. With origin 10, 5 the 300 x 150
    // window already covers the view and need not move. With origin 250 the view would reach 450,
    // so the window stops at 200 to 400 and covers 400 - 250 = 150 columns.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVOWindow* view = Make(c.windowWidth, c.windowHeight);
        ASSERT_NE(view, nullptr);
        // Wipes what an earlier case drew, and gives pixels the view leaves alone a known value.
        GetBackBuffer()->Fill(0);
        Show(view, c.origin);
        const RECT& w = m_background->GetWindow();
        EXPECT_TRUE(w.left == c.window.left && w.top == c.window.top && w.right == c.window.right
            && w.bottom == c.window.bottom)
            << w.left << "," << w.top << "," << w.right << "," << w.bottom;
        // The four corners of the covered part and one point inside it. In the last case the right
        // corner is column 149, scene column 399, the picture's last.
        const int probes[][2] = {{0, 0}, {c.shownWidth - 1, 0}, {0, 99}, {c.shownWidth - 1, 99}, {77, 41}};
        for (const auto& p : probes)
            EXPECT_EQ(Back(p[0], p[1]), Value(c.origin.x + p[0], c.origin.y + p[1])) << p[0] << "," << p[1];
        if (c.shownWidth < 200) {
            EXPECT_EQ(Back(c.shownWidth, 0), 0) << "nothing beyond the picture";
        }
        ::DestroyWindow(view->m_hWnd);
    }
}
