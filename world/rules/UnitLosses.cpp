// Losses, destruction and changes of side of a unit, and a unit entering a
// garrison. A garrison hands each of these to its facility's own rule.
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/ItemData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/records/TrialStoryNotifications.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {
constexpr int kStoryStageKind = 9;
constexpr int kTutorialKind = 2;
constexpr int kTransportCode = 51;
constexpr WORD kPlaceChangedHands = 0x8;
// AfterSideChange clears these together on each way out for a unit on a field order, so no policy
// given by the former side carries over.
constexpr DWORD kSortiePolicies = CUnitData::kFlagAttackOnApproach | CUnitData::kFlagRetreatAllowed
    | CUnitData::kFlagPursuitAllowed | CUnitData::kFlagFieldOrderKind;
constexpr int kSearchSquares = 10;

// Null when the object is null or has no unit, so a missing attacker or victor can be passed
// straight in.
CUnitData* UnitOf(CMapObjectData* object)
{
    return object ? DynamicDowncast<CUnitData>(object->GetUnit()) : nullptr;
}

CCityData* CityOfFacility(CChiikiBuildingData* facility)
{
    if (!facility)
        return nullptr;
    if (CCityData* city = AsCity(facility))
        return city;
    return facility->GetOwningCity();
}

// Wounded added to a map object: a facility's garrison up to its limit, a
// unit up to the wounded cap. Answers whether they grew.
bool AddWoundedTo(CMapObjectData* object, int n)
{
    CUnitData* unit = UnitOf(object);
    if (!unit || n <= 0)
        return false;
    // The limits may swallow part or all of n, so growth is judged by comparing the count before
    // and after.
    const int before = unit->GetWounded();
    if (unit->IsGarrison() && unit->GetBase())
        unit->GetBase()->AddWounded(n);
    else
        unit->AddWounded(n, CUnitData::kMaxWounded);
    return unit->GetWounded() > before;
}

int TemperamentOf(const CPersonData* leader)
{
    return leader ? leader->GetPersonality() : 0;
}
} // namespace

// Applies a loss to a field unit; a garrison passes it to its facility. With report false the unit
// is not checked for destruction and the answer is 0, so the caller has to call CheckDestroyed
// itself.
int CUnitData::TakeDamage(int loss, CMapObjectData* attacker, int facilityArgument, bool report)
{
    if (IsGarrison())
        return m_base ? m_base->DamageFacility(loss, attacker, facilityArgument != 0) : 0;
    // Sets how much of the loss turns into wounded. With a divisor of 10, a loss of 1000 leaves
    // 500 wounded, or 800 in formation 7.
    const int rate = HasFormationIndex(7) ? 8 : 5;
    AddWounded(muldiv(loss, rate, HardWoundedDivisor(false, 10)), kMaxWounded);
    SubTroops(loss);
    return report ? CheckDestroyed(false, attacker, nullptr, report) : 0;
}

