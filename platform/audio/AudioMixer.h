// The one audio output of the program: an SDL2 audio device whose thread
// pulls mixed stereo frames from this mixer. Effects, the music stream and a
// movie's sound are voices of the mixer. The audio thread touches nothing but
// the mixer, and every call here takes SDL's audio-device lock, so the game
// thread and the audio thread never see each other's half-made changes.
//
// Levels are hundredths of a decibel (-10000 silent .. 0 full), pans -10000
// (left) .. 10000 (right), as the effect and music libraries take them.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Frames are interleaved stereo floats at the mixer's rate.
constexpr int kMixerRate = 44100;
constexpr int kMixerChannels = 2;

struct PcmSamples {
    std::vector<float> data; // left, right, left, right, ...
    size_t Frames() const { return data.size() / kMixerChannels; }
};

// A stream the mixer pulls on the audio thread, under the device lock.
class IAudioSource {
public:
    virtual ~IAudioSource() = default;
    // Writes up to frames stereo frames; fewer than asked means the stream ended.
    virtual int Read(float* out, int frames) = 0;
};

// Linear gain of a level (-10000 and below: 0).
float LevelToGain(long level);
// Left and right gains of a level and a pan.
void LevelPanToGains(long level, long pan, float& left, float& right);

class CAudioMixer {
public:
    CAudioMixer() = default;
    ~CAudioMixer();
    CAudioMixer(const CAudioMixer&) = delete;
    CAudioMixer& operator=(const CAudioMixer&) = delete;

    // Counted: the first Open starts SDL's audio and opens the device, the
    // last Close closes it. false when no audio device can be opened.
    bool Open();
    void Close();
    bool IsOpen() const { return m_device != 0; }

    // --- effect voices (ids carry a generation, so an old id never reaches a
    // voice that was given out again)
    static constexpr int kVoiceCount = 64;
    // -1 when the samples are empty or every voice is busy.
    int StartVoice(std::shared_ptr<const PcmSamples> samples, bool loop, float left, float right, bool paused);
    // Ends a voice; a fade in milliseconds lets it sound out first.
    void StopVoice(int voice, int fadeMs);
    void SetVoiceGains(int voice, float left, float right);
    void PauseVoice(int voice, bool pause);
    // Started and not yet at its end (a paused voice counts as playing).
    bool IsVoicePlaying(int voice);

    // --- the music stream (the source stays the caller's; it is read only
    // under the lock, so the caller may delete it once it is taken off here)
    void SetMusicSource(IAudioSource* source);
    void SetMusicGain(float gain);
    // The source gave fewer frames than asked (or there is none).
    bool IsMusicEnded();

    // --- a movie's sound: frames queued by the movie player, up to kMovieQueueFrames
    static constexpr size_t kMovieQueueFrames = kMixerRate * 4;
    // Answers how many frames were taken.
    size_t QueueMovieAudio(const float* frames, size_t count);
    void ClearMovieAudio();
    size_t GetMovieAudioQueued();
    void SetMovieGain(float gain);
    void PauseMovieAudio(bool pause);

    // Tests and benchmarks: the device's thread stops pulling and frames are
    // rendered only by RenderFrames, so results do not depend on real time.
    void SetManualRender(bool manual);
    void RenderFrames(float* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const PcmSamples> samples;
        size_t position = 0;
        unsigned generation = 0;
        bool active = false;
        bool ended = false;
        bool loop = false;
        bool paused = false;
        float left = 1.0f, right = 1.0f;
        long fadeFrames = 0; // > 0 while a stop fades out
        long fadeTotal = 0;
    };

    static void Callback(void* self, unsigned char* stream, int len);
    void Lock();
    void Unlock();
    // With the lock held.
    void Mix(float* out, int frames);
    Voice* Find(int voice);

    unsigned m_device = 0;
    int m_opens = 0;
    bool m_manual = false;
    Voice m_voices[kVoiceCount];
    IAudioSource* m_music = nullptr;
    float m_musicGain = 1.0f;
    bool m_musicEnded = true;
    std::vector<float> m_musicScratch;
    std::vector<float> m_movie; // ring of kMovieQueueFrames frames
    size_t m_movieHead = 0;
    size_t m_movieCount = 0;
    float m_movieGain = 1.0f;
    bool m_moviePaused = false;
};

// The program's one mixer.
CAudioMixer& GetAudioMixer();
