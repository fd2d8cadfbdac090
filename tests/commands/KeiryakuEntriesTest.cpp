// The stratagem front-ends at a clicked facility: when each may be given and
// why not, the targets it offers, and the executor it builds from the
// dialog's choice.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/DasshuExec.h"
#include "commands/KeiryakuForceExec.h"
#include "commands/KeiryakuUnitExec.h"
#include "commands/entries/KeiryakuEntries.h"
#include "commands/entries/OrderDialogs.h"
#include "commands/turn/PlayerTurnTask.h"
#include "tests/game/TaskProbe.h"
#include "tests/support/CommandFixtureWorld.h"
#include "tests/support/ScopedMessageBank.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kIds[] = {5970, 5981, 5982, 5995, 5999, 6000, 6034, 6035, 6037, 6038, 6040, 6041, 6043, 6045, 6048, 6049,
    6051, 6052, 6068, 6126};

// Each message's text is its number; 6047 shows its first number.
std::string NumberedBank()
{
    std::string lines = "6047 troops \\x02\\x65\n";
    for (int id : kIds)
        lines += std::to_string(id) + " " + std::to_string(id) + "\n";
    return lines;
}

// Answers every stratagem dialog with 執行 (or the code set), the first
// officer and the first target (流言: the first two forces).
class RecordingStratagemDialogs : public IOrderDialogs {
public:
    RecordingStratagemDialogs() { m_previous = SetOrderDialogs(this); }
    ~RecordingStratagemDialogs() override { SetOrderDialogs(m_previous); }

    int OrderGihou(const CPersonList& o, const CUnitList& t, UnitTargetChoice& c) override { return Unit(o, t, c); }
    int OrderKakuran(const CPersonList& o, const CUnitList& t, UnitTargetChoice& c) override { return Unit(o, t, c); }
    int OrderGekirei(const CPersonList& o, const CUnitList& t, UnitTargetChoice& c) override { return Unit(o, t, c); }
    int OrderKyuuen(const CPersonList& o, const CUnitList& t, UnitTargetChoice& c) override { return Unit(o, t, c); }
    int OrderRikan(const CPersonList& o, const CPersonList& t, PersonTargetChoice& c) override
    {
        return Answer(o, t, c.officer, c.target);
    }
    int OrderYakiuchi(const CPersonList& o, const CChiikiBuildingList& t, FacilityTargetChoice& c) override
    {
        return Answer(o, t, c.officer, c.target);
    }
    int OrderDasshu(const CPersonList& o, const CChiikiBuildingList& t, FacilityTargetChoice& c) override
    {
        return Answer(o, t, c.officer, c.target);
    }
    int OrderRyuugen(const CPersonList& o, const CForceList& t, RyuugenChoice& c) override
    {
        if (t.GetCount() > 1)
            c.second = DowncastGameObject<CForceData>(t.GetAtIndex(1));
        return Answer(o, t, c.officer, c.target);
    }

    int code = kOrderDialogConfirmed;
    int asked = 0;

private:
    int Unit(const CPersonList& o, const CUnitList& t, UnitTargetChoice& c)
    {
        return Answer(o, t, c.officer, c.target);
    }
    template <class Target>
    int Answer(const CPersonList& o, const CGameDataList& t, CPersonData*& officer, Target*& target)
    {
        ++asked;
        officer = DowncastGameObject<CPersonData>(o.GetHead());
        target = DowncastGameObject<Target>(t.GetHead());
        return code;
    }
    IOrderDialogs* m_previous = nullptr;
};

class KeiryakuEntriesTest : public CommandFixtureWorld {
protected:
    void SetUp() override
    {
        CommandFixtureWorld::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
        // The squares of the units lie in the player's city's region.
        for (int x = 3; x <= 9; ++x)
            ShapeSquare(x, 7, 0, 2, kMapObjectFirstCity + city->GetIndex());
        enemyOfficer = NewPerson(10, kPersonOfficer, nullptr);
        enemyOfficer->SetLoyalty(60);
        enemyUnit = NewFieldUnit(4, enemy, enemyCity, 8, 7, 1000, 60, {enemyOfficer});
        // An enemy facility of type 1 and a city facility (type 7) in the city.
        facilities[1]->SetCorps(enemy);
        facilities[7]->SetCorps(enemy);
        enemy->SetFunds(500);
        city->SetTroops(5000, 0);
        fieldUnit->SetMorale(80);
    }
    void TearDown() override
    {
        delete host;
        CommandFixtureWorld::TearDown();
    }

