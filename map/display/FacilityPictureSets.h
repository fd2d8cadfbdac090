// The pictures of a city or facility on the main map are put together from
// parts: one picture set per picture frame of a facility (91 frames: every
// fixed-building kind under construction and at each damage level, cities in
// three variants). A part names its picture and where it goes from the
// facility's lifted pixel position, with a depth offset. Beside each set:
// where the facility's flags stand and where its garrison figures stand.
//
// The demo data draws its facility sheets from these sets, so that every
// sheet a part names exists and fits where the part puts it.
#pragma once

#include "platform/win32/Types.h"

constexpr int kFacilityPictureSetCount = 91;
constexpr int kFixedBuildingKinds = 17;

struct FacilityPicturePart {
    int overlay; // drawn over the body with its palette's alpha; takes no highlight
    int sized; // the picture + the facility's size class (0..2)
    int base; // lies on the ground (depth 1)
    int picture;
    int x, y; // from the facility's lifted pixel position
    int depth; // added to the part's depth
};

struct FacilityPictureSet {
    const FacilityPicturePart* parts;
    int count;
    // The smallest and the largest depth offset of the parts (0 and 0 for a
    // set without parts).
    int minDepth;
    int maxDepth;
};

struct FacilityGarrisonFigure {
    int x, y;
    int depth; // added to the figure's depth
    int facing; // 0..7
};

// The set of a picture frame; null outside 0..90.
const FacilityPictureSet* GetFacilityPictureSet(int index);
// The flag points of a frame's set: count (x, y) offsets; 0 outside 0..90.
int GetFacilityFlagPoints(int index, const POINT** points);
// The garrison figures of a frame's set; 0 outside 0..90.
int GetFacilityGarrison(int index, const FacilityGarrisonFigure** figures);
// Where a facility's information picture goes, by fixed-building kind
// 0..16; (0, 0) outside.
POINT GetFacilityInfoOffset(int kind);
