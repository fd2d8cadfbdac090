/*
 * A popup menu with one level of sub-items, run as a modal dialog that answers the chosen command.
 * The caller's entries are turned into records by BuildItemRecord, then CreateControls measures
 * and places them inside a frame. Buttons exist for the largest possible menu; a record's index is
 * also the offset of its control id, which the focus, command and key handlers rely on.
 * m_shownItem names the item whose sub-items are open and is needed to read a sub-item id. Clicks
 * outside the menu end it as cancelled.
 */
#include "ui/dialog/MenuDlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/util/MenuIds.h"
#include "platform/win32/WindowApi.h"
#include "ui/dialog/PartsBitmapBuilder.h"
#include "ui/dialog/PictureParts.h"
#include "ui/message/BoundedText.h"
#include "ui/message/MessageText.h"
#include "ui/motion/MotionVO.h"

IMPLEMENT_DYNAMIC(CMenuDlg, CVornDlg)

namespace {

constexpr int kTextColour = 7;
constexpr int kDisabledColour = 2;
constexpr int kCaptionFont = 1;
constexpr int kCaptionUnit = 8; // pixels a half-width unit of a caption
constexpr LONG kFrameDepth = 0;
constexpr LONG kEntryDepth = 3;
constexpr LONG kExplanationDepth = 2;
constexpr BlendMode kFrameBlend = 64;
// Text and outline colours are read as a pair for the same button state: state 2 draws text 6 with
// outline 12. Change both tables together.
constexpr int kItemTextColours[CVornTextBtn::kStateCount] = {7, 7, 6, 6, 15, 0, 15, 0};
constexpr int kItemOutlineColours[CVornTextBtn::kStateCount] = {0, 0, 12, 12, 0, 7, 0, 7};

DialogTemplate g_menuTemplate {static_cast<DWORD>(CMenuDlg::kTemplateId), "", WS_POPUP, 0, 0, 0, nullptr,
    RECT {0, 0, CVornDlg::kScreenWidth, CVornDlg::kScreenHeight}};

IMenuMapPump* g_mapPump = nullptr;

SIZE ButtonSize(const MenuItem& item)
{
    SIZE size {0, 0};
    GetPartsButtonSize(item.label, item.styleRow, &size);
    return size;
}

bool Inside(const RECT& area, LONG x, LONG y, LONG width, LONG height)
{
    // Touching the border counts as inside: a box that ends exactly at area.right still fits.
    return x >= area.left && y >= area.top && x + width <= area.right && y + height <= area.bottom;
}

} // namespace

const MenuFrameBuilder kFunctionMenuFrame {6007, BuildMenuFrameBitmap, 16, 16};
const MenuFrameBuilder kRButtonMenuFrame {6016, BuildMenuFrameBitmap, 16, 16};
const MenuFrameBuilder kObjectChooserFrame {475, BuildMenuFrameBitmap, 12, 12};

IMenuMapPump* SetMenuMapPump(IMenuMapPump* pump)
{
    IMenuMapPump* previous = g_mapPump;
    g_mapPump = pump;
    return previous;
}

IMenuMapPump* GetMenuMapPump()
{
    return g_mapPump;
}

// Builds the frame from nine pictures numbered row by row: b to b + 2 are the top, b + 3 to b + 5
// the middle and b + 6 to b + 8 the bottom. The centre is laid first, the edges over it and the
// corners last, so that each layer covers the ends of the one before.
CMemDIB* BuildMenuFrameBitmap(int width, int height, PictureId b)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    CMemDIB* bitmap = NewPartsBitmap(width, height);
    if (!bitmap)
        return nullptr;
    const SIZE centre = PictureSizeOr0(b + 4);
    // The test on the centre's height is needed because a missing picture has height 0, and the
    // loop would then not advance. With a centre 16 high and a frame 40 high, rows start at 0, 16
    // and 32.
    for (int y = 0; centre.cy > 0 && y < height; y += static_cast<int>(centre.cy))
        TilePicturePart(bitmap, b + 4, 0, y, width, true);
    TilePicturePart(bitmap, b + 1, 0, 0, width, true);
    TilePicturePart(bitmap, b + 7, 0, height - static_cast<int>(PictureSizeOr0(b + 7).cy), width, true);
    TilePicturePart(bitmap, b + 3, 0, 0, height, false);
    TilePicturePart(bitmap, b + 5, width - static_cast<int>(PictureSizeOr0(b + 5).cx), 0, height, false);
    DrawPicturePart(bitmap, b + 0, 0, 0);
    DrawPicturePart(bitmap, b + 2, width - static_cast<int>(PictureSizeOr0(b + 2).cx), 0);
    DrawPicturePart(bitmap, b + 6, 0, height - static_cast<int>(PictureSizeOr0(b + 6).cy));
    const SIZE corner = PictureSizeOr0(b + 8);
    DrawPicturePart(bitmap, b + 8, width - static_cast<int>(corner.cx), height - static_cast<int>(corner.cy));
    CopyPicturePalette(b + 8, bitmap);
    return bitmap;
}

