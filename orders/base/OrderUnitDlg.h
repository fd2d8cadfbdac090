// The base of the order dialogs that pick a place or an object on the main
// map: an order dialog shrunk to a bar in the lower right corner (一覽 and
// 中止), a title plate in the upper left corner and the explanation line,
// while the rest of the screen stays the live main map. The derived dialogs
// decide what a pick means.
#pragma once

#include "orders/base/OrderDlg.h"
#include "ui/dialog/PlateText.h"

class CMainmapView;

class COrderUnitDlg : public COrderDlg {
    DECLARE_DYNAMIC(COrderUnitDlg)
public:
    static constexpr int kListButtonId = 1000;
    static constexpr PictureId kBarPicture = 6053;
    static constexpr PictureId kListFace = 6052;
    static constexpr PictureId kCancelFace = 6051;
    static constexpr PictureId kPlateLeft = 6054;
    static constexpr PictureId kPlateMiddle = 6055;
    static constexpr PictureId kPlateRight = 6056;
    static constexpr DWORD kBarFlag = 2; // the bar's visual objects
    static constexpr DWORD kRefreshInterval = 16;

    // The owner view is the main map the dialog works on (may be null: no
    // panel to put aside, no map to pump).
    COrderUnitDlg(
        OrderDialogLayout* layout, DWORD unused, int commandIndex, int defaultExplanation, CMainmapView* owner);
    ~COrderUnitDlg() override;

    // 一覽 runs OnListButton, 中止 cancels; the rest as every order dialog.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The kit's controls without the order dialog's frame, then the bar and
    // its two buttons, the main panel put aside, the 16 ms refresh.
    int CreateControls() override;
    CDIB* GetControlPicture(int id) override;
    // The main map's frames while the dialog runs.
    void Refresh() override;
    void OnDestroy() override;
    // Presses, moves and releases go on to the main map after the dialog's
    // own handling; a release marks whether it was the dialog's own click.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // 一覽 and 中止 off screen until the opening places them, then the line.
    void CreateStandardControls() override;

    // What 一覽 does: nothing here.
    virtual void OnListButton() { }

    // The title plate at the dialog's upper left corner: its parts around a
    // box of 24 pixels a double-byte character.
    void SetTitlePlate(LPCSTR text);
    // For dialogs without a list: the bar moves right, 一覽 goes, 中止 moves over.
    void HideListButton();
    // The message as a plain hint on the explanation line.
    void SetHint(int message);
    // Whether the last release fell on the main panel or its overview map,
    // on 一覽 or 中止, or under one of the map's edge cursors: not a pick.
    BOOL IsClickConsumed() const { return m_clickConsumed; }

    const CVornPartsPlateText& GetTitlePlate() const { return m_titlePlate; }
    const CVornText& GetTitleText() const { return m_titleText; }
    CMainmapView* GetOwnerView() const { return m_owner; }

protected:
    CMainmapView* m_owner;
    CVornTextBtn m_listButton;
    CVornTextBtn m_unitCancel;
    DialogControlEx m_buttonEntries[2] {};
    CVornPartsPlateText m_titlePlate;
    CVornText m_titleText;
    BOOL m_panelState = TRUE;
    BOOL m_panelPutAside = FALSE;
    BOOL m_titleShown = FALSE;
    BOOL m_clickConsumed = FALSE;

private:
    BOOL IsReleaseConsumed(POINT point);
};
