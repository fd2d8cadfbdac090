// The pop-up menus: the tiled frame, the menu's place, entries and
// sub-items, the highlight and its explanation, the keys, clicks outside,
// the map's pump while a menu is open, and the map-object chooser.
#include "tests/ui/CommonDialogFixture.h"

#include "framework/draw/ForceColourPalette.h"
#include "tests/support/PersonFixtures.h"
#include "ui/dialog/FunctionMenuDlg.h"
#include "ui/dialog/MapObjectMenu.h"
#include "world/lists/GameDataList.h"

namespace {

// The first of nine consecutive frame pieces, numbered row by row from the top left corner to the
// bottom right one.
constexpr PictureId kBase = 6007;
constexpr MenuCaption kCaption {"Caption"};
constexpr MenuStrip kStrip {6025, -4, 4};

// Items without sub-items. Their command numbers, 501 to 503, are what DoModal answers when one is
// chosen.
const MenuItem kPlain {4, "Plain", 501, -1, nullptr, 0, nullptr, 0, 0};
const MenuItem kSecond {4, "Second", 502, -1, nullptr, 0, nullptr, 0, 0};
const MenuItem kRefused {4, "Refused", 503, -1, nullptr, 0, nullptr, 0, 0};

// A menu whose item 503 is refused with its own text.
class CTestMenu : public Scripted<CMenuDlg> {
public:
    using Scripted<CMenuDlg>::Scripted;
    // 503 is disabled with a reason and 501 gets a help text. 502 is left as it came, which makes
    // it the item without an explanation.
    void CheckItem(CString& explanation, BOOL& enabled, int commandId) override
    {
        if (commandId == 503) {
            enabled = FALSE;
            explanation = "refused";
        } else if (commandId == 501) {
            explanation = "plain help";
        }
    }
};

// Adds key presses to the common dialog fixture. They are sent straight to the window, so a key
// has been handled in full when Key returns and the highlight can be read at once.
class MenuDlgTest : public CommonDialogFixture {
protected:
    static void Key(HWND dialog, UINT key)
    {
        ::SendMessage(dialog, WM_KEYDOWN, key, 0);
        ::SendMessage(dialog, WM_KEYUP, key, 0);
    }
};

// Runs an action on every pass of an open menu's loop, with the menu.
class RecordingTipPanel : public IMapObjectTipPanel {
public:
    // Takes the place of the installed tip panel until it is destroyed, and counts how often the
    // chooser clears the tip.
    RecordingTipPanel() { m_previous = SetMapObjectTipPanel(this); }
    ~RecordingTipPanel() override { SetMapObjectTipPanel(m_previous); }
    void ClearMapObjectTip() override { ++cleared; }
    int cleared = 0;

private:
    IMapObjectTipPanel* m_previous = nullptr;
};

// Stands in for the list dialog: it notes how many objects it was given and answers a preset one
// without opening a window. shown stays at -1 until it is asked, so an empty list can be told from
// no call.
class AnsweringListChooser : public IMapObjectListChooser {
public:
    AnsweringListChooser() { m_previous = SetMapObjectListChooser(this); }
    ~AnsweringListChooser() override { SetMapObjectListChooser(m_previous); }
    CMapObjectData* ChooseFromMapObjectList(CGameDataList& list) override
    {
        shown = list.GetCount();
        return answer;
    }
    CMapObjectData* answer = nullptr;
    int shown = -1;

private:
    IMapObjectListChooser* m_previous = nullptr;
};

} // namespace

TEST_F(MenuDlgTest, FrameBitmapTilesTheCentreAndEdgesAndSetsTheCorners)
{
    // A frame without width gives no bitmap.
    EXPECT_EQ(BuildMenuFrameBitmap(0, 10, kBase), nullptr);
    CMemDIB* bitmap = BuildMenuFrameBitmap(50, 40, kBase);
    ASSERT_NE(bitmap, nullptr);
    // The bitmap has one byte per pixel, so the first byte at the address is the palette value
    // itself. The nine pieces are filled with 40 to 48, so each sample names the piece it came
    // from.
    auto at = [&](int x, int y) { return *bitmap->PixelAddress(x, y); };
    EXPECT_EQ(at(0, 0), 40); // b + 0
    EXPECT_EQ(at(25, 2), 41); // top edge
    EXPECT_EQ(at(49, 0), 42); // b + 2
    EXPECT_EQ(at(2, 20), 43); // left edge
    EXPECT_EQ(at(25, 20), 44); // centre
    EXPECT_EQ(at(48, 20), 45); // right edge
    EXPECT_EQ(at(0, 39), 46); // b + 6
    EXPECT_EQ(at(25, 38), 47); // bottom edge
    EXPECT_EQ(at(49, 39), 48); // b + 8
    CSprite* sprite = MakeMenuFrameSprite(bitmap);
    EXPECT_EQ(sprite->GetWidth(), 50);
    EXPECT_EQ(sprite->m_blendMode, 64u);
    CSprite::Release(sprite);
}

