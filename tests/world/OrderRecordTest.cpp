/*
 * Checks what an order record says about its target: the name and position it shows, the units it
 * is valid for and the forces it concerns. A record holds ids, not pointers, and looks the objects
 * up when asked, so a test can change an owner or a flag and ask the same record again. The
 * fixture sets up a main force with a corps, an enemy force, an enemy fort, a city of the main
 * force and one field unit on either side. Several tests change these as they go, so their
 * expectations hold only in the order written.
 */
#include "world/records/OrderRecord.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "tests/support/MapRecordFixtures.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

namespace {
// Turns an existing slot of the unit table into a full unit on the field; a second call with the
// same index would rewrite the first unit. UnitTargets clears the field flag again to show that
// orders against the unit depend on it.
CUnitData* FieldUnit(int index, CForceData* corps, int x, int y)
{
    CUnitData* unit = GetUnitByIndex(index);
    unit->SetState(CUnitData::kStateNormal);
    unit->SetCorps(corps);
    unit->MoveToSquareXY(x, y);
    unit->SetTroops(1000, CUnitData::kMaxTroops);
    unit->SetFlags(TRUE, CUnitData::kFlagOnField);
    return unit;
}
} // namespace

class OrderRecordTest : public MapRecordTest {
protected:
    void SetUp() override
    {
        MapRecordTest::SetUp();
        own = MakeForce(1);
        // The test unit belongs to this corps while the city belongs to the main force itself, so
        // ownership checks pass only if they compare main forces.
        ownCorps = MakeForce(2, own);
        enemy = MakeForce(3);
        // A fort's name text is at 166 plus twice its name id, a city's at 721 plus twice its id:
        // the fort's id 1 reads 168 and the city's id 3 reads 727. The texts must be in place
        // before UpdateName runs.
        m_texts.Set(166 + 2 * 1, "甲");
        m_texts.Set(166 + 2 * 2, "乙");
        m_texts.Set(721 + 2 * 3, "丙");
        fort = GetBuildingByIndex(1);
        fort->SetStateWord(100);
        fort->MoveToSquareXY(4, 4);
        fort->SetFixedBuilding(GetFixedBuildingByIndex(7));
        fort->SetNameId(1);
        fort->UpdateName();
        fort->SetCorps(enemy);
        city = GetCityByIndex(0);
        city->SetNameId(3);
        city->UpdateName();
        city->MoveToSquareXY(10, 10);
        city->SetCorps(own);
        // Positions are given in squares, while orders answer in map units at the square's centre,
        // five times the square plus 2. The target at 12,6 is therefore expected at 62,32.
        unit = FieldUnit(0, ownCorps, 2, 2);
        target = FieldUnit(1, enemy, 12, 6);
    }

    CForceData* own = nullptr;
    CForceData* ownCorps = nullptr;
    CForceData* enemy = nullptr;
    CBuildingData* fort = nullptr;
    CCityData* city = nullptr;
    CUnitData* unit = nullptr;
    CUnitData* target = nullptr;
};

