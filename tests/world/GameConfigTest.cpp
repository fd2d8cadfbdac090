/*
 * Checks how CGameConfig keeps the player's settings in memory and moves them to and from two
 * registry profiles: the application's own and the edition's, which SetEditionProfile installs.
 * Helpers write and read raw values beneath the object, so a test can plant a stored value and see
 * what Load makes of it, or save and look at what landed. Story words travel separately, through
 * LoadTrialStory and SaveTrialStory. The application, the edition pointer, the music listener and
 * the game progress are shared by the whole process, so a test has to put back what it installs or
 * changes.
 */
#include "world/store/GameConfig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/window/GameApp.h"
#include "platform/win32/Registry.h"
#include "tests/support/TempDir.h"
#include "world/records/GameProgress.h"
#include "world/store/EditionProfile.h"
#include "world/store/WorldStore.h"

namespace {

constexpr const char* kBaseConfigs = "Software\\RUDA\\Vorn TC\\Configs";
constexpr const char* kEditionConfigs = "software\\RUDA\\VornVX Tc\\Configs";

// The game's application as far as the settings need it: the maker key and
// the base product key as profile name.
class ConfigApp : public CGameApp {
public:
    // SetRegistryKeys is called from this constructor's body, after the CGameApp part is built, so
    // a virtual call to GetProductKey reaches the override below. Made from the base constructor,
    // the same call would get the base version.
    ConfigApp()
        : CGameApp("VornVX")
    {
        SetRegistryKeys();
    }
    LPCSTR GetProductKey() override { return "Vorn TC"; }
};

// Creates the key if needed and stores raw bytes under any type, so tests can plant values of the
// wrong type or size. ASSERT_EQ requires the void return; when it fails it leaves only this
// helper, and the calling test goes on.
void SetValue(const char* path, const char* name, DWORD type, const std::vector<BYTE>& bytes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(
                  HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
    RegCloseKey(key);
}

void SetDword(const char* path, const char* name, DWORD value)
{
    // REG_DWORD data is little-endian, so the low byte goes first: 0x1E01 is stored as 01 1E 00
    // 00.
    SetValue(path, name, REG_DWORD, {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)});
}

// The DWORD stored under the key, or nothing.
std::optional<DWORD> GetDword(const char* path, const char* name)
{
    HKEY key = nullptr;
    // Opening, unlike RegCreateKeyExA, leaves a missing key missing, so a lookup cannot create the
    // state it checks for.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD value = 0, type = 0, size = sizeof value;
    const LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_DWORD)
        return std::nullopt;
    return value;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The values a fresh CGameConfig holds and must still hold when nothing usable is stored. FlagData
// 0x1E01 has bits 0 and 9 to 12 set, and edition flag word 11 has bits 0, 1 and 3; later tests
// work out their expected words from these two. The yes/no and confirm positions start at -1, the
// application position at 0.
void ExpectDefaults(const CGameConfig& c)
{
    EXPECT_EQ(c.GetMessageSpeed(), 1);
    EXPECT_EQ(c.GetGameSpeed(), 1);
    EXPECT_EQ(c.GetGameReport(), 1);
    EXPECT_EQ(c.GetGameReportDlg(), 2);
    EXPECT_EQ(c.GetJumpList(), 0);
    EXPECT_EQ(c.GetFullScreen(), 1);
    EXPECT_EQ(c.GetPlayBGM(), 1);
    EXPECT_EQ(c.GetPlaySound(), 1);
    EXPECT_EQ(c.GetPlayMovie(), 1);
    EXPECT_EQ(c.GetSvLdPage(), 0);
    EXPECT_EQ(c.GetYesNoPosition().x, -1);
    EXPECT_EQ(c.GetYesNoPosition().y, -1);
    EXPECT_EQ(c.GetConfirmPosition().x, -1);
    EXPECT_EQ(c.GetConfirmPosition().y, -1);
    EXPECT_EQ(c.GetAppPosition().x, 0);
    EXPECT_EQ(c.GetAppPosition().y, 0);
    EXPECT_EQ(c.GetFlagData(), 0x1E01u);
    EXPECT_EQ(c.GetArtData(), 0u);
    EXPECT_EQ(c.GetEditionFlagData(), 11u);
    EXPECT_EQ(c.GetStoryWord(0), 0u);
    EXPECT_EQ(c.GetStoryWord(1), 0u);
    EXPECT_EQ(c.GetStoryEventWord(), 0u);
    EXPECT_EQ(c.GetStoryClearWord(), 0u);
}

// Member order matters: the config home is built before the application and the edition profile
// and is destroyed after them. The constructor body runs once m_edition exists, and the destructor
// body clears the global pointers while the members are still alive, so no later test finds a
// pointer to a destroyed profile.
class GameConfigTest : public testing::Test {
protected:
    GameConfigTest() { SetEditionProfile(&m_edition); }
    ~GameConfigTest() override
    {
        SetEditionProfile(nullptr);
        SetBaseViewMusic(nullptr);
        GetGameProgress().Reset();
    }