// Destroys the unit if it can no longer stand and settles what it leaves: troops, supplies,
// members, captives, guests and building works. Answers 1 when the unit is gone and 0 when it
// stays; for a garrison the facility's capture rule gives the answer. The record is disbanded near
// the end because the steps before it still read its square, base and members.
int CUnitData::CheckDestroyed(bool forced, CMapObjectData* victor, CPersonData* named, bool report)
{
    if (IsGarrison())
        return m_base ? m_base->CaptureFacility(UnitOf(victor), forced) : 0;
    // Unless forced, a unit with members survives if it has no field order, or if both its morale
    // and its troops are above 0. A unit without members never survives this test.
    if (!forced && HasMembers() && (!IsOnFieldOrder() || (m_morale > 0 && m_troops > 0)))
        return 0;
    if (!IsValid())
        return 0;
    CDestructionContext context(this, victor);
    IDisplayRequests& display = GetDisplayRequests();
    RemoveMapPictures();
    // Corps and force are kept in locals, since they are needed for the logs and the survival
    // check after the unit has left its corps.
    CForceData* corps = m_corps;
    CForceData* ownForce = GetForce();
    // The corps drops the unit from its list; the unit keeps naming it until
    // it is disbanded, so that its members are taken as of their corps.
    RemoveFromCorps();
    if (!named)
        named = GetLeader();
    const bool validVictor = IsGameObjectValid(victor);
    CForceData* victorForce = validVictor ? victor->GetForce() : nullptr;
    const bool own = IsGameObjectValid(corps) && corps->IsPlayerCorps();
    const bool shown = own || (validVictor && victor->IsPlayerCorps());
    const int kind = GetWorldHeader().scenarioKind;
    if (validVictor) {
        if (context.AllowsReport(1)) {
            display.QueueMapMessage(DisplayText(11105, {named}), named, this, 0, 0, 0);
            if (victor->IsPlayerForce())
                display.AddMapLog(DisplayText(10097, {ownForce, victor, named}), 1, m_square, victorForce);
            else if (own)
                display.AddMapLog(DisplayText(9993, {this}), 1, m_square, ownForce);
            else
                display.AddMapLog(DisplayText(9994, {ownForce, this}), 2, m_square, ownForce);
        }
        if (report && shown && kind != kStoryStageKind && kind != kTutorialKind) {
            // A copy is walked because a member who dies leaves m_members at once.
            CPersonList members;
            members.CopyFrom(m_members);
            for (CGameDataList::Position pos = members.GetHeadPosition(); pos;)
                if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
                    person->TryDieWithUnit();
        }
        if (corps) {
            if (CPersonData* leader = victor->GetLeader())
                leader->TryRaiseAbility(rnd(4), false);
            TransferOrderValueToPartner(this);
            SeizeSupplies(this, victor->GetCorps(), true, m_square);
            // Troops and wounded are pooled and split: with 600 and 200, the base gets 400 wounded
            // and the victor up to 400.
            const int half = (m_troops + m_wounded) / 2;
            if (m_base)
                m_base->AddWounded(half);
            // AddWoundedTo stands first in the condition because it does the adding; placed after
            // the report tests, it would be skipped whenever the log is suppressed.
            if (AddWoundedTo(victor, half) && (victor->IsPlayerForce() || own) && context.AllowsReport(1))
                display.AddMapLog(
                    DisplayText(victor->IsPlayerCorps() ? 9995 : 10087, {victor, this}), 1, m_square, victorForce);
        }
    } else {
        if (context.AllowsReport(1)) {
            if (m_morale > 0)
                display.AddMapLog(
                    own ? DisplayText(9993, {this}) : DisplayText(9994, {ownForce, this}), 1, m_square, ownForce);
            else
                display.AddMapLog(DisplayText(9983, {this}), 1, m_square, ownForce);
        }
        // Without a victor nobody takes a share. From 800 men a base gets 400 as wounded and the
        // local city's recruit pool the other 400; with no base the pool gets all 800.
        int rest = m_troops + m_wounded;
        if (IsGameObjectValid(m_base)) {
            rest /= 2;
            m_base->AddWounded(rest);
        }
        if (CCityData* city = CityOfFacility(GetLocalChiikiBuilding()))
            city->AddRecruitPool(rest);
    }
    BroadcastToOtherMapObjects(static_cast<int>(GetIdWord()), this, 1);
    // Members are scattered and captives released while the unit still has its square and corps,
    // both of which Disband comes after.
    ScatterMembers(victor, &context);
    ReleaseCaptives(victor, nullptr);
    if (validVictor) {
        if (CUnitData* unit = UnitOf(victor)) {
            unit->AddMorale(10);
            if (victor->IsPlayerCorps() && context.AllowsReport(2))
                display.AddMapLog(DisplayText(10031, {victor}), 1, unit->GetSquare(), victorForce);
        }
    }
    if (TestFlags(kFlagBuilding)) {
        CChiikiBuildingData* works = GetFacilityUnderConstruction();
        if (works) {
            if (shown && context.AllowsReport(2))
                display.AddMapLog(DisplayText(10032, {works}), 1, m_square, ownForce);
            // Works in progress cannot go on without their builder, so they are abandoned before
            // the building flag is cleared.
            works->AbandonConstruction();
        }
        m_flags &= ~kFlagBuilding;
    }
    DetachUnitFromTarget(this);
    // Persons staying with a field unit as free or hidden guests go to the
    // place it stands at, so that no one is lost with the unit.
    if (!m_free.IsEmpty() || !m_hidden.IsEmpty()) {
        CChiikiBuildingData* local = GetLocalChiikiBuilding();
        CUnitData* host = local ? &local->GetGarrison() : nullptr;
        // RemoveHead has already taken the guest out of the list, hence removeFirst is false in
        // BecomeFree. With no facility at hand, hidden guests become free as well.
        while (CPersonData* person = DowncastGameObject<CPersonData>(m_free.RemoveHead()))
            host ? host->AddFreePerson(person) : (void)person->BecomeFree(nullptr, false);
        while (CPersonData* person = DowncastGameObject<CPersonData>(m_hidden.RemoveHead()))
            host ? host->AddHiddenPerson(person) : (void)person->BecomeFree(nullptr, false);
    }
    Disband();
    // Runs after Disband so that the corps is judged without this unit; the victor's force is
    // passed along as the one who gains.
    if (IsGameObjectValid(corps))
        corps->CheckSurvival(false, victorForce, m_square);
    UpdateAllForceRulers();
    UpdateAllCommanders(true);
    RehomeStrayUnits();
    BroadcastToOtherMapObjects(-1, this, 0);
    return 1;
}

