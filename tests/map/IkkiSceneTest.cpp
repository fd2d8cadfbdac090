// The duel scene on the headless screen over the demo data, on the manual
// clock with a seeded display generator: a bout's actions and bars, the
// closing second, a parry, a run of blows, a knock-out, a replacement, the
// held button, the balloon's nested tick, the sheets, windows and sound it
// gives back, the scripts it refuses, a missing backdrop, the training
// dialog's effect and the queue playing a duel record.
#include <functional>
#include <optional>
#include <set>

#include "framework/window/GameApp.h"
#include "map/anime/AnimeQueue.h"
#include "map/anime/MapScenes.h"
#include "map/ikki/DynamicEffectVO.h"
#include "map/ikki/IkkiDlg.h"
#include "map/zoomin/ZoomInTables.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/map/MapViewFixture.h"
#include "tests/map/MotionFixture.h"
#include "tests/map/ZoomInFixture.h"
#include "tests/support/HeadlessScreen.h"
#include "ui/dialog/DynamicEffects.h"
#include "ui/dialog/KunrenDlg.h"
#include "ui/font/GameFonts.h"

namespace {

// The scene with a hook after every step of an action and on every pass of
// its modal loop (each pass a millisecond of the manual clock at least).
class CScriptedDuel : public CIkkiDlg {
public:
    using CIkkiDlg::CIkkiDlg;
    // The hook runs before the base's own refresh, so it sees the scene as the previous tick left
    // it. The balloon test relies on this being called from the balloon's nested loop too, where
    // OnModalIdle of the scene gives no view.
    void Refresh() override
    {
        if (tick)
            tick(*this);
        CIkkiDlg::Refresh();
    }
    // A pass first takes the snapshot, then runs the test's hook, then checks the pass limit, and
    // hands over to the base last. The base call may end the scene, so whatever a test wants to
    // read has to be taken before it.
    void OnModalIdle() override
    {
        ++passes;
        // What the bars show while the scene still has them.
        if (GetPhase() == kIkkiPhaseFinish) {
            // Counted afresh on each finishing pass. Without the reset the sum would grow with the
            // number of passes instead of staying at the number of soldiers.
            soldiers = 0;
            for (int slot = 0; slot < kSoldierCount; ++slot)
                soldiers += GetSoldier(slot) ? 1 : 0;
        }
        // Each finishing pass overwrites the values of the one before, so after DoModal the arrays
        // hold the last state seen in the closing phase. That is why bars still sliding when the
        // phase begins can be checked at their end value.
        if (GetPhase() == kIkkiPhaseFinish)
            for (int side = 0; side < 2; ++side) {
                stamina[side] = GetPanel(side).GetStamina();
                // A side without a duellist counts as not at its place, so a missing figure fails
                // the check instead of crashing it.
                atPlace[side] = GetDuellist(side) && GetDuellist(side)->IsAtPlace(side);
                for (int bar = 0; bar < 2; ++bar)
                    shown[side][bar] = GetPanel(side).GetBar(bar)->GetShown();
            }
        if (idle)
            idle(*this);
        // Stops a scene that would never end. The limit is passed at 400001 passes at the
        // earliest, so Run's check for fewer than 400000 turns the forced end into a test failure.
        if (passes > 400000 && IsInModalLoop())
            EndModalLoop(99);
        CIkkiDlg::OnModalIdle();
    }
    // The base is called again and again for the same action, one step at a time. The trace takes
    // an action at step 0, before the base plays it, and the hook follows once the base has
    // returned, including after a nested loop inside the step.
    bool PlayAction(const CIkkiActBase& action) override
    {
        // Read before the base call, which may move the step on. The hook therefore gets the
        // number of the step just played, not of the next one.
        const int step = GetActionStep();
        if (step == 0)
            trace.push_back(Describe(action));
        const bool finished = CIkkiDlg::PlayAction(action);
        if (after)
            after(*this, action, step);
        return finished;
    }
    // The kind decides which cast is valid, as the action arrives as its base type. A kIkkiHit by
    // side 0 with damage 40 becomes "blow 0 r1 d40", and a parry by side 1 becomes "blow 1 r0 d0".
    static std::string Describe(const CIkkiActBase& action)
    {
        switch (action.GetKind()) {
        case kIkkiActEntry:
            return StoryLine("entry %d", static_cast<const CIkkiActEntry&>(action).side);
        case kIkkiActExchange: {
            const auto& blow = static_cast<const CIkkiActExchange&>(action);
            return StoryLine("blow %d r%d d%d", blow.attacker, blow.result, blow.damage);
        }
        case kIkkiActMessage:
            return StoryLine("line %d", static_cast<const CIkkiActMessage&>(action).side);
        default:
            return "ready";
        }
    }
    std::function<void(CScriptedDuel&)> idle;
    std::function<void(CScriptedDuel&)> tick;
    // Its last argument is the step that has just been played. Tests pick their moment with it,
    // such as step 9 of a blow for the state at the landing.
    std::function<void(CScriptedDuel&, const CIkkiActBase&, int)> after;
    std::vector<std::string> trace;
    int passes = 0;
    // The value -1 means that the closing phase was never reached, which keeps an early end apart
    // from a true stamina of 0.
    int stamina[2] = {-1, -1};
    bool atPlace[2] = {false, false};
    int soldiers = 0;
    // Indexed by side and then by bar. This is the value the bar draws, which can lag behind the
    // panel's stamina while the bar slides.
    int shown[2][2] = {{-1, -1}, {-1, -1}};
};

class SceneApp : public CGameApp {
public:
    SceneApp()
        : CGameApp("VornVX")
    {
    }
};

class IkkiSceneTest : public MainmapViewFixture {
protected:
    void SetUp() override
    {
        disp_srand(7);
        MainmapViewFixture::SetUp();
        m_appDocument.emplace(m_app, *m_vornDoc);
        ASSERT_EQ(LoadGameFonts(), 1);
        ASSERT_NE(MakeMainmap(), nullptr);
        // Seeded a second time because the set-up above may have drawn numbers. The scene then
        // starts from the same point of the sequence whatever the loading used.
        disp_srand(7);
        ResetAnimeArena();
    }
    void TearDown() override
    {
        // Opened on the base fixture's document after the base's set-up, so it is closed before
        // the base's tear-down, in reverse order.
        m_appDocument.reset();
        MainmapViewFixture::TearDown();
    }
    // Both entries with stamina 100 and a ready action; lines only when asked.
    static void Open(CIkkiScript& script, int cutIns, int playerSide, bool lines = false)
    {
        // The header has to come first because SetHeader drops the actions already in the script.
        // It also fixes the flag phase at 0, in place of the one drawn by the constructor.
        script.SetHeader(cutIns, playerSide, 0, 0, 0, 0, -1, 1, -1);
        script.AddEntry(0, 1, "關羽", 97, 0, 0, 100);
        if (lines)
            script.AddMessage(0, "來將通名");
        script.AddEntry(1, 2, "華雄", 90, 0, 0, 100);
        if (lines)
            script.AddMessage(1, "吃我一刀");
        script.AddReady();
    }
    // Returns the milliseconds of the manual clock the scene took. They don't depend on the speed
    // of the machine, so tests can compare them with fixed limits.
    ULONGLONG Run(CScriptedDuel& scene)
    {
        const ULONGLONG start = m_clock.m_now;
        EXPECT_NE(scene.DoModal(), CDialog::kCreateFailed);
        EXPECT_LT(scene.passes, 400000) << "it closed by itself";
        return m_clock.m_now - start;
    }
    // The effects played on a channel, in order.
    std::vector<int> Played(int channel) const
    {
        std::vector<int> effects;
        for (const std::string& line : m_zoomSound.log) {
            int c = 0, e = 0, loop = 0;
            // All three numbers must be read for a line to count, which skips entries such as
            // "Save" or "Ambient". A line "Play 1 148 0" adds 148 to the list of channel 1.
            if (std::sscanf(line.c_str(), "Play %d %d %d", &c, &e, &loop) == 3 && c == channel)
                effects.push_back(e);
        }
        return effects;
    }

