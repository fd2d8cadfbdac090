/*
 * Turns a decided battle into the parameter block that the zoom-in scene reads. Both game records
 * are first reduced to a plain side description and the tactic code to a tactic kind; figures,
 * flags and titles are then worked out from these. The mapping functions at the top hold no state,
 * while the fill function reads the live world records and so has to run while they still show the
 * battle's squares and formations. Squares, figures, emblems and force names are written only
 * where their source exists, which is why the block must arrive with its defaults.
 */
#include "map/anime/ZoomInParams.h"

#include "map/anime/AnimeData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

ZoomInTacticKind TacticCodeToZoomInKind(int code)
{
    if (code >= 0 && code <= 11)
        return static_cast<ZoomInTacticKind>(code);
    // Subtracting 19 closes the gap in the codes: 31 becomes 12 and 34 becomes 15. Codes 12 to 30
    // must not pass as kinds, so they end in the no-kind result.
    if (code >= 31 && code <= 34)
        return static_cast<ZoomInTacticKind>(code - 19);
    return kZoomInNoKind;
}

int BuildingKindToFortClass(int facilityType)
{
    switch (facilityType) {
    case 1:
    case 3:
        return 0;
    case 0:
    case 2:
    case 6:
        return 1;
    case 4:
    case 5:
        return 2;
    // Has to stay negative, because the figure choice takes any class from 0 up as standing in a
    // fort.
    default:
        return -1;
    }
}

// The tests run by precedence: a fort beats water, water beats the tactic, and only an attacker on
// open land is judged by tactic kind.
int ZoomInFigureKind(
    ZoomInTacticKind kind, int equipment, int stateTitle, BOOL topRank, int facilityType, BOOL attacker, BOOL onWater)
{
    if (BuildingKindToFortClass(facilityType) >= 0)
        return attacker ? (kind == 11 ? 12 : 10) : 18;
    // The defender's water figure is the attacker's plus 6, for example 14 and 20 for equipment
    // 21.
    if (onWater) {
        switch (equipment) {
        case 21:
        case 26:
            return attacker ? 14 : 20;
        case 22:
            return attacker ? 15 : 21;
        case 23:
            return attacker ? 16 : 22;
        default:
            return attacker ? 13 : 19;
        }
    }
    if (!attacker)
        return 17;
    if (kind >= 0 && kind <= 2) {
        if (topRank)
            return 6;
        // The state title counts only without the top rank; an attacker without a force passes -1
        // and gets figure 2.
        return stateTitle == 4 ? 5 : stateTitle == 7 ? 3 : stateTitle == 8 ? 4 : 2;
    }
    if (kind >= 3 && kind <= 5)
        return stateTitle == 6 ? 8 : 7;
    if (kind >= 6 && kind <= 8)
        return 9;
    if (kind == 9 || kind == 10)
        return 11;
    if (kind == 11)
        return 12;
    if (kind >= 12 && kind <= 15)
        return 2;
    return -1;
}