CSprite* MakeMenuFrameSprite(CMemDIB* bitmap)
{
    // A null bitmap passes through as a null sprite, and CreateControls then shows the menu
    // without a frame.
    if (!bitmap)
        return nullptr;
    auto* sprite = new CSprite;
    sprite->AddRef();
    sprite->SetMemDIB(bitmap);
    sprite->m_blendMode = kFrameBlend;
    return sprite;
}

// --- the menu -------------------------------------------------------------------------------

CMenuDlg::CMenuDlg(POINT point, const MenuEntry* entries, int count, const MenuFrameBuilder* frame)
    : CVornDlg(&g_menuTemplate)
    , m_point(point)
    , m_entries(entries)
    , m_entryCount(entries ? std::max(count, 0) : 0)
    , m_frameBuilder(frame)
{
    for (int i = 0; i < kControlCount; ++i) {
        // The first kMaxItems controls are items, and control kMaxItems starts again at
        // kFirstSubItemId. They have no place or size yet; CreateControls and ShowSubItems set
        // these for the ones in use.
        const int id = i < kMaxItems ? kFirstItemId + i : kFirstSubItemId + (i - kMaxItems);
        m_controls[i] = MakeGameControl(kKindPartsButton, kCtlPushButton, static_cast<DWORD>(id), 0, 0, 0, 0);
    }
    m_head.controls = m_controls;
    m_head.controlCount = kControlCount;
}

CMenuDlg::~CMenuDlg()
{
    if (m_hWnd)
        DestroyWindow();
    // Emptied first because some of its objects are members of this dialog, which are destroyed
    // only after this body.
    m_objectList.RemoveAll(TRUE);
    // The items' icons are the caller's: the buttons only borrowed them.
    for (int k = 0; k < kMaxItems; ++k)
        if (m_lentIcon[k])
            m_itemButtons[k].m_extra[0].drawable = nullptr;
}

CDIB* CMenuDlg::GetControlPicture(int id)
{
    if (IsMenuEntryId(id))
        return &m_itemButtons[id - kFirstItemId];
    if (IsSubmenuEntryId(id))
        return &m_subButtons[id - kFirstSubItemId];
    return nullptr;
}

int CMenuDlg::GetItemCount() const
{
    int items = 0;
    // Counts item entries even if their pointer is null, as these take up an item number too.
    for (int i = 0; i < m_entryCount; ++i)
        if (m_entries[i].kind == kMenuEntryItem)
            ++items;
    return std::min(items, kMaxItems);
}

// Changes neither the text nor the enabled state, so with this version items and sub-items alike
// start enabled.
void CMenuDlg::CheckItem(CString&, BOOL&, int)
{
}