TEST_F(OrderRecordTest, FreshRecord)
{
    COrderRecord record;
    EXPECT_EQ(record.GetObjectId(), 0xFFFFFFFFu);
    EXPECT_EQ(record.GetSecondId(), 0xFFFFFFFFu);
    EXPECT_EQ(record.GetCode(), -1);
    EXPECT_EQ(record.GetRoll(), -1);
    EXPECT_EQ(record.GetValue(), 0);
    CString text;
    record.GetTargetName(text);
    EXPECT_EQ(text, "－－－－－");
    record.GetSecondName(text);
    EXPECT_EQ(text, "－－－－");
    // A plain record sets no conditions, so it is valid even without a unit.
    EXPECT_TRUE(record.IsValidFor(unit));
    EXPECT_TRUE(record.IsValidFor(nullptr));
    EXPECT_FALSE(record.Concerns(own));
    // Starts away from zero, so the 0 expected below proves that the call wrote the point.
    POINT p {7, 7};
    record.GetTargetPos(p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(record.GetTargetSquareData(), GetSquareAtXY(0, 0));
}

TEST_F(OrderRecordTest, ValueAndSupplyWords)
{
    COrderRecord record;
    record.AddValue(65000);
    // 65000 and 1000 make 66000, which stops at the 16-bit limit instead of wrapping round to 464.
    record.AddValue(1000);
    EXPECT_EQ(record.GetValue(), 65535);

    CZouteiOrderRecord gift(enemy, 10);
    CString text;
    gift.SetSuppliedFunds(500);
    EXPECT_EQ(gift.GetSupplyKind(), kSupplyFunds);
    gift.GetTargetName(text);
    EXPECT_EQ(text, "資金500");
    // Kind and amount share the second id, so setting provisions replaces the funds set before.
    gift.SetSuppliedProvisions(12000);
    gift.GetTargetName(text);
    EXPECT_EQ(text, "兵糧12000");
    EXPECT_EQ(gift.GetSupplyAmount(), 12000);
    gift.SetSecondId(kRescueSupplyWord);
    gift.GetTargetName(text);
    EXPECT_EQ(text, "");
    // The upper part of the word marks an item and the lower part is its index, 73 here. The cases
    // below break one condition at a time: the item's state, the marker, then the index.
    gift.SetSecondId(0x700000u | 73);
    EXPECT_EQ(gift.GetSupplyKind(), kSupplyItem);
    EXPECT_EQ(gift.GetSupplyAmount(), 1);
    CItemData* item = GetItemByIndex(73);
    item->Clear();
    item->SetIndex(73);
    item->SetState(CItemData::kStateDormant);
    EXPECT_EQ(gift.GetSuppliedItem(), nullptr) << "an unusable item";
    item->SetState(CItemData::kStateAtPlace);
    EXPECT_EQ(gift.GetSuppliedItem(), item);
    gift.SetSecondId(0x800000u | 73);
    EXPECT_EQ(gift.GetSuppliedItem(), nullptr) << "not an item word";
    gift.SetSecondId(0x700000u | 500);
    EXPECT_EQ(gift.GetSuppliedItem(), nullptr) << "no item of that index";
    // A refused item leaves the word from the step before, which is why 500 is still expected.
    gift.SetSuppliedItem(nullptr);
    EXPECT_EQ(gift.GetSecondId(), 0x700000u | 500) << "an invalid item changes nothing";

    CKyuuenOrderRecord rescue(target, 5);
    EXPECT_EQ(rescue.GetSecondId(), 0x6600BB8u);
    EXPECT_EQ(rescue.GetRoll(), 5);
}

TEST_F(OrderRecordTest, RecordsReadBackInTheClassOfTheirCode)
{
    // The type is held by reference because type_info objects cannot be copied.
    struct Case {
        int code;
        const std::type_info& type;
    } cases[] = {
        {21, typeid(CYobiyoseOrderRecord)},
        {22, typeid(CIdouOrderRecord)},
        {23, typeid(CTansakuOrderRecord)},
        {28, typeid(CKyuuenOrderRecord)},
        {33, typeid(CZouteiOrderRecord)},
        {38, typeid(CKougekiOrderRecord)},
        {39, typeid(CShingunOrderRecord)},
        {40, typeid(CShuuiOrderRecord)},
        {50, typeid(CShuuiOrderRecord)},
        {51, typeid(CYusouOrderRecord)},
        {52, typeid(CTettaiOrderRecord)},
        {-1, typeid(COrderRecord)},
        {20, typeid(COrderRecord)},
        {53, typeid(COrderRecord)},
    };
    for (const Case& c : cases) {
        // Stored as the plain class with a different value in each field, so a field lost or
        // swapped while the typed record is made shows up. Codes 20 and 53 lie just outside the
        // typed range and give the plain class.
        COrderRecord stored(c.code, 0x50003, 0x40002, 17);
        stored.SetValue(99);
        std::unique_ptr<COrderRecord> typed = MakeOrderRecordOfCode(stored);
        // Applied to a reference to a polymorphic class, typeid gives the class of the object
        // itself and not of the pointer.
        const COrderRecord& ref = *typed;
        EXPECT_EQ(typeid(ref), c.type) << c.code;
        EXPECT_EQ(typed->GetCode(), c.code);
        EXPECT_EQ(typed->GetObjectId(), 0x50003u);
        EXPECT_EQ(typed->GetSecondId(), 0x40002u);
        EXPECT_EQ(typed->GetRoll(), 17);
        EXPECT_EQ(typed->GetValue(), 99);
    }
}

TEST_F(OrderRecordTest, FacilityOrders)
{
    CIdouOrderRecord move(city);
    POINT p;
    move.GetTargetPos(p);
    EXPECT_EQ(p.x, 52);
    EXPECT_EQ(p.y, 52);
    move.GetTargetSquare(p);
    EXPECT_EQ(p.x, 10);
    CString text;
    move.GetTargetName(text);
    EXPECT_EQ(text, "丙");
    move.GetSecondName(text);
    EXPECT_EQ(text, "－－－－");
    EXPECT_TRUE(move.IsValidFor(unit)) << "a corps' unit moves into its main force's city";
    EXPECT_TRUE(move.Concerns(ownCorps));
    EXPECT_FALSE(move.Concerns(enemy));
    // A move has an aim and no goal; the retreat below and the advance in AttackOrders answer
    // GetGoalId instead.
    EXPECT_EQ(move.GetAimId(), city->GetIdWord());
    EXPECT_EQ(move.GetGoalId(), 0xFFFFFFFFu);

    CIdouOrderRecord intoEnemy(fort);
    EXPECT_FALSE(intoEnemy.IsValidFor(unit));
    intoEnemy.GetTargetName(text);
    EXPECT_EQ(text, "甲砦");

    CYakiuchiOrderRecord burn(fort, 40);
    EXPECT_TRUE(burn.IsValidFor(unit));
    EXPECT_FALSE(burn.IsValidFor(target));
    CDasshuOrderRecord seize(fort, 40);
    EXPECT_TRUE(seize.IsValidFor(unit));
    // The fort stays without an owner until the enemy gets it back near the end; the search order
    // further down is valid because of this.
    fort->SetCorps(nullptr);
    EXPECT_FALSE(seize.IsValidFor(unit)) << "an unowned facility cannot be seized";

    CTettaiOrderRecord back(GetBuildingByIndex(199));
    EXPECT_FALSE(back.IsValidFor(unit)) << "a vacant slot";
    back.GetTargetPos(p);
    // The goal id is handed out even for a vacant slot; whether the order can be carried out is
    // for IsValidFor to say.
    EXPECT_EQ(back.GetGoalId(), back.GetObjectId());

    // Ids of another kind name nothing.
    CIdouOrderRecord wrong(unit);
    wrong.GetTargetPos(p);
    EXPECT_EQ(p.x, 0);
    wrong.GetTargetName(text);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(wrong.IsValidFor(unit));

    CTansakuOrderRecord search(fort, 3);
    // A search order names its facility as the second name, without the word for its kind: 甲,
    // where the move order gave 甲砦.
    search.GetSecondName(text);
    EXPECT_EQ(text, "甲");
    search.GetTargetName(text);
    EXPECT_EQ(text, "－－－－－");
    EXPECT_TRUE(search.IsValidFor(unit)) << "no force";
    fort->SetCorps(enemy);
    EXPECT_FALSE(search.IsValidFor(unit));
    EXPECT_FALSE(search.Concerns(enemy));
}

TEST_F(OrderRecordTest, UnitTargets)
{
    CGihouOrderRecord report(target, 12);
    POINT p;
    report.GetTargetPos(p);
    EXPECT_EQ(p.x, 62);
    EXPECT_EQ(p.y, 32);
    EXPECT_TRUE(report.IsValidFor(unit));
    EXPECT_TRUE(report.Concerns(enemy));
    CGekireiOrderRecord cheer(target, 12);
    // The same target is right for a report and wrong for cheering: the two orders ask for
    // opposite sides.
    EXPECT_FALSE(cheer.IsValidFor(unit)) << "cheering needs an own unit";
    EXPECT_TRUE(cheer.IsValidFor(target));
    target->SetFlags(FALSE, CUnitData::kFlagOnField);
    EXPECT_FALSE(report.IsValidFor(unit)) << "only units on the field this turn";
}

TEST_F(OrderRecordTest, AttackOrders)
{
    CKougekiOrderRecord attack(fort);
    EXPECT_TRUE(attack.IsValidFor(unit));
    EXPECT_TRUE(attack.Concerns(enemy));
    // An attack on a facility is fought against its garrison, a unit held inside the facility's
    // own record, hence the comparison of addresses.
    EXPECT_EQ(attack.GetTargetUnit(), &fort->GetGarrison());
    POINT p;
    attack.GetTargetPos(p);
    EXPECT_EQ(p.x, 22);
    fort->SetUnderConstruction(true);
    EXPECT_FALSE(attack.IsValidFor(unit)) << "a facility under construction";
    EXPECT_FALSE(attack.IsValidFor(target));
    fort->SetUnderConstruction(false);

    CKougekiOrderRecord ownCity(city);
    EXPECT_FALSE(ownCity.IsValidFor(unit));
    CBuildingData* palisade = GetBuildingByIndex(2);
    palisade->SetStateWord(10);
    // The owning city belongs to the unit's own main force, and the attack is still valid, unlike
    // the one on the city itself.
    palisade->SetOwningCity(city);
    palisade->SetFixedBuilding(GetFixedBuildingByIndex(10));
    CKougekiOrderRecord clear(palisade);
    EXPECT_TRUE(clear.IsValidFor(unit)) << "a city facility may be attacked by anyone";

    CString name;
    attack.GetTargetName(name);
    EXPECT_EQ(name, "甲砦");

    CKougekiOrderRecord onUnit(target);
    EXPECT_TRUE(onUnit.IsValidFor(unit));
    CString unitName;
    target->GetNameString(unitName);
    // Two empty names would compare equal and prove nothing, so the name must have text first.
    ASSERT_FALSE(unitName.IsEmpty());
    onUnit.GetTargetName(name);
    EXPECT_EQ(name, unitName) << "an attack on a unit names the unit";
    EXPECT_EQ(onUnit.GetTargetUnit(), target);
    onUnit.GetTargetPos(p);
    EXPECT_EQ(p.x, 62);
    // With a second id set, the position moves from the unit at 62 to the city at 52, though the
    // first id still names the unit.
    onUnit.SetSecondId(city->GetIdWord());
    onUnit.GetTargetPos(p);
    EXPECT_EQ(p.x, 52) << "the second id's object comes first";

    CShingunOrderRecord advance(city);
    EXPECT_TRUE(advance.IsValidFor(unit));
    advance.GetTargetPos(p);
    EXPECT_EQ(p.x, 52);
    EXPECT_EQ(advance.GetAimId(), 0xFFFFFFFFu);
    EXPECT_EQ(advance.GetGoalId(), city->GetIdWord());
}

TEST_F(OrderRecordTest, FieldWorksAndTransport)
{
    CSquareData* square = GetSquareAtXY(6, 3);
    CShuuiOrderRecord works(42, square);
    POINT p {-5, -5};
    works.GetTargetSquare(p);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 3);
    works.GetTargetPos(p);
    // Square 6,3 has its centre at 6 * 5 + 2 = 32 and 3 * 5 + 2 = 17.
    EXPECT_EQ(p.x, 32);
    EXPECT_EQ(p.y, 17);
    EXPECT_EQ(works.GetTargetSquareData(), square);
    EXPECT_FALSE(works.Concerns(own));
    works.SetSecondId(city->GetIdWord());
    works.GetTargetSquare(p);
    EXPECT_EQ(p.x, 10) << "a named facility gives its own square";
    EXPECT_EQ(p.y, 10);

    CShuuiOrderRecord nowhere(40, nullptr);
    // The point is filled with -5 so that an untouched point can be told from one set to square
    // 0,0.
    p = POINT {-5, -5};
    nowhere.GetTargetSquare(p);
    EXPECT_EQ(p.x, -5) << "an id that is neither leaves the point";
    EXPECT_EQ(nowhere.GetTargetSquareData(), nullptr);
    EXPECT_FALSE(nowhere.IsValidFor(nullptr)) << "no square, no site to build on";

    CYusouOrderRecord transport(fort);
    CString text;
    transport.GetTargetName(text);
    EXPECT_EQ(text, "甲砦");
    // Once the second id names the city, both the name and the forces concerned follow the city
    // and no longer the fort.
    transport.SetSecondId(city->GetIdWord());
    transport.GetTargetName(text);
    EXPECT_EQ(text, "丙");
    EXPECT_TRUE(transport.Concerns(own));
    EXPECT_FALSE(transport.Concerns(enemy));
}