namespace {

// One side of the battle as the block describes it.
struct ZoomInSide {
    CMapObjectData* object = nullptr;
    CUnitData* unit = nullptr; // the object's unit: a facility's garrison
    bool stationed = false;
    int facilityType = -1;
    int formation = -1;
    BOOL onWater = FALSE;
    CForceData* force = nullptr;
};

// Fills the side in steps and stops at the first missing record, leaving the later fields at their
// defaults. The force is read before the unit is tested, so a side without a unit still has its
// colour and force name.
ZoomInSide DescribeSide(CGameData* record)
{
    ZoomInSide side;
    side.object = DowncastGameObject<CMapObjectData>(record);
    if (!side.object)
        return side;
    side.unit = DynamicDowncast<CUnitData>(side.object->GetUnit());
    CForceData* force = side.object->GetForce();
    // An invalid force is stored as null, so later code needs just a null test.
    side.force = IsGameObjectValid(force) ? force : nullptr;
    if (!side.unit)
        return side;
    side.stationed = side.unit->IsGarrison();
    // Stays -1 for a unit in the field, which the figure choice reads as open ground.
    if (side.stationed && side.unit->GetBase())
        side.facilityType = side.unit->GetBase()->GetFacilityType();
    side.onWater = side.unit->IsOnWaterSquare();
    // The formation the side fights in: on water its water formation, else
    // its land formation, else the one it is in now.
    side.formation = side.onWater ? side.unit->GetWaterFormationIndex() : side.unit->GetFormationIndex();
    if (side.formation < 0)
        side.formation = side.unit->GetEffectiveFormationIndex();
    return side;
}

// The array is taken by reference so that sizeof yields its 32 bytes and not the size of a
// pointer.
void CopyName(char (&field)[ZoomInParams::kNameSize], const CString& text)
{
    CopyFixedText(field, text, sizeof field);
}

// The side's own name: a stationed unit is named after the facility it
// stands at.
CString SideTitle(const ZoomInSide& side)
{
    if (!side.unit)
        return CString();
    if (side.stationed) {
        const CChiikiBuildingData* local = side.unit->GetLocalChiikiBuilding();
        return local ? local->GetNameWithKind() : CString();
    }
    return side.unit->GetName();
}

} // namespace

void FillZoomInParams(ZoomInParams& params, CGameData* attacker, CGameData* defender, int battle, int value1,
    int value2, BOOL flag1, BOOL flag2, BOOL flag3, BOOL flag4)
{
    const ZoomInSide a = DescribeSide(attacker);
    const ZoomInSide d = DescribeSide(defender);
    params.kind = TacticCodeToZoomInKind(battle);
    if (a.object)
        params.attackerSquare = GetSquareAtPoint(a.object->GetSquarePosition());
    if (d.object)
        params.defenderSquare = GetSquareAtPoint(d.object->GetSquarePosition());
    params.attackerBuilding = a.facilityType;
    params.defenderBuilding = d.facilityType;
    if (a.unit)
        params.attackerFigure = ZoomInFigureKind(params.kind, a.formation, a.force ? a.force->GetStateTitleIndex() : -1,
            a.force && a.force->IsKanshakuIndex(0), a.facilityType, TRUE, a.onWater);
    // The defender passes no state title or rank, since the figure choice returns before reading
    // them for a side that does not attack.
    if (d.unit)
        params.defenderFigure = ZoomInFigureKind(params.kind, d.formation, -1, FALSE, d.facilityType, FALSE, d.onWater);
    params.damage = value1;
    params.troopsLost = value2;
    if (a.unit) {
        int count = a.stationed ? 1 : a.unit->GetMemberCount();
        // More members than emblem places fall back to a single flag, not to five: 5 members show
        // 5 flags, 6 members show 1.
        if (count > ZoomInParams::kEmblemCount)
            count = 1;
        params.flagCount = count;
        if (a.stationed) {
            const CPersonData* leader = a.unit->GetLeader();
            params.emblems[0] = leader ? leader->GetSurnameGroup() : -1;
        } else {
            int i = 0;
            CPersonList& members = a.unit->GetMemberList();
            // Stops at the end of the list or at the count, whichever comes first; places not
            // reached keep -1.
            for (CGameDataList::Position pos = members.GetHeadPosition(); pos && i < count; ++i) {
                const auto* person = DynamicDowncast<CPersonData>(CGameDataList::GetNext(pos));
                params.emblems[i] = person ? person->GetSurnameGroup() : -1;
            }
        }
    }
    // Colour 50 stands for a side without a valid force, as in the map display records.
    params.flagKind = a.force ? a.force->GetColor() : 50;
    if (a.force)
        CopyName(params.attackerName, a.force->GetName());
    if (d.force)
        CopyName(params.defenderName, d.force->GetName());
    CopyName(params.attackerTitle, SideTitle(a));
    CopyName(params.defenderTitle, SideTitle(d));
    params.flags = (flag1 ? kZoomInContact : 0) | (flag2 ? kZoomInStruckDown : 0) | (flag3 ? kZoomInOverlay : 0)
        | (flag4 ? kZoomInSpecialOverlay : 0);
}
