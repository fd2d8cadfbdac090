/*
 * Extends the basic list dialog with tabbed pages, a sized frame, a map view, a picture beside the
 * rows and selection by dragging. The constructor fills the control entries, CreateControls
 * corrects their widths once the options are known, and OnDialogShown restores the kept view and
 * enters map or list mode. The row flags in m_table are the shared state: buttons, map, drag and
 * endings all read or change them, while m_rowCursor.top turns a visible slot into a table row.
 * RefreshList rebuilds the frame, panels and positions in that order, since each step uses
 * m_frame. OnWndMsg offers mouse messages to the map or the drag before the base class handles
 * them.
 */
#include "panels/list/VornListDlg.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "framework/draw/MemDIB.h"
#include "game/display/DisplayRequests.h"
#include "ui/dialog/AlternateLookPictures.h"
#include "ui/dialog/BitmapSprites.h"
#include "ui/dialog/PictureParts.h"
#include "ui/font/VornText.h"
#include "ui/message/MessageText.h"

IMPLEMENT_DYNAMIC(CVornListDlg, CGameListDlg)

namespace {

// The order matches m_buttons: GetButton and GetControlPicture use the position found here as the
// index, and PrepareControl addresses slots 0, 1 and 6 directly. A reordering has to change those
// as well.
constexpr int kButtonIds[7] = {CVornListDlg::kOkButton, CVornListDlg::kCancelButton, CVornListDlg::kMapButton,
    CVornListDlg::kListButton, CVornListDlg::kSelectAllButton, CVornListDlg::kClearAllButton,
    CVornListDlg::kResetButton};
constexpr LPCSTR kOkText = "決定";
constexpr LPCSTR kCancelText = "中止";
constexpr LPCSTR kCloseText = "關閉";
// Indexed by id - kMapButton, so the ids for map, list, select all and clear all must stay
// consecutive and in this order.
constexpr LPCSTR kModeTexts[4] = {"地圖", "一覽", "總括選擇", "總括解除"};
constexpr LPCSTR kResetText = "初始化";
constexpr int kButtonHeight = 48;
constexpr int kPageRowsShown = 15;
constexpr int kScrollBarHeight = 24 * kPageRowsShown;
constexpr int kAllRefresh = 0x7F;
// The bit that makes RefreshList go beyond the rows and rebuild tabs, scroll bar, frame and
// positions. kAllRefresh contains it, and so does the 0x52 sent on a page change.
constexpr int kRefreshTabs = 0x40;
// Where the header and the rows stand below the frame's top, and how far
// the base class places them.
constexpr int kHeaderTop = 116;
constexpr int kRowsTop = 144;
constexpr int kTabTop = 75;
constexpr int kTabStep = 62;
constexpr int kFrameDepth = 0;
constexpr int kFramePartDepth = 1;
constexpr int kMapModePicture = 381;
// The frame objects' slots: the fill, the five corner pieces, the button
// plate, the map mode's panel, the four edges, the rows and the tab panel.
constexpr int kButtonPlateSlot = 6;
constexpr int kButtonPlateHeight = 80;
// EnterMapMode fills this slot after BuildFrame, because BuildFrame empties every slot first.
constexpr int kMapPanelSlot = 7;
constexpr int kFirstEdgeSlot = 8;
constexpr int kRowsPanelSlot = 12;
constexpr int kTabPanelSlot = 13;
constexpr int kRowsFont = 1; // the rows' font: 8 pixels to a half-width glyph
// The picture beside the rows: its depth and the lowest its bottom may reach.
constexpr int kPictureDepth = 5;
constexpr int kPictureBottom = 704;
// A control's highlighted looks: the current control, the pointer over it.
constexpr int kHighlightedState = kLookCurrent | kLookHover;
// The rows panel: a header strip, a second strip (one tab row only) and the
// body, each a left end, a middle tiled across and a right end.
constexpr PictureId kRowsPanelParts[3][3] = {{314, 315, 316}, {317, 318, 319}, {320, 321, 322}};
// The tab panel's border: top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right; its middle stays open.
constexpr PictureId kTabPanelFirstPart = 364;

// Counts bytes, not characters, as the button widths are reckoned per byte. In a code page with
// two bytes to such a character, a two-character text counts 4. Null counts as 0.
int Bytes(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

// A sprite over a 16-bit bitmap with the picture tiled over it; null when
// the picture is not registered or the size is empty.
CSprite* TiledSprite(PictureId picture, int width, int height)
{
    // Both the frame buffer and the surface may be missing; either case ends in a null sprite,
    // which the callers take as nothing to place.
    CFrameBuffer* registry = GetFrameBuffer();
    CPictureSurface* surface = registry ? registry->GetPictureSurface(picture) : nullptr;
    CMemDIB* bitmap = nullptr;
    CSprite* sprite = surface ? NewBitmapSprite(width, height, &bitmap) : nullptr;
    if (sprite) {
        const RECT all {0, 0, width, height};
        bitmap->TilePicture(surface, all, all);
    }
    return sprite;
}

// The width in pixels of a row text laid out as the rows lay it out (their
// font, no box around it).
int RowTextWidth(LPCSTR text)
{
    // The text object serves for measuring alone: it is never added to the dialog and goes away
    // with the function.
    CVornText scratch;
    scratch.Setup(text, CListItemCtrl::kTextColour, 0, 0, kRowsFont);
    return scratch.m_width;
}

// Filled before main() runs so that every dialog reads the same values.
SIZE g_layoutSizes[kListLayoutSizeCount];
// The lambda runs as the initialiser of this otherwise unused constant. Another source file's
// static initialiser may run earlier and would read zeros, so ListLayoutSize is not to be called
// from one.
const bool g_layoutSizesSet = [] {
    const SIZE sizes[kListLayoutSizeCount] = {{10, 24}, {8, 8}, {10, 24}, {10, 32}, {10, 32}, {10, 24}, {8, 8}, {10, 24}};
    std::copy(std::begin(sizes), std::end(sizes), g_layoutSizes);
    return true;
}();

SIZE PictureExtent(PictureId picture)
{
    // Starts at 0 by 0, so an extent that GetPictureSize leaves unfilled counts as empty in the
    // layout sums.
    SIZE size {0, 0};
    GetPictureSize(picture, &size);
    return size;
}

void TileInto(CMemDIB* bitmap, PictureId picture, const RECT& area)
{
    CFrameBuffer* registry = GetFrameBuffer();
    if (CPictureSurface* surface = registry ? registry->GetPictureSurface(picture) : nullptr)
        bitmap->TilePicture(surface, area, area);
}

// A band of the bitmap from y to y + height: the left end, the middle tiled
// across and the right end (null: left open), each tiled down.
void DrawBand(CMemDIB* bitmap, const PictureId parts[3], int width, int y, int height)
{
    // The ends keep their own width and the middle takes the rest: with a width of 300 and ends of
    // 20 it runs from 20 to 280.
    const int left = static_cast<int>(PictureExtent(parts[0]).cx), right = static_cast<int>(PictureExtent(parts[2]).cx);
    TileInto(bitmap, parts[0], RECT {0, y, left, y + height});
    if (parts[1])
        TileInto(bitmap, parts[1], RECT {left, y, width - right, y + height});
    TileInto(bitmap, parts[2], RECT {width - right, y, width, y + height});
}

} // namespace

const SIZE& ListLayoutSize(int i)
{
    // An index outside the table reads the nearest entry: -1 gives the first, a too large one the
    // last.
    return g_layoutSizes[std::clamp(i, 0, kListLayoutSizeCount - 1)];
}

int ListPageAreaWidth(int pages)
{
    // With the sizes above this is 10 + 10 + 70 for each tab, so 4 pages need 300 pixels. Pages
    // beyond one row add no width, as they go to the second row.
    const int tabs = std::min(std::max(pages, 0), CVornListDlg::kTabsPerRow);
    return ListLayoutSize(0).cx + ListLayoutSize(2).cx + (kTabStep + ListLayoutSize(1).cx) * tabs;
}

CVornListDlg::CVornListDlg(ListRow* rows, int capacity, const ListDlgTemplate* listTemplate,
    const CGameDataList* list, int maxSelect, int prompt, int options, const ListPage* extraPage)
    : CGameListDlg(rows, capacity, listTemplate, list, maxSelect, options)
    , m_pageTable {listTemplate ? listTemplate->pages : nullptr,
          listTemplate && listTemplate->pages ? std::max(listTemplate->pageCount, 0) : 0, extraPage}
    , m_prompt(prompt)
{
    // The widths entered here are provisional: they depend on options that callers set after
    // construction, so CreateControls works out those of the OK and cancel buttons again.
    InitControls();
}

CVornListDlg::~CVornListDlg()
{
    // Covers a dialog that is destroyed without one of the endings that save; m_stateSaved keeps
    // an already saved view from being written twice.
    if (m_keepState && !m_stateSaved)
        SaveState();
    // Destroyed here, while the object is still a CVornListDlg, so that its own OnDestroy can run;
    // in the base destructor the override would no longer be reached.
    if (m_hWnd)
        DestroyWindow();
    // The visual objects refer to drawables that are members of this class, such as the tabs and
    // buttons. Those members die before the base class does, so the list must be emptied first.
    m_objectList.RemoveAll(TRUE);
}

void CVornListDlg::InitControls()
{
    CreateControlEntries();
    for (int i = 0; i < kPageTabs; ++i) {
        DialogControlEx& entry = m_extraEntries[kExtraControls + i];
        // Assigns just the DialogControl part of the entry and leaves the additional fields of
        // DialogControlEx as they are.
        static_cast<DialogControl&>(entry) = MakeGameControl(kKindTextButton, kCtlPushButton,
            static_cast<DWORD>(kFirstPage + i), 0, 0, CListPageCtrl::kSize.cx, CListPageCtrl::kSize.cy);
        AddControlEntry(&entry);
    }
    // Must be known before the frame is computed: the second tab row makes the frame 32 pixels
    // higher and moves the rows down.
    if (GetPageCount() > kTabsPerRow)
        SetStyle(kStyleTwoTabRows);
    // -1 means the dialog has no reset button, 0 shows it disabled and another value shows it
    // enabled; see ShowResetButton.
    m_resetState = -1;
    m_cancelAsks = false;
    m_pictureTracking = true;
}

void CVornListDlg::CreateControlEntries()
{
    int modeBytes = 0;
    // The longest of the four texts sets one common width for these buttons and the reset button:
    // 8 bytes give 8 * 8 + 48 = 112 pixels.
    for (LPCSTR text : kModeTexts)
        modeBytes = std::max(modeBytes, Bytes(text));
    // Counts the entries filled so far. The tabs start at index kExtraControls of the same array,
    // so the entries added here must not outnumber that constant, or the tabs would overwrite
    // them.
    int n = 0;
    auto add = [&](const DialogControl& entry) { static_cast<DialogControl&>(m_extraEntries[n++]) = entry; };
    add(MakeGameControl(kKindBlank, 0, kTitlePlate, 0, 0, 0, CListDlgTitlePlate::kHeight));
    for (int id : kButtonIds) {
        const bool okCancel = id == kOkButton || id == kCancelButton;
        add(MakeGameControl(kKindTextButton, kCtlPushButton, static_cast<DWORD>(id), 0, 0,
            okCancel ? OkCancelWidth() : 8 * modeBytes + 48, kButtonHeight));
    }
    add(MakeSystemButtonControl(0, kCloseButton, 0, 0, 353));
    add(MakeSystemButtonControl(0, kHelpButton, 0, 0, 354));
    add(MakeGameControl(kKindScrollBar, 0, kScrollBar, 0, 0, CVornScrollBarCtrl::kBarWidth, kScrollBarHeight));
    add(MakeGameControl(kExplanationLineKind, 0, kExplanation, 0, kExplanationLineTop, CVornExplanationItem::kWidth,
        CVornExplanationItem::kHeight));
    // The dialog is given the addresses of the member entries, which therefore have to stay in
    // place as long as it uses them.
    for (int i = 0; i < n; ++i)
        AddControlEntry(&m_extraEntries[i]);
}

// --- options -------------------------------------------------------------------------------------

void CVornListDlg::ApplyOptions(int bits, const CGameDataList* list)
{
    // The bits only switch things on: a bit that is not set leaves the earlier setting alone, so
    // options from several calls add up. Marking needs a list with at least one record.
    if ((bits & kApplyMarkList) && list && !list->IsEmpty())
        MarkRows(*list, 1, false);
    if (bits & kApplyNoCancel)
        SetNoCancel(true);
    if (bits & kApplySingleChoice)
        SetSingleChoice(true);
    if (bits & kApplyViewOnly)
        SetViewOnly(true);
    if (bits & kApplyPickReturnsRow)
        SetPickReturnsRow(true);
    if (bits & kApplyKeepState)
        SetKeepState(true);
    if (bits & kApplyCloseMode)
        SetCloseMode(true);
}

void CVornListDlg::SetCloseMode(bool on)
{
    m_closeMode = on;
    // Switching off changes the flag alone. The title and button text already set remain until
    // PrepareControl sets them again.
    if (!on)
        return;
    m_titlePlate.SetTitle(GetBrowseTitle(), m_alternate);
    GetButton(kCancelButton).SetButton(GetCancelText(), 0, m_alternate, ButtonWidth(kCancelButton));
}

LPCSTR CVornListDlg::GetCancelText() const
{
    return m_closeMode ? kCloseText : kCancelText;
}

CListDlgButton2& CVornListDlg::GetButton(int id)
{
    for (int i = 0; i < 7; ++i)
        if (kButtonIds[i] == id)
            return m_buttons[i];
    // An unknown id falls back to the OK button so that the reference is valid; callers are
    // expected to pass one of the seven ids.
    return m_buttons[0];
}

int CVornListDlg::OkCancelWidth() const
{
    // Where the OK button can stand beside it, both buttons get the wider text's width; otherwise
    // the cancel text decides. At 4 bytes this is 12 * 4 + 32 = 80 pixels. The close text has as
    // many characters as the cancel text, so close mode needs no width of its own.
    const bool wide = m_pickReturnsRow || ShowCheckColumn();
    return 12 * (wide ? std::max(Bytes(kOkText), Bytes(kCancelText)) : Bytes(kCancelText)) + 32;
}

int CVornListDlg::ButtonWidth(int id) const
{
    // Reads the width from the control entry, not from the button, so it also holds for hidden
    // buttons. An id without an entry gives 0.
    for (const DialogControlEx& entry : m_extraEntries)
        if (static_cast<int>(entry.id) == id)
            return GetControlWidth(entry);
    return 0;
}

LPCSTR CVornListDlg::GetPromptText() const
{
    return m_prompt ? GetMessageText(static_cast<DWORD>(m_prompt)) : GetTitle();
}

bool CVornListDlg::AskQuestion(DWORD message)
{
    return GameAskYesNo(GetMessageText(message), 0);
}

int CVornListDlg::GetListWidth()
{
    int width = GetRowControl(0).m_width;
    // The bar takes room from the 16th row on, the same limit at which RefreshList shows it.
    if (m_table.Count() > kPageRowsShown)
        width += CVornScrollBarCtrl::kBarWidth;
    if (ShowCheckColumn())
        width += kCheckColumnWidth;
    return width;
}

// --- pages ---------------------------------------------------------------------------------------

int CVornListDlg::GetPageCount() const
{
    return m_pageTable.count + (m_pageTable.extraPage ? 1 : 0);
}

const ListPage* CVornListDlg::GetPage(int k) const
{
    if (k < 0 || k >= GetPageCount())
        return nullptr;
    // The extra page takes index 0 and moves the table's pages up by one. With 3 table pages there
    // are 4 in all: 0 is the extra page, 1 is pages[0] and 3 is pages[2].
    if (m_pageTable.extraPage)
        return k == 0 ? m_pageTable.extraPage : &m_pageTable.pages[k - 1];
    return &m_pageTable.pages[k];
}

void CVornListDlg::SelectPage(int k)
{
    const ListPage* page = GetPage(k);
    if (!page)
        return; // no page: the fixed column alone, or the template's columns
    // Copies the current column set and exchanges the page's ids alone, so its other settings
    // survive. Nothing is redrawn here: callers request the refresh, and ComputeFrameRect relies
    // on this to try out pages unseen.
    ListColumnSet columns = GetColumns();
    columns.ids = page->ids;
    columns.count = std::max(page->idCount, 0);
    SetColumns(columns);
}

// --- opening -------------------------------------------------------------------------------------

int CVornListDlg::CreateControls()
{
    if (m_alternate)
        PrepareAlternateLookPictures();
    // The options given since construction decide how wide 決定 and 中止 are.
    for (DialogControlEx& entry : m_extraEntries)
        if (entry.id == static_cast<DWORD>(kOkButton) || entry.id == static_cast<DWORD>(kCancelButton))
            entry.builderData = (entry.builderData & 0xFFFF0000u) | static_cast<DWORD>(OkCancelWidth());
    // The base class creates the controls from the entries, so the widths corrected above must be
    // in place by now. The low word of builderData holds the width; the high word is kept.
    CGameListDlg::CreateControls();
    HideControl(kScrollBar);
    m_pageCursor.Init(GetPageCount(), kPageTabs, 1);
    for (int i = 0; i < kPageTabs; ++i) {
        m_tabs[i].Bind(&m_pageCursor);
        // Tabs and scroll bar start hidden; RefreshList shows the ones for which there is a page
        // or enough rows.
        HideControl(kFirstPage + i);
    }
    SelectPage(m_pageCursor.GetPosition());
    if (!IsSelectable())
        m_pictureTracking = false;
    LayoutButtons();
    // LayoutButtons decides which buttons exist for this kind of choice, and UpdateButtons then
    // enables them by the number of selected rows, so the order matters.
    UpdateButtons();
    return 1;
}

void CVornListDlg::OnDialogShown()
{
    // Comes before either mode is entered, so that the first drawing already uses the restored top
    // row and current row.
    if (m_keepState)
        LoadState();
    if (IsMapViewShown()) {
        // EnterMapMode neither shows nor hides this button, and PlaceControls passes over hidden
        // ones, so it has to be visible beforehand to get its place.
        ShowResetButton();
        EnterMapMode();
    } else {
        EnterListMode();
    }
    CGameListDlg::OnDialogShown();
}

CDIB* CVornListDlg::GetControlPicture(int id)
{
    // The drawables handed out are members of the dialog, so they must not be deleted by whoever
    // receives them. Ids not known here, such as rows and headers, go to the base class.
    switch (id) {
    case kTitlePlate:
        return &m_titlePlate;
    case kCloseButton:
        return &m_closeSysBtn;
    case kHelpButton:
        return &m_helpSysBtn;
    case kScrollBar:
        return &m_scrollBar;
    case kExplanation:
        return &m_explanationItem;
    default:
        break;
    }
    for (int i = 0; i < 7; ++i)
        if (kButtonIds[i] == id)
            return &m_buttons[i];
    if (id >= kFirstPage && id < kFirstPage + kPageTabs)
        return &m_tabs[id - kFirstPage];
    return CGameListDlg::GetControlPicture(id);
}

BOOL CVornListDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    if (!entry)
        return CGameListDlg::PrepareControl(drawable, entry);
    const int id = static_cast<int>(entry->id);
    const int width = GetControlWidth(*entry);
    switch (id) {
    case kTitlePlate:
        m_titlePlate.SetTitle(m_closeMode ? GetBrowseTitle() : GetTitle(), m_alternate);
        return TRUE;
    case kOkButton:
        m_buttons[0].SetButton(kOkText, 1, m_alternate, width);
        return TRUE;
    case kCancelButton:
        m_buttons[1].SetButton(GetCancelText(), 0, m_alternate, width);
        return TRUE;
    case kMapButton:
    case kListButton:
        GetButton(id).SetButton(kModeTexts[id - kMapButton], 3, m_alternate, width);
        return TRUE;
    case kSelectAllButton:
    case kClearAllButton:
        GetButton(id).SetButton(kModeTexts[id - kMapButton], 2, m_alternate, width);
        return TRUE;
    case kResetButton:
        m_buttons[6].SetButton(kResetText, 3, m_alternate, width);
        return TRUE;
    case kScrollBar:
        // Set up with an empty range of 0 to 0; RefreshList enters the real maximum once the row
        // count is known.
        m_scrollBar.Setup(GetControlHeight(*entry), 0, 0, kPageRowsShown, 0, m_alternate);
        m_scrollBar.SetOwner(this);
        return TRUE;
    case kExplanation:
        m_explanationItem.SetText(GetPromptText());
        return TRUE;
    case kCloseButton:
        m_closeSysBtn.SetPicture(m_alternate ? 3851 : 353);
        return TRUE;
    case kHelpButton:
        m_helpSysBtn.SetPicture(m_alternate ? 3852 : 354);
        return TRUE;
    default:
        break;
    }
    if (id >= kFirstPage && id < kFirstPage + kPageTabs) {
        // The name stays empty until RefreshList knows which page the tab stands for.
        m_tabs[id - kFirstPage].SetPage("", id - kFirstPage, m_alternate);
        return TRUE;
    }
    return CGameListDlg::PrepareControl(drawable, entry);
}

