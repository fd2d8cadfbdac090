// The editor's placements and looks that its two layouts do not fix by
// themselves, kept in one table so that the in-game and start-up layouts can
// be read side by side. Points are from the dialog's origin.
#pragma once

#include "framework/draw/Sprite.h"

namespace editlayout {

// In game the buttons follow the frame: 關閉 from the inner corner of the
// frame's bottom-right piece (so it stays clear of the explanation line at
// the screen's foot), × from the inner corner of its top-right piece. 取消
// stands a button and a gap left of 關閉, ？ left of ×.
constexpr POINT kCloseFromBottomRight {-128, -68};
constexpr POINT kCrossFromTopRight {-48, 4};
constexpr int kRestoreLeftOfClose = 128;
constexpr int kHelpLeftOfCross = 44;
// At start-up the background is the whole screen: fixed places. × and ？
// stand where every start-up screen has its system buttons, which show the
// same two pictures.
constexpr POINT kStartupClose {856, 672};
constexpr POINT kStartupCross {968, 8};
constexpr POINT kStartupHelp {920, 8};
// At start-up 關閉 and 取消 are picture plates of the start-up screens' look.
constexpr PictureId kStartupClosePicture = 3626;
constexpr PictureId kStartupRestorePicture = 1254;
constexpr SIZE kStartupButtonSize {104, 56};

// The looks of the parameter rows' labels and the editors' toggles (kind
// codes 49..59, one look each): the first of three parts of the in-game
// plate (left, middle, right), the start-up plate (56 x 28), the text
// colour in the normal state and the outline in the enabled states.
struct LabelLook {
    PictureId inGame;
    PictureId startup;
    int colour;
    int outline;
};
constexpr int kLabelLookCount = 11;
constexpr LabelLook kLabelLooks[kLabelLookCount] = {
    {1327, 1264, 7, 0}, // abilities
    {1330, 1265, 7, 12}, // character values
    {1333, 1266, 7, 21}, // proficiencies
    {1336, 1267, 7, 0}, // personality
    {1339, 1268, 7, 12}, // mastery
    {1342, 1269, 7, 21}, // learned tactics
    {1345, 1270, 7, 10}, // a city's or facility's values
    {1348, 1271, 7, 0}, // a city's people and garrison
    {1351, 1272, 7, 10}, // caps and the city's features
    {1354, 1273, 7, 0}, // the city's special tactics
    {1357, 1274, 7, 21}, // corps funds and provisions
};
// Text colours in the disabled states and after the press.
constexpr int kLabelDisabledColour = 15;
constexpr int kLabelPressedColour = 7;
constexpr int kStartupLabelWidth = 56;
// The look of each group of controls.
enum LabelGroup : int {
    kLookAbility = 0,
    kLookValue,
    kLookProficiency,
    kLookPersonality,
    kLookMastery,
    kLookTactic,
    kLookRecordValue,
    kLookPeople,
    kLookCap,
    kLookSpecial,
    kLookCorps,
};

// The person editor's face: the large face cut around its face point. Face
// and chart stand 152 pixels apart, as on the start-up officer sheet, whose
// face has this size; the whole 240 x 240 face, or even the 160 x 180
// portrait, would run under the chart.
constexpr SIZE kPersonFaceSize {96, 120};

// The person editor by layout (0 in game, 1 start-up): the name plate 1100
// (the full name with the courtesy name) above the face, the decorations
// 1365 (behind the abilities chart) and 1366 (the frame of the face), and
// the caption plates of the personality line and the tactic groups' column.
struct PersonLayout {
    RECT namePlate;
    POINT chartBackdrop; // 1365
    POINT faceFrame; // 1366
    POINT personalityCaption;
    POINT tacticsCaption;
};
constexpr PersonLayout kPersonLayouts[2] = {
    {{107, 126, 251, 150}, {211, 141}, {103, 155}, {437, 303}, {209, 331}},
    {{108, 105, 252, 129}, {212, 120}, {104, 134}, {440, 286}, {185, 304}},
};
constexpr PictureId kChartBackdrop = 1365;
constexpr PictureId kFaceFrame = 1366;
constexpr int kCaptionWidth = 60;
// The in-game person editor's three plates: the face, chart and values; the
// personality line; the tactic groups.
constexpr RECT kPersonPlates[3] = {{95, 108, 760, 292}, {95, 296, 760, 337}, {95, 341, 760, 653}};
// The city and facility editors lay the map picture on the first plate and
// their rows on the second; the corps editor its force on the first and its
// corps on the second.
constexpr RECT kCityPlates[2] = {{105, 112, 652, 400}, {105, 412, 736, 653}};
constexpr RECT kBuildingPlates[2] = {{105, 112, 652, 400}, {105, 412, 652, 505}};
constexpr RECT kCorpsPlates[2] = {{105, 112, 736, 262}, {105, 268, 736, 653}};

// The start-up background (1368) carries three panels, rims 1255-1262 open
// inside: the face and values, the personality and tactics, the name column.
constexpr RECT kStartupPanels[3] = {{92, 88, 764, 276}, {92, 280, 764, 636}, {776, 104, 904, 636}};

} // namespace editlayout
