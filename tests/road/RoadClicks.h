// What the orders the player gives by clicks in one command phase share: a
// click on his ruler's city where the view shows it opens the command menu,
// whose group and entry of the command are clicked; a click on a dialog is
// not made again while its answer may still be on its way.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/Types.h"

class CChiikiBuildingData;
class CCommandMenuDlg;
class CDialog;
class CGameData;
class CGameDataList;
class CForceData;
class CHeadlessBackend;
class CMainmapView;
class CMenuDlg;
class COrderUnitDlg;
class CVornDlg;
class CVornListDlg;
class CWnd;
struct ListPage;

class CRoadOrderClicks {
public:
    CRoadOrderClicks(CHeadlessBackend& backend, std::vector<std::string>& dialogs)
        : m_backend(backend)
        , m_dialogs(dialogs)
    {
    }
    virtual ~CRoadOrderClicks() = default;

    // Clicks the order's facility (ActingFacility) where the view shows it,
    // the view first scrolled to it when it shows it nowhere; false when no
    // point of the view shows it even then.
    virtual bool Start(CMainmapView& view, CForceData* force);
    // At every wait of a modal loop: answers the order's dialogs; true when
    // the active dialog was one of them.
    virtual bool Poll() = 0;
    bool IsStarted() const { return m_started; }
    // The run gives the order up: its dialogs are no longer answered.
    void Abandon() { m_abandoned = true; }
    bool IsAbandoned() const { return m_abandoned; }
    // Back to the state before Start, so that the order may be given in a
    // later turn.
    virtual void Reset();
    // Whether a click at the view point offers the command menu the object
    // alone, so that no menu asks which object was meant.
    static bool OffersOnly(CMainmapView& view, POINT point, const void* object);
    // The order's last dialog was confirmed.
    bool IsGiven() const { return m_given; }
    // What went wrong on the way; empty when nothing did.
    const std::string& GetProblem() const { return m_problem; }

protected:
    // The facility whose command menu the order opens: the ruler's city.
    virtual CChiikiBuildingData* ActingFacility(CForceData* force);
    // A point of the view where a click on the map picks the object alone,
    // searched where the panels leave the map free; false none.
    static bool FindAlone(CMainmapView& view, const void* object, POINT& at);
    // Whether a click at the view point reaches the map pick's map: away
    // from the screen's edges, the panel's pictures and the pick's buttons.
    static bool IsMapClickTaken(COrderUnitDlg& pick, POINT point);
    // A point of the view where a click picks the object among others, and
    // its row in the menu that then asks which; false none.
    static bool FindAmongOthers(CMainmapView& view, const void* object, POINT& at, int& row);
    // An order's dialogs at a wait of a modal loop, while the order is
    // started and not yet given: the command menu's entry of the command;
    // a person list to the list's answer; any other active window to the
    // order's own stages. True when one of them answered.
    bool PollOrder(int commandId, const std::function<bool(CVornListDlg&)>& answerList,
        const std::function<bool(CWnd*)>& answerStages);
    // The active window when it is a dialog of the kind: answered while it
    // is open; true for such a dialog, open or closing.
    template <class Dialog, class Answer> static bool AnswerOpen(CWnd* active, Answer&& answer)
    {
        auto* dialog = DynamicDowncast<Dialog>(active);
        if (!dialog)
            return false;
        if (IsOpen(*dialog))
            answer(*dialog);
        return true;
    }
    // On the command menu: the group that holds the command's entry, then
    // the entry. When the menu has no such entry, or shows it disabled, the
    // order fails and the menu is closed.
    bool ClickMenuCommand(CCommandMenuDlg& menu, int commandId);
    void CloseMenu(CMenuDlg& menu);
    // The policy dialog while it is open: its 執行 when nothing went wrong on
    // the way and 執行 is enabled, the line written down and the order given
    // (`given` set); else its 中止, and a refusal noted as the problem.
    void AnswerPolicy(CVornDlg& policy, const std::string& line, bool& given);
    // Notes the first thing that went wrong; the order's dialogs are then
    // cancelled one by one.
    void Fail(const std::string& problem);
    static bool IsOpen(CDialog& dialog);
    static std::vector<int> PersonIndices(const CGameDataList& persons);
    static std::string SquareText(POINT at);
    // A person list of the page while it runs: its first two rows taken
    // (once, and noted), then its 決定; false for any other list.
    bool TakeFirstTwoRows(CVornListDlg& list, const ListPage& page) { return TakeTwoRows(list, page, nullptr); }
    // The same with the first two rows of the first screen whose record
    // passes the test (one when one passes); the first two when none does.
    bool TakeTwoRows(CVornListDlg& list, const ListPage& page, const std::function<bool(CGameData*)>& preferred);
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
    bool m_abandoned = false;
    // The row of the clicked facility in the menu that asks which object
    // the first click meant, when the click picked others as well; -1 none.
    int m_startChooserRow = -1;
    std::string m_problem;

private:
    const void* m_listNoted = nullptr;
    const void* m_lastDialog = nullptr;
    int m_lastKey = 0;
    int m_waits = 0;
    int m_repeats = 0;
};
