/*
 * Keeps the player's settings in one object and moves them between memory and two registry
 * profiles. Load and Save carry the application's values and the edition flag word, while
 * LoadTrialStory and SaveTrialStory carry the story words, so neither pair covers the other's
 * data. Most setters change memory only and need a later save; the position setters and the music
 * unlock write at once. The edition profile and the music player are installed from outside and
 * may be null, so they are checked before use.
 */
#include "world/store/GameConfig.h"

#include "platform/dovaded/Dovaded.h"
#include "platform/mfc/WinApp.h"
#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

namespace {
// Borrowed pointers, not deleted here: whoever installs an object must replace it or install null
// before that object dies.
IEditionProfile* g_editionProfile = nullptr;
IBaseViewMusic* g_baseViewMusic = nullptr;

// An integer of the application's profile, "Configs" section.
int ReadInt(CWinApp& app, LPCSTR entry, int current)
{
    return static_cast<int>(app.GetProfileInt(CGameConfig::kSection, entry, current));
}

// The word passes through int and back with its bits unchanged, so 0x80000000 survives although it
// is negative on the way.
DWORD ReadWord(CWinApp& app, LPCSTR entry, DWORD current)
{
    return static_cast<DWORD>(app.GetProfileInt(CGameConfig::kSection, entry, static_cast<int>(current)));
}

DWORD ReadEditionWord(IEditionProfile& profile, LPCSTR entry, DWORD current)
{
    return static_cast<DWORD>(profile.GetEditionProfileInt(CGameConfig::kSection, entry, static_cast<int>(current)));
}

BOOL WriteInt(CWinApp& app, LPCSTR entry, int value)
{
    return app.WriteProfileInt(CGameConfig::kSection, entry, value);
}

BOOL WriteEditionWord(IEditionProfile& profile, LPCSTR entry, DWORD value)
{
    return profile.WriteEditionProfileInt(CGameConfig::kSection, entry, static_cast<int>(value));
}

bool TestBit(DWORD word, int n)
{
    // The range test comes first because shifting a 32-bit word by a negative count or by 32 and
    // more is undefined.
    return n >= 0 && n < 32 && (word >> n & 1u) != 0;
}

void SetBit(DWORD& word, int n, BOOL on)
{
    if (n < 0 || n >= 32)
        return;
    const DWORD mask = 1u << n;
    word = on ? (word | mask) : (word & ~mask);
}

// Edition option masks of the progress object and the edition flag bits that keep them.
struct OptionBit {
    WORD option;
    int bit;
};
// Option 0x10 is kept at bit 8, so the options cannot be copied as one block; both copy directions
// walk this table. The default edition word 11 has bits 0, 1 and 3 set, which gives option 0x01
// alone.
constexpr OptionBit kOptionBits[] = {{0x01, 1}, {0x02, 2}, {0x04, 4}, {0x10, 8}};
} // namespace

void SetEditionProfile(IEditionProfile* profile)
{
    g_editionProfile = profile;
}

IEditionProfile* GetEditionProfile()
{
    return g_editionProfile;
}

void SetBaseViewMusic(IBaseViewMusic* music)
{
    g_baseViewMusic = music;
}

void CGameConfig::Load()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // The clamp also covers the fallback: a stored speed of 9 becomes 2, and a field set out of
    // range in memory is pulled back even when the registry has no value.
    m_messageSpeed = minmax(ReadInt(*app, "MessageSpeed", m_messageSpeed), 0, 2);
    m_gameSpeed = minmax(ReadInt(*app, "GameSpeed", m_gameSpeed), 0, 2);
    m_gameReport = minmax(ReadInt(*app, "GameReport", m_gameReport), 0, 2);
    m_gameReportDlg = minmax(ReadInt(*app, "GameReportDlg", m_gameReportDlg), 0, 2);
    m_jumpList = minmax(ReadInt(*app, "JumpList", m_jumpList), 0, 2);
    m_fullScreen = minmax(ReadInt(*app, "FullScreen", m_fullScreen), 0, 1);
    m_playBGM = minmax(ReadInt(*app, "PlayBGM", m_playBGM), 0, 1);
    m_playSound = minmax(ReadInt(*app, "PlaySound", m_playSound), 0, 1);
    m_playMovie = minmax(ReadInt(*app, "PlayMovie", m_playMovie), 0, 1);
    m_svLdPage = minmax(ReadInt(*app, "SvLdPage", m_svLdPage), 0, 7);
    // Positions are not clamped, so the initial -1, -1 and other negative coordinates come back as
    // they were stored.
    m_yesNoPosition.x = ReadInt(*app, "YNPositionX", m_yesNoPosition.x);
    m_yesNoPosition.y = ReadInt(*app, "YNPositionY", m_yesNoPosition.y);
    m_confirmPosition.x = ReadInt(*app, "KakuninPositionX", m_confirmPosition.x);
    m_confirmPosition.y = ReadInt(*app, "KakuninPositionY", m_confirmPosition.y);
    m_appPosition.x = ReadInt(*app, "AppPositionX", m_appPosition.x);
    m_appPosition.y = ReadInt(*app, "AppPositionY", m_appPosition.y);
    m_flagData = ReadWord(*app, "FlagData", m_flagData);
    m_artData = ReadWord(*app, "ArtData", m_artData);
    if (g_editionProfile)
        m_editionFlagData = ReadEditionWord(*g_editionProfile, "FlagData", m_editionFlagData);
}

