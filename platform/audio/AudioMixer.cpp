/*
 * Sums the effect voices, one pulled music source and a ring of movie frames into stereo floats
 * and clamps the result. SDL's audio thread comes in through Callback, and Mix moves the playing
 * positions on, while other callers change the same fields between Lock and Unlock. Open sizes the
 * movie ring and lets the device run; the Close that matches the first Open stops the device
 * before it clears what the callback used. Voices are looked up by id through Find, with the lock
 * held.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// A voice id holds the slot in its low 8 bits and the slot's generation above them: slot 5 in
// generation 3 is 3 * 256 + 5 = 773. The assertion keeps slot numbers within those 8 bits.
constexpr int kGenerationShift = 8;
constexpr int kIndexMask = (1 << kGenerationShift) - 1;
static_assert(CAudioMixer::kVoiceCount <= kIndexMask + 1);
} // namespace

// A level over 2000 is the power of ten of an amplitude gain: -2000 gives 0.1, -600 about 0.5.
// Levels above 0 are cut to 1, so a level never amplifies.
float LevelToGain(long level)
{
    if (level <= -10000)
        return 0.0f;
    if (level >= 0)
        return 1.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(level) / 2000.0));
}

// The near side keeps the full gain of the level. Level -2000 with pan 2000 gives right 0.1 and
// left 0.1 * 0.1 = 0.01.
void LevelPanToGains(long level, long pan, float& left, float& right)
{
    const float gain = LevelToGain(level);
    pan = std::clamp(pan, -10000L, 10000L);
    // A pan attenuates the far side by its amount in hundredths of a decibel.
    left = gain * (pan > 0 ? LevelToGain(-pan) : 1.0f);
    right = gain * (pan < 0 ? LevelToGain(pan) : 1.0f);
}

CAudioMixer::~CAudioMixer()
{
    // Closes the device whatever the open count says. After a last Close the handle is 0, so
    // nothing is shut down twice.
    if (m_device) {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool CAudioMixer::Open()
{
    if (m_opens > 0) {
        ++m_opens;
        return true;
    }
    // SIGINT and SIGTERM are the program's own (platform/win32/StopSignal.h):
    // SDL must not turn them into a quit event, which reads as the close button.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want {};
    want.freq = kMixerRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixerChannels;
    // 1024 frames are about 23 ms at 44100 Hz.
    want.samples = 1024;
    want.callback = &CAudioMixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have {};
    // No changes allowed: SDL converts to whatever the hardware takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        // SDL counts subsystem starts, so the one above has to be given back. m_opens is still 0,
        // and a later Open tries again from the start.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused: the callback cannot run before the unpause below, so the ring is
    // set up without the lock.
    m_movie.assign(kMovieQueueFrames * kMixerChannels, 0.0f);
    m_movieHead = m_movieCount = 0;
    m_device = device;
    m_opens = 1;
    SDL_PauseAudioDevice(m_device, m_manual ? 1 : 0);
    return true;
}

void CAudioMixer::Close()
{
    // A Close without an Open is ignored, and an inner one only lowers the count.
    if (m_opens == 0 || --m_opens > 0)
        return;
    // This must come first: once it returns, the callback runs no more.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // No audio thread any more: the voices can be let go without the lock.
    for (Voice& v : m_voices) {
        v.samples.reset();
        v.active = false;
    }
    m_music = nullptr;
    m_musicEnded = true;
    m_movieHead = m_movieCount = 0;
}

// With no device there is no callback to keep out, so Lock and Unlock do nothing.
void CAudioMixer::Lock()
{
    if (m_device)
        SDL_LockAudioDevice(m_device);
}

void CAudioMixer::Unlock()
{
    if (m_device)
        SDL_UnlockAudioDevice(m_device);
}

// SDL gives the length in bytes. A stereo float frame takes 8, so 8192 bytes are 1024 frames.
void CAudioMixer::Callback(void* self, unsigned char* stream, int len)
{
    // SDL holds the device lock around its callback.
    static_cast<CAudioMixer*>(self)->Mix(
        reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * kMixerChannels));
}

// Takes the id apart again: 773 is slot 5, generation 3. An ended voice is still found until its
// slot is reused, so callers that care must look at ended themselves.
CAudioMixer::Voice* CAudioMixer::Find(int voice)
{
    if (voice < 0)
        return nullptr;
    Voice& v = m_voices[voice & kIndexMask];
    if (!v.active || v.generation != static_cast<unsigned>(voice >> kGenerationShift))
        return nullptr;
    return &v;
}

int CAudioMixer::StartVoice(std::shared_ptr<const PcmSamples> samples, bool loop, float left, float right, bool paused)
{
    if (!samples || samples->Frames() == 0)
        return -1;
    Lock();
    int id = -1;
    // A free voice, else one that has ended; the samples it held are let go
    // here, on the game's thread.
    for (int pass = 0; pass < 2 && id < 0; ++pass)
        for (int i = 0; i < kVoiceCount; ++i) {
            Voice& v = m_voices[i];
            // The first pass takes only slots that were never used since opening, the second only
            // those whose voice has ended.
            if (pass == 0 ? v.active : !(v.active && v.ended))
                continue;
            v.samples = std::move(samples);
            v.position = 0;
            // The generation keeps 23 bits and wraps to 0. Shifted up by 8 it fits in 31 bits, so
            // an id is never negative and cannot be mistaken for the -1 of a failure.
            v.generation = (v.generation + 1) & ((1u << (31 - kGenerationShift)) - 1);
            v.active = true;
            v.ended = false;
            v.loop = loop;
            v.paused = paused;
            v.left = left;
            v.right = right;
            v.fadeFrames = v.fadeTotal = 0;
            id = static_cast<int>(v.generation << kGenerationShift) | i;
            break;
        }
    Unlock();
    return id;
}

void CAudioMixer::StopVoice(int voice, int fadeMs)
{
    Lock();
    if (Voice* v = Find(voice)) {
        // Mix skips paused voices and would never count their fade down, so a paused voice ends at
        // once. A fade of 500 ms is 22050 frames; with the loop off, it is cut short if the
        // samples run out first.
        if (fadeMs > 0 && !v->ended && !v->paused) {
            v->fadeTotal = v->fadeFrames = static_cast<long>(fadeMs) * kMixerRate / 1000;
            v->loop = false;
        } else {
            v->ended = true;
        }
    }
    Unlock();
}

void CAudioMixer::SetVoiceGains(int voice, float left, float right)
{
    Lock();
    if (Voice* v = Find(voice)) {
        v->left = left;
        v->right = right;
    }
    Unlock();
}

void CAudioMixer::PauseVoice(int voice, bool pause)
{
    Lock();
    if (Voice* v = Find(voice))
        v->paused = pause;
    Unlock();
}

bool CAudioMixer::IsVoicePlaying(int voice)
{
    Lock();
    const Voice* v = Find(voice);
    // While a fade has frames left the voice counts as stopped, though Mix still sounds it.
    const bool playing = v && !v->ended && v->fadeFrames == 0;
    Unlock();
    return playing;
}

void CAudioMixer::SetMusicSource(IAudioSource* source)
{
    Lock();
    m_music = source;
    m_musicEnded = source == nullptr;
    Unlock();
}

void CAudioMixer::SetMusicGain(float gain)
{
    Lock();
    m_musicGain = gain;
    Unlock();
}

bool CAudioMixer::IsMusicEnded()
{
    Lock();
    const bool ended = m_musicEnded;
    Unlock();
    return ended;
}

size_t CAudioMixer::QueueMovieAudio(const float* frames, size_t count)
{
    // The ring has no storage until the first successful Open.
    if (!frames || m_movie.empty())
        return 0;
    Lock();
    const size_t room = kMovieQueueFrames - m_movieCount;
    const size_t taken = std::min(count, room);
    for (size_t i = 0; i < taken; ++i) {
        // Writing starts behind the last queued frame and wraps: with head 176000 and 500 queued
        // in a ring of 176400, the next frame goes to slot 100. Frames beyond the free room are
        // not taken.
        const size_t at = (m_movieHead + m_movieCount + i) % kMovieQueueFrames;
        m_movie[at * 2] = frames[i * 2];
        m_movie[at * 2 + 1] = frames[i * 2 + 1];
    }
    m_movieCount += taken;
    Unlock();
    return taken;
}

void CAudioMixer::ClearMovieAudio()
{
    Lock();
    m_movieHead = m_movieCount = 0;
    // Clearing also lifts a pause; the gain stays as it was.
    m_moviePaused = false;
    Unlock();
}

size_t CAudioMixer::GetMovieAudioQueued()
{
    Lock();
    const size_t queued = m_movieCount;
    Unlock();
    return queued;
}

void CAudioMixer::SetMovieGain(float gain)
{
    Lock();
    m_movieGain = gain;
    Unlock();
}

void CAudioMixer::PauseMovieAudio(bool pause)
{
    Lock();
    m_moviePaused = pause;
    Unlock();
}

// Before Open the choice is only remembered, and Open then leaves the device paused.
void CAudioMixer::SetManualRender(bool manual)
{
    m_manual = manual;
    if (m_device)
        SDL_PauseAudioDevice(m_device, manual ? 1 : 0);
}

// Moves the same positions on as the device's callback does, so with the device running each would
// take frames away from the other.
void CAudioMixer::RenderFrames(float* out, int frames)
{
    Lock();
    Mix(out, frames);
    Unlock();
}

void CAudioMixer::Mix(float* out, int frames)
{
    if (!out || frames <= 0)
        return;
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kMixerChannels);
    for (Voice& v : m_voices) {
        if (!v.active || v.ended || v.paused)
            continue;
        const std::vector<float>& data = v.samples->data;
        const size_t total = v.samples->Frames();
        for (int i = 0; i < frames; ++i) {
            // The end is tested before reading, so a voice that ends exactly with the block is
            // marked ended in the next one. StartVoice refuses empty samples, so frame 0 exists
            // after a loop wraps.
            if (v.position >= total) {
                if (!v.loop) {
                    v.ended = true;
                    break;
                }
                v.position = 0;
            }
            float fade = 1.0f;
            // fadeTotal tells a fading voice from a normal one. The gain falls from 1 on the first
            // frame to 1 / fadeTotal on the last.
            if (v.fadeTotal > 0) {
                if (v.fadeFrames <= 0) {
                    v.ended = true;
                    break;
                }
                fade = static_cast<float>(v.fadeFrames--) / static_cast<float>(v.fadeTotal);
            }
            out[i * 2] += data[v.position * 2] * v.left * fade;
            out[i * 2 + 1] += data[v.position * 2 + 1] * v.right * fade;
            ++v.position;
        }
    }
    if (m_music && !m_musicEnded) {
        m_musicScratch.resize(static_cast<size_t>(frames) * kMixerChannels);
        // The clamp keeps a negative or too large answer from the source out of the loop bound
        // below.
        const int got = std::clamp(m_music->Read(m_musicScratch.data(), frames), 0, frames);
        for (int i = 0; i < got * kMixerChannels; ++i)
            out[i] += m_musicScratch[static_cast<size_t>(i)] * m_musicGain;
        // Set once, this stops further reads until SetMusicSource is called again.
        if (got < frames)
            m_musicEnded = true;
    }
    if (!m_moviePaused && m_movieCount > 0) {
        // A queue that runs short leaves the rest of the block without movie sound; unlike the
        // music, it carries on when more is queued.
        const size_t n = std::min(static_cast<size_t>(frames), m_movieCount);
        for (size_t i = 0; i < n; ++i) {
            const size_t at = (m_movieHead + i) % kMovieQueueFrames;
            out[i * 2] += m_movie[at * 2] * m_movieGain;
            out[i * 2 + 1] += m_movie[at * 2 + 1] * m_movieGain;
        }
        m_movieHead = (m_movieHead + n) % kMovieQueueFrames;
        m_movieCount -= n;
    }
    // Sums can leave the range: 0.8 and 0.7 make 1.5, which goes out as 1.0.
    for (int i = 0; i < frames * kMixerChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

CAudioMixer& GetAudioMixer()
{
    static CAudioMixer mixer;
    return mixer;
}
