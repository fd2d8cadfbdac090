// The relations between forces that go beyond a friendship byte: the one
// way friendship changes in play, the end of a link, the areas a force holds.
#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/GameDataAround.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {
// An index for GetParam, not an amount: how much loyalty an officer loses in BreakLink is read
// from his own parameter.
constexpr int kFidelityParam = 93;
constexpr int kLinkPrestige = 10;
constexpr int kBreakPrestige = 20;
constexpr int kBreakFriendship = 20;

// Accepts null and invalid forces and answers false, so callers can pass either side of a link
// unchecked.
bool IsPlayers(const CForceData* force)
{
    return IsGameObjectValid(force) && force->IsPlayerForce();
}

int StateTitleOf(const CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetStateTitleIndex() : -1;
}
} // namespace

bool CForceData::IsHostileFacility(const CChiikiBuildingData* facility) const
{
    if (!IsGameObjectValid(facility) || facility->IsVacant())
        return false;
    // Answered before the owner is looked at, so a city facility counts as hostile whoever holds
    // it.
    if (facility->IsCityFacility())
        return true;
    return IsHostileTo(facility->GetForce());
}

// Corps may be passed on either side: both are replaced by their main force before anything
// changes. Returns -1 when the object or its force is invalid or the amount is zero, otherwise the
// value reported by ChangeFriendshipWithNotice.
int CForceData::ChangeFriendship(CGameData* object, int amount, bool show)
{
    if (!IsGameObjectValid(object) || amount == 0)
        return -1;
    CForceData* other = object->GetForce();
    if (!IsGameObjectValid(other))
        return -1;
    other = other->GetMainForce();
    CForceData* self = GetMainForce();
    // Has to be read before the change, because the end of the method compares it with the new
    // state to see whether the two have just turned hostile.
    const bool wasHostile = self->IsHostileTo(other);
    const int value = ChangeFriendshipWithNotice(self, other, amount, show);
    // The subtraction takes the size of the drop, so an amount of -20 is passed as 20.
    if (amount < 0)
        self->SubFriendshipWith(other, -amount);
    else
        self->AddFriendshipWith(other, amount);
    const bool playerInvolved = IsPlayers(self) || IsPlayers(other);
    // Orders and policies aimed at the other side are withdrawn only when friendship rose and the
    // two are not hostile afterwards; a rise that leaves them hostile keeps them.
    if (amount > 0 && !self->IsHostileTo(other)) {
        // The cancel call must stay first in the condition: it does the work, while show and
        // playerInvolved only decide on the message. Put after them, it would be skipped for
        // forces without a player.
        if (CancelHostileOrdersBetween(self, other) && show && playerInvolved)
            GetDisplayRequests().ShowNarration(DisplayText(7447, {self, other}), 170, 27);
        if (CancelCorpsPoliciesBetween(self, other) && show && playerInvolved)
            GetDisplayRequests().ShowNarration(DisplayText(7448, {self, other}), 170, 27);
    }
    // Units are repositioned only on the step into hostility, not on each further drop between
    // forces that were hostile already.
    if (!wasHostile && self->IsHostileTo(other))
        RepositionAllUnits();
    return value;
}

CChiikiBuildingData* CForceData::GetLinkFacility() const
{
    return GetRegionalBuildingByTypedId(GetLinkTargetId());
}

CChiikiBuildingData* CForceData::GetLinkBuilding() const
{
    // The kind is tested first, so a link to any other kind of object gives null here even where
    // GetLinkFacility would find a facility.
    return GetTypedIdKind(GetLinkTargetId()) == kGameDataBuilding ? GetLinkFacility() : nullptr;
}

CMapObjectData* CForceData::GetLinkUnit() const
{
    const TypedGameDataId id = GetLinkTargetId();
    return GetTypedIdKind(id) == kGameDataUnit ? GetGameObjectByTypedId(id) : nullptr;
}

CString CForceData::GetLinkTargetName() const
{
    // Stays empty when the link points neither to a facility nor to a unit.
    CString text;
    if (CChiikiBuildingData* facility = GetLinkFacility())
        facility->AppendNameWithKind(text);
    else if (CUnitData* unit = DynamicDowncast<CUnitData>(GetLinkUnit()))
        text = unit->GetName();
    return text;
}

