// The information panel base: a full-screen modal dialog that shows one
// record of a list in detail (a title bar with the record's name, labelled
// values on plates, pictures) beside a side list of the list's records,
// through which the user pages without closing the panel. The kinds supply
// their layout tables, the values they format themselves and the buttons
// that lead to related lists.
#pragma once

#include <memory>
#include <vector>

#include "panels/info/InfoParts.h"
#include "panels/info/RecordBrowseDlg.h"
#include "panels/list/ListControls.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/SysBtn.h"

class CChiikiBuildingData;
class CGameData;
class CUnitList;
class CVisualObject;

// One labelled value of a panel: plate style (0-5), place, label and value
// widths in characters (value 0: none), the parameter shown (-1: the kind
// sets label and value itself) and the value's alignment (0 left, 1 right,
// 2 centred).
struct InfoParamItem {
    int plateStyle;
    int x;
    int y;
    int labelWidth;
    int valueWidth;
    int paramId;
    int alignment;
};

// What a kind tells the base.
struct InfoDlgKind {
    int explanation; // message shown when the panel opens
    int nameParam; // names a record in the side list and the title
    int listStyle; // 4, 5 or 6
    int listRows; // side-list lines shown at once, at most 25
    RECT snapshot; // the map snapshot's area (facility and city panels)
};

// The item slots and buttons a facility or city panel shows its place's values in.
// A related-list button's explanations: disabled and enabled.
struct InfoButtonHelp {
    int id, disabled, enabled;
};

struct InfoPlaceSlots {
    int troops, wounded, scale, durability, morale, unitsButton, personsButton;
};

class CInfoDlg : public CRecordBrowseDlg {
    DECLARE_DYNAMIC(CInfoDlg)
public:
    static constexpr int kEntryPitch = 20;
    static constexpr int kEntryTop = 124;
    // The explanation of the close button.
    static constexpr int kCloseHelp = 8354;
    // Visual-object flags: the title bar's background, the person pages.
    static constexpr DWORD kTitleFlag = 1;
    static constexpr LONG kItemDepth = 4;
    static constexpr int kMaxKindControls = 16;
    // The related-list buttons 1000..1004 (and the unit panel's 0).
    static constexpr int kFirstRelated = 1000;
    static constexpr int kRelatedCount = 5;
    static constexpr int kRelatedX = 888;
    static constexpr int kLastRelatedY = 629;
    static constexpr int kRelatedPitch = 44;
    // The corps and force panels' officer card, which leads to a list too.
    static constexpr int kCardId = 2200;

    // The kind's own template entries (related-list buttons, cards) come
    // after the base's; the list is the caller's and stays so.
    CInfoDlg(int templateId, const CGameDataList* list, CGameData* first, const InfoDlgKind* kind,
        const DialogControl* kindControls = nullptr, int kindControlCount = 0);
    ~CInfoDlg() override;

    // The officer card of the corps and force panels (control 2200 at (150, 120)).
    static DialogControl CardControl();
    // A related-list button's entry (120 x 40 at x 888), in the look of its kind code.
    static DialogControl RelatedButton(int id, int y, LPCSTR caption, int kind = kKindRelatedButton);

    // What the caller reads back: the related-list button that closed the
    // panel (-1 none) and the record shown last.
    int GetClosingButton() const { return m_closingButton; }
    CGameData* GetLastRecord() const { return GetShownRecord(); }

    const InfoDlgKind& GetKind() const { return m_kind; }
    // The value and label texts of item i (null outside the items).
    CInfoParamText* GetValueText(int i);
    CInfoParamText* GetLabelText(int i);
    int GetItemCount() const { return static_cast<int>(m_values.size()); }
    const CString& GetNameText() const { return m_namePlate.GetShownText(); }
    // The units of the list that are on a field order.
    static int CountFieldOrderUnits(CUnitList& units);
    // Shows record index i of the list and redraws the values.
    void ShowRecord(int index);

    // The kinds' hooks.
    virtual void BuildPanel();
    // 0 when the shown record is not of the kind's class (nothing changes).
    virtual int DrawValues();
    virtual void ShowControlHelp(int id, BOOL enabled);
    virtual int GetControlHelpMessage(int id, BOOL enabled);
    // The drawable of a kind's control (null: the base has none).
    virtual CDIB* GetKindControlPicture(int) { return nullptr; }
    void OnEntryPicked(int index) override { ShowRecord(index); }

    // A related-list button of the kind (1000..1004, the unit panel's 0) goes to OnRelatedButton.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Closes the panel with the button; the person panel's page buttons switch pages instead.
    virtual void OnRelatedButton(int id) { CloseWithButton(id); }
    int CreateControls() override;
    CDIB* GetOwnControlPicture(int id) override;
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

protected:
    // Side-list styles 4, 5, 6: list x, entry width, name format, frame picture and x.
    struct ListStyle {
        int listX;
        int entryWidth;
        LPCSTR format;
        PictureId frame;
        int frameX;
    };
    static const ListStyle& StyleOf(int listStyle);

