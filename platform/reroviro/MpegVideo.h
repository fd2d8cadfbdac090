// A movie file played picture by picture against a time the caller keeps:
// the pictures are scaled into a 5:5:5 picture of the caller's size and the
// sound goes to the mixer's movie stream. The movie library's player and the
// movie control both play through it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/MediaDecoder.h"
#include "platform/win32/Types.h"

class CMpegVideo {
public:
    // The movie file at the game path; with sound its sound track (when it
    // has one) is played too. false when the file is missing or not a movie.
    bool Open(LPCSTR path, bool sound);
    void Close();
    bool IsOpen() const { return m_decoder.HasVideo(); }
    // The picture size as shown (pixel aspect applied).
    int GetWidth() const { return m_decoder.DisplayWidth(); }
    int GetHeight() const { return m_decoder.VideoHeight(); }
    int GetFrameMilliseconds() const { return m_decoder.FrameMilliseconds(); }

    // The size the pictures are scaled to (black until the first one).
    void SetTargetSize(int width, int height);
    const std::vector<WORD>& GetPicture() const { return m_picture; }
    int GetTargetWidth() const { return m_width; }
    int GetTargetHeight() const { return m_height; }

    // Shows the picture due at elapsedMs from the start (the last one that
    // is due; pictures passed over are not scaled). *changed tells whether
    // the shown picture changed. false once the movie has no picture left.
    bool Advance(int64_t elapsedMs, bool* changed);
    // Milliseconds from the start at which the next picture is due.
    int64_t GetNextTime() const { return m_haveNext ? m_nextTime : m_shownTime + GetFrameMilliseconds(); }
    // Shows the picture at the time, decoding from the key picture before
    // it, without sound (backwards play).
    bool ShowAt(int64_t timeMs);
    // Length in milliseconds (read through the file once, when first asked).
    int64_t GetDuration();
    // From the beginning again, sound queued so far dropped.
    bool Rewind();

private:
    static void QueueSound(void* context, const float* frames, size_t count);
    void ScaleShown();

    CMediaDecoder m_decoder;
    std::vector<WORD> m_picture;
    int m_width = 0;
    int m_height = 0;
    bool m_haveNext = false;
    int64_t m_nextTime = 0;
    int64_t m_shownTime = 0;
    int64_t m_duration = -1; // not read yet
    bool m_sound = false;
};
