// The whole-map unit route as the map geometry's route travel times ask for
// it: the application installs it at start-up and releases it (with the
// cached terrain costs) at shutdown.
#pragma once

void InstallUnitRouteSearch();
void ReleaseUnitRouteSearch();