    TaskJournal journal;
    CProbeTask* host = nullptr;
    CPersonData* enemyOfficer = nullptr;
    CUnitData* enemyUnit = nullptr;
};

template <class Exec> CGameData* TargetOf(CTask* task)
{
    auto* executor = dynamic_cast<Exec*>(task);
    return executor ? executor->GetTarget() : nullptr;
}

} // namespace

TEST_F(KeiryakuEntriesTest, EachStratagemGathersItsTargetsOrNamesItsRefusal)
{
    CScopedMessageBank bank(NumberedBank());
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    struct Case {
        const char* what;
        int command;
        std::function<void()> arrange;
        int can;
        std::string refusal;
        CGameData* target; // one of the targets; null none asked
    };
    const Case cases[] = {
        {"偽報 on the enemy unit", 25, [] {}, 1, "6035", enemyUnit},
        {"a unit in formation 27 is a 偽報 target", 25, [&] { enemyUnit->SetFormationIndex(27); }, 1, "6035",
            enemyUnit},
        {"but never a 擾亂 target", 26, [&] { enemyUnit->SetFormationIndex(27); }, 0, "6037", nullptr},
        {"擾亂 on the enemy unit", 26, [] {}, 1, "6038", enemyUnit},
        {"a linked force's units never", 25, [&] { player->SetLinkedForce(enemy); }, 0, "6034", nullptr},
        {"激勵 on an own unit short of morale", 27, [] {}, 1, "6052", fieldUnit},
        {"morale 100 in state 1 is no 激勵 target", 27,
            [&] {
                for (CUnitData* u : {fieldUnit, worksUnit, transportUnit})
                    u->SetMorale(100);
            },
            0, "6051", nullptr},
        {"nor in state 8", 27,
            [&] {
                for (CUnitData* u : {fieldUnit, worksUnit, transportUnit}) {
                    u->SetMorale(100);
                    u->SetState(CUnitData::kStateElated);
                }
            },
            0, "6051", nullptr},
        {"in another state it is", 27,
            [&] {
                for (CUnitData* u : {fieldUnit, worksUnit, transportUnit})
                    u->SetMorale(100);
                fieldUnit->SetState(2);
            },
            1, "6052", fieldUnit},
        {"救援 from 3000 troops", 28, [&] { city->SetTroops(3000, 0); }, 1, "6049", fieldUnit},
        {"救援 from 2999 troops names the 3000 needed", 28, [&] { city->SetTroops(2999, 0); }, 0, "troops 3000",
            nullptr},
        {"救援 without an own unit in reach refuses with 6048 first", 28,
            [&] {
                city->SetTroops(2999, 0);
                for (CUnitData* u : {fieldUnit, worksUnit, transportUnit})
                    u->SetFlag(CUnitData::kFlagOnField, FALSE);
            },
            0, "6048", nullptr},
        {"離間 on the enemy's officer", 29, [] {}, 1, "6045", enemyOfficer},
        {"離間 without a loyal officer abroad", 29, [&] { enemyOfficer->SetLoyalty(0); }, 0, "6068", nullptr},
        {"燒夷 on the enemy facility, never the city facility", 30, [] {}, 1, "6043", facilities[1]},
        {"奪取 needs the facility's corps to have funds", 31, [&] { enemy->SetFunds(0); }, 0, "6040", nullptr},
        {"a linked force's facilities never", 31, [&] { player->SetLinkedForce(enemy); }, 0, "6040", nullptr},
        {"流言 with one other main force", 32,
            [&] {
                leader->SetMainForce(enemy);
                member->SetMainForce(enemy);
            },
            0, "5981", nullptr},
        {"流言 without a force of more than one officer", 32, [&] { enemyOfficer->SetStatusValue(kPersonCaptive); }, 0,
            "5995", nullptr},
        {"流言 with a force of two officers", 32, [] {}, 1, "5982", enemy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a fresh world: the records keep their places.
        TearDown();
        SetUp();
        c.arrange();
        std::unique_ptr<CCommandEntry> entry(CreateKeiryakuEntry(host, player, c.command, city));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->CheckCanRun(), c.can);
        CString text;
        entry->GetRefusalText(text);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(text)), c.refusal);
        if (c.target) {
            const CGameDataList* targets = nullptr;
            if (auto* u = dynamic_cast<CKeiryakuUnitEntry*>(entry.get()))
                targets = &u->GetTargets();
            else if (auto* f = dynamic_cast<CKeiryakuFacilityEntry*>(entry.get()))
                targets = &f->GetTargets();
            else if (auto* p = dynamic_cast<CRikanEntry*>(entry.get()))
                targets = &p->GetTargets();
            else if (auto* r = dynamic_cast<CRyuugenEntry*>(entry.get()))
                targets = &r->GetTargets();
            ASSERT_TRUE(targets);
            EXPECT_TRUE(targets->Contains(c.target));
            EXPECT_FALSE(targets->Contains(facilities[7])) << "a city facility";
        }
    }
}

