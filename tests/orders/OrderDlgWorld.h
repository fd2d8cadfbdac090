// The command fixture world with the dialog kit's windows and a screen of
// 1024 x 768 at 16 bits, for the order dialogs of the officer commands, and
// the player's two gestures on a dialog: a press of a control and the
// pointer resting on one.
#pragma once

#include <functional>
#include <initializer_list>
#include <list>
#include <vector>

#include "orders/base/OrderDlg.h"
#include "tests/panels/ListScript.h"
#include "tests/support/CommandFixtureWorld.h"
#include "tests/ui/KitWindows.h"
#include "world/lists/PersonList.h"
#include "world/records/OrderRecord.h"

class OrderDlgWorld : public CommandFixtureWorld {
protected:
    void SetUp() override
    {
        CommandFixtureWorld::SetUp();
        windows.Start();
        SetScreenRect({0, 0, 1024, 768});
        SetScreenColourDepth(16);
        ASSERT_TRUE(CreateScreenBuffers());
        player->SetFunds(10000);
    }
    void TearDown() override
    {
        windows.Stop();
        CommandFixtureWorld::TearDown();
    }

    // Moves the pointer over a control and answers the explanation shown.
    static int HoverExplanation(COrderDlg& dialog, int id)
    {
        RECT r {};
        if (CVisualObject* o = dialog.GetControlObject(id))
            o->GetRect(&r);
        ::SendMessage(dialog.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        return dialog.GetShownExplanation();
    }
    static void Press(CWnd& dialog, int id) { ::SendMessage(dialog.m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    // Runs a scripted dialog modally: each pass of its loop runs the next
    // action, then 執行 (confirm) or 中止 ends it; answers the end code.
    template <class Dialog>
    static int RunThenClose(Dialog& dialog, std::vector<std::function<void()>> passes, bool confirm = false)
    {
        passes.push_back([&] { Press(dialog, confirm ? kOrderExecuteId : kOrderCancelId); });
        dialog.script = [&](int pass) {
            if (pass >= 1 && pass <= static_cast<int>(passes.size()))
                passes[static_cast<size_t>(pass - 1)]();
        };
        dialog.limit = 200;
        return dialog.DoModal();
    }
    // Presses a choice button of a preview-counting dialog (its list, when
    // one opens, is cancelled): the preview is drawn again after it, and a
    // list opened only when one was expected.
    template <class Dialog> static void ExpectPressRefreshesPreview(Dialog& dialog, CListScript& script, int button,
        bool listOpens)
    {
        int before = -1;
        int after = -1;
        const int opened = script.opened;
        RunThenClose(dialog,
            {[&] {
                 if (listOpens)
                     script.Add([](CVornListDlg& d) { CListScript::Command(d, CVornListDlg::kCancelButton); });
                 before = dialog.previews;
                 Press(dialog, button);
             },
                [&] { after = dialog.previews; }});
        EXPECT_EQ(script.opened - opened, listOpens ? 1 : 0);
        EXPECT_GT(after, before);
    }
    // Presses 執行 and, when the dialog stays open, 中止: answers the end code
    // and whether 執行 left it open.
    template <class Dialog> static int AcceptThenCancel(Dialog& dialog, bool& openAfter)
    {
        return RunThenClose(dialog, {[&] { Press(dialog, kOrderExecuteId); },
                                        [&] {
                                            openAfter = !dialog.IsClosing();
                                            Press(dialog, kOrderCancelId);
                                        }});
    }
    // The player's field unit attacks the enemy's city, or only moves.
    void SetFieldUnitAttacking(bool attacking)
    {
        if (attacking)
            fieldUnit->SetOrderRecord(CKougekiOrderRecord(enemyCity));
        else
            fieldUnit->SetOrderCode(22, TRUE);
    }
    // The record's place in the list; -1 when it is not there.
    static int IndexIn(const CGameDataList& list, const CGameData* record)
    {
        int i = 0;
        for (CGameDataList::Position pos = list.GetHeadPosition(); pos; ++i)
            if (CGameDataList::GetNext(pos) == record)
                return i;
        return -1;
    }
    // Person lists that live as long as the test.
    CPersonList& ListOf(std::initializer_list<CPersonData*> persons)
    {
        CPersonList& list = m_personLists.emplace_back();
        for (CPersonData* p : persons)
            list.Add(p);
        return list;
    }

    CKitWindows windows;
    std::list<CPersonList> m_personLists;
};

// Counts the previews the dialog draws.
template <class Dialog> class PreviewCounted : public Dialog {
public:
    using Dialog::Dialog;
    void UpdatePreview(bool redraw) override
    {
        ++previews;
        Dialog::UpdatePreview(redraw);
    }
    int previews = 0;
};
