// The treatment dialogs that the game puts to the player: their end codes,
// the officer they show, that only an answer ends them, and the captive's
// fate asked through the installed answer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "orders/answer/OrderShoguuDlg.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/ui/CommonDialogFixture.h"
#include "tests/ui/DialogKitFixture.h"
#include "world/records/GameProgress.h"

namespace {

// Opens the treatment dialogs modally and checks how they end and what they report. DoModal does
// not return until the dialog is answered, so input has to come from inside its loop: through the
// dialog's script in the first two tests, and through the clock's sleep hook where the game itself
// opens the dialog. The last test installs the dialogs as the game's answer and withdraws them at
// its end, since that setting is not tied to the fixture.
class ShoguuDlgTest : public OrderDlgWorld {
protected:
    // Opens the dialog modally: Escape, a right-click and × on the first
    // pass, the answer on the second; whether it stayed open in between.
    template <class Dialog> int Answer(Dialog& dialog, int button, bool& stayedOpen)
    {
        dialog.script = [&](int pass) {
            if (pass == 1) {
                ::SendMessage(dialog.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
                ::SendMessage(dialog.m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
                ::SendMessage(dialog.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
                Press(dialog, kOrderCloseId);
            } else if (pass == 2) {
                // Checked one pass later, when the attempts to close have been handled; a dialog
                // that had accepted one of them would be closing by now.
                stayedOpen = dialog.IsInModalLoop() && !dialog.IsClosing();
                Press(dialog, button);
            }
        };
        dialog.limit = 50;
        return dialog.DoModal();
    }
};

} // namespace

TEST_F(ShoguuDlgTest, EachAnswerEndsWithItsCodeAndNothingElseEndsTheDialog)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<COrderShoguuDlg>()> make;
        int button;
        int code;
    };
    // Builds a factory for one dialog class. The null pointer passed in only carries the type and
    // is never followed.
    const auto make = [&](auto* tag) {
        using Dialog = std::remove_pointer_t<decltype(tag)>;
        return [&] { return std::unique_ptr<COrderShoguuDlg>(new Scripted<Dialog>(officer)); };
    };
    const Case cases[] = {
        {"captive 解放", make(static_cast<COrderHoryoShoguuDlg*>(nullptr)), kOrderExecuteId, 0},
        {"captive 處斬", make(static_cast<COrderHoryoShoguuDlg*>(nullptr)), kOrderCancelId, 1},
        {"service 允諾", make(static_cast<COrderShikanShoguuDlg*>(nullptr)), kOrderExecuteId, 1},
        {"service 拒絕", make(static_cast<COrderShikanShoguuDlg*>(nullptr)), kOrderCancelId, 2},
        {"free officer 登庸", make(static_cast<COrderZaiyaTouyouDlg*>(nullptr)), kOrderExecuteId, 1},
        {"free officer 靜觀", make(static_cast<COrderZaiyaTouyouDlg*>(nullptr)), kOrderCancelId, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool stayedOpen = false;
        std::unique_ptr<COrderShoguuDlg> dialog = c.make();
        int code = -1;
        // The factory returns the common base, but Answer needs the script of the concrete
        // Scripted class. The casts find that class again; if none fits, code stays -1 and the
        // check below fails.
        if (auto* d = dynamic_cast<Scripted<COrderHoryoShoguuDlg>*>(dialog.get()))
            code = Answer(*d, c.button, stayedOpen);
        else if (auto* d = dynamic_cast<Scripted<COrderShikanShoguuDlg>*>(dialog.get()))
            code = Answer(*d, c.button, stayedOpen);
        else if (auto* d = dynamic_cast<Scripted<COrderZaiyaTouyouDlg>*>(dialog.get()))
            code = Answer(*d, c.button, stayedOpen);
        EXPECT_TRUE(stayedOpen) << "Escape, a right-click and × leave it open";
        EXPECT_EQ(code, c.code);
        EXPECT_FALSE(dialog->IsControlEnabled(kOrderCloseId));
    }
}

TEST_F(ShoguuDlgTest, ThePlatesShowTheOfficersAbilitiesAndAnInvalidOfficerLeavesThemEmpty)
{
    officer->SetBaseIntelligence(7);
    // Brings the abilities in line with the base value just set, so that the plate can show 7.
    officer->RecalcAbilities();
    // The cast gives both list entries the same type; with a bare nullptr the list's element type
    // could not be deduced.
    for (CPersonData* shown : {officer, static_cast<CPersonData*>(nullptr)}) {
        SCOPED_TRACE(shown ? "an officer" : "none");
        Scripted<COrderShikanShoguuDlg> dialog(shown);
        bool open = false;
        Answer(dialog, kOrderCancelId, open);
        const std::string intelligence = static_cast<LPCSTR>(dialog.GetShownValue(kAbilityIntelligence));
        // The number is padded to three characters, so 7 appears behind two spaces, while a
        // missing officer gives an empty text and not a zero.
        EXPECT_EQ(intelligence, shown ? "  7" : "");
        EXPECT_EQ(dialog.GetCard().GetGameObject(), shown);
    }
}

TEST_F(ShoguuDlgTest, APlayersCaptiveIsDecidedThroughTheDialogAndAComputersByRule)
{
    InstallTreatmentDialogs();
    CPersonData* captive = NewPerson(30, kPersonCaptive, &city->GetGarrison());
    captive->SetHomeCorps(enemy);
    int opened = 0;
    int answer = kOrderCancelId; // 處斬
    CHookedClock clock;
    CScopedClock scoped(&clock);
    clock.onSleep = [&](ULONGLONG) {
        auto* d = DynamicDowncast<COrderHoryoShoguuDlg>(CWnd::FromHandle(::GetActiveWindow()));
        // Presses only once the dialog is in its modal loop and not yet closing. Without the
        // second condition, a further sleep during closing would count the same dialog again.
        if (d && (d->GetModalFlags() & CDialog::kContinueModal) && !d->IsClosing()) {
            ++opened;
            Press(*d, answer);
        }
    };
    struct Case {
        const char* what;
        CForceData* decider;
        int button;
        int dialogs;
        bool flagged;
    };
    const Case cases[] = {
        {"解放 by the player", player, kOrderExecuteId, 1, false},
        {"處斬 by the player", player, kOrderCancelId, 1, true},
        {"a computer force asks nobody", enemy, kOrderCancelId, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag and the display records outlast a decision, so they are reset per case;
        // otherwise the flag set by 處斬 would still be there for the computer force.
        GetGameProgress().SetTutorialFlag(0x800, FALSE);
        display.records.clear();
        opened = 0;
        answer = c.button;
        const int decision = c.decider->DecideCaptive(captive, enemy);
        EXPECT_EQ(opened, c.dialogs);
        // The result is compared only when a dialog was shown: 0 for 解放 and 1 for 處斬. What the
        // computer force decides is left open.
        if (c.dialogs) {
            EXPECT_EQ(decision, c.button == kOrderExecuteId ? 0 : 1);
        }
        EXPECT_EQ((GetGameProgress().GetTutorialFlags() & 0x800) != 0, c.flagged);
        int narrations = 0;
        for (const DisplayRecord& r : display.records)
            narrations += r.number == 7207;
        EXPECT_EQ(narrations, c.dialogs) << "the narration once before the dialog";
    }
    WithdrawTreatmentDialogs();
}
