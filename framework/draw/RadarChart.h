// The radar chart of four officer parameters: a template picture (a filled
// diamond of radius R around (R, R)) with everything outside the
// quadrilateral whose corners lie on the four axes at the four distances
// blacked out, quadrant by quadrant.
#pragma once

class CMemDIB;

// Templates: 0 "G_Radar.r7" (R 25), 1 "G_RadarL.r7" (R 80), 2 "G_RadarM.r7"
// (R 41), 24-bit BMP files in the data folder.
constexpr int kRadarTemplateCount = 3;
int RadarTemplateRadius(int templateNumber); // 0 for an unknown template

// (R x (value - 1) + 115) / 115: a value of 1 gives 1, each 115 points R more.
int RadarChartRadius(int value, int templateNumber);
// A new bitmap (reference count 1) of the template with the chart cut out;
// distances below 0 count as 0. Null for an unknown template, one that cannot
// be read, is not 24-bit or is smaller than 2R + 1 square.
CMemDIB* BuildRadarChartDIB(int left, int top, int right, int bottom, int templateNumber);
