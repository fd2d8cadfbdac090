// The battle scene on the headless screen over the demo data: its phases on
// the manual clock, the special overlay's frames and fade, the melee's
// waiting rear rows, the alternating volleys, the hits' walk-on and bursts,
// the finish's wait and clicks, the commanders and flags, the sheets it
// registers and frees, the windows it hides, its sound, a missing picture, a
// frame of its hits, the backdrop under the vessels' waves, and the queue
// playing it.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "map/anime/AnimeQueue.h"
#include "map/anime/AnimeStoryData.h"
#include "map/anime/MapScenes.h"
#include "map/display/MapDisplayData.h"
#include "map/zoomin/ZoomInDlg.h"
#include "tests/map/MapViewFixture.h"
#include "tests/map/MotionFixture.h"
#include "tests/map/ZoomInFixture.h"
#include "framework/draw/BlendMode.h"
#include "framework/window/GameApp.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/ImageDiff.h"
#include "ui/font/GameFonts.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"
#include "platform/dovaded/Dovaded.h"

namespace {

// The scene with a script on every pass of its modal loop (each pass a
// millisecond of the manual clock at least).
class CScriptedZoomIn : public CZoomInDlg {
public:
    using CZoomInDlg::CZoomInDlg;
    // Runs on each pass of the scene's modal loop: it notes the phase, calls the test's script and
    // then hands on to the scene. The script therefore sees the scene as the previous pass left
    // it.
    void OnModalIdle() override
    {
        ++passes;
        // A phase is noted when it differs from the last one noted, so many passes in the same
        // phase leave a single entry and the list can be compared as a sequence.
        if (phases.empty() || phases.back() != GetPhase())
            phases.push_back(GetPhase());
        if (script)
            script(*this);
        // Ends a scene that would never close, and tests read the count to tell this from a normal
        // end. Asking for the loop first avoids ending one that is already over.
        if (passes > 200000 && IsInModalLoop())
            EndModalLoop(99);
        CZoomInDlg::OnModalIdle();
    }
    std::function<void(CScriptedZoomIn&)> script;
    std::vector<int> phases;
    int passes = 0;
};

// The application whose document the scene takes.
class SceneApp : public CGameApp {
public:
    SceneApp()
        : CGameApp("VornVX")
    {
    }
};

// Puts the scene over a real map view. The records live in m_list, and the scene gets its address,
// so the list must outlast the run.
class ZoomInSceneTest : public MainmapViewFixture {
protected:
    void SetUp() override
    {
        // The map behind the scene draws from the display generator too.
        disp_srand(99);
        MainmapViewFixture::SetUp();
        // The document exists only after the base set-up, so the link to it is made here and not
        // in the constructor.
        m_appDocument.emplace(m_app, *m_vornDoc);
        // The plates' texts and the map's own in the demo fonts.
        ASSERT_EQ(LoadGameFonts(), 1);
        ASSERT_NE(MakeMainmap(), nullptr);
        // Making the map has used up random numbers. Seeding again gives the scene the same start
        // whatever the map drew.
        disp_srand(99);
        ResetAnimeArena();
    }
    void TearDown() override
    {
        // The link to the document is dropped before the base fixture takes the document down.
        m_list.DisposeAll();
        m_appDocument.reset();
        MainmapViewFixture::TearDown();
    }
    // The block of a battle of kind on the open field, figures by kind, with
    // the sub-list of notification codes.
    ZoomInParams Params(int kind, int attackerFigure, std::vector<int> codes, DWORD flags = 0)
    {
        // The codes are added behind what the list already holds, so a test that runs several
        // battles has to empty the list between them.
        for (int code : codes)
            m_list.AppendNotify(code, 0);
        ZoomInParams p;
        p.kind = static_cast<ZoomInTacticKind>(kind);
        p.records = &m_list;
        p.attackerFigure = attackerFigure;
        // A default that tests with vessels overwrite after the call.
        p.defenderFigure = 17;
        p.damage = 3000;
        p.troopsLost = 2800;
        p.flagCount = 2;
        p.flagKind = 4;
        p.flags = flags;
        // The size of the field bounds the copy, and the name is ended within it.
        std::snprintf(p.attackerName, sizeof p.attackerName, "%s", "曹操");
        std::snprintf(p.defenderName, sizeof p.defenderName, "%s", "劉備");
        return p;
    }
    // Runs the scene; answers the milliseconds it took.
    ULONGLONG Run(CScriptedZoomIn& scene)
    {
        const ULONGLONG start = m_clock.m_now;
        // DoModal comes back when the scene has closed, so the difference of the two clock
        // readings is the scene's whole length in manual time.
        EXPECT_NE(scene.DoModal(), CDialog::kCreateFailed);
        return m_clock.m_now - start;
    }
    // Runs the scene up to the end of its assault; on every pass of the
    // assault each attacker slot is shown to look.
    void RunAssault(CScriptedZoomIn& scene, const std::function<void(const FormationSlot&)>& look)
    {
        // The script holds look by reference. That works because Run finishes the scene before
        // this method returns.
        scene.script = [&](CScriptedZoomIn& s) {
            // The scene begins in kZoomInPhaseNone, which ranks above the other phases. Without
            // the upper bound, the comparison would end the run on its first pass.
            if (s.GetPhase() > kZoomInPhaseAssault && s.GetPhase() < kZoomInPhaseNone && s.IsInModalLoop())
                s.EndModalLoop(0);
            if (s.GetPhase() != kZoomInPhaseAssault)
                return;
            // List 1 holds the attackers' slots, linked through next.
            for (const FormationSlot* slot = s.GetSlots(1); slot; slot = slot->next)
                look(*slot);
        };
        Run(scene);
    }

