/*
 * Keeps one shared copy of the linked tool's settings and tables. A settings record switches the
 * rules on, while a tables record only adds to what is held and mirrors its city maxima and
 * formation kinds into the settings. Deactivation switches the rules off and clears the marks of
 * what was held.
 */
#include "world/records/HardRules.h"

#include <cstring>

void CHardRules::TakeSettings(const gamelink::HardSettingsRecord& record)
{
    using namespace gamelink;
    // Copied first, because the assignment below overwrites arrays that a record without them must
    // leave standing.
    const HardSettingsRecord held = m_settings;
    m_settings = record;
    if (!(record.present & kCityMaximaPresent)) {
        std::memcpy(m_settings.citySoldiers, held.citySoldiers, sizeof m_settings.citySoldiers);
        std::memcpy(m_settings.cityOrder, held.cityOrder, sizeof m_settings.cityOrder);
    }
    if (!(record.present & kFormationKindsPresent))
        std::memcpy(m_settings.formationKinds, held.formationKinds, sizeof m_settings.formationKinds);
    m_settings.present = held.present | record.present;
    m_active = true;
}

void CHardRules::TakeTables(const gamelink::HardTablesRecord& record)
{
    using namespace gamelink;
    if (record.present & kCityTablePresent) {
        std::memcpy(m_tables.cities, record.cities, sizeof m_tables.cities);
        for (int c = 0; c < kHardCities; ++c) {
            m_settings.citySoldiers[c] = record.cities[c][1];
            m_settings.cityOrder[c] = record.cities[c][3];
        }
        m_settings.present |= kCityMaximaPresent;
    }
    if (record.present & kTacticTablePresent)
        std::memcpy(m_tables.tactics, record.tactics, sizeof m_tables.tactics);
    if (record.present & kFormationTablePresent) {
        std::memcpy(m_tables.formations, record.formations, sizeof m_tables.formations);
        // Only the low four bits become the kind: 0x25 gives 5.
        for (int f = 0; f < kHardFormations; ++f)
            m_settings.formationKinds[f] = record.formations[f].rangeAndSight & 0xF;
        m_settings.present |= kFormationKindsPresent;
    }
    m_tables.present |= record.present;
}

void CHardRules::Deactivate()
{
    m_active = false;
    // The old arrays stay in place, but without their bits Holds denies them even after the next
    // TakeSettings, until a record brings them again.
    m_settings.present = 0;
    m_tables = gamelink::HardTablesRecord {};
}

CHardRules& GetHardRules()
{
    static CHardRules rules;
    return rules;
}