// --- the frame and the places --------------------------------------------------------------------

RECT CVornListDlg::ComputeFrameRect()
{
    // The widest top-row text of every page, the current page put back.
    // The cells measured for the shown page do not fit the others: each
    // page's top row is measured afresh.
    const ListColumnSet current = GetColumns();
    const int measured = m_measured;
    // Clearing the measured count makes BuildRowText measure the tried page's cells anew. The old
    // count returns together with the old columns, to which it belongs.
    m_measured = 0;
    int widest = 0;
    const int pages = std::max(GetPageCount(), 1);
    for (int k = 0; k < pages; ++k) {
        SelectPage(k);
        CString text;
        BuildRowText(text, m_rowCursor.top);
        widest = std::max(widest, RowTextWidth(text));
    }
    SetColumns(current);
    m_measured = measured;
    const int count = m_table.Count();
    // The 16 pixels are the scroll bar's room, needed from 16 rows on.
    int d = widest + (count >= 16 ? 16 : 0) + (ShowCheckColumn() ? kCheckColumnWidth : 0);
    const int pageArea = ListPageAreaWidth(GetPageCount());
    const int width = std::max(d, pageArea);
    const int visible = std::min(std::max(count, 1), kPageRowsShown);
    // 10 rows with one row of tabs give 226 + 240 = 466; a second tab row makes it 498. An empty
    // list is given the height of one row.
    const int height = ((m_style & kStyleTwoTabRows) ? 258 : 226) + 24 * visible;
    RECT frame;
    // 944 is the 1024 pixel screen less the 80 added on the right, which centres the whole frame:
    // a width of 600 gives left 172 and right 852, with 172 remaining on either side.
    frame.left = (944 - width) / 2;
    frame.top = (768 - height) / 2;
    frame.right = frame.left + width + 80;
    frame.bottom = frame.top + height;
    // The bottom row of buttons must fit with 32 pixels to spare.
    int c = frame.right - ButtonWidth(kCancelButton) - 80;
    // c ends as the left edge of the buttons on the right, b as the right edge of those on the
    // left; hidden buttons take no room.
    if (IsControlShown(kOkButton))
        c -= ButtonWidth(kOkButton) + 8;
    if (m_mapButton)
        c -= ButtonWidth(kMapButton) + 84;
    int b = frame.left;
    if (IsControlShown(kSelectAllButton) || IsControlShown(kClearAllButton))
        b = frame.left + 88 + ButtonWidth(kSelectAllButton) + ButtonWidth(kClearAllButton);
    // Widens the frame by 32 plus any overlap and centres it again. With a frame of 400 and c - b
    // = -20 it becomes 452 wide, from 286 to 738, and the gap becomes exactly 32.
    if (c - b <= 31) {
        const int wide = frame.right - frame.left + 32 + (c < b ? b - c : 0);
        frame.left = (1024 - wide) / 2;
        frame.right = frame.left + wide;
    }
    return frame;
}

