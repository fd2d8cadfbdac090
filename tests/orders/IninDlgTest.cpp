// The delegation dialog on two corps of the player: the candidate cities,
// the choice made at opening, the mode choice with its corps, the checks
// that keep 執行 off and the decision record 執行 leaves.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <vector>

#include "orders/person/OrderIninDlg.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/ui/CommonDialogFixture.h"

namespace {

// The choices answered by the test: the content mode, the corps, the policy.
class ScriptedIninDlg : public COrderIninDlg {
public:
    using COrderIninDlg::COrderIninDlg;
    // 0 stands for 新增, 1 for 變更 and 2 for 解除.
    int mode = 0;
    // Null fits a new corps, where there is none to name; the other two modes need one of the
    // offered corps here.
    CForceData* corpsChoice = nullptr;
    int policy = 1;

protected:
    // Returning true means the choice was confirmed, so the dialog goes on as if the player had
    // closed the mode dialog with an answer.
    bool ChooseContent(int& chosen) override
    {
        chosen = mode;
        return true;
    }
    // The offered list is not looked at, so the test itself must name a corps that the dialog
    // would have listed.
    bool ChooseCorps(CForceList&, CForceData*& chosen) override
    {
        chosen = corpsChoice;
        return true;
    }
    bool ChoosePolicy(int& chosen) override
    {
        chosen = policy;
        return true;
    }
};

// The player holds own1, own2 and emptyCity directly, the last without officers, and corpsCity
// belongs to a corps. Together with the ruler's city from the base world these cover the reasons
// for leaving a city out.
class IninDlgTest : public OrderDlgWorld {
protected:
    void SetUp() override
    {
        OrderDlgWorld::SetUp();
        second = NewForce(5, NewPerson(40, kPersonCommander, nullptr), player);
        own1 = NewCity(2, player, 4, 2);
        own2 = NewCity(3, player, 6, 2);
        corpsCity = NewCity(4, corps, 8, 2);
        // One officer in each of three cities, under different indexes, so a proposed governor can
        // be traced back to his city by number.
        NewPerson(41, kPersonOfficer, &own1->GetGarrison(), 90);
        NewPerson(42, kPersonOfficer, &own2->GetGarrison(), 60);
        NewPerson(43, kPersonOfficer, &corpsCity->GetGarrison(), 70);
        emptyCity = NewCity(5, player, 10, 2);
        corpsList.Add(corps);
        corpsList.Add(second);
        persons.Add(officer);
    }
    // Lists that live as long as the test.
    CCityList& Cities(std::vector<CCityData*> cities)
    {
        // Elements of a std::list stay where they are, so an earlier reference survives the lists
        // added later in the same test.
        CCityList& list = m_lists.emplace_back();
        for (CCityData* c : cities)
            list.Add(c);
        return list;
    }
    std::list<CCityList> m_lists;

    CForceData* second = nullptr;
    CCityData* own1 = nullptr;
    CCityData* own2 = nullptr;
    CCityData* corpsCity = nullptr;
    CCityData* emptyCity = nullptr;
    CForceList corpsList;
    CPersonList persons;
    // The dialog is always given these two empty lists, so no test here offers it a force or a
    // facility as a target.
    CForceList noForces;
    CChiikiBuildingList noFacilities;
};

} // namespace

TEST_F(IninDlgTest, TheCandidateCitiesLeaveOutTheCorpsTheRulersCityAndALoneMainForceCity)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<CCityData*> delegable;
        // Compared as a sequence, so the order of the candidates counts as well as their choice.
        std::vector<CCityData*> expected;
    };
    // The cases share one world and run in this order. The last one moves the ruler for good and
    // so has to stay last. In it own1 is the only city outside the corps and is held back, leaving
    // no candidate.
    const Case cases[] = {
        {"the corps' and the ruler's cities out", [] {}, {city, own1, own2, corpsCity}, {own1, own2}},
        {"a city without officers stays a candidate among others", [] {}, {own1, own2, emptyCity},
            {own1, own2, emptyCity}},
        {"no officer at all empties the list", [] {}, {emptyCity}, {}},
        {"a lone main-force city stays with a ruler away from the cities",
            [&] {
                // He leaves his present unit before joining the other garrison, so that he is not
                // a member of both.
                ruler->RemoveFromUnit();
                facilities[3]->GetGarrison().AddMember(ruler, true);
            },
            {own1, corpsCity}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        Scripted<COrderIninDlg> dialog(corpsList, Cities(c.delegable), persons, noForces, noFacilities);
        std::vector<CCityData*> shown;
        RunThenClose(dialog, {[&] {
            for (CGameDataList::Position pos = dialog.GetCandidates().GetHeadPosition(); pos;)
                shown.push_back(static_cast<CCityData*>(CGameDataList::GetNext(pos)));
        }});
        EXPECT_EQ(shown, c.expected);
    }
}