// Moves a unit or a garrison with its facility to another corps, or to none. Lists and ownership
// change first, then the unit is rehomed, and the consequences of a change of side follow only if
// the force differs, not merely the corps.
void CUnitData::TransferToCorps(CForceData* corps, bool removeFirst, CGameData* cause)
{
    // Read before any change, because the comparison with the new force decides most of what
    // follows.
    CForceData* oldCorps = m_corps;
    CForceData* oldForce = GetForce();
    CForceData* newForce = IsGameObjectValid(corps) ? corps->GetForce() : nullptr;
    if (IsGarrison()) {
        CChiikiBuildingData* facility = m_base;
        // Refused without any change: no facility, a vacant one, or one that is a city's own
        // facility.
        if (!facility || facility->IsVacant() || facility->IsCityFacility())
            return;
        CCityData* city = facility->GetFacilityType() == 0 ? AsCity(facility) : nullptr;
        if (city) {
            if (IsGameObjectValid(oldCorps) || removeFirst)
                city->RemoveFromCorps();
            if (corps)
                corps->AddCity(city);
            if (newForce != oldForce) {
                const int before = city->GetPopularSupport();
                const int pNew = newForce ? newForce->GetPrestige() : 0;
                const int pOld = IsGameObjectValid(oldForce) ? oldForce->GetPrestige() : 300;
                // Takes the lowest of three limits, then keeps it between 0 and the city's
                // maximum. With support 500, new prestige 600 and old 400, the limits are 800, 750
                // plus the random part, and 700, so support becomes 700. A city without a former
                // force counts as having had prestige 300.
                city->SetPopularSupport(minmax(min(before + 300, min(rnd(50) + pNew + 150, before + pNew - pOld)), 0,
                    city->GetMaxPopularSupport()));
                const int after = city->GetPopularSupport();
                if ((newForce && newForce->IsPlayerForce())
                    || (IsGameObjectValid(oldForce) && oldForce->IsPlayerForce())) {
                    // A message needs a prestige gap of at least 100 in the same direction as the
                    // change in support; smaller gaps pass silently.
                    if (after >= before && pNew - pOld > 99)
                        GetDisplayRequests().AddMapLog(DisplayText(10077, {newForce, city}), 1, city, newForce);
                    else if (after <= before && pOld - pNew > 99)
                        GetDisplayRequests().AddMapLog(DisplayText(10078, {newForce, city}), 1, city, newForce);
                }
            }
        }
        m_corps = corps;
        // Ownership of a facility shifts the border for both sides, so the caches of the old and
        // the new force are both dropped.
        InvalidateFrontierCaches(oldForce);
        InvalidateFrontierCaches(newForce);
    } else {
        if (removeFirst)
            RemoveFromCorps();
        if (IsGameObjectValid(corps))
            corps->AddUnit(this);
        else
            m_corps = nullptr;
    }
    Rehome();
    // Rehoming can leave the record without a valid unit, and nothing below may touch it then.
    if (!IsValid())
        return;
    if (newForce != oldForce) {
        // Agents do not change sides with their unit; the members are sent home instead.
        if (IsAgent()) {
            SendMembersHome(false);
            return;
        }
        DetachUnitFromTarget(this);
        AfterSideChange(cause);
        if (IsGarrison()) {
            RepositionAllUnits();
            InvalidateFrontierCaches(newForce);
            if (m_base->HoldsEmperor())
                GetGameProgress().SetMonthFlag(kPlaceChangedHands, TRUE);
            RefreshMapPictures();
        } else {
            RefreshMapPictures();
            // A field unit that has changed sides may not stay inside a facility it was standing
            // in.
            MoveOutOfLocalFacility();
        }
        return;
    }
    // Reached only when the corps changed within the same force: unfinished works then follow
    // their builder to the new corps.
    if (CChiikiBuildingData* works = GetFacilityUnderConstruction())
        works->SetCorps(corps);
}

