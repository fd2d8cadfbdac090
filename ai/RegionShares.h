// The construction values of the facilities: how large each one's region is
// against the average, which the construction planner weighs sites by. The
// world store has them recomputed whenever it rebuilds the map's adjacency
// (the program installs this pass); a world without the program's services
// calls it directly.
#pragma once

// Every usable city and building (map ids 0..249) gets minmax(region size x
// 100 / the average region size of them all, 0, 100) in bits 16..23 of its
// planning word; every one gets 0 when that average is 0.
void UpdateRegionShares();