    ScopedConfigHome m_home;
    ConfigApp m_app;
    CEditionRegistryProfile m_edition {"VornVX Tc"};
};

} // namespace

// Each setting gets a value other than its default, so a field that saving or loading drops shows
// up as a default in the second object.
TEST_F(GameConfigTest, RoundTripThroughBothProfiles)
{
    CGameConfig out;
    out.SetMessageSpeed(2);
    out.SetGameSpeed(0);
    out.SetGameReport(2);
    out.SetGameReportDlg(1);
    out.SetJumpList(2);
    out.SetFullScreen(0);
    out.SetPlayBGM(0);
    out.SetPlaySound(0);
    out.SetPlayMovie(0);
    out.SetSvLdPage(7);
    out.SetYesNoPosition(-300, 12);
    out.SetConfirmPosition(400, -2);
    out.SetAppPosition(5, 6);
    // Setting bits 31 and 18 and clearing bit 0 turns the default 0x1E01 into the 0x80041E00
    // expected in the registry below.
    out.SetFlagDataBits(0x80000000u | 0x40000, TRUE);
    out.SetFlagDataBits(0x1, FALSE);
    out.SetArtUnlocked(2, TRUE);
    out.SetArtUnlocked(17, TRUE);
    out.SetEditionFlag(16, TRUE);
    out.SetEditionFlag(31, TRUE);
    out.SetStoryCleared(0, TRUE);
    // Story 63 is bit 31 of the second word, since 63 - 32 = 31, so TrialStory01 must hold
    // 0x80000000.
    out.SetStoryCleared(63, TRUE);
    out.SetStoryEvent(14, TRUE);
    out.SetStoryClear(2, TRUE);
    EXPECT_TRUE(out.Save());
    EXPECT_TRUE(out.SaveTrialStory());

    // The two flag words share their name, one under each profile.
    EXPECT_EQ(GetDword(kBaseConfigs, "FlagData"), 0x80041E00u);
    EXPECT_EQ(GetDword(kEditionConfigs, "FlagData"), 0x8001000Bu);
    EXPECT_EQ(GetDword(kEditionConfigs, "TrialStory01"), 0x80000000u);
    EXPECT_EQ(GetDword(kBaseConfigs, "TrialStory01"), std::nullopt) << "story words live under the edition key";

    // Rereading the file makes the second object depend on what reached storage.
    ReloadRegistryFile();
    CGameConfig in;
    in.Load();
    in.LoadTrialStory();
    EXPECT_EQ(in.GetMessageSpeed(), 2);
    EXPECT_EQ(in.GetGameSpeed(), 0);
    EXPECT_EQ(in.GetGameReport(), 2);
    EXPECT_EQ(in.GetGameReportDlg(), 1);
    EXPECT_EQ(in.GetJumpList(), 2);
    EXPECT_EQ(in.GetFullScreen(), 0);
    EXPECT_EQ(in.GetPlayBGM(), 0);
    EXPECT_EQ(in.GetPlaySound(), 0);
    EXPECT_EQ(in.GetPlayMovie(), 0);
    EXPECT_EQ(in.GetSvLdPage(), 7);
    EXPECT_EQ(in.GetYesNoPosition().x, -300);
    EXPECT_EQ(in.GetYesNoPosition().y, 12);
    EXPECT_EQ(in.GetConfirmPosition().x, 400);
    EXPECT_EQ(in.GetConfirmPosition().y, -2);
    EXPECT_EQ(in.GetAppPosition().x, 5);
    EXPECT_EQ(in.GetAppPosition().y, 6);
    EXPECT_EQ(in.GetFlagData(), out.GetFlagData());
    EXPECT_EQ(in.GetArtData(), 0x8001u);
    EXPECT_EQ(in.GetEditionFlagData(), out.GetEditionFlagData());
    EXPECT_EQ(in.GetStoryWord(0), 1u);
    EXPECT_EQ(in.GetStoryWord(1), 0x80000000u);
    EXPECT_EQ(in.GetStoryEventWord(), 1u << 14);
    EXPECT_EQ(in.GetStoryClearWord(), 4u);

    // Load leaves the story words alone; they are read and written on their own.
    CGameConfig onlySettings;
    onlySettings.Load();
    EXPECT_EQ(onlySettings.GetStoryWord(1), 0u);
    EXPECT_EQ(onlySettings.GetEditionFlagData(), out.GetEditionFlagData());
}

