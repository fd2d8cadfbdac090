/*
 * Decodes a movie against a clock value given by the caller and scales the picture that is due
 * into a 16-bit buffer. Open comes first and SetTargetSize gives the buffer its size; Advance then
 * steps forward, while ShowAt and Rewind jump. Advance may hold one decoded picture that is not
 * due yet, so whatever moves the decoder elsewhere must drop it.
 */
#include "platform/reroviro/MpegVideo.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/win32/FileSystem.h"

bool CMpegVideo::Open(LPCSTR path, bool sound)
{
    Close();
    if (!path || !m_decoder.Open(MapWindowsPath(path), "mpeg,mpegvideo", true, sound, false))
        return false;
    m_sound = sound && m_decoder.HasAudio();
    m_decoder.SetAudioSink(m_sound ? &CMpegVideo::QueueSound : nullptr, this);
    m_duration = -1;
    return true;
}

void CMpegVideo::Close()
{
    m_decoder.Close();
    m_haveNext = false;
    m_nextTime = m_shownTime = 0;
    m_duration = -1;
    // Only a movie that fed the mixer clears its stream, so closing a silent one leaves other
    // sound alone.
    if (m_sound)
        GetAudioMixer().ClearMovieAudio();
    m_sound = false;
}

void CMpegVideo::SetTargetSize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_picture.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
}

void CMpegVideo::QueueSound(void* context, const float* frames, size_t count)
{
    (void)context;
    // When the queue is full (the pictures are behind) the rest is dropped.
    GetAudioMixer().QueueMovieAudio(frames, count);
}

void CMpegVideo::ScaleShown()
{
    const int w = GetWidth(), h = GetHeight();
    if (m_picture.empty() || w <= 0 || h <= 0)
        return;
    // The whole target, the picture's aspect kept, black bars around it.
    int fitWidth = m_width;
    // The full width is tried first. A 320x240 picture in a 1024x400 target would be 768 high, so
    // the height becomes 400 and the width 533, starting at x = 245. The wide type keeps the
    // product from overflowing.
    int fitHeight = static_cast<int>(static_cast<long long>(m_width) * h / w);
    if (fitHeight > m_height) {
        fitHeight = m_height;
        fitWidth = static_cast<int>(static_cast<long long>(m_height) * w / h);
    }
    if (fitWidth <= 0 || fitHeight <= 0)
        return;
    const int x = (m_width - fitWidth) / 2, y = (m_height - fitHeight) / 2;
    WORD* at = m_picture.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
    m_decoder.ScaleVideoFrame(at, m_width * 2, fitWidth, fitHeight);
}

bool CMpegVideo::Advance(int64_t elapsedMs, bool* changed)
{
    if (changed)
        *changed = false;
    if (!IsOpen())
        return false;
    // With 40 ms pictures and 100 ms elapsed, those at 0 and 40 are passed over and the one at 80
    // is scaled. The one at 120 is then held by the next call until its time comes.
    for (;;) {
        if (!m_haveNext) {
            int64_t at = 0;
            if (!m_decoder.NextVideoFrame(&at))
                return false;
            m_haveNext = true;
            m_nextTime = at;
        }
        if (m_nextTime > elapsedMs)
            return true;
        m_haveNext = false;
        m_shownTime = m_nextTime;
        // A picture whose follower is due as well is passed over unscaled.
        if (m_nextTime + GetFrameMilliseconds() <= elapsedMs)
            continue;
        ScaleShown();
        if (changed)
            *changed = true;
        return true;
    }
}

int64_t CMpegVideo::GetDuration()
{
    if (m_duration < 0) {
        m_duration = IsOpen() ? m_decoder.ScanVideoLength() : 0;
        // The scan reads through the file, so a picture held from before it no longer counts.
        m_haveNext = false;
    }
    return m_duration;
}

bool CMpegVideo::ShowAt(int64_t timeMs)
{
    if (!IsOpen() || !m_decoder.SeekVideo(timeMs))
        return false;
    m_haveNext = false;
    // The time asked for becomes the base for GetNextTime.
    m_shownTime = timeMs;
    ScaleShown();
    return true;
}

bool CMpegVideo::Rewind()
{
    if (m_sound)
        GetAudioMixer().ClearMovieAudio();
    m_haveNext = false;
    m_nextTime = m_shownTime = 0;
    return IsOpen() && m_decoder.Rewind();
}
