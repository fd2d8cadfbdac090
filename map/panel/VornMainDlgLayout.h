// Where the main panel's pieces stand on the 1,024 x 768 screen and which
// pictures they show. The frame pictures, the season picture, the force
// info, the sliding object panel, the log and mission areas, the overview
// map and the small map have fixed places; the rest is placed here to fit
// the panel's artwork (the demo data draws its panel pictures to these
// places and sizes):
//
//   top band (0, 0) 624 x 64: season name and picture, year, month, period;
//       force info plate (275, 11) 340 x 48 with the ruler and three values,
//       covered in the execution layout by the period plate (285, 19) with
//       the gauge;
//   right frame (624, 0) 400 x 200: the overview map, and the column of the
//       main, list, help, pause and border buttons at x 966;
//   object panel (836, 167) 188 x 569 (slides 198 to the right to close):
//       page buttons, list head and 13 rows with the scroll track at x 1004,
//       ranking buttons, end-turn button;
//   log area (13, 564) 392 x 172 with ten lines of 376 x 16 from y 572;
//   mission area (738, 610) 276 x 126 with five lines of 244 x 16;
//   prompt plate (16, 72) 600 x 36; info box (824, 738) 200 x 30;
//   ranking (24, 60) 808 x 676: the small map at (40, 71), the title and
//       four columns below it.
#pragma once

#include "framework/draw/DIB.h"
#include "platform/win32/Types.h"

namespace mainpanel {

// --- pictures
constexpr PictureId kFrameLeftPicture = 6063;
constexpr PictureId kFrameRightPicture = 6057;
constexpr PictureId kPromptPicture = 6058;
constexpr PictureId kObjectPanelPicture = 6059;
constexpr PictureId kPlainListPicture = 6060;
constexpr PictureId kFirstSeasonPicture = 6039; // 6039..6042, seasons 0..3
constexpr PictureId kExecutionPicture = 6064;
constexpr PictureId kGaugePicture = 6065;
constexpr PictureId kForceInfoPicture = 6069;
constexpr PictureId kLogAreaPicture = 6034;
constexpr PictureId kLogLinePicture = 6035;
constexpr PictureId kMissionAreaPicture = 6036;
constexpr PictureId kMissionLinePicture = 6037;
constexpr PictureId kDaysBarPicture = 6038;
constexpr PictureId kDaysFramePicture = 390;
constexpr PictureId kCursorMarkerPicture = 6070;
constexpr PictureId kPointMarkerPicture = 6071;
constexpr PictureId kInfoFramePicture = 6072;
constexpr PictureId kScrollUpPicture = 6051;
constexpr PictureId kScrollDownPicture = 6052;
constexpr PictureId kRankingPicture = 1156;
constexpr PictureId kRankingTitlePicture = 1160;
constexpr PictureId kFirstRankingFlag = 1050; // + the force colour
constexpr PictureId kTipSeparatorPicture = 425;
constexpr PictureId kMerchantBadge = 1245;
constexpr PictureId kTrainingBadge = 1244;
constexpr PictureId kWardBadge = 1243;

// --- fixed places (picture, x, y, layer, group)
constexpr POINT kFrameLeftAt {0, 0};
constexpr POINT kFrameRightAt {624, 0};
constexpr POINT kObjectPanelAt {836, 167};
constexpr LONG kObjectPanelTravel = 198;
constexpr POINT kSeasonAt {26, 31};
constexpr POINT kExecutionAt {285, 19};
constexpr POINT kLogAreaAt {13, 564};
constexpr LONG kLogTravel = 214;
constexpr POINT kMissionAreaAt {738, 610};
constexpr POINT kForceInfoAt {275, 11};
constexpr POINT kInfoFrameAt {824, 738};
constexpr POINT kExplanationAt {0, 736};

// --- the force info's resource line: captions and values on one row 19
// below the force panel's origin, each value 40 right of its caption
constexpr POINT kForcePanelOrigin {-34, -5};
constexpr LONG kResourceLineY = 19;
constexpr LONG kResourceCaptionX[3] = {385, 465, 569}; // 信望, 資金, 兵糧
constexpr LONG kResourceValueX[3] = {425, 505, 609};
constexpr SIZE kResourceCaptionSize {40, 20};
constexpr SIZE kResourceValueSize[3] = {{40, 20}, {64, 20}, {40, 20}};
// The ruler's name stands before the line.
constexpr POINT kRulerAt {283, 16};
constexpr SIZE kRulerSize {64, 20};

// --- the artwork's places
constexpr POINT kGaugeAt {301, 29};
constexpr POINT kPromptAt {16, 72};
constexpr POINT kPromptTextOffset {16, 10};
constexpr SIZE kPromptTextSize {568, 16};
// The log's first line lies this far below the log area's picture.
constexpr LONG kLogLineOffset = 8;
constexpr LONG kLogLineX = 21;
constexpr SIZE kLogLineSize {376, 16};
constexpr LONG kLogLineStep = 16;
constexpr LONG kMissionLineX = 754;
constexpr LONG kFirstMissionLineY = 620;
constexpr LONG kMissionLineStep = 22;
constexpr SIZE kMissionLineSize {244, 16};
// The list on the object panel.
constexpr POINT kListHeadAt {842, 226};
constexpr POINT kFirstListRowAt {842, 246};
constexpr SIZE kListRowSize {156, 18};
constexpr LONG kListRowStep = 19;
constexpr RECT kListArea {842, 226, 1016, 498};
constexpr LONG kTrackX = 1004;
constexpr LONG kTrackTop = 246;
constexpr POINT kScrollUpAt {1002, 230};
constexpr POINT kScrollDownAt {1002, 498};
constexpr SIZE kScrollButtonSize {16, 16};
constexpr POINT kPlainListAt {1000, 230};
// The ranking: its background, the title plate and the four columns.
constexpr POINT kRankingAt {24, 60};
constexpr POINT kRankingTitleAt {40, 480};
constexpr SIZE kRankingTitleSize {240, 32};
constexpr LONG kRankingColumnTitleY = 512;
constexpr LONG kFirstRankingColumnX = 40;
constexpr LONG kRankingColumnStep = 200;
constexpr LONG kRankingRowsY = 532;
constexpr LONG kRankingRowStep = 28;
constexpr LONG kRankingOwnRowOffset = 92;

} // namespace mainpanel