    SceneApp m_app;
    std::optional<ScopedAppDocument> m_appDocument;
    CAnimeQueue m_list;
    RecordingZoomInSound m_zoomSound;
};

} // namespace

TEST_F(ZoomInSceneTest, AFullListPlaysEveryPhaseInOrderAndClosesByItself)
{
    // All the codes from 14 to 19 are there, with the flag for the special overlay, so no phase
    // has a reason to be left out.
    ZoomInParams p = Params(0, 2, {14, 15, 16, 17, 18, 19}, kZoomInSpecialOverlay | kZoomInStruckDown | kZoomInOverlay);
    CScriptedZoomIn scene(p);
    Run(scene);
    EXPECT_EQ(scene.phases, (std::vector<int> {kZoomInPhaseNone, kZoomInPhaseDarken, kZoomInPhaseStage,
                                kZoomInPhaseAssault, kZoomInPhaseSpecial, kZoomInPhaseHits, kZoomInPhaseFinish}));
    EXPECT_LT(scene.passes, 200000) << "it closed by itself";
}

TEST_F(ZoomInSceneTest, AnEndMarkerSecondPlaysDarkenStageAndFinishOnly)
{
    // The end marker 19 follows the opening 14 directly, so the assault, the special overlay and
    // the hits are passed over.
    ZoomInParams p = Params(0, 2, {14, 19});
    CScriptedZoomIn scene(p);
    Run(scene);
    EXPECT_EQ(scene.phases, (std::vector<int> {kZoomInPhaseNone, kZoomInPhaseDarken, kZoomInPhaseStage,
                                kZoomInPhaseFinish}));
}

