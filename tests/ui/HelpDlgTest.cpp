// The help, the glossary and the tutorial pages: what each view shows and
// enables, the walk between views by their buttons, and context help opening
// the help modally on a dialog's topic.
#include "tests/ui/DialogKitFixture.h"

#include <string>

#include "tests/support/ScopedMessageBank.h"
#include "ui/dialog/HelpDlg.h"

namespace {

// Opens the help, glossary and tutorial dialogs on the fixture's document, presses their buttons
// by message and reads back what the view shows. All three derive from one base, so the same
// helpers read the counter, the enabled buttons and the link slots of each. A test that checks
// wording installs a message bank before it opens the dialog; the others check only counts and
// positions. The last test goes through context help, where the dialog runs modally and has to be
// closed from within its own loop.
class HelpDlgTest : public DialogKitFixture {
protected:
    // The document is set before the window is created. A failed ASSERT here leaves only this
    // helper and not the calling test.
    template <class Dialog> void Open(Dialog& dialog)
    {
        dialog.m_pDoc = &m_doc;
        ASSERT_TRUE(dialog.CreateDefault());
    }
    // SendMessage returns after the handler has run, so the new state can be read at once. The
    // command goes straight to the dialog and arrives even when the button is disabled, which the
    // test of the last page needs.
    static void Press(CVornDlg& dialog, int id) { ::SendMessage(dialog.m_hWnd, WM_COMMAND, id, 0); }
    static int ShownButtons(CHelpBaseDlg& dialog)
    {
        int shown = 0;
        for (int i = 0; i < kHelpLinkSlots; ++i)
            shown += dialog.IsButtonShown(i) ? 1 : 0;
        return shown;
    }
    static std::string Text(const CString& text) { return std::string(static_cast<LPCSTR>(text)); }
    // Prev, Next, Back enabled.
    static std::string Enabled(CHelpBaseDlg& dialog)
    {
        // The string always has three places: "P-B", for example, means Prev and Back are enabled
        // and Next is not.
        std::string s;
        s += dialog.IsControlEnabled(CHelpBaseDlg::kPrev) ? 'P' : '-';
        s += dialog.IsControlEnabled(CHelpBaseDlg::kNext) ? 'N' : '-';
        s += dialog.IsControlEnabled(CHelpBaseDlg::kBack) ? 'B' : '-';
        return s;
    }
};

} // namespace

TEST_F(HelpDlgTest, TopicZeroPagesThroughItsThreePages)
{
    CHelpDlg help(0);
    Open(help);
    EXPECT_EQ(Text(help.GetCounterText()), "1/3");
    EXPECT_EQ(Enabled(help), "-N-");
    EXPECT_EQ(ShownButtons(help), 12) << "page 1 links twelve terms";

    Press(help, CHelpBaseDlg::kNext);
    Press(help, CHelpBaseDlg::kNext);
    // Pages count from 0 in the code and from 1 in the counter, so page 2 shows as "3/3".
    EXPECT_EQ(help.GetPage(), 2);
    EXPECT_EQ(Text(help.GetCounterText()), "3/3");
    EXPECT_EQ(Enabled(help), "P--");
    EXPECT_EQ(ShownButtons(help), 8);
    // Page 1 filled twelve slots and this one fills slots 0 to 7, so slot 8 has to be hidden
    // again.
    EXPECT_FALSE(help.IsButtonShown(8));

    // Next is disabled by now, but the message still reaches the handler, which has to keep to the
    // range by itself.
    Press(help, CHelpBaseDlg::kNext);
    EXPECT_EQ(help.GetPage(), 2) << "no page past the last";
}

TEST_F(HelpDlgTest, ALinkShowsItsTermAndBackReturnsToTheSamePage)
{
    // Each line is a message number followed by its text. Message 8583 is page two of topic 1;
    // term 27 has no entry, which gives the empty title below.
    CScopedMessageBank bank("8583 page two\n8671 term ten\n8672 ten's text\n9170 odd page\n9230 odd topic");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CHelpDlg help(1);
    Open(help);
    Press(help, CHelpBaseDlg::kNext);
    ASSERT_EQ(Text(help.GetCounterText()), "2/2");
    EXPECT_EQ(Text(help.GetPageText()).substr(0, 9), "page two\n");
    ASSERT_EQ(ShownButtons(help), 3);

    // Page 2 of topic 1 links terms 33, 27 and 171; choose the second.
    Press(help, CHelpBaseDlg::kFirstLink + 1);
    // GetLink gives the slot pressed, not the number of the term, and -1 while a page of the topic
    // is shown.
    EXPECT_EQ(help.GetLink(), 1);
    EXPECT_EQ(Text(help.GetCounterText()), "1/1");
    EXPECT_EQ(Enabled(help), "--B");
    EXPECT_EQ(ShownButtons(help), 0);
    EXPECT_EQ(Text(help.GetTitleText()), "") << "term 27 has no title in this bank";
    EXPECT_FALSE(help.IsTitleShown());

    Press(help, CHelpBaseDlg::kBack);
    EXPECT_EQ(help.GetLink(), -1);
    // Back returns to the page that held the link and not to the first page of the topic.
    EXPECT_EQ(help.GetPage(), 1);
    EXPECT_EQ(Text(help.GetCounterText()), "2/2");
    EXPECT_EQ(ShownButtons(help), 3);
}

