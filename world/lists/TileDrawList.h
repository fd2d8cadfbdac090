// The main map view's list of tile draw records, kept in ascending order of
// their draw keys.
#pragma once

#include "world/lists/PtrNodeList.h"

// The part of a map view tile draw record that the list reads; the view's
// records derive from it.
struct TileDrawRecord {
    int drawKey = 0;
};

class CTileDrawList : public TPtrNodeList<TileDrawRecord> {
public:
    static constexpr int kBlockSize = 10;
    static constexpr int kMaxRecords = 131072;

    CTileDrawList()
        : TPtrNodeList<TileDrawRecord>(kBlockSize)
    {
    }
    virtual ~CTileDrawList() = default;

    // Takes every record out and puts each back from the end nearer to its
    // key (judged by the mean of the head and tail keys); answers the number
    // placed. Records past the list's limit are dropped.
    int ResortByDrawKey();
};