// The ruler's city drops out of the two offered, which leaves own1 alone. The dialog then fills in
// the city, its governor and the funds without a press.
TEST_F(IninDlgTest, ALoneCandidateIsChosenAtOpeningWithItsGovernorAndShare)
{
    Scripted<COrderIninDlg> dialog(corpsList, Cities({city, own1}), persons, noForces, noFacilities);
    // Starting values that no correct result can equal, so a step that never ran is noticed.
    int chosen = -1, funds = -1, rulerFunds = -1;
    CPersonData* governor = nullptr;
    std::string cityText;
    RunThenClose(dialog, {[&] {
        chosen = dialog.GetChosenCities().GetCount();
        governor = dialog.GetGovernor();
        funds = dialog.GetDelegatedFunds();
        rulerFunds = dialog.GetRulerFunds();
        cityText = dialog.GetShownText(COrderIninDlg::kCitiesText);
    }});
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(cityText, own1->GetName());
    ASSERT_NE(governor, nullptr);
    EXPECT_EQ(governor->GetIndex(), 41);
    // One officer of the force's officers (the corps' cities left out) takes his share of the funds.
    const int base = player->GetParam(138) - 1 - 0;
    // Guards the division on the next line, which would fail with no officer to share among.
    ASSERT_GT(base, 0);
    // Integer division, so the share is rounded down. With a base of 3, for example, the corps
    // would get 3333 and the ruler keep 6667; the sum check makes sure the remainder is not lost.
    EXPECT_EQ(funds, 10000 / base);
    EXPECT_EQ(funds + rulerFunds, 10000);
}

TEST_F(IninDlgTest, SevenCorpsLeaveNoRoomForANewOne)
{
    CForceList seven;
    // Indexes 10 to 16 for the corps and 50 to 56 for their commanders keep clear of the records
    // the fixture has already made.
    for (int i = 0; i < 7; ++i)
        seven.Add(NewForce(10 + i, NewPerson(50 + i, kPersonCommander, nullptr), player));
    // The check returns the number of the message that explains the refusal, or 0 when a new corps
    // is allowed. A full set of seven gives 8047 and an empty choice of cities gives 5903.
    EXPECT_EQ(CIninNaiyouDlg::RefuseNewCorps(seven, Cities({own1})), 8047);
    EXPECT_EQ(CIninNaiyouDlg::RefuseNewCorps(corpsList, Cities({own1})), 0);
    EXPECT_EQ(CIninNaiyouDlg::RefuseNewCorps(corpsList, Cities({})), 5903);
    Scripted<COrderIninDlg> dialog(seven, Cities({own1, own2}), persons, noForces, noFacilities);
    int execute = 0, cities = 0;
    // Not empty at the start, because the expected text is empty and an unread value would
    // otherwise pass.
    std::string mode = "x";
    // The empty first step lets the dialog run once before the mouse is moved over its buttons.
    RunThenClose(dialog, {[] {}, [&] {
        execute = HoverExplanation(dialog, kOrderExecuteId);
        cities = HoverExplanation(dialog, COrderIninDlg::kCitiesButton);
        mode = dialog.GetShownText(COrderIninDlg::kModeText);
    }});
    EXPECT_EQ(execute, 8042);
    EXPECT_EQ(cities, 8042);
    EXPECT_EQ(mode, "") << "新增 is not offered";
}