// Stored values are read as signed numbers and pulled to the nearer end of the range, not replaced
// by the default. MessageSpeed 5 becomes 2; DWORD(-1) is -1 and becomes 0; 0x80000000 is the
// lowest int and also gives 0. SvLdPage appears twice, to show that 7 is a legal page and that 9
// is cut down to it.
TEST_F(GameConfigTest, OutOfRangeValuesAreClamped)
{
    struct Case {
        const char* name;
        DWORD stored;
        int (CGameConfig::*get)() const;
        int expected;
    } cases[] = {
        {"MessageSpeed", 5, &CGameConfig::GetMessageSpeed, 2},
        {"GameSpeed", DWORD(-1), &CGameConfig::GetGameSpeed, 0},
        {"GameReport", 3, &CGameConfig::GetGameReport, 2},
        {"GameReportDlg", 0x80000000u, &CGameConfig::GetGameReportDlg, 0},
        {"JumpList", 0x7FFFFFFFu, &CGameConfig::GetJumpList, 2},
        {"FullScreen", 2, &CGameConfig::GetFullScreen, 1},
        {"PlayBGM", DWORD(-5), &CGameConfig::GetPlayBGM, 0},
        {"PlaySound", 9, &CGameConfig::GetPlaySound, 1},
        {"PlayMovie", DWORD(-1), &CGameConfig::GetPlayMovie, 0},
        {"SvLdPage", 9, &CGameConfig::GetSvLdPage, 7},
        {"SvLdPage", 7, &CGameConfig::GetSvLdPage, 7},
    };
    for (const Case& c : cases) {
        // Values from earlier rows stay stored, which does no harm because each row looks only at
        // its own getter on a new object.
        SetDword(kBaseConfigs, c.name, c.stored);
        CGameConfig config;
        config.Load();
        EXPECT_EQ((config.*c.get)(), c.expected) << c.name << " " << int(c.stored);
    }
    // Positions and flag words are taken as they are.
    SetDword(kBaseConfigs, "YNPositionX", DWORD(-5000));
    SetDword(kBaseConfigs, "AppPositionY", 99999);
    SetDword(kBaseConfigs, "FlagData", 0xFFFFFFFFu);
    SetDword(kBaseConfigs, "ArtData", 0xFFFFFFFFu);
    SetDword(kEditionConfigs, "FlagData", 0xFFFFFFFFu);
    CGameConfig config;
    config.Load();
    EXPECT_EQ(config.GetYesNoPosition().x, -5000);
    EXPECT_EQ(config.GetAppPosition().y, 99999);
    EXPECT_EQ(config.GetFlagData(), 0xFFFFFFFFu);
    EXPECT_EQ(config.GetArtData(), 0xFFFFFFFFu);
    EXPECT_EQ(config.GetEditionFlagData(), 0xFFFFFFFFu);
}

