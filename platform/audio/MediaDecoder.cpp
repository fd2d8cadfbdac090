/*
 * Decodes sound and pictures from a file with FFmpeg, giving stereo floats at the mixer's rate and
 * 16-bit pixels. ReadAudio and NextVideoFrame take what is already decoded and call FeedPacket
 * when they run dry. FeedPacket sends sound through DrainAudio and AppendResampled at once, to the
 * sink if one is set and otherwise to m_pending, while pictures stay in the decoder until
 * NextVideoFrame fetches them. At the end of the file the decoders are flushed for their last
 * output; a seek clears the end flags so that reading can go on. Open has to succeed before the
 * rest gives anything.
 */
#include "platform/audio/MediaDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/audio/AudioMixer.h"

namespace {
constexpr int kIoBufferSize = 64 * 1024;
// Larger pictures than this are not a movie of the game.
constexpr int kMaxPictureSide = 4096;
// A music file is read whole; a larger one is refused.
constexpr int64_t kMaxMemoryFile = 256LL * 1024 * 1024;

// Turns stamps into seconds: with a base of 1/90000, stamp 180000 is 2 s. A zero denominator gives
// 0 and not a division by zero.
double TimeBaseSeconds(AVRational base)
{
    return base.den ? static_cast<double>(base.num) / base.den : 0.0;
}
} // namespace

// Feeds FFmpeg from an open file or from a copy in memory. FFmpeg holds this object's address for
// its callbacks, so it must stay in place for as long as io is in use.
struct CMediaDecoder::Input {
    std::FILE* file = nullptr;
    std::vector<uint8_t> bytes;
    bool memory = false;
    // Kept in step with the file's own offset, since relative seeks are worked out from it.
    int64_t position = 0;
    int64_t size = 0;
    AVIOContext* io = nullptr;

