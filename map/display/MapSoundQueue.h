// The map view's queue of delayed positional sound effects: 64 entries, each
// an effect played at a map point once its delay has run out. The keys name
// the objects (or records) an effect belongs to, so that their effects can
// be called off together.
#pragma once

#include "platform/win32/Types.h"

class CMapSoundQueue {
public:
    static constexpr int kEntryCount = 64;

    CMapSoundQueue() { Clear(); }
    CMapSoundQueue(const CMapSoundQueue&) = delete;
    CMapSoundQueue& operator=(const CMapSoundQueue&) = delete;

    // A delay of 0 or less plays the effect at once; otherwise the first free
    // entry keeps it. 1, or 0 when all 64 entries are in use (dropped).
    int Add(int effect, POINT point, int key1, int key2, int delay);
    // Every entry whose delay is below the elapsed milliseconds plays and is
    // freed; the others' delays drop by the elapsed time.
    void Tick(int elapsed);
    // Frees every entry with either key equal to the key.
    void RemoveByKey(int key);
    void Clear();
    int CountUsed() const;

private:
    // Plays at the point, no owner key, not looping, through the map's sound
    // output.
    static void PlayNow(int effect, POINT point);

    struct Entry {
        int effect; // -1 free
        POINT point;
        int key1, key2;
        int delay;
    };
    Entry m_entries[kEntryCount];
};

// The one queue of the program.
CMapSoundQueue& GetMapSoundQueue();
