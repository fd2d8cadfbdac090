// Rules that act across the tables of the world rather than on one record:
// the chronicle entries of the player forces, the emperor's city, the
// coalition against a target force, the links between two forces, the
// clean-up of corps tasks and unit orders when forces make peace or places
// change hands, the seizure of supplies, and a few person and force helpers.
// Every operation checks its records and does nothing (or answers 0, false
// or none) for missing ones.
#pragma once

#include <functional>

#include "platform/win32/Types.h"
#include "world/records/GameData.h"

class CChiikiBuildingData;
class CCityData;
class CForceData;
class CGameDataList;
class CMapObjectData;
class CPersonData;
class CSquareList;
class CUnitData;
class CUnitList;
class CUserHeishiPersonData;

// --- walking the forces ----------------------------------------------------------
// The action for every valid force record, main forces and corps alike, in
// table order; each record is checked just before its turn, so a force that
// an earlier step ended is passed over.
void ForEachValidForce(const std::function<void(CForceData&)>& action);
// The same for the valid main forces only: relations are kept once for each
// main force, and a corps answers its main force's friendship, loyalty and
// link term.
void ForEachValidMainForce(const std::function<void(CForceData&)>& action);

// --- chronicle and players -------------------------------------------------
// Valid main forces whose own player bit is set.
int CountPlayerForces();
// The entry goes to the chronicle of the force's ruler when the force is a
// player's; subject is the second force the entry names (its colour).
void AddChronicleEntryIfPlayer(
    int kind, CForceData* subject, CForceData* force, int v1 = 0, int v2 = 0, int v3 = 0, int v4 = 0);
// The same entry for the ruler of every valid player force.
void AddChronicleEntryToPlayers(int kind, CForceData* subject, int v1 = 0, int v2 = 0, int v3 = 0, int v4 = 0);
void ReplaceChronicleSlotOwner(CPersonData* oldRuler, CPersonData* newRuler);

// --- the emperor ------------------------------------------------------------
// The city of the first valid, living person numbered 563, 564 or 565
// (the ward); none when there is none. Unlike FindEmperorCity it does not
// ask event flag 0: the month task reads the ward's city even after the
// emperor's fate is settled.
CCityData* GetWardCity();
// The force took the emperor's city: it protects him or not (a player's
// force is asked). True when the city was the emperor's.
bool EmperorCityTaken(CForceData* force, CCityData* city);

// --- the coalition -----------------------------------------------------------
CForceData* FindCoalitionLeader();
CForceData* FindCoalitionTarget();
int CountCoalitionMembers();
// Clears every coalition flag and the coalition counter.
void EndCoalition();
// Types 0..5: the leader fell or died, too few members, the term ran out,
// the target died or fell.
void ShowCoalitionEnd(int type);
void CheckCoalitionEnd(CForceData* force);
bool CoalitionTakesTarget(CForceData* winner, CForceData* beaten);
void CoalitionMemberFalls(CForceData* member, CForceData* target);

// --- links, corps tasks and orders -------------------------------------------
// Ends every link whose owner, linked force or target place is the id, with
// the notice of the message (7392 razed, 7393 taken, 7394 force gone; 7446
// does nothing).
void EndLinksInvolving(TypedGameDataId id, int message);
void EndLinksOnPlaces(const CGameDataList& places, int message);
void EndLinkWithNotice(CForceData* force, CGameData* place, CForceData* other);
bool CancelCorpsPoliciesBetween(CForceData* a, CForceData* b);
void CancelCorpsTasksOnPlaces(const CGameDataList& places, bool forced);
void CancelCorpsTasksOnTarget(TypedGameDataId id, bool forced);
void ClearForceReferencesInTasks(CForceData* force);
void RecallUnitsOrderedOn(CForceData* force, TypedGameDataId id);
// The unit stops engaging its second target; that target stops being
// attacked unless another unit still threatens it.
void DetachUnitFromTarget(CUnitData* unit);
bool HasOrderAgainst(CForceData* force, int code, TypedGameDataId id);
bool IsOrderTargetOf(TypedGameDataId id, CForceData* force);
bool CancelHostileOrdersBetween(CForceData* a, CForceData* b);
// Every valid map object but the record drops its orders on the persons.
void NotifyMapObjectsOfList(const CGameDataList& persons, CGameData* record);
void ResetOrderTimersOn(CChiikiBuildingData* building);
// Hands the unit's order value to a unit of its side attacking the same
// second target; the unit's value becomes 0. Answers the value.
int TransferOrderValueToPartner(CUnitData* unit);

// --- supplies and friendship ---------------------------------------------------
// The unit's force gives up a share of its funds and provisions to the
// receiver; place positions the notice.
void SeizeSupplies(CMapObjectData* unit, CForceData* receiver, bool show, CGameData* place);
void ReportSupplyTransfer(int funds, int provisions, CForceData* from, CForceData* to, bool show, CGameData* place);
// The value a's friendship toward b would take after delta (told when
// show); nothing is stored.
int ChangeFriendshipWithNotice(CForceData* a, CForceData* b, int delta, bool show);

// --- persons and forces ---------------------------------------------------------
void ReplaceCaptorCorps(CForceData* oldCorps, CForceData* newCorps);
void RemoveListedPersonsFromUnits(const CGameDataList& persons);
// Every valid person's name order: his place in the list by full name.
void SortPersonsByName();
// The order of two persons' full names (family name, then given name), in
// the code page 950 multibyte order (-1, 0 or 1).
int ComparePersonNames(const CPersonData* a, const CPersonData* b);
// A random valid regional building that is none of the map ids 45..49 and
// 184..186; null when the world has none.
CChiikiBuildingData* PickRandomFacility();
bool IsRegisteredNumberTaken(int n);
int CountTrainees(bool all);
CUserHeishiPersonData* FindTraineeOfForce(const CForceData* force);
bool HasGuidedTrainee(const CForceData* force);
int FoundForceAtFreeSlot(CPersonData* person, CChiikiBuildingData* building, int start);
int FoundForceForPerson(CPersonData* person, CChiikiBuildingData* building, CForceData* owner);
// The same for a person alone: the base city of his unit and his force.
int FoundForceAtUnitBase(CPersonData* person);
CForceData* ChooseFacilityCaptor(CUnitList& units, CChiikiBuildingData* building, CForceData* force);
int FoundForceWithFollowers(CPersonData* person, CChiikiBuildingData* building, const CGameDataList& followers);
int PersonNumberToIndex(int n);
int CollectRectBorderSquares(CSquareList& squares, const RECT& rect);
