// The environment and edition settings: the options checked on opening, the
// music switch acting at once and put back on cancel, what "執行" keeps and
// saves, and the trial story's fixed death option.
#include "tests/ui/CommonDialogFixture.h"

#include "ui/dialog/KankyouDlg.h"
#include "ui/dialog/SetVXEnvDlg.h"
#include "world/records/GameProgress.h"
#include "world/store/TurnMusic.h"
#include "world/store/WorldStore.h"

namespace {

// Opens the two settings dialogs, sends them the commands of their controls and checks the game's
// configuration, option word, registry values and sound calls. Those settings are global, so SetUp
// copies a set of them and TearDown puts that set back. A test sets the state first and then opens
// the dialog, because the options are checked from the state on opening. After that come Choose
// for options and Press for the buttons that take or drop them. The recorder lists the sound calls
// in order.
class SettingsDlgTest : public CommonDialogFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and taken down last, so the copies are made and put
        // back while it stands.
        CommonDialogFixture::SetUp();
        const CGameConfig& config = GetGameConfig();
        m_report = config.GetGameReport();
        m_music = config.GetPlayBGM();
        m_sound = config.GetPlaySound();
        m_edition = config.GetEditionFlagData();
        m_options = GetGameProgress().GetVXOptions();
        m_mode = GetWorldHeader().scenarioKind;
    }
    void TearDown() override
    {
        CGameConfig& config = GetGameConfig();
        config.SetGameReport(m_report);
        config.SetPlayBGM(m_music);
        config.SetPlaySound(m_sound);
        // The flags are read as one 32-bit value but can be set only one at a time here, so each
        // bit is written back by itself.
        for (int bit = 0; bit < 32; ++bit)
            config.SetEditionFlag(bit, (m_edition >> bit) & 1);
        GetGameProgress().SetVXOptions(m_options);
        GetWorldHeader().scenarioKind = m_mode;
        CommonDialogFixture::TearDown();
    }
    // A failed assertion leaves only this helper, so the test itself goes on.
    template <class Dialog> void Open(Dialog& dialog) { ASSERT_TRUE(dialog.CreateDefault()); }
    // What a click on an option does: it is checked, then its command arrives.
    static void Choose(CVornDlg& dialog, int id)
    {
        // The order matters: the dialog must find the option already checked when the command
        // reaches it.
        dialog.CheckControl(id);
        ::SendMessage(dialog.m_hWnd, WM_COMMAND, id, 0);
    }
    static void Press(CVornDlg& dialog, int id) { ::SendMessage(dialog.m_hWnd, WM_COMMAND, id, 0); }
    // -99 is what comes back when the key does not exist. No setting in these tests uses it, so it
    // means that nothing was saved.
    int ProfileInt(const char* name) { return static_cast<int>(m_app.GetProfileInt("Configs", name, -99)); }

    RecordingDialogSound m_recorder;
    int m_report = 1, m_music = 1, m_sound = 1, m_mode = 0;
    DWORD m_edition = 0;
    WORD m_options = 0;
};

// Gives one digit per id in the order listed, so a single comparison covers whole groups and a
// failure shows which option differs.
std::string Checked(CVornDlg& dialog, std::initializer_list<int> ids)
{
    std::string s;
    for (int id : ids)
        s += dialog.IsControlChecked(id) ? '1' : '0';
    return s;
}

} // namespace

TEST_F(SettingsDlgTest, OpeningChecksTheSettingsOptions)
{
    // The ids do not follow the values. Speeds 0, 1, 2 check 1001, 1000, 1002 and reports 0, 1, 2
    // check 1005, 1004, 1003. For music and sound the first id of the pair means on. The first
    // case thus checks 1002, 1005, 1006 and 1009.
    const struct {
        int speed, report, music, sound;
        const char* checked; // 1000..1009
    } cases[] = {
        {2, 0, 1, 0, "0010011001"},
        {0, 2, 0, 1, "0101000110"},
        {1, 1, 1, 1, "1000101010"},
    };
    for (const auto& c : cases) {
        GetGameConfig().SetMessageSpeed(c.speed);
        GetGameConfig().SetGameReport(c.report);
        GetGameConfig().SetPlayBGM(c.music);
        GetGameConfig().SetPlaySound(c.sound);
        CKankyouDlg dialog;
        Open(dialog);
        EXPECT_EQ(Checked(dialog, {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009}), c.checked);
    }
}

