/*
 * Writes PCM WAV files byte by byte and encodes synthetic tones and two-colour pictures into ASF
 * and MPEG files through FFmpeg, with helpers for damaged copies and colour checks beside them. An
 * encoded file takes a fixed route: Output opens the container, OpenTrack adds each encoder, the
 * header is written, NextToneFrame or NextPicture fills a frame, and Drain passes it through the
 * encoder to the muxer. A Drain with a null frame must then empty each encoder before the trailer
 * is written. Output and Track own the FFmpeg objects, so an early return releases them.
 */
#include "tests/support/MediaWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

constexpr double kTwoPi = 6.283185307179586;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One encoder feeding one stream of an output file.
struct Track {
    AVCodecContext* codec = nullptr;
    // Belongs to the output's format context, which frees it, so the destructor leaves it alone.
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    int64_t next = 0; // pts of the next frame in the codec's time base
    ~Track()
    {
        av_frame_free(&frame);
        avcodec_free_context(&codec);
    }
};

// Sends one frame and writes out each packet the encoder has ready, which may be none; a null
// frame tells the encoder that input has ended and flushes what it still holds.
bool Drain(AVFormatContext* out, Track& track, const AVFrame* frame)
{
    if (avcodec_send_frame(track.codec, frame) < 0)
        return false;
    AVPacket* packet = av_packet_alloc();
    bool ok = packet != nullptr;
    while (ok) {
        const int got = avcodec_receive_packet(track.codec, packet);
        // EAGAIN means the encoder wants another frame and EOF that the flush is complete, so both
        // end the loop as success.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            break;
        if (got < 0) {
            ok = false;
            break;
        }
        // Writing the header may replace the stream's time base, so timestamps are converted here:
        // pts 1 at 1/25 becomes 3600 in a base of 1/90000.
        av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        // This call takes over the packet's data and leaves the packet blank, ready for the next
        // receive.
        ok = av_interleaved_write_frame(out, packet) >= 0;
    }
    av_packet_free(&packet);
    return ok;
}

bool OpenTrack(AVFormatContext* out, Track& track, AVCodecContext* codec)
{
    // Ownership passes to the track before anything can fail, so the caller must not free the
    // codec even when this returns false.
    track.codec = codec;
    codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Formats with a global header need the codec's setup data outside the packets, and the
    // encoder only heeds the flag if it is set before opening.
    if (out->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec, codec->codec, nullptr) < 0)
        return false;
    track.stream = avformat_new_stream(out, nullptr);
    if (!track.stream || avcodec_parameters_from_context(track.stream->codecpar, codec) < 0)
        return false;
    track.stream->time_base = codec->time_base;
    track.frame = av_frame_alloc();
    return track.frame != nullptr;
}

AVCodecContext* AudioEncoder(const char* name, int rate, int channels, int bitRate)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec)
        return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c)
        return nullptr;
    c->sample_rate = rate;
    av_channel_layout_default(&c->ch_layout, channels);
    // Takes the encoder's first listed format; NextToneFrame can fill only FLTP, S16P and S16.
    c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    c->bit_rate = bitRate;
    // One tick per sample, so an audio pts is simply a sample index.
    c->time_base = AVRational {1, rate};
    return c;
}

// Fills the next audio frame with a tone; false when no frame is left.
bool NextToneFrame(Track& track, int64_t totalSamples, const std::function<double(double)>& frequencyAt)
{
    AVCodecContext* c = track.codec;
    if (track.next >= totalSamples)
        return false;
    AVFrame* f = track.frame;
    av_frame_unref(f);
    // Frames are always full, the last one padded with silence: 2500 samples in frames of 2048
    // give 452 of tone and 1596 of zeros in the second.
    f->nb_samples = c->frame_size > 0 ? c->frame_size : 1024;
    f->format = c->sample_fmt;
    f->sample_rate = c->sample_rate;
    if (av_channel_layout_copy(&f->ch_layout, &c->ch_layout) < 0 || av_frame_get_buffer(f, 0) < 0)
        return false;
    const int channels = c->ch_layout.nb_channels;
    for (int i = 0; i < f->nb_samples; ++i) {
        const double t = static_cast<double>(track.next + i) / c->sample_rate;
        const double frequency = frequencyAt(t);
        const double v = track.next + i < totalSamples && frequency > 0 ? 0.4 * std::sin(kTwoPi * frequency * t) : 0.0;
        for (int ch = 0; ch < channels; ++ch) {
            switch (c->sample_fmt) {
            case AV_SAMPLE_FMT_FLTP:
                reinterpret_cast<float*>(f->extended_data[ch])[i] = static_cast<float>(v);
                break;
            case AV_SAMPLE_FMT_S16P:
                reinterpret_cast<int16_t*>(f->extended_data[ch])[i] = static_cast<int16_t>(v * 32767);
                break;
            case AV_SAMPLE_FMT_S16:
                reinterpret_cast<int16_t*>(f->data[0])[i * channels + ch] = static_cast<int16_t>(v * 32767);
                break;
            default:
                return false;
            }
        }
    }
    f->pts = track.next;
    track.next += f->nb_samples;
    return true;
}

