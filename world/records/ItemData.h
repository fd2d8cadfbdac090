// The items of the world: 100 from the scenario and 20 user items whose
// texts come from the registered-item file. An item is out of play, lies at
// a city or facility, or is held by a person.
#pragma once

#include "world/records/GameData.h"

class ByteCursor;
class CChiikiBuildingData;
class CHeihouData;
class CPersonData;

constexpr int kItemScenarioFormSize = 22;
constexpr int kItemSaveFormSize = 10;
constexpr int kUserItemBlockSize = 118;
constexpr int kRegisteredItemSize = 126;

class CItemData : public CGameData {
    DECLARE_DYNAMIC(CItemData)
public:
    static constexpr int kNameSize = 13;
    static constexpr int kSecondTextSize = 16;

    enum State { kStateDormant = 0, kStateAtPlace = 1, kStateHeld = 2 };

    CItemData() = default;

    BOOL IsValid() const override;
    // An item not in play (state 0) holds no live record.
    BOOL IsDormant() const override { return m_state == kStateDormant; }
    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;

    // The scenario form (22 bytes); the names of items 0..99 are their messages.
    void ReadScenario(ByteCursor& cursor, int index);
    void WriteScenario(ByteCursor& cursor) const;
    // The save form (10 bytes). The holder's item list is not touched.
    void ReadSave(ByteCursor& cursor);
    void WriteSave(ByteCursor& cursor) const;
    // The user-item block of the save body (118 bytes): names and the user-item text.
    void ReadUserItemBlock(ByteCursor& cursor, int index);
    void WriteUserItemBlock(ByteCursor& cursor) const;
    // A record of the registered-item file (126 bytes), read into item index.
    void ReadRegistered(ByteCursor& cursor, int index);
    void WriteRegistered(ByteCursor& cursor) const;

    const char* GetName() const { return m_name; }
    const char* GetSecondText() const { return m_secondText; }
    void SetName(const char* name);
    void SetSecondText(const char* text);
    // Message 7641 + index for items 0..99, the user-item text for 100..119.
    CString GetDescriptionText() const;

    int GetValueA() const { return m_valueA; }
    int GetValueB() const { return m_valueB; }
    int GetValueC() const { return m_valueC; }
    void SetValues(int a, int b, int c)
    {
        m_valueA = a;
        m_valueB = b;
        m_valueC = c;
    }
    int GetItemKind() const { return m_kind; }
    void SetItemKind(int kind) { m_kind = kind; }
    const char* GetItemKindName() const;
    int GetWorth() const { return m_worth; }
    void SetWorth(int worth) { m_worth = worth; }
    int GetWorthInGold() const { return m_worth * 200; }
    int GetBonus() const { return m_bonus; }
    void SetBonus(int bonus) { m_bonus = bonus; }
    int GetGrantedHeihouIndex() const { return m_grantedHeihou; }
    void SetGrantedHeihouIndex(int index) { m_grantedHeihou = index >= 0 && index <= 40 ? index : -1; }
    CHeihouData* GetHeihou() const;
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }

    // The MapObjectId of the place it lies at (0..249), -1 none.
    int GetLocationId() const { return m_location; }
    void SetLocation(int mapObjectId) { m_location = mapObjectId >= 0 && mapObjectId < 250 ? mapObjectId : -1; }
    CChiikiBuildingData* GetLocation() const;

    CPersonData* GetHolder() const { return m_holder; }
    // The holder field only (the person's own item operations set it).
    void SetHolder(CPersonData* person) { m_holder = person; }
    bool IsHeldByActivePerson() const;

    // The ability the item improves: 0 leadership, 1 war, 2 intelligence,
    // 3 politics, -1 none; and its name.
    int GetItemClass() const;
    const char* GetItemClassName() const;
    // 0 safe retreat, 1 trust + 100, -1 none; and its text.
    int GetItemSpecial() const;
    const char* GetItemSpecialText() const;

    // Hands the item to person (null: the old holder lays it at his base).
    void GiveTo(CPersonData* person, BOOL recalc);
    void GiveToPerson(CPersonData* person);

private:
    void ReadHolderIndex(ByteCursor& cursor);
    DWORD HolderIndexWord() const;

    char m_name[kNameSize] = {};
    char m_secondText[kSecondTextSize] = {};
    int m_valueA = 0;
    int m_valueB = 0;
    int m_kind = 0;
    int m_valueC = 0;
    int m_worth = 0;
    int m_bonus = 0;
    int m_grantedHeihou = -1;
    int m_state = kStateDormant;
    int m_location = -1;
    CPersonData* m_holder = nullptr;
};
