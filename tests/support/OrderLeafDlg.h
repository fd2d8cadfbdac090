// A small order dialog for the tests of the order dialogs: one choice
// button, one pad request, and counters of its hooks (each preview with the
// update lock and dirty state it ran under, each tick).
#pragma once

#include <vector>

#include "orders/base/OrderDlg.h"

class COrderLeafDlg : public COrderDlg {
public:
    static constexpr int kChoice = 1000;
    static constexpr int kAskAmount = 1001;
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
        : COrderDlg(&Layout(), 0, commandIndex, defaultExplanation)
    {
        CreateStandardControls();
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
    CDIB* GetControlPicture(int id) override { return id == kChoice ? &m_choice : COrderDlg::GetControlPicture(id); }
    int CreateControls() override
    {
        COrderDlg::CreateControls();
        SetupChoices();
        UpdatePreview(false);
        return 1;
    }
    void UpdatePreview(bool redraw) override { previews.push_back({redraw, m_nLockCount, m_nDirtyCount}); }
    void OnTick() override { ++ticks; }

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
        };
        static OrderDialogLayout layout {kDialogNumber, "COrderLeafDlg", 0x80000000, 0, 0, 1, controls, kRect};
        return layout;
    }

    CVornTextPartsBtn m_choice;
};
