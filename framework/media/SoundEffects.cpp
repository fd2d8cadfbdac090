// The sound manager's effect channels and the effects placed on the map.
#include <algorithm>
#include <cstdlib>

#include "framework/media/SoundManager.h"
#include "framework/media/SoundServices.h"

namespace {

// These channels lie above the manager's kChannelCount of 13, so ValidChannel refuses them and no
// m_channel entry records what they play.
constexpr int kSpareChannels[] = {13, 14, 15};
// An effect stays audible this far beyond the visible map.
constexpr int kHearingMarginX = 102;
constexpr int kHearingMarginY = 76;
// Two copies of one effect from the same direction would only sound louder.
constexpr LONG kSamePanDistance = 100;

bool ValidChannel(int channel)
{
    return channel >= 0 && channel < CSoundManager::kChannelCount;
}

bool ValidEffect(int effect)
{
    return effect >= 0 && effect < CSoundManager::kEffectCount;
}

// Members of this range are scaled by m_nGroupVolumeA and also face the same-direction test in
// PlayEffectAt.
bool InGroupA(int effect)
{
    return effect >= 30 && effect <= 47;
}

} // namespace

BOOL CSoundManager::PlayEffect(int channel, int effect, BOOL loop)
{
    if (!ValidChannel(channel) || !m_engine.IsEffectsOpen() || !ValidEffect(effect))
        return FALSE;
    // Volume and pan stay with the channel between effects, so whatever was set earlier applies to
    // each new effect started on it.
    const EffectChannel& c = m_channel[channel];
    if (!m_engine.PlayEffect(channel, effect, loop, VolumeToDecibels(c.volume), PanToLibraryPan(c.pan)))
        return FALSE;
    // Recorded only once the engine has really started the effect.
    m_channel[channel].effect = effect;
    return TRUE;
}

BOOL CSoundManager::StopEffect(int channel, int fade)
{
    if (!ValidChannel(channel) || !m_engine.IsEffectsOpen())
        return FALSE;
    m_engine.StopChannel(channel, fade);
    m_channel[channel].effect = -1;
    return TRUE;
}

BOOL CSoundManager::SetChannelVolume(int channel, int percent)
{
    if (!ValidChannel(channel) || !m_engine.IsEffectsOpen())
        return FALSE;
    // The percent is kept even when the channel is silent, because the next PlayEffect reads it.
    // It is stored as given; limiting to 0..100 happens in VolumeToDecibels.
    m_channel[channel].volume = percent;
    m_engine.SetChannelLevel(channel, VolumeToDecibels(percent));
    return TRUE;
}

// An invalid channel answers 0, which looks the same as a channel turned down to silence.
int CSoundManager::GetChannelVolume(int channel) const
{
    return ValidChannel(channel) ? m_channel[channel].volume : 0;
}

BOOL CSoundManager::SetChannelPan(int channel, int pan)
{
    if (!ValidChannel(channel) || !m_engine.IsEffectsOpen())
        return FALSE;
    m_channel[channel].pan = pan;
    m_engine.SetChannelPan(channel, PanToLibraryPan(pan));
    return TRUE;
}

BOOL CSoundManager::IsChannelPlaying(int channel)
{
    return ValidChannel(channel) && m_engine.IsChannelPlaying(channel);
}

BOOL CSoundManager::IsChannelLooping(int channel)
{
    return ValidChannel(channel) && m_engine.IsChannelLooping(channel);
}

// Reaches channels 0..12 and the ambient channel. The spare channels are left out and go on
// playing at full level.
void CSoundManager::SetEffectVolume(int percent)
{
    if (!m_engine.IsEffectsOpen())
        return;
    for (int c = 0; c < kChannelCount; ++c)
        SetChannelVolume(c, percent);
    SetAmbientVolume(percent);
}

BOOL CSoundManager::PlayEffectOnSpareChannel(int effect)
{
    if (!m_engine.IsEffectsOpen() || !ValidEffect(effect))
        return FALSE;
    // With all three channels busy this default stands, so the effect on 13 is cut off. With 13
    // and 14 busy, the loop picks 15.
    int channel = kSpareChannels[0];
    for (int c : kSpareChannels)
        if (!m_engine.IsChannelPlaying(c)) {
            channel = c;
            break;
        }
    // The two zeros are library units, full level and centre pan, so no stored volume or pan
    // applies here.
    return m_engine.PlayEffect(channel, effect, FALSE, 0, 0);
}

