// Answers of the rules' dialogs that take some questions and hand the rest
// on to the answer installed before them, in either order of installation.
#include <gtest/gtest.h>

#include "world/records/RuleDialogs.h"

namespace {

class YesNoAnswer : public CChainedRuleDialogs {
public:
    bool AskYesNo(const DisplayText&) override
    {
        ++asked;
        return false;
    }
    int asked = 0;
};

class ChronicleAnswer : public CChainedRuleDialogs {
public:
    void RunChronologicalDlg(CPersonData*) override { ++shown; }
    int shown = 0;
};

} // namespace

TEST(ChainedRuleDialogs, EachQuestionReachesTheAnswerThatTakesItInEitherOrder)
{
    for (bool yesNoFirst : {true, false}) {
        YesNoAnswer yesNo;
        ChronicleAnswer chronicle;
        CChainedRuleDialogs& first = yesNoFirst ? static_cast<CChainedRuleDialogs&>(yesNo) : chronicle;
        CChainedRuleDialogs& second = yesNoFirst ? static_cast<CChainedRuleDialogs&>(chronicle) : yesNo;
        first.Install();
        second.Install();
        EXPECT_FALSE(GetRuleDialogs().AskYesNo(DisplayText {}));
        GetRuleDialogs().RunChronologicalDlg(nullptr);
        EXPECT_EQ(yesNo.asked, 1);
        EXPECT_EQ(chronicle.shown, 1);
        EXPECT_EQ(GetRuleDialogs().ShowSelectDlg(DisplayText {}, 3), 0) << "the headless answer at the end";

        second.Install();
        EXPECT_EQ(&GetRuleDialogs(), static_cast<IRuleDialogs*>(&second)) << "a second install changes nothing";
        first.Withdraw();
        EXPECT_EQ(&GetRuleDialogs(), static_cast<IRuleDialogs*>(&second)) << "only the installed answer withdraws";
        second.Withdraw();
        first.Withdraw();
        EXPECT_TRUE(GetRuleDialogs().AskYesNo(DisplayText {})) << "the headless answers are back";
    }
}

// The program installs its answers at every start: an answer that is
// already lower in the chain stays there, so the chain never hands on in a
// circle.
TEST(ChainedRuleDialogs, InstallingAnAnswerAlreadyInTheChainLeavesTheChainAsItIs)
{
    YesNoAnswer yesNo;
    ChronicleAnswer chronicle;
    yesNo.Install();
    chronicle.Install();
    yesNo.Install();
    EXPECT_EQ(&GetRuleDialogs(), static_cast<IRuleDialogs*>(&chronicle));
    EXPECT_EQ(GetRuleDialogs().ShowSelectDlg(DisplayText {}, 3), 0) << "handed on to the end, not in a circle";
    EXPECT_FALSE(GetRuleDialogs().AskYesNo(DisplayText {}));
    chronicle.Withdraw();
    yesNo.Withdraw();
    EXPECT_TRUE(GetRuleDialogs().AskYesNo(DisplayText {}));
}