    SceneApp m_app;
    // Optional so that TearDown can end the scope itself instead of leaving it to the fixture's
    // destructor, which runs after the base's TearDown.
    std::optional<ScopedAppDocument> m_appDocument;
    RecordingZoomInSound m_zoomSound;
};

} // namespace

TEST_F(IkkiSceneTest, OneBoutPlaysEveryActionInOrderAndClosesASecondAfterTheLastCrowdReaction)
{
    CIkkiScript script;
    Open(script, 0, 0, true);
    // The hits take 40 and 60 from side 1, which brings its 100 to exactly 0, while the parry
    // between them takes nothing from side 0.
    script.AddExchange(0, kIkkiHit, 40, -1, 0);
    script.AddExchange(1, kIkkiParried, 0, -1, 0);
    script.AddExchange(0, kIkkiCritical, 60, 95, 1);
    CScriptedDuel scene(script);
    ULONGLONG lastReaction = 0;
    std::vector<int> phases;
    scene.idle = [&](CScriptedDuel& s) {
        // Stores a phase just when it changes, so the list shows the order of the phases and not
        // how many passes each one lasted.
        if (phases.empty() || phases.back() != s.GetPhase())
            phases.push_back(s.GetPhase());
    };
    scene.after = [&](CScriptedDuel&, const CIkkiActBase& action, int step) {
        // Every blow overwrites the time at its step 14, so the last blow's value remains and the
        // closing time is measured from there.
        if (action.GetKind() == kIkkiActExchange && step == 14)
            lastReaction = m_clock.m_now;
    };
    Run(scene);
    EXPECT_EQ(phases, (std::vector<int> {kIkkiPhaseNone, kIkkiPhaseDarken, kIkkiPhaseBuild, kIkkiPhaseBrighten,
                          kIkkiPhasePlay, kIkkiPhaseFinish}));
    EXPECT_EQ(scene.trace, (std::vector<std::string> {"entry 0", "line 0", "entry 1", "line 1", "ready",
                               "blow 0 r1 d40", "blow 1 r0 d0", "blow 0 r2 d60"}));
    EXPECT_EQ(scene.stamina[1], 0);
    EXPECT_EQ(scene.shown[1][0], 0) << "bar A slid all the way";
    EXPECT_EQ(scene.shown[1][1], 0);
    EXPECT_EQ(scene.stamina[0], 100);
    ASSERT_NE(lastReaction, 0u);
    const ULONGLONG closing = m_clock.m_now - lastReaction;
    EXPECT_GE(closing, 1000u);
    // The upper limit leaves 100 ms for the passes between the end of the second and the return of
    // DoModal.
    EXPECT_LE(closing, 1100u);
    EXPECT_TRUE(m_zoomSound.Logged("Ambient 164 1"));
}

