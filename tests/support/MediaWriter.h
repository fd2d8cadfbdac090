// Small media files made at test time and for the demo data: WAV effects
// written by hand, WMA music (wmav2 in ASF) and MPEG-1 movies (mpeg1video,
// with an MPEG audio track when asked) made with FFmpeg's own encoders in
// bit-exact mode, so the same call writes the same bytes. Every file is
// generated; none comes from anywhere else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 16-bit PCM: a sine tone of the frequency at the amplitude (0..1), the
// same in every channel.
bool WriteWaveFile(const std::string& path, int frames, int rate = 22050, int channels = 1, double frequency = 440.0,
    double amplitude = 0.5);

// 16-bit PCM of the given samples (channels interleaved).
bool WriteWaveSamples(const std::string& path, const std::vector<int16_t>& samples, int rate = 22050, int channels = 1);

// A WMA file of the given length with a steady tone.
bool WriteWmaFile(
    const std::string& path, double seconds, int rate = 44100, int channels = 2, double frequency = 440.0);

// A WMA tune: each frequency sounds for noteSeconds (0 is a rest).
bool WriteWmaTune(
    const std::string& path, const std::vector<double>& notes, double noteSeconds, int rate = 44100, int channels = 2);

struct MovieSpec {
    int width = 320;
    int height = 240;
    int framesPerSecond = 25;
    int frames = 25;
    bool withAudio = true;
    // Picture n: the left half in leftColours[n % size] and the right half
    // in rightColours[n % size] (0xRRGGBB).
    std::vector<uint32_t> leftColours {0xE02020};
    std::vector<uint32_t> rightColours {0x2020E0};
};
bool WriteMpegMovie(const std::string& path, const MovieSpec& spec);

// Damaged copies of a file for the refusal tests.
bool WriteTruncatedCopy(const std::string& from, const std::string& to, size_t length);
// Every step-th byte from offset on is inverted.
bool WriteFlippedCopy(const std::string& from, const std::string& to, size_t offset, size_t step);

// A 5:5:5 pixel's colour as 0xRRGGBB with each channel widened to 8 bits.
uint32_t PixelToRgb(uint16_t pixel);
// Each channel of the two colours differs by at most tolerance (8-bit scale).
bool ColoursNear(uint32_t a, uint32_t b, int tolerance);