// Load replaces only what it finds. Just GameSpeed is planted, and the other settings are changed
// away from their defaults first, so a kept value can be told from a reset one.
TEST_F(GameConfigTest, MissingValuesKeepTheCurrentOnes)
{
    SetDword(kBaseConfigs, "GameSpeed", 2);
    CGameConfig config;
    config.SetMessageSpeed(0);
    config.SetSvLdPage(12); // out of range in memory: the clamp still applies to the kept value
    config.SetFlagDataBits(0x100, TRUE);
    config.SetEditionFlag(5, TRUE);
    config.SetStoryEvent(3, TRUE);
    config.Load();
    config.LoadTrialStory();
    EXPECT_EQ(config.GetMessageSpeed(), 0);
    EXPECT_EQ(config.GetGameSpeed(), 2);
    EXPECT_EQ(config.GetSvLdPage(), 7);
    EXPECT_EQ(config.GetFlagData(), 0x1F01u);
    EXPECT_TRUE(config.TestEditionFlag(5));
    EXPECT_TRUE(config.TestStoryEvent(3));
}

TEST_F(GameConfigTest, MissingOrDamagedRegistryFileGivesDefaults)
{
    const std::string file = GetRegistryFilePath();
    {
        SCOPED_TRACE("no file");
        CGameConfig config;
        config.Load();
        config.LoadTrialStory();
        ExpectDefaults(config);
        EXPECT_FALSE(FileExists(file)) << "reading the settings writes nothing";
    }
    // The first text passes its length of 20 because it begins with a zero byte and would
    // otherwise come out empty. In the second, SvLdPage=dword:4 is well formed but stands under a
    // header without a closing bracket, so page 4 must not be picked up. In the third, four zero
    // bytes under the application key are not a DWORD, so FlagData stays 0x1E01 instead of
    // becoming 0.
    const std::string damaged[] = {
        std::string("\x00\xFF\xFE garbage \x1B[[[\n\n=\n", 20),
        "[HKEY_CURRENT_USER\\Software\\RUDA\\Vorn TC\\Configs\n"
        "MessageSpeed=dword:\n"
        "GameSpeed=2\n"
        "GameReport=string:detailed\n"
        "FlagData=hex:zz,01\n"
        "SvLdPage=dword:4",
        // Values of the wrong type: the application profile wants DWORDs.
        "[HKEY_CURRENT_USER\\Software\\RUDA\\Vorn TC\\Configs]\n"
        "MessageSpeed=string:2\n"
        "FlagData=hex:00,00,00,00\n"
        "[HKEY_CURRENT_USER\\software\\RUDA\\VornVX Tc\\Configs]\n"
        "FlagData=string:a long text value\n"
        "TrialStory00=string:longer than four\n",
        // Truncated in the middle of a section name.
        "[HKEY_CURRENT_USER\\Software\\RU",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // The reload has to follow the write, so that Load sees this text and not the state of the
        // round before.
        TempDir::WriteText(file, text);
        ReloadRegistryFile();
        CGameConfig config;
        config.Load();
        config.LoadTrialStory();
        ExpectDefaults(config);
    }
    {
        SCOPED_TRACE("unreadable: the file name is a folder");
        // The last damaged text is still on disk, and mkdir fails on a name in use.
        std::remove(file.c_str());
        ASSERT_EQ(::mkdir(file.c_str(), 0700), 0);
        ReloadRegistryFile();
        CGameConfig config;
        config.Load();
        config.LoadTrialStory();
        ExpectDefaults(config);
        ::rmdir(file.c_str());
    }
}

// The edition profile goes by the bytes and not by the type, where the application profile insists
// on REG_DWORD. Bytes fill the word from the low end: 0B 01 reads as 0x10B, and 01 02 03 04 as
// 0x04030201. Five bytes do not fit, so the event word stays 0.
TEST_F(GameConfigTest, EditionProfileAcceptsAnyFourBytes)
{
    SetValue(kEditionConfigs, "FlagData", REG_BINARY, {0x0B, 0x01});
    SetValue(kEditionConfigs, "TrialStory00", REG_BINARY, {1, 2, 3, 4});
    SetValue(kEditionConfigs, "TrialStory01", REG_SZ, {'a', 0});
    SetValue(kEditionConfigs, "TrialStoryEvent", REG_BINARY, {1, 2, 3, 4, 5});
    CGameConfig config;
    config.Load();
    config.LoadTrialStory();
    EXPECT_EQ(config.GetEditionFlagData(), 0x10Bu) << "a short value reads zero-extended";
    EXPECT_EQ(config.GetStoryWord(0), 0x04030201u);
    EXPECT_EQ(config.GetStoryWord(1), 0x61u);
    EXPECT_EQ(config.GetStoryEventWord(), 0u) << "a value longer than four bytes gives the default";
}