BOOL CMenuDlg::BuildItemRecord(ItemRecord& record, const MenuItem& item)
{
    CString text = item.explanationId >= 0 ? GetMessageText(static_cast<DWORD>(item.explanationId)) : "";
    BOOL enabled = TRUE;
    // Runs before the text and the state are stored, because it receives both by reference and its
    // changes have to reach the record.
    CheckItem(text, enabled, item.commandId);
    record.commandId = item.commandId;
    record.enabled = enabled;
    CopyBoundedText(record.explanation, kExplanationSize, text);
    // A null sub-item array counts as no sub-items, whatever the count says. The item then acts as
    // a plain command.
    record.subItemCount = item.subItems ? std::clamp(item.subItemCount, 0, kMaxSubItems) : 0;
    for (int j = 0; j < record.subItemCount; ++j) {
        record.subItems[j] = NewSubItemRecord();
        // A null sub-item keeps its record and number but is not marked as built, so the sub-items
        // after it keep theirs and ShowSubItems passes over it.
        if (const MenuItem* sub = item.subItems[j])
            record.subItems[j]->built = BuildSubItemRecord(*record.subItems[j], *sub) != FALSE;
    }
    return TRUE;
}

std::unique_ptr<CMenuDlg::ItemRecord> CMenuDlg::NewItemRecord()
{
    return std::make_unique<ItemRecord>();
}

std::unique_ptr<CMenuDlg::SubItemRecord> CMenuDlg::NewSubItemRecord()
{
    return std::make_unique<SubItemRecord>();
}

BOOL CMenuDlg::BuildSubItemRecord(SubItemRecord& record, const MenuItem& item)
{
    CString text = item.explanationId >= 0 ? GetMessageText(static_cast<DWORD>(item.explanationId)) : "";
    BOOL enabled = TRUE;
    CheckItem(text, enabled, item.commandId);
    record.styleRow = item.styleRow;
    record.label = item.label;
    record.commandId = item.commandId;
    record.enabled = enabled;
    CopyBoundedText(record.explanation, kExplanationSize, text);
    // Measured now, because ShowSubItems needs the size of the whole block to find a place before
    // it sets up any button.
    const SIZE size = ButtonSize(item);
    record.width = static_cast<int>(size.cx);
    record.height = static_cast<int>(size.cy);
    return TRUE;
}

void CMenuDlg::PlaceMenu(POINT& point, SIZE size, const RECT& area)
{
    // A menu too large in either direction is left where it was asked for, in both. Past this test
    // it fits, so moving it off one border cannot push it over the opposite one. With a right
    // border of 1000, a menu 100 wide asked for at 950 moves to 900.
    if (size.cx > area.right - area.left || size.cy > area.bottom - area.top)
        return;
    if (point.x < area.left)
        point.x = area.left;
    else if (point.x + size.cx > area.right)
        point.x = area.right - size.cx;
    if (point.y < area.top)
        point.y = area.top;
    else if (point.y + size.cy > area.bottom)
        point.y = area.bottom - size.cy;
}

void CMenuDlg::SetupButton(CVornTextPartsBtn& button, LPCSTR label, int width, int height, int styleRow)
{
    button.SetupFromTable(label, width, height, kTextColour, styleRow);
    button.SetStateColors(kItemTextColours);
    button.SetOutlineColors(kItemOutlineColours);
}

