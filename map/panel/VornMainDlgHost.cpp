// The main panel made by the main map view: the panel drives the view that
// holds it through a link of its own, which lives and dies with the panel.
#include "framework/view/GameDoc.h"
#include "map/view/MainmapView.h"
#include "map/view/PanelMapView.h"
#include "map/panel/VornMainDlg.h"

namespace {

// The main map view as its panel drives it. The hold of the animation queue
// is the view's hold flag, read by its tick.
class CMainmapPanelView : public IPanelMapView {
public:
    explicit CMainmapPanelView(CMainmapView& view)
        : m_view(view)
    {
    }
    HWND GetViewWindow() override { return m_view.m_hWnd; }
    RECT GetViewRect() override { return m_view.GetViewRect(); }
    BOOL CenterOnPoint(POINT point, BOOL remember, BOOL refresh) override
    {
        return m_view.CenterOnPoint(point, remember, refresh);
    }
    BOOL CenterOnSquare(CSquarePos square, BOOL remember, BOOL refresh) override
    {
        return m_view.CenterOnSquare(square, remember, refresh);
    }
    CSquareData* GetSquareAtViewPoint(POINT point) override { return m_view.GetSquareAtViewPoint(point); }
    void ResetCursor() override { m_view.ResetCursor(); }
    int GetBordersHidden() override { return m_view.IsBordersHidden(); }
    void SetBordersHidden(BOOL hidden) override { m_view.SetBordersHidden(hidden); }
    void SetHighlighted(CVornMapData* record) override { m_view.SetHighlighted(record); }
    void SetQueueHold(BOOL hold) override { CVornMapView::SetHoldFlag(hold); }
    BOOL IsQueueHeld() override { return CVornMapView::GetHoldFlag(); }

private:
    CMainmapView& m_view;
};

// The panel with its link. The link is a member: the panel's window goes
// before the link does.
class CHostedMainPanel final : public CVornMainDlg {
public:
    explicit CHostedMainPanel(CMainmapView& view)
        : CVornMainDlg(&m_link)
        , m_link(view)
    {
    }
    ~CHostedMainPanel() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

private:
    CMainmapPanelView m_link;
};

// The panel over the view; null when its window cannot be made.
IMainmapPanel* MakeMainPanel(CMainmapView& view)
{
    auto* panel = new CHostedMainPanel(view);
    if (!panel->CreatePanel(view.m_hWnd, DynamicDowncast<CGameDoc>(view.GetDocument()))) {
        delete panel;
        return nullptr;
    }
    return panel;
}

} // namespace

void InstallMainPanel()
{
    SetMainmapPanelMaker(MakeMainPanel);
}