// The edition values need an installed edition profile, and both profiles need an application
// object with a registry key name. Values that differ from the defaults are planted first, so a
// getter that still shows its default proves that the store was not read.
TEST_F(GameConfigTest, NothingIsReadOrWrittenWithoutTheirOwner)
{
    SetDword(kBaseConfigs, "MessageSpeed", 2);
    SetDword(kEditionConfigs, "FlagData", 0);
    SetDword(kEditionConfigs, "TrialStory00", 7);

    SetEditionProfile(nullptr);
    CGameConfig noEdition;
    noEdition.Load();
    noEdition.LoadTrialStory();
    EXPECT_EQ(noEdition.GetMessageSpeed(), 2);
    EXPECT_EQ(noEdition.GetEditionFlagData(), 11u);
    EXPECT_EQ(noEdition.GetStoryWord(0), 0u);
    EXPECT_FALSE(noEdition.Save()) << "the edition flag word could not be written";
    EXPECT_FALSE(noEdition.SaveTrialStory());
    // With the edition profile back in place, the missing key name is the only cause of the
    // failures that follow.
    SetEditionProfile(&m_edition);

    // An application object without a registry key name has no profiles.
    std::free(m_app.m_pszRegistryKey);
    // The freed address must not stay in the field: null is what marks the key name as absent.
    m_app.m_pszRegistryKey = nullptr;
    CGameConfig noKey;
    noKey.Load();
    noKey.LoadTrialStory();
    // The edition profile is installed again, yet its stored 0 is not read either, and the edition
    // flag word stays 11.
    ExpectDefaults(noKey);
    EXPECT_FALSE(noKey.Save());
    m_app.SetRegistryKeys();
}

// A plain TEST, because the fixture would create an application object.
TEST(GameConfig, NothingIsReadOrWrittenWithoutAnApplication)
{
    ScopedConfigHome home;
    CEditionRegistryProfile edition("VornVX Tc");
    SetEditionProfile(&edition);
    ASSERT_EQ(AfxGetApp(), nullptr);
    CGameConfig config;
    config.SetMessageSpeed(2);
    // The position setters also write to the registry; when that is impossible, the change in
    // memory still has to stand.
    config.SetYesNoPosition(3, 4);
    EXPECT_EQ(config.GetYesNoPosition().x, 3);
    EXPECT_FALSE(config.Save());
    EXPECT_FALSE(config.SaveTrialStory());
    config.Load();
    config.LoadTrialStory();
    EXPECT_EQ(config.GetMessageSpeed(), 2);
    EXPECT_FALSE(FileExists(GetRegistryFilePath()));
    // The profile is a local object, so the global pointer has to be cleared before it goes out of
    // scope.
    SetEditionProfile(nullptr);
}

// The position setters store both coordinates without waiting for Save. A negative one is stored
// as the DWORD with the same bits, so -20 becomes 0xFFFFFFEC.
TEST_F(GameConfigTest, PositionsAreWrittenAtOnce)
{
    CGameConfig config;
    config.SetYesNoPosition(10, -20);
    config.SetConfirmPosition(-1, 30);
    config.SetAppPosition(40, 50);
    EXPECT_EQ(GetDword(kBaseConfigs, "YNPositionX"), 10u);
    EXPECT_EQ(GetDword(kBaseConfigs, "YNPositionY"), DWORD(-20));
    EXPECT_EQ(GetDword(kBaseConfigs, "KakuninPositionX"), DWORD(-1));
    EXPECT_EQ(GetDword(kBaseConfigs, "KakuninPositionY"), 30u);
    EXPECT_EQ(GetDword(kBaseConfigs, "AppPositionX"), 40u);
    EXPECT_EQ(GetDword(kBaseConfigs, "AppPositionY"), 50u);
    EXPECT_EQ(GetDword(kBaseConfigs, "MessageSpeed"), std::nullopt) << "nothing else is saved";
}