BOOL CSoundManager::PlayAmbientEffect(int effect, BOOL loop)
{
    if (!m_engine.IsEffectsOpen() || !ValidEffect(effect))
        return FALSE;
    if (!m_engine.PlayEffect(kAmbientChannel, effect, loop, VolumeToDecibels(m_nAmbientVolume), 0))
        return FALSE;
    m_nAmbientEffect = effect;
    return TRUE;
}

BOOL CSoundManager::StopAmbientEffect(int fade)
{
    if (!m_engine.IsEffectsOpen())
        return FALSE;
    m_engine.StopChannel(kAmbientChannel, fade);
    m_nAmbientEffect = -1;
    return TRUE;
}

BOOL CSoundManager::SetAmbientVolume(int percent)
{
    if (!m_engine.IsEffectsOpen())
        return FALSE;
    // Kept for the next PlayAmbientEffect, which starts its effect at this volume.
    m_nAmbientVolume = percent;
    m_engine.SetChannelLevel(kAmbientChannel, VolumeToDecibels(percent));
    return TRUE;
}

void CSoundManager::StopAllEffects()
{
    m_engine.StopAllChannels();
}

void CSoundManager::UnloadEffects()
{
    // Playing effects are stopped before the preload memory goes. FreePreloads also clears the
    // loaded flag, so a later PreloadEffects reads the files again.
    StopAllEffects();
    m_engine.FreePreloads();
}

// --- positional effects ----------------------------------------------------

bool CSoundManager::GetPositionalPanVolume(POINT point, int& pan, int& volume)
{
    // Stands in when there is no map view or it cannot tell its visible area. With the margins
    // added it becomes -102..1126 by -76..844.
    RECT area {0, 0, 1024, 768};
    RECT shown;
    if (IMainMapView* view = GetMainMapView(); view && view->GetVisibleArea(shown))
        area = shown;
    area.left -= kHearingMarginX;
    area.right += kHearingMarginX;
    area.top -= kHearingMarginY;
    area.bottom += kHearingMarginY;
    // PtInRect leaves out the right and bottom edges, so a point exactly on them is not heard.
    // Height matters only here; pan and volume depend on x alone.
    if (!PtInRect(&area, point))
        return false;
    const long w = std::max<long>(area.right - area.left, 1);
    const long centre = (area.left + area.right) / 2;
    // With the fallback area w is 1228 and the centre 512. A point at x 512 gives pan 0 and volume
    // 100; at x -102 it gives pan -100 and volume 50. Volume thus falls to about half at the
    // sides, not to zero.
    pan = static_cast<int>((point.x - area.left) * 200L / w - 100);
    volume = static_cast<int>(100 - std::labs(point.x - centre) * 50L / std::max<long>(w / 2, 1));
    return true;
}

// Both factors are percents and the division truncates: a group volume of 50 and a volume of 75
// give 37. Effects outside the two groups pass through unchanged.
int CSoundManager::ScaleGroupVolume(int effect, int volume) const
{
    if (InGroupA(effect))
        return m_nGroupVolumeA * volume / 100;
    if (effect == 21 || effect == 22)
        return m_nGroupVolumeB * volume / 100;
    return volume;
}

void CSoundManager::RemovePositional(int channel)
{
    // std::remove closes the gap and keeps the order of the rest, which PickEffectChannel depends
    // on. A channel that is not listed changes nothing.
    int* end = std::remove(m_positional, m_positional + m_nPositionalCount, channel);
    m_nPositionalCount = static_cast<int>(end - m_positional);
}

void CSoundManager::MoveToPositionalEnd(int channel)
{
    // Removing first keeps each channel in the list at most once, so the array of kChannelCount
    // entries cannot overflow.
    RemovePositional(channel);
    m_positional[m_nPositionalCount++] = channel;
}

// Chooses in order: an idle channel, the last channel when no positional effect can give way, the
// positional effect nearest the front that does not loop, and finally the front one even though it
// loops.
int CSoundManager::PickEffectChannel()
{
    for (int c = 0; c < kChannelCount; ++c)
        if (!m_engine.IsChannelPlaying(c))
            return c;
    if (m_nPositionalCount == 0)
        return kChannelCount - 1;
    for (int i = 0; i < m_nPositionalCount; ++i)
        if (!m_engine.IsChannelLooping(m_positional[i]))
            return m_positional[i];
    return m_positional[0];
}