TEST_F(MenuDlgTest, RightButtonMenuOpensUpAndLeftOfThePointAndEveryMenuStaysAboveTheExplanationLine)
{
    CRButtonMenuDlg rbutton({500, 400}, 0, nullptr);
    POINT point {500, 400};
    rbutton.PlaceMenu(point, SIZE {100, 100}, CMenuDlg::kArea);
    // The point moves 18 pixels left and up, whatever room there is on the screen.
    EXPECT_EQ(point.x, 482);
    EXPECT_EQ(point.y, 382);

    CFunctionMenuDlg low({950, 700}, 1);
    ASSERT_TRUE(low.CreateDefault());
    // 736 is the lower limit, above the explanation line. The frame is 11 x 24 + 32 = 296 high, so
    // a menu asked for at y 700 ends up with its top at 440.
    EXPECT_EQ(low.GetFramePoint().y + low.GetFrameSize().cy, 736);
    EXPECT_EQ(low.GetFramePoint().x + low.GetFrameSize().cx, 1024);
    // Menu 1 holds 11 items of 24 pixels within margins of 16.
    EXPECT_EQ(low.GetFrameSize().cy, 11 * 24 + 32);

    CMenuDlg plain({0, 0}, nullptr, 0, nullptr);
    // 2000 pixels are wider than the area, so no shift could make the menu fit and x is left
    // alone, even though it is negative.
    POINT big {-30, 20};
    plain.PlaceMenu(big, SIZE {2000, 100}, CMenuDlg::kArea);
    EXPECT_EQ(big.x, -30) << "a menu larger than the area stays";
    POINT off {-30, -5};
    // A menu that does fit is moved just far enough to lie inside, here to the corner.
    plain.PlaceMenu(off, SIZE {100, 100}, CMenuDlg::kArea);
    EXPECT_EQ(off.x, 0);
    EXPECT_EQ(off.y, 0);
}

TEST_F(MenuDlgTest, EntriesStandTopToBottomAsWideAsTheWidest)
{
    const MenuEntry entries[]
        = {MenuItemEntry(&kPlain), MenuStripEntry(&kStrip), MenuCaptionEntry(&kCaption), MenuItemEntry(&kSecond)};
    // The frame adds a margin of 16 on each side, hence the 32 in both sizes below and the first
    // item at 100 + 16 = 116.
    CTestMenu menu({100, 100}, entries, 4, &kFunctionMenuFrame);
    ASSERT_TRUE(menu.CreateDefault());
    // "Caption" (7 bytes) is the widest: 8 x 7 + 8 = 64; "Second": 8 x 6 + 8 = 56.
    EXPECT_EQ(menu.GetFrameSize().cx, 64 + 32);
    EXPECT_EQ(menu.GetFrameSize().cy, 24 + (8 + 8) + 24 + 24 + 32);
    CVisualObject* first = menu.GetControlObject(2000);
    // Control numbers count only items: the strip and the caption take none, so the fourth entry
    // is the second item, 2001.
    CVisualObject* second = menu.GetControlObject(2001);
    EXPECT_EQ(first->m_x, 116);
    EXPECT_EQ(first->m_y, 116);
    EXPECT_EQ(second->m_y, 116 + 24 + 16 + 24);
    EXPECT_EQ(first->GetSprite()->GetWidth(), 64);
    // The narrower items are widened to the widest entry, so the whole row can be hit and
    // highlighted.
    EXPECT_EQ(second->GetSprite()->GetWidth(), 64);
    EXPECT_TRUE(menu.IsControlShown(2001));
    EXPECT_FALSE(menu.IsControlShown(2002)) << "controls without an item stay hidden";
    EXPECT_FALSE(menu.IsControlShown(2025));
}