TEST(GameConfig, FlagWordBits)
{
    CGameConfig c;
    // Options 0..4 are the masks 4 << n.
    struct Option {
        int n;
        DWORD mask;
    } options[] = {{0, 4}, {1, 8}, {2, 16}, {3, 32}, {4, 64}};
    for (const Option& o : options) {
        EXPECT_FALSE(c.IsOptionFlagSet(o.n));
        c.SetOptionFlag(o.n, TRUE);
        EXPECT_EQ(c.GetFlagData(), 0x1E01u | o.mask) << o.n;
        EXPECT_TRUE(c.IsOptionFlagSet(o.n));
        c.SetOptionFlag(o.n, FALSE);
        EXPECT_EQ(c.GetFlagData(), 0x1E01u);
    }
    // Numbers outside 0 to 4 must change nothing. Without a range check, 5 would set 4 << 5 =
    // 0x80, and a shift by -1 or 32 is undefined.
    for (int n : {-1, 5, 31, 32}) {
        c.SetOptionFlag(n, TRUE);
        EXPECT_EQ(c.GetFlagData(), 0x1E01u) << n;
        EXPECT_FALSE(c.IsOptionFlagSet(n)) << n;
    }
    // Even with all bits of the word on, option 5 reads as off, so the getter has to check the
    // number and not only the bit.
    c.SetFlagDataBits(0xFFFFFFFFu, TRUE);
    EXPECT_TRUE(c.IsOptionFlagSet(4));
    EXPECT_FALSE(c.IsOptionFlagSet(5));

    // The six one-bit switches: 1 sets, any other value clears.
    struct Switch {
        DWORD mask;
        bool (CGameConfig::*get)() const;
        void (CGameConfig::*set)(int);
    } switches[] = {
        {0x2000, &CGameConfig::IsForceListViewPreferred, &CGameConfig::SetForceListViewPreferred},
        {0x4000, &CGameConfig::IsListSelectionPreferred, &CGameConfig::SetListSelectionPreferred},
        {0x8000, &CGameConfig::IsCityListViewPreferred, &CGameConfig::SetCityListViewPreferred},
        {0x10000, &CGameConfig::IsFacilityTargetListFirst, &CGameConfig::SetFacilityTargetListFirst},
        {0x20000, &CGameConfig::IsUnitTargetListFirst, &CGameConfig::SetUnitTargetListFirst},
        {0x40000, &CGameConfig::IsTargetListFirst, &CGameConfig::SetTargetListFirst},
    };
    for (const Switch& s : switches) {
        CGameConfig d;
        (d.*s.set)(1);
        EXPECT_EQ(d.GetFlagData(), 0x1E01u | s.mask);
        EXPECT_TRUE((d.*s.get)());
        (d.*s.set)(2);
        EXPECT_EQ(d.GetFlagData(), 0x1E01u) << "only the value 1 sets the switch";
        EXPECT_FALSE((d.*s.get)());
    }
}

