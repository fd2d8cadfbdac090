// The diplomacy scene of the court's audiences on the headless screen: each
// kind's script in order with its two messages spoken inside the scene, and
// a kind that is not staged closing at once; the figures' pictures are
// missing here, which leaves them out without stopping the script.
#include <optional>
#include <string>
#include <vector>

#include "game/display/DisplayDialogs.h"
#include "map/anime/GaikouDlg.h"
#include "tests/map/MapViewFixture.h"
#include "tests/map/SceneApp.h"

namespace {

class CScriptedGaikou : public CGaikouDlg {
public:
    using CGaikouDlg::CGaikouDlg;
    void OnModalIdle() override
    {
        ++passes;
        if (steps.empty() || steps.back() != GetStep())
            steps.push_back(GetStep());
        if (passes > 100000 && IsInModalLoop())
            EndModalLoop(99);
        CGaikouDlg::OnModalIdle();
    }
    std::vector<int> steps;
    int passes = 0;
};

class SpokenLines : public IDisplayDialogs {
public:
    SpokenLines() { m_previous = SetDisplayDialogs(this); }
    ~SpokenLines() override { SetDisplayDialogs(m_previous); }
    int RunNarration(LPCSTR, int, int) override { return 0; }
    int RunStillNarration(int, int, LPCSTR, int, int) override { return 0; }
    int RunOfficerMessage(CPersonData* officer, LPCSTR text, int sound, int namePlate, int showForce) override
    {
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

class GaikouSceneTest : public MapViewFixture {
protected:
    void SetUp() override
    {
        MapViewFixture::SetUp();
        m_sceneApp.emplace(*m_vornDoc);
    }
    void TearDown() override
    {
        m_sceneApp.reset();
        MapViewFixture::TearDown();
    }
    std::vector<int> Play(int kind)
    {
        GaikouParams params;
        params.kind = kind;
        params.messages[0] = {"first", nullptr};
        params.messages[1] = {"second", nullptr};
        CScriptedGaikou scene(params);
        EXPECT_NE(scene.DoModal(), CDialog::kCreateFailed);
        EXPECT_LT(scene.passes, 100000) << "it closed by itself";
        return scene.steps;
    }

    std::optional<ScopedSceneApp> m_sceneApp;
    SpokenLines spoken;
};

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
        spoken.lines.clear();
        EXPECT_EQ(Play(c.kind), c.steps);
        EXPECT_EQ(spoken.lines, (std::vector<std::string> {"first by nobody 170 3 1", "second by nobody 170 3 1"}));
    }
}

TEST_F(GaikouSceneTest, AKindThatIsNotStagedClosesAtOnceAndSaysNothing)
{
    for (int kind : {-1, 0, 3, 6}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Play(kind), std::vector<int>({CGaikouDlg::kEnd}));
    }
    EXPECT_TRUE(spoken.lines.empty());
}