TEST_F(IkkiSceneTest, AParryShowsTheRecoilAndItsSoundMovesNoBarAndResetsTheCombo)
{
    CIkkiScript script;
    Open(script, 0, 0);
    script.AddExchange(0, kIkkiHit, 10, -1, 0);
    script.AddExchange(0, kIkkiParried, 0, -1, 0);
    CScriptedDuel scene(script);
    int pose = -1, comboBefore = -1, comboAfter = -1, stamina = -1, sound = -1;
    scene.after = [&](CScriptedDuel& s, const CIkkiActBase& action, int step) {
        // The first blow is a hit with result 1, so a test for result 0 leaves the parry alone.
        // The values below come from that one blow.
        if (action.GetKind() != kIkkiActExchange || static_cast<const CIkkiActExchange&>(action).result != 0)
            return;
        // Still 1 from the hit before, as the parry has not landed at step 0. At step 9 it has
        // landed and the combo is back at 0, while stamina stays at 100 - 10 = 90.
        if (step == 0)
            comboBefore = s.GetCombo(0);
        if (step == 9) {
            pose = s.GetDuellist(1)->GetPose();
            comboAfter = s.GetCombo(0);
            stamina = s.GetPanel(1).GetStamina();
        }
        // The blow's sound was queued at the landing and played at the next tick.
        if (step == 10 && !Played(1).empty())
            sound = Played(1).back();
    };
    Run(scene);
    EXPECT_EQ(pose, 7);
    EXPECT_EQ(comboBefore, 1);
    EXPECT_EQ(comboAfter, 0);
    EXPECT_EQ(stamina, 90) << "the parry moved no bar";
    EXPECT_EQ(sound, 148);
}

