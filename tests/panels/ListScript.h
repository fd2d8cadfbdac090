// A script for the list dialogs that callers open inside their own code
// (the choose functions): at each sleep of a list dialog's modal loop the
// next step runs on it.
#pragma once

#include <functional>
#include <vector>

#include "panels/list/VornListDlg.h"
#include "tests/ui/DialogKitFixture.h"

// Runs one step on the active list dialog at each sleep of its modal loop
// and counts the list dialogs that opened.
class CListScript {
public:
    using Step = std::function<void(CVornListDlg&)>;
    CListScript()
    {
        m_clock.onSleep = [this](ULONGLONG) { Next(); };
    }
    void Add(Step step) { m_steps.push_back(std::move(step)); }
    static void Command(CVornListDlg& d, int id) { ::SendMessage(d.m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    int opened = 0;

private:
    void Next()
    {
        auto* d = DynamicDowncast<CVornListDlg>(CWnd::FromHandle(::GetActiveWindow()));
        if (!d || !(d->GetModalFlags() & CDialog::kContinueModal))
            return;
        if (d != m_last) {
            m_last = d;
            ++opened;
        }
        if (m_next < m_steps.size())
            m_steps[m_next++](*d);
        else if (++m_idle > 500)
            d->EndModalLoop(99); // a script that did not end the dialog ends the test instead
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_idle = 0;
    CVornListDlg* m_last = nullptr;
    CHookedClock m_clock;
    CScopedClock m_scoped {&m_clock};
};
