// The capture of a facility by an attacking unit: who takes it, what the
// players are told, what becomes of its persons, troops and durability, and
// how the world is brought in line afterwards.
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/GuidanceNotices.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/records/TrialStoryNotifications.h"
#include "world/records/UnitData.h"
#include "world/search/UnitMapping.h"
#include "world/store/GameConfig.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {
constexpr int kStoryMode = 9;
constexpr WORD kCityTakenOption = 0x20;

int StateTitleOf(const CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetStateTitleIndex() : -1;
}

// A null or invalid force counts as not being a player's, so the callers can pass the old,
// attacking or new force without testing it first.
bool IsPlayers(const CForceData* force)
{
    return IsGameObjectValid(force) && force->IsPlayerForce();
}
} // namespace

// Returns 1 when the facility falls and 0 when it holds. The work runs in a fixed order: decide
// whether it falls, note the old state, choose the taker, tell the players, then change persons,
// garrison and ownership, and last refresh rulers, commanders and caches. The messages come before
// the changes because they name the old owner.
int CChiikiBuildingData::CaptureFacility(CUnitData* attacker, bool forced)
{
    // A slot with no building kind that is not a city either holds nothing to capture.
    if (!m_kind && !IsCity())
        return 0;
    // Without a valid attacker there is nobody to hand the place to, so the garrison is at most
    // dissolved and the owner stays.
    if (!IsGameObjectValid(attacker))
        return ReleaseGarrison(forced);
    const int durability = GetDurability();
    const int type = GetFacilityType();
    // Only types 3 to 10 can be razed: type 5 at durability 0 is destroyed, while type 2 at
    // durability 0 is taken over standing.
    const bool razed = type >= 3 && type <= 10 && durability < 1;
    // The garrison holds only while it has both troops and morale, so 500 men with morale 0 do not
    // stop the capture. A forced or razing capture skips this test.
    if (!forced && !razed && GetTroops() > 0 && GetMorale() > 0)
        return 0;
    if (razed)
        RemoveMapPictures();

    // The owner, corps, square and influence are read now, since the steps below clear the corps
    // and may clear the building kind these answers depend on.
    const bool influence = HasInfluenceArea();
    CCityData* city = AsCity(this);
    CForceData* oldForce = GetForce();
    CForceData* oldCorps = GetCorps();
    CSquareData* square = GetSquare();
    const bool oldPlayer = IsPlayers(oldForce);
    CForceData* attackerForce = attacker->GetForce();
    CForceData* attackerCorps = attacker->GetCorps();
    CPersonData* attackerLeader = attacker->GetLeader();
    CPersonData* attackerRuler = attackerCorps ? attackerCorps->GetRuler() : nullptr;
    const TypedGameDataId id = GetIdWord();

    CUnitList takerUnits;
    CForceData* taker = ChooseFacilityCaptor(takerUnits, this, attackerForce);
    // When no captor is chosen, the attacker's own corps takes the place, with the attacker as the
    // sole gathered unit.
    if (!taker) {
        taker = attackerCorps;
        takerUnits.RemoveAll();
        takerUnits.Add(attacker);
    }
    // The story hooks below, and an earlier unit's entry, may end a
    // gathered unit and form another in its record: each record is taken in
    // only in the life it was gathered in.
    std::vector<DWORD> takerLives;
    for (CGameDataList::Position pos = takerUnits.GetHeadPosition(); pos;) {
        const auto* unit = DynamicDowncast<CUnitData>(CGameDataList::GetNext(pos));
        // An entry that is not a unit still gets a 0, so that position n here matches position n
        // in the list of gathered units.
        takerLives.push_back(unit ? unit->GetLifeSerial() : 0);
    }
    ResetOrderTimersOn(this);
    CForceData* newForce = IsGameObjectValid(taker) ? taker->GetForce() : nullptr;
    const bool newPlayer = IsPlayers(newForce);
    // Indexes 45 to 49 map to option flags 0 to 4, so index 47 sets flag 2.
    if (newPlayer && IsForceMarked() && GetIndex() >= 45 && GetIndex() <= 49)
        GetGameConfig().SetOptionFlag(GetIndex() - 45, TRUE);
    if (newPlayer && city)
        GetGameProgress().SetVXOption(kCityTakenOption, TRUE);

    // What the players are told.
    IDisplayRequests& display = GetDisplayRequests();
    // Remembers that the city display was prepared, so that it is ended exactly in those cases
    // once the world is in order.
    bool captureDisplay = false;
    const bool attackerPlayer = IsPlayers(attackerForce);
    // False when the place goes to a force other than the attacker's main force; the players then
    // get a second message naming the real taker.
    const bool takerOfAttacker = newForce && attackerForce && newForce == attackerForce->GetMainForce();
    if (razed) {
        if (attackerPlayer)
            display.AddMapLog(DisplayText(9914, {attackerLeader, this}), 1, attacker->GetSquare(), attackerForce);
        else if (oldPlayer)
            display.AddMapLog(DisplayText(9915, {this}), 1, square, oldForce);
        else
            display.AddMapLog(DisplayText(9916, {this}), 2, square, oldForce);
    } else if (oldPlayer || attackerPlayer || newPlayer) {
        // Types 0, 2 and 6 are narrated with picture 24, the others with 25.
        const int picture = type == 0 || type == 2 || type == 6 ? 24 : 25;
        // The loser's wording is used only when a player lost the place and the attacker is not a
        // player's. If both are, the attacker's wording wins.
        if (!oldPlayer || attackerPlayer) {
            display.AddMapLog(DisplayText(10095, {this, attackerLeader}), 1, square, attackerForce);
            const DisplayText text(7387, {attackerRuler, this, attackerForce});
            // A place that belonged to no valid force is narrated without a picture.
            if (IsGameObjectValid(oldForce)) {
                if (city) {
                    display.PrepareCityCaptureDisplay();
                    captureDisplay = true;
                    ShowListedPictureNarration(picture, text, 170, 23);
                } else
                    ShowListedPictureNarration(picture, text, 27, 27);
            } else
                display.ShowNarration(text, 27, 27);
            if (!takerOfAttacker) {
                display.AddMapLog(
                    DisplayText(10096, {taker ? taker->GetRuler() : nullptr, this, newForce}), 1, square, newForce);
                display.ShowNarration(DisplayText(7388, {taker ? taker->GetRuler() : nullptr, this, newForce}), 27, 27);
            }
        } else {
            display.AddMapLog(DisplayText(10093, {attackerForce, this, attackerLeader}), 1, square, oldForce);
            const DisplayText text(
                7389, {this, attackerLeader, oldForce, attackerCorps ? attackerCorps->GetForce() : nullptr});
            if (city) {
                display.PrepareCityCaptureDisplay();
                captureDisplay = true;
                ShowListedPictureNarration(picture, text, 170, 24);
            } else
                ShowListedPictureNarration(picture, text, 27, 27);
            if (!takerOfAttacker) {
                display.AddMapLog(
                    DisplayText(10094, {taker ? taker->GetRuler() : nullptr, this, newForce}), 1, square, oldForce);
                display.ShowNarration(DisplayText(7390, {taker ? taker->GetRuler() : nullptr, this, newForce}), 27, 27);
            }
        }
    } else if (IsGameObjectValid(oldForce))
        display.AddMapLog(DisplayText(10120, {newForce, oldForce, this}), 2, square, newForce);

    // The chronicles of the players involved.
    const int oldRulerIndex = IsGameObjectValid(oldForce) ? GetPersonIndexOf(oldForce->GetRuler()) : -1;
    if (newPlayer && IsGameObjectValid(newForce->GetRuler())) {
        if (city && IsGameObjectValid(oldForce))
            AddGuidanceNotice(attacker, kGuidanceNoticeCityTaken);
        const bool hadForce = IsGameObjectValid(oldForce);
        // A city taken from a force is entry 23 and an unowned one 22; for other facilities the
        // pair is 26 and 25.
        const int kind = city ? (hadForce ? 23 : 22) : (hadForce ? 26 : 25);
        AddChronicleEntryIfPlayer(kind, oldForce, attackerForce, GetId(), oldRulerIndex, StateTitleOf(oldForce));
    }
    if (oldPlayer && oldRulerIndex >= 0)
        AddChronicleEntryIfPlayer(city ? 24 : 27, attackerForce, oldForce, GetPersonIndexOf(attackerRuler), GetId(),
            StateTitleOf(attackerForce));
    GetTrialStoryNotifications().NotifyTrialFacilityFalling(this, taker);

    // Training and booty come only from a place some corps held. The supplies are seized while the
    // garrison still exists, before it is disbanded or handed over.
    if (IsGameObjectValid(oldCorps)) {
        if (CPersonData* member = attacker->GetRandomMember())
            member->TryRaiseAbility(rnd(4), false);
        attacker->AddMembersHeihouProficiency(5, 3);
        attacker->TryLearnFormationTactic();
        SeizeSupplies(&m_garrison, taker, true, square);
    }
    if ((razed || (newForce && newForce->IsForceMarked())) && !takerUnits.IsEmpty()) {
        // One random gathered unit takes on the whole garrison as wounded: 300 troops and 200
        // wounded add up to 500, with kMaxWounded as the limit. The log is written only if its
        // count really rose.
        if (CUnitData* unit = DowncastGameObject<CUnitData>(takerUnits.GetRandom()); IsGameObjectValid(unit)) {
            const int before = unit->GetWounded();
            unit->AddWounded(GetTroops() + GetWounded(), CUnitData::kMaxWounded);
            if (unit->GetWounded() > before && (oldPlayer || (taker && taker->IsPlayerCorps())))
                display.AddMapLog(
                    oldPlayer ? DisplayText(10088, {this, newForce}) : DisplayText(10023, {this, newForce}), 1,
                    newForce ? newForce->GetRulerSquare() : nullptr, newForce);
        }
    }
    if (city)
        city->RemoveFromCorps();
    // Persons and captives leave before the garrison changes hands, or they would go over to the
    // taker with it.
    ScatterPersons(attacker);
    ReleaseCaptivesTo(attacker);
    attacker->AddMorale(10);
    if (attacker->IsPlayerCorps())
        display.ShowLogOrNarration(DisplayText(10031, {attacker}), DisplayText(10031, {attacker}), 1,
            attacker->GetSquare(), attackerForce, 5, 27);
    m_garrison.SetState(CUnitData::kStateNormal);
    m_garrison.SetStateTimer(0);
    DetachUnitFromTarget(&m_garrison);

    if (!razed) {
        // A captured facility keeps at least a quarter of its maximum: with 1000 as maximum, 100
        // becomes 250 and 600 stays 600.
        SetDurability(max(durability, GetMaxDurability() / 4));
        if (!IsGameObjectValid(taker)) {
            m_garrison.SetCorps(nullptr);
            m_garrison.Disband();
        } else if (taker->IsForceMarked()) {
            // A marked force does not hold what it takes: its units ordered here are recalled and
            // the garrison is left without a corps.
            RecallUnitsOrderedOn(taker, id);
            if (oldPlayer)
                display.AddMapLog(
                    DisplayText(10021, {taker, taker->GetStrategist() ? taker->GetStrategist()->GetBase() : nullptr}),
                    1, square, oldForce);
            m_garrison.SetCorps(nullptr);
            m_garrison.Disband();
        } else {
            m_garrison.TransferToCorps(taker, true, nullptr);
            if (IsGarrisonFacility()) {
                // In story mode a computer force brings in only the units whose order names this
                // facility; otherwise all gathered units that still live enter.
                const bool onlyAimed = GetCurrentGameMode() == kStoryMode && !taker->IsPlayerForce();
                size_t gathered = 0;
                // The counter advances in the loop header so that it keeps step with the list even
                // when a unit is skipped.
                for (CGameDataList::Position pos = takerUnits.GetHeadPosition(); pos; ++gathered) {
                    CUnitData* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos));
                    // The story told of the fall, or of an earlier unit's
                    // entry, may have destroyed a unit gathered before, or
                    // formed another in its record.
                    if (!IsGameObjectValid(unit) || unit->GetLifeSerial() != takerLives[gathered]
                        || (onlyAimed && unit->GetOrderObjectId() != id && unit->GetOrderSecondId() != id))
                        continue;
                    ReceiveUnit(unit, true);
                }
            }
        }
    } else {
        m_garrison.SetCorps(nullptr);
        AbandonConstruction();
        // Uses the influence noted at the start, because abandoning the building has cleared its
        // kind.
        if (influence)
            RefreshAllTerritorySquares();
        FreeUnitSquareCostTemplate();
    }

    if (newForce && !newForce->IsForceMarked())
        InvalidateFrontierCaches(newForce);
    InvalidateFrontierCaches(oldForce);
    CancelCorpsTasksOnTarget(id, false);
    // The old corps is checked only now, when the place no longer counts as its own.
    if (IsGameObjectValid(oldCorps))
        oldCorps->CheckSurvival(false, newForce, this);
    UpdateAllForceRulers();
    UpdateAllCommanders(true);
    RehomeStrayUnits();
    BroadcastToOtherMapObjects(-1, this, 0);

    // A link whose target was this facility has met its end for the attacker, so it is closed
    // before the remaining links on the place are broken.
    if (IsGameObjectValid(attackerForce) && attackerForce->GetLinkTargetId() == id)
        attackerForce->EndLink(attackerForce->GetLinkedForce());
    EndLinksInvolving(id, razed ? 7392 : 7393);
    if (captureDisplay)
        display.EndCityCaptureDisplay();
    // The closing story hook runs after ownership, rulers and links are settled, unlike the
    // earlier one, which still sees the old owner.
    GetTrialStoryNotifications().NotifyTrialFacilityFallen(this, taker);
    return 1;
}