TEST_F(MenuDlgTest, ClickOutsideEndsWith2AndAClickOnAStripOrCaptionDoesNot)
{
    const MenuEntry entries[]
        = {MenuItemEntry(&kPlain), MenuStripEntry(&kStrip), MenuCaptionEntry(&kCaption), MenuItemEntry(&kSecond)};
    CTestMenu menu({100, 100}, entries, 4, &kFunctionMenuFrame);
    // The clicks of pass 1 must leave the loop running, which pass 2 checks before it clicks
    // outside. The strip covers y 140 to 155 and the caption 156 to 179, and (104, 104) lies in
    // the 16 pixel margin.
    menu.script = [&](int pass) {
        if (pass == 1) {
            Click(menu.m_hWnd, 116 + 30, 116 + 24 + 8); // the strip
            Click(menu.m_hWnd, 116 + 30, 116 + 24 + 16 + 12); // the caption
            Click(menu.m_hWnd, 104, 104); // the frame's edge
        }
        if (pass == 2) {
            EXPECT_TRUE(menu.IsInModalLoop());
            Click(menu.m_hWnd, 700, 600);
        }
    };
    EXPECT_EQ(menu.DoModal(), IDCANCEL);
    // Exactly two passes show that the click outside, and none of the earlier ones, ended the
    // menu.
    EXPECT_EQ(menu.passes, 2);
}

TEST_F(MenuDlgTest, ChoosingAnItemEndsWithItsCommandAndAnItemWithSubItemsOpensThem)
{
    const MenuEntry entries[] = {MenuItemEntry(&kPlain), MenuItemEntry(&kInfoMenuItem)};
    CTestMenu menu({100, 100}, entries, 2, &kFunctionMenuFrame);
    menu.script = [&](int pass) {
        if (pass == 1) {
            // The second item is the one with sub-items, so the click opens them instead of ending
            // the menu. Their controls are numbered from 2025, and ten of them reach to 2034.
            const POINT info = CentreOf(menu, 2001);
            Click(menu.m_hWnd, info.x, info.y);
            EXPECT_EQ(menu.GetShownSubItems(), 1);
            // Ten sub-items right of the item, top-aligned with it.
            for (int j = 0; j < 10; ++j)
                EXPECT_TRUE(menu.IsControlShown(2025 + j)) << j;
            EXPECT_FALSE(menu.IsControlShown(2035));
            RECT item {}, sub {};
            menu.GetControlObject(2001)->GetRect(&item);
            menu.GetControlObject(2025)->GetRect(&sub);
            EXPECT_EQ(sub.left, item.right);
            EXPECT_EQ(sub.top, item.top);
            EXPECT_TRUE(menu.IsInModalLoop()) << "the information item has no command of its own";
            const POINT fourth = CentreOf(menu, 2028);
            Click(menu.m_hWnd, fourth.x, fourth.y);
        }
    };
    // The fourth sub-item's command becomes the menu's answer.
    EXPECT_EQ(menu.DoModal(), 11022);
}

TEST_F(MenuDlgTest, SubItemsStandWhereTheyFitWhollyOnScreenOrNowhere)
{
    // Near the bottom the ten sub-items end level with the item's bottom.
    const MenuEntry entries[] = {MenuItemEntry(&kInfoMenuItem)};
    CTestMenu low({0, 700}, entries, 1, &kFunctionMenuFrame);
    ASSERT_TRUE(low.CreateDefault());
    // Called directly, without a click or a running loop, since only the placement matters here.
    low.ShowSubItems(0);
    RECT item {}, first {}, last {};
    low.GetControlObject(2000)->GetRect(&item);
    low.GetControlObject(2025)->GetRect(&first);
    low.GetControlObject(2034)->GetRect(&last);
    // Aligned with the item's top, ten sub-items would run off the screen from here, so the column
    // is moved up until its last entry ends level with the item.
    EXPECT_EQ(last.bottom, item.bottom);
    EXPECT_EQ(first.left, item.right);
    low.DestroyWindow();

    // An item as wide as the screen leaves no side for them.
    const std::string label(127, 'W');
    // Borrows the ten sub-items of the information item. The item holds a plain pointer to the
    // label's text, so the string has to live as long as the menu.
    const MenuItem wide {4, label.c_str(), -1, -1, kInfoMenuItem.subItems, 10, nullptr, 0, 0};
    const MenuEntry wideEntries[] = {MenuItemEntry(&wide)};
    // Without a frame there is no margin, so the item reaches from edge to edge and leaves no room
    // on the left or the right.
    CTestMenu full({0, 100}, wideEntries, 1, nullptr);
    ASSERT_TRUE(full.CreateDefault());
    full.ShowSubItems(0);
    EXPECT_EQ(full.GetShownSubItems(), 0);
    for (int j = 0; j < 10; ++j)
        EXPECT_FALSE(full.IsControlShown(2025 + j)) << j;
}

