// The diplomacy scene of the court's audiences on the headless screen: each
// kind's script in order with its two messages spoken inside the scene, and
// a kind that is not staged closing at once; the figures' pictures are
// missing here, which leaves them out without stopping the script.
#include <optional>
#include <string>
#include <vector>

#include "game/display/DisplayDialogs.h"
#include "map/anime/GaikouDlg.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"
#include "tests/map/MapViewFixture.h"
#include "tests/map/SceneApp.h"
#include "tests/support/RecordingSoundManager.h"

namespace {

// Runs the real dialog while noting what it goes through. The records stay in this object, so a
// test can read them after DoModal has returned and the window is gone.
class CScriptedGaikou : public CGaikouDlg {
public:
    using CGaikouDlg::CGaikouDlg;
    void OnModalIdle() override
    {
        // The step is noted before the base class acts on it, so the step the dialog opens with is
        // caught too. Repeats in a row are folded: a step held for 500 passes gives one entry,
        // while a return to an earlier step would give a new one.
        ++passes;
        if (steps.empty() || steps.back() != GetStep())
            steps.push_back(GetStep());
        // Keeps a script that never finishes from hanging the test run. The loop is broken at pass
        // 100001, and Play then fails on its check that fewer than 100000 passes were used.
        if (passes > 100000 && IsInModalLoop())
            EndModalLoop(99);
        CGaikouDlg::OnModalIdle();
    }
    std::vector<int> steps;
    int passes = 0;
    std::vector<std::string> title;
    std::vector<std::string> decorations;
    // Title and decorations are copied before the base class's OnDestroy runs, the last moment at
    // which this class can count on the dialog still holding them.
    void OnDestroy() override
    {
        for (int i = 0; i < GetTitleLineCount(); ++i)
            title.push_back(static_cast<LPCSTR>(GetTitleLine(i)));
        for (CMotionVO* motion : GetDecorations()) {
            RECT r {};
            motion->GetRect(&r);
            // One text per decoration keeps the expected values readable: a motion at 499,227 with
            // z 2, interval 125, step length 10 and a negative loop count reads "499,227 z2 125ms
            // 10 frames endless".
            decorations.push_back(std::to_string(r.left) + "," + std::to_string(r.top) + " z" + std::to_string(motion->m_z)
                + " " + std::to_string(motion->m_interval) + "ms " + std::to_string(motion->m_stepLength) + " frames"
                + (motion->m_loopsLeft < 0 ? " endless" : ""));
        }
        CGaikouDlg::OnDestroy();
    }
};

// Puts itself in place of the program's dialogs for as long as it lives and hands the previous
// ones back at the end, so two of these must be destroyed in the reverse order of their creation.
// Only officer messages are recorded; the other calls return at once.
class SpokenLines : public IDisplayDialogs {
public:
    SpokenLines() { m_previous = SetDisplayDialogs(this); }
    ~SpokenLines() override { SetDisplayDialogs(m_previous); }
    int RunNarration(LPCSTR, int, int) override { return 0; }
    int RunStillNarration(int, int, LPCSTR, int, int) override { return 0; }
    int RunOfficerMessage(CPersonData* officer, LPCSTR text, int sound, int namePlate, int showForce) override
    {
        // The numbers are sound, name plate and show-force flag in that order: "first by nobody
        // 170 3 1" is the text "first" without an officer, sound 170, name plate 3, flag 1.
        lines.push_back(std::string(text) + (officer ? " by speaker" : " by nobody") + " "
            + std::to_string(sound) + " " + std::to_string(namePlate) + " " + std::to_string(showForce));
        return 0;
    }
    int RunSpeechByName(LPCSTR, int, LPCSTR, int, int, LPCSTR) override { return 0; }
    int RunMessageBox(LPCSTR, int, const LPCSTR*, int) override { return -1; }
    int RunBlackBackMessage(LPCSTR, int, BOOL) override { return 0; }
    std::vector<std::string> lines;

private:
    IDisplayDialogs* m_previous = nullptr;
};

// The scene on the headless screen; with the demo world loaded when the
// base is the main map's fixture (forces, rulers and their bases).
template <class Base> class GaikouSceneFixture : public Base {
protected:
    void SetUp() override
    {
        // The base goes first because the scene application is built from its document, which is
        // dereferenced here. TearDown goes the other way round, so the application is gone before
        // the base takes its fixture down.
        Base::SetUp();
        m_sceneApp.emplace(*this->m_vornDoc);
    }
    void TearDown() override
    {
        m_sceneApp.reset();
        Base::TearDown();
    }
    std::vector<int> Play(int kind)
    {
        // Neither message has a speaker, which is why the recorded lines read "by nobody". The
        // decision and text functions stay unset, so this form suits the kinds that are played
        // without them.
        GaikouParams params;
        params.kind = kind;
        params.messages[0] = {"first", nullptr};
        params.messages[1] = {"second", nullptr};
        return Play(params);
    }
    std::vector<int> Play(const GaikouParams& params)
    {
        CScriptedGaikou scene(params);
        // DoModal returns only once the scene has closed, so the steps are complete when they are
        // handed back.
        EXPECT_NE(scene.DoModal(), CDialog::kCreateFailed);
        EXPECT_LT(scene.passes, 100000) << "it closed by itself";
        return scene.steps;
    }

    std::optional<ScopedSceneApp> m_sceneApp;
    SpokenLines spoken;
};

using GaikouSceneTest = GaikouSceneFixture<MapViewFixture>;
using GaikouSceneWorldTest = GaikouSceneFixture<MainmapViewFixture>;

} // namespace