TEST_F(IkkiSceneTest, ThreeDamagingBlowsByTheStrongerSidePlayCutIn27WithCutInsOff)
{
    CIkkiScript script;
    Open(script, 0, 0);
    // Three blows of 10 leave side 1 at 70, so the cut-in comes from the run of blows and not from
    // a knock-out.
    for (int i = 0; i < 3; ++i)
        script.AddExchange(0, kIkkiHit, 10, -1, 0);
    CScriptedDuel scene(script);
    std::vector<int> cutIns;
    scene.after = [&](CScriptedDuel& s, const CIkkiActBase&, int step) {
        if (step == 10)
            cutIns.push_back(s.GetCutIn() ? 27 : 0);
    };
    Run(scene);
    EXPECT_EQ(cutIns, (std::vector<int> {0, 0, 27}));
    EXPECT_EQ(Played(5), (std::vector<int> {GetDynamicEffectSoundOf(27)}));
}

TEST_F(IkkiSceneTest, AKnockOutWithoutCutInsShowsTheVictoryPoseAndTheSoundOfThePlayerSide)
{
    // Side 0 wins both times and just the player's side changes. With the player on the losing
    // side 1 the last sound on channel 2 is 147; with the player on the winning side 0 the last on
    // channel 1 is 146.
    for (const auto& [player, channel, effect] : {std::tuple {1, 2, 147}, std::tuple {0, 1, 146}}) {
        // The recorder keeps its log for the whole test, so the first round's sounds would
        // otherwise be counted in the second.
        m_zoomSound.log.clear();
        CIkkiScript script;
        Open(script, 0, player);
        script.AddExchange(0, kIkkiDeadly, 100, 40, 2);
        CScriptedDuel scene(script);
        int victory = -1;
        bool cutIn = false;
        scene.after = [&](CScriptedDuel& s, const CIkkiActBase&, int step) {
            // Gathered over every step, since a cut-in that appeared and went again between two
            // chosen steps would be missed by a single look.
            cutIn = cutIn || s.GetCutIn();
            if (step == 13)
                victory = s.GetDuellist(0)->GetPose();
        };
        Run(scene);
        EXPECT_EQ(victory, 3) << player;
        EXPECT_FALSE(cutIn) << player;
        const std::vector<int> played = Played(channel);
        EXPECT_EQ(played.empty() ? -1 : played.back(), effect) << player;
        EXPECT_EQ(scene.stamina[1], 0);
    }
}

