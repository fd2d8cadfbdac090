#include "world/records/HardRules.h"

#include <cstring>

void CHardRules::TakeSettings(const gamelink::HardSettingsRecord& record)
{
    m_settings = record;
    m_active = true;
}

void CHardRules::TakeTables(const gamelink::HardTablesRecord& record)
{
    using namespace gamelink;
    if (record.present & kCityTablePresent)
        std::memcpy(m_tables.cities, record.cities, sizeof m_tables.cities);
    if (record.present & kTacticTablePresent)
        std::memcpy(m_tables.tactics, record.tactics, sizeof m_tables.tactics);
    if (record.present & kFormationTablePresent)
        std::memcpy(m_tables.formations, record.formations, sizeof m_tables.formations);
    m_tables.present |= record.present;
}

void CHardRules::Deactivate()
{
    m_active = false;
    m_tables = gamelink::HardTablesRecord {};
}

CHardRules& GetHardRules()
{
    static CHardRules rules;
    return rules;
}
