// What the information panels and the data editor share: a dialog over one
// record of a list, with a column of the list's names (one text button a
// line, control ids from 2000) scrolled by a bar (7509), through which the
// user picks the record to show, and the explanation line at the screen's
// bottom that follows the pointer.
#pragma once

#include <memory>
#include <vector>

#include "panels/list/ListControls.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/ScrollBarCtrl.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "world/lists/GameDataList.h"

class CGameData;
class CVisualObject;

class CRecordBrowseDlg : public CVornDlg {
    DECLARE_DYNAMIC(CRecordBrowseDlg)
public:
    static constexpr int kFirstEntry = 2000;
    static constexpr int kMaxEntries = 25;
    static constexpr int kScrollBarId = 7509;
    static constexpr int kEntryHeight = 16;
    // 關閉 and × close the dialog (cancel); ？ opens its help.
    static constexpr int kCloseId = 11030;
    static constexpr int kCloseBoxId = 11031;
    static constexpr int kHelpId = 11032;
    // Kind codes of the template entries: a name line, a plate button (關閉, 取消).
    static constexpr int kKindSideEntry = 0x2C;
    static constexpr int kKindCloseButton = 0x33;
    // The kinds that take the pressed look under the pointer: name lines,
    // plate buttons, page buttons and related-list buttons.
    static constexpr int kKindPageButton = 0x36;
    static constexpr int kKindRelatedButton = 0x40;
    static bool IsHoverKind(int kind)
    {
        return kind == kKindSideEntry || kind == kKindCloseButton || kind == kKindPageButton
            || kind == kKindRelatedButton;
    }

    // The record shown first is the given one, or the list's first when it
    // is not in the list; the list stays the caller's.
    CRecordBrowseDlg(const CGameDataList* list, CGameData* first, int nameParam, LPCSTR nameFormat, int entryWidth);
    ~CRecordBrowseDlg() override;

    // The shown record (null for an empty list) and its index.
    CGameData* GetShownRecord() const;
    int GetShownIndex() const { return m_shown; }
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    // The name lines made: the smaller of the lines wanted and the records.
    int GetEntryCount() const { return m_entryCount; }
    int GetScrollPosition() const { return m_scroll; }
    // The text line i shows (empty past the lines made).
    CString GetEntryText(int i) const;
    const CString& GetExplanationText() const { return m_explanationText; }
    // The parameter whose text names a record.
    int GetNameParam() const { return m_nameParam; }
    // The picture of the map around the record and where it stands (null: none taken).
    const CSprite* GetMapSnapshot() const { return m_snapshotSprite.get(); }
    const CVisualObject* GetMapSnapshotObject() const { return m_snapshot; }

    // The name lines, the close, close-box and help buttons and the bar.
    CDIB* GetControlPicture(int id) override;
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    // A name line shows its record; the close buttons cancel; ？ opens help.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnScrollChanged() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

protected:
    // The line's entry kind of its template (a push button).
    DialogControl EntryControl(int i, int kind, int x, int y) const;
    // The name lines' count, from the lines the dialog has room for.
    void SetEntryRoom(int lines) { m_entryCount = std::min(lines, GetRecordCount()); }
    CVornTextBtn* GetEntry(int id);
    // After the controls exist: the bar's range over the lines, hidden when all records fit in `room`.
    void SetupScrollBar(int room);
    void FillEntries();
    // Moves the first line shown (within the range) and refills; false when it stays.
    bool ScrollTo(int position);
    void SetShownIndex(int i) { m_shown = i; }
    // The explanation line: added at the screen's bottom, and its text.
    void AddExplanationLine(LONG depth);
    void ShowExplanation(const CString& text, BOOL highlighted);
    // Record i of the list was picked in the name column.
    virtual void OnEntryPicked(int index) = 0;
    // The drawable of a control of the subclass (null: none).
    virtual CDIB* GetOwnControlPicture(int) { return nullptr; }
    // The main map centred where the record stands on it, as large as the
    // rectangle (dialog coordinates) and shown there, replacing the previous
    // snapshot; false (nothing shown) without a main map view or a picture.
    // The record rather than its bare map position: the view centres on
    // where it draws the record.
    bool SetMapSnapshot(CGameData* object, const RECT& rect, LONG depth);
    // Shows a counted drawable (a face, a still) at the point, in place of
    // the one the object showed before, which is released.
    void ShowCountedPicture(CVisualObject*& object, CDIB* drawable, POINT at, LONG depth);
    // The object under the pointer changed (null: none).
    virtual void OnHoverObject(CVisualObject* object) = 0;

    CVornScrollBarCtrl m_scrollBar;
    CListDlgButton m_closeButton;
    CVornSysBtn m_closeBox;
    CVornSysBtn m_helpButton;

private:
    std::vector<CGameData*> m_records;
    int m_shown = 0;
    int m_scroll = 0;
    int m_entryCount = 0;
    int m_nameParam;
    LPCSTR m_nameFormat;
    int m_entryWidth;
    CVornTextBtn m_entries[kMaxEntries];
    CVornExplanationItem m_explanation;
    CString m_explanationText;
    CVisualObject* m_snapshot = nullptr;
    std::unique_ptr<CSprite> m_snapshotSprite;
    const CVisualObject* m_hovered = nullptr;
    bool m_hoverKnown = false;
};
