/*
 * Forwards the map's sound calls unchanged to the sound manager it was built with, and keeps one
 * program-wide pointer to the output in use, null until one is set.
 */
#include "map/MapSoundOutput.h"

#include "framework/media/SoundManager.h"

namespace {
IMapSoundOutput* g_output = nullptr;
} // namespace

void CMapSoundManagerOutput::PlayEffectAt(int effect, POINT point, int key, BOOL loop)
{
    m_sound.PlayEffectAt(effect, point, key, loop);
}

void CMapSoundManagerOutput::StopEffectsByKey(int key, int fade)
{
    m_sound.StopEffectsByKey(key, fade);
}

void CMapSoundManagerOutput::ChangeMusic(int track, BOOL loop)
{
    m_sound.ChangeMusic(track, loop);
}

void CMapSoundManagerOutput::SaveAll(BOOL stop)
{
    m_sound.SaveAll(stop);
}

void CMapSoundManagerOutput::RestoreAll()
{
    m_sound.RestoreAll();
}

// The pointer is borrowed: the replaced output goes back to the caller undeleted.
IMapSoundOutput* SetMapSoundOutput(IMapSoundOutput* output)
{
    IMapSoundOutput* old = g_output;
    g_output = output;
    return old;
}

IMapSoundOutput* GetMapSoundOutput()
{
    return g_output;
}