    ~Input()
    {
        if (io) {
            // FFmpeg may have replaced the buffer given to it, so the one io holds now is freed.
            // avio_context_free does not free it.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        if (file)
            std::fclose(file);
    }

    static int Read(void* opaque, uint8_t* buffer, int size)
    {
        auto* in = static_cast<Input*>(opaque);
        if (size <= 0)
            return 0;
        size_t got = 0;
        if (in->memory) {
            const int64_t left = in->size - in->position;
            got = static_cast<size_t>(std::clamp<int64_t>(left, 0, size));
            if (got)
                std::memcpy(buffer, in->bytes.data() + in->position, got);
        } else {
            got = std::fread(buffer, 1, static_cast<size_t>(size), in->file);
        }
        in->position += static_cast<int64_t>(got);
        // FFmpeg expects AVERROR_EOF at the end, not a count of 0.
        return got ? static_cast<int>(got) : AVERROR_EOF;
    }

    static int64_t Seek(void* opaque, int64_t offset, int whence)
    {
        auto* in = static_cast<Input*>(opaque);
        // With this flag FFmpeg only asks for the size, and the position must not move.
        if (whence & AVSEEK_SIZE)
            return in->size;
        // AVSEEK_FORCE may be added to the mode as an extra bit; left in, it would defeat the
        // comparisons below.
        whence &= ~AVSEEK_FORCE;
        int64_t target = offset;
        if (whence == SEEK_CUR)
            target = in->position + offset;
        else if (whence == SEEK_END)
            target = in->size + offset;
        else if (whence != SEEK_SET)
            return -1;
        // The end itself is a valid target; the next read there answers end of file.
        if (target < 0 || target > in->size)
            return -1;
        if (!in->memory && fseeko(in->file, static_cast<off_t>(target), SEEK_SET) != 0)
            return -1;
        in->position = target;
        return target;
    }

    // On failure the caller deletes the object, and the destructor closes what was opened up to
    // then.
    bool OpenFile(const std::string& path, bool inMemory)
    {
        file = std::fopen(path.c_str(), "rb");
        if (!file || fseeko(file, 0, SEEK_END) != 0)
            return false;
        size = ftello(file);
        // This refuses an empty file and also the -1 of a failed ftello.
        if (size <= 0 || fseeko(file, 0, SEEK_SET) != 0)
            return false;
        if (inMemory) {
            if (size > kMaxMemoryFile)
                return false;
            bytes.resize(static_cast<size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
                return false;
            // With all bytes in memory the file handle is not needed during playback.
            std::fclose(file);
            file = nullptr;
            memory = true;
        }
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
        if (!buffer)
            return false;
        io = avio_alloc_context(buffer, kIoBufferSize, 0, this, &Input::Read, nullptr, &Input::Seek);
        if (!io) {
            // No context has taken the buffer over yet, so the destructor would not reach it.
            av_free(buffer);
            return false;
        }
        return true;
    }
};

CMediaDecoder::~CMediaDecoder()
{
    Close();
}

// Works on a decoder opened only in part, or not at all, since the free calls accept null. The
// sink is left as set.
void CMediaDecoder::Close()
{
    avcodec_free_context(&m_audio);
    avcodec_free_context(&m_video);
    if (m_format)
        avformat_close_input(&m_format);
    // The format context reads through m_input, so it has to be closed before this.
    delete m_input;
    m_input = nullptr;
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    av_frame_free(&m_picture);
    swr_free(&m_swr);
    sws_freeContext(m_sws);
    // Unlike the other free calls, sws_freeContext does not clear the pointer, and
    // sws_getCachedContext would take the old one for a live context.
    m_sws = nullptr;
    m_audioStream = m_videoStream = -1;
    m_havePicture = m_eof = m_audioFlushed = m_videoFlushed = false;
    m_pending.clear();
    m_pendingRead = 0;
    m_skipTo = -1;
    m_skipFrames = 0;
    m_displayWidth = m_videoHeight = 0;
    // 40 ms is 25 pictures a second, used when the stream gives no usable rate.
    m_frameMs = 40;
}

bool CMediaDecoder::Open(
    const std::string& posixPath, const char* formats, bool wantVideo, bool wantAudio, bool inMemory)
{
    Close();
    // A damaged file is answered by a failure here, not by a stream of text.
    av_log_set_level(AV_LOG_QUIET);
    m_input = new Input;
    if (!m_input->OpenFile(posixPath, inMemory)) {
        Close();
        return false;
    }
    m_format = avformat_alloc_context();
    if (!m_format) {
        Close();
        return false;
    }
    m_format->pb = m_input->io;
    // Tells FFmpeg that pb is the caller's, so closing the format leaves it to Input's destructor.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", formats, 0);
    // On failure FFmpeg frees the context and clears m_format. Options it did not use stay in the
    // dictionary, which is freed either way.
    const int opened = avformat_open_input(&m_format, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0 || avformat_find_stream_info(m_format, nullptr) < 0) {
        Close();
        return false;
    }
    if (wantAudio) {
        const int stream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (stream >= 0 && OpenCodec(stream, &m_audio)) {
            m_audioStream = stream;
            if (!SetUpResampler()) {
                // Sound that cannot be resampled is given up as if the file had none.
                avcodec_free_context(&m_audio);
                m_audioStream = -1;
            }
        }
    }
    if (wantVideo) {
        const int stream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream >= 0 && OpenCodec(stream, &m_video)) {
            m_videoStream = stream;
            const AVStream* s = m_format->streams[stream];
            const int w = m_video->width, h = m_video->height;
            if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
                avcodec_free_context(&m_video);
                m_videoStream = -1;
            } else {
                const AVRational sar = av_guess_sample_aspect_ratio(m_format, const_cast<AVStream*>(s), nullptr);
                // Only the width is stretched for pixels that are not square: 720 wide at 16:15 is
                // shown 768 wide. The long long product cannot overflow for sides within the limit
                // and ordinary ratios.
                const long long shown = sar.num > 0 && sar.den > 0 ? 1LL * w * sar.num / sar.den : w;
                m_displayWidth = static_cast<int>(std::clamp<long long>(shown, 1, kMaxPictureSide));
                m_videoHeight = h;
                const AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
                // A rate of 30000/1001 gives 1001000 / 30000, cut to 33 ms.
                if (rate.num > 0 && rate.den > 0)
                    m_frameMs = std::clamp(static_cast<int>(1000LL * rate.den / rate.num), 1, 1000);
                // Picture times are counted from the stream's first stamp, so a stream that starts
                // late still begins at 0.
                m_videoStart = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
            }
        }
    }
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    m_picture = av_frame_alloc();
    // Pictures that were asked for must be there, while missing sound is tolerated beside them.
    // Without pictures, the sound is required.
    if ((wantVideo && !m_video) || (!wantVideo && !m_audio) || !m_packet || !m_frame || !m_picture) {
        Close();
        return false;
    }
    return true;
}

