// The player's settings: speeds, report switches, the music, sound and movie
// switches, the save/load page, remembered box and window positions, two flag
// words, the unlocked music pieces and the progress of the story stages.
//
// Everything is kept as integers in the registry, section "Configs" of two
// profiles: the application's profile (18 values, through the application
// object's profile integers) and the edition's profile (its flag word and the
// four story words, through the edition profile the application installs).
// There is no configuration file. Without an application object nothing is
// read or written; a missing value keeps the field's current value.
#pragma once

#include "platform/win32/Types.h"

// The integers under the edition's registry key. The game's application
// offers them and installs itself here at start-up; until one is installed
// the edition's values are neither read nor written.
class IEditionProfile {
public:
    virtual ~IEditionProfile() = default;
    // The default when the key or the value is missing.
    virtual int GetEditionProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) = 0;
    virtual BOOL WriteEditionProfileInt(LPCSTR section, LPCSTR entry, int value) = 0;
};
void SetEditionProfile(IEditionProfile* profile);
IEditionProfile* GetEditionProfile();

// Music played through the base view; the view installs itself. Without one
// the music is not played (the unlock still happens).
class IBaseViewMusic {
public:
    virtual ~IBaseViewMusic() = default;
    virtual void PlayBaseViewMusic(int piece, BOOL replay) = 0;
};
void SetBaseViewMusic(IBaseViewMusic* music);

class CGameConfig {
public:
    static constexpr LPCSTR kSection = "Configs";
    static constexpr DWORD kDefaultFlagData = 0x1E01;
    static constexpr DWORD kDefaultEditionFlagData = 11;

    CGameConfig() = default;
    CGameConfig(const CGameConfig&) = delete;
    CGameConfig& operator=(const CGameConfig&) = delete;

    // The 18 application-profile values (the first ten clamped) and the
    // edition flag word, each with the current value as the default.
    void Load();
    // Answers whether every value was written.
    BOOL Save();
    // The four story words of the edition profile.
    void LoadTrialStory();
    BOOL SaveTrialStory();
    // Load, then CopyEditionFlagsToOptions.
    void ReloadSettings();

    // --- plain values (stored as given; the clamps apply on reading)
    int GetMessageSpeed() const { return m_messageSpeed; }
    void SetMessageSpeed(int value) { m_messageSpeed = value; }
    int GetGameSpeed() const { return m_gameSpeed; }
    void SetGameSpeed(int value) { m_gameSpeed = value; }
    int GetGameReport() const { return m_gameReport; }
    void SetGameReport(int value) { m_gameReport = value; }
    int GetGameReportDlg() const { return m_gameReportDlg; }
    void SetGameReportDlg(int value) { m_gameReportDlg = value; }
    int GetJumpList() const { return m_jumpList; }
    void SetJumpList(int value) { m_jumpList = value; }
    int GetFullScreen() const { return m_fullScreen; }
    void SetFullScreen(int value) { m_fullScreen = value; }
    int GetSvLdPage() const { return m_svLdPage; }
    void SetSvLdPage(int value) { m_svLdPage = value; }

    // The switch := 1 when the argument is not 0, else 0.
    int GetPlayBGM() const { return m_playBGM; }
    void SetPlayBGM(int on) { m_playBGM = on ? 1 : 0; }
    int GetPlaySound() const { return m_playSound; }
    void SetPlaySound(int on) { m_playSound = on ? 1 : 0; }
    int GetPlayMovie() const { return m_playMovie; }
    void SetPlayMovie(int on) { m_playMovie = on ? 1 : 0; }

    // --- positions: stored, and written to the registry at once when the
    // application object exists.
    POINT GetYesNoPosition() const { return m_yesNoPosition; }
    void SetYesNoPosition(int x, int y);
    POINT GetConfirmPosition() const { return m_confirmPosition; }
    void SetConfirmPosition(int x, int y);
    POINT GetAppPosition() const { return m_appPosition; }
    void SetAppPosition(int x, int y);