TEST_F(MenuDlgTest, KeysMoveTheHighlightWithinItemsAndSubItems)
{
    const MenuEntry entries[] = {MenuItemEntry(&kPlain), MenuItemEntry(&kSecond), MenuItemEntry(&kInfoMenuItem)};
    CTestMenu menu({600, 300}, entries, 3, &kFunctionMenuFrame);
    std::vector<int> seen;
    // All keys are sent within the first pass. Each step notes the highlighted control, and the
    // list of numbers is compared as a whole after the menu has closed.
    menu.script = [&](int pass) {
        if (pass != 1)
            return;
        seen.push_back(menu.GetCurrentControlId()); // opened away from every item: nothing
        Key(menu.m_hWnd, VK_UP); // nothing highlighted: the last item
        seen.push_back(menu.GetCurrentControlId());
        Key(menu.m_hWnd, VK_DOWN); // the last item stays
        seen.push_back(menu.GetCurrentControlId());
        Key(menu.m_hWnd, VK_RIGHT); // its sub-items open, the first highlighted
        seen.push_back(menu.GetCurrentControlId());
        Key(menu.m_hWnd, VK_UP); // not before the first sub-item
        seen.push_back(menu.GetCurrentControlId());
        // Nine steps lead from 2025 to 2034; the other three check that the highlight stops there
        // and neither wraps round nor goes back to the items.
        for (int i = 0; i < 12; ++i)
            Key(menu.m_hWnd, VK_DOWN); // not past the last sub-item
        seen.push_back(menu.GetCurrentControlId());
        Key(menu.m_hWnd, VK_LEFT); // back to the item
        seen.push_back(menu.GetCurrentControlId());
        Key(menu.m_hWnd, VK_UP);
        Key(menu.m_hWnd, VK_UP);
        Key(menu.m_hWnd, VK_UP); // not before the first item
        seen.push_back(menu.GetCurrentControlId());
        // Return chooses the highlighted item, now the first one, so the menu answers 501.
        Key(menu.m_hWnd, VK_RETURN);
    };
    EXPECT_EQ(menu.DoModal(), 501);
    const std::vector<int> expected {-1, 2002, 2002, 2025, 2025, 2034, 2002, 2000};
    EXPECT_EQ(seen, expected);
}

TEST_F(MenuDlgTest, OpeningOverAnEnabledItemHighlightsIt)
{
    const MenuEntry entries[] = {MenuItemEntry(&kPlain), MenuItemEntry(&kSecond)};
    // Without a frame the first item starts at the opening point itself, so the point is on the
    // item from the start.
    CTestMenu menu({200, 200}, entries, 2, nullptr);
    ASSERT_TRUE(menu.CreateDefault());
    EXPECT_EQ(menu.GetCurrentControlId(), 2000);
    const MenuEntry refusedFirst[] = {MenuItemEntry(&kRefused), MenuItemEntry(&kSecond)};
    CTestMenu refused({200, 200}, refusedFirst, 2, nullptr);
    ASSERT_TRUE(refused.CreateDefault());
    // The opening point is on the refused item, and opening there highlights nothing. Moving the
    // mouse over such an item does highlight it, as the hover test shows.
    EXPECT_EQ(refused.GetCurrentControlId(), -1);
}

