// The guidance on the headless backend: the guidance policy dialog driven
// by scripted input, and a young soldier's way from a captured city to a
// new officer through the player's turns.
#include <gtest/gtest.h>

#include "game/guidance/GuidanceCheck.h"
#include "game/guidance/HoushinDlg.h"
#include "game/task/Task.h"
#include "game/turn/GameCommands.h"
#include "tests/game/GuidanceFixture.h"
#include "ui/message/BiographyTexts.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// Where a control of the policy dialog lies on the screen: its template
// position inside the dialog's rectangle (312, 220), and its size.
POINT ControlCentre(int id)
{
    switch (id) {
    case CHoushinDlg::kChooseGuide:
        return {312 + 204 + 90, 220 + 44 + 20};
    case CHoushinDlg::kExecute:
        return {312 + 320 + 40, 220 + 224 + 24};
    case CHoushinDlg::kClose:
        return {312 + 392 + 8, 220 - 36 + 8};
    default:
        return {312 + 16 + 80, 220 + 76 + 44 * (id - CHoushinDlg::kPolicyFirst) + 20};
    }
}

class GuidanceScreen : public GuidanceScreenTest {
protected:
    void Click(int id)
    {
        const POINT p = ControlCentre(id);
        m_backend.MouseMove(p.x, p.y);
        m_backend.MouseDown(0, p.x, p.y);
        m_backend.MouseUp(0, p.x, p.y);
    }
    // The soldier's guidance dialog is the real one, answered by queued clicks.
    bool RunHoushinDlg(
        CPersonList& candidates, CUserHeishiPersonData* soldier, CPersonData** guide, int* policy) override
    {
        for (int id : clicks)
            Click(id);
        CHoushinDlg dialog(candidates, soldier, FALSE);
        dialog.m_pDoc = &m_doc;
        dialog.DoModal();
        ++policyDialogs;
        if (!IsGameObjectValid(dialog.GetChosenGuide()))
            return false;
        *guide = dialog.GetChosenGuide();
        *policy = dialog.GetChosenPolicy();
        return true;
    }

    std::vector<int> clicks;
    int policyDialogs = 0;
};

TEST_F(GuidanceScreen, ThePolicyDialogSortsItsCandidatesByNameAndKeepsExecuteOffUntilAGuideIsChosen)
{
    CUserHeishiPersonData* soldier = GuidedSoldier(Officer(1));
    soldier->SetPolicy(2);
    CPersonList candidates;
    const char* names[3][2] = {{"f9", "g1"}, {"f1", "g5"}, {"f1", "g2"}};
    for (int i = 0; i < 3; ++i) {
        CPersonData* person = Officer(2 + i);
        person->SetFamilyName(names[i][0]);
        person->SetGivenName(names[i][1]);
        candidates.Add(person);
    }
    CHoushinDlg dialog(candidates, soldier, FALSE);
    dialog.m_pDoc = &m_doc;
    ASSERT_TRUE(dialog.CreateDefault());
    const CPersonList& sorted = dialog.GetCandidates();
    ASSERT_EQ(sorted.GetCount(), 3);
    EXPECT_EQ(sorted.GetAtIndex(0), GetPersonByIndex(4)) << "f1g2";
    EXPECT_EQ(sorted.GetAtIndex(1), GetPersonByIndex(3)) << "f1g5";
    EXPECT_EQ(sorted.GetAtIndex(2), GetPersonByIndex(2)) << "f9g1";

    EXPECT_FALSE(dialog.IsControlEnabled(CHoushinDlg::kExecute));
    EXPECT_FALSE(dialog.IsControlEnabled(CHoushinDlg::kCancel));
    EXPECT_TRUE(dialog.IsControlChecked(CHoushinDlg::kPolicyFirst + 2)) << "the soldier's policy pressed";
    EXPECT_EQ(dialog.GetChosenPolicy(), 2);

    // No person chosen: execute stays off.
    dialog.OnCommand(CHoushinDlg::kChooseGuide, 0);
    EXPECT_FALSE(dialog.IsControlEnabled(CHoushinDlg::kExecute));
    EXPECT_EQ(dialog.GetChosenGuide(), nullptr);
    dialogs.persons = {GetPersonByIndex(3)};
    dialog.OnCommand(CHoushinDlg::kChooseGuide, 0);
    EXPECT_EQ(dialog.GetChosenGuide(), GetPersonByIndex(3));
    EXPECT_EQ(dialog.GetCard().GetGameObject(), GetPersonByIndex(3));
    EXPECT_TRUE(dialog.IsControlEnabled(CHoushinDlg::kExecute));
    dialog.OnCommand(CHoushinDlg::kPolicyFirst + 1, 0);
    EXPECT_EQ(dialog.GetChosenPolicy(), 1);
    EXPECT_TRUE(dialog.IsControlChecked(CHoushinDlg::kPolicyFirst + 1));
    EXPECT_FALSE(dialog.IsControlChecked(CHoushinDlg::kPolicyFirst + 2)) << "exactly one pressed";
}