TEST_F(HelpDlgTest, ThePageTextIsPaddedAndTheTitleShown)
{
    // The literal puts a backslash and an n into the bank, which come back as a line break. With
    // this one break the page needs eleven more to reach twelve.
    CScopedMessageBank bank("8577 Topic\n8578 a\\nb");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CHelpDlg help(0);
    Open(help);
    EXPECT_EQ(Text(help.GetPageText()), "a\nb" + std::string(11, '\n'));
    EXPECT_EQ(Text(help.GetTitleText()), "Topic");
    EXPECT_TRUE(help.IsTitleShown());
}

TEST_F(HelpDlgTest, ATermOfTheLinkListShowsItsTextInThePage)
{
    CScopedMessageBank bank("8704 thirty-one\n8705 the text of term 31");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CHelpDlg help(4); // page 1 links terms 31, 137, 131
    Open(help);
    EXPECT_EQ(Text(help.GetButtonTitle(0)), "thirty-one");
    Press(help, CHelpBaseDlg::kFirstLink);
    EXPECT_EQ(Text(help.GetTitleText()), "thirty-one");
    // The text has 19 characters; the twentieth is the first break of the padding.
    EXPECT_EQ(Text(help.GetPageText()).substr(0, 20), "the text of term 31\n");
}

TEST_F(HelpDlgTest, ATopicOutsideTheTableOpensNothing)
{
    // These are the nearest values on either side of the table. DoModal has to return without
    // creating a window, or the test would wait in a modal loop.
    for (int topic : {-1, kHelpTopicCount}) {
        CHelpDlg help(topic);
        help.m_pDoc = &m_doc;
        EXPECT_EQ(help.DoModal(), IDCANCEL);
        EXPECT_EQ(help.m_hWnd, nullptr);
    }
}

TEST_F(HelpDlgTest, TheGlossaryWalksFromCategoriesIntoGroupsAndTerms)
{
    // -1 opens the list of categories, in which the slot number is the category number.
    CHelpWordDlg glossary(-1);
    Open(glossary);
    EXPECT_EQ(glossary.GetCategory(), -1);
    EXPECT_EQ(ShownButtons(glossary), 10);
    EXPECT_EQ(Text(glossary.GetCounterText()), "1/1");
    EXPECT_EQ(Enabled(glossary), "---");

    Press(glossary, CHelpBaseDlg::kFirstLink + 3); // category 3: 12, 12, 12, 5
    EXPECT_EQ(glossary.GetCategory(), 3);
    EXPECT_EQ(Text(glossary.GetCounterText()), "1/4");
    EXPECT_EQ(Enabled(glossary), "-NB");
    EXPECT_EQ(ShownButtons(glossary), 12);
    EXPECT_EQ(Text(glossary.GetPageText()), "") << "no term chosen yet: the box is clear";

    Press(glossary, CHelpBaseDlg::kNext);
    Press(glossary, CHelpBaseDlg::kNext);
    Press(glossary, CHelpBaseDlg::kNext);
    EXPECT_EQ(Text(glossary.GetCounterText()), "4/4");
    EXPECT_EQ(Enabled(glossary), "P-B");
    EXPECT_EQ(ShownButtons(glossary), 5);

    // Group 4 of category 3 is (104, 105, 76, 2, 200): term 2's text follows 8659.
    Press(glossary, CHelpBaseDlg::kFirstLink + 3);
    // GetTerm is the slot within the group: slot 3 holds term 2.
    EXPECT_EQ(glossary.GetTerm(), 3);
    EXPECT_TRUE(glossary.IsButtonSelected(3));
    EXPECT_FALSE(glossary.IsButtonSelected(2));

    Press(glossary, CHelpBaseDlg::kPrev);
    EXPECT_EQ(glossary.GetTerm(), -1) << "another group chooses no term";
    // Back leaves from any group straight to the categories and does not step through the groups
    // before it.
    Press(glossary, CHelpBaseDlg::kBack);
    EXPECT_EQ(glossary.GetCategory(), -1);
    EXPECT_EQ(ShownButtons(glossary), 10);
}

