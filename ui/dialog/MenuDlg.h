// The game's pop-up menu: a modal dialog with no window frame of its own that
// draws a tiled frame at a point of the screen and lists entries in it: text
// items (each a command), picture strips and captions. An item may carry up
// to 14 sub-items shown beside it. Hovering an item shows its explanation in
// the explanation line at the bottom of the screen; an item can be disabled,
// with a refusal in place of its explanation. The menu ends with the command
// of the chosen item, or 2 when the player cancels or clicks outside it.
// While a menu is open the main map keeps moving behind it.
#pragma once

#include <memory>

#include "platform/mfc/String.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/StaticTexts.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"

class CMemDIB;
class CSprite;

// The entries of a menu: {kind, pointer}.
enum MenuEntryKind : int {
    kMenuEntryItem = 0, // a MenuItem
    kMenuEntryStrip = 1, // a MenuStrip
    kMenuEntryCaption = 2, // a MenuCaption
};
// A row of whole tiles of a picture, moved by (dx, dy).
struct MenuStrip {
    PictureId picture;
    int dx;
    int dy;
};
struct MenuCaption {
    LPCSTR text;
};
struct MenuEntry {
    int kind;
    const void* pointer;
};
constexpr MenuEntry MenuItemEntry(const MenuItem* item)
{
    return MenuEntry {kMenuEntryItem, item};
}
constexpr MenuEntry MenuStripEntry(const MenuStrip* strip)
{
    return MenuEntry {kMenuEntryStrip, strip};
}
constexpr MenuEntry MenuCaptionEntry(const MenuCaption* caption)
{
    return MenuEntry {kMenuEntryCaption, caption};
}

// The frame of a menu: its base picture, the function that builds the frame
// bitmap for a size, and the margins between the frame's edge and the entries.
struct MenuFrameBuilder {
    PictureId basePicture;
    CMemDIB* (*build)(int width, int height, PictureId basePicture);
    int marginX;
    int marginY;
};
extern const MenuFrameBuilder kFunctionMenuFrame;
extern const MenuFrameBuilder kRButtonMenuFrame;
extern const MenuFrameBuilder kObjectChooserFrame;

// The tiled frame of base picture b: an 8-bit bitmap (counted once for the
// caller) with b + 4 over the whole area, the edges b + 1 (top), b + 7
// (bottom), b + 3 (left) and b + 5 (right), the corners b, b + 2, b + 6 and
// b + 8, and the colours of b + 8. Null for a size of 0 or less.
CMemDIB* BuildMenuFrameBitmap(int width, int height, PictureId basePicture);
// A sprite showing the bitmap (whose reference it takes over), drawn with
// each colour's own opacity; counted once for the caller. Null for no bitmap.
CSprite* MakeMenuFrameSprite(CMemDIB* bitmap);

// The main map view behind the menus: while a menu is open, its frames are
// pumped on every pass of the menu's loop when the main frame shows it. The
// map views install this; until then nothing moves behind a menu.
class IMenuMapPump {
public:
    virtual ~IMenuMapPump() = default;
    virtual void PumpMainMapFrames() = 0;
};
// Answers the one it replaces.
IMenuMapPump* SetMenuMapPump(IMenuMapPump* pump);
IMenuMapPump* GetMenuMapPump();

class CMenuDlg : public CVornDlg {
    DECLARE_DYNAMIC(CMenuDlg)
public:
    static constexpr int kTemplateId = 101;
    static constexpr int kMaxItems = 20;
    static constexpr int kMaxSubItems = 14;
    static constexpr int kFirstItemId = 2000;
    static constexpr int kFirstSubItemId = 2025;
    static constexpr int kControlCount = kMaxItems + kMaxSubItems;
    static constexpr int kExplanationSize = 260; // 259 bytes and the terminator
    static constexpr int kCancelled = IDCANCEL;
    static constexpr int kCaptionHeight = 24;
    static constexpr RECT kArea {0, 0, 1024, 736};
    static constexpr POINT kExplanationAt {0, 736};

