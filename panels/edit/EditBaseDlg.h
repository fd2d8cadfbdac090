// The data editor's base: a dialog that shows one record of a list for
// editing beside a column of the list's names. Each editable row is a button
// labelled with its parameter and followed by its value; pressing it opens
// the number pad or toggles a flag, and the new value is written into the
// record at once. There is no OK: 取消 puts the record back to its
// reference copy. Mode 0 is the in-game layout, mode 1 the start-up one.
#pragma once

#include <memory>
#include <vector>

#include "panels/edit/EditFrames.h"
#include "panels/info/RecordBrowseDlg.h"
#include "panels/list/ListControls.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/SysBtn.h"

class CGameData;
class CVisualObject;

// What the editor asks the number pad for: the range, the value it opens
// at, its layout (1 start-up), its title and one preview row.
struct EditPadRequest {
    int minimum = 0;
    int maximum = 0;
    int initial = 0;
    int mode = 0;
    LPCSTR title = nullptr;
    LPCSTR rowLabel = nullptr;
    int rowCurrent = 0;
};
// Runs the pad: true with the entered value after OK, false (value
// untouched) after cancel. The program's runs the number pad dialog; tests
// install a scripted one.
using EditNumberPad = bool (*)(const EditPadRequest& request, int& value);
// Answers the pad it replaces; null puts the number pad dialog back.
EditNumberPad SetEditNumberPad(EditNumberPad pad);
// Runs the installed pad.
bool RunEditNumberPad(const EditPadRequest& request, int& value);

// A parameter row: button flags, place, label width, gap, value width (0
// none), parameter (-1 none) and the value's alignment (1 right, 2 centred).
struct EditRowDesc {
    DWORD flags;
    int x;
    int y;
    int labelWidth;
    int gap;
    int valueWidth;
    int paramId;
    int alignment;
};

class CEditBaseDlg : public CRecordBrowseDlg {
    DECLARE_DYNAMIC(CEditBaseDlg)
public:
    static constexpr int kRestoreId = 11033;
    static constexpr int kFirstName = kFirstEntry;
    static constexpr int kFirstRow = 1000;
    static constexpr int kCloseHelp = 8354;
    static constexpr int kMaxOwnControls = 80;
    // Where the city and facility editors show the map around their record.
    static constexpr RECT kSnapshotRect {122, 129, 634, 385};
    static constexpr LONG kSnapshotDepth = 6;
    // The kind codes of labels and toggles: one a look of the layout table.
    static constexpr int kLabelKind = 49;
    static constexpr int LabelKind(int look) { return kLabelKind + look; }
    // The picture the city and facility editors show the map in.
    static constexpr PictureId kLayoutPicture = 1361;
    static constexpr POINT kLayoutAt {117, 124};

    // The dialog rect's height picks the name rows in mode 0; the kind's own
    // entries come after the base's.
    CEditBaseDlg(int templateId, const RECT& rect, const CGameDataList* list, CGameData* first, int explanation,
        int nameParam, BOOL startup, const DialogControl* kindControls = nullptr, int kindControlCount = 0);
    ~CEditBaseDlg() override;

    int GetMode() const { return m_mode; }
    int GetCurrentPosition() const { return GetShownIndex(); }
    CGameData* GetCurrentRecord() const { return GetShownRecord(); }
    // Mode 1: 21; mode 0 by the dialog's height: 13 below 596, 14 up to 740, 20 above.
    int GetVisibleRowCount() const;
    int GetNameRowCount() const { return GetEntryCount(); }
    const CString& GetRowValueText(int row) const;
    // Where a row's value plate stands (null: none).
    const CVisualObject* GetRowValueObject(int row) const
    {
        return row >= 0 && row < m_rowCount ? m_rowValueObjects[static_cast<size_t>(row)] : nullptr;
    }
    // The value a display-only row shows (empty outside them).
    const CString& GetInfoRowValueText(int row) const;
    // The header: the title, the record's name, the second text and the two
    // optional plates (52 and 100 pixels wide).
    const CString& GetTitleText() const { return m_titleShown; }
    const CString& GetHeaderText(int plate) const;
    int GetCurrentRestoreHelpId() const { return m_restoreHelp; }
    // The frame of the mode: the in-game frame around the dialog, or the start-up background.
    const CSprite& GetFramePicture() const;
    // The captions' texts in the order they were added.
    int GetCaptionCount() const { return static_cast<int>(m_captionTexts.size()); }
    const CString& GetCaptionText(int i) const { return m_captionTexts[static_cast<size_t>(i)]; }
    // The entries of rows first..count - 1 of the table in one label look,
    // for the constructor of a subclass; answers count.
    static int MakeRowControls(const EditRowDesc* rows, int count, DialogControl* out, int look, int first = 0);
    // The look a kind control was given (-1: none).
    int GetLabelLook(int id) const;
    // Shows record i of the list.
    void ShowPosition(int i);