// Closes a link in good order, whichever side holds it: the holder gains prestige, the player's
// log and chronicle are written, and the link is cleared. Only one link is closed per call, and
// that of this force is looked for first.
void CForceData::EndLink(CForceData* other)
{
    if (!IsGameObjectValid(other))
        return;
    CForceData* self = GetMainForce();
    CForceData* partner = other->GetMainForce();
    CForceData* owner = nullptr;
    if (self->GetLinkedForce() == partner)
        owner = self;
    else if (partner->GetLinkedForce() == self) {
        owner = partner;
        // After the swap, owner is the side whose record holds the link and partner the other one,
        // which everything below relies on.
        partner = self;
    }
    if (!owner)
        return;
    // Fetched while the link still exists: ClearLink further down removes the target this is
    // looked up from.
    CChiikiBuildingData* place = owner->GetLinkFacility();
    CPersonData* ownerRuler = owner->GetRuler();
    CPersonData* partnerRuler = partner->GetRuler();
    if (IsPlayers(owner) || IsPlayers(partner)) {
        GetDisplayRequests().AddMapLog(
            DisplayText(10012, {ownerRuler, partnerRuler}), 1, owner->GetRulerSquare(), owner);
        if (place) {
            // Two separate tests, not an either-or: when both sides are players, each gets its own
            // entry, naming the other side's ruler and title.
            if (IsPlayers(owner))
                AddChronicleEntryIfPlayer(
                    35, partner, owner, GetPersonIndexOf(partnerRuler), place->GetId(), StateTitleOf(partner));
            if (IsPlayers(partner))
                AddChronicleEntryIfPlayer(
                    34, owner, partner, GetPersonIndexOf(ownerRuler), place->GetId(), StateTitleOf(owner));
        }
    }
    // Kept so that the message appears only if prestige really went up; a gain that leaves the
    // value where it was stays silent.
    const int before = owner->GetBasePrestige();
    if (owner->AddBasePrestige(kLinkPrestige) > before && IsPlayers(owner))
        GetDisplayRequests().AddMapLog(DisplayText(10013, {ownerRuler}), 1, owner->GetRulerSquare(), owner);
    // Comes last among the changes, since the place and the messages above still depend on the
    // link, and before the units are repositioned so that they are placed without it.
    owner->ClearLink();
    RepositionAllUnits();
}

