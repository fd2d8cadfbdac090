// The timed states of a unit (false report, no formation, confusion, rout,
// elation): how they begin and end, and what the player is told.
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/records/MapGeometry.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/rules/WorldRules.h"

namespace {
// Handed to TryLearnTactic after every state change that goes through.
constexpr int kCalmingTactic = 22;

// Any map object is resolved through GetUnit; a null cause, or one without a unit, gives null,
// which the false report text then receives as its argument.
CPersonData* FirstMemberOf(CMapObjectData* object)
{
    CUnitData* unit = object ? DynamicDowncast<CUnitData>(object->GetUnit()) : nullptr;
    return unit ? unit->GetFirstMember() : nullptr;
}

// Whether the cause is the player's: a garrison cause by its facility's
// force unless that facility is a city facility.
bool IsPlayersCause(CMapObjectData* cause)
{
    if (!IsGameObjectValid(cause))
        return false;
    CUnitData* unit = DynamicDowncast<CUnitData>(cause->GetUnit());
    if (unit && unit->IsGarrison()) {
        CChiikiBuildingData* facility = unit->GetBase();
        return facility && !facility->IsCityFacility() && facility->IsPlayerForce();
    }
    return cause->IsPlayerForce() != FALSE;
}
} // namespace

// Checks who may enter the state, then lets the case post its event, change the state and write
// its log line; the timer and the tactic follow only after a case was carried out. A garrison
// accepts confusion alone, and a field unit without a valid base cannot receive a false report,
// lose its formation or rout.
void CUnitData::ChangeState(CMapObjectData* cause, int state, int duration)
{
    // A repeat of the current state stops here, so it does not lengthen the running timer.
    if (state == m_state || state < kStateFalseReport || state > kStateElated)
        return;
    const bool garrison = IsGarrison();
    const bool hasBase = IsGameObjectValid(m_base);
    if (garrison && state != kStateConfused)
        return;
    if (!garrison && !hasBase && (state == kStateFalseReport || state == kStateNoFormation || state == kStateRouted))
        return;
    const bool own = IsPlayerForce() != FALSE;
    const bool causeIsPlayer = IsPlayersCause(cause);
    const bool shown = own || causeIsPlayer;
    IDisplayRequests& display = GetDisplayRequests();
    CPersonData* leader = GetLeader();
    CForceData* force = GetForce();
    auto tell = [&](const DisplayText& text) { display.AddMapLogIfQueued(text, 1, m_square, force); };

    switch (state) {
    case kStateFalseReport:
    case kStateRouted: {
        // Looked up while the order still has its second id, and kept for the abandonment further
        // down.
        CChiikiBuildingData* works = GetFacilityUnderConstruction();
        PostUnitEvent(cause, state == kStateFalseReport ? 7 : 10);
        // Partners are matched by the order's second id and DetachUnitFromTarget finds the target
        // through the order, so both calls must come before the id is cleared.
        TransferOrderValueToPartner(this);
        DetachUnitFromTarget(this);
        m_order.SetSecondId(0xFFFFFFFFu);
        m_stepSquare = nullptr;
        m_state = state;
        // These two states are logged whoever the unit belongs to; the others are told only when
        // the player is concerned.
        if (state == kStateFalseReport) {
            if (causeIsPlayer)
                tell(DisplayText(9923, {FirstMemberOf(cause), leader}));
            else if (own)
                tell(DisplayText(9924, {leader, cause ? cause->GetForce() : nullptr}));
            else
                tell(DisplayText(9925, {leader}));
        } else
            tell(DisplayText(shown ? 10000 : 10045, {leader}));
        m_flags |= kFlagTurnedBack;
        m_stepSquare = nullptr;
        if (works) {
            if (own)
                tell(DisplayText(10032, {works}));
            works->AbandonConstruction();
            m_flags &= ~kFlagBuilding;
        }
        RefreshMapPictures();
        break;
    }
    case kStateNoFormation:
        PostUnitEvent(cause, 8);
        m_state = state;
        RefreshMapPictures();
        if (shown)
            tell(DisplayText(10008, {leader}));
        break;
    case kStateConfused:
        PostUnitEvent(cause, 9);
        m_state = state;
        RefreshMapPictures();
        if (shown)
            tell(garrison ? DisplayText(9999, {m_base}) : DisplayText(9978, {this}));
        break;
    case kStateElated:
        PostUnitEvent(cause, 15);
        m_state = state;
        RefreshMapPictures();
        if (own)
            tell(DisplayText(10009, {leader}));
        break;
    default:
        return;
    }
    // Switching states keeps the longer time: with 3 left and a new duration of 2 the timer stays
    // at 3.
    m_stateTimer = max(m_stateTimer, duration);
    TryLearnTactic(kCalmingTactic);
}

// Elation is left running, as are the normal and empty states; other states are cut short at once,
// whatever time remains.
void CUnitData::EndTimedState()
{
    if (m_state == kStateNormal || m_state == kStateElated || m_state == kStateEmpty)
        return;
    if (IsPlayerCorps()) {
        IDisplayRequests& display = GetDisplayRequests();
        if (IsGarrison())
            display.AddMapLogIfQueued(DisplayText(10003, {m_base}), 1, m_base, GetForce());
        else
            display.ShowLogOrNarration(DisplayText(7234, {GetLeader()}), DisplayText(10002, {GetLeader()}), 1,
                m_square, GetForce(), 170, 27);
    }
    // This reads the old state, so it has to come before SetState.
    if (m_state == kStateFalseReport || m_state == kStateRouted)
        m_stepSquare = nullptr;
    m_stateTimer = 0;
    SetState(kStateNormal);
    RefreshMapPictures();
}