TEST_F(GuidanceScreen, AGuideChosenAndExecutedByClicksTakesTheSoldier)
{
    CUserHeishiPersonData* soldier = GuidedSoldier(Officer(1));
    CPersonData* guide = Officer(2);
    CPersonList candidates;
    candidates.Add(guide);
    dialogs.persons = {guide};
    clicks = {CHoushinDlg::kPolicyFirst + 1, CHoushinDlg::kChooseGuide, CHoushinDlg::kExecute};
    CPersonData* chosen = nullptr;
    int policy = -1;
    ASSERT_TRUE(RunHoushinDlg(candidates, soldier, &chosen, &policy));
    EXPECT_EQ(chosen, guide);
    EXPECT_EQ(policy, 1);

    // Closed without a choice: no guide.
    clicks = {CHoushinDlg::kClose};
    EXPECT_FALSE(RunHoushinDlg(candidates, soldier, &chosen, &policy));
}

TEST_F(GuidanceScreen, ACapturedCityBringsASoldierWhoJoinsAsAnOfficerNinePlayerTurnsLater)
{
    InstallBiographyTextService();
    InstallGuidanceNotices();
    CPersonData* guide = Officer(2, 75, 70, 80, 72);
    Officer(3);
    CCityData* refuge = NewCity(2, enemy, 18, 2);
    GetPersonByIndex(40)->RemoveFromUnit();
    NewPerson(40, kPersonRuler, &refuge->GetGarrison());
    CPersonData* leader = NewPerson(30, kPersonOfficer, nullptr, 70, 75);
    CUnitData* attacker = NewFieldUnit(5, player, home, 14, 12, 5000, 80, {leader});
    attacker->SetOrderObjectId(foe->GetIdWord());
    attacker->SetOrderSecondId(foe->GetIdWord());
    foe->SetTroops(0, 0);
    foe->GetGarrison().SetMorale(0);
    foe->SetDurability(10);
    SetDate(201, 1, 24, 30);
    ASSERT_EQ(foe->CaptureFacility(attacker, false), 1);
    WithdrawGuidanceNotices();
    CUserHeishiPersonData* soldier = FindTraineeOfForce(player);
    ASSERT_NE(soldier, nullptr) << "the notice made a soldier";
    EXPECT_EQ(soldier->GetOriginPersonIndex(), 30);

    // The player's turns: the first of a month starts the guidance (the roll
    // succeeds), every other draw fails, so no talk extends it.
    random.script = {0};
    random.fallback = [](int n) { return n - 1; };
    dialogs.persons = {guide};
    clicks = {CHoushinDlg::kChooseGuide, CHoushinDlg::kExecute};
    auto playerTurn = [this] {
        CTask* turn = GetGameCommands().CreatePlayerTurnTask(nullptr, player, FALSE);
        ASSERT_NE(turn, nullptr);
        turn->Step();
        delete turn;
    };
    SetDate(201, 2, 1, 37);
    playerTurn();
    EXPECT_EQ(policyDialogs, 1);
    EXPECT_EQ(soldier->GetStage(), CUserHeishiPersonData::kStageGuided);
    EXPECT_EQ(soldier->GetGuide(), guide);
    clicks.clear();
    for (int turn = 1; turn <= 9; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_TRUE(soldier->IsValid());
        AdvanceTurn();
        playerTurn();
    }
    EXPECT_FALSE(soldier->IsValid()) << "he left the soldier records";
    ASSERT_EQ(personViews.size(), 1u);
    CPersonData* officer = personViews[0];
    EXPECT_GE(officer->GetIndex(), kFirstNewPerson);
    EXPECT_LT(officer->GetIndex(), kPersonCount);
    EXPECT_EQ(officer->GetStatus(), kPersonOfficer);
    EXPECT_EQ(officer->GetForce(), player);
    EXPECT_TRUE(home->HasPersonHere(officer)) << "at his ruler's base";
    EXPECT_FALSE(std::string(officer->GetBiography()).empty()) << "with his biography";
    EXPECT_TRUE(PersonsStandInOneList());
    officer->RemoveFromUnit();
    officer->Clear();
    officer->SetIndex(officer->GetIndex());
}

} // namespace