    // --- the flag word ("FlagData" of the application profile)
    DWORD GetFlagData() const { return m_flagData; }
    void SetFlagDataBits(DWORD mask, BOOL on);
    // Options 0..4 are the bits 4 << n; other n: false, nothing.
    bool IsOptionFlagSet(int n) const;
    void SetOptionFlag(int n, BOOL on);
    // One-bit switches: the setters set the bit when the value is 1 and clear
    // it for any other value.
    bool IsForceListViewPreferred() const { return (m_flagData & 0x2000) != 0; }
    void SetForceListViewPreferred(int value) { SetSwitch(0x2000, value); }
    bool IsListSelectionPreferred() const { return (m_flagData & 0x4000) != 0; }
    void SetListSelectionPreferred(int value) { SetSwitch(0x4000, value); }
    bool IsCityListViewPreferred() const { return (m_flagData & 0x8000) != 0; }
    void SetCityListViewPreferred(int value) { SetSwitch(0x8000, value); }
    bool IsFacilityTargetListFirst() const { return (m_flagData & 0x10000) != 0; }
    void SetFacilityTargetListFirst(int value) { SetSwitch(0x10000, value); }
    bool IsUnitTargetListFirst() const { return (m_flagData & 0x20000) != 0; }
    void SetUnitTargetListFirst(int value) { SetSwitch(0x20000, value); }
    bool IsTargetListFirst() const { return (m_flagData & 0x40000) != 0; }
    void SetTargetListFirst(int value) { SetSwitch(0x40000, value); }

    // --- unlocked music: piece n = 2..17 is bit n - 2; other n: false, nothing.
    DWORD GetArtData() const { return m_artData; }
    bool IsArtUnlocked(int n) const;
    void SetArtUnlocked(int n, BOOL on);

    // --- the edition flag word: bit n taken modulo 32.
    DWORD GetEditionFlagData() const { return m_editionFlagData; }
    bool TestEditionFlag(int n) const;
    void SetEditionFlag(int n, BOOL on);
    // The progress object's edition options 1, 2, 4 and 16 := edition flag
    // bits 1, 2, 4 and 8, and the other way round.
    void CopyEditionFlagsToOptions() const;
    void CopyOptionsToEditionFlags();

    // --- story stages
    // Stories 0..63: bit n mod 32 of "TrialStory00" (0..31) or "TrialStory01"
    // (32..63); other n: false, nothing.
    bool IsStoryCleared(int n) const;
    void SetStoryCleared(int n, BOOL on);
    // Bits 0..31 of "TrialStoryEvent" and "TrialStoryClear"; other n: false, nothing.
    bool TestStoryEvent(int n) const;
    void SetStoryEvent(int n, BOOL on);
    bool TestStoryClear(int n) const;
    void SetStoryClear(int n, BOOL on);
    DWORD GetStoryWord(int index) const; // 0 "TrialStory00", 1 "TrialStory01"; else 0
    DWORD GetStoryEventWord() const { return m_storyEvent; }
    DWORD GetStoryClearWord() const { return m_storyClear; }

    // --- music
    // Plays piece n through the base view, replaying only when it is not the
    // first time; marks n unlocked and saves.
    void PlayMusicAndUnlock(int n, BOOL firstTime);
    // A first time of 0 becomes whether n is still locked.
    void PlayMusicAndUnlockAuto(int n, BOOL firstTime);

private:
    void SetSwitch(DWORD mask, int value) { SetFlagDataBits(mask, value == 1); }
    static void SetBits(DWORD& word, DWORD mask, BOOL on) { word = on ? (word | mask) : (word & ~mask); }

    int m_messageSpeed = 1;
    int m_gameSpeed = 1;
    int m_gameReport = 1;
    int m_gameReportDlg = 2;
    int m_jumpList = 0;
    int m_fullScreen = 1;
    int m_playBGM = 1;
    int m_playSound = 1;
    int m_playMovie = 1;
    int m_svLdPage = 0;
    POINT m_yesNoPosition {-1, -1};
    POINT m_confirmPosition {-1, -1};
    POINT m_appPosition {0, 0};
    DWORD m_flagData = kDefaultFlagData;
    DWORD m_artData = 0;

    DWORD m_editionFlagData = kDefaultEditionFlagData;
    DWORD m_story[2] = {};
    DWORD m_storyEvent = 0;
    DWORD m_storyClear = 0;
};

// The one settings object of the game.
CGameConfig& GetGameConfig();

// The switches of the settings object, for the settings dialog, the sound
// manager and the start-up screens.
void SetPlayBGM(int on);
void SetPlaySound(int on);
void SetPlayMovie(int on);