    // The records the menu keeps of an item and of each of its sub-items;
    // a derived menu may keep more in records of its own classes (see
    // NewItemRecord).
    struct SubItemRecord {
        virtual ~SubItemRecord() = default;
        bool built = false;
        int styleRow = 0;
        LPCSTR label = nullptr;
        int commandId = 0;
        BOOL enabled = TRUE;
        char explanation[kExplanationSize] = {};
        int width = 0;
        int height = 0;
    };
    struct ItemRecord {
        virtual ~ItemRecord() = default;
        int commandId = 0;
        BOOL enabled = TRUE;
        char explanation[kExplanationSize] = {};
        // One for each of the first subItemCount sub-items.
        std::unique_ptr<SubItemRecord> subItems[kMaxSubItems];
        int subItemCount = 0;
    };

    // The entries are kept, not copied; a null frame builder draws no frame.
    CMenuDlg(POINT point, const MenuEntry* entries, int count, const MenuFrameBuilder* frame);
    ~CMenuDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    void OnDialogShown() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Ends with 2.
    void OnCancel() override;
    void OnControlFocus() override;
    void OnControlUnfocus() override;
    // The base tick, then the main map's frames.
    void OnModalIdle() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

    // Moves the menu's frame (at point, of size) into the area; a frame
    // larger than the area stays where it is.
    virtual void PlaceMenu(POINT& point, SIZE size, const RECT& area);
    // Called once the entries stand; nothing here.
    virtual void AfterLayout(POINT, SIZE, const RECT&) { }
    // The item's record: its explanation (the message, or none), then
    // CheckItem's say, the command and the first 14 sub-items. FALSE when
    // the item cannot have one.
    virtual BOOL BuildItemRecord(ItemRecord& record, const MenuItem& item);
    virtual BOOL BuildSubItemRecord(SubItemRecord& record, const MenuItem& item);
    // A fresh record of an item or a sub-item, made before it is built: a
    // derived menu answers records of its own classes.
    virtual std::unique_ptr<ItemRecord> NewItemRecord();
    virtual std::unique_ptr<SubItemRecord> NewSubItemRecord();
    // May disable the command's item and replace its explanation; the base
    // leaves every item enabled.
    virtual void CheckItem(CString& explanation, BOOL& enabled, int commandId);

    // The layout (tests and derived menus).
    POINT GetFramePoint() const { return m_framePoint; }
    SIZE GetFrameSize() const { return m_frameSize; }
    int GetShownSubItems() const { return m_shownItem; }
    const ItemRecord* GetItemRecord(int k) const { return k >= 0 && k < kMaxItems ? m_records[k].get() : nullptr; }
    CVornExplanationItem& GetExplanation() { return m_explanation; }
    CVisualObject* GetExplanationObject() const { return m_pExplanationObject; }
    CVisualObject* GetFrameObject() const { return m_pFrameObject; }
    // Shows the sub-items of item k (nothing when they are shown already).
    void ShowSubItems(int k);

protected:
    // No part of the menu (its frame, entries or buttons) lies under the point.
    bool IsOutsideMenu(POINT point);

    POINT m_point;
    const MenuEntry* m_entries;
    int m_entryCount;
    const MenuFrameBuilder* m_frameBuilder;

private:
    void SetupButton(CVornTextPartsBtn& button, LPCSTR label, int width, int height, int styleRow);
    void ShowExplanation(LPCSTR text, BOOL enabled);
    void HideSubItems();
    // Up, Down, Right and Left move the highlight through items and
    // sub-items; TRUE when the key was one of them.
    BOOL OnArrowKey(UINT key) override;
    void HighlightControl(int id);
    int GetItemCount() const;

    DialogControl m_controls[kControlCount] = {};
    std::unique_ptr<ItemRecord> m_records[kMaxItems];
    const MenuItem* m_items[kMaxItems] = {};
    int m_shownItem = -1;
    CVornTextPartsBtn m_itemButtons[kMaxItems];
    CVornTextPartsBtn m_subButtons[kMaxSubItems];
    bool m_lentIcon[kMaxItems] = {};
    CVornExplanationItem m_explanation;
    CVisualObject* m_pExplanationObject = nullptr;
    CVisualObject* m_pFrameObject = nullptr;
    POINT m_framePoint {0, 0};
    SIZE m_frameSize {0, 0};
    int m_listWidth = 0;
};