// Starts an effect at a map point after three checks: the point must be audible, fewer than two
// copies may be playing, and a group A copy must not come from the same direction. Only then is a
// channel chosen and the bookkeeping updated.
int CSoundManager::PlayEffectAt(int effect, POINT point, int key, BOOL loop)
{
    if (!m_engine.IsEffectsOpen() || !ValidEffect(effect))
        return -1;
    int pan = 0, volume = 0;
    if (!GetPositionalPanVolume(point, pan, volume))
        return -1;
    const LONG level = VolumeToDecibels(ScaleGroupVolume(effect, volume));
    const LONG libraryPan = PanToLibraryPan(pan);

    int copies = 0;
    for (int c = 0; c < kChannelCount; ++c) {
        if (m_engine.GetChannelEffect(c) != effect || !m_engine.IsChannelPlaying(c))
            continue;
        if (++copies >= 2)
            return -1;
        // Compared in library units: with a copy playing at 2000, a new one at 2080 is refused and
        // one at 2150 is allowed.
        if (InGroupA(effect) && std::labs(m_engine.GetChannelPan(c) - libraryPan) <= kSamePanDistance)
            return -1;
    }

    int channel = PickEffectChannel();
    // An object that already holds a channel with an effect of the same family gets that channel
    // again instead of the picked one. Key -1 means no owner, so the picked channel stands.
    if (key != -1)
        for (int c = 0; c < kChannelCount; ++c) {
            if (m_nKey[c] != key || !IsSameEffectFamily(m_channel[c].effect, effect))
                continue;
            // A loop that is already running is only moved to the object's present position;
            // restarting it would be heard as a break.
            if (m_engine.IsChannelLooping(c) && loop) {
                UpdatePositionalEffect(c);
                return c;
            }
            channel = c;
            break;
        }

    if (!m_engine.PlayEffect(channel, effect, loop, level, libraryPan)) {
        // The engine closes the channel's old sound before it opens the new one, so after a
        // failure the old effect, key and list place no longer hold.
        m_channel[channel].effect = -1;
        m_nKey[channel] = -1;
        RemovePositional(channel);
        return -1;
    }
    m_channel[channel].effect = effect;
    m_nKey[channel] = key;
    MoveToPositionalEnd(channel);
    return channel;
}

void CSoundManager::UpdatePositionalEffect(int channel)
{
    if (!ValidChannel(channel) || m_nKey[channel] == -1)
        return;
    IMainMapView* view = GetMainMapView();
    POINT at {};
    int pan = 0, volume = 0;
    // A one-shot effect that has ended fails this test too, which frees its key and its place in
    // the list.
    if (view && view->GetKeyPosition(at, m_nKey[channel]) && m_engine.IsChannelPlaying(channel)
        && GetPositionalPanVolume(at, pan, volume)) {
        m_engine.SetChannelPan(channel, PanToLibraryPan(pan));
        m_engine.SetChannelLevel(channel, VolumeToDecibels(ScaleGroupVolume(m_channel[channel].effect, volume)));
        MoveToPositionalEnd(channel);
        return;
    }
    // The object is gone or out of hearing: its sound goes with it.
    m_engine.StopChannel(channel, 0);
    m_channel[channel].effect = -1;
    m_nKey[channel] = -1;
    RemovePositional(channel);
}

void CSoundManager::UpdatePositionalEffects(int key)
{
    if (!m_engine.IsEffectsOpen())
        return;
    // Walks the channels, not m_positional, because each update reorders or shortens that list.
    for (int c = 0; c < kChannelCount; ++c)
        if (m_nKey[c] != -1 && (key == -1 || m_nKey[c] == key))
            UpdatePositionalEffect(c);
}

void CSoundManager::StopEffectsByKey(int key, int fade)
{
    if (!m_engine.IsEffectsOpen())
        return;
    for (int c = 0; c < kChannelCount; ++c) {
        // Effects started without a key are passed over, even when key is -1.
        if (m_nKey[c] == -1 || (key != -1 && m_nKey[c] != key))
            continue;
        m_engine.StopChannel(c, fade);
        m_channel[c].effect = -1;
        m_nKey[c] = -1;
        RemovePositional(c);
    }
}

void CSoundManager::SetGroupVolumeA(int percent)
{
    m_nGroupVolumeA = percent;
    // Applies the new volume at once to effects with a key; those without one keep the level they
    // started with.
    UpdatePositionalEffects(-1);
}

void CSoundManager::SetGroupVolumeB(int percent)
{
    m_nGroupVolumeB = percent;
    UpdatePositionalEffects(-1);
}
