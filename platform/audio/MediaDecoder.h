// One media file decoded with FFmpeg: its sound resampled to the mixer's
// stereo floats and its pictures scaled to 5:5:5 pixels. The file is read
// through our own file access (never FFmpeg's protocols, so a name can only
// ever mean a file) and only the demuxers the caller names are tried. A
// broken file fails to open or ends early; it never stops the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Types.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;
struct AVChannelLayout;

class CMediaDecoder {
public:
    CMediaDecoder() = default;
    ~CMediaDecoder();
    CMediaDecoder(const CMediaDecoder&) = delete;
    CMediaDecoder& operator=(const CMediaDecoder&) = delete;

    // formats: FFmpeg demuxer names, comma-separated. With inMemory the whole
    // file is read first, so decoding never waits for the disk (the music is
    // decoded on the audio thread). false when the file cannot be read or has
    // none of the wanted streams.
    bool Open(const std::string& posixPath, const char* formats, bool wantVideo, bool wantAudio, bool inMemory);
    void Close();
    bool HasAudio() const { return m_audio != nullptr; }
    bool HasVideo() const { return m_video != nullptr; }
    // The picture size with its pixel aspect applied to the width.
    int DisplayWidth() const { return m_displayWidth; }
    int VideoHeight() const { return m_videoHeight; }
    // Milliseconds of one picture (40 when the file does not say).
    int FrameMilliseconds() const { return m_frameMs; }
    // The time just after the last picture, in milliseconds from the start,
    // read from the packets' time stamps (the file's own estimate is often
    // wrong for MPEG); the file is back at its start afterwards.
    int64_t ScanVideoLength();

    // --- sound only (music)
    // Writes up to frames stereo frames at the mixer's rate; fewer at the end
    // of the stream or where it breaks off.
    int ReadAudio(float* out, int frames);
    // Goes to the frame (at the mixer's rate) from the start; false when the
    // stream cannot seek.
    bool SeekAudio(int64_t frame);

    // --- pictures (movies); sound met on the way is handed to the sink
    using AudioSink = void (*)(void* context, const float* frames, size_t count);
    void SetAudioSink(AudioSink sink, void* context)
    {
        m_sink = sink;
        m_sinkContext = context;
    }
    // Decodes up to the next picture; its time in milliseconds from the
    // start. false at the end.
    bool NextVideoFrame(int64_t* timeMs);
    // Scales the last picture into width x height 5:5:5 pixels (bit 15 clear).
    bool ScaleVideoFrame(WORD* pixels, int pitch, int width, int height);
    // Goes back to the last key picture at or before the time, then decodes
    // up to the last picture before it (a movie played backwards).
    bool SeekVideo(int64_t timeMs);
    // Back to the beginning, sound and pictures.
    bool Rewind();

private:
    struct Input;
    bool OpenCodec(int stream, AVCodecContext** out);
    bool SetUpResampler();
    bool SetUpResampler(int format, int rate, const AVChannelLayout& layout);
    // Reads one packet and feeds it to its decoder; false at the end of the file.
    bool FeedPacket();
    void DrainAudio(bool flush);
    void AppendResampled(const uint8_t** data, int samples);
    bool SeekTo(int64_t timeUs);

    Input* m_input = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVCodecContext* m_video = nullptr;
    int m_audioStream = -1;
    int m_videoStream = -1;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    AVFrame* m_picture = nullptr;
    bool m_havePicture = false;
    SwrContext* m_swr = nullptr;
    int m_swrFormat = -1; // the sound form the resampler takes
    int m_swrRate = 0;
    int m_swrChannels = 0;
    SwsContext* m_sws = nullptr;
    bool m_eof = false;
    bool m_audioFlushed = false;
    bool m_videoFlushed = false;
    // Resampled frames not handed out yet (sound only).
    std::vector<float> m_pending;
    size_t m_pendingRead = 0;
    std::vector<float> m_resampled;
    // After a seek: the frame the next sound must start at (-1: none).
    int64_t m_skipTo = -1;
    int64_t m_skipFrames = 0; // frames still to drop
    int64_t m_videoStart = 0; // the stream's first time, in its own units
    int m_displayWidth = 0;
    int m_videoHeight = 0;
    int m_frameMs = 40;
    AudioSink m_sink = nullptr;
    void* m_sinkContext = nullptr;
};
