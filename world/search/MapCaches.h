// The map caches behind the world store's invalidation: the shared
// adjacency tables, the six-city neighbour table and the per-force frontier
// cache. The application installs them at start-up (which also takes its
// own reference on each shared table) and releases them at shutdown.
#pragma once

void InstallMapCaches();
void ReleaseMapCaches();