int CMenuDlg::CreateControls()
{
    CVornDlg::CreateControls();
    // All controls start hidden; the layout below shows the items that have a record, and
    // ShowSubItems the sub-items when they are opened.
    for (const DialogControl& control : m_controls)
        HideControl(static_cast<int>(control.id));
    m_pExplanationObject = AddVisualObject(&m_explanation, kExplanationAt.x, kExplanationAt.y, kExplanationDepth, 0);
    SetVisualObjectShown(m_pExplanationObject, FALSE);

    // The items' records, then the size of the entries.
    int k = 0;
    LONG width = 0, height = 0;
    // First of two passes. Each button is as wide as the widest entry and the frame depends on the
    // total height, so nothing can be placed until everything is measured. Both passes must take
    // the same branches and add the same heights, or the entries would not fill the frame.
    for (int i = 0; i < m_entryCount; ++i) {
        const MenuEntry& entry = m_entries[i];
        // Items past kMaxItems match no branch in either pass and are dropped.
        if (entry.kind == kMenuEntryItem && k < kMaxItems) {
            const auto* item = static_cast<const MenuItem*>(entry.pointer);
            m_items[k] = item;
            std::unique_ptr<ItemRecord> record = NewItemRecord();
            // When the builder refuses an item, its record stays null and no button is shown, but
            // its height still counts and leaves a gap.
            if (item && BuildItemRecord(*record, *item))
                m_records[k] = std::move(record);
            // A null item uses up a number too, which keeps item k, record k and control
            // kFirstItemId + k together.
            ++k;
            if (item) {
                const SIZE size = ButtonSize(*item);
                width = std::max(width, size.cx);
                height += size.cy;
            }
        } else if (entry.kind == kMenuEntryStrip && entry.pointer) {
            const auto* strip = static_cast<const MenuStrip*>(entry.pointer);
            // The strip has dy above and below it: a picture 4 high with a dy of 3 takes 10.
            height += PictureSizeOr0(strip->picture).cy + 2 * strip->dy;
        } else if (entry.kind == kMenuEntryCaption && entry.pointer) {
            const auto* caption = static_cast<const MenuCaption*>(entry.pointer);
            const LONG length = caption->text ? static_cast<LONG>(std::strlen(caption->text)) : 0;
            // The length is in bytes, one half-width unit for each: a caption of 10 bytes needs 8
            // * 10 + 8 = 88 pixels.
            width = std::max(width, kCaptionUnit * length + 8);
            height += kCaptionHeight;
        }
    }
    const int marginX = m_frameBuilder ? m_frameBuilder->marginX : 0;
    const int marginY = m_frameBuilder ? m_frameBuilder->marginY : 0;
    // The margins count on both sides: entries of 200 x 120 with margins of 12 give a frame of 224
    // x 144.
    m_frameSize = {width + 2 * marginX, height + 2 * marginY};
    m_framePoint = m_point;
    // Moves a copy, as m_point has to stay the point asked for: OnDialogShown looks there for the
    // item to highlight.
    PlaceMenu(m_framePoint, m_frameSize, kArea);
    if (m_frameBuilder && m_frameBuilder->build)
        if (CSprite* frame = MakeMenuFrameSprite(m_frameBuilder->build(
                static_cast<int>(m_frameSize.cx), static_cast<int>(m_frameSize.cy), m_frameBuilder->basePicture)))
            m_pFrameObject = AddVisualObject(frame, m_framePoint.x, m_framePoint.y, kFrameDepth, 0);

    // The entries, top to bottom, all as wide as the widest.
    m_listWidth = static_cast<int>(width);
    const LONG x = m_framePoint.x + marginX;
    LONG y = m_framePoint.y + marginY;
    // The count starts again so that the second pass gives the items the same numbers as the
    // first.
    k = 0;
    for (int i = 0; i < m_entryCount; ++i) {
        const MenuEntry& entry = m_entries[i];
        if (entry.kind == kMenuEntryItem && k < kMaxItems) {
            const MenuItem* item = m_items[k];
            const int id = kFirstItemId + k;
            if (item) {
                const SIZE size = ButtonSize(*item);
                if (const ItemRecord* record = m_records[k].get()) {
                    CVornTextPartsBtn& button = m_itemButtons[k];
                    SetupButton(button, item->label, m_listWidth, static_cast<int>(size.cy), item->styleRow);
                    if (item->icon) {
                        button.SetPart(0, item->icon, item->iconX, item->iconY);
                        // Noted so that the destructor can take the caller's icon out of the
                        // button again.
                        m_lentIcon[k] = true;
                    }
                    MoveControl(id, x, y);
                    EnableControl(id, record->enabled);
                    ShowControl(id);
                }
                // Outside the test for a record, to match the height measured in the first pass.
                y += size.cy;
            }
            ++k;
        } else if (entry.kind == kMenuEntryStrip && entry.pointer) {
            const auto* strip = static_cast<const MenuStrip*>(entry.pointer);
            const SIZE tile = PictureSizeOr0(strip->picture);
            // The strip is widened by the offset on both sides and rounded down to whole tiles: a
            // list width of 200, a dx of -4 and a tile 16 wide give 208 / 16 = 13 tiles. A missing
            // picture gives 0 tiles and avoids a division by zero.
            const int tiles = tile.cx > 0 ? (m_listWidth + 2 * std::abs(strip->dx)) / static_cast<int>(tile.cx) : 0;
            CPartsBitmapBuilder builder(tiles * static_cast<int>(tile.cx), static_cast<int>(tile.cy));
            for (int t = 0; t < tiles; ++t)
                builder.Part(strip->picture, t * static_cast<int>(tile.cx), 0);
            if (std::unique_ptr<CSprite> sprite = builder.Finish(kFrameBlend)) {
                // The reference is taken before the unique_ptr lets go, and from then on the
                // sprite is held by count.
                sprite->AddRef();
                AddVisualObject(sprite.release(), x + strip->dx, y + strip->dy, kEntryDepth, 0);
            }
            // Advances even if no sprite was made, by the same amount as was measured.
            y += tile.cy + 2 * strip->dy;
        } else if (entry.kind == kMenuEntryCaption && entry.pointer) {
            const auto* caption = static_cast<const MenuCaption*>(entry.pointer);
            auto* label = new CVornText;
            label->AddRef();
            label->SetTextPlain(
                caption->text, m_listWidth, kCaptionHeight, kTextColour, kCaptionFont, kAlignTextCentre);
            AddVisualObject(label, x, y, kEntryDepth, 0);
            y += kCaptionHeight;
        }
    }
    AfterLayout(m_framePoint, m_frameSize, kArea);
    return 1;
}