BOOL CGameConfig::Save()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    BOOL ok = TRUE;
    // &= does not short-circuit: after a failed write the remaining values are still written, and
    // the failure stays in ok.
    ok &= WriteInt(*app, "MessageSpeed", m_messageSpeed);
    ok &= WriteInt(*app, "GameSpeed", m_gameSpeed);
    ok &= WriteInt(*app, "GameReport", m_gameReport);
    ok &= WriteInt(*app, "GameReportDlg", m_gameReportDlg);
    ok &= WriteInt(*app, "JumpList", m_jumpList);
    ok &= WriteInt(*app, "FullScreen", m_fullScreen);
    ok &= WriteInt(*app, "PlayBGM", m_playBGM);
    ok &= WriteInt(*app, "PlaySound", m_playSound);
    ok &= WriteInt(*app, "PlayMovie", m_playMovie);
    ok &= WriteInt(*app, "SvLdPage", m_svLdPage);
    ok &= WriteInt(*app, "YNPositionX", m_yesNoPosition.x);
    ok &= WriteInt(*app, "YNPositionY", m_yesNoPosition.y);
    ok &= WriteInt(*app, "KakuninPositionX", m_confirmPosition.x);
    ok &= WriteInt(*app, "KakuninPositionY", m_confirmPosition.y);
    ok &= WriteInt(*app, "AppPositionX", m_appPosition.x);
    ok &= WriteInt(*app, "AppPositionY", m_appPosition.y);
    ok &= WriteInt(*app, "FlagData", static_cast<int>(m_flagData));
    ok &= WriteInt(*app, "ArtData", static_cast<int>(m_artData));
    // The application's values are already written at this point; FALSE here only tells that the
    // edition flag word was not.
    if (!g_editionProfile)
        return FALSE;
    ok &= WriteEditionWord(*g_editionProfile, "FlagData", m_editionFlagData);
    return ok;
}

void CGameConfig::LoadTrialStory()
{
    // The application object is required here too, although the four words go through the edition
    // profile alone.
    if (!AfxGetApp() || !g_editionProfile)
        return;
    m_story[0] = ReadEditionWord(*g_editionProfile, "TrialStory00", m_story[0]);
    m_story[1] = ReadEditionWord(*g_editionProfile, "TrialStory01", m_story[1]);
    m_storyEvent = ReadEditionWord(*g_editionProfile, "TrialStoryEvent", m_storyEvent);
    m_storyClear = ReadEditionWord(*g_editionProfile, "TrialStoryClear", m_storyClear);
}

BOOL CGameConfig::SaveTrialStory()
{
    if (!AfxGetApp() || !g_editionProfile)
        return FALSE;
    BOOL ok = TRUE;
    ok &= WriteEditionWord(*g_editionProfile, "TrialStory00", m_story[0]);
    ok &= WriteEditionWord(*g_editionProfile, "TrialStory01", m_story[1]);
    ok &= WriteEditionWord(*g_editionProfile, "TrialStoryEvent", m_storyEvent);
    ok &= WriteEditionWord(*g_editionProfile, "TrialStoryClear", m_storyClear);
    return ok;
}

void CGameConfig::ReloadSettings()
{
    // Load must come first, since the copy takes its options from the edition flag word that Load
    // has just refreshed.
    Load();
    CopyEditionFlagsToOptions();
}

void CGameConfig::SetYesNoPosition(int x, int y)
{
    m_yesNoPosition = {x, y};
    // The new position holds in memory even without an application object or after a failed write,
    // as the write results are not passed on.
    if (CWinApp* app = AfxGetApp()) {
        WriteInt(*app, "YNPositionX", x);
        WriteInt(*app, "YNPositionY", y);
    }
}

void CGameConfig::SetConfirmPosition(int x, int y)
{
    m_confirmPosition = {x, y};
    if (CWinApp* app = AfxGetApp()) {
        WriteInt(*app, "KakuninPositionX", x);
        WriteInt(*app, "KakuninPositionY", y);
    }
}