// Decides what a unit does right after changing force. A garrison picks a new target, a unit
// without a field order does nothing, and a field unit either attacks the nearest enemy or goes
// back to its base.
void CUnitData::AfterSideChange(CGameData* cause)
{
    if (IsGarrison() || !IsOnFieldOrder()) {
        CChiikiBuildingData* facility = IsGarrison() ? m_base : nullptr;
        if (facility)
            facility->ChooseGarrisonTarget(cause ? cause->GetForce() : nullptr);
        return;
    }
    EndTimedState();
    IDisplayRequests& display = GetDisplayRequests();
    CPersonData* leader = GetLeader();
    CForceData* force = GetForce();
    // The bubble is queued for any unit, but the speech or log appears only when the unit now
    // belongs to the player's corps.
    auto tell = [&](const DisplayText& bubble, const DisplayText& speech, const DisplayText& log) {
        display.QueueMapMessage(bubble, leader, this, 0, 0, 0);
        if (IsPlayerCorps())
            display.ShowLogOrSpeech(speech, leader, log, 1, m_square, force, 5, 0, 0);
    };
    auto goHomeWeaker = [&]() {
        tell(DisplayText(11294, {leader, force, m_base}), DisplayText(7412, {leader, force, m_base}),
            DisplayText(10080, {leader}));
        OrderReturnToBase();
    };
    // Marked forces go home without a word, before any enemy is looked for.
    if (IsForceMarked()) {
        OrderReturnToBase();
        m_flags &= ~kSortiePolicies;
        return;
    }
    if (TestFlags(kFlagSentOutA | kFlagSentOutB)) {
        goHomeWeaker();
        m_flags &= ~kSortiePolicies;
        return;
    }
    CUnitList units;
    CollectNearEnemies(units, kSearchSquares, nullptr);
    CChiikiBuildingList facilities;
    CollectEnemyFacilities(facilities, kSearchSquares, nullptr);
    CMapObjectData* nearestUnit = DynamicDowncast<CMapObjectData>(units.GetHead());
    CMapObjectData* nearestFacility = DynamicDowncast<CMapObjectData>(facilities.GetHead());
    CMapObjectData* target = nearestUnit;
    // Compares the work values of the two list heads as distances. A facility wins only if
    // strictly nearer, so on a tie the unit is the target.
    if (nearestFacility && (!nearestUnit || nearestFacility->GetWorkValue() < nearestUnit->GetWorkValue()))
        target = nearestFacility;
    if (!target) {
        tell(DisplayText(11124, {leader, force, m_base}), DisplayText(11124, {leader, force, m_base}),
            DisplayText(10033, {leader}));
        OrderReturnToBase();
        m_flags &= ~kSortiePolicies;
        return;
    }
    // Own strength as a percentage of the target's: 1200 against 1000 gives 120. The lower bound
    // of 1 keeps a target without strength from causing a division by zero.
    const int r = muldiv(GetFightingPower(1), 100, max(1, target->GetFightingPower(1)));
    const int k = TemperamentOf(leader);
    // A higher personality value asks for more on both counts. At 0 the unit attacks with morale
    // above 30 and r above 95; at 2 it needs morale above 40 and r above 105.
    if (m_morale > 5 * k + 30 && r - 5 * k + 5 > 100) {
        SetOrderCode(38, TRUE);
        m_order.SetObjectId(target->GetIdWord());
        m_flags |= kFlagNewOrder;
        if (target->IsFacility()) {
            tell(DisplayText(11312, {leader, target}), DisplayText(11312, {leader, target}),
                DisplayText(10082, {leader, target}));
            // The executor mark stays only if the new force already has the same order against
            // this facility.
            if (!HasOrderAgainst(force, 38, target->GetIdWord()))
                m_flags &= ~kFlagExecutorMark;
        } else {
            CPersonData* other = target->GetLeader();
            tell(DisplayText(11303, {leader, other}), DisplayText(11303, {leader, other}),
                DisplayText(10081, {leader, other}));
        }
    } else
        goHomeWeaker();
    m_flags &= ~kSortiePolicies;
}

