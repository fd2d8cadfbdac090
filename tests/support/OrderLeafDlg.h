// A small person-command dialog for the tests of the order dialogs: one
// choice button, one toggle, one pad request, and counters of its hooks
// (each preview with the update lock and dirty state it ran under, each tick).
#pragma once

#include <vector>

#include "orders/base/OrderPersonDlg.h"
#include "ui/dialog/OrderDlgControls.h"

class COrderLeafDlg : public COrderPersonDlg {
public:
    static constexpr int kChoice = 1000;
    static constexpr int kAskAmount = 1001;
    static constexpr int kToggle = 1002;
    // A dialog number that has a help topic.
    static constexpr DWORD kDialogNumber = 470;
    static constexpr int kHelpTopic = 2;
    static constexpr RECT kRect {312, 220, 712, 500};

    struct Preview {
        bool redraw;
        int lockCount;
        int dirtyCount;
    };

    explicit COrderLeafDlg(int commandIndex = 0, int defaultExplanation = 0)
        : COrderPersonDlg(&Layout(), 0, commandIndex, defaultExplanation)
    {
    }
    // Its choice button is a member: the window goes first.
    ~COrderLeafDlg() override
    {
        if (m_hWnd)
            DestroyWindow();
        m_objectList.RemoveAll(TRUE);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        PreviewRefresher refresh(this);
        switch (static_cast<int>(LOWORD(wParam))) {
        case kChoice:
            ++choices;
            return TRUE;
        case kAskAmount:
            AskNumber(request, amount);
            return TRUE;
        default:
            return COrderDlg::OnCommand(wParam, lParam);
        }
    }
    CDIB* GetControlPicture(int id) override
    {
        if (id == kChoice)
            return &m_choice;
        return id == kToggle ? &m_toggle : COrderDlg::GetControlPicture(id);
    }
    void UpdatePreview(bool redraw) override { previews.push_back({redraw, m_nLockCount, m_nDirtyCount}); }
    void OnTick() override { ++ticks; }

    CVornTextPartsBtn& ExecuteButton() { return m_execute; }
    CVornTextPartsBtn& CancelButton() { return m_cancel; }
    CVornText& Title() { return m_title; }

    NumberRequest request;
    int amount = 0;
    int choices = 0;
    int ticks = 0;
    std::vector<Preview> previews;

private:
    static OrderDialogLayout& Layout()
    {
        static DialogControl controls[] = {
            MakeGameControl(kKindPartsButton, kCtlPushButton | kOrderControlFlag, kChoice, 16, 16, 160, 40, "選擇"),
            MakeGameControl(kKindOrderToggleButton, kCtlPushButton | kOrderControlFlag, kToggle, 16, 80, 80, 32),
        };
        static OrderDialogLayout layout {kDialogNumber, "COrderLeafDlg", 0x80000000, 0, 0, 2, controls, kRect};
        return layout;
    }

public:
    CVornTextPartsBtn m_choice;
    COrderDlgToggleButton m_toggle;
};