void CGameConfig::SetAppPosition(int x, int y)
{
    m_appPosition = {x, y};
    if (CWinApp* app = AfxGetApp()) {
        WriteInt(*app, "AppPositionX", x);
        WriteInt(*app, "AppPositionY", y);
    }
}

void CGameConfig::SetFlagDataBits(DWORD mask, BOOL on)
{
    SetBits(m_flagData, mask, on);
}

bool CGameConfig::IsOptionFlagSet(int n) const
{
    // 4 << n gives the masks 0x04 to 0x40, which are all clear in the default word 0x1E01.
    return n >= 0 && n <= 4 && (m_flagData & (4u << n)) != 0;
}

void CGameConfig::SetOptionFlag(int n, BOOL on)
{
    if (n >= 0 && n <= 4)
        SetFlagDataBits(4u << n, on);
}

bool CGameConfig::IsArtUnlocked(int n) const
{
    // Piece 2 is bit 0 and piece 17 is bit 15, so the upper half of the word is not touched
    // through these two methods.
    return n >= 2 && n <= 17 && TestBit(m_artData, n - 2);
}

void CGameConfig::SetArtUnlocked(int n, BOOL on)
{
    if (n >= 2 && n <= 17)
        SetBit(m_artData, n - 2, on);
}

bool CGameConfig::TestEditionFlag(int n) const
{
    // The mask wraps n instead of refusing it: 33 means bit 1 and -1 means bit 31, unlike the
    // story flags, which ignore such numbers.
    return TestBit(m_editionFlagData, n & 31);
}

void CGameConfig::SetEditionFlag(int n, BOOL on)
{
    SetBit(m_editionFlagData, n & 31, on);
}

void CGameConfig::CopyEditionFlagsToOptions() const
{
    CGameProgress& progress = GetGameProgress();
    for (const OptionBit& b : kOptionBits)
        progress.SetVXOption(b.option, TestEditionFlag(b.bit));
}

void CGameConfig::CopyOptionsToEditionFlags()
{
    // Only the four bits of the table change; the rest of the edition flag word is kept, and the
    // result reaches the registry with the next Save.
    const WORD options = GetGameProgress().GetVXOptions();
    for (const OptionBit& b : kOptionBits)
        SetEditionFlag(b.bit, (options & b.option) != 0);
}

bool CGameConfig::IsStoryCleared(int n) const
{
    // Story 40 is bit 8 of m_story[1]. The range test runs first and so also guards the array
    // index.
    return n >= 0 && n < 64 && TestBit(m_story[n / 32], n % 32);
}

void CGameConfig::SetStoryCleared(int n, BOOL on)
{
    if (n >= 0 && n < 64)
        SetBit(m_story[n / 32], n % 32, on);
}

bool CGameConfig::TestStoryEvent(int n) const
{
    return TestBit(m_storyEvent, n);
}

void CGameConfig::SetStoryEvent(int n, BOOL on)
{
    SetBit(m_storyEvent, n, on);
}

bool CGameConfig::TestStoryClear(int n) const
{
    return TestBit(m_storyClear, n);
}

void CGameConfig::SetStoryClear(int n, BOOL on)
{
    SetBit(m_storyClear, n, on);
}

DWORD CGameConfig::GetStoryWord(int index) const
{
    return index == 0 || index == 1 ? m_story[index] : 0;
}

void CGameConfig::PlayMusicAndUnlock(int n, BOOL firstTime)
{
    // The second argument means replay, hence the negation of firstTime.
    if (g_baseViewMusic)
        g_baseViewMusic->PlayBaseViewMusic(n, !firstTime);
    SetArtUnlocked(n, TRUE);
    // Saves the whole set of settings, not just the unlock, so other changes still pending in
    // memory are written as well.
    Save();
}

void CGameConfig::PlayMusicAndUnlockAuto(int n, BOOL firstTime)
{
    // The lock must be read before PlayMusicAndUnlock sets it. A nonzero firstTime is kept even
    // for an unlocked piece, and a piece outside 2..17 counts as locked each time.
    if (!firstTime)
        firstTime = !IsArtUnlocked(n);
    PlayMusicAndUnlock(n, firstTime);
}

CGameConfig& GetGameConfig()
{
    // Built on the first call with the default values; the registry is not read until Load is
    // called.
    static CGameConfig config;
    return config;
}

// Like the next two, changes memory only, so the switch is lost at exit unless Save follows.
void SetPlayBGM(int on)
{
    GetGameConfig().SetPlayBGM(on);
}

void SetPlaySound(int on)
{
    GetGameConfig().SetPlaySound(on);
}

void SetPlayMovie(int on)
{
    GetGameConfig().SetPlayMovie(on);
}
