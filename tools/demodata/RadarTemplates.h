// The demo data's radar chart templates, which the officer cards draw their
// ability charts from: "G_Radar.r7", "G_RadarL.r7" and "G_RadarM.r7", each
// a 24-bit picture of 2R + 1 pixels a side holding a filled diamond of
// radius R, shaded from its centre outwards.
#pragma once

#include <string>

namespace demodata {

bool WriteRadarTemplates(const std::string& dataFolder, std::string& error);

} // namespace demodata
