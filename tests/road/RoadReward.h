// 褒獎 as the player gives it by clicks in one command phase: a click on his
// ruler's city opens the command menu, 任免 and 褒獎 open the reward dialog,
// 對象武將 opens the person list, whose first two rows are taken, and 執行
// gives the order. The rewarded officers' loyalty is noted when they were
// chosen and when the execution phase after the order has run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/road/RoadRun.h"

class CCommandMenuDlg;
class CForceData;
class CHeadlessBackend;
class CMainmapView;

// Clicks the force's ruler's city where the view shows it alone and notes
// the click; false when no point of the view shows it.
bool ClickRulersCity(
    CHeadlessBackend& backend, CMainmapView& view, CForceData* force, std::vector<std::string>& dialogs);
// On the command menu, the item that holds the command, or the command once
// its item is open (through the click given); false when the menu has none.
bool ClickMenuCommand(CCommandMenuDlg& menu, int commandId, const std::function<void(int id)>& click);

class CVornDlg;

// What the road's command givers share: the screen they click, the lines
// they write down, whether they started and gave their order, and a click
// that is not repeated on the same dialog while its answer may be on its way.
class CRoadClicks {
public:
    CRoadClicks(CHeadlessBackend& backend, std::vector<std::string>& dialogs)
        : m_backend(backend)
        , m_dialogs(dialogs)
    {
    }
    // Clicks the force's ruler's city where the view shows it; false when no
    // point of the view shows it.
    bool Start(CMainmapView& view, CForceData* force);
    bool IsStarted() const { return m_started; }
    // 執行 was clicked on the order's dialog.
    bool IsGiven() const { return m_given; }

protected:
    // Clicks the control unless the same click on the same dialog was made
    // a moment ago.
    void Click(CVornDlg& window, int id);
    const CVornDlg* GetLastClicked() const { return m_lastDialog; }

    CHeadlessBackend& m_backend;
    std::vector<std::string>& m_dialogs;
    bool m_started = false;
    bool m_given = false;

private:
    const CVornDlg* m_lastDialog = nullptr;
    int m_lastId = 0;
    int m_waits = 0;
};

class CRoadRewardClicks : public CRoadClicks {
public:
    using CRoadClicks::CRoadClicks;

    // At every wait of a modal loop: answers the command menu, the reward
    // dialog and its person list; true when the active dialog was one of them.
    bool Poll();
    // Once, after the execution phase that followed the order.
    void NoteLoyaltyAfter();
    const std::vector<RoadReward>& GetRewards() const { return m_rewards; }

private:
    bool m_notedAfter = false;
    bool m_listAnswered = false;
    std::vector<RoadReward> m_rewards;
};