TEST_F(ZoomInSceneTest, TheSpecialOverlayHoldsItsLastFrameThenTurnsOpaqueATenthBeforeItsFadeBegins)
{
    ZoomInParams p = Params(0, 2, {14, 17, 19}, kZoomInSpecialOverlay);
    CScriptedZoomIn scene(p);
    std::vector<ULONGLONG> frames; // when each frame came
    std::vector<std::pair<ULONGLONG, int>> levels; // when each alpha level came
    const CDIB* shown = nullptr;
    scene.script = [&](CScriptedZoomIn& s) {
        if (s.GetPhase() != kZoomInPhaseSpecial)
            return;
        CObList& objects = *s.GetObjectList();
        for (POSITION pos = objects.GetHeadPosition(); pos;) {
            const auto* object = static_cast<const CVisualObject*>(objects.GetNext(pos));
            // The overlay is found by its depth, 1418. An object without a sprite is passed over,
            // since its blend mode is read further down.
            if (object->m_z != 1418 || !object->m_pSprite)
                continue;
            // A new sprite address means a new frame, and its time is taken on the first pass that
            // shows it.
            if (object->m_pSprite != shown) {
                shown = object->m_pSprite;
                frames.push_back(m_clock.m_now);
            }
            const DecodedBlend blend = DecodeBlendMode(object->m_pSprite->m_blendMode);
            // A level is noted when it differs from the last, so its time is the pass on which it
            // first appeared.
            if (blend.flags == BLEND_ALPHA && (levels.empty() || levels.back().second != blend.level))
                levels.emplace_back(m_clock.m_now, blend.level);
        }
    };
    Run(scene);
    ASSERT_EQ(frames.size(), 4u);
    // At least eight levels must be there before they are read by index.
    ASSERT_GE(levels.size(), 8u);
    // The alpha drops by 32 a step: 255, 223, 191 and so on down to 31.
    const std::vector<int> expected {255, 223, 191, 159, 127, 95, 63, 31};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(levels[i].second, expected[i]) << i;
    EXPECT_GE(levels[0].first - frames.back(), 300u) << "the last frame is shown its full 300 ms";
    EXPECT_GE(levels[1].first - levels[0].first, 100u) << "alpha 255 holds for one fade step";
}

TEST_F(ZoomInSceneTest, EveryAssaultModeEndsAndTheHitsFollow)
{
    struct Case {
        int kind, attackerFigure, defenderFigure;
    } cases[] = {{1, 2, 17}, {5, 7, 17}, {7, 9, 17}, {8, 9, 17}, {10, 11, 17}, {11, 12, 17}, {13, 13, 19},
        {14, 16, 22}, {15, 15, 21}};
    for (const Case& c : cases) {
        // Code 17 is left out and so is the special flag, which is why the expected phases go from
        // the assault straight to the hits.
        ZoomInParams p = Params(c.kind, c.attackerFigure, {14, 15, 16, 18, 19}, kZoomInStruckDown);
        p.defenderFigure = c.defenderFigure;
        CScriptedZoomIn scene(p);
        Run(scene);
        EXPECT_EQ(scene.phases, (std::vector<int> {kZoomInPhaseNone, kZoomInPhaseDarken, kZoomInPhaseStage,
                                    kZoomInPhaseAssault, kZoomInPhaseHits, kZoomInPhaseFinish}))
            << "kind " << c.kind;
        // The codes of this battle are dropped, or the next one would find its own codes behind an
        // old end marker.
        m_list.DisposeAll();
    }
}

TEST_F(ZoomInSceneTest, RearRowsWaitUnarrivedUntilTheFrontRowArrivesThenCharge)
{
    for (const auto& [kind, figure] : std::vector<std::pair<int, int>> {{2, 2}, {5, 7}}) {
        ZoomInParams p = Params(kind, figure, {14, 15, 16, 18, 19});
        CScriptedZoomIn scene(p);
        bool frontArrived = false, rearArrivedFirst = false;
        std::set<const CZoomInUnitMotionVO*> rear, sent;
        RunAssault(scene, [&](const FormationSlot& slot) {
            const CZoomInUnitMotionVO* f = slot.figure;
            if (slot.row == 0) {
                // Stays true once any figure of the front row has stopped walking, so the rear
                // rows are judged against the first arrival.
                frontArrived = frontArrived || !f->m_walking;
                return;
            }
            rear.insert(f);
            // A waiting figure counts as walking although it does not move, so one that is no
            // longer walking has arrived.
            rearArrivedFirst = rearArrivedFirst || (!f->m_walking && !frontArrived);
            // A speed above 0 shows that a rear figure has been sent off. The set keeps it even
            // when it stops later.
            if (f->m_speed > 0)
                sent.insert(f);
        });
        EXPECT_TRUE(frontArrived) << "kind " << kind;
        EXPECT_FALSE(rearArrivedFirst) << "kind " << kind;
        EXPECT_FALSE(rear.empty()) << "kind " << kind;
        // Only rear figures can enter the second set, so equal sizes mean that the two sets are
        // the same.
        EXPECT_EQ(sent.size(), rear.size()) << "every rear figure charges, kind " << kind;
        m_list.DisposeAll();
    }
}