// A category can be given at construction. Its single group is empty, but it still counts as one
// page, and Back leads to the categories that were skipped.
TEST_F(HelpDlgTest, GlossaryCategorySixShowsNoButtonsOnOnePage)
{
    CHelpWordDlg glossary(6);
    Open(glossary);
    EXPECT_EQ(glossary.GetCategory(), 6);
    EXPECT_EQ(ShownButtons(glossary), 0);
    EXPECT_EQ(Text(glossary.GetCounterText()), "1/1");
    EXPECT_EQ(Enabled(glossary), "--B");
}

TEST_F(HelpDlgTest, AChosenGlossaryTermShowsItsText)
{
    CScopedMessageBank bank("8658 the first term's text");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CHelpWordDlg glossary(0); // group 0 of category 0 starts with term 1
    Open(glossary);
    Press(glossary, CHelpBaseDlg::kFirstLink + 0);
    // Term 0 has messages 8655 and 8656, so term 1 has its title at 8657 and its text at 8658. The
    // text has no break, so all twelve are added.
    EXPECT_EQ(Text(glossary.GetPageText()), "the first term's text" + std::string(12, '\n'));
}

TEST_F(HelpDlgTest, TheTutorialWalksFromCategoriesToTopicsAndTheirPages)
{
    CHelpTutorialDlg tutorial(12); // outside 0..7: the category list
    Open(tutorial);
    EXPECT_EQ(ShownButtons(tutorial), 8);
    EXPECT_EQ(Enabled(tutorial), "---");

    Press(tutorial, CHelpBaseDlg::kFirstLink + 1); // category 1: topics 6..10
    EXPECT_EQ(tutorial.GetCategory(), 1);
    // Entering a category lists its topics but chooses none, and the counter stays at 1/1 until
    // one is chosen.
    EXPECT_EQ(tutorial.GetTopic(), -1);
    EXPECT_EQ(ShownButtons(tutorial), 5);
    EXPECT_EQ(Text(tutorial.GetCounterText()), "1/1");
    EXPECT_EQ(Enabled(tutorial), "--B");
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(tutorial.IsButtonSelected(i));

    Press(tutorial, CHelpBaseDlg::kFirstLink + 2);
    // The topic is counted within its category: slot 2 of topics 6 to 10 is topic 8.
    EXPECT_EQ(tutorial.GetTopic(), 2);
    EXPECT_TRUE(tutorial.IsButtonSelected(2));
    EXPECT_EQ(Text(tutorial.GetCounterText()), "1/2");
    EXPECT_EQ(Enabled(tutorial), "-NB");
    Press(tutorial, CHelpBaseDlg::kNext);
    EXPECT_EQ(Text(tutorial.GetCounterText()), "2/2");
    EXPECT_EQ(Enabled(tutorial), "P-B");

    // One Back leaves both the topic and the category, even from the second page.
    Press(tutorial, CHelpBaseDlg::kBack);
    EXPECT_EQ(tutorial.GetCategory(), -1);
    EXPECT_EQ(ShownButtons(tutorial), 8);
}

TEST_F(HelpDlgTest, ContextHelpRunsTheHelpModallyOnTheDialogsTopic)
{
    ASSERT_EQ(GetHelpDialogRunner(), &RunHelpDialog) << "context help opens the help dialog by default";
    // The help finds its document through the application, as in the game.
    auto* docTemplate = new CSingleDocTemplate(0, RUNTIME_CLASS(CGameDoc), nullptr, nullptr);
    m_app.AddDocTemplate(docTemplate);
    docTemplate->AddDocument(&m_doc);
    std::vector<DialogControl> controls {MakeGameControl(0, kCtlPushButton, 10, 10, 10, 40, 20)};
    DialogTemplate log = MakeTemplate(controls, RECT {0, 0, 1024, 768}, 570);
    CKitDialog owner(&log, &m_doc);
    const int framesBefore = m_backend.m_framesPresented;
    // Escape closes the help once it is up (a quit ends a help that ignored it).
    CHookedClock clock;
    CScopedClock scoped(&clock);
    // ShowHelp does not return while the help is open, so the keys have to come from the clock's
    // sleep hook, set before the call.
    clock.onSleep = [this](ULONGLONG now) {
        if (now == 20) {
            m_backend.KeyDown(VK_ESCAPE);
            m_backend.KeyUp(VK_ESCAPE);
        }
        // Only a fallback: if the help is still open at 5000 the quit ends the loop, and the check
        // of the clock below then fails.
        if (now == 5000)
            PostQuitMessage(0);
    };
    owner.ShowHelp();
    EXPECT_LT(clock.m_now, 5000u) << "escape closed the help";
    EXPECT_GT(m_backend.m_framesPresented, framesBefore) << "the help was shown";
    EXPECT_EQ(m_doc.GetView(CHelpBaseDlg::kTemplateId), nullptr) << "and has gone";
    // The document belongs to the fixture, so it is taken out of the template before the template
    // is deleted.
    docTemplate->RemoveDocument(&m_doc);
    m_app.AddDocTemplate(nullptr); // deletes the template
}
