/*
 * Limited arithmetic on the amounts a supply carries, and their loading from a force's treasury.
 * Results stay within the caps and never wrap.
 */
#include "game/turn/SupplyAmounts.h"

#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/ForceData.h"

void CSupplyAmounts::SetSum(const CSupplyAmounts& a, const CSupplyAmounts& b)
{
    // Add passes this object as a, which works because each field is read before it is written.
    // Funds of 900,000 plus 200,000 give 1,000,000.
    m_funds = limadd(a.m_funds, b.m_funds, kSupplyCap);
    m_provisions = limadd(a.m_provisions, b.m_provisions, kSupplyCap);
    m_troops = limadd(a.m_troops, b.m_troops, kTroopCap);
}

void CSupplyAmounts::SetDifference(const CSupplyAmounts& a, const CSupplyAmounts& b)
{
    m_funds = limsub(a.m_funds, b.m_funds);
    m_provisions = limsub(a.m_provisions, b.m_provisions);
    m_troops = limsub(a.m_troops, b.m_troops);
}

bool CSupplyAmounts::IsEmpty() const
{
    return m_funds <= 0 && m_provisions <= 0 && m_troops <= 0 && !IsGameObjectValid(m_item);
}

void CSupplyAmounts::SetFromStock(CGameData* place)
{
    SetFromForce(GetTreasuryOf(place));
}

void CSupplyAmounts::SetFromForce(CForceData* force)
{
    // An invalid force leaves the old amounts standing; they are not cleared.
    if (!IsGameObjectValid(force))
        return;
    m_funds = force->GetFunds();
    m_provisions = force->GetProvisions();
}
