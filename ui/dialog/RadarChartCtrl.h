// The radar chart of an officer's four abilities as a control: the chart
// picture cut from its template is the control's own bitmap, its black
// outside transparent.
#pragma once

#include "framework/draw/Sprite.h"

class CPersonData;

class CRadarChartCtrl : public CSprite {
    DECLARE_DYNAMIC(CRadarChartCtrl)
public:
    // The 24-bit black of the template is transparent.
    static constexpr DWORD kChartKey = 0x80000000u;

    CRadarChartCtrl() = default;

    // Axes: leadership up, politics right, intelligence down, war left. A
    // chart that cannot be built leaves the old picture. Answers 1.
    int SetValues(int war, int leadership, int intelligence, int politics, int templateNumber);
    // The person's current abilities.
    int SetFromPerson(const CPersonData* person, int templateNumber);
};