void CMenuDlg::OnDialogShown()
{
    // Only an enabled item under the opening point starts highlighted.
    SetCurrentControl(-1);
    // If the menu was moved to fit the area, the point may lie outside it or on another entry;
    // with nothing suitable there the menu opens without a highlight.
    CVisualObject* object = m_objectList.HitTest(m_point.x, m_point.y, nullptr);
    if (const DialogControl* entry = ControlEntryOf(object))
        if (IsMenuEntryId(static_cast<int>(entry->id)) && IsControlEnabled(static_cast<int>(entry->id)))
            SetCurrentControl(static_cast<int>(entry->id));
    CVornDlg::OnDialogShown();
}

void CMenuDlg::OnCancel()
{
    EndDialog(kCancelled);
}

void CMenuDlg::ShowExplanation(LPCSTR text, BOOL enabled)
{
    if (!m_pExplanationObject)
        return;
    LockUpdate();
    // Marked here and again after the change, so that the place of the old text is redrawn as well
    // as that of the new.
    m_pExplanationObject->Invalidate();
    if (text && *text) {
        m_explanation.SetText(text);
        if (!enabled)
            m_explanation.SetTextColor(kDisabledColour);
        SetVisualObjectShown(m_pExplanationObject, TRUE);
    } else {
        SetVisualObjectShown(m_pExplanationObject, FALSE);
    }
    m_pExplanationObject->Invalidate();
    UnlockUpdate();
}

void CMenuDlg::OnControlFocus()
{
    CVornDlg::OnControlFocus();
    const int id = GetCurrentControlId();
    if (IsMenuEntryId(id)) {
        const int k = id - kFirstItemId;
        // OnControlUnfocus leaves the item with open sub-items highlighted. When the focus reaches
        // a different item, that highlight is taken back here by drawing the item in its own
        // state.
        if (m_shownItem >= 0 && m_shownItem != k)
            if (DialogControl* shown = FindControlEntry(kFirstItemId + m_shownItem)) {
                LockUpdate();
                ShowLook(shown, shown->state);
                UnlockUpdate();
            }
        const ItemRecord* record = m_records[k].get();
        ShowExplanation(record ? record->explanation : "", record ? record->enabled : TRUE);
    } else if (IsSubmenuEntryId(id)) {
        // Sub-item ids are shared by all items, so the record comes from the item whose sub-items
        // are open.
        const ItemRecord* record = GetItemRecord(m_shownItem);
        const int j = id - kFirstSubItemId;
        if (record && j < record->subItemCount)
            ShowExplanation(record->subItems[j]->explanation, record->subItems[j]->enabled);
    }
}