TEST_F(ZoomInSceneTest, RowsTakeTurnsOddFirstAndAVolleyLargerThanABatchFiresOnTheNextTick)
{
    // Kind 10: three rows of twelve, batches of eighteen; the odd row shoots
    // first, then the two even rows in two batches.
    ZoomInParams p = Params(10, 11, {14, 15, 16, 18, 19});
    // The twelve figures of the odd row fit into one batch of eighteen. The 24 of the two even
    // rows need two, 18 and then 6.
    CScriptedZoomIn scene(p);
    std::map<const CZoomInUnitMotionVO*, int> actions;
    std::vector<std::pair<ULONGLONG, int>> shots; // time, row
    RunAssault(scene, [&](const FormationSlot& slot) {
        // A figure seen for the first time gets the entry 0. The reference stays valid, so the
        // line at the end stores its action for the next pass.
        int& before = actions[slot.figure];
        // Shooting lasts many passes, so a shot is counted on the pass where the action changes to
        // it.
        if (slot.figure->m_action == kZoomInShoot && before != kZoomInShoot)
            shots.emplace_back(m_clock.m_now, slot.row);
        before = slot.figure->m_action;
    });
    // Shots more than half a second apart belong to different volleys.
    std::vector<std::vector<std::pair<ULONGLONG, int>>> volleys;
    for (const auto& shot : shots) {
        // The time is compared with the last shot of the current volley, so the two batches of an
        // even volley, which lie close together, stay in one group.
        if (volleys.empty() || shot.first - volleys.back().back().first > 500)
            volleys.emplace_back();
        volleys.back().push_back(shot);
    }
    // Two rounds of odd and even rows give volleys of 12, 24, 12 and 24.
    ASSERT_EQ(volleys.size(), 4u);
    for (size_t v = 0; v < volleys.size(); ++v) {
        EXPECT_EQ(volleys[v].size(), v % 2 == 0 ? 12u : 24u) << "volley " << v;
        for (const auto& [time, row] : volleys[v])
            EXPECT_EQ(row % 2, v % 2 == 0 ? 1 : 0) << "volley " << v;
        // The second batch follows on the next tick, so even a volley of 24 is over in less than
        // 50 ms.
        EXPECT_LT(volleys[v].back().first - volleys[v].front().first, 50u) << "volley " << v;
    }
}

