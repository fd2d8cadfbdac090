// What the orders the player gives by clicks in one command phase share: a
// click on his ruler's city where the view shows it opens the command menu,
// whose group and entry of the command are clicked; a click on a dialog is
// not made again while its answer may still be on its way.
#pragma once

#include <string>
#include <vector>

class CChiikiBuildingData;
class CCommandMenuDlg;
class CForceData;
class CHeadlessBackend;
class CMainmapView;
class CVornDlg;
class CVornListDlg;
struct ListPage;

class CRoadOrderClicks {
public:
    CRoadOrderClicks(CHeadlessBackend& backend, std::vector<std::string>& dialogs)
        : m_backend(backend)
        , m_dialogs(dialogs)
    {
    }
    virtual ~CRoadOrderClicks() = default;

    // Clicks the force's ruler's city where the view shows it; false when no
    // point of the view shows it.
    virtual bool Start(CMainmapView& view, CForceData* force);
    // At every wait of a modal loop: answers the order's dialogs; true when
    // the active dialog was one of them.
    virtual bool Poll() = 0;
    bool IsStarted() const { return m_started; }
    // The order's last dialog was confirmed.
    bool IsGiven() const { return m_given; }

protected:
    // Clicks the facility where the view shows it alone; false when no point
    // of the view shows it.
    bool StartAt(CMainmapView& view, CChiikiBuildingData* city);
    // On the command menu: the group that holds the command's entry, then
    // the entry; false when the menu has no such entry.
    bool ClickMenuCommand(CCommandMenuDlg& menu, int commandId);
    // A person list of the page while it runs: its first two rows taken
    // (once, and noted), then its 決定; false for any other list.
    bool TakeFirstTwoRows(CVornListDlg& list, const ListPage& page);
    // Whether the click (a control id, or any key of the caller's) on the
    // dialog is due: not the same one made on the same dialog a moment ago.
    bool IsDue(const void* dialog, int key);
    // How often the last due click was made again on the same dialog.
    int GetRepeats() const { return m_repeats; }
    // The control clicked when due.
    void Click(CVornDlg& window, int id);
    // A left click at a screen point.
    void ClickAt(int x, int y);

    CHeadlessBackend& m_backend;
    std::vector<std::string>& m_dialogs;
    CChiikiBuildingData* m_city = nullptr; // the city clicked
    bool m_started = false;
    bool m_given = false;
    bool m_listAnswered = false; // a list of the order's page was answered

private:
    const void* m_listNoted = nullptr;
    const void* m_lastDialog = nullptr;
    int m_lastKey = 0;
    int m_waits = 0;
    int m_repeats = 0;
};
