// The base of the order dialogs that pick a place or an object on the main
// map: an order dialog shrunk to a bar in the lower right corner (一覽 and
// 中止), a title plate in the upper left corner and the explanation line,
// while the rest of the screen stays the live main map. The derived dialogs
// decide what a pick means.
#pragma once

#include "orders/base/OrderDlg.h"
#include "ui/dialog/PlateText.h"

class CMainmapView;
class CGameData;
class CGameDataList;
class CMapObjectData;
class CSquareData;

// The map square at the object's square position; null for an invalid object.
CSquareData* GetObjectSquare(CMapObjectData* object);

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
    // Every kind of map object the map collects under a point.
    static constexpr int kEveryMapObject = 0x3F;
    // A square's structure (walls, works): flag bits 1..8.
    static constexpr WORD kStructureBits = 0x1FE;

    // The owner view is the main map the dialog works on (may be null: no
    // panel to put aside, no map to pump).
    COrderUnitDlg(
        OrderDialogLayout* layout, DWORD unused, int commandIndex, int defaultExplanation, CMainmapView* owner);
    ~COrderUnitDlg() override;

    // 一覽 runs OnListButton, 中止 cancels; the rest as every order dialog.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The dialog's run; the layers it drew on the map go when it ends with a pick.
    int DoModal() override;
    // The pick is dropped and the layers go before the dialog cancels.
    void OnCancel() override;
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
    // The actor's route through the relay square to the target square (the
    // facility on the target square closed to both searches), with the relay
    // flag on the relay square; a relay square with a structure changes nothing.
    void ShowRouteViaRelay(CMapObjectData* actor, CSquareData* relay, CSquareData* target);
    // Whether the last release fell on the main panel or its overview map,
    // on 一覽 or 中止, or under one of the map's edge cursors: not a pick.
    BOOL IsClickConsumed() const { return m_clickConsumed; }

    const CVornPartsPlateText& GetTitlePlate() const { return m_titlePlate; }
    const CVornText& GetTitleText() const { return m_titleText; }
    LPCSTR GetTitlePlateText() const { return m_titlePlateText; }
    CMainmapView* GetOwnerView() const { return m_owner; }

protected:
    // A city or a facility (not a unit).
    static bool IsCityOrFacility(const CGameData* object);
    // Whether the derived dialog holds a pick, and dropping it.
    virtual bool HasPick() const { return false; }
    virtual void DropPick() { }
    // A release on the map that was not the dialog's own click: what the
    // derived dialog's pick means (the point in the map view's coordinates).
    virtual void OnMapClick(POINT) { }
    // The candidates the map collects under the point, offered in the menu
    // when there are several: the chosen one, or null.
    CMapObjectData* ChooseCandidateAt(POINT point, const CGameDataList& candidates);
    // The actor's route straight to the square, on the cleared route layer.
    void ShowRouteTo(CMapObjectData* actor, CSquareData* target);
    // Every layer a picking dialog draws on the map goes: square marks, the
    // hovered region, the route, the relay flag, the pointer's and the
    // target's pictures and the candidates' marks.
    void ClearMapLayers();

    CMainmapView* m_owner;
    CVornTextBtn m_listButton;
    CVornTextBtn m_unitCancel;
    DialogControlEx m_buttonEntries[2] {};
    CVornPartsPlateText m_titlePlate;
    CVornText m_titleText;
    CString m_titlePlateText;
    BOOL m_panelState = TRUE;
    BOOL m_panelPutAside = FALSE;
    BOOL m_titleShown = FALSE;
    BOOL m_clickConsumed = FALSE;

private:
    BOOL IsReleaseConsumed(POINT point);
};