TEST_F(OrderRecordTest, ForceOrders)
{
    CForceData* third = MakeForce(4);
    CRyuugenOrderRecord rumour(enemy, third, 20);
    EXPECT_TRUE(rumour.IsValidFor(unit));
    EXPECT_TRUE(rumour.Concerns(third));
    EXPECT_FALSE(rumour.Concerns(own));
    // The unit is in the corps, yet a rumour about its main force is refused, so main forces are
    // what is compared.
    CRyuugenOrderRecord selfRumour(enemy, own, 20);
    EXPECT_FALSE(selfRumour.IsValidFor(unit));

    CKankokuOrderRecord surrender(enemy, 1);
    EXPECT_TRUE(surrender.IsValidFor(unit));
    CKankokuOrderRecord toSelf(own, 1);
    EXPECT_FALSE(toSelf.IsValidFor(unit)) << "the unit's own main force";

    CYouseiOrderRecord request(enemy, city, 1);
    EXPECT_FALSE(request.IsValidFor(unit)) << "the city is already the unit's";
    // Here the force asked and the owner of the facility differ, so the request is valid and
    // concerns the owner too, though it is reached only through the fort.
    CYouseiOrderRecord request2(third, fort, 1);
    EXPECT_TRUE(request2.IsValidFor(unit));
    EXPECT_TRUE(request2.Concerns(enemy)) << "the facility is owned by the force";
    CYouseiOrderRecord request3(enemy, fort, 1);
    EXPECT_FALSE(request3.IsValidFor(unit)) << "the force already owns it";
}