TEST_F(ZoomInSceneTest, AttackersWalkOnOnlyOverStruckDownDefendersAndPlainBurstsSitOnFixedPoints)
{
    // The same battle runs twice, and the struck-down flag is the one difference between the runs.
    for (const DWORD flags : {DWORD {0}, DWORD {kZoomInStruckDown}}) {
        const bool struck = flags != 0;
        ZoomInParams p = Params(5, 7, {14, 15, 16, 18, 19}, flags);
        CScriptedZoomIn scene(p);
        bool walked = false;
        std::set<LONG> burstsAt;
        scene.script = [&](CScriptedZoomIn& s) {
            // The hits are what is being looked at, so the scene is ended as soon as the finish
            // begins.
            if (s.GetPhase() == kZoomInPhaseFinish && s.IsInModalLoop())
                s.EndModalLoop(0);
            if (s.GetPhase() != kZoomInPhaseHits)
                return;
            // Noted on all passes of the hits, as a walk may begin late and end before the phase
            // does.
            for (const FormationSlot* slot = s.GetSlots(1); slot; slot = slot->next)
                walked = walked || slot->figure->m_action == kZoomInWalk;
            for (const CZoomInEffectMotionVO* effect : ObjectsOfClass<CZoomInEffectMotionVO>(*s.GetMotionList()))
                if (effect->m_kind == 0)
                    burstsAt.insert(effect->m_x);
        };
        Run(scene);
        EXPECT_EQ(walked, struck) << "struck " << struck;
        if (!struck) {
            EXPECT_EQ(burstsAt, (std::set<LONG> {413, 520, 627})) << "the open field's three points, not centred";
        }
        m_list.DisposeAll();
    }
}

TEST_F(ZoomInSceneTest, TheFinishWaitsFourSecondsAThirdWithAButtonHeld)
{
    // A button of -1 means that none is pressed. With button 1 held, the wait of 4000 ms falls to
    // a third, 1333, and the upper bounds leave room for the passes of the loop.
    for (const auto& [button, low, high] : std::vector<std::tuple<int, ULONGLONG, ULONGLONG>> {
             {-1, 4000, 4100}, {1, 1333, 1400}}) {
        ZoomInParams p = Params(0, 2, {14, 19});
        CScriptedZoomIn scene(p);
        ULONGLONG entered = 0;
        // The name comes from a structured binding, which a lambda cannot capture by reference in
        // C++17, so it is copied into the capture.
        scene.script = [&, button = button](CScriptedZoomIn& s) {
            // An entry time of 0 means not yet, so the time is taken and the button pressed a
            // single time.
            if (s.GetPhase() == kZoomInPhaseFinish && entered == 0) {
                entered = m_clock.m_now;
                if (button >= 0)
                    m_backend.MouseDown(button, 500, 400);
            }
        };
        Run(scene);
        const ULONGLONG waited = m_clock.m_now - entered;
        EXPECT_GE(waited, low) << "button " << button;
        EXPECT_LE(waited, high) << "button " << button;
        // The button is released and the messages are pumped out before the next run, so neither
        // reaches the following scene.
        if (button >= 0)
            m_backend.MouseUp(button, 500, 400);
        Pump();
        m_list.DisposeAll();
    }
}

TEST_F(ZoomInSceneTest, ALeftClickInTheFinishClosesAtOnce)
{
    ZoomInParams p = Params(0, 2, {14, 19});
    CScriptedZoomIn scene(p);
    ULONGLONG entered = 0;
    scene.script = [&](CScriptedZoomIn& s) {
        // The click comes on the first pass of the finish, and the scene must then close within
        // 100 ms against its usual four seconds.
        if (s.GetPhase() == kZoomInPhaseFinish && entered == 0) {
            entered = m_clock.m_now;
            m_backend.MouseDown(0, 500, 400);
        }
    };
    Run(scene);
    EXPECT_LT(m_clock.m_now - entered, 100u);
    m_backend.MouseUp(0, 500, 400);
    Pump();
}