TEST_F(SettingsDlgTest, MusicTurnedOffThenCancelledPlaysTheTurnMusicAgain)
{
    // Has to be set before opening, as the dialog remembers this state for the cancel.
    GetGameConfig().SetPlayBGM(1);
    CKankyouDlg dialog;
    Open(dialog);
    EXPECT_TRUE(dialog.WasMusicOn());
    Choose(dialog, CKankyouDlg::kMusicOff);
    EXPECT_EQ(GetGameConfig().GetPlayBGM(), 0);
    EXPECT_EQ(m_recorder.log, (std::vector<std::string> {"StopMusic 30 0", "ApplySettings 0"}));

    // Cleared so that the next comparison holds only what the cancel does.
    m_recorder.log.clear();
    Press(dialog, CKankyouDlg::kCancel);
    const int turnMusic = GetTurnMusicNumber(GetGameProgress().GetActingForce());
    EXPECT_EQ(GetGameConfig().GetPlayBGM(), 1);
    // The comparison fixes the order too: the restored setting is applied before the turn music is
    // started.
    EXPECT_EQ(m_recorder.log,
        (std::vector<std::string> {"ApplySettings 0", "PlayMusic " + std::to_string(turnMusic) + " 1 from 0"}));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(SettingsDlgTest, MusicTurnedOnThenCancelledStopsAgain)
{
    // The opposite start: here cancelling has to silence music that the dialog itself switched on.
    GetGameConfig().SetPlayBGM(0);
    CKankyouDlg dialog;
    Open(dialog);
    Choose(dialog, CKankyouDlg::kMusicOn);
    EXPECT_EQ(GetGameConfig().GetPlayBGM(), 1);
    EXPECT_TRUE(m_recorder.playing) << "the music starts at once";

    m_recorder.log.clear();
    // The close box must undo the music switch just as the cancel button does.
    Press(dialog, CKankyouDlg::kCloseBox);
    EXPECT_EQ(GetGameConfig().GetPlayBGM(), 0);
    EXPECT_FALSE(m_recorder.playing);
    EXPECT_EQ(m_recorder.log, (std::vector<std::string> {"StopMusic 30 0", "ApplySettings 0"}));
}

TEST_F(SettingsDlgTest, ExecuteTakesTheOptionsAndWritesTheRegistry)
{
    GetGameConfig().SetMessageSpeed(1);
    GetGameConfig().SetGameReport(1);
    GetGameConfig().SetPlaySound(1);
    CKankyouDlg dialog;
    Open(dialog);
    Choose(dialog, CKankyouDlg::kSpeedWait);
    Choose(dialog, CKankyouDlg::kReportOff);
    Choose(dialog, CKankyouDlg::kSoundOff);
    // Unlike the music switch, these options are only marked in the dialog until it is executed.
    EXPECT_EQ(GetGameConfig().GetMessageSpeed(), 1) << "nothing is taken before execute";
    Press(dialog, CKankyouDlg::kExecute);
    EXPECT_EQ(GetGameConfig().GetMessageSpeed(), 2);
    EXPECT_EQ(GetGameConfig().GetGameReport(), 0);
    EXPECT_EQ(GetGameConfig().GetPlaySound(), 0);
    EXPECT_TRUE(m_recorder.Logged("ApplySettings 0"));
    // The values are read back from the registry as well, since the configuration in memory alone
    // would not show that they were saved.
    EXPECT_EQ(ProfileInt("MessageSpeed"), 2);
    EXPECT_EQ(ProfileInt("GameReport"), 0);
    EXPECT_EQ(ProfileInt("PlaySound"), 0);
}

TEST_F(SettingsDlgTest, CancelLeavesTheOtherSettings)
{
    // Starts from speed 1, which differs from the option chosen below, so a change taken by
    // mistake would show.
    GetGameConfig().SetMessageSpeed(1);
    CKankyouDlg dialog;
    Open(dialog);
    Choose(dialog, CKankyouDlg::kSpeedFast);
    Press(dialog, CKankyouDlg::kCancel);
    EXPECT_EQ(GetGameConfig().GetMessageSpeed(), 1);
    EXPECT_EQ(ProfileInt("MessageSpeed"), -99) << "nothing was saved";
}

TEST_F(SettingsDlgTest, EditionOptionsMapBothWays)
{
    GetWorldHeader().scenarioKind = 0;
    GetGameConfig().SetEditionFlag(CSetVXEnvDlg::kAnimationFlagBit, TRUE);
    // 0x02 is the orders option and 0x10 the death option. 0x40 belongs to no option of this
    // dialog and is there to show that it survives.
    GetGameProgress().SetVXOptions(0x02 | 0x10 | 0x40);
    CSetVXEnvDlg dialog;
    Open(dialog);
    // Each pair of ids is one row with the option for on first. The tactics bit 0x01 is not set,
    // so 1005 is checked there.
    EXPECT_EQ(Checked(dialog, {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007}), "10100110");

    Choose(dialog, CSetVXEnvDlg::kAnimationsHidden);
    Choose(dialog, CSetVXEnvDlg::kOrdersHidden);
    Choose(dialog, CSetVXEnvDlg::kTacticsShown);
    Choose(dialog, CSetVXEnvDlg::kDeathOff);
    Press(dialog, CSetVXEnvDlg::kExecute);
    const CGameConfig& config = GetGameConfig();
    // The choices turn 0x52 into 0x41: 0x02 and 0x10 are cleared, 0x01 is set and 0x40 is
    // untouched.
    EXPECT_EQ(GetGameProgress().GetVXOptions(), 0x01 | 0x40) << "other option bits stay";
    EXPECT_FALSE(config.TestEditionFlag(CSetVXEnvDlg::kAnimationFlagBit));
    // The options are kept as the edition flag bits 1 (0x01), 2 (0x02), 4 (0x04) and 8 (0x10).
    EXPECT_TRUE(config.TestEditionFlag(1));
    EXPECT_FALSE(config.TestEditionFlag(2));
    EXPECT_FALSE(config.TestEditionFlag(8));

    // A second dialog reads what the first one wrote, which shows that loading and storing use the
    // same mapping.
    CSetVXEnvDlg again;
    Open(again);
    EXPECT_EQ(Checked(again, {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007}), "01011001");
}

TEST_F(SettingsDlgTest, ATrialStoryKeepsTheDeathOfOfficers)
{
    GetWorldHeader().scenarioKind = CSetVXEnvDlg::kTrialStoryMode;
    // Both values are tried, because a dialog that simply wrote a fixed death option would pass
    // with one of them.
    for (WORD death : {WORD {0}, WORD {0x10}}) {
        GetGameProgress().SetVXOptions(death);
        CSetVXEnvDlg dialog;
        Open(dialog);
        EXPECT_FALSE(dialog.IsControlShown(CSetVXEnvDlg::kDeathOn));
        EXPECT_FALSE(dialog.IsControlShown(CSetVXEnvDlg::kDeathOff));
        EXPECT_FALSE(dialog.IsControlShown(CSetVXEnvDlg::kDeathLabel));
        // Another option is changed so that executing really writes the option word, while the
        // hidden row must leave 0x10 as it was.
        Choose(dialog, CSetVXEnvDlg::kOrdersShown);
        Press(dialog, CSetVXEnvDlg::kExecute);
        EXPECT_EQ(GetGameProgress().GetVXOptions() & 0x10, death);
        EXPECT_TRUE(GetGameProgress().GetVXOptions() & 0x02);
    }
    // Outside the trial story the row is back.
    GetWorldHeader().scenarioKind = 0;
    // A new dialog is opened after the scenario kind was changed, so its row is set up for the
    // ordinary game.
    CSetVXEnvDlg dialog;
    Open(dialog);
    EXPECT_TRUE(dialog.IsControlShown(CSetVXEnvDlg::kDeathOn));
    EXPECT_TRUE(dialog.IsControlEnabled(CSetVXEnvDlg::kDeathOn));
}

TEST_F(SettingsDlgTest, CancellingTheEditionSettingsChangesNothing)
{
    GetGameProgress().SetVXOptions(0x02);
    CSetVXEnvDlg dialog;
    Open(dialog);
    // Executed, this choice would clear 0x02, so the bit still being set shows that the cancel
    // dropped it.
    Choose(dialog, CSetVXEnvDlg::kOrdersHidden);
    Press(dialog, CSetVXEnvDlg::kCancel);
    EXPECT_EQ(GetGameProgress().GetVXOptions(), 0x02);
}