void CMenuDlg::OnControlUnfocus()
{
    const int id = GetCurrentControlId();
    // The item whose sub-items are shown stays highlighted.
    if (!(IsMenuEntryId(id) && id - kFirstItemId == m_shownItem))
        CVornDlg::OnControlUnfocus();
    // Hides the text of the control being left; OnControlFocus shows the next one's.
    ShowExplanation(nullptr, TRUE);
}

void CMenuDlg::HideSubItems()
{
    for (int j = 0; j < kMaxSubItems; ++j)
        HideControl(kFirstSubItemId + j);
}

void CMenuDlg::ShowSubItems(int k)
{
    // A second click on the same item leaves its open sub-items alone.
    if (k == m_shownItem)
        return;
    m_shownItem = k;
    LockUpdate();
    // Hides every sub-item button, not just those of the previous item, as the new item may have
    // fewer.
    HideSubItems();
    const ItemRecord* record = GetItemRecord(k);
    CVisualObject* item = record ? GetControlObject(kFirstItemId + k) : nullptr;
    // Reached with the display locked, so this early way out has to unlock it too.
    if (!item || record->subItemCount == 0) {
        UnlockUpdate();
        return;
    }
    LONG width = 0, height = 0;
    for (int j = 0; j < record->subItemCount; ++j) {
        width = std::max<LONG>(width, record->subItems[j]->width);
        height += record->subItems[j]->height;
    }
    RECT r {};
    item->GetRect(&r);
    // Right of the item or left of it, top- or bottom-aligned: the first place
    // that lies wholly inside the area.
    const POINT places[] = {
        {r.right, r.top}, {r.right, r.bottom - height}, {r.left - width, r.top}, {r.left - width, r.bottom - height}};
    const POINT* place = nullptr;
    for (const POINT& p : places)
        if (Inside(kArea, p.x, p.y, width, height)) {
            place = &p;
            break;
        }
    if (place) {
        LONG y = place->y;
        for (int j = 0; j < record->subItemCount; ++j) {
            const SubItemRecord& sub = *record->subItems[j];
            if (!sub.built)
                continue;
            const int id = kFirstSubItemId + j;
            // The sub-item buttons are reused by each item, so they are set up anew at every
            // opening.
            SetupButton(m_subButtons[j], sub.label, static_cast<int>(width), sub.height, sub.styleRow);
            MoveControl(id, place->x, y);
            EnableControl(id, sub.enabled);
            ShowControl(id);
            y += sub.height;
        }
    }
    UnlockUpdate();
}

BOOL CMenuDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(static_cast<DWORD_PTR>(wParam));
    if (IsMenuEntryId(id)) {
        const ItemRecord* record = m_records[id - kFirstItemId].get();
        // A disabled item, or one without a record, does nothing, but its command still counts as
        // handled and does not reach the base class.
        if (record && record->enabled) {
            // Without sub-items the item's command is the dialog's result; with them the click
            // just opens the list and the menu goes on.
            if (record->subItemCount == 0)
                EndDialog(record->commandId);
            else
                ShowSubItems(id - kFirstItemId);
        }
        return TRUE;
    }
    if (IsSubmenuEntryId(id)) {
        const ItemRecord* record = GetItemRecord(m_shownItem);
        const int j = id - kFirstSubItemId;
        // The index is checked against the open item's count before the record is used, since
        // another item may have had more sub-items.
        if (record && j < record->subItemCount && record->subItems[j]->enabled)
            EndDialog(record->subItems[j]->commandId);
        return TRUE;
    }
    return CVornDlg::OnCommand(wParam, lParam);
}

void CMenuDlg::HighlightControl(int id)
{
    SetCurrentControl(id);
}

