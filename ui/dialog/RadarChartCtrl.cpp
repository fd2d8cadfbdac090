/*
 * Turns four abilities into radii, has the chart bitmap built from them and takes it as the
 * sprite's own picture; a person's abilities go the same way through SetValues.
 */
#include "ui/dialog/RadarChartCtrl.h"

#include "framework/draw/RadarChart.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(CRadarChartCtrl, CSprite)

int CRadarChartCtrl::SetValues(int war, int leadership, int intelligence, int politics, int templateNumber)
{
    // The builder takes politics before intelligence, the reverse of this method's own parameters.
    CMemDIB* chart
        = BuildRadarChartDIB(RadarChartRadius(war, templateNumber), RadarChartRadius(leadership, templateNumber),
            RadarChartRadius(politics, templateNumber), RadarChartRadius(intelligence, templateNumber), templateNumber);
    if (chart)
        SetMemDIB(chart);
    m_colourKey = kChartKey;
    return 1;
}

int CRadarChartCtrl::SetFromPerson(const CPersonData* person, int templateNumber)
{
    // Without a person the chart is drawn for four zeros, so the former person's chart does not
    // stay on show.
    if (!person)
        return SetValues(0, 0, 0, 0, templateNumber);
    return SetValues(person->GetAbility(kAbilityWar), person->GetAbility(kAbilityLeadership),
        person->GetAbility(kAbilityIntelligence), person->GetAbility(kAbilityPolitics), templateNumber);
}