TEST_F(GaikouSceneTest, EachCourtKindPlaysItsScriptAndSpeaksBothMessagesInOrder)
{
    struct Case {
        int kind;
        std::vector<int> steps;
    };
    const int end = CGaikouDlg::kEnd;
    for (const Case& c : {Case {4, {58, 59, 60, 61, 62, end}}, Case {5, {63, 64, 65, 66, end}}}) {
        SCOPED_TRACE(c.kind);
        // The recorder lives for the whole test, so the lines of the previous kind must go before
        // the next one is played.
        spoken.lines.clear();
        EXPECT_EQ(Play(c.kind), c.steps);
        EXPECT_EQ(spoken.lines, (std::vector<std::string> {"first by nobody 170 3 1", "second by nobody 170 3 1"}));
    }
}

TEST_F(GaikouSceneTest, TheScenePlaysItsOwnMusicAndGivesBackWhatPlayedBeforeSilenceIncluded)
{
    struct Case {
        int before;
        std::vector<std::string> log;
    };
    for (const Case& c : {Case {3, {"music 20", "music 3"}}, Case {-1, {"music 20", "music -1"}}}) {
        SCOPED_TRACE(c.before);
        RecordingSoundManager sound;
        // The recorder is told what was playing before the scene opens; -1 stands for silence. The
        // scene must start piece 20 and then ask for the earlier value again, even when that value
        // is -1.
        sound.music = c.before;
        Play(4);
        EXPECT_EQ(sound.log, c.log);
        EXPECT_EQ(sound.music, c.before) << "the audience's piece does not outlast it";
    }
}

TEST_F(GaikouSceneTest, AKindOutsideZeroToFiveClosesAtOnceAndSaysNothing)
{
    // The nearest values on either side of the valid range. The single recorded step is the end
    // step, so no script step was entered first.
    for (int kind : {-1, 6}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Play(kind), std::vector<int>({CGaikouDlg::kEnd}));
    }
    EXPECT_TRUE(spoken.lines.empty());
}

namespace {

// A negotiation whose decision functions answer as told and whose text
// functions write what they were given.
struct Negotiation {
    int kind;
    int decision;
    int decision2;
    std::vector<std::string> calls;