TEST_F(ZoomInSceneTest, NineFlagsShowFiveAndVesselKindsShowNoCommanders)
{
    // The last two columns are the commanders and the flags expected. Nine flags are cut to 5
    // while 2 are shown as they are, and the vessel kinds 12 and 15 show neither, although three
    // flags are asked for.
    struct Case {
        int kind, attackerFigure, flagCount, commanders, flags;
    } cases[] = {{0, 2, 9, 5, 5}, {3, 7, 2, 2, 2}, {12, 13, 3, 0, 0}, {15, 14, 3, 0, 0}};
    for (const Case& c : cases) {
        ZoomInParams p = Params(c.kind, c.attackerFigure, {14, 19});
        p.flagCount = c.flagCount;
        CScriptedZoomIn scene(p);
        // The counts start at -1, so a scene that never reached its finish fails even where 0 is
        // expected.
        int commanders = -1, flags = -1, attackers = -1;
        scene.script = [&](CScriptedZoomIn& s) {
            if (s.GetPhase() == kZoomInPhaseFinish) {
                commanders = s.CountFigures(0);
                flags = s.CountFlags();
                attackers = s.CountFigures(1);
            }
        };
        Run(scene);
        EXPECT_EQ(commanders, c.commanders) << c.kind;
        EXPECT_EQ(flags, c.flags) << c.kind;
        EXPECT_GT(attackers, 0) << c.kind;
        m_list.DisposeAll();
    }
}

TEST_F(ZoomInSceneTest, SheetsAreRegisteredWhileItRunsAndFreedAfter)
{
    CFrameBuffer* registry = GetFrameBuffer();
    ASSERT_NE(registry, nullptr);
    ZoomInParams p = Params(0, 2, {14, 19});
    bool registered = true;
    {
        // The inner block destroys the scene before the sheets are looked up again, so the last
        // check covers what its destructor frees.
        CScriptedZoomIn scene(p);
        scene.script = [&](CScriptedZoomIn&) {
            // All 33 sheets are looked up on each pass, and a single miss leaves the result false
            // for good.
            for (PictureId id = 30000; id <= 30032; ++id)
                registered = registered && registry->GetPictureElement(id) != nullptr;
        };
        Run(scene);
    }
    EXPECT_TRUE(registered);
    for (PictureId id = 30000; id <= 30032; ++id)
        EXPECT_EQ(registry->GetPictureElement(id), nullptr) << id;
}

TEST_F(ZoomInSceneTest, OtherWindowsAreHiddenWhileItRunsAndShownAfter)
{
    HWND view = m_views.front();
    ASSERT_TRUE(::IsWindowVisible(view));
    ZoomInParams p = Params(0, 2, {14, 19});
    bool hidden = true;
    {
        CScriptedZoomIn scene(p);
        // One pass with the view visible makes the result false for good, so the window must stay
        // hidden throughout.
        scene.script = [&](CScriptedZoomIn&) { hidden = hidden && !::IsWindowVisible(view); };
        Run(scene);
    }
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(::IsWindowVisible(view));
}

TEST_F(ZoomInSceneTest, ItPreloadsItsEffectsPlaysTheAmbientAndPutsTheSoundBack)
{
    // With the contact flag the ambient sound is 162, without it 163. The other flags are the same
    // in both runs.
    for (const auto& [flags, ambient] : std::vector<std::pair<DWORD, int>> {{kZoomInContact, 162}, {0, 163}}) {
        m_zoomSound.log.clear();
        ZoomInParams p = Params(0, 2, {14, 19}, flags | kZoomInStruckDown | kZoomInOverlay | kZoomInSpecialOverlay);
        {
            CScriptedZoomIn scene(p);
            Run(scene);
        }
        // The order counts as well as the numbers, since the vectors are compared item by item.
        EXPECT_EQ(m_zoomSound.preloaded,
            (std::vector<int> {92, 48, 76, 94, 119, 113, 118, 120, 122, 130, 115, 116, 117}));
        EXPECT_TRUE(m_zoomSound.Logged(StoryLine("Ambient %d 1", ambient)));
        EXPECT_EQ(m_zoomSound.log.front(), "Save");
        // The three lines below are read from the end, so the log must hold at least that many.
        ASSERT_GE(m_zoomSound.log.size(), 3u);
        // The order at the close: the ambient sound fades, the effects are unloaded, and the saved
        // state comes back after both.
        EXPECT_EQ(m_zoomSound.log[m_zoomSound.log.size() - 3], "StopAmbient 6");
        EXPECT_EQ(m_zoomSound.log[m_zoomSound.log.size() - 2], "Unload");
        EXPECT_EQ(m_zoomSound.log.back(), "Restore 42") << "the saved state comes back last";
        m_list.DisposeAll();
    }
}