// Numbers out of range are treated in two ways: art and story numbers are ignored, while edition
// flag numbers wrap around.
TEST(GameConfig, ArtEditionAndStoryBits)
{
    CGameConfig c;
    struct Art {
        int n;
        DWORD bit;
    } arts[] = {{2, 1u << 0}, {3, 1u << 1}, {17, 1u << 15}};
    for (const Art& a : arts) {
        c.SetArtUnlocked(a.n, TRUE);
        EXPECT_EQ(c.GetArtData(), a.bit) << a.n;
        EXPECT_TRUE(c.IsArtUnlocked(a.n));
        c.SetArtUnlocked(a.n, FALSE);
        EXPECT_EQ(c.GetArtData(), 0u);
    }
    for (int n : {-1, 0, 1, 18, 40}) {
        c.SetArtUnlocked(n, TRUE);
        EXPECT_EQ(c.GetArtData(), 0u) << n;
    }
    CGameConfig all;
    for (int n = 2; n <= 17; ++n)
        all.SetArtUnlocked(n, TRUE);
    EXPECT_EQ(all.GetArtData(), 0xFFFFu);
    EXPECT_FALSE(all.IsArtUnlocked(1));
    EXPECT_FALSE(all.IsArtUnlocked(18));

    // The edition flag word: bit n modulo 32; 0, 1 and 3 on by default.
    EXPECT_TRUE(c.TestEditionFlag(0));
    EXPECT_TRUE(c.TestEditionFlag(1));
    EXPECT_FALSE(c.TestEditionFlag(2));
    EXPECT_TRUE(c.TestEditionFlag(3));
    EXPECT_TRUE(c.TestEditionFlag(35));
    c.SetEditionFlag(48, TRUE);
    EXPECT_EQ(c.GetEditionFlagData(), 11u | (1u << 16));
    // -1 wraps to bit 31, so a negative number sets a real flag here instead of being refused.
    c.SetEditionFlag(-1, TRUE);
    EXPECT_TRUE(c.TestEditionFlag(31));
    EXPECT_TRUE(c.TestEditionFlag(-1));

    // Stories 0..63 in two words.
    struct Story {
        int n;
        DWORD word0, word1;
    } stories[] = {{0, 1, 0}, {31, 0x80000000u, 0}, {32, 0, 1}, {33, 0, 2}, {63, 0, 0x80000000u}};
    // Story n is bit n % 32 of word n / 32: story 33 is bit 1 of the second word, the value 2.
    // Checking both words catches a bit that lands in the wrong one.
    for (const Story& s : stories) {
        CGameConfig d;
        d.SetStoryCleared(s.n, TRUE);
        EXPECT_EQ(d.GetStoryWord(0), s.word0) << s.n;
        EXPECT_EQ(d.GetStoryWord(1), s.word1) << s.n;
        EXPECT_TRUE(d.IsStoryCleared(s.n));
        d.SetStoryCleared(s.n, FALSE);
        EXPECT_FALSE(d.IsStoryCleared(s.n));
    }
    CGameConfig d;
    for (int n : {-1, 64, 1000}) {
        d.SetStoryCleared(n, TRUE);
        d.SetStoryEvent(n, TRUE);
        d.SetStoryClear(n, TRUE);
        EXPECT_FALSE(d.IsStoryCleared(n)) << n;
        EXPECT_FALSE(d.TestStoryEvent(n)) << n;
        EXPECT_FALSE(d.TestStoryClear(n)) << n;
    }
    EXPECT_EQ(d.GetStoryWord(0) | d.GetStoryWord(1) | d.GetStoryEventWord() | d.GetStoryClearWord(), 0u);
    EXPECT_FALSE(d.IsStoryCleared(32));
    d.SetStoryEvent(31, TRUE);
    d.SetStoryClear(0, TRUE);
    EXPECT_EQ(d.GetStoryEventWord(), 0x80000000u);
    EXPECT_EQ(d.GetStoryClearWord(), 1u);
    EXPECT_EQ(d.GetStoryWord(2), 0u);
}

// The same four switches sit at different bits in the two words. The options start as 0x2A, where
// of the four only option 2 is on, so flag bit 2 is set and bits 1, 4 and 8 are cleared. From the
// default 11 plus bit 16, that leaves bits 0, 2, 3 and 16.
TEST(GameConfig, EditionFlagsAndProgressOptions)
{
    CGameProgress& progress = GetGameProgress();
    progress.SetVXOptions(0x20 | 0x08 | 0x02);
    CGameConfig c;
    c.SetEditionFlag(16, TRUE);
    c.CopyOptionsToEditionFlags();
    // Options 1, 2, 4, 16 to flag bits 1, 2, 4, 8; the other bits stay.
    EXPECT_EQ(c.GetEditionFlagData(), (1u << 0) | (1u << 2) | (1u << 3) | (1u << 16));

    c.SetEditionFlag(1, TRUE);
    c.SetEditionFlag(2, FALSE);
    c.SetEditionFlag(8, TRUE);
    // On the way back, flag bits 1 and 8 turn on options 0x01 and 0x10, and the cleared bit 2
    // turns off 0x02, so 0x2A becomes 0x39.
    c.CopyEditionFlagsToOptions();
    EXPECT_EQ(progress.GetVXOptions(), 0x20 | 0x08 | 0x01 | 0x10) << "options 8 and 32 are left alone";
    progress.Reset();
}