struct Output {
    AVFormatContext* context = nullptr;
    ~Output()
    {
        if (!context)
            return;
        // Freeing the context does not close the file, so it is closed first, while the context
        // still holds its handle.
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
    bool Open(const char* format, const std::string& path)
    {
        av_log_set_level(AV_LOG_QUIET);
        if (avformat_alloc_output_context2(&context, nullptr, format, path.c_str()) < 0 || !context)
            return false;
        context->flags |= AVFMT_FLAG_BITEXACT; // the same bytes on every run
        return avio_open(&context->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    }
};

// Converts to limited-range YUV, luma 16 to 235 and chroma 16 to 240, so the rounded results fit a
// byte. 0xE02020 gives y 93, u 100, v 212.
void RgbToYuv(uint32_t rgb, uint8_t& y, uint8_t& u, uint8_t& v)
{
    const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    y = static_cast<uint8_t>(std::lround(16 + 0.257 * r + 0.504 * g + 0.098 * b));
    u = static_cast<uint8_t>(std::lround(128 - 0.148 * r - 0.291 * g + 0.439 * b));
    v = static_cast<uint8_t>(std::lround(128 + 0.439 * r - 0.368 * g - 0.071 * b));
}

bool NextPicture(Track& track, const MovieSpec& spec)
{
    AVCodecContext* c = track.codec;
    if (track.next >= spec.frames)
        return false;
    AVFrame* f = track.frame;
    av_frame_unref(f);
    f->format = c->pix_fmt;
    f->width = c->width;
    f->height = c->height;
    if (av_frame_get_buffer(f, 0) < 0)
        return false;
    const size_t n = static_cast<size_t>(track.next);
    uint8_t yl, ul, vl, yr, ur, vr;
    // Each list cycles by itself: with three left and two right colours, picture 4 uses left 1 and
    // right 0. An empty list would mean a modulo by zero, so WriteMpegMovie turns it away first.
    RgbToYuv(spec.leftColours[n % spec.leftColours.size()], yl, ul, vl);
    RgbToYuv(spec.rightColours[n % spec.rightColours.size()], yr, ur, vr);
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x)
            f->data[0][y * f->linesize[0] + x] = x < c->width / 2 ? yl : yr;
    // In 4:2:0 each chroma plane has half the width and height, so a split at luma column 160 of
    // 320 falls at chroma column 80.
    for (int y = 0; y < c->height / 2; ++y)
        for (int x = 0; x < c->width / 2; ++x) {
            const bool left = x < c->width / 4;
            f->data[1][y * f->linesize[1] + x] = left ? ul : ur;
            f->data[2][y * f->linesize[2] + x] = left ? vl : vr;
        }
    f->pts = track.next++;
    return true;
}

bool ReadAll(const std::string& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteAll(const std::string& path, const char* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

} // namespace

bool WriteWaveFile(const std::string& path, int frames, int rate, int channels, double frequency, double amplitude)
{
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(amplitude * 32767 * std::sin(kTwoPi * frequency * i / rate));
        samples.insert(samples.end(), static_cast<size_t>(channels), v);
    }
    return WriteWaveSamples(path, samples, rate, channels);
}

bool WriteWaveSamples(const std::string& path, const std::vector<int16_t>& samples, int rate, int channels)
{
    std::vector<uint8_t> out;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's header make 36.
    PutLe(out, 36 + dataSize, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLe(out, static_cast<uint32_t>(channels * 2), 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataSize, 4);
    for (int16_t v : samples)
        PutLe(out, static_cast<uint16_t>(v), 2);
    return WriteAll(path, reinterpret_cast<const char*>(out.data()), out.size());
}

namespace {

// A WMA file of the given number of samples, its tone a function of time.
bool WriteWmaTone(const std::string& path, int64_t total, int rate, int channels,
    const std::function<double(double)>& frequencyAt)
{
    Output out;
    if (!out.Open("asf", path))
        return false;
    Track audio;
    AVCodecContext* c = AudioEncoder("wmav2", rate, channels, 128000);
    if (!c || !OpenTrack(out.context, audio, c) || avformat_write_header(out.context, nullptr) < 0)
        return false;
    while (NextToneFrame(audio, total, frequencyAt))
        if (!Drain(out.context, audio, audio.frame))
            return false;
    // The flush has to precede the trailer, or the samples still inside the encoder would be
    // missing from the file.
    return Drain(out.context, audio, nullptr) && av_write_trailer(out.context) >= 0;
}

} // namespace

bool WriteWmaFile(const std::string& path, double seconds, int rate, int channels, double frequency)
{
    return WriteWmaTone(
        path, static_cast<int64_t>(seconds * rate), rate, channels, [frequency](double) { return frequency; });
}

bool WriteWmaTune(const std::string& path, const std::vector<double>& notes, double noteSeconds, int rate, int channels)
{
    if (notes.empty() || noteSeconds <= 0)
        return false;
    const auto total = static_cast<int64_t>(notes.size() * noteSeconds * rate);
    return WriteWmaTone(path, total, rate, channels, [&](double t) {
        // NextToneFrame also asks about the padding after the last note, where n can reach
        // notes.size(), hence the range check. With 0.5-second notes, t = 0.97 lies 0.47 into note
        // 1, past the 0.45 limit, and is silent.
        const auto n = static_cast<size_t>(t / noteSeconds);
        // A short gap ends every note, so repeated notes are heard apart.
        return n < notes.size() && t - n * noteSeconds < noteSeconds * 0.9 ? notes[n] : 0.0;
    });
}

bool WriteMpegMovie(const std::string& path, const MovieSpec& spec)
{
    if (spec.leftColours.empty() || spec.rightColours.empty())
        return false;
    Output out;
    if (!out.Open("mpeg", path))
        return false;
    const AVCodec* videoCodec = avcodec_find_encoder_by_name("mpeg1video");
    AVCodecContext* vc = videoCodec ? avcodec_alloc_context3(videoCodec) : nullptr;
    if (!vc)
        return false;
    vc->width = spec.width;
    vc->height = spec.height;
    vc->time_base = AVRational {1, spec.framesPerSecond};
    vc->framerate = AVRational {spec.framesPerSecond, 1};
    vc->pix_fmt = AV_PIX_FMT_YUV420P;
    vc->bit_rate = 4000000;
    vc->gop_size = 12;
    vc->max_b_frames = 0;
    Track video;
    if (!OpenTrack(out.context, video, vc))
        return false;
    Track audio;
    if (spec.withAudio) {
        AVCodecContext* ac = AudioEncoder("mp2", 44100, 2, 192000);
        if (!ac || !OpenTrack(out.context, audio, ac))
            return false;
    }
    if (avformat_write_header(out.context, nullptr) < 0)
        return false;
    // Audio lasts as long as the pictures: 25 frames at 30 per second give 36750 samples.
    const int64_t totalSamples = static_cast<int64_t>(spec.frames) * 44100 / spec.framesPerSecond;
    bool moreVideo = true, moreAudio = spec.withAudio;
    while (moreVideo || moreAudio) {
        // Whichever stream is behind in time writes next.
        const double videoTime = static_cast<double>(video.next) / spec.framesPerSecond;
        // Once audio has ended or was not asked for, the huge time keeps video in front until its
        // pictures run out.
        const double audioTime = moreAudio ? static_cast<double>(audio.next) / 44100 : 1e9;
        // Ties go to video. At 25 pictures a second and 1152-sample audio frames, the order starts
        // with picture 0, audio at 0 and 0.026 s, then picture 1 at 0.04 s.
        if (moreVideo && videoTime <= audioTime) {
            moreVideo = NextPicture(video, spec);
            if (moreVideo && !Drain(out.context, video, video.frame))
                return false;
        } else {
            moreAudio = NextToneFrame(audio, totalSamples, [](double) { return 660.0; });
            if (moreAudio && !Drain(out.context, audio, audio.frame))
                return false;
        }
    }
    if (!Drain(out.context, video, nullptr) || (spec.withAudio && !Drain(out.context, audio, nullptr)))
        return false;
    return av_write_trailer(out.context) >= 0;
}

bool WriteTruncatedCopy(const std::string& from, const std::string& to, size_t length)
{
    std::vector<char> bytes;
    if (!ReadAll(from, bytes))
        return false;
    return WriteAll(to, bytes.data(), std::min(length, bytes.size()));
}

bool WriteFlippedCopy(const std::string& from, const std::string& to, size_t offset, size_t step)
{
    std::vector<char> bytes;
    // A step of zero would never leave the loop below. The source is read whole before writing, so
    // both paths may name the same file.
    if (!ReadAll(from, bytes) || step == 0)
        return false;
    for (size_t i = offset; i < bytes.size(); i += step)
        bytes[i] = static_cast<char>(~bytes[i]);
    return WriteAll(to, bytes.data(), bytes.size());
}

uint32_t PixelToRgb(uint16_t pixel)
{
    const uint32_t r = (pixel >> 10) & 0x1F, g = (pixel >> 5) & 0x1F, b = pixel & 0x1F;
    // Repeating the top three bits below the five spreads each channel over the full range: 31
    // becomes 255 and 16 becomes 132.
    return (r << 19 | (r >> 2) << 16) | (g << 11 | (g >> 2) << 8) | (b << 3 | b >> 2);
}

bool ColoursNear(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}