    // Remembers the button and closes the panel through OnOK.
    void CloseWithButton(int id);
    CListDlgButton* GetRelatedButton(int id);

    // Helpers of the kinds' BuildPanel.
    CVisualObject* AddPicture(PictureId id, int x, int y, LONG depth = 1, DWORD flags = 0);
    // A framed plate over the rectangle.
    CVisualObject* AddFramedPlate(const RECT& rect, DWORD flags = 0);
    void AddHorizontalSeparator(int x, int y, int length, DWORD flags = 0);
    void AddVerticalSeparator(int x, int y, int length, DWORD flags = 0);
    // The title bar: widths in 12-pixel units.
    void AddTitleBar(LPCSTR title, int nameWidth, int textWidth, bool firstField, bool secondField);
    // The bar's background again (the bar and the pictures behind the small fields).
    void RebuildTitleBackground(bool firstField, bool secondField);
    // Items first .. first + count - 1 of the table into slots from `slot` on.
    void BuildItems(const InfoParamItem* items, int count, int slot, DWORD flags = 0);
    // A label or value text of the panel's own (not of an item), kept by the panel.
    CInfoParamText* AddOwnText(int plateStyle, int x, int y, int widthChars, LPCSTR text, int alignment,
        DWORD flags = 0, int colour = 7);
    void SetValueText(int slot, LPCSTR text, int alignment);
    void SetLabelText(int slot, LPCSTR text);
    void SetNamePlate(LPCSTR text) { m_namePlate.ShowText(text, kAlignTextCentre); }
    void SetSecondPlate(LPCSTR text) { m_secondPlate.ShowText(text, 0); }
    void SetFirstField(LPCSTR text) { m_firstField.ShowText(text, kAlignTextCentre); }
    void SetSecondField(LPCSTR text) { m_secondField.ShowText(text, kAlignTextCentre); }
    const CString& GetSecondPlateText() const { return m_secondPlate.GetShownText(); }
    // The upper and lower plates of the corps and force panels, their title
    // bar (text width 10, no small fields) and the label of the officer card.
    void AddCardPlates(const RECT& upper, const RECT& lower, LPCSTR title, int nameWidth, LPCSTR cardLabel);
    CVornCardItemCtrl m_cardControl;
    // The explanation of a button of the table; -1 for another.
    static int FindButtonHelp(int id, BOOL enabled, const InfoButtonHelp* table, int count);
    // The common steps of DrawValues: the name plate and every parameter item.
    void FillParamItems(CGameData* record);
    // What the facility and city panels show of a place: troops and
    // wounded over the scale, durability over its maximum, morale over 100
    // only with troops (the parameter's text stays otherwise), the map
    // around it, and its units and persons buttons enabled by what is there.
    void ShowPlaceValues(CChiikiBuildingData* place, const InfoPlaceSlots& slots);
    // The help of those two buttons: 8350/8351 and 8352/8353 (disabled / enabled); -1 for another.
    static int PlaceButtonHelp(int id, BOOL enabled, const InfoPlaceSlots& slots);
    static CString Ratio(LPCSTR format, int value, int maximum);
    // Hides or shows every visual object that carries the flag.
    void ShowObjectsWithFlag(DWORD flag, bool show);
    // A new owned drawable.
    template <class T> T* Own(std::unique_ptr<T> drawable)
    {
        T* raw = drawable.get();
        if (raw)
            m_owned.push_back(std::move(drawable));
        return raw;
    }

    CString m_titleText;
    int m_titleNameWidth = 0;
    int m_titleTextWidth = 0;

private:
    void StepEntry(int direction);
    void OnHoverObject(CVisualObject* object) override;
    std::unique_ptr<CInfoParamText> MakeItemText(int plateStyle, int widthChars, LPCSTR text, int alignment, int colour);

    int m_closingButton = -1;
    CListDlgButton m_related[kRelatedCount + 1]; // 1000..1004, then the unit panel's 0
    InfoDlgKind m_kind;
    std::vector<DialogControl> m_controls;
    CInfoParamText m_titleLabel;
    CInfoParamText m_namePlate;
    CInfoParamText m_secondPlate;
    CInfoParamText m_firstField;
    CInfoParamText m_secondField;
    std::vector<std::unique_ptr<CInfoParamText>> m_labels;
    std::vector<std::unique_ptr<CInfoParamText>> m_values;
    std::vector<int> m_itemAlignments;
    std::vector<int> m_itemParams;
    std::vector<std::unique_ptr<CDIB>> m_owned;
};
