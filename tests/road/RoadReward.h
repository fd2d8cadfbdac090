// 褒獎 as the player gives it by clicks in one command phase: a click on his
// ruler's city opens the command menu, 任免 and 褒獎 open the reward dialog,
// 對象武將 opens the person list, whose first two rows are taken, and 執行
// gives the order. The rewarded officers' loyalty is noted when they were
// chosen and when the execution phase after the order has run.
#pragma once

#include <string>
#include <vector>

#include "tests/road/RoadRun.h"

class CCommandMenuDlg;
class CForceData;
class CHeadlessBackend;
class CMainmapView;
class CVornDlg;

// What the player's commands by clicks share: the click on the ruler's
// city that opens the command menu, the menu's group and command, and a
// click made once (again only when its dialog is still open long after).
class CRoadCommandClicks {
public:
    CRoadCommandClicks(CHeadlessBackend& backend, std::vector<std::string>& dialogs)
        : m_backend(backend)
        , m_dialogs(dialogs)
    {
    }

    // Clicks the force's ruler's city where the view shows it; false when no
    // point of the view shows it.
    bool Start(CMainmapView& view, CForceData* force);
    bool IsStarted() const { return m_started; }

protected:
    // The command menu's group of the command, then the command; false when
    // the menu does not offer it.
    bool ChooseCommand(CCommandMenuDlg& menu, int commandId);
    // Clicks the control unless the same click on the same dialog was made
    // a moment ago (its answer may still be on its way).
    void Click(void* dialog, CVornDlg& window, int id);

    CHeadlessBackend& m_backend;
    std::vector<std::string>& m_dialogs;
    bool m_started = false;
    void* m_lastDialog = nullptr;
    int m_lastId = 0;
    int m_waits = 0;
};

class CRoadRewardClicks : public CRoadCommandClicks {
public:
    using CRoadCommandClicks::CRoadCommandClicks;

    // At every wait of a modal loop: answers the command menu, the reward
    // dialog and its person list; true when the active dialog was one of them.
    bool Poll();
    // 執行 was clicked on the reward dialog.
    bool IsGiven() const { return m_given; }
    // Once, after the execution phase that followed the order.
    void NoteLoyaltyAfter();
    const std::vector<RoadReward>& GetRewards() const { return m_rewards; }

private:
    bool m_given = false;
    bool m_notedAfter = false;
    bool m_listAnswered = false;
    std::vector<RoadReward> m_rewards;
};
