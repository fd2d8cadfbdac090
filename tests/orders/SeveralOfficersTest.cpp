// Which orders take several officers, and what an order dialog's 執行 hands
// their executor.
#include "orders/base/SeveralOfficers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "commands/CommandExec.h"
#include "game/app/CompanionLink.h"
#include "world/lists/PersonList.h"
#include "world/records/PersonData.h"

namespace {

class LinkState : public ICompanionLink {
public:
    bool Open() override { return true; }
    void Close() override {}
    void Poll() override {}
    void ApplyPending() override {}
    bool IsLinked() const override { return linked; }
    void ReportLoadResult(int) override {}
    void ReportStartupMode(int) override {}
    bool linked = false;
};

TEST(SeveralOfficers, OnlyTheEightOrdersTakeSeveralAndOnlyWhileTheToolIsLinked)
{
    LinkState link;
    SetCompanionLink(&link);
    const std::vector<int> several = {23, 24, 25, 26, 28, 29, 30, 31};
    for (int command = 0; command < 60; ++command) {
        link.linked = false;
        EXPECT_FALSE(TakesSeveralOfficers(command)) << command;
        link.linked = true;
        const bool listed = std::find(several.begin(), several.end(), command) != several.end();
        EXPECT_EQ(TakesSeveralOfficers(command), listed) << command;
    }
    SetCompanionLink(nullptr);
    EXPECT_FALSE(TakesSeveralOfficers(23)) << "no link installed";
}

TEST(SeveralOfficers, ExecuteHandsOverOnlyAChoiceOfSeveralHeadedByTheOrdersOfficer)
{
    CPersonData a, b, c;
    CPersonList chosen;
    for (CPersonData* p : {&a, &b, &c})
        chosen.Add(p);
    HandOverOfficerChoice(chosen, &a);
    EXPECT_EQ(GetPendingOfficerChoice().GetCount(), 3);
    HandOverOfficerChoice(chosen, &b);
    EXPECT_TRUE(GetPendingOfficerChoice().IsEmpty()) << "another officer heads the order";
    CPersonList one;
    one.Add(&a);
    HandOverOfficerChoice(chosen, &a);
    HandOverOfficerChoice(one, &a);
    EXPECT_TRUE(GetPendingOfficerChoice().IsEmpty()) << "one officer: nothing pending, an earlier choice dropped";
}

} // namespace