void CVornListDlg::PlaceControls()
{
    const RECT& f = m_frame;
    const int dy = OffsetY();
    MoveControl(kTitlePlate, f.left - 40, f.top - 16);
    MoveControl(kCloseButton, f.right - 40, f.top + 32);
    MoveControl(kHelpButton, f.right - 72, f.top + 8);
    // x moves from right to left: each shown button takes its width and spacing from it, so hidden
    // ones leave no hole.
    int x = f.right - ButtonWidth(kCancelButton) - 80;
    MoveControl(kCancelButton, x, f.bottom - 48);
    if (IsControlShown(kOkButton)) {
        x -= ButtonWidth(kOkButton) + 8;
        MoveControl(kOkButton, x, f.bottom - 48);
    }
    for (int id : {kMapButton, kResetButton, kListButton})
        if (IsControlShown(id)) {
            x -= ButtonWidth(id) + 84;
            MoveControl(id, x, f.bottom - 64);
        }
    MoveControl(kSelectAllButton, f.left + 80, f.bottom - 64);
    // Reckoned from the width of the select-all button even while that is hidden, so the clear-all
    // button keeps its place in map mode.
    MoveControl(kClearAllButton, f.left + 88 + ButtonWidth(kSelectAllButton), f.bottom - 64);
    // Headers, rows and boxes keep the base's spacing, moved into the frame:
    // the leftmost header (the check column's when it shows) at left + 40,
    // the rows after the check column. The picture column stands left of
    // that (UpdatePicture), so it moves nothing here.
    const int checkDx = ShowCheckColumn() ? kCheckColumnWidth : 0;
    // These offsets turn the base class's coordinates into the frame's: its kRowsX lands on left +
    // 40 and its kHeaderY on top + 116.
    const int headerDx = f.left + 40 - kRowsX, headerDy = f.top + kHeaderTop - kHeaderY;
    for (int c = 0; c < kHeaders; ++c)
        if (m_xs[c] >= 0) {
            // The check column's own header stays at the left edge; the others move right by its
            // width, as the rows do.
            const bool check = c == m_checkColumn;
            MoveControl(kFirstHeader + c, m_xs[c] + headerDx + (check ? 0 : checkDx), kHeaderY + dy + headerDy);
        }
    const int rowX = f.left + 40 + checkDx;
    for (int i = 0; i < kRows; ++i) {
        const int y = f.top + kRowsTop + dy + kRowPitch * i;
        MoveControl(kFirstRow + i, rowX, y);
        MoveControl(kFirstCheck + i, f.left + 52, y + 1);
    }
    for (int i = 0; i < kPageTabs; ++i) {
        const POINT at = GetTabPosition(i);
        MoveControl(kFirstPage + i, at.x, at.y);
    }
    // Stands directly against the right edge of the rows, which already includes the shift for the
    // check column.
    MoveControl(kScrollBar, rowX + GetRowControl(0).m_width, f.top + kHeaderTop + dy);
}