// Sets the caller's pointer only on success; the context is then the caller's to free.
bool CMediaDecoder::OpenCodec(int stream, AVCodecContext** out)
{
    const AVCodecParameters* parameters = m_format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return false;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return false;
    if (avcodec_parameters_to_context(context, parameters) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return false;
    }
    *out = context;
    return true;
}

bool CMediaDecoder::SetUpResampler()
{
    return m_audio && SetUpResampler(m_audio->sample_fmt, m_audio->sample_rate, m_audio->ch_layout);
}

// Replaces the resampler by one from the given form to stereo floats at the mixer's rate. The form
// is noted only on success.
bool CMediaDecoder::SetUpResampler(int format, int rate, const AVChannelLayout& layout)
{
    swr_free(&m_swr);
    // No decoded frame has format -1, so after a failure DrainAudio finds no match and tries again
    // with the next frame.
    m_swrFormat = -1;
    if (rate <= 0 || layout.nb_channels <= 0 || format == AV_SAMPLE_FMT_NONE)
        return false;
    AVChannelLayout in {};
    // An unspecified order names no speakers, so the usual layout for that number of channels is
    // taken, such as stereo for 2.
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, layout.nb_channels);
    else if (av_channel_layout_copy(&in, &layout) < 0)
        return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const int made = swr_alloc_set_opts2(
        &m_swr, &stereo, AV_SAMPLE_FMT_FLT, kMixerRate, &in, static_cast<AVSampleFormat>(format), rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    if (made < 0 || swr_init(m_swr) < 0) {
        swr_free(&m_swr);
        return false;
    }
    m_swrFormat = format;
    m_swrRate = rate;
    m_swrChannels = layout.nb_channels;
    return true;
}

// True means a packet was consumed, not that anything came out of it: it may belong to a stream
// nobody reads. A read error counts as the end, and m_eof holds until a seek.
bool CMediaDecoder::FeedPacket()
{
    if (m_eof)
        return false;
    if (av_read_frame(m_format, m_packet) < 0) {
        m_eof = true;
        return false;
    }
    // A packet the decoder refuses is dropped: the stream goes on after it.
    if (m_packet->stream_index == m_audioStream && m_audio) {
        avcodec_send_packet(m_audio, m_packet);
        // The decoder keeps its own reference to the data, so the packet can be released and used
        // again.
        av_packet_unref(m_packet);
        // Emptying the decoder after each packet keeps it ready to accept the next one.
        DrainAudio(false);
    } else if (m_packet->stream_index == m_videoStream && m_video) {
        avcodec_send_packet(m_video, m_packet);
        av_packet_unref(m_packet);
    } else {
        av_packet_unref(m_packet);
    }
    return true;
}

void CMediaDecoder::DrainAudio(bool flush)
{
    if (!m_audio)
        return;
    // A null packet makes the decoder give out the frames it still holds back.
    if (flush)
        avcodec_send_packet(m_audio, nullptr);
    while (avcodec_receive_frame(m_audio, m_frame) == 0) {
        if (m_skipTo >= 0) {
            // The first sound after a seek: drop what lies before the wanted frame.
            const AVStream* s = m_format->streams[m_audioStream];
            const int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
            // Without a stamp the frame is taken to start where wanted, and nothing is dropped.
            // With one, a wish for frame 44100 and a packet starting at 43000 leaves 1100 frames
            // to skip.
            int64_t at = m_skipTo;
            if (m_frame->pts != AV_NOPTS_VALUE)
                at = static_cast<int64_t>((m_frame->pts - start) * TimeBaseSeconds(s->time_base) * kMixerRate);
            m_skipFrames = std::max<int64_t>(0, m_skipTo - at);
            m_skipTo = -1;
        }
        // The sound may change its form mid-stream (a damaged file can make
        // it do so anywhere): the resampler follows each frame's own form.
        const bool same = m_frame->format == m_swrFormat && m_frame->sample_rate == m_swrRate
            && m_frame->ch_layout.nb_channels == m_swrChannels;
        if (same || SetUpResampler(m_frame->format, m_frame->sample_rate, m_frame->ch_layout))
            AppendResampled(const_cast<const uint8_t**>(m_frame->extended_data), m_frame->nb_samples);
        av_frame_unref(m_frame);
    }
    // Null input drains the samples the resampler keeps back for its filter.
    if (flush)
        AppendResampled(nullptr, 0);
}