TEST_F(KeiryakuEntriesTest, InATrialStoryOnlyDiscordBurnSeizeAndRumourAreRefused)
{
    CScopedMessageBank bank(NumberedBank());
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    NewPerson(11, kPersonOfficer, &enemyCity->GetGarrison());
    GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory;
    for (int command = 25; command <= 32; ++command) {
        SCOPED_TRACE(command);
        std::unique_ptr<CCommandEntry> entry(CreateKeiryakuEntry(host, player, command, city));
        EXPECT_EQ(entry->CheckCanRun(), command >= 29 ? 0 : 1);
        CString text;
        entry->GetRefusalText(text);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(text)) == "6126", command >= 29);
    }
}

TEST_F(KeiryakuEntriesTest, EachStratagemBuildsItsExecutorOnTheChosenOfficerAndTarget)
{
    NewPerson(11, kPersonOfficer, &enemyCity->GetGarrison());
    RecordingStratagemDialogs dialogs;
    struct Case {
        int command;
        CGameData* (*targetOf)(CTask*);
        CGameData* target;
    };
    const Case cases[] = {{25, TargetOf<CGihouExec>, enemyUnit}, {26, TargetOf<CKakuranExec>, enemyUnit},
        {27, TargetOf<CGekireiExec>, fieldUnit}, {28, TargetOf<CKyuuenExec>, fieldUnit},
        {29, TargetOf<CRikanExec>, enemyOfficer}, {30, TargetOf<CYakiuchiExec>, facilities[1]},
        {31, TargetOf<CDasshuExec>, facilities[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::unique_ptr<CCommandEntry> entry(CreateKeiryakuEntry(host, player, c.command, city));
        ASSERT_EQ(entry->CheckCanRun(), 1);
        std::unique_ptr<CTask> task(entry->CreateExecutor());
        auto* executor = dynamic_cast<CKeiryakuExec*>(task.get());
        ASSERT_TRUE(executor);
        EXPECT_EQ(executor->GetCommand(), c.command);
        EXPECT_EQ(executor->GetExecutingPerson(), static_cast<CKeiryakuEntry*>(entry.get())->GetOfficers().GetHead());
        EXPECT_EQ(c.targetOf(task.get()), c.target);
    }

    // 流言 with the target force and the second force.
    CRyuugenEntry rumour(host, player, city);
    ASSERT_EQ(rumour.CheckCanRun(), 1);
    std::unique_ptr<CTask> task(rumour.CreateExecutor());
    auto* executor = dynamic_cast<CRyuugenExec*>(task.get());
    ASSERT_TRUE(executor);
    EXPECT_EQ(executor->GetFirstForce(), rumour.GetTargets().GetHead());
    EXPECT_EQ(executor->GetSecondForce(), rumour.GetTargets().GetAtIndex(1));

    // 中止 builds nothing.
    dialogs.code = kOrderDialogCancelled;
    std::unique_ptr<CCommandEntry> entry(CreateKeiryakuEntry(host, player, 27, city));
    ASSERT_EQ(entry->CheckCanRun(), 1);
    EXPECT_EQ(entry->CreateExecutor(), nullptr);
}

TEST_F(KeiryakuEntriesTest, TheCommandMenuOffersEveryStratagemAtTheClickedFacility)
{
    CScopedMessageBank bank(NumberedBank());
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CPlayerTurnTask probe(host, player, city);
    for (int command = 25; command <= 32; ++command) {
        SCOPED_TRACE(command);
        CString hint;
        BOOL enabled = FALSE;
        probe.IsCommandAvailable(hint, enabled, CPlayerTurnTask::kFirstCommandId + command);
        EXPECT_FALSE(std::string(static_cast<LPCSTR>(hint)).empty());
    }
}