// Moves the highlight with the arrow keys: up and down within the items or the open sub-items,
// right into the sub-items and left back out. The ends do not wrap around. FALSE is returned for
// other keys, leaving them to the caller, and TRUE for an arrow even when it moves nothing.
BOOL CMenuDlg::OnArrowKey(UINT key)
{
    if (key != VK_UP && key != VK_DOWN && key != VK_LEFT && key != VK_RIGHT)
        return FALSE;
    if (m_pMousePressed || m_pArmed)
        return TRUE; // not while the mouse holds a button
    int id = GetCurrentControlId();
    // A highlight on a hidden control, such as a sub-item of a closed list, counts as none.
    if (id != -1 && !IsControlShown(id))
        id = -1;
    const bool onItem = IsMenuEntryId(id) != 0;
    const bool onSubItem = IsSubmenuEntryId(id) != 0;
    const ItemRecord* shown = GetItemRecord(m_shownItem);
    switch (key) {
    case VK_UP:
        if (onItem) {
            if (id > kFirstItemId)
                HighlightControl(id - 1);
        } else if (onSubItem) {
            if (id > kFirstSubItemId)
                HighlightControl(id - 1);
        } else {
            // With nothing highlighted, up starts at the last item that has a record and down at
            // the first item.
            for (int k = kMaxItems - 1; k >= 0; --k)
                if (m_records[k]) {
                    HighlightControl(kFirstItemId + k);
                    break;
                }
        }
        break;
    case VK_DOWN:
        if (onItem) {
            const int next = id - kFirstItemId + 1;
            // A missing record stops the movement here, which also marks the end of the items.
            if (next < kMaxItems && m_records[next])
                HighlightControl(id + 1);
        } else if (onSubItem) {
            if (shown && id - kFirstSubItemId + 1 < shown->subItemCount)
                HighlightControl(id + 1);
        } else {
            HighlightControl(kFirstItemId);
        }
        break;
    case VK_RIGHT:
        if (onItem) {
            const ItemRecord* record = m_records[id - kFirstItemId].get();
            if (record && record->enabled && record->subItemCount > 0) {
                // The sub-items have to be shown before one of them can be highlighted.
                ShowSubItems(id - kFirstItemId);
                HighlightControl(kFirstSubItemId);
            }
        }
        break;
    case VK_LEFT:
        // The sub-items stay open when the highlight returns to their item.
        if (onSubItem && m_shownItem >= 0)
            HighlightControl(kFirstItemId + m_shownItem);
        break;
    default:
        break;
    }
    return TRUE;
}

void CMenuDlg::OnModalIdle()
{
    CVornDlg::OnModalIdle();
    // The menu runs its own modal loop, so the map behind it gets its frames from here; without a
    // pump installed it is skipped.
    if (IMenuMapPump* pump = GetMenuMapPump())
        pump->PumpMainMapFrames();
}

void CMenuDlg::OnDestroy()
{
    CVornDlg::OnDestroy();
    // The base call before this clears away the window's objects, so the pointers would dangle.
    // ShowExplanation tests its pointer and does nothing once it is null.
    m_pExplanationObject = m_pFrameObject = nullptr;
}

bool CMenuDlg::IsOutsideMenu(POINT point)
{
    // The frame, the entries and the shown buttons, by their rectangles: the
    // frame and the strips are bitmaps of their own, which the pixel tests
    // of the framework do not read.
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        // The explanation is not part of the menu: a click on it closes the menu like one beside
        // it. Objects at a negative depth are passed over as well.
        if (object == m_pExplanationObject || object->m_z < 0)
            continue;
        RECT r {};
        object->GetRect(&r);
        if (::PtInRect(&r, point))
            return false;
    }
    return true;
}

BOOL CMenuDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The message gives the point relative to the window, while the objects' rectangles include
    // the view's offset, so the offset is added before they are compared. Other messages carry no
    // point in lParam, and the value is not used for them.
    const POINT point {GET_X_LPARAM(lParam) + m_rcView.left, GET_Y_LPARAM(lParam) + m_rcView.top};
    switch (message) {
    case WM_LBUTTONUP:
        // A press that began on a button and ends outside belongs to that button, so it goes to
        // the base class and does not close the menu.
        if (!m_pMousePressed && !m_pArmed && !m_pKeyPressed && IsOutsideMenu(point)) {
            EndDialog(kCancelled);
            *result = 0;
            return TRUE;
        }
        break;
    case WM_RBUTTONUP:
        // The right button has no press to finish here, so its release outside the menu is enough
        // to cancel.
        if (IsOutsideMenu(point)) {
            EndDialog(kCancelled);
            *result = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CVornDlg::OnWndMsg(message, wParam, lParam, result);
}
