// The stratagem dialogs on the command fixture world: when the strategist
// advises, what each dialog shows of its target and officer, and what the
// rumour dialog offers as its two forces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "framework/draw/MemDIB.h"
#include "framework/draw/VisualObject.h"
#include "orders/person/KeiryakuForceDialogs.h"
#include "orders/person/KeiryakuMapDialogs.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/orders/ScriptedTargets.h"
#include "tests/panels/ListScript.h"
#include "tests/ui/CommonDialogFixture.h"
#include "world/records/MapGeometry.h"
#include "world/store/GameConfig.h"

namespace {

// Copies the list into a vector in list order, so a comparison with == checks the order of the
// forces as well as which ones are there.
std::vector<CGameData*> Members(const CGameDataList& list)
{
    std::vector<CGameData*> members;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
        members.push_back(CGameDataList::GetNext(pos));
    return members;
}

class KeiryakuDlgTest : public OrderDlgWorld {
protected:
    void SetUp() override
    {
        OrderDlgWorld::SetUp();
        // The target choice goes to the list first.
        m_flags = GetGameConfig().GetFlagData();
        GetGameConfig().SetUnitTargetListFirst(1);
        GetGameConfig().SetFacilityTargetListFirst(1);
        sharp = NewPerson(20, kPersonOfficer, &city->GetGarrison());
        // The base value is set first and the abilities are recalculated from it. The discord case
        // later expects this officer's 80 on the dialog.
        sharp->SetBaseIntelligence(80);
        sharp->RecalcAbilities();
        // The list script's clock goes over the one the windows run on.
        script = std::make_unique<CListScript>();
    }
    // The list script goes first because its clock lies over the one the windows run on, and the
    // base fixture is torn down last.
    void TearDown() override
    {
        script.reset();
        // Setting the saved bits only turns bits on, so everything is cleared first. With saved
        // flags 0100 and 0011 added by a test, setting alone would leave 0111; clearing first
        // gives back 0100.
        GetGameConfig().SetFlagDataBits(0xFFFFFFFFu, FALSE);
        GetGameConfig().SetFlagDataBits(m_flags, TRUE);
        OrderDlgWorld::TearDown();
    }
    // Either of two messages counts as advice. The sum is a running total since the display was
    // last cleared, not the number for one step.
    int Advices() const { return display.Count(7313) + display.Count(7317); }
    void AppointStrategist()
    {
        CPersonData* strategist = NewPerson(21, kPersonStrategist, &city->GetGarrison());
        player->SetStrategist(strategist);
    }
    CUnitList& UnitsOf(std::initializer_list<CUnitData*> units)
    {
        CUnitList& list = m_units.emplace_back();
        for (CUnitData* u : units)
            list.Add(u);
        return list;
    }
    // Picks the person in the next list dialog that opens.
    void PickPerson(CPersonData* person)
    {
        // Callers queue this step before the press that opens the list. The person is captured by
        // value because the step runs after this function has returned.
        script->Add([person](CVornListDlg& d) {
            CGameDataList rows;
            d.GetRows(rows, 4);
            // A row is picked by its command id, the first row's id plus the person's position
            // among the rows: position 2 gives kFirstRow + 2.
            CListScript::Command(d, CGameListDlg::kFirstRow + IndexIn(rows, person));
        });
    }

    CPersonData* sharp = nullptr; // intelligence 80, in the player's city
    std::unique_ptr<CListScript> script;
    ScriptedTargets targets;
    // A std::list keeps its elements in place as it grows, so the references handed out by UnitsOf
    // stay valid when later calls add more lists. A vector could move them.
    std::list<CUnitList> m_units;

private:
    DWORD m_flags = 0;
};

} // namespace

