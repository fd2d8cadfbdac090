// The battle scene's sound in tests: every call the scene makes is written
// down (volumes aside), and the effects it preloads are kept.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "map/zoomin/ZoomInSound.h"
#include "tests/support/MapStoryFakes.h"

// Installs itself as the scene's sound on construction and puts the former one back on
// destruction, so two recorders alive together must end in the reverse order of their making.
class RecordingZoomInSound : public IZoomInSound {
public:
    std::vector<std::string> log;
    RecordingZoomInSound() { m_previous = SetZoomInSound(this); }
    ~RecordingZoomInSound() override { SetZoomInSound(m_previous); }

    void PlayEffect(int channel, int effect, BOOL loop) override
    {
        // Channel 2, effect 120 and a loop give the line "Play 2 120 1", which the tests compare
        // as text.
        log.push_back(StoryLine("Play %d %d %d", channel, effect, loop));
    }
    void StopEffect(int channel, int) override { log.push_back(StoryLine("Stop %d", channel)); }
    void SetChannelVolume(int, int) override { }
    // No channel is ever reported as playing, so the log does not depend on how long a sound
    // lasts.
    BOOL IsChannelPlaying(int) override { return FALSE; }
    void SetEffectVolume(int) override { }
    void StopAllEffects() override { log.push_back("StopAll"); }
    void PlayAmbientEffect(int effect, BOOL loop) override { log.push_back(StoryLine("Ambient %d %d", effect, loop)); }
    void StopAmbientEffect(int fade) override { log.push_back(StoryLine("StopAmbient %d", fade)); }
    void SetAmbientVolume(int) override { }
    void SetPreloadEffects(const int* effects, int count) override
    {
        // The numbers are copied, so the list can be read after the scene and its array are gone.
        preloaded.assign(effects, effects + count);
    }
    void UnloadEffects() override { log.push_back("Unload"); }
    void SaveState(CSoundSnapshot& snapshot) override
    {
        // A recognisable value: "Restore 42" in the log proves that the scene handed back the
        // state saved here.
        snapshot.ambientVolume = 42;
        log.push_back("Save");
    }
    void RestoreState(const CSoundSnapshot& snapshot) override
    {
        log.push_back(StoryLine("Restore %d", snapshot.ambientVolume));
    }
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    std::vector<int> preloaded;

private:
    IZoomInSound* m_previous = nullptr;
};

