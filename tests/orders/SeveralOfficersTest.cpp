// Which orders take several officers, and what an order dialog's 執行 hands
// their executor.
#include "orders/base/SeveralOfficers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/orders/ToolLinkState.h"
#include "world/lists/PersonList.h"
#include "world/records/PersonData.h"

namespace {

// Checks which order numbers accept several officers and what is handed over from the officers
// chosen. The first test asks about the numbers 0 to 59 with the tool unlinked and linked, then
// once more after the link state has left its scope. The second passes the same target list
// through successive hand-overs, so a result also shows what became of the list's earlier
// contents.
TEST(SeveralOfficers, OnlyTheEightOrdersTakeSeveralAndOnlyWhileTheToolIsLinked)
{
    {
        ToolLinkState link;
        const std::vector<int> several = {23, 24, 25, 26, 28, 29, 30, 31};
        for (int command = 0; command < 60; ++command) {
            link.linked = false;
            EXPECT_FALSE(TakesSeveralOfficers(command)) << command;
            link.linked = true;
            const bool listed = std::find(several.begin(), several.end(), command) != several.end();
            EXPECT_EQ(TakesSeveralOfficers(command), listed) << command;
        }
    }
    EXPECT_FALSE(TakesSeveralOfficers(23)) << "no link installed";
}

TEST(SeveralOfficers, ExecuteHandsOverOnlyAChoiceOfSeveralHeadedByTheOrdersOfficer)
{
    CPersonData a, b, c;
    CPersonList chosen;
    for (CPersonData* p : {&a, &b, &c})
        chosen.Add(p);
    CPersonList handed;
    HandOverOfficerChoice(chosen, &a, handed);
    EXPECT_EQ(handed.GetCount(), 3);
    HandOverOfficerChoice(chosen, &b, handed);
    EXPECT_TRUE(handed.IsEmpty()) << "another officer heads the order";
    CPersonList one;
    one.Add(&a);
    // This call fills the list again, so its emptiness after the next call shows that a single
    // choice clears it.
    HandOverOfficerChoice(chosen, &a, handed);
    HandOverOfficerChoice(one, &a, handed);
    EXPECT_TRUE(handed.IsEmpty()) << "one officer: nothing handed, an earlier choice dropped";
}

} // namespace
