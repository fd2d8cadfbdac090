// The game's document: it owns the root of the task tree, steps it from the
// idle pass, lets the views post clicks and commands into it, and asks
// before the program closes.
#pragma once

#include "framework/view/GameDoc.h"
#include "world/store/WorldStore.h"

class CGameFlowTask;

class CVornDoc : public CGameDoc {
    DECLARE_DYNCREATE(CVornDoc)
public:
    // Notifications of the views: a left click (main map and title view) and
    // a right click (main map view), with the point packed y << 16 | x.
    static constexpr UINT kNotifyLeftClick = 2001;
    static constexpr UINT kNotifyRightClick = 2003;
    // The close questions: during an ordinary game with changes, and otherwise.
    static constexpr DWORD kQuitWithChangesMessage = 8031;
    static constexpr DWORD kQuitMessage = 8032;

    CVornDoc();
    ~CVornDoc() override;

    BOOL OnNewDocument() override;
    // Refused without a question while closing is not allowed; else asks
    // (8031 or 8032), and on yes keeps the window position and shows the
    // maker logo to its end. No game is saved.
    BOOL ConfirmClose() override;

    // One scheduler step of the task tree; the count is not used.
    void StepTasks(LONG idleCount);
    // Calls the deepest task's notification handler; answers 1.
    int NotifyTask(UINT code, DWORD point, UINT flags);
    // Calls the deepest task's command handler and answers its result.
    int SendTaskCommand(UINT code);

    CGameFlowTask* GetRootTask() const { return m_pRootTask; }

private:
    CGameFlowTask* m_pRootTask;
    WorldStoreHandle m_worldStore;
};