POINT CVornListDlg::GetTabPosition(int i)
{
    // The tabs of the second row repeat the x positions of the first, 32 pixels lower. Tab 1
    // stands at left + 86 + 62 = left + 148.
    return POINT {m_frame.left + 86 + kTabStep * (i % kTabsPerRow), m_frame.top + kTabTop + (i >= kTabsPerRow ? 32 : 0)};
}

void CVornListDlg::BuildFrame()
{
    // Empties all slots, including the rows, tab and map panels. That clears away the other mode's
    // panels on a switch, but also means those panels must be built after this call.
    for (CVisualObject*& object : m_frameObjects)
        if (object) {
            m_objectList.Remove(object, TRUE);
            object = nullptr;
        }
    const RECT& f = m_frame;
    const int a = m_alternate ? 1 : 0;
    auto place = [&](int slot, CSprite* sprite, LONG x, LONG y, LONG depth) {
        // A picture that could not be made leaves its slot null, and the rest of the frame is
        // still built.
        if (!sprite)
            return;
        sprite->AddRef();
        m_frameObjects[slot] = AddVisualObject(sprite, x, y, depth, 0);
    };
    place(0, TiledSprite(a ? 3833 : 337, f.right - f.left, f.bottom - f.top), f.left, f.top, kFrameDepth);
    // The corners, the normal look's extra top-left piece first.
    if (!a)
        place(1, NewPictureSprite(346), f.left - 56, f.top - 16, kFramePartDepth);
    place(2, NewPictureSprite(a ? 3839 : 343), f.left - 56, f.top - 16, kFramePartDepth);
    place(3, NewPictureSprite(a ? 3841 : 345), f.right - 240, f.top - 16, kFramePartDepth);
    place(4, NewPictureSprite(a ? 3838 : 342), f.left - 56, f.bottom - 216, kFramePartDepth);
    place(5, NewPictureSprite(a ? 3840 : 344), f.right - 240, f.bottom - 216, kFramePartDepth);
    // The edges between the corners: the top one beyond a width of 304, the
    // bottom one beyond 448, and the two sides.
    const SIZE corner = PictureExtent(a ? 3839 : 343);
    const int width = f.right - f.left;
    const LONG outerLeft = f.left - 56, outerRight = f.right - 240 + corner.cx;
    // The gap between the corner pieces. With left 100, right 740 and corners 200 wide, the left
    // corner covers 44 to 244 and the right one starts at 500, which leaves 256 to tile.
    const LONG across = (f.right - 240) - (outerLeft + corner.cx);
    const LONG down = (f.bottom - 216) - (f.top - 16 + corner.cy);
    const PictureId top = a ? 3837 : 341, bottom = a ? 3834 : 338, leftSide = a ? 3835 : 339, rightSide = a ? 3836 : 340;
    // The width limit alone is not enough: with wide corner pieces the gap could be zero or
    // negative, and there would be nothing to tile.
    if (width > 304 && across > 0)
        place(kFirstEdgeSlot, TiledSprite(top, across, PictureExtent(top).cy), outerLeft + corner.cx, f.top - 16,
            kFramePartDepth);
    if (width > 448 && across > 0)
        place(kFirstEdgeSlot + 1, TiledSprite(bottom, across, PictureExtent(bottom).cy), outerLeft + corner.cx,
            f.bottom - 216 + corner.cy - PictureExtent(bottom).cy, kFramePartDepth);
    if (down > 0) {
        place(kFirstEdgeSlot + 2, TiledSprite(leftSide, PictureExtent(leftSide).cx, down), outerLeft,
            f.top - 16 + corner.cy, kFramePartDepth);
        place(kFirstEdgeSlot + 3, TiledSprite(rightSide, PictureExtent(rightSide).cx, down),
            outerRight - PictureExtent(rightSide).cx, f.top - 16 + corner.cy, kFramePartDepth);
    }
    // The button plate under the bottom buttons: a left end, the middle
    // repeated and a right end.
    const bool wide = m_pickReturnsRow || ShowCheckColumn() || (m_maxSelect > 1 && !IsSingleChoice());
    // The wide plate serves the cases in which LayoutButtons shows the OK button beside the cancel
    // button. At 4 bytes a text it is 24 * 4 + 252 = 348 pixels, the narrow one 12 * 4 + 212 =
    // 260.
    const int plate = wide ? 24 * std::max(Bytes(kOkText), Bytes(kCancelText)) + 252 : 12 * Bytes(kCancelText) + 212;
    const PictureId plateLeft = a ? 3880 : 382;
    // The left end, middle and right end must be consecutive picture numbers in both looks.
    const PictureId plateParts[3] = {plateLeft, plateLeft + 1, plateLeft + 2};
    CMemDIB* bitmap = nullptr;
    if (CSprite* sprite = NewBitmapSprite(plate, kButtonPlateHeight, &bitmap)) {
        DrawBand(bitmap, plateParts, plate, 0, kButtonPlateHeight);
        // Aligned to the right: the plate ends 24 pixels beyond the frame whatever its width.
        place(kButtonPlateSlot, sprite, f.right - plate + 24, f.bottom - 64, kFramePartDepth);
    }
}