TEST_F(IninDlgTest, EndingNeedsOnlyTheCorpsAndAnUnchangedCorpsKeepsExecuteOff)
{
    // Gives the corps a stored policy, so the 變更 case has complete settings to come back to and
    // differs from them in nothing.
    corps->SetPolicy(1);
    // The commander leads his corps' city: he is the governor proposed again.
    CPersonData* commander = corps->GetLeader();
    // He has to leave his old unit before he joins the garrison of the corps' city.
    commander->RemoveFromUnit();
    corpsCity->GetGarrison().AddMember(commander, true);
    struct Case {
        const char* what;
        int mode;
        bool executeOn;
        int explanation;
    };
    // Both cases choose the same corps. Ending it needs nothing more, so 執行 is on; changing it
    // without a new setting leaves 執行 off with its own explanation.
    const Case cases[] = {
        {"解除 with the corps chosen", 2, true, 8199},
        {"變更 back to its stored settings", 1, false, 8045},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scripted<ScriptedIninDlg> dialog(corpsList, Cities({own1, own2, corpsCity}), persons, noForces, noFacilities);
        dialog.mode = c.mode;
        dialog.corpsChoice = corps;
        // Starts as the opposite of the expected value, so the case fails if the reading step
        // doesn't run.
        bool executeOn = !c.executeOn;
        int explanation = 0;
        // The press asks for the mode and the corps, both answered by the script, and the result
        // is read one step later.
        RunThenClose(dialog, {[&] { Press(dialog, COrderIninDlg::kContentButton); },
                        [&] {
                            executeOn = dialog.IsControlEnabled(kOrderExecuteId) != FALSE;
                            explanation = HoverExplanation(dialog, kOrderExecuteId);
                        }});
        EXPECT_EQ(executeOn, c.executeOn);
        EXPECT_EQ(explanation, c.explanation);
    }
}

TEST_F(IninDlgTest, ExecuteLeavesTheDecisionByMode)
{
    struct Case {
        const char* what;
        int mode;
        CForceData* corps;
        int cities;
        int policy;
    };
    // The ruler's and the corps' cities drop out of the list, so own1 is chosen at opening and
    // counts as the one city. The decision for 解除 must carry neither cities nor a policy.
    const Case cases[] = {
        {"新增: the cities and the policy", 0, nullptr, 1, 1},
        {"解除: the corps alone", 2, corps, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scripted<ScriptedIninDlg> dialog(corpsList, Cities({city, own1, corpsCity}), persons, noForces, noFacilities);
        dialog.mode = c.mode;
        dialog.corpsChoice = c.corps;
        // The dialog opens in 新增, so that case only has to set the policy. 解除 has to be chosen
        // through the content button.
        const int code = RunThenClose(dialog,
            {[&] { Press(dialog, c.mode == 0 ? COrderIninDlg::kPolicyButton : COrderIninDlg::kContentButton); }},
            true);
        EXPECT_EQ(code, 1);
        const CIninData& d = dialog.GetDecision();
        EXPECT_EQ(d.mode, c.mode);
        EXPECT_EQ(d.corps, c.corps);
        EXPECT_EQ(d.cities.GetCount(), c.cities);
        EXPECT_EQ(d.policy, c.policy);
        EXPECT_EQ(d.value, -1);
        // Only a new corps is handed funds, and the amount must be the one the dialog itself
        // worked out.
        if (c.mode == 0)
            EXPECT_EQ(d.funds, dialog.GetDelegatedFunds());
        else
            EXPECT_EQ(d.funds, 0);
    }
}

// The same flag serves for both kinds of target, so the two attack policies are checked as both
// off and then both on, while policy 1 can be taken in either case.
TEST_F(IninDlgTest, WithoutTargetsThePolicyDialogOffersNeitherAttackPolicy)
{
    for (const bool targets : {false, true}) {
        SCOPED_TRACE(targets ? "targets" : "none");
        Scripted<CIninHoushinDlg> dialog(targets, targets);
        // Preset to the opposite of what is expected, so the checks fail if the script never
        // reaches its reading pass.
        bool forces = !targets, places = !targets;
        dialog.script = [&](int pass) {
            // Acts on a single pass, so the buttons are read and the choice is pressed once only.
            // Button 1001 closes the dialog, which is why the readings come before it.
            if (pass == 2) {
                forces = dialog.IsControlEnabled(1002) != FALSE;
                places = dialog.IsControlEnabled(1003) != FALSE;
                Press(dialog, 1001);
            }
        };
        dialog.limit = 50;
        // The dialog ends with 1 because a policy was chosen; the 1 from GetResult is the policy
        // itself, the one behind button 1001.
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(dialog.GetResult(), 1);
        EXPECT_EQ(forces, targets);
        EXPECT_EQ(places, targets);
    }
}