    // The subclasses' hooks.
    virtual int GetControlHelpId(int id);
    virtual void BuildEditLayout();
    // False when the record at the current position is not of the kind.
    virtual BOOL LoadRecord() { return GetCurrentRecord() != nullptr; }
    virtual void ShowHoverHelp(int id);
    virtual int GetFieldHelpId(int) { return -1; }
    // Edits: the rows, toggles and 取消.
    virtual void OnEditCommand(int) { }
    virtual CDIB* GetKindControlPicture(int) { return nullptr; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int CreateControls() override;
    CDIB* GetOwnControlPicture(int id) override;
    // Labels and toggles take their look's plate and colours.
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    void OnEntryPicked(int index) override { ShowPosition(index); }

protected:
    void SetRestoreHelpIds(int enabled, int disabled);
    void EnableRestore(BOOL enable);
    // Rows 1000 + i of the table, with their labels and value plates.
    void AddParamRows(const EditRowDesc* rows, int count);
    // Alignment 2 takes the row's own.
    void SetParamValueText(int row, LPCSTR text, int alignment = 2);
    void RefreshParamValues();
    // The row's value plate is not shown (its row is hidden).
    void HideParamValue(int row);
    // A picture, or a plate over the rectangle, placed from the dialog's origin.
    CVisualObject* AddPicture(PictureId id, POINT at, LONG depth, DWORD flags = 0);
    CVisualObject* AddPlate(const RECT& rect, LONG depth, DWORD flags = 0);
    // The kind's plates, under everything but the frame.
    void AddLayoutPlates(const RECT* rects, int count);
    // A caption: on a label plate of the width, or plain text (width 0: 16
    // pixels a character).
    void AddCaption(LPCSTR text, POINT at, int plateWidth);
    void AddPlainCaption(LPCSTR text, POINT at);
    // An empty plate in the caption's look, 24 pixels high, for a text that
    // follows the shown record.
    CVornText* AddTextPlate(POINT at, int width);
    // Rows of values the user cannot edit: a label plate and a value each.
    void AddInfoRows(const EditRowDesc* rows, int count);
    // The title text and the header plates: the name (12 x name width + 4
    // pixels), the second text, and the optional 52- and 100-pixel plates.
    void AddTitleBar(LPCSTR title, int nameWidth, bool thirdPlate, bool fourthPlate);
    void SetNameText(LPCSTR text);
    void SetSecondText(LPCSTR text);
    // The optional plates (mode 0 only).
    void SetThirdText(LPCSTR text);
    void SetFourthText(LPCSTR text);
    // The same with the text of a parameter of the current record (-1: the
    // name parameter).
    void SetNameText(int param);
    void SetSecondText(int param);
    void SetThirdText(int param);
    // Runs the installed pad.
    bool AskNumber(const EditPadRequest& request, int& value) const;
    // Every control of the kind gets a text button of its own.
    CVornTextBtn* RowButton(int id);

private:
    void OnHoverObject(CVisualObject* object) override;
    // 關閉, 取消, × and ？ onto the frame of the mode.
    void PlaceFrameButtons();
    void SetLabelLook(CVornTextPartsBtn& button, LPCSTR text, int width, int look);
    // The plate a row's value is shown on, empty.
    std::unique_ptr<CVornText> NewValuePlate(const EditRowDesc& row) const;

    int m_mode = 0;
    int m_width = 0;
    int m_height = 0;
    CEditDialogDIB m_frame;
    CStartupDIB m_startupFrame;
    std::vector<std::unique_ptr<CSprite>> m_pictures;
    std::vector<std::unique_ptr<CVornText>> m_captions;
    std::vector<CString> m_captionTexts;
    int m_restoreHelp = -1;
    int m_restoreEnabledHelp = -1;
    int m_restoreDisabledHelp = -1;
    std::vector<DialogControl> m_controls;
    CListDlgButton m_restoreButton;
    // The title, then the header plates: name, second, third (52), fourth (100).
    static constexpr int kHeaderPlates = 4;
    void SetHeaderText(int plate, LPCSTR text);
    // The current record's text of the parameter (-1: the name parameter).
    CString CurrentParamText(int param) const;
    CVornText m_title;
    CString m_titleShown;
    CVornText m_header[kHeaderPlates];
    CString m_headerShown[kHeaderPlates];
    const EditRowDesc* m_infoRows = nullptr;
    int m_infoRowCount = 0;
    std::vector<std::unique_ptr<CVornPartsPlateText>> m_infoLabels;
    std::vector<std::unique_ptr<CVornText>> m_infoValues;
    std::vector<CString> m_infoShown;
    const EditRowDesc* m_rows = nullptr;
    int m_rowCount = 0;
    std::vector<std::unique_ptr<CVornText>> m_rowValues;
    std::vector<CVisualObject*> m_rowValueObjects;
    std::vector<CString> m_rowShown;
    std::vector<std::unique_ptr<CVornTextPartsBtn>> m_kindButtons;
    std::vector<int> m_kindButtonIds;
    std::vector<int> m_kindButtonLooks;
};