void CVornListDlg::BuildPanels()
{
    // Only the two slots built below are replaced, so the rest of the frame stays.
    for (int slot : {kRowsPanelSlot, kTabPanelSlot})
        if (m_frameObjects[slot]) {
            m_objectList.Remove(m_frameObjects[slot], TRUE);
            m_frameObjects[slot] = nullptr;
        }
    const RECT& f = m_frame;
    const bool twoTabRows = (m_style & kStyleTwoTabRows) != 0;
    const int dy = OffsetY();
    auto add = [&](int slot, CSprite* sprite, LONG x, LONG y) {
        if (!sprite)
            return;
        sprite->AddRef();
        m_frameObjects[slot] = AddVisualObject(sprite, x, y, kFramePartDepth, 0);
    };
    // The rows panel: the header strip, the second strip with one tab row,
    // the body down to the last shown row.
    const int listWidth = GetListWidth();
    const int visible = std::min(std::max(m_table.Count(), 1), kPageRowsShown);
    CMemDIB* bitmap = nullptr;
    // The panel is slightly larger than the list and is placed one pixel further left and up than
    // the headers, at 39 and 115 instead of 40 and 116, so that it borders them.
    const int rowsWidth = listWidth + 2, rowsHeight = 24 * visible + 30;
    if (CSprite* rows = NewBitmapSprite(rowsWidth, rowsHeight, &bitmap)) {
        int y = 0;
        for (int band = 0; band < 2; ++band) {
            // With two tab rows the second strip is left out and the body starts right below the
            // header strip.
            if (band == 1 && twoTabRows)
                continue;
            const int h = static_cast<int>(PictureExtent(kRowsPanelParts[band][0]).cy);
            DrawBand(bitmap, kRowsPanelParts[band], rowsWidth, y, h);
            y += h;
        }
        // The body takes whatever height the strips have left, so the panel's total height does
        // not depend on the strip pictures.
        DrawBand(bitmap, kRowsPanelParts[2], rowsWidth, y, rowsHeight - y);
        add(kRowsPanelSlot, rows, f.left + 39, f.top + 115 + dy);
    }
    // The tab panel: a border around the tabs, open in the middle.
    const int pageArea = ListPageAreaWidth(GetPageCount());
    const int tabsWidth = std::max(pageArea, listWidth);
    // With the layout sizes above this is 24 + 24 = 48 pixels, or 80 with the second tab row.
    const int tabsHeight = ListLayoutSize(5).cy + ListLayoutSize(0).cy + (twoTabRows ? ListLayoutSize(3).cy : 0);
    if (CSprite* tabs = NewBitmapSprite(tabsWidth, tabsHeight, &bitmap)) {
        const PictureId p = kTabPanelFirstPart;
        // The 0 in the side band makes DrawBand skip its middle, which leaves the panel open
        // behind the tabs.
        const PictureId topBand[3] = {p, p + 1, p + 2}, side[3] = {p + 3, 0, p + 4}, bottom[3] = {p + 5, p + 6, p + 7};
        const int topH = static_cast<int>(PictureExtent(p).cy), bottomH = static_cast<int>(PictureExtent(p + 5).cy);
        DrawBand(bitmap, topBand, tabsWidth, 0, topH);
        DrawBand(bitmap, side, tabsWidth, topH, tabsHeight - topH - bottomH);
        DrawBand(bitmap, bottom, tabsWidth, tabsHeight - bottomH, bottomH);
        add(kTabPanelSlot, tabs, f.left + 40, f.top + 64);
    }
}

void CVornListDlg::HighlightControl(int id)
{
    CGameListDlg::HighlightControl(id);
    // The map view has removed the picture, so there is nothing to follow the highlight there.
    if (!IsMapViewShown())
        TrackPicture();
}

// --- buttons -------------------------------------------------------------------------------------

void CVornListDlg::LayoutButtons()
{
    const bool multi = !IsSingleChoice() && m_maxSelect > 1;
    for (int id : {kOkButton, kSelectAllButton, kClearAllButton})
        multi ? ShowControl(id) : HideControl(id);
    // Overrides the hiding above: a list with a check column or returned rows needs the OK button
    // even for one choice. It is enabled at once just for returned rows; for a check column
    // UpdateButtons does it after a row is selected.
    if (m_pickReturnsRow || ShowCheckColumn()) {
        ShowControl(kOkButton);
        EnableControl(kOkButton, m_pickReturnsRow && !m_viewOnly);
    }
    // Hidden in general here; the mode entered next shows those that belong to it. EnterListMode
    // therefore calls this before it shows the map and reset buttons.
    for (int id : {kMapButton, kListButton, kResetButton})
        HideControl(id);
    // OnCancel refuses under the same option, so the disabled buttons and the handler agree.
    if (GetOptions() & kNoCancel) {
        EnableControl(kCancelButton, FALSE);
        EnableControl(kCloseButton, FALSE);
    }
}

void CVornListDlg::UpdateButtons()
{
    // In these two modes the button state set by LayoutButtons stands and the number of selected
    // rows does not matter. Without a window there is nothing to update yet.
    if (m_viewOnly || m_pickReturnsRow || !m_hWnd)
        return;
    const int selected = m_table.GetCounter(1);
    // Without a minimum, at least one selected row is still needed.
    EnableControl(kOkButton, selected > 0 && selected >= m_minSelect);
    if (m_maxSelect > 0) {
        bool more = selected < m_maxSelect;
        // A row check can forbid further rows before the maximum is reached. It is tried on the
        // selected rows plus the first unselected one, as a sample of what the select-all button
        // would add first.
        if (more && m_check) {
            const int limit = std::min(m_maxSelect, m_table.Count());
            CGameDataList together(m_recordClass);
            CGameData* firstFree = nullptr;
            for (int i = 0; i < m_table.Count(); ++i)
                if (m_table.GetFlags(i) & kRowSelected)
                    together.Add(m_table.GetRecord(i));
                else if (!firstFree)
                    firstFree = m_table.GetRecord(i);
            if (firstFree)
                together.Add(firstFree);
            // The limit is the smaller of maximum and row count: with a maximum of 5 and 3 rows,
            // all selected, there is no free row left and the button goes off.
            more = selected < limit && firstFree && m_check(together) != 0;
        }
        EnableControl(kSelectAllButton, more);
        EnableControl(kClearAllButton, selected > 0);
    }
}

void CVornListDlg::EnableRowControls()
{
    // Works on visible slots and adds the top row to reach the flags, so it has to run again
    // whenever the top row or the disabled flags change.
    const int shown = std::min(GetPageRows(), m_table.Count());
    for (int i = 0; i < shown; ++i)
        EnableControl(
            kFirstRow + i, IsSelectable() && !(m_table.GetFlags(m_rowCursor.top + i) & kRowDisabled));
}

void CVornListDlg::SelectAll()
{
    // The places still free: with a maximum of 5 and 2 rows selected, at most 3 more are added,
    // from the top of the list down.
    int n = m_maxSelect - m_table.GetCounter(1);
    CGameDataList selected(m_recordClass);
    for (int i = 0; i < m_table.Count(); ++i)
        if (m_table.GetFlags(i) & kRowSelected)
            selected.Add(m_table.GetRecord(i));
    for (int i = 0; i < m_table.Count() && n > 0; ++i) {
        if (m_table.GetFlags(i) & kRowSelected)
            continue;
        if (m_check) {
            // The check sees the whole set including the new row. The first refusal ends the loop,
            // so later rows are not tried even if they alone would have been allowed.
            selected.Add(m_table.GetRecord(i));
            if (!m_check(selected))
                break;
        }
        m_table.SetFlags(i, kRowSelected, kRowFlagsAssign);
        --n;
    }
    // Of the visible rows, those that were not selected are disabled afterwards; ClearAll enables
    // them again.
    const int shown = std::min(GetPageRows(), m_table.Count());
    for (int i = 0; i < shown; ++i)
        EnableControl(kFirstRow + i, (m_table.GetFlags(m_rowCursor.top + i) & kRowSelected) != 0);
    RequestRefresh(kRefreshStates, true);
    UpdateButtons();
}

void CVornListDlg::ClearAll()
{
    // Marks and disabled flags go along with the selection, because without selected rows there is
    // nothing left that could block a row.
    for (int i = 0; i < m_table.Count(); ++i)
        m_table.SetFlags(i, kRowSelected | kRowDisabled | kRowMarked, kRowFlagsClear);
    const int shown = std::min(GetPageRows(), m_table.Count());
    for (int i = 0; i < shown; ++i)
        EnableControl(kFirstRow + i, TRUE);
    // RefreshList does nothing in the map view, so the map has to be redrawn directly there.
    if (IsMapViewShown() && m_map)
        m_map->Refresh(SmallMap::kUnchanged);
    else
        RequestRefresh(kRefreshStates, true);
    UpdateButtons();
}

// --- map mode ------------------------------------------------------------------------------------

void CVornListDlg::SetMapObject(SmallMap* map)
{
    // Takes ownership of the map: a map set before is deleted, and the caller must not delete the
    // new one. With a map set, the map button switches views instead of ending the dialog.
    m_map.reset(map);
}