TEST_F(MenuDlgTest, HoverShowsTheExplanationOrTheRefusalAndARefusedItemCannotBeChosen)
{
    const MenuEntry entries[] = {MenuItemEntry(&kPlain), MenuItemEntry(&kRefused), MenuItemEntry(&kSecond)};
    CTestMenu menu({300, 300}, entries, 3, &kFunctionMenuFrame);
    menu.script = [&](int pass) {
        if (pass != 1)
            return;
        CVisualObject* line = menu.GetExplanationObject();
        const POINT refused = CentreOf(menu, 2001);
        ::SendMessage(menu.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(refused.x, refused.y));
        EXPECT_EQ(menu.GetCurrentControlId(), 2001);
        EXPECT_GE(line->m_z, 0);
        EXPECT_EQ(std::string(menu.GetExplanation().GetExplanationText()), "refused");
        // The text colour tells the two apart: 2 for a refusal and 7 for an ordinary explanation.
        EXPECT_EQ(menu.GetExplanation().m_mainColour, 2);
        EXPECT_FALSE(menu.IsControlEnabled(2001));
        Click(menu.m_hWnd, refused.x, refused.y);
        // The click on the refused item is swallowed and the menu stays open.
        EXPECT_TRUE(menu.IsInModalLoop());
        const POINT plain = CentreOf(menu, 2000);
        ::SendMessage(menu.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(plain.x, plain.y));
        EXPECT_EQ(std::string(menu.GetExplanation().GetExplanationText()), "plain help");
        EXPECT_EQ(menu.GetExplanation().m_mainColour, 7);
        const POINT second = CentreOf(menu, 2002);
        ::SendMessage(menu.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(second.x, second.y));
        // A negative z takes the line out of view, so the previous item's text doesn't stay
        // behind.
        EXPECT_LT(line->m_z, 0) << "an item without an explanation hides the line";
        Click(menu.m_hWnd, second.x, second.y);
    };
    EXPECT_EQ(menu.DoModal(), 502);
}

TEST_F(MenuDlgTest, TheMapIsPumpedOnEveryPassWhileAMenuIsOpen)
{
    // The watcher is called on every pass, also for menus that the test doesn't script. On the
    // fifth it releases the right button far from the menu, which cancels it, so the count must be
    // exactly five.
    MenuPassWatcher watcher([](CMenuDlg& menu, int pass) {
        if (pass == 5)
            ::SendMessage(menu.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(1000, 10));
    });
    CFunctionMenuDlg menu({100, 100}, 3);
    EXPECT_EQ(menu.DoModal(), IDCANCEL);
    EXPECT_EQ(watcher.passes, 5);
}

TEST_F(MenuDlgTest, ChooserListsFiveObjectsAndTheRestBehindOthers)
{
    RecordingTipPanel tip;
    std::vector<std::unique_ptr<TestMapObject>> objects;
    CGameDataList list;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(std::make_unique<TestMapObject>(kGameDataUnit, i));
        list.Add(objects.back().get());
    }
    // What a pass sees of the open menu. It is copied out because the menu is gone when the
    // chooser returns.
    struct Seen {
        int items = 0;
        bool others = false;
        bool strip = false;
    };
    auto look = [](CMenuDlg& menu) {
        Seen seen;
        // Item numbers without an item have no record, so the loop counts just the filled ones.
        // Command 106 marks the entry that leads to the full list.
        for (int k = 0; k < CMenuDlg::kMaxItems; ++k)
            if (const CMenuDlg::ItemRecord* record = menu.GetItemRecord(k)) {
                ++seen.items;
                seen.others = seen.others || record->commandId == 106;
            }
        // Items alone need 20 pixels each plus 24 for the frame, 124 for five and 144 for six. Any
        // greater height must come from a strip.
        seen.strip = menu.GetFrameSize().cy > seen.items * 20 + 24;
        return seen;
    };
    CGameDataList five;
    for (int i = 0; i < 5; ++i)
        five.Add(objects[static_cast<size_t>(i)].get());
    Seen seenFive, seenSix;
    {
        // The watcher lives only inside this block, so it is out of place before the next one is
        // installed.
        MenuPassWatcher watcher([&](CMenuDlg& menu, int) {
            seenFive = look(menu);
            const POINT third = CentreOf(menu, 2002);
            Click(menu.m_hWnd, third.x, third.y);
        });
        // The third item, control 2002, stands for the object at index 2: the menu keeps the order
        // of the list.
        EXPECT_EQ(ChooseMapObjectByMenu(five, {300, 300}), objects[2].get());
    }
    EXPECT_EQ(seenFive.items, 5);
    EXPECT_FALSE(seenFive.others);
    EXPECT_FALSE(seenFive.strip);
    {
        AnsweringListChooser chooser;
        // The sixth object is not in the menu itself, so this answer can only have come through
        // the list.
        chooser.answer = objects[5].get();
        MenuPassWatcher watcher([&](CMenuDlg& menu, int) {
            seenSix = look(menu);
            // Controls 2000 to 2004 are the five objects, and the sixth item, 2005, is the way to
            // the rest.
            const POINT others = CentreOf(menu, 2005);
            Click(menu.m_hWnd, others.x, others.y);
        });
        EXPECT_EQ(ChooseMapObjectByMenu(list, {300, 300}), objects[5].get());
        EXPECT_EQ(chooser.shown, 6) << "the list dialog gets the whole list";
    }
    EXPECT_EQ(seenSix.items, 6);
    EXPECT_TRUE(seenSix.others);
    EXPECT_TRUE(seenSix.strip);
    // One clearing for each of the two menus opened so far; the two below come after this check.
    EXPECT_EQ(tip.cleared, 2);
    {
        // No list dialog installed: "其他" chooses nothing.
        MenuPassWatcher watcher([&](CMenuDlg& menu, int) {
            const POINT others = CentreOf(menu, 2005);
            Click(menu.m_hWnd, others.x, others.y);
        });
        EXPECT_EQ(ChooseMapObjectByMenu(list, {300, 300}), nullptr);
    }
    {
        MenuPassWatcher watcher(
            [&](CMenuDlg& menu, int) { ::SendMessage(menu.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(5, 5)); });
        EXPECT_EQ(ChooseMapObjectByMenu(list, {300, 300}), nullptr) << "cancelled";
    }
}