TEST_F(KeiryakuDlgTest, TheStrategistAdvisesOnOpeningCompleteAndOnceForEachChangedChoice)
{
    // One of the two pointers is set in each step. A null officer means that the step chooses a
    // target.
    struct Step {
        CPersonData* officer; // else the target
        CUnitData* target;
    };
    struct Case {
        const char* what;
        bool strategist;
        std::vector<CUnitData*> units;
        std::vector<Step> steps;
        std::vector<int> advices; // on opening, then after each step
    };
    // The numbers are running totals. In the first case choosing sharp leaves the total at 1, so
    // he was already the choice on opening although he stands second in the list. The change to
    // officer gives 2, the same unit again stays at 2, and another unit gives 3.
    const Case cases[] = {
        {"one target and two officers: advice on opening, then on each change only", true, {fieldUnit},
            {{sharp, nullptr}, {officer, nullptr}, {nullptr, fieldUnit}, {nullptr, worksUnit}}, {1, 1, 2, 2, 3}},
        {"two targets: nothing until the choice is complete", true, {fieldUnit, worksUnit},
            {{nullptr, worksUnit}, {nullptr, worksUnit}, {officer, nullptr}}, {0, 1, 1, 2}},
        {"no strategist, no advice", false, {fieldUnit}, {{officer, nullptr}, {nullptr, worksUnit}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display.Clear();
        // The player's record is shared by the cases, so the strategist appointed in an earlier
        // one must be removed before the case that expects no advice.
        player->SetStrategist(nullptr);
        if (c.strategist)
            AppointStrategist();
        CUnitList& units = m_units.emplace_back();
        for (CUnitData* u : c.units)
            units.Add(u);
        Scripted<COrderGekireiDlg> dialog(ListOf({officer, sharp}), units);
        std::vector<int> seen;
        dialog.script = [&](int pass) {
            if (pass < 2)
                return;
            // Pass 2 is step 0. Each pass reads the count before it presses, so it sees the effect
            // of the step before. With four steps, passes 2 to 5 press and pass 6 takes the fifth
            // reading and cancels.
            const size_t step = static_cast<size_t>(pass - 2);
            seen.push_back(Advices());
            if (step < c.steps.size()) {
                const Step& s = c.steps[step];
                if (s.officer) {
                    PickPerson(s.officer);
                    Press(dialog, CKeiryakuDlg::kOfficerButton);
                } else {
                    // The target is handed over through targets.next before the press, so no list
                    // step is queued here as it is for an officer.
                    targets.next = s.target;
                    Press(dialog, CKeiryakuDlg::kTargetButton);
                }
            } else {
                Press(dialog, kOrderCancelId);
            }
        };
        dialog.limit = 200;
        EXPECT_EQ(dialog.DoModal(), 2);
        EXPECT_EQ(seen, c.advices);
    }
}

TEST_F(KeiryakuDlgTest, EachDialogShowsItsTargetAndOfficer)
{
    // He has no garrison and so no base to count days from. He is put first in the rescue case's
    // list to show that the days then stay blank, even though officer behind him has a base.
    CPersonData* homeless = NewPerson(22, kPersonOfficer, nullptr);
    CUnitData* empty = NewFieldUnit(5, enemy, enemyCity, 8, 8, 500, 40, {});
    CPersonData* enemyOfficer = NewPerson(23, kPersonOfficer, &enemyCity->GetGarrison());
    const POINT from = city->GetMapPosition();
    const int days = GetTravelDays(from, fieldUnit->GetMapPosition());
    // With a multiple of ten the plain and the arrival days would read the same, and the encourage
    // case could not tell which of them the dialog shows.
    ASSERT_NE(days % 10, 0) << "the plain days differ from the arrival days";
    CChiikiBuildingList seized;
    seized.Add(enemyCity);
    CString travel;
    // The number is padded to three places, so 7 days is written with two spaces before the 7. The
    // expected text must carry the same padding.
    travel.Format("到達預定　%3d日　", days);
    struct Case {
        const char* what;
        // A function instead of a finished dialog, so each one is built only when its case runs
        // and is destroyed before the next is made.
        std::function<CKeiryakuDlg*()> make;
        int id;
        std::string shown;
        bool complete;
    };
    const Case cases[] = {
        {"encourage: the plain travel days",
            [&] { return new COrderGekireiDlg(ListOf({officer}), UnitsOf({fieldUnit})); }, COrderGekireiDlg::kTravel,
            std::string(travel), true},
        {"encourage: an officer without tactic 28 shows ×",
            [&] { return new COrderGekireiDlg(ListOf({officer}), UnitsOf({fieldUnit})); }, COrderGekireiDlg::kEncourage,
            "×", true},
        {"false report: a unit without members leaves the highest intelligence empty",
            [&] { return new COrderGihouDlg(ListOf({officer}), UnitsOf({empty})); },
            COrderGihouDlg::kHighestIntelligence, "", true},
        {"seize: one target and several officers open complete",
            [&] {
                return new COrderDasshuDlg(ListOf({officer, sharp}), seized);
            },
            COrderDasshuDlg::kTroops, " 5000", true},
        {"rescue: without the first officer's base the days are blank",
            [&] {
                return new COrderKyuuenDlg(ListOf({homeless, officer}), UnitsOf({fieldUnit}));
            },
            COrderKyuuenDlg::kTravel, "到達預定　　日", true},
        {"rescue: with two units nothing is chosen",
            [&] {
                return new COrderKyuuenDlg(ListOf({officer}), UnitsOf({fieldUnit, worksUnit}));
            },
            COrderKyuuenDlg::kTravel, "到達預定　　日", false},
        {"discord: a single target is chosen",
            [&] {
                return new COrderRikanDlg(ListOf({officer, sharp}), ListOf({enemyOfficer}));
            },
            COrderRikanDlg::kIntelligence, " 80", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CKeiryakuDlg> dialog(c.make());
        ASSERT_TRUE(dialog->CreateDefault());
        EXPECT_EQ(dialog->GetShownText(c.id), c.shown);
        EXPECT_EQ(dialog->IsControlEnabled(kOrderExecuteId), c.complete);
        // In these cases a complete choice goes with a single target, so the target button is the
        // reverse of execute. The rescue with two units has execute off and the target button on.
        EXPECT_EQ(dialog->IsControlEnabled(CKeiryakuDlg::kTargetButton), !c.complete) << "a single target is chosen";
    }
}

TEST_F(KeiryakuDlgTest, TheMapThumbnailLiesOverItsFrameAndUnderItsCover)
{
    const auto make = [this](int which) -> CKeiryakuDlg* {
        switch (which) {
        case 0:
            return new COrderGekireiDlg(ListOf({officer}), UnitsOf({fieldUnit, worksUnit}));
        case 1:
            return new COrderGihouDlg(ListOf({officer}), UnitsOf({fieldUnit, worksUnit}));
        default:
            return new COrderKyuuenDlg(ListOf({officer}), UnitsOf({fieldUnit, worksUnit}));
        }
    };
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        std::unique_ptr<CKeiryakuDlg> dialog(make(which));
        ASSERT_TRUE(dialog->CreateDefault());
        auto* picture = new CMemDIB;
        // The size matches the rectangle the picture is shown in: 347 - 107 = 240 wide and 299 -
        // 91 = 208 high.
        picture->Create(16, 240, 208, nullptr, true);
        picture->AddRef();
        const CVisualObject* frame = dialog->GetControlObject(CKeiryakuDlg::kThumbnailFrame);
        const CVisualObject* cover = dialog->GetControlObject(CKeiryakuDlg::kThumbnailCover);
        ASSERT_TRUE(frame && cover);
        EXPECT_EQ(frame->m_z, 0);
        EXPECT_EQ(cover->m_z, 4);
        // Added at the frame's depth, as the target's thumbnail is.
        ASSERT_TRUE(dialog->ShowThumbnailPicture(picture, RECT {107, 91, 347, 299}, 0));
        std::vector<const CVisualObject*> drawn; // back to front
        CVisualObjectList* objects = dialog->GetObjectList();
        for (POSITION pos = objects->GetHeadPosition(); pos;) {
            const auto* o = static_cast<const CVisualObject*>(objects->GetNext(pos));
            // Other objects of the dialog are passed over, so only the relative order of these
            // three counts.
            if (o == frame || o == cover || o == dialog->GetThumbnail())
                drawn.push_back(o);
        }
        // Frame and thumbnail share depth 0, so their order depends on the thumbnail being placed
        // after objects of equal depth. If it went before them, the frame would be drawn over the
        // picture. A missing thumbnail also fails, as only two entries would remain.
        EXPECT_EQ(drawn, (std::vector<const CVisualObject*> {frame, dialog->GetThumbnail(), cover}));
    }
}

TEST_F(KeiryakuDlgTest, TheDiscordTargetListShowsTheTargetsLoyaltyAndTheOfficerListTheOfficersOwnColumns)
{
    CPersonData* enemyOfficer = NewPerson(23, kPersonOfficer, &enemyCity->GetGarrison());
    CPersonData* enemySharp = NewPerson(24, kPersonOfficer, &enemyCity->GetGarrison());
    constexpr int kLoyalty = 81;
    std::vector<int> targetColumns, officerColumns;
    // Copies the column ids while the list is open, then picks the person so that it closes. The
    // vector is captured by reference and must outlive the queued step.
    const auto noteColumnsAndPick = [this](std::vector<int>& columns, CPersonData* person) {
        script->Add([&columns, person](CVornListDlg& d) {
            const ListColumnSet& shown = d.GetColumns();
            columns.assign(shown.ids, shown.ids + shown.count);
            CGameDataList rows;
            d.GetRows(rows, 4);
            CListScript::Command(d, CGameListDlg::kFirstRow + IndexIn(rows, person));
        });
    };
    Scripted<COrderRikanDlg> dialog(ListOf({officer, sharp}), ListOf({enemyOfficer, enemySharp}));
    EXPECT_EQ(RunThenClose(dialog,
                  {[&] {
                       noteColumnsAndPick(targetColumns, enemySharp);
                       Press(dialog, CKeiryakuDlg::kTargetButton);
                   },
                      [&] {
                          noteColumnsAndPick(officerColumns, officer);
                          Press(dialog, CKeiryakuDlg::kOfficerButton);
                      }}),
        2);
    // The dialog was cancelled, yet the current choices can still be read. The result getters
    // differ: the rescue test finds them empty after a cancel.
    EXPECT_EQ(dialog.GetTarget(), enemySharp);
    EXPECT_EQ(dialog.GetOfficer(), officer);
    ASSERT_FALSE(targetColumns.empty());
    // Had the officer list never opened, its columns would be empty and the check that loyalty is
    // absent would pass for nothing.
    ASSERT_FALSE(officerColumns.empty());
    const auto shows = [](const std::vector<int>& columns, int id) {
        return std::find(columns.begin(), columns.end(), id) != columns.end();
    };
    EXPECT_TRUE(shows(targetColumns, kLoyalty)) << "whether the target may be swayed";
    EXPECT_FALSE(shows(officerColumns, kLoyalty));
}

TEST_F(KeiryakuDlgTest, TheDiscordExplainsADisabledControlByWhatItWaitsFor)
{
    CPersonData* enemyOfficer = NewPerson(23, kPersonOfficer, &enemyCity->GetGarrison());
    CPersonData* enemySharp = NewPerson(24, kPersonOfficer, &enemyCity->GetGarrison());
    struct Case {
        const char* what;
        std::vector<CPersonData*> officers;
        std::vector<CPersonData*> targets;
        int id;
        bool enabled;
        int explanation;
    };
    // A disabled control explains what holds it back and an enabled one gives its own text. The
    // target button gives 6046 with one target and 8174 with two; execute gives 8038 without a
    // target, 8037 without an officer and 8223 when complete.
    const Case cases[] = {
        {"a single target: the target button", {officer}, {enemyOfficer}, CKeiryakuDlg::kTargetButton, false, 6046},
        {"a single officer: the officer button", {officer}, {enemyOfficer}, CKeiryakuDlg::kOfficerButton, false, 6046},
        {"no target yet: execute", {officer}, {enemyOfficer, enemySharp}, kOrderExecuteId, false, 8038},
        {"no officer: execute", {}, {enemyOfficer}, kOrderExecuteId, false, 8037},
        {"two targets: the target button", {officer}, {enemyOfficer, enemySharp}, CKeiryakuDlg::kTargetButton, true,
            8174},
        {"complete: execute", {officer}, {enemyOfficer}, kOrderExecuteId, true, 8223},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPersonList& officers = ListOf({});
        for (CPersonData* p : c.officers)
            officers.Add(p);
        CPersonList& candidates = ListOf({});
        for (CPersonData* p : c.targets)
            candidates.Add(p);
        Scripted<COrderRikanDlg> dialog(officers, candidates);
        // Starts as the opposite of the expected state, so the check fails if the second pass is
        // never reached.
        bool enabled = !c.enabled;
        int explanation = 0;
        RunThenClose(dialog,
            {[] {},
                [&] {
                    enabled = dialog.IsControlEnabled(c.id);
                    explanation = HoverExplanation(dialog, c.id);
                }});
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(explanation, c.explanation);
    }
}

TEST_F(KeiryakuDlgTest, TheDiscordAndRumourRefreshAfterEveryChoiceEvenOneCancelledOrNotOffered)
{
    CPersonData* enemyOfficer = NewPerson(23, kPersonOfficer, &enemyCity->GetGarrison());
    CPersonData* enemySharp = NewPerson(24, kPersonOfficer, &enemyCity->GetGarrison());
    CForceList forces;
    forces.Add(enemy);
    forces.Add(leader);
    struct Case {
        const char* what;
        bool rumour;
        int button;
        // False for the second force, since nothing is offered before a target force is chosen.
        // The press must refresh the preview all the same.
        bool listOpens;
    };
    const Case cases[] = {
        {"discord: target cancelled", false, CKeiryakuDlg::kTargetButton, true},
        {"discord: officer cancelled", false, CKeiryakuDlg::kOfficerButton, true},
        {"rumour: target force cancelled", true, COrderRyuugenDlg::kTargetButton, true},
        {"rumour: second force before a target", true, COrderRyuugenDlg::kSecondButton, false},
        {"rumour: actor cancelled", true, COrderRyuugenDlg::kActorButton, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rumour) {
            Scripted<PreviewCounted<COrderRyuugenDlg>> dialog(ListOf({officer, sharp}), forces);
            ExpectPressRefreshesPreview(dialog, *script, c.button, c.listOpens);
        } else {
            Scripted<PreviewCounted<COrderRikanDlg>> dialog(
                ListOf({officer, sharp}), ListOf({enemyOfficer, enemySharp}));
            ExpectPressRefreshesPreview(dialog, *script, c.button, c.listOpens);
        }
    }
}

TEST_F(KeiryakuDlgTest, ARescueWithOneUnitStartsOnItAndCancelLeavesTheResultEmpty)
{
    AppointStrategist();
    Scripted<COrderKyuuenDlg> dialog(ListOf({officer, sharp}), UnitsOf({fieldUnit}));
    bool targetButton = true;
    CMapObjectData* chosen = nullptr;
    dialog.script = [&](int pass) {
        if (pass != 2)
            return;
        targetButton = dialog.IsControlEnabled(CKeiryakuDlg::kTargetButton);
        chosen = dialog.GetTarget();
        Press(dialog, kOrderCancelId);
    };
    dialog.limit = 50;
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_FALSE(targetButton);
    EXPECT_EQ(chosen, fieldUnit);
    // The unit was the current target while the dialog was open, but after the cancel neither
    // result may carry it or an officer.
    EXPECT_EQ(dialog.GetResultOfficer(), nullptr);
    EXPECT_EQ(dialog.GetResultTarget(), nullptr);
}

TEST_F(KeiryakuDlgTest, TheRumourOffersOnlyForcesItMayWorkAgainstAndASecondOutsideTheTarget)
{
    // Each force with two officers in a city of its own.
    const auto staffed = [this](int force, int cityIndex, int person, CForceData* main) {
        // The person is made twice with the same index: first without a garrison, because the
        // force needs its head before its city can exist, and then again inside that city. For
        // force 6 this gives persons 31 and 32 in city 4 at x 6.
        CForceData* f = NewForce(force, NewPerson(person, main ? kPersonCommander : kPersonRuler, nullptr), main);
        CCityData* c = NewCity(cityIndex, f, 2 + cityIndex, 12);
        NewPerson(person, main ? kPersonCommander : kPersonRuler, &c->GetGarrison());
        NewPerson(person + 1, kPersonOfficer, &c->GetGarrison());
        return f;
    };
    NewPerson(30, kPersonOfficer, &enemyCity->GetGarrison());
    CForceData* enemyCorps = staffed(6, 4, 31, enemy);
    CForceData* linked = staffed(7, 5, 33, nullptr);
    // This force has a city but nobody in a garrison, as its ruler is placed nowhere. It is the
    // one that must be left out for want of officers.
    CForceData* lonely = NewForce(8, NewPerson(35, kPersonRuler, nullptr));
    NewCity(6, lonely, 9, 12);
    for (CForceData* f : {leader, member}) {
        // City, position and officer are derived from the force's index so that they don't
        // collide. Index 3 would give city 8 at x 6 and officer 43.
        CCityData* c = NewCity(f->GetIndex() + 5, f, f->GetIndex() * 2, 14);
        NewPerson(40 + f->GetIndex(), kPersonOfficer, &c->GetGarrison());
        NewPerson(f->GetRuler()->GetIndex(), kPersonRuler, &c->GetGarrison());
    }
    player->SetLinkedForce(linked);
    CForceList all;
    for (CForceData* f : {player, corps, enemy, enemyCorps, leader, member, linked, lonely})
        all.Add(f);
    struct Case {
        const char* what;
        bool inCoalition;
        std::vector<CGameData*> offered;
    };
    // The player, his corps, the linked force and the lonely one are missing from both lists.
    // Joining the coalition also removes leader and member. The order is that of the list passed
    // in.
    const Case cases[] = {
        {"outside the coalition", false, {enemy, enemyCorps, leader, member}},
        {"in the coalition: not its members nor its leader", true, {enemy, enemyCorps}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->SetCoalitionMember(c.inCoalition);
        COrderRyuugenDlg dialog(ListOf({officer}), all);
        EXPECT_EQ(Members(dialog.GetCandidateForces()), c.offered);
    }
    // The player leaves the coalition again because the second half needs leader and member on
    // offer.
    player->SetCoalitionMember(false);

    // The second force never of the target's main force; a new target
    // empties it and 執行 waits for it again.
    Scripted<COrderRyuugenDlg> dialog(ListOf({officer, sharp}), all);
    std::vector<CGameData*> seconds;
    bool executeBefore = false;
    // This and secondAfter start with values the test must see replaced, so a script that stops
    // before pass 6 fails.
    bool executeAfter = true;
    int explanation = 0;
    CForceData* secondAfter = enemy;
    const auto pickForce = [this](CForceData* force) {
        script->Add([force](CVornListDlg& d) {
            CGameDataList rows;
            d.GetRows(rows, 4);
            CListScript::Command(d, CGameListDlg::kFirstRow + IndexIn(rows, force));
        });
    };
    // Pass 2 makes enemy the target, pass 3 reads the second candidates and takes leader, pass 4
    // finds execute enabled and changes the target to member. Pass 5 does nothing, and pass 6
    // reads what the change left behind and cancels.
    dialog.script = [&](int pass) {
        switch (pass) {
        case 2:
            pickForce(enemy);
            Press(dialog, COrderRyuugenDlg::kTargetButton);
            break;
        case 3: {
            CForceList offered;
            dialog.GetSecondCandidates(offered);
            seconds = Members(offered);
            pickForce(leader);
            Press(dialog, COrderRyuugenDlg::kSecondButton);
            break;
        }
        case 4:
            executeBefore = dialog.IsControlEnabled(kOrderExecuteId);
            pickForce(member);
            Press(dialog, COrderRyuugenDlg::kTargetButton);
            break;
        case 6:
            executeAfter = dialog.IsControlEnabled(kOrderExecuteId);
            secondAfter = dialog.GetSecondForce();
            explanation = HoverExplanation(dialog, kOrderExecuteId);
            Press(dialog, kOrderCancelId);
            break;
        default:
            break;
        }
    };
    dialog.limit = 200;
    EXPECT_EQ(dialog.DoModal(), 2);
    // With enemy as the target, enemyCorps drops out as well because enemy is its main force,
    // which leaves leader and member of the four candidates.
    EXPECT_EQ(seconds, (std::vector<CGameData*> {leader, member}));
    EXPECT_TRUE(executeBefore);
    EXPECT_FALSE(executeAfter);
    // The second force is emptied although leader is not the new target: changing the target is
    // enough, and execute is disabled until a second is chosen again.
    EXPECT_EQ(secondAfter, nullptr);
    EXPECT_EQ(explanation, 8056);
}