// Takes an arriving unit into this garrison and empties its record. Agents hand over what they
// carry and join; other units add troops, wounded and captives, and their members join or travel
// home. Answers 0, with nothing changed, if this is not a garrison that can take units or the
// arriving one is invalid or itself a garrison.
int CUnitData::EnterGarrison(CUnitData* arriving, bool report)
{
    CChiikiBuildingData* facility = m_base;
    if (!IsGarrison() || !facility || !facility->IsGarrisonFacility() || !IsGameObjectValid(arriving)
        || arriving->IsGarrison())
        return 0;
    IDisplayRequests& display = GetDisplayRequests();
    const bool tell = report && (IsPlayerCorps() || arriving->IsPlayerCorps());
    CForceData* force = GetForce();
    CPersonData* ruler = force ? force->GetRuler() : nullptr;
    auto notice = [&](const DisplayText& narration, const DisplayText& log) {
        if (tell)
            display.ShowLogOrNarration(narration, log, 1, facility, force, 170, 27);
    };
    // Corps and leader are read now, because the arriving record loses both before the end.
    CForceData* arrivingCorps = arriving->GetCorps();
    CPersonData* leader = arriving->GetLeader();
    if (arriving->GetOrderCode() == kTransportCode) {
        // Only as many as there is room for are announced: with a limit of 5000, 4200 present and
        // 1500 arriving, the message names 800 and a new total of 5000.
        const int fit = min(arriving->GetTroops(), limsub(facility->GetMaxTroops(), GetTroops()));
        const std::initializer_list<LONG> values = {fit, GetTroops() + fit};
        notice(DisplayText(7443, {leader, facility}).WithNumbers(values),
            DisplayText(10030, {leader, facility}).WithNumbers(values));
    } else if (!arriving->IsAgent() && arriving->IsOnFieldOrder())
        notice(DisplayText(7235, {ruler, leader, facility, arriving}),
            DisplayText(10005, {ruler, leader, facility, arriving}));
    else if (arriving->IsAgent()) {
        // The ruler first when he is among the members, then up to three.
        CPersonList named;
        if (arriving->HasMember(ruler))
            named.Add(ruler);
        // The count includes the ruler, so at most three persons are named in all; unused places
        // in the text stay null.
        for (CGameDataList::Position pos = arriving->GetMemberList().GetHeadPosition(); pos && named.GetCount() < 3;) {
            CGameData* person = CGameDataList::GetNext(pos);
            if (person != ruler)
                named.Add(person);
        }
        DisplayText text(
            7404, {ruler, named.GetAtIndex(0), named.GetAtIndex(1), named.GetAtIndex(2), facility, arriving});
        DisplayText log(
            10073, {ruler, named.GetAtIndex(0), named.GetAtIndex(1), named.GetAtIndex(2), facility, arriving});
        notice(text, log);
    }

    if (arriving->IsAgent()) {
        arriving->RemoveFromCorps();
        const DWORD second = arriving->GetOrder().GetSecondId();
        // The order's second id packs the kind above bit 20 and the amount in the low 20 bits:
        // kind 2 with 5000 is 2 * 1048576 + 5000 = 2102152. All bits set means no cargo and gives
        // -1, which falls to the default case.
        const int kind = second == 0xFFFFFFFFu ? -1 : static_cast<int>(second >> 20);
        const int amount = static_cast<int>(second & 0xFFFFF);
        CForceData* corps = GetCorps();
        switch (kind) {
        case kSupplyItem:
            // For an item the low bits are its index, not a quantity. It goes to the ruler, so
            // without a valid one it is not handed over.
            if (CItemData* item = GetItemByIndex(amount); IsGameObjectValid(item) && IsGameObjectValid(ruler)) {
                item->GiveTo(ruler, TRUE);
                notice(DisplayText(7403, {ruler, item}), DisplayText(10020, {ruler, item}));
            }
            break;
        case kSupplyFunds:
            if (corps) {
                corps->AddFunds(amount, CForceData::kTreasuryCap);
                notice(DisplayText(7401, {facility}).WithNumbers({amount}),
                    DisplayText(10018, {facility}).WithNumbers({amount}));
            }
            break;
        case kSupplyProvisions:
            if (corps) {
                corps->AddProvisions(amount, CForceData::kTreasuryCap);
                notice(DisplayText(7402, {facility}).WithNumbers({amount}),
                    DisplayText(10019, {facility}).WithNumbers({amount}));
            }
            break;
        case kSupplyRescue:
            facility->AddTroops(amount);
            notice(DisplayText(7506, {facility}).WithNumbers({amount}),
                DisplayText(10121, {facility}).WithNumbers({amount}));
            break;
        default:
            break;
        }
        CPersonData* first = arriving->GetFirstMember();
        // A ruler arriving in a place held by another corps brings the facility over to his own.
        // This comes before the members are added, so that they join a garrison already on their
        // side.
        if (IsGameObjectValid(arrivingCorps) && arrivingCorps != GetCorps() && first && first->IsRuler()) {
            CUnitList based;
            // The units here are listed before the facility changes hands, then follow it one by
            // one; the arriving unit is skipped because it is about to be emptied.
            facility->GetUnitsHere(based);
            facility->TransferToCorps(arrivingCorps, true);
            for (CGameDataList::Position pos = based.GetHeadPosition(); pos;)
                if (CUnitData* unit = DynamicDowncast<CUnitData>(CGameDataList::GetNext(pos)); unit && unit != arriving)
                    unit->TransferToCorps(arrivingCorps, true, nullptr);
        }
        CPersonList members;
        // Copied because AddMembers may take the persons out of the arriving unit's list while it
        // reads it.
        members.CopyFrom(arriving->GetMemberList());
        AddMembers(members);
        arriving->RemoveFromCorps();
        const int index = arriving->GetIndex();
        // Frees the record for another unit; the index has to be put back, as Clear wipes it.
        arriving->Clear();
        arriving->SetIndex(index);
    } else {
        arriving->RemoveMapPictures();
        // Morale is merged before the troops are added, since the weights must be the garrison's
        // own number and the newcomers' number.
        MergeMorale(*arriving);
        facility->AddTroops(arriving->GetTroops());
        facility->AddWounded(arriving->GetWounded());
        // The captives must be moved before the arriving record is cleared, or they would belong
        // to no unit.
        while (CPersonData* captive = DowncastGameObject<CPersonData>(arriving->GetCaptiveList().RemoveHead()))
            AddCaptive(captive);
        DetachUnitFromTarget(arriving);
        CChiikiBuildingData* base = arriving->GetBase();
        // A transport from another base leaves its cargo here but not its people: the members are
        // sent back to that base. In any other case they join this garrison.
        if (arriving->GetOrderCode() == kTransportCode && IsGameObjectValid(base) && base != facility) {
            if (tell) {
                display.ShowLogOrNarration(DisplayText(7442, {leader, base}), DisplayText(10029, {leader, facility}), 1,
                    facility, force, 170, 27);
            }
            BroadcastToOtherMapObjects(static_cast<int>(arriving->GetIdWord()), arriving, 1);
            arriving->SendMembersHome(false, arrivingCorps, base);
        } else {
            if (IsGameObjectValid(arrivingCorps) && arrivingCorps != GetCorps() && leader && leader->IsRuler()) {
                CUnitList based;
                facility->GetUnitsHere(based);
                facility->TransferToCorps(arrivingCorps, true);
                for (CGameDataList::Position pos = based.GetHeadPosition(); pos;)
                    if (CUnitData* unit = DynamicDowncast<CUnitData>(CGameDataList::GetNext(pos));
                        unit && unit != arriving)
                        unit->TransferToCorps(arrivingCorps, true, nullptr);
            }
            BroadcastToOtherMapObjects(static_cast<int>(arriving->GetIdWord()), arriving, 1);
            CPersonList members;
            members.CopyFrom(arriving->GetMemberList());
            AddMembers(members);
        }
        arriving->RemoveFromCorps();
        const int index = arriving->GetIndex();
        arriving->Clear();
        arriving->SetIndex(index);
    }
    BroadcastToOtherMapObjects(-1, arriving, 0);
    // The newcomers may outrank the present leader, so he is chosen afresh once all members are
    // in.
    ChooseLeader(true);
    // The move may have taken a corps leader out of his place, so both the arriving corps and the
    // garrison's present corps are checked.
    if (IsGameObjectValid(arrivingCorps))
        arrivingCorps->ReplaceMissingLeader();
    if (IsGameObjectValid(GetCorps()))
        GetCorps()->ReplaceMissingLeader();
    return 1;
}