TEST_F(MenuDlgTest, ChooserAnswersAtOnceForNoneOrOneObject)
{
    RecordingTipPanel tip;
    CGameDataList list;
    // Neither an empty list nor a single object needs a menu. No watcher is installed here to
    // close one, so the answers must come without a modal loop.
    EXPECT_EQ(ChooseMapObjectByMenu(list, {0, 0}), nullptr);
    TestMapObject unit(kGameDataUnit, 4);
    list.Add(&unit);
    EXPECT_EQ(ChooseMapObjectByMenu(list, {0, 0}), &unit);
    CGameDataList invalid;
    TestMapObject dormant(kGameDataPerson, 4);
    invalid.Add(&dormant);
    // One object is in the list, but it is not a valid choice, so the answer is the same as for an
    // empty list.
    EXPECT_EQ(ChooseMapObjectByMenu(invalid, {0, 0}), nullptr);
    // The tip is left alone when no menu opens.
    EXPECT_EQ(tip.cleared, 0);
}

TEST(ForceColourSwatch, FramesTheForceColour)
{
    // The caller owns the swatch, so the pointer deletes it.
    std::unique_ptr<CDIB> swatch(NewForceColourSwatch(3));
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->GetWidth(), 12);
    // Puts a 16-bit pixel together from its two bytes, low byte first.
    auto pixel = [&](int x, int y) {
        const BYTE* p = swatch->m_pMemDIB->PixelAddress(x, y);
        return static_cast<WORD>(p[0] | (p[1] << 8));
    };
    EXPECT_EQ(pixel(0, 0), ColourTo555(0x080808));
    // Column 11 is the last of the 12, so the frame is checked on the right side as well as in the
    // corner.
    EXPECT_EQ(pixel(11, 5), ColourTo555(0x080808));
    EXPECT_EQ(pixel(5, 5), ColourTo555(GetForceColour(3)));
    EXPECT_NE(GetForceColour(3), GetForceColour(4));
    // A number outside the table gets the same colour as no force at all.
    EXPECT_EQ(GetForceColour(77), GetForceColour(kNoForceColour));
    // The palette is shifted by one against the force colours: colour 3 is entry 4.
    const RGBQUAD entry = GetForceColourPalette()[4];
    // The colour value holds red in the lowest byte, then green, then blue, so it is built from
    // the named fields and not copied from the RGBQUAD, which stores blue first.
    EXPECT_EQ(GetForceColour(3), static_cast<DWORD>(entry.rgbRed) | (entry.rgbGreen << 8) | (entry.rgbBlue << 16));
}