    GaikouParams Params(CForceData* host = nullptr)
    {
        GaikouParams params;
        params.kind = kind;
        params.host = host;
        for (int i = 0; i < 4; ++i)
            params.messages[i] = {CString(("m" + std::to_string(i)).c_str()), nullptr};
        // The functions capture this object by pointer, so the negotiation must outlive the
        // parameters and the scene played from them. All four write into the same list, which
        // therefore shows their order across the whole script and not just how often each was
        // called.
        params.decide = [this] {
            calls.push_back("decide");
            return decision;
        };
        params.decide2 = [this] {
            calls.push_back("decide2");
            return decision2;
        };
        params.replyText = [this](int d) {
            calls.push_back("reply " + std::to_string(d));
            return CString(("reply " + std::to_string(d)).c_str());
        };
        params.closingText = [this](int d, int d2) {
            calls.push_back("closing " + std::to_string(d) + " " + std::to_string(d2));
            return CString("closing");
        };
        return params;
    }
};

// Turns offsets within a script into step numbers and adds the end step: Steps(14, {0, 1, 2})
// gives 14, 15, 16 and then kEnd. This lets kinds 0 and 3, which start at 0 and 44, share one list
// of offsets.
std::vector<int> Steps(int first, std::initializer_list<int> offsets)
{
    std::vector<int> steps;
    for (int offset : offsets)
        steps.push_back(first + offset);
    steps.push_back(CGaikouDlg::kEnd);
    return steps;
}

} // namespace

TEST_F(GaikouSceneTest, EachNegotiationPlaysItsScriptAndBranchesOnItsDecisions)
{
    struct Case {
        int kind, decision, decision2;
        std::vector<int> steps;
        std::vector<std::string> calls;
    };
    // Both lists leave out offsets 6 and 7, which are played only when the strategist steps in.
    // The second also lacks offset 11, as kind 1 goes without it in the cases below.
    const std::initializer_list<int> once = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12};
    const std::initializer_list<int> twice = {0, 1, 2, 3, 4, 5, 8, 9, 10, 12, 13};
    // The second number given to the closing text shows whether decide2 was asked. In the kind 1
    // cases it would answer 7, but the closing receives 1, so the answer was never fetched; kinds
    // 0 and 3 pass 0 instead.
    const Case cases[] = {
        // A gift refused (0) ends after the closing; accepted, the guards gesture.
        {0, 0, 0, Steps(0, once), {"decide", "reply 0", "closing 0 0"}},
        {0, 1, 0, Steps(0, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}), {"decide", "reply 1", "closing 1 0"}},
        {3, 1, 0, Steps(44, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}), {"decide", "reply 1", "closing 1 0"}},
        {3, 0, 0, Steps(44, once), {"decide", "reply 0", "closing 0 0"}},
        // No deal (4) skips the second decision and ends after the closing.
        {1, 4, 7, Steps(14, twice), {"decide", "reply 4", "closing 4 1"}},
        // Agreed without conditions: no second decision, the guards gesture.
        {1, 0, 7, Steps(14, {0, 1, 2, 3, 4, 5, 8, 9, 10, 12, 13, 14}), {"decide", "reply 0", "closing 0 1"}},
        // A counter-demand accepted or refused by the envoy's side.
        {2, 2, 1, Steps(29, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14}),
            {"decide", "reply 2", "decide2", "closing 2 1"}},
        {2, 3, 0, Steps(29, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}),
            {"decide", "reply 3", "decide2", "closing 3 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " decisions " << c.decision << " " << c.decision2);
        spoken.lines.clear();
        Negotiation negotiation {c.kind, c.decision, c.decision2, {}};
        EXPECT_EQ(Play(negotiation.Params()), c.steps);
        EXPECT_EQ(negotiation.calls, c.calls);
        // Three scene texts, the reply and the closing; no strategist here.
        ASSERT_EQ(spoken.lines.size(), 5u);
        // Message 3 belongs to the strategist, so without one the reply follows message 2 directly
        // and takes index 3.
        EXPECT_EQ(spoken.lines[2], "m2 by nobody 170 3 1");
        EXPECT_EQ(spoken.lines[3], "reply " + std::to_string(c.decision) + " by nobody 170 3 1");
        EXPECT_EQ(spoken.lines[4], "closing by nobody 170 3 1");
    }
}

