/*
 * Holds delayed effects in a fixed array where effect -1 marks a free slot. Add fills a slot, Tick
 * counts it down, and both end in PlayNow. Effects start without an owner key, so RemoveByKey
 * calls off waiting entries but not sounds already started.
 */
#include "map/display/MapSoundQueue.h"

#include "map/display/MapSoundOutput.h"

int CMapSoundQueue::Add(int effect, POINT point, int key1, int key2, int delay)
{
    if (delay <= 0) {
        PlayNow(effect, point);
        return 1;
    }
    for (Entry& e : m_entries)
        if (e.effect == -1) {
            e = Entry {effect, point, key1, key2, delay};
            return 1;
        }
    return 0;
}

void CMapSoundQueue::Tick(int elapsed)
{
    for (Entry& e : m_entries) {
        if (e.effect == -1)
            continue;
        // The test is strict: a delay of 100 with 100 elapsed drops to 0 and plays on the next
        // tick with positive elapsed time.
        if (e.delay < elapsed) {
            const int effect = e.effect;
            e.effect = -1;
            PlayNow(effect, e.point);
        } else {
            e.delay -= elapsed;
        }
    }
}

void CMapSoundQueue::RemoveByKey(int key)
{
    for (Entry& e : m_entries)
        if (e.effect != -1 && (e.key1 == key || e.key2 == key))
            e.effect = -1;
}

void CMapSoundQueue::Clear()
{
    for (Entry& e : m_entries)
        e = Entry {-1, POINT {0, 0}, 0, 0, 0};
}

int CMapSoundQueue::CountUsed() const
{
    int n = 0;
    for (const Entry& e : m_entries)
        n += e.effect != -1 ? 1 : 0;
    return n;
}

void CMapSoundQueue::PlayNow(int effect, POINT point)
{
    GetMapSoundOutput().PlayEffectAt(effect, point, -1, FALSE);
}

CMapSoundQueue& GetMapSoundQueue()
{
    static CMapSoundQueue queue;
    return queue;
}
