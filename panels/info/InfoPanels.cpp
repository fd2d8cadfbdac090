/*
 * Maps a panel kind to its dialog class, runs that dialog modally and hands back what the dialog
 * holds once it has closed. One template serves the seven classes, since each is built from a
 * record and a list and inherits the same getters. No state is kept between calls.
 */
#include "panels/info/InfoPanels.h"

#include "panels/info/ChiikiBuildingInfoDlg.h"
#include "panels/info/CityInfoDlg.h"
#include "panels/info/CorpsInfoDlg.h"
#include "panels/info/ForceInfoDlg.h"
#include "panels/info/ItemInfoDlg.h"
#include "panels/info/PersonInfoDlg.h"
#include "panels/info/UnitInfoDlg.h"
#include "world/lists/PersonList.h"
#include "world/records/PersonData.h"

namespace {

template <class Panel> InfoPanelResult RunPanel(CGameData* first, const CGameDataList* list)
{
    Panel panel(first, list);
    InfoPanelResult result;
    // DoModal comes first: the button and the last record are settled only when the panel closes,
    // and both must be read before the local panel is destroyed.
    result.modalResult = static_cast<int>(panel.DoModal());
    result.button = panel.GetClosingButton();
    result.lastRecord = panel.GetLastRecord();
    return result;
}

} // namespace

InfoPanelResult ShowInfoPanel(InfoPanelKind kind, CGameData* first, const CGameDataList* list)
{
    switch (kind) {
    case InfoPanelKind::Facility:
        return RunPanel<CChiikiBuildingInfoDlg>(first, list);
    case InfoPanelKind::City:
        return RunPanel<CCityInfoDlg>(first, list);
    case InfoPanelKind::Corps:
        return RunPanel<CCorpsInfoDlg>(first, list);
    case InfoPanelKind::Force:
        return RunPanel<CForceInfoDlg>(first, list);
    case InfoPanelKind::Item:
        return RunPanel<CItemInfoDlg>(first, list);
    case InfoPanelKind::Person:
        return RunPanel<CPersonInfoDlg>(first, list);
    case InfoPanelKind::Unit:
        return RunPanel<CUnitInfoDlg>(first, list);
    }
    // A value outside the enumeration opens nothing and yields the defaults: 2, -1 and null.
    return {};
}

void ShowPersonPanel(CPersonData* person)
{
    // The list may live on the stack because the call below returns only after the panel has
    // closed.
    CPersonList one;
    one.Add(person);
    ShowInfoPanel(InfoPanelKind::Person, person, &one);
}
