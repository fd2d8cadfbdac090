/*
 * Plays WAV effects as voices of the program's shared mixer. Opening a buffer decodes the whole
 * sound once into float samples at the mixer's rate and channel count; the buffer keeps them with
 * its level, its pan and the number of the voice it started last. Playing hands samples and gains
 * to the mixer, and later calls reach the sound through that number, where -1 means no voice. A
 * device is needed to open buffers but does not own them, so each must be closed by itself. The
 * MMIO calls stand apart and hand out a file's undecoded bytes.
 */
#include "platform/viroro/Viroro.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/win32/FileSystem.h"

struct DSoundDevice {
    int unused = 0;
};

struct DSoundBuffer {
    std::shared_ptr<const PcmSamples> samples;
    // Keeps its number when a sound runs out by itself, so 0 or more does not prove that it still
    // plays; DSoundIsPlaying asks the mixer too.
    int voice = -1;
    bool loop = false;
    bool paused = false;
    LONG level = 0;
    LONG pan = 0;
};

struct DSoundMMIOFile {
    std::vector<BYTE> bytes;
};

namespace {
// Effects are short; a larger file is not one of them.
constexpr long kMaxEffectFile = 64L * 1024 * 1024;
// The rates sound hardware plays. A header naming another rate is damaged:
// far below, the conversion to the mixer's rate multiplies a few bytes into
// gigabytes; far above, the converter's filter size overflows.
constexpr int kMinEffectRate = 4000;
constexpr int kMaxEffectRate = 192000;
constexpr int kFadeStepMs = 33;

// Takes the size from the end position and refuses empty files, files over the limit and short
// reads. After a failed read the vector may already be resized, so the result must be checked
// before the bytes are used.
bool ReadWholeFile(LPCSTR path, std::vector<BYTE>& bytes)
{
    if (!path)
        return false;
    std::FILE* file = std::fopen(MapWindowsPath(path).c_str(), "rb");
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size > 0 && size <= kMaxEffectFile && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

// Tests only the tags at offsets 0 and 8, hence the minimum of 12 bytes; whether the sound can be
// decoded shows in DecodeWave.
bool LooksLikeWave(const std::vector<BYTE>& bytes)
{
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0
        && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// Decodes the WAV bytes and converts them to the mixer's frames.
std::shared_ptr<const PcmSamples> DecodeWave(const void* data, DWORD size)
{
    if (!data || size < 12)
        return nullptr;
    // SDL reads the caller's memory in place, so it must stay valid until decoding ends. The cap
    // keeps the size within SDL's int parameter.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(std::min<DWORD>(size, 0x7FFFFFFF)));
    if (!rw)
        return nullptr;
    SDL_AudioSpec spec {};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw on success and on failure alike, so no path here closes
    // it. Once loaded, raw has to be freed on every way out.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &raw, &length))
        return nullptr;
    if (spec.freq < kMinEffectRate || spec.freq > kMaxEffectRate) {
        SDL_FreeWAV(raw);
        return nullptr;
    }
    std::shared_ptr<PcmSamples> out;
    SDL_AudioStream* stream
        = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, kMixerChannels, kMixerRate);
    // Flushing makes the converter release the samples it holds back for more input; without it
    // the end of the sound could be lost.
    if (stream && SDL_AudioStreamPut(stream, raw, static_cast<int>(length)) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        auto samples = std::make_shared<PcmSamples>();
        samples->data.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        const int got
            = SDL_AudioStreamGet(stream, samples->data.data(), static_cast<int>(samples->data.size() * sizeof(float)));
        if (got > 0) {
            // Rounds down to whole frames: with two channels, 28 bytes are 7 floats, of which 6
            // are kept.
            samples->data.resize(static_cast<size_t>(got) / sizeof(float) / kMixerChannels * kMixerChannels);
            if (samples->Frames() > 0)
                out = std::move(samples);
        }
    }
    if (stream)
        SDL_FreeAudioStream(stream);
    SDL_FreeWAV(raw);
    return out;
}

// Without a voice there is nothing to update; the stored level and pan take effect when DSoundPlay
// reads them.
void ApplyGains(DSoundBuffer* buffer)
{
    if (buffer->voice < 0)
        return;
    float left = 0, right = 0;
    LevelPanToGains(buffer->level, buffer->pan, left, right);
    GetAudioMixer().SetVoiceGains(buffer->voice, left, right);
}
} // namespace

int DSoundGetVersion()
{
    return kDSoundVersion;
}

HDSDEVICE DSoundInitialize(HWND, DWORD)
{
    if (!GetAudioMixer().Open())
        return nullptr;
    return new DSoundDevice;
}

void DSoundTerminate(HDSDEVICE device)
{
    if (!device)
        return;
    delete device;
    GetAudioMixer().Close();
}

HDSBUFFER DSoundOpen(HDSDEVICE device, LPCSTR path, DWORD)
{
    std::vector<BYTE> bytes;
    if (!device || !ReadWholeFile(path, bytes) || !LooksLikeWave(bytes))
        return nullptr;
    // The local bytes are gone after this return, which works because the buffer keeps converted
    // samples and no pointer into them.
    return DSoundOpenMem(device, bytes.data(), static_cast<DWORD>(bytes.size()));
}

HDSBUFFER DSoundOpenMem(HDSDEVICE device, const void* data, DWORD size)
{
    if (!device)
        return nullptr;
    std::shared_ptr<const PcmSamples> samples = DecodeWave(data, size);
    if (!samples)
        return nullptr;
    auto* buffer = new DSoundBuffer;
    buffer->samples = std::move(samples);
    return buffer;
}

void DSoundClose(HDSBUFFER buffer)
{
    if (!buffer)
        return;
    if (buffer->voice >= 0)
        GetAudioMixer().StopVoice(buffer->voice, 0);
    delete buffer;
}

BOOL DSoundPlay(HDSBUFFER buffer, BOOL loop)
{
    if (!buffer)
        return FALSE;
    CAudioMixer& mixer = GetAudioMixer();
    // A buffer tracks one voice, so playing again restarts the sound; otherwise the old voice
    // would play on with its number lost.
    if (buffer->voice >= 0)
        mixer.StopVoice(buffer->voice, 0);
    float left = 0, right = 0;
    LevelPanToGains(buffer->level, buffer->pan, left, right);
    buffer->voice = mixer.StartVoice(buffer->samples, loop != 0, left, right, false);
    buffer->loop = loop != 0;
    buffer->paused = false;
    return buffer->voice >= 0;
}

BOOL DSoundStop(HDSBUFFER buffer, int fade)
{
    if (!buffer)
        return FALSE;
    // A fade of 3 lasts 99 ms; a negative one counts as 0 and cuts the sound.
    if (buffer->voice >= 0)
        GetAudioMixer().StopVoice(buffer->voice, std::max(fade, 0) * kFadeStepMs);
    // The number is dropped while the mixer may still be fading the voice, so later volume or pan
    // changes leave the fading tail alone and a new play does not cut it.
    buffer->voice = -1;
    buffer->paused = false;
    return TRUE;
}

BOOL DSoundPause(HDSBUFFER buffer, BOOL pause)
{
    if (!DSoundIsPlaying(buffer))
        return FALSE;
    GetAudioMixer().PauseVoice(buffer->voice, pause != 0);
    buffer->paused = pause != 0;
    return TRUE;
}

BOOL DSoundSetVolume(HDSBUFFER buffer, LONG level)
{
    if (!buffer)
        return FALSE;
    // A level of 500 is stored as 0, and DSoundGetVolume then answers the clamped value.
    buffer->level = std::clamp<LONG>(level, -10000, 0);
    ApplyGains(buffer);
    return TRUE;
}

LONG DSoundGetVolume(HDSBUFFER buffer)
{
    return buffer ? buffer->level : 0;
}

BOOL DSoundSetPan(HDSBUFFER buffer, LONG pan)
{
    if (!buffer)
        return FALSE;
    buffer->pan = std::clamp<LONG>(pan, -10000, 10000);
    ApplyGains(buffer);
    return TRUE;
}

LONG DSoundGetPan(HDSBUFFER buffer)
{
    return buffer ? buffer->pan : 0;
}

BOOL DSoundIsPlaying(HDSBUFFER buffer)
{
    return buffer && buffer->voice >= 0 && GetAudioMixer().IsVoicePlaying(buffer->voice);
}

BOOL DSoundIsPausing(HDSBUFFER buffer)
{
    return DSoundIsPlaying(buffer) && buffer->paused;
}

BOOL DSoundIsLoop(HDSBUFFER buffer)
{
    // DSoundStop leaves the loop flag set, so it counts only together with the playing test.
    return DSoundIsPlaying(buffer) && buffer->loop;
}

HDSMMIO DSoundOpenMMIOFile(LPCSTR path, DWORD* size)
{
    auto* file = new DSoundMMIOFile;
    if (!ReadWholeFile(path, file->bytes) || !LooksLikeWave(file->bytes)) {
        delete file;
        return nullptr;
    }
    if (size)
        *size = static_cast<DWORD>(file->bytes.size());
    return file;
}

// There is no read position: each call copies from the start of the file. Asking for 100 bytes of
// a 60-byte file copies 60.
DWORD DSoundReadMMIOFile(HDSMMIO file, void* buffer, DWORD size)
{
    if (!file || !buffer)
        return 0;
    const DWORD n = std::min<DWORD>(size, static_cast<DWORD>(file->bytes.size()));
    std::memcpy(buffer, file->bytes.data(), n);
    return n;
}

void DSoundCloseMMIOFile(HDSMMIO file)
{
    delete file;
}