TEST_F(GameConfigTest, ReloadSettingsCopiesTheEditionFlagsToTheOptions)
{
    SetDword(kEditionConfigs, "FlagData", (1u << 4) | (1u << 8));
    SetDword(kBaseConfigs, "JumpList", 1);
    GetGameProgress().SetVXOptions(0xFF);
    CGameConfig c;
    // The flags have to be loaded before they are copied: in the default 11, flag bit 1 is on and
    // option 0x01 would survive.
    c.ReloadSettings();
    EXPECT_EQ(c.GetJumpList(), 1);
    EXPECT_EQ(GetGameProgress().GetVXOptions(), 0xFF & ~(0x01 | 0x02));
}

namespace {
struct MusicProbe : IBaseViewMusic {
    std::vector<std::pair<int, BOOL>> played;
    void PlayBaseViewMusic(int piece, BOOL replay) override { played.emplace_back(piece, replay); }
};
} // namespace

// The second argument says whether this is the first time, and the base view receives the opposite
// as its replay flag.
TEST_F(GameConfigTest, MusicUnlocksAndSaves)
{
    MusicProbe music;
    SetBaseViewMusic(&music);
    CGameConfig c;
    c.PlayMusicAndUnlock(5, TRUE);
    c.PlayMusicAndUnlock(5, FALSE);
    ASSERT_EQ(music.played.size(), 2u);
    EXPECT_EQ(music.played[0], std::make_pair(5, FALSE)) << "the first time is no replay";
    EXPECT_EQ(music.played[1], std::make_pair(5, TRUE));
    EXPECT_TRUE(c.IsArtUnlocked(5));
    EXPECT_EQ(GetDword(kBaseConfigs, "ArtData"), 1u << 3) << "saved at once";

    // Auto: a first time of 0 becomes whether the piece is still locked.
    music.played.clear();
    // Piece 6 starts locked, so the first call counts as a first time and unlocks it, and the
    // second plays a replay. The third passes TRUE, which is taken as given although the piece is
    // already unlocked.
    c.PlayMusicAndUnlockAuto(6, FALSE);
    c.PlayMusicAndUnlockAuto(6, FALSE);
    c.PlayMusicAndUnlockAuto(6, TRUE);
    ASSERT_EQ(music.played.size(), 3u);
    EXPECT_EQ(music.played[0].second, FALSE);
    EXPECT_EQ(music.played[1].second, TRUE);
    EXPECT_EQ(music.played[2].second, FALSE);

    // A piece outside 2..17 still plays but unlocks nothing.
    c.PlayMusicAndUnlock(1, TRUE);
    EXPECT_EQ(c.GetArtData(), (1u << 3) | (1u << 4));

    SetBaseViewMusic(nullptr);
    c.PlayMusicAndUnlock(7, TRUE);
    EXPECT_TRUE(c.IsArtUnlocked(7)) << "without a base view the piece is still unlocked";
}

// These functions change the object behind GetGameConfig, which outlives the test, so each row
// saves the old value and puts it back. Here -7 switches on and is kept as 1, whereas Load turns a
// stored negative into 0.
TEST(GameConfig, FreeSwitchesActOnTheOneSettingsObject)
{
    CGameConfig& config = GetGameConfig();
    EXPECT_EQ(&config, &GetGameConfig());
    struct Case {
        void (*set)(int);
        int (CGameConfig::*get)() const;
    } cases[] = {
        {&SetPlayBGM, &CGameConfig::GetPlayBGM},
        {&SetPlaySound, &CGameConfig::GetPlaySound},
        {&SetPlayMovie, &CGameConfig::GetPlayMovie},
    };
    for (const Case& c : cases) {
        const int before = (config.*c.get)();
        c.set(0);
        EXPECT_EQ((config.*c.get)(), 0);
        c.set(-7);
        EXPECT_EQ((config.*c.get)(), 1);
        c.set(before);
    }
}