void CVornListDlg::EnterMapMode()
{
    // Set before anything else changes, since RefreshList and HighlightControl go by it to leave
    // the list parts alone.
    SetMapViewShown(true);
    BeginUpdate();
    RemovePicture();
    for (int i = 0; i < kRows; ++i) {
        HideControl(kFirstRow + i);
        HideControl(kFirstCheck + i);
    }
    for (int c = 0; c < kHeaders; ++c)
        HideControl(kFirstHeader + c);
    for (int i = 0; i < kPageTabs; ++i)
        HideControl(kFirstPage + i);
    for (int id : {kSelectAllButton, kScrollBar, kMapButton})
        HideControl(id);
    ShowCheckColumn() ? ShowControl(kClearAllButton) : HideControl(kClearAllButton);
    ShowControl(kListButton);
    const bool alternate = m_alternate != 0;
    m_frame = RECT {56, alternate ? 30 : 24, 968, alternate ? 738 : 744};
    // Uses the fixed frame just set instead of ComputeFrameRect, and also removes the list mode's
    // rows and tab panels.
    BuildFrame();
    // The panel beside the map: the kind's own in the alternate look.
    const int panel = alternate ? GetModePanelPicture() : kMapModePicture;
    // A negative number means that the kind has no panel; the slot then stays empty.
    if (CSprite* sprite = panel >= 0 ? NewPictureSprite(static_cast<PictureId>(panel)) : nullptr) {
        sprite->AddRef();
        const POINT at = alternate ? POINT {88, 92} : POINT {92, 496};
        m_frameObjects[kMapPanelSlot] = AddVisualObject(sprite, at.x, at.y, kFramePartDepth, 0);
    }
    // Comes after the buttons were shown or hidden, as hidden ones get no place in the bottom row.
    PlaceControls();
    BuildMapPanel();
    if (m_map) {
        m_map->SetShown(TRUE);
        // Passes the maximum on entering; the later redraws pass kUnchanged instead.
        m_map->Refresh(m_maxSelect);
    }
    EndUpdate();
}

void CVornListDlg::EnterListMode()
{
    // Opening keeps the buttons as the dialog and its kind laid them out;
    // only the way back from the map has to bring them back.
    const bool fromMap = IsMapViewShown();
    // Cleared before the refresh is requested, because RefreshList returns at once while the map
    // view counts as shown.
    SetMapViewShown(false);
    BeginUpdate();
    if (m_map)
        m_map->SetShown(FALSE);
    const int shown = std::min(m_table.Count(), kRows);
    for (int i = 0; i < shown; ++i) {
        ShowControl(kFirstRow + i);
        if (ShowCheckColumn())
            ShowControl(kFirstCheck + i);
    }
    // This hides the map, list and reset buttons, so the map and reset buttons are shown after it
    // and the list button stays hidden.
    if (fromMap)
        LayoutButtons();
    if (m_mapButton)
        ShowControl(kMapButton);
    ShowResetButton();
    RequestRefresh(kAllRefresh, true);
    // The map may have changed which rows can still be chosen. A list that
    // cannot be selected keeps its rows following the pointer when it opens.
    if (fromMap)
        EnableRowControls();
    UpdateButtons();
    EndUpdate();
}

void CVornListDlg::ShowResetButton()
{
    // -1 leaves the button as it is, which is hidden after LayoutButtons.
    if (m_resetState != -1) {
        ShowControl(kResetButton);
        EnableControl(kResetButton, m_resetState != 0);
    }
}