TEST_F(IkkiSceneTest, AReplacementFadesTheOldDuellistRaisesTheOtherSideAndTheCrowdCheers)
{
    CIkkiScript script;
    Open(script, 0, 0);
    // Side 0 drops to 100 - 30 = 70 before its knock-out blow. The new entry for side 1 then
    // raises it by 20 to 90, a gain that would be harder to see from a full bar.
    script.AddExchange(1, kIkkiHit, 30, -1, 0);
    script.AddExchange(0, kIkkiDeadly, 100, -1, 0);
    script.AddEntry(1, 3, "貂蟬", 30, 1, 0, 100);
    script.AddReady();
    CScriptedDuel scene(script);
    BlendMode faded = 1234;
    int raised = -1, effects = -1, setCount = -1;
    // A pixel of the side's standing pose: the demo's women wear other colours.
    auto cloth = [] {
        RECT cell;
        const CPictureSurface* surface = GetFrameBuffer()->LookupPicture(kIkkiDuellistSheet + 10, &cell);
        return surface && surface->m_pixels ? surface->m_pixels[50 * surface->m_stride + 32] : -1;
    };
    int clothBefore = -1, clothAfter = -1;
    scene.after = [&](CScriptedDuel& s, const CIkkiActBase& action, int step) {
        // The opening entries have faces 1 and 2, so face 3 singles out the replacement.
        if (action.GetKind() != kIkkiActEntry || static_cast<const CIkkiActEntry&>(action).face != 3)
            return;
        // The sheets still hold the old duellist after step 0 and the new one's pictures after
        // step 1. Both samples are needed at these steps, or the comparison would read the same
        // pictures twice.
        if (step == 0)
            clothBefore = cloth();
        if (step == 1) {
            faded = s.GetDuellist(1)->GetMode();
            clothAfter = cloth();
        }
        if (step == 3) {
            raised = s.GetPanel(0).GetStamina();
            // The panel of side 1 is set once for the opening entry and once for the replacement,
            // hence 2.
            setCount = s.GetPanel(1).GetSetCount();
            effects = static_cast<int>(ObjectsOfClass<CIkkiUnitEffectVO>(*s.GetMotionList()).size());
        }
    };
    Run(scene);
    EXPECT_EQ(faded, BLEND_HIDDEN) << "the old duellist faded out";
    EXPECT_NE(clothBefore, -1);
    EXPECT_NE(clothBefore, clothAfter) << "the side's sheets hold the other sex's pictures";
    EXPECT_EQ(setCount, 2);
    EXPECT_EQ(raised, 90) << "70 + 20";
    EXPECT_GE(effects, 6) << "the new side's crowd cheers with effects";
    ASSERT_NE(scene.GetCurrentEntry(1), nullptr);
    EXPECT_EQ(scene.GetCurrentEntry(1)->female, 1);
    EXPECT_TRUE(scene.atPlace[1]) << "the ready action walked the new one in";
    EXPECT_EQ(scene.stamina[1], 100);
    EXPECT_EQ(scene.shown[0][1], 90) << "bar B rose to the raised stamina";
}

TEST_F(IkkiSceneTest, TheLeftButtonHeldPlaysThroughQuicklyWithEveryBlowLandedAndEveryBarAtItsValue)
{
    CIkkiScript slowScript, fastScript;
    for (CIkkiScript* script : {&slowScript, &fastScript}) {
        Open(*script, 1, 0);
        // Side 1 goes from 100 to 75 and then to 0, and side 0 from 100 to 50. Both runs must end
        // there however fast they play.
        script->AddExchange(0, kIkkiHit, 25, -1, 0);
        script->AddExchange(1, kIkkiCritical, 50, -1, 0);
        script->AddExchange(0, kIkkiDeadly, 75, 80, 1);
    }
    CScriptedDuel slow(slowScript);
    const ULONGLONG slowTime = Run(slow);
    // Puts the generator back to the seed from SetUp, so the numbers drawn by the slow run don't
    // carry over into the fast one.
    disp_srand(7);
    CScriptedDuel fast(fastScript);
    bool pressed = false;
    fast.idle = [&](CScriptedDuel&) {
        // Pressed once on the first pass and not released until the scene has returned, so the
        // button is down for the whole duel.
        if (!pressed) {
            pressed = true;
            m_backend.MouseDown(0, 500, 400);
        }
    };
    const ULONGLONG fastTime = Run(fast);
    m_backend.MouseUp(0, 500, 400);
    // Handles the release now, so that no mouse message is left waiting after the test.
    Pump();
    EXPECT_LT(fastTime * 2, slowTime) << fastTime << " against " << slowTime;
    EXPECT_EQ(fast.trace, slow.trace);
    // Hurrying must not leave a bar part of the way through its slide, so the drawn value is
    // compared with the stamina for both bars of both sides.
    for (int side = 0; side < 2; ++side)
        for (int bar = 0; bar < 2; ++bar)
            EXPECT_EQ(fast.shown[side][bar], fast.stamina[side]) << side << " " << bar;
    EXPECT_EQ(fast.stamina[1], 0);
    EXPECT_EQ(fast.stamina[0], 50);
}

