// What a gift, a request or a transport carries: funds, provisions, troops
// and one item (a record, not owned).
#pragma once

class CForceData;
class CGameData;

class CSupplyAmounts {
public:
    static constexpr int kTroopCap = 60000;

    void Clear() { Set(0, 0, 0, nullptr); }
    void Set(int funds, int provisions, int troops, CGameData* item)
    {
        m_funds = funds;
        m_provisions = provisions;
        m_troops = troops;
        m_item = item;
    }
    // Funds and provisions capped at 1,000,000, troops at 60,000; the item
    // stays.
    void SetSum(const CSupplyAmounts& a, const CSupplyAmounts& b);
    void Add(const CSupplyAmounts& other) { SetSum(*this, other); }
    // Each amount a - b, not below 0; the item stays.
    void SetDifference(const CSupplyAmounts& a, const CSupplyAmounts& b);
    void Subtract(const CSupplyAmounts& other) { SetDifference(*this, other); }
    // No amount above 0 and no valid item.
    bool IsEmpty() const;
    // Funds and provisions of the record (a force, or a city or facility
    // through its corps); troops and item stay.
    void SetFromStock(CGameData* place);
    void SetFromForce(CForceData* force);

    int GetFunds() const { return m_funds; }
    int GetProvisions() const { return m_provisions; }
    int GetTroops() const { return m_troops; }
    CGameData* GetItem() const { return m_item; }

private:
    int m_funds = 0;
    int m_provisions = 0;
    int m_troops = 0;
    CGameData* m_item = nullptr;
};