void CMediaDecoder::AppendResampled(const uint8_t** data, int samples)
{
    if (!m_swr)
        return;
    // An upper bound that includes samples held from earlier calls; swr_convert tells how many
    // really came.
    const int room = swr_get_out_samples(m_swr, samples);
    if (room <= 0)
        return;
    m_resampled.resize(static_cast<size_t>(room) * kMixerChannels);
    auto* out = reinterpret_cast<uint8_t*>(m_resampled.data());
    const int got = swr_convert(m_swr, &out, room, data, samples);
    if (got <= 0)
        return;
    size_t first = 0;
    // The skip can span several calls: with 1100 to drop and 1024 at hand, all 1024 go and 76
    // remain for the next.
    if (m_skipFrames > 0) {
        first = static_cast<size_t>(std::min<int64_t>(m_skipFrames, got));
        m_skipFrames -= static_cast<int64_t>(first);
    }
    const float* begin = m_resampled.data() + first * kMixerChannels;
    const size_t count = static_cast<size_t>(got) - first;
    if (count == 0)
        return;
    if (m_sink) {
        // The frames lie in m_resampled, which the next call overwrites, so the sink has to use or
        // copy them before it returns.
        m_sink(m_sinkContext, begin, count);
        return;
    }
    // m_pendingRead counts floats, not frames. Emptying a fully read buffer keeps it from growing
    // with the length of the file.
    if (m_pendingRead > 0 && m_pendingRead == m_pending.size()) {
        m_pending.clear();
        m_pendingRead = 0;
    }
    m_pending.insert(m_pending.end(), begin, begin + count * kMixerChannels);
}

// Gives fewer frames than asked only when the sound is over or there is none. With a sink set the
// frames go there and not to this method.
int CMediaDecoder::ReadAudio(float* out, int frames)
{
    if (!m_audio || !out)
        return 0;
    int written = 0;
    while (written < frames) {
        const size_t available = (m_pending.size() - m_pendingRead) / kMixerChannels;
        if (available > 0) {
            const size_t n = std::min(available, static_cast<size_t>(frames - written));
            std::memcpy(out + static_cast<size_t>(written) * kMixerChannels, m_pending.data() + m_pendingRead,
                n * kMixerChannels * sizeof(float));
            m_pendingRead += n * kMixerChannels;
            written += static_cast<int>(n);
            continue;
        }
        m_pending.clear();
        m_pendingRead = 0;
        if (m_audioFlushed)
            break;
        if (!FeedPacket()) {
            // The flush may add a last stretch to m_pending, so the loop goes round once more
            // before the flag ends it.
            DrainAudio(true);
            m_audioFlushed = true;
        }
    }
    return written;
}