BOOL CVornListDlg::OnMapMessage(UINT message, WPARAM wParam, int x, int y)
{
    // The caller has made sure that there is a map and has turned x and y into view coordinates.
    // FALSE lets the message go on to the ordinary controls.
    switch (message) {
    case WM_MOUSEMOVE:
        OnMapHover(m_map->OnMouseMove(x, y, (wParam & MK_LBUTTON) != 0));
        return FALSE; // the buttons still follow the pointer
    case WM_LBUTTONDOWN: {
        int hovered = -1;
        // A press beside the map's objects is left to the buttons.
        if (m_map->HitTest(x, y, &hovered) < 0)
            return FALSE;
        m_map->OnClick(x, y, true);
        return TRUE;
    }
    case WM_LBUTTONUP: {
        int hovered = -1;
        if (m_map->HitTest(x, y, &hovered) < 0)
            return FALSE;
        const int hit = m_map->OnClick(x, y, false);
        BeginUpdate();
        // The release may have changed the selected rows, so the map and buttons are brought up to
        // date even when it confirms nothing.
        m_map->Refresh(SmallMap::kUnchanged);
        EndUpdate();
        UpdateButtons();
        if (!hit)
            return TRUE;
        // The first selected row comes into view and its command confirms
        // the pick; with no row selected there is nothing to send.
        int first = -1;
        for (int i = 0; i < m_table.Count() && first < 0; ++i)
            if (m_table.GetFlags(i) & kRowSelected)
                first = i;
        if (first < 0)
            return TRUE;
        // Scrolls just far enough to bring the row into the 15 visible ones: row 20 gives top 6
        // and offset 14, row 10 gives top 0 and offset 10.
        m_rowCursor.top = first > kPageRowsShown - 1 ? first - (kPageRowsShown - 1) : 0;
        m_rowCursor.offset = first - m_rowCursor.top;
        // The command carries the id of the visible slot, which is why the top row had to be set
        // first.
        SendCommand(static_cast<DWORD>(kFirstRow + first - m_rowCursor.top));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// --- refresh and scrolling -----------------------------------------------------------------------

void CVornListDlg::RefreshList(int bits)
{
    if (IsMapViewShown())
        return;
    CGameListDlg::RefreshList(bits);
    // Changes of rows or states end here; the costly rebuilding below is for changes that affect
    // the layout.
    if (!(bits & kRefreshTabs) || !m_hWnd)
        return;
    for (int i = 0; i < kPageTabs; ++i) {
        // Tab i stands for the page i places after the cursor's top, so the same tabs serve more
        // pages than there are tabs. Tabs without a page are hidden.
        const ListPage* page = GetPage(m_pageCursor.top + i);
        if (page) {
            m_tabs[i].SetPage(page->tabName, i, m_alternate);
            ShowControl(kFirstPage + i);
        } else {
            HideControl(kFirstPage + i);
        }
    }
    KeepFirstSortDirection();
    const int count = m_table.Count();
    if (count <= kPageRowsShown) {
        HideControl(kScrollBar);
    } else {
        m_scrollBar.SetMinimum(0);
        // The bar's position is the top row: with 40 rows it runs from 0 to 25, and at 25 the last
        // row stands at the bottom.
        m_scrollBar.SetMaximum(count - kPageRowsShown);
        m_scrollBar.SetPage(kPageRowsShown);
        m_scrollBar.SetPosition(std::clamp(m_rowCursor.top, 0, count - kPageRowsShown));
        ShowControl(kScrollBar);
    }
    // From here the order matters: the frame's size depends on rows and buttons, BuildFrame
    // empties the panel slots that BuildPanels fills, and controls and picture are placed by the
    // finished frame.
    m_frame = ComputeFrameRect();
    BuildFrame();
    BuildPanels();
    // Back from the map the kind takes its summary panel away.
    BuildMapPanel();
    PlaceControls();
    UpdatePicture();
    TrackPicture();
}

// --- the picture column --------------------------------------------------------------------------

void CVornListDlg::RemovePicture()
{
    // Removing the object also ends the use of the picture it draws, so both pointers are cleared
    // together and neither is left dangling.
    if (m_pictureObject)
        m_objectList.Remove(m_pictureObject, TRUE);
    m_pictureObject = nullptr;
    m_picture = nullptr;
}

void CVornListDlg::UpdatePicture()
{
    RemovePicture();
    // No new picture appears during a drag, since DragTo has removed it; EndDrag resets the drag
    // before it calls here again.
    if (!m_pictureTracking || m_drag.started)
        return;
    CListDlgStill* still = CreateRowPicture();
    if (!still)
        return;
    // Has to come before the width is read for the x position below.
    still->Prepare();
    still->AddRef();
    m_picture = still;
    // The right edge stands at left + 40, where the list begins: with the frame at 172 and a
    // picture 100 wide, x is 112 and the edge 212.
    m_pictureObject = AddVisualObject(
        still, m_frame.left - still->m_width + 40, m_frame.top + kHeaderTop + OffsetY(), kPictureDepth, 0);
}

void CVornListDlg::TrackPicture()
{
    if (!m_picture || !m_pictureObject)
        return;
    // The row under the pointer, else the current row, among the shown ones.
    const int shown = std::min(GetPageRows(), m_table.Count());
    int row = -1;
    for (int i = 0; i < shown && row < 0; ++i) {
        if (IsControlShown(kFirstRow + i) && (m_rowCtrls[i].m_state & kHighlightedState))
            row = m_rowCursor.top + i;
    }
    if (row < 0)
        row = m_table.GetCurrent();
    // A current row that is scrolled out of view, or no current row, leaves the picture as it is.
    if (row < m_rowCursor.top || row >= m_rowCursor.top + shown)
        return;
    CGameData* record = m_table.GetRecord(row);
    // The same record means no change, which keeps the calls made on every idle pass from
    // repainting constantly.
    if (record == GetRowPictureRecord())
        return;
    SetRowPictureRecord(record);
    // Level with the row, raised so that its bottom stays on the screen's rows.
    const int y = m_frame.top + kRowsTop + OffsetY() + kRowPitch * (row - m_rowCursor.top);
    // Invalidated before and after the move, so that both the old and the new place are repainted.
    m_pictureObject->Invalidate();
    // A picture 300 high may start at 404 at the lowest: a row at 500 puts it at 404, a row at 350
    // leaves it at 350.
    m_pictureObject->SetPos(m_pictureObject->m_x, std::min(y, kPictureBottom - m_picture->m_height));
    m_pictureObject->Invalidate();
}

void CVornListDlg::SetRowPictureRecord(CGameData* record)
{
    if (!m_picture || m_picture->GetRecord() == record)
        return;
    m_picture->SetRecord(record);
    if (m_pictureObject)
        m_pictureObject->Invalidate();
}

CGameData* CVornListDlg::GetRowPictureRecord() const
{
    return m_picture ? m_picture->GetRecord() : nullptr;
}

void CVornListDlg::OnScrollChanged()
{
    const int position = m_scrollBar.GetPosition();
    // A position outside the bar's range is ignored and the rows stay where they are.
    if (position >= m_scrollBar.GetMinimum() && position <= m_scrollBar.GetMaximum()) {
        m_rowCursor.top = position;
        BeginUpdate();
        if (CVisualObject* bar = GetControlObject(kScrollBar))
            bar->Invalidate();
        RefreshList(kRefreshStates);
        TrackPicture();
        EndUpdate();
    }
    // The slots now show other rows, so each has to take over the disabled flag of its new row.
    EnableRowControls();
}

void CVornListDlg::OnModalIdle()
{
    UpdateButtons();
    if (!IsMapViewShown())
        TrackPicture();
    // A pointer held still outside sends no mouse moves, so the scrolling during a drag is driven
    // from the idle loop.
    if (m_drag.started && m_drag.outside)
        AutoScrollDrag();
    CGameListDlg::OnModalIdle();
}

// --- range selection -----------------------------------------------------------------------------

int CVornListDlg::RowSlotAt(int x, int y)
{
    // Returns the visible slot, not the table row; callers add m_rowCursor.top. Hidden rows are
    // not hit, and -1 means none.
    const int shown = std::min(GetPageRows(), m_table.Count());
    for (int i = 0; i < shown; ++i) {
        CVisualObject* object = IsControlShown(kFirstRow + i) ? GetControlObject(kFirstRow + i) : nullptr;
        if (object && object->HitTest(x, y))
            return i;
    }
    return -1;
}

bool CVornListDlg::IsAllowed(const CGameDataList& records) const
{
    // The maximum is tested first, so the row check is not asked about sets that are too large
    // anyway.
    return records.GetCount() <= m_maxSelect && (!m_check || m_check(records) != 0);
}

void CVornListDlg::DragTo(int row)
{
    const int count = m_table.Count();
    if (!m_drag.started || row < 0 || row >= count)
        return;
    // Both ends are table rows, not slots, so the range may reach beyond the visible rows once the
    // list has scrolled.
    const int lo = std::min(row, m_drag.anchor), hi = std::max(row, m_drag.anchor);
    // Until the pointer reaches another row this is still an ordinary click. After that, a return
    // to the starting row counts as a range of one row.
    if (lo == hi && !m_drag.moved)
        return;
    if (!m_drag.moved) {
        m_drag.moved = true;
        CancelPress(); // the release ends the drag, not a click of the row
    }
    RemovePicture();
    if (m_drag.deselect) {
        for (int i = 0; i < count; ++i)
            m_table.SetFlags(i, kRowDisabled, kRowFlagsClear);
        // Takes effect at once, without marks: rows passed over stay deselected when the pointer
        // goes back.
        for (int i = lo; i <= hi; ++i)
            m_table.SetFlags(i, kRowSelected, kRowFlagsClear);
    } else {
        CGameDataList allowed(m_recordClass);
        for (int i = 0; i < count; ++i) {
            // The marks are rebuilt on each move from the selected rows, so a range that shrinks
            // lets its rows go again. The selection itself does not change before EndDrag.
            m_table.SetFlags(i, kRowDisabled | kRowMarked, kRowFlagsClear);
            if (m_table.GetFlags(i) & kRowSelected)
                allowed.Add(m_table.GetRecord(i));
        }
        CGameDataList whole(m_recordClass);
        whole.AddFrom(allowed);
        for (int i = lo; i <= hi; ++i)
            if (!(m_table.GetFlags(i) & kRowSelected))
                whole.Add(m_table.GetRecord(i));
        const bool all = IsAllowed(whole);
        if (all) {
            allowed.CopyFrom(whole);
        } else {
            // From the anchor towards the pointer while the set stays allowed.
            const int step = row >= m_drag.anchor ? 1 : -1;
            // Example: with a maximum of 5 and 2 rows selected elsewhere, a range of 4 new rows
            // makes 6 and is too many. The 3 nearest the starting row are taken, and the fourth is
            // added, refused and removed again.
            for (int i = m_drag.anchor; i != row + step; i += step) {
                if (m_table.GetFlags(i) & kRowSelected)
                    continue;
                allowed.Add(m_table.GetRecord(i));
                if (!IsAllowed(allowed)) {
                    allowed.RemoveTail();
                    break;
                }
            }
        }
        // The whole range is marked, even rows that were refused. Those also get the disabled flag
        // below, and EndDrag selects just the marked rows without it.
        for (int i = lo; i <= hi; ++i)
            m_table.SetFlags(i, kRowMarked, kRowFlagsSet);
        if (!all)
            for (int i = 0; i < count; ++i)
                if (!allowed.Contains(m_table.GetRecord(i)))
                    m_table.SetFlags(i, kRowDisabled, kRowFlagsSet);
    }
    BeginUpdate();
    RefreshList(kRefreshRows);
    // While the list scrolls or the pointer is fast, the row may have no visible slot to
    // highlight.
    if (row >= m_rowCursor.top && row < m_rowCursor.top + GetPageRows())
        HighlightControl(kFirstRow + row - m_rowCursor.top);
    EndUpdate();
}

void CVornListDlg::EndDrag()
{
    // Turns the marks into the selection. The flags are read once before the mark is cleared, so
    // the test for the disabled flag still sees the drag's result.
    if (m_drag.moved && !m_drag.deselect)
        for (int i = 0; i < m_table.Count(); ++i) {
            const DWORD flags = m_table.GetFlags(i);
            if (!(flags & kRowMarked))
                continue;
            m_table.SetFlags(i, kRowMarked, kRowFlagsClear);
            if (!(flags & kRowDisabled))
                m_table.SetFlags(i, kRowSelected, kRowFlagsSet);
        }
    const bool moved = m_drag.moved;
    // Reset before the calls below, because UpdatePicture makes no picture while a drag counts as
    // started.
    m_drag = ListDragState {};
    if (!moved)
        return;
    // The disabled flags only showed what the drag could not take, so they end with it.
    for (int i = 0; i < m_table.Count(); ++i)
        m_table.SetFlags(i, kRowDisabled, kRowFlagsClear);
    RequestRefresh(kRefreshStates, true);
    EnableRowControls();
    UpdatePicture();
    TrackPicture();
    UpdateButtons();
}

void CVornListDlg::AutoScrollDrag()
{
    const int count = m_table.Count(), shown = std::min(GetPageRows(), count);
    CVisualObject* first = GetControlObject(kFirstRow);
    CVisualObject* last = shown > 0 ? GetControlObject(kFirstRow + shown - 1) : nullptr;
    if (!first || !last)
        return;
    RECT top {}, bottom {};
    first->GetRect(&top);
    last->GetRect(&bottom);
    int edge = -1;
    // One row for each call: with top 3, 15 visible rows and 40 in all, the top becomes 4 and row
    // 18 at the bottom is the new end of the range.
    if (m_drag.last.y >= bottom.bottom && m_rowCursor.top + shown < count) {
        ++m_rowCursor.top;
        edge = m_rowCursor.top + shown - 1;
    } else if (m_drag.last.y < top.top && m_rowCursor.top > 0) {
        --m_rowCursor.top;
        edge = m_rowCursor.top;
    }
    // The pointer is level with the rows, or the list is already at its end, so the range stays as
    // it was.
    if (edge < 0)
        return;
    m_scrollBar.SetPosition(m_rowCursor.top);
    if (CVisualObject* bar = GetControlObject(kScrollBar))
        bar->Invalidate();
    DragTo(edge);
}

BOOL CVornListDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // m_rcView's corner is added because the message gives client coordinates while the hit tests
    // work in view coordinates. A message the map does not use goes on below.
    if (m_map && IsMapViewShown()
        && (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        && OnMapMessage(message, wParam, GET_X_LPARAM(lParam) + m_rcView.left, GET_Y_LPARAM(lParam) + m_rcView.top)) {
        *result = 0;
        return TRUE;
    }
    if (!CanDragSelect() || IsMapViewShown())
        return CGameListDlg::OnWndMsg(message, wParam, lParam, result);
    const int x = GET_X_LPARAM(lParam) + m_rcView.left, y = GET_Y_LPARAM(lParam) + m_rcView.top;
    switch (message) {
    case WM_LBUTTONDOWN:
        if (const int slot = RowSlotAt(x, y); slot >= 0) {
            // Merely prepares a drag; the press still goes to the base class, so a plain click
            // works as usual. The row pressed first decides whether the drag selects or deselects.
            m_drag = ListDragState {};
            m_drag.started = true;
            m_drag.anchor = m_rowCursor.top + slot;
            m_drag.last = POINT {x, y};
            m_drag.deselect = (m_table.GetFlags(m_drag.anchor) & kRowSelected) != 0;
        }
        break;
    case WM_MOUSEMOVE:
        if (m_drag.started && (wParam & MK_LBUTTON)) {
            m_drag.last = POINT {x, y};
            const int slot = RowSlotAt(x, y);
            // Outside means over no control at all; OnModalIdle then scrolls the list.
            m_drag.outside = !ControlEntryOf(m_objectList.HitTest(x, y, nullptr));
            if (slot >= 0)
                DragTo(m_rowCursor.top + slot);
        }
        break;
    case WM_LBUTTONUP:
        if (m_drag.started) {
            // The base class handles the release before the drag ends. Returning here keeps the
            // message from reaching it a second time below.
            const BOOL handled = CGameListDlg::OnWndMsg(message, wParam, lParam, result);
            EndDrag();
            return handled;
        }
        break;
    default:
        break;
    }
    return CGameListDlg::OnWndMsg(message, wParam, lParam, result);
}

// --- the kept state ------------------------------------------------------------------------------

CVornListDlg::ViewState CVornListDlg::CurrentViewState() const
{
    ViewState state;
    state.top = m_rowCursor.top;
    // Takes the first row that is current or selected, so with several selected rows the topmost
    // one is remembered.
    for (int i = 0; i < m_table.Count(); ++i)
        if (m_table.GetFlags(i) & (kRowCurrent | kRowSelected)) {
            state.current = i;
            break;
        }
    return state;
}

void CVornListDlg::SaveState()
{
    SaveViewState(CurrentViewState());
    // Keeps the destructor and OnDestroy from saving again after an ending has done it.
    m_stateSaved = true;
}

void CVornListDlg::LoadState()
{
    const int count = m_table.Count();
    if (count == 0)
        return; // an empty list shows nothing and keeps nothing to restore
    ViewState state = LoadViewState();
    // A pair kept from a longer list is clamped to the rows there are now.
    state.current = std::clamp(state.current, 0, count - 1);
    // A view kept from 40 rows with top 25 and current row 35 becomes top 5 and current row 19 in
    // a list of 20.
    state.top = std::clamp(state.top, 0, std::max(count - kPageRowsShown, 0));
    m_scrollBar.SetPosition(state.top);
    m_rowCursor.top = state.top;
    m_rowCursor.offset = state.current - state.top;
    m_table.SetFlags(state.current, kRowCurrent, kRowFlagsSet);
    // The current row may lie outside the visible part, and then no slot can be highlighted.
    if (state.current >= state.top && state.current < state.top + GetPageRows())
        HighlightControl(kFirstRow + state.current - state.top);
}

// --- commands and endings ------------------------------------------------------------------------

BOOL CVornListDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    switch (id) {
    case kOkButton:
        OnOK();
        return TRUE;
    case kCancelButton:
    case kCloseButton:
        OnCancel();
        return TRUE;
    case kSelectAllButton:
        SelectAll();
        return TRUE;
    case kClearAllButton:
        ClearAll();
        return TRUE;
    case kHelpButton:
        ShowHelp();
        return TRUE;
    case kMapButton:
        if (m_map)
            EnterMapMode();
        else
            EndDialog(kEndMap); // the caller lets the player choose on the main map
        return TRUE;
    case kListButton:
        EnterListMode();
        return TRUE;
    case kResetButton:
        // Nothing is saved or ended unless the player agrees.
        if (AskQuestion(kResetQuestion)) {
            if (m_keepState)
                SaveState();
            EndDialog(kEndReset);
        }
        return TRUE;
    default:
        break;
    }
    if (id >= kFirstPage && id < kFirstPage + kPageTabs) {
        // The tab's page becomes the cursor's: beyond 18 pages the tabs move
        // along so that one tab stays before it.
        m_pageCursor.SetPosition(m_pageCursor.top + (id - kFirstPage));
        SelectPage(m_pageCursor.GetPosition());
        // 0x52 contains kRefreshTabs, so the frame is sized again for the new page's columns.
        RequestRefresh(0x52, true);
        return TRUE;
    }
    if (id >= kFirstRow && id < kFirstRow + kRows && m_pickReturnsRow && IsSinglePick()) {
        HandleListControl(id);
        const int row = m_rowCursor.top + (id - kFirstRow);
        // A slot below the last row is ignored. Otherwise the flags are set before saving, so the
        // picked row is the one remembered.
        if (row < m_table.Count()) {
            m_table.SetFlags(row, kRowCurrent | kRowSelected, kRowFlagsSet);
            if (m_keepState)
                SaveState();
            // The result is the id of the visible slot, not the row number; the row itself is
            // found by its flags.
            EndDialog(id);
        }
        return TRUE;
    }
    return CGameListDlg::OnCommand(wParam, lParam);
}

void CVornListDlg::OnOK()
{
    // Tested here as well as in UpdateButtons, so that a confirmation arriving without the button
    // obeys the minimum too.
    if (IsSelectable() && m_table.GetCounter(1) < m_minSelect)
        return; // too few rows chosen yet
    if (m_keepState)
        SaveState();
    if (IsSelectable()) {
        // The chosen rows keep showing as chosen while the dialog closes;
        // the pointer no longer highlights anything.
        for (CListItemCtrl& row : m_rowCtrls)
            row.m_looksActive = 0;
        // Keeps UpdatePicture from making another picture while the dialog closes.
        m_pictureTracking = false;
    }
    EndDialog(1);
}

void CVornListDlg::OnCancel()
{
    // Comes first, so a dialog without cancelling does not even ask the question.
    if (GetOptions() & kNoCancel)
        return;
    if (m_cancelAsks && !AskQuestion(kCancelQuestion))
        return;
    if (m_keepState)
        SaveState();
    EndDialog(2);
}

void CVornListDlg::OnDestroy()
{
    // The last chance to save while the rows are still at hand, for a window closed in another way
    // than by the endings above.
    if (m_keepState && !m_stateSaved)
        SaveState();
    for (CVisualObject*& object : m_frameObjects)
        object = nullptr; // the list deletes them with the dialog
    m_pictureObject = nullptr;
    m_picture = nullptr;
    // Deleted before the base class takes the window down, and OnWndMsg tests this pointer, so no
    // later mouse message reaches a deleted map.
    m_map.reset();
    CGameListDlg::OnDestroy();
}
