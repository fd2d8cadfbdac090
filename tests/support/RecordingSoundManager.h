// A sound manager that writes down the requests the game's rules make of the
// application's sound (music changes, channel effects) instead of playing
// them. It installs itself as the application's sound manager while it lives
// and puts back the one it replaced. The music it "plays" becomes current, so
// a change answers the piece that was playing before, as the real one does.
#pragma once

#include <string>
#include <vector>

#include "framework/media/SoundManager.h"
#include "framework/media/SoundServices.h"

class RecordingSoundManager : public CSoundManager {
public:
    RecordingSoundManager()
        : m_previous(GetAppSoundManager())
    {
        SetAppSoundManager(this);
    }
    ~RecordingSoundManager() override { SetAppSoundManager(m_previous); }

    BOOL PlayMusic(int track, BOOL) override
    {
        log.push_back("music " + std::to_string(track));
        music = track;
        return TRUE;
    }
    int ChangeMusic(int track, BOOL loop) override
    {
        const int before = music;
        PlayMusic(track, loop);
        return before;
    }
    BOOL PlayEffect(int channel, int effect, BOOL) override
    {
        log.push_back("effect " + std::to_string(channel) + " " + std::to_string(effect));
        return TRUE;
    }

    // The requests in order: "music <track>", "effect <channel> <effect>".
    std::vector<std::string> log;
    // The piece playing now (-1 none).
    int music = -1;

private:
    CSoundManager* m_previous;
};
