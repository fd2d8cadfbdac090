// The officer card's radar chart template "G_Radar.r7": a 24-bit bitmap of
// the chart's square (radius 25) that the chart cuts to the officer's four
// abilities.
#pragma once

#include <string>

namespace demodata {

bool WriteRadarTemplate(const std::string& dataFolder, std::string& error);

} // namespace demodata