TEST_F(ZoomInSceneTest, AMissingPictureEndsTheStageBuildAndThePhasesPlayOn)
{
    // The file is taken from the fixture's own copy of the data, so other tests still find theirs.
    ASSERT_EQ(std::remove((m_copy.Path() + "/G_ZoomIn.r7").c_str()), 0);
    ZoomInParams p = Params(0, 2, {14, 15, 16, 18, 19}, kZoomInStruckDown);
    CScriptedZoomIn scene(p);
    Run(scene);
    // The phases follow from the records, so they run in the usual order even though the stage has
    // no soldiers to move.
    EXPECT_EQ(scene.phases, (std::vector<int> {kZoomInPhaseNone, kZoomInPhaseDarken, kZoomInPhaseStage,
                                kZoomInPhaseAssault, kZoomInPhaseHits, kZoomInPhaseFinish}));
    EXPECT_EQ(scene.CountFigures(1), 0) << "no soldiers without their pictures";
}

TEST_F(ZoomInSceneTest, AFrameOfTheHitsMatchesTheStoredPicture)
{
    // The scene over an empty screen: the map's own state stays out of the picture.
    ::ShowWindow(m_views.front(), SW_HIDE);
    // The back buffer is cleared as well, because hiding the window alone would leave the map's
    // last picture under the scene.
    GetBackBuffer()->Fill(0);
    ZoomInParams p = Params(0, 2, {14, 15, 16, 18, 19}, kZoomInStruckDown | kZoomInContact);
    CScriptedZoomIn scene(p);
    bool taken = false;
    RgbImage frame;
    ULONGLONG entered = 0;
    scene.script = [&](CScriptedZoomIn& s) {
        if (s.GetPhase() == kZoomInPhaseHits && entered == 0)
            entered = m_clock.m_now;
        // Half a second into the hits: bursts, small numbers, falling defenders.
        if (!taken && entered != 0 && m_clock.m_now - entered >= 500) {
            taken = true;
            frame = FrameToRgb(m_backend);
        }
    };
    Run(scene);
    ASSERT_TRUE(taken);
    EXPECT_TRUE(ImageDiff().Matches(frame, "zoomin_hits"));
}