TEST_F(GaikouSceneWorldTest, TheStrategistStepsInOnlyForAPlayersHostWithAStrategist)
{
    // A computer force of the demo world given a strategist, then the same
    // force as a player's.
    CForceData* host = nullptr;
    // Takes the first main force that no player controls. Its ruler must be valid because he is
    // also made the strategist below.
    for (int i = 0; i < kForceCount && !host; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->IsMainForce() && !force->IsPlayerForce()
            && IsGameObjectValid(force->GetRuler()))
            host = force;
    }
    ASSERT_NE(host, nullptr);
    CPersonData* previous = host->GetStrategist();
    host->SetStrategist(host->GetRuler());
    // A strategist alone is not enough: the host is still a computer force, so offsets 6 and 7
    // stay out and five lines are spoken.
    Negotiation hidden {0, 1, 0, {}};
    EXPECT_EQ(Play(hidden.Params(host)), Steps(0, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(spoken.lines.size(), 5u);
    spoken.lines.clear();
    host->SetPlayerControlled(true);
    Negotiation shown {0, 1, 0, {}};
    EXPECT_EQ(Play(shown.Params(host)), Steps(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // The force is put back before the next ASSERT, which would leave the test at once on failure
    // and skip anything after it.
    host->SetPlayerControlled(false);
    host->SetStrategist(previous);
    ASSERT_EQ(spoken.lines.size(), 6u);
    // The strategist's line comes fourth, between message 2 and the reply. It reads "by nobody"
    // because the officer is taken from the parameters, where he is null, and not from the host.
    EXPECT_EQ(spoken.lines[3], "m3 by nobody 170 3 1");
}

TEST_F(GaikouSceneWorldTest, TheTitlePlateNamesTheHostAndItsPlaceAndForANegotiationTheEnvoy)
{
    CForceData* host = nullptr;
    CForceData* other = nullptr;
    // Picks the first two main forces with valid rulers, so that host and envoy belong to
    // different forces and a mix-up of their names would show.
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || !force->IsMainForce() || !IsGameObjectValid(force->GetRuler()))
            continue;
        if (!host)
            host = force;
        else if (!other)
            other = force;
    }
    ASSERT_NE(host, nullptr);
    ASSERT_NE(other, nullptr);
    CPersonData* envoy = other->GetRuler();
    CChiikiBuildingData* base = host->GetRuler()->GetBase();
    ASSERT_TRUE(IsGameObjectValid(base));
    const std::string first = std::string(host->GetName()) + "軍  " + base->GetName();
    for (int kind : {0, 5}) {
        SCOPED_TRACE(kind);
        GaikouParams params;
        params.kind = kind;
        params.host = host;
        params.envoy = envoy;
        // The scene is built here and not through Play, which returns the steps alone and would
        // lose the title.
        CScriptedGaikou scene(params);
        scene.DoModal();
        std::vector<std::string> expected {first};
        // Kind 5 is given the same envoy but must not name him: its title stays at one line.
        if (kind == 0)
            expected.push_back(std::string("使者：") + envoy->GetFullName() + "〈" + std::string(other->GetName()) + "軍〉");
        EXPECT_EQ(scene.title, expected);
    }
}

TEST_F(GaikouSceneWorldTest, TheHallHasItsEndlessBrazierAndOutsideTheCourtHallTwoTorches)
{
    struct Case {
        int kind;
        std::vector<std::string> decorations;
    };
    // The lists are compared in the order the dialog returns its decorations. Kind 0 has two of
    // the 200 ms motions and kind 4 just one; the 125 ms one comes first in both and lies lower,
    // at z 2.
    const Case cases[] = {
        {0, {"499,227 z2 125ms 10 frames endless", "495,241 z5 200ms 8 frames endless", "614,266 z5 200ms 8 frames endless"}},
        {4, {"519,190 z2 125ms 10 frames endless", "500,226 z5 200ms 8 frames endless"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GaikouParams params;
        params.kind = c.kind;
        CScriptedGaikou scene(params);
        scene.DoModal();
        EXPECT_EQ(scene.decorations, c.decorations);
    }
}