// Ends the links between two forces with a penalty, either because time ran out (expired) or
// because this force breaks them. If neither side holds a link to the other, nothing happens.
void CForceData::BreakLink(CForceData* other, bool expired)
{
    if (!IsGameObjectValid(other))
        return;
    CForceData* self = GetMainForce();
    CForceData* partner = other->GetMainForce();
    IDisplayRequests& display = GetDisplayRequests();
    // Each side can hold a link to the other, so both directions are tried. In a pass, a is the
    // holder and b the target; with links both ways, the penalties fall twice.
    for (int direction = 0; direction < 2; ++direction) {
        CForceData* a = direction == 0 ? self : partner;
        CForceData* b = direction == 0 ? partner : self;
        if (a->GetLinkedForce() != b)
            continue;
        // An expired link is charged to the force that held it. A broken one is charged to the
        // force this was called on, even when the other side was the holder.
        CForceData* loser = expired ? a : self;
        // Read before ClearLink. It is false for a link to a unit, which then gets its narration
        // but no chronicle entry.
        const bool onPlace = a->GetLinkFacility() != nullptr;
        if (IsPlayers(self) || IsPlayers(partner)) {
            if (expired) {
                display.ShowNarration(DisplayText(6178, {a, b}), 170, 27);
                if (onPlace && IsPlayers(b) && IsGameObjectValid(b->GetRuler()))
                    AddChronicleEntryIfPlayer(36, a, b, GetPersonIndexOf(a->GetRuler()));
                if (onPlace && IsPlayers(a) && IsGameObjectValid(a->GetRuler()))
                    AddChronicleEntryIfPlayer(37, b, a, GetPersonIndexOf(b->GetRuler()));
            } else {
                CForceData* shownAt = IsPlayers(self) ? self : partner;
                display.ShowLogOrNarration(DisplayText(6487, {self, partner}), DisplayText(10027, {self, partner}), 1,
                    shownAt->GetRulerSquare(), shownAt, 170, 27);
                if (onPlace && IsPlayers(b) && IsGameObjectValid(b->GetRuler()))
                    AddChronicleEntryIfPlayer(38, a, b, GetPersonIndexOf(a->GetRuler()));
                if (onPlace && IsPlayers(a) && IsGameObjectValid(a->GetRuler()))
                    AddChronicleEntryIfPlayer(39, b, a, GetPersonIndexOf(b->GetRuler()));
            }
        }
        // Goes through the full friendship change, so falling into hostility here already
        // repositions the units.
        self->ChangeFriendship(partner, -kBreakFriendship, true);
        const int before = loser->GetBasePrestige();
        if (loser->SubBasePrestige(kBreakPrestige) < before && (IsPlayers(a) || IsPlayers(b)))
            display.ShowLogOrNarration(
                DisplayText(9411, {loser}), DisplayText(10074, {loser}), 1, a->GetRulerSquare(), loser, 6, 27);
        // Set only when some officer's loyalty really dropped, so that the message is not shown
        // when everyone's value stayed the same.
        bool fell = false;
        CPersonList officers;
        loser->CollectOfficers(officers);
        for (CGameDataList::Position pos = officers.GetHeadPosition(); pos;) {
            CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
            // The ruler is the head of the force that loses and is spared the loyalty loss.
            if (!person || person->IsRuler())
                continue;
            const int old = person->GetLoyaltyTo(loser);
            if (person->SubLoyaltyTo(person->GetParam(kFidelityParam), loser) < old)
                fell = true;
        }
        if (fell && IsPlayers(a))
            display.ShowLogOrNarration(
                DisplayText(9412, {loser}), DisplayText(10075, {loser}), 1, a->GetRulerSquare(), loser, 6, 27);
        // Cleared at the end of the pass, after the last use of this direction's link; the other
        // direction has its own link and its own pass.
        a->ClearLink();
        RepositionAllUnits();
    }
}

bool CForceData::IsNeighbourOf(const CForceData* other) const
{
    if (!IsGameObjectValid(other) || other == this || IsSameMainForce(other))
        return false;
    // The search works on main forces, so it is given the main force index and its result is
    // checked against the other side's main force.
    CForceAround around;
    CForceList forces;
    around.GetAround(forces, GetMainForceIndex());
    return forces.Contains(other->GetMainForce());
}

// One walk over cities and buildings collects the areas of both sides. As each new area is checked
// against the other side's list, the answer is found at the second of the two facilities,
// whichever side comes first.
bool CForceData::SharesAreaWith(const CForceData* other) const
{
    if (!IsGameObjectValid(other) || other == this || IsSameMainForce(other))
        return false;
    CAreaList own;
    CAreaList theirs;
    for (int id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        CAreaData* area = facility ? facility->GetArea() : nullptr;
        // A slot without a facility, or a facility without an area, cannot be shared and is
        // skipped.
        if (!area)
            continue;
        if (facility->IsOwnedByForce(this)) {
            if (theirs.Contains(area))
                return true;
            own.Add(area);
        } else if (facility->IsOwnedByForce(other)) {
            if (own.Contains(area))
                return true;
            theirs.Add(area);
        }
    }
    return false;
}

// Works by elimination: starts with all areas and strikes out each one with a valid city this
// force does not own. Cities out of play do not count against it, and an area without a valid city
// stays in.
int CForceData::GetFullyOwnedAreas(CAreaList& list, ListPredicate predicate, CListBlock* block) const
{
    CAreaList areas;
    areas.FillAll();
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (IsGameObjectValid(city) && !IsOwnerOf(city))
            areas.Remove(city->GetArea());
    }
    // The predicate and block are applied only now, to the areas that are left.
    return list.FilterFromWithArgs(areas, predicate, block);
}