// Takes microseconds from the start of the content; a container starting at 500000 turns 2000000
// into 2500000. It lands on a point FFmpeg can decode from, often earlier than asked, so callers
// drop the surplus themselves.
bool CMediaDecoder::SeekTo(int64_t timeUs)
{
    if (!m_format)
        return false;
    int64_t target = timeUs;
    if (m_format->start_time != AV_NOPTS_VALUE)
        target += m_format->start_time;
    // With the target as upper limit too, the seek does not land after it; the older call is the
    // second try.
    if (avformat_seek_file(m_format, -1, INT64_MIN, target, target, 0) < 0
        && av_seek_frame(m_format, -1, target, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Besides dropping old data, this lets a decoder that was flushed at the end accept packets
    // again.
    if (m_audio)
        avcodec_flush_buffers(m_audio);
    if (m_video)
        avcodec_flush_buffers(m_video);
    // The old resampler may still hold sound from before the seek, so a new one is made.
    if (m_audio && !SetUpResampler())
        return false;
    m_pending.clear();
    m_pendingRead = 0;
    m_eof = m_audioFlushed = m_videoFlushed = m_havePicture = false;
    m_skipFrames = 0;
    return true;
}

// The microseconds are rounded down, so the seek aims at or before the wanted frame: frame 1
// becomes 22. DrainAudio then drops the difference exactly, by the stamp of the first decoded
// sound.
bool CMediaDecoder::SeekAudio(int64_t frame)
{
    frame = std::max<int64_t>(frame, 0);
    if (!SeekTo(frame * 1000000 / kMixerRate))
        return false;
    m_skipTo = frame;
    return true;
}

bool CMediaDecoder::Rewind()
{
    if (!SeekTo(0))
        return false;
    // Sound stamped before the stream's start is dropped as well.
    if (m_audio)
        m_skipTo = 0;
    return true;
}

bool CMediaDecoder::NextVideoFrame(int64_t* timeMs)
{
    if (!m_video)
        return false;
    for (;;) {
        if (avcodec_receive_frame(m_video, m_frame) == 0) {
            // The size can change in mid-stream, so the limits checked in Open are applied to each
            // picture again.
            if (m_frame->width <= 0 || m_frame->height <= 0 || m_frame->width > kMaxPictureSide
                || m_frame->height > kMaxPictureSide || m_frame->format == AV_PIX_FMT_NONE) {
                av_frame_unref(m_frame);
                continue;
            }
            const AVStream* s = m_format->streams[m_videoStream];
            const int64_t stamp = m_frame->best_effort_timestamp;
            int64_t ms = 0;
            if (stamp != AV_NOPTS_VALUE)
                ms = static_cast<int64_t>((stamp - m_videoStart) * TimeBaseSeconds(s->time_base) * 1000.0);
            else if (m_havePicture)
                ms = m_picture->pts + m_frameMs;
            // Only now may the old picture go, as its pts was needed above. The move expects an
            // empty target.
            av_frame_unref(m_picture);
            av_frame_move_ref(m_picture, m_frame);
            // The picture keeps its time in milliseconds for the next one without a stamp.
            m_picture->pts = ms;
            m_havePicture = true;
            if (timeMs)
                *timeMs = ms;
            return true;
        }
        if (m_videoFlushed)
            return false;
        if (!FeedPacket()) {
            // The decoder may hold pictures back for reordering; the flush releases them, and the
            // loop goes on fetching until none is left.
            avcodec_send_packet(m_video, nullptr);
            DrainAudio(true);
            m_videoFlushed = true;
        }
    }
}

// The pitch is in bytes, at 2 a pixel: a width of 640 needs at least 1280. The picture is kept, so
// it can be scaled again to another size.
bool CMediaDecoder::ScaleVideoFrame(WORD* pixels, int pitch, int width, int height)
{
    if (!m_havePicture || !pixels || width <= 0 || height <= 0 || pitch < width * 2)
        return false;
    // The scaler is made anew only when a size or format differs from the last call.
    m_sws = sws_getCachedContext(m_sws, m_picture->width, m_picture->height,
        static_cast<AVPixelFormat>(m_picture->format), width, height, AV_PIX_FMT_RGB555LE, SWS_BILINEAR, nullptr,
        nullptr, nullptr);
    if (!m_sws)
        return false;
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels), nullptr, nullptr, nullptr};
    int strides[4] = {pitch, 0, 0, 0};
    return sws_scale(m_sws, m_picture->data, m_picture->linesize, 0, m_picture->height, planes, strides) > 0;
}

// Reads the whole file without decoding and then rewinds, so the playing position is lost. It
// answers 0 when no stamp was found.
int64_t CMediaDecoder::ScanVideoLength()
{
    if (!m_video || !SeekTo(0))
        return 0;
    const AVStream* s = m_format->streams[m_videoStream];
    int64_t last = -1;
    while (av_read_frame(m_format, m_packet) >= 0) {
        const int64_t stamp = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_packet->dts;
        if (m_packet->stream_index == m_videoStream && stamp != AV_NOPTS_VALUE)
            last
                = std::max(last, static_cast<int64_t>((stamp - m_videoStart) * TimeBaseSeconds(s->time_base) * 1000.0));
        av_packet_unref(m_packet);
    }
    Rewind();
    // The last stamp is where its picture starts, so one picture length is added: 9960 + 40 =
    // 10000 ms.
    return last < 0 ? 0 : last + m_frameMs;
}

bool CMediaDecoder::SeekVideo(int64_t timeMs)
{
    const AudioSink sink = m_sink;
    void* const context = m_sinkContext;
    if (!SeekTo(std::max<int64_t>(timeMs, 0) * 1000))
        return false;
    // Pictures before the wanted one are decoded without their sound.
    m_sink = nullptr;
    bool found = false;
    int64_t at = 0;
    while (NextVideoFrame(&at)) {
        found = true;
        // Stops at the nearest picture: for 100 ms with 40 ms pictures, the one at 80 will do, as
        // 80 + 20 reaches 100. If the file ends sooner, its last picture stays and still counts as
        // found.
        if (at + m_frameMs / 2 >= timeMs)
            break;
    }
    m_pending.clear();
    m_pendingRead = 0;
    m_sink = sink;
    m_sinkContext = context;
    return found;
}