TEST_F(ZoomInSceneTest, TheBackdropIsInTheBackgroundSoVesselWavesDrawOverIt)
{
    ::ShowWindow(m_views.front(), SW_HIDE);
    GetBackBuffer()->Fill(0);
    // Both fleets on water, in contact: the water reaches across between them.
    ZoomInParams p = Params(12, 13, {14, 19}, kZoomInContact);
    p.defenderFigure = 19;
    // The search stops at the first water square and gives it to both sides, so the two fleets
    // meet on the same water.
    for (int i = 0; i < kSquareCount && !p.attackerSquare; ++i)
        if (CSquareData* square = GetSquareByIndex(i); square && square->IsWater())
            p.attackerSquare = p.defenderSquare = square;
    ASSERT_NE(p.attackerSquare, nullptr);
    CScriptedZoomIn scene(p);
    std::vector<CObject*> order;
    std::set<CObject*> waves;
    RgbImage all, backgroundOnly;
    ULONGLONG finish = 0;
    scene.script = [&](CScriptedZoomIn& s) {
        if (s.GetPhase() == kZoomInPhaseFinish && finish == 0)
            finish = m_clock.m_now;
        // Two seconds into the finish the black overlay has faded away.
        if (!order.empty() || finish == 0 || m_clock.m_now - finish < 2000)
            return;
        // List 1 and list 2 are walked in turn, so the waves of both sides go into the set.
        for (int list = 1; list <= 2; ++list)
            for (const FormationSlot* slot = s.GetSlots(list); slot; slot = slot->next)
                waves.insert(slot->wave);
        CObList& objects = *s.GetObjectList();
        for (POSITION pos = objects.GetHeadPosition(); pos;)
            order.push_back(objects.GetNext(pos));
        // Marks the whole scene as out of date and makes it paint at once, so the frame read back
        // already shows the changed depths.
        auto present = [&] {
            s.InvalidateAll();
            s.LockUpdate();
            s.UnlockUpdate();
            return FrameToRgb(m_backend);
        };
        // Everything but the first object hidden, and shown again.
        auto flipAllButFirst = [&] {
            for (size_t i = 1; i < order.size(); ++i) {
                LONG& z = static_cast<CVisualObject*>(order[i])->m_z;
                // A negative depth hides the object. Applied twice the formula gives the old value
                // back, 1418 to -1419 to 1418, and the -1 makes it work for depth 0 too, which
                // becomes -1.
                z = -z - 1;
            }
        };
        all = present();
        flipAllButFirst();
        backgroundOnly = present();
        // The second flip restores the depths, so the scene goes on as it was.
        flipAllButFirst();
    };
    Run(scene);
    ASSERT_FALSE(order.empty());
    ASSERT_EQ(waves.size(), 26u) << "a wave under every vessel";
    // The background first, then the waves: nothing else lies under them.
    ASSERT_GT(order.size(), waves.size());
    // Place 0 belongs to the background, so the 26 waves must fill places 1 to 26.
    for (size_t i = 1; i <= waves.size(); ++i)
        EXPECT_TRUE(waves.count(order[i])) << "object " << i << " in drawing order";
    // The water between the fleets is the background's own.
    const BYTE* water = all.At(320, 250);
    // This pixel lies between the fleets. It has the same colour with everything else hidden, so
    // nothing but the background paints it.
    EXPECT_TRUE(std::equal(water, water + 3, backgroundOnly.At(320, 250)));
    EXPECT_FALSE(std::equal(water, water + 3, backgroundOnly.At(1000, 700))) << "not the bare fill";
}

namespace {

// The map's scenes with the battle scene: what the program installs.
class BattleScenes : public CMapSceneStandIns {
public:
    BattleScenes() { m_previous = SetMapScenes(this); }
    ~BattleScenes() override { SetMapScenes(m_previous); }
    // The global function of the same name does the work. Without the :: in front, the method
    // would call itself without end.
    void RunZoomInScene(ZoomInParams& params) override
    {
        ++runs;
        ::RunZoomInScene(params);
    }
    int runs = 0;

private:
    IMapScenes* m_previous = nullptr;
};

} // namespace

TEST_F(ZoomInSceneTest, TheQueuePlaysTheSceneAndGoesOnAfterTheEndMarkerInTheSameTick)
{
    BattleScenes scenes;
    std::vector<std::string> journal;
    CAnimeQueue queue;
    // The battle record comes first, with the marker and the end record behind it. They make up
    // the sub-list that the scene plays, and they must not hold up the queue afterwards.
    queue.AppendZoomIn(nullptr, nullptr, 0, 900, 700, TRUE, TRUE, FALSE, FALSE);
    queue.AppendBattleMarker18();
    queue.AppendBattleEnd();
    // This record answers that the queue should wait for the next tick. It must be reached in the
    // same call as the battle, while the record behind it must not, so the journal holds "after"
    // alone.
    queue.Append(new CScriptedRecord(journal, "after", kAnimeNextTick));
    queue.Append(new CScriptedRecord(journal, "next tick", kAnimeNextRecord));
    RecordingMapVOManager manager;
    EXPECT_EQ(RunAnimeQueue(queue, GetMapDisplayTable(), manager), kAnimeNextTick);
    EXPECT_EQ(scenes.runs, 1);
    EXPECT_EQ(journal, (std::vector<std::string> {"after"}));
    // The record that has not run yet is still in the queue, so it is disposed of here, before the
    // journal it refers to is gone.
    queue.DisposeAll();
}