TEST_F(IkkiSceneTest, TheBalloonRunsTheDuelsTickInItsOwnLoopAndOnlyItsWaitHoldsTheNextAction)
{
    CIkkiScript script;
    Open(script, 0, 0, true);
    CScriptedDuel scene(script);
    int nestedTicks = 0;
    bool held = true;
    std::set<int> frames;
    ULONGLONG opened = 0, closed = 0;
    scene.tick = [&](CScriptedDuel& s) {
        if (!s.GetMessage())
            return;
        if (nestedTicks++ == 0)
            opened = m_clock.m_now;
        // The comparison is with the whole set of bits, so another wait beside the balloon's fails
        // it as well. Once false, the flag stays false for the rest of the scene.
        held = held && s.GetWaitBits() == (1u << kIkkiWaitBalloon) && s.GetActionStep() == 0;
        // An idle soldier of side 1 loops its frames behind the balloon.
        frames.insert(s.GetSoldier(17)->GetIndex());
    };
    scene.after = [&](CScriptedDuel&, const CIkkiActBase& action, int) {
        // The step that shows a line returns after its balloon has closed, so this is the closing
        // time. Testing for 0 keeps the first balloon's, to match the opening time taken on the
        // first nested tick.
        if (action.GetKind() == kIkkiActMessage && closed == 0)
            closed = m_clock.m_now;
    };
    Run(scene);
    EXPECT_EQ(scene.trace, (std::vector<std::string> {"entry 0", "line 0", "entry 1", "line 1", "ready"}));
    EXPECT_GT(nestedTicks, 100) << "the duel ticked inside the balloon's loop";
    EXPECT_TRUE(held) << "only the balloon's wait, and no next action started";
    EXPECT_GT(frames.size(), 1u) << "the figures kept moving";
    EXPECT_GE(closed - opened, 2900u) << "the balloon stayed its three seconds";
    EXPECT_LE(closed - opened, 3200u);
}

TEST_F(IkkiSceneTest, SheetsWindowsAndSoundAreGivenBack)
{
    CFrameBuffer* registry = GetFrameBuffer();
    ASSERT_NE(registry, nullptr);
    HWND view = m_views.front();
    CIkkiScript script;
    Open(script, 0, 0);
    bool registered = true, hidden = true;
    {
        // The inner block destroys the scene before the checks that follow, as the sheets must be
        // gone once it no longer exists.
        CScriptedDuel scene(script);
        scene.idle = [&](CScriptedDuel&) {
            // Checked on every pass from the first one on, so all 57 sheets have to be there
            // before the loop starts and stay until it ends.
            for (PictureId id = 30000; id <= 30056; ++id)
                registered = registered && registry->GetPictureElement(id) != nullptr;
            hidden = hidden && !::IsWindowVisible(view);
        };
        Run(scene);
        EXPECT_EQ(scene.CountFlags(), 22);
    }
    EXPECT_TRUE(registered);
    EXPECT_TRUE(hidden);
    for (PictureId id = 30000; id <= 30056; ++id)
        EXPECT_EQ(registry->GetPictureElement(id), nullptr) << id;
    EXPECT_TRUE(::IsWindowVisible(view));
    EXPECT_EQ(m_zoomSound.preloaded, (std::vector<int> {144, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154}));
    // Being first and last in the log shows that the sound state is saved before the scene plays
    // anything and put back after its last sound.
    EXPECT_EQ(m_zoomSound.log.front(), "Save");
    EXPECT_EQ(m_zoomSound.log.back(), "Restore 42");
}

TEST_F(IkkiSceneTest, ScriptsWithoutBothDuellistsOrDisabledShowNothingAndStayUntouched)
{
    CIkkiScript disabled(false);
    CIkkiScript oneSided;
    // Only side 0 gets an entry, so this script is enabled and has actions but still lacks an
    // opponent.
    oneSided.AddEntry(0, 1, "關羽", 97, 0, 0, 100);
    oneSided.AddExchange(0, kIkkiHit, 10, -1, 0);
    for (CIkkiScript* script : {&disabled, &oneSided}) {
        const int count = script->GetCount();
        const ULONGLONG before = m_clock.m_now;
        m_zoomSound.log.clear();
        PlayDuel(*script);
        // The clock moves with each pass of a modal loop, so an unchanged time means that no loop
        // was entered.
        EXPECT_EQ(m_clock.m_now, before) << "no scene ran";
        EXPECT_TRUE(m_zoomSound.log.empty());
        EXPECT_EQ(script->GetCount(), count);
    }
}

