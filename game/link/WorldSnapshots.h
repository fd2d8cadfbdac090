// The read-only snapshots of the world that the companion tool's table
// dialogs list: persons 0..799, the 50 cities, the first 39 tactics and the
// first 27 formations, as the world holds them now. A record the world does
// not hold is sent empty.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gamelink/GameSnapshot.h"

// The body of a snapshot of `table`.
std::vector<uint8_t> BuildWorldSnapshot(gamelink::SnapshotTable table);
