// The list dialogs and number pads that an order dialog opens modally,
// answered by script from the modal loop's sleeps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "panels/list/VornListDlg.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"
#include "tests/ui/DialogKitFixture.h"
#include "ui/dialog/CalcDlg.h"

inline void Send(CWnd& window, int id)
{
    ::SendMessage(window.m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

// Each dialog answered by the next step of its kind at the first sleep of
// its modal loop.
class ModalAnswers {
public:
    using ListStep = std::function<void(CVornListDlg&)>;
    using PadStep = std::function<void(CCalcDlg&)>;

    ModalAnswers()
    {
        m_clock.onSleep = [this](ULONGLONG) { Next(); };
    }
    void List(ListStep step) { m_lists.push_back(std::move(step)); }
    void Pad(PadStep step) { m_pads.push_back(std::move(step)); }
    // Selects the rows (by a click each) and confirms.
    void Rows(std::vector<int> rows)
    {
        List([rows](CVornListDlg& d) {
            for (int row : rows) {
                d.ToggleRow(row);
                d.UpdateRowStates();
            }
            Send(d, CVornListDlg::kOkButton);
        });
    }
    // Types the amount and confirms.
    void Amount(int amount)
    {
        Pad([amount](CCalcDlg& pad) {
            Send(pad, CCalcDlg::kClear);
            for (char digit : std::to_string(amount))
                Send(pad, CCalcDlg::kDigit0 + (digit - '0'));
            Send(pad, CCalcDlg::kOK);
        });
    }

private:
    void Next()
    {
        CWnd* active = CWnd::FromHandle(::GetActiveWindow());
        auto* list = DynamicDowncast<CVornListDlg>(active);
        auto* pad = DynamicDowncast<CCalcDlg>(active);
        CVornDlg* open = list ? static_cast<CVornDlg*>(list) : pad;
        if (!open || !(open->GetModalFlags() & CDialog::kContinueModal)) {
            m_answered = nullptr;
            return;
        }
        if (open == m_answered) {
            if (++m_idle > 500)
                open->EndModalLoop(99); // a step that did not end its dialog ends the test instead
            return;
        }
        m_answered = open;
        m_idle = 0;
        if (list && m_nextList < m_lists.size())
            m_lists[m_nextList++](*list);
        else if (pad && m_nextPad < m_pads.size())
            m_pads[m_nextPad++](*pad);
    }

    std::vector<ListStep> m_lists;
    std::vector<PadStep> m_pads;
    size_t m_nextList = 0;
    size_t m_nextPad = 0;
    const CVornDlg* m_answered = nullptr;
    int m_idle = 0;
    CHookedClock m_clock;
    CScopedClock m_scoped {&m_clock};
};