TEST_F(IkkiSceneTest, AMissingBackdropStillGetsPanelsDuellistsSoldiersAndFlags)
{
    // Removed from the fixture's copy of the data before the scene is made, so loading the
    // backdrop fails and the rest must be built without it.
    ASSERT_EQ(std::remove((m_copy.Path() + "/G_Ikki.r7").c_str()), 0);
    CIkkiScript script;
    Open(script, 0, 0);
    CScriptedDuel scene(script);
    Run(scene);
    EXPECT_FALSE(scene.IsBackdropShown());
    EXPECT_EQ(scene.CountFlags(), 22);
    EXPECT_EQ(scene.stamina[0], 100) << "the panels were built";
    EXPECT_TRUE(scene.atPlace[0] && scene.atPlace[1]) << "the duellists were made and walked up";
    EXPECT_EQ(scene.soldiers, CIkkiDlg::kSoldierCount);
}

TEST_F(IkkiSceneTest, TheTrainingDialogPlaysItsEffectUntilTheEffectObjectReportsFinished)
{
    // The dialog's hook uses the installed effects without a null test, so this has to come before
    // the dialog runs.
    InstallDynamicEffects();
    class CWatchedKunren : public CKunrenDlg {
    public:
        using CKunrenDlg::CKunrenDlg;
        void OnModalIdle() override
        {
            // There may be no effect object on a given pass. Seeing one unfinished on a single
            // pass is enough, and the flag then stays set.
            if (CMotionVO* effect = GetEffectObject())
                running = running || GetDynamicEffects()->IsDynamicEffectFinished(effect) == false;
            CKunrenDlg::OnModalIdle();
        }
        bool running = false;
    };
    const ULONGLONG before = m_clock.m_now;
    {
        CWatchedKunren dialog(27);
        dialog.DoModal();
        EXPECT_TRUE(dialog.running);
    }
    // Four frames of 200 ms and the fade, then the closing second.
    EXPECT_GE(m_clock.m_now - before, 1800u);
    SetDynamicEffects(nullptr);
}

namespace {

// The map's scenes with the duel: what the program installs.
class DuelScenes : public CMapSceneStandIns {
public:
    DuelScenes() { m_previous = SetMapScenes(this); }
    ~DuelScenes() override { SetMapScenes(m_previous); }
    void RunDuelScene(CIkkiScript& script) override
    {
        ++runs;
        PlayDuel(script);
    }
    int runs = 0;

private:
    IMapScenes* m_previous = nullptr;
};

} // namespace

TEST_F(IkkiSceneTest, TheQueuePlaysADuelRecordsScriptAndFreesIt)
{
    // Counts its own destruction through a reference, so the count can still be read once the
    // script is gone. The counter has to outlive the script.
    struct CountedScript : CIkkiScript {
        explicit CountedScript(int& destroyed)
            : m_destroyed(destroyed)
        {
        }
        ~CountedScript() override { ++m_destroyed; }
        int& m_destroyed;
    };
    DuelScenes scenes;
    int destroyed = 0;
    // Made with new and not deleted here, because the duel's record takes ownership of it.
    auto* script = new CountedScript(destroyed);
    Open(*script, 0, 0);
    script->AddExchange(0, kIkkiDeadly, 100, -1, 0);
    CAnimeQueue queue;
    ASSERT_NE(queue.AppendDuel(nullptr, nullptr, script), nullptr);
    const ULONGLONG before = m_clock.m_now;
    RecordingMapVOManager manager;
    RunAnimeQueue(queue, GetMapDisplayTable(), manager);
    EXPECT_EQ(scenes.runs, 1);
    EXPECT_GT(m_clock.m_now - before, 1000u) << "the scene played";
    // Checked before DisposeAll, which shows that the script was freed while the queue ran and not
    // by the clean-up below.
    EXPECT_EQ(destroyed, 1) << "the record freed its script";
    queue.DisposeAll();
}
