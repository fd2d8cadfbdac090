// The shared routines with which processes, executors and events change a
// value of the world and tell the player about it, and the music of a
// force's turn. A player is involved when the acting object or the changed
// record belongs to a player force or is a player's corps. The reports go
// through the world's display requests: queued on the main map view while
// queued display is on, else shown at once. Invalid records and amounts of 0
// are never reported.
#pragma once

class CChiikiBuildingData;
class CForceData;
class CGameData;
class CItemData;
class CPersonData;
class CUnitData;

// Treasuries hold at most this much funds and provisions.
constexpr int kSupplyCap = 1000000;

// The unit's morale changes by delta, never above 100 and never below 1 by
// a fall. With report, a player involved and a change: log 9955 (rise) or
// 9957 (fall) with the new morale and the change, at the unit.
void ChangeUnitValueWithMessage(CGameData* actor, CUnitData* unit, int delta, bool report);
// The person's loyalty to his force changes by delta within 0..255. Above
// 100 (before or after) a change is told as 7407 / 9950 and a rise is not
// told at all; else a rise as 7176 / 9988, a fall as 7177 / 9989. Told only
// with report and a player's actor.
void ChangePersonLoyaltyWithReport(CGameData* actor, CPersonData* person, int delta, bool report);
// The health level 0..7 the person is to take: the level when it is worse
// than his own, told (7174 / 9939 with the health state's name) with report
// to a player's corps; else his own, unchanged and untold.
int ReportPersonInjury(CPersonData* person, int level, bool report);
// Stores ReportPersonInjury's level as the person's health.
void InjurePerson(CPersonData* person, int level, bool report);
// A loss of min(funds, amount) told (7170 / 9935, provisions 7172 / 9985)
// with the stock that remains; nothing is taken.
void ReportFundsLoss(CGameData* place, CGameData* actor, int amount, int sound);
void ReportProvisionsLoss(CGameData* place, CGameData* actor, int amount, int sound);
// A gain of min(amount, room below the cap) told (7169, provisions 7171)
// with the stock it gives; nothing is added.
void ReportForceFundsGain(CGameData* actor, CForceData* receiver, int amount, int sound);
void ReportForceProvisionsGain(CGameData* actor, CForceData* receiver, int amount, int sound);
// Hands the item to the receiver; with report, told (6374) when the giver
// or the receiver's force is a player's.
void TransferItemWithReport(CGameData* giver, CPersonData* receiver, CItemData* item, bool report);
// The force record that holds a record's funds and provisions: a force
// record its own, any other record its corps'; null for neither.
CForceData* GetTreasuryOf(CGameData* record);
// Takes min(stock, amount) from `from` (when valid) and gives as much of it
// as `to` has room for (when valid); answers what was given. A force record
// holds its own stock; any other record uses its corps'.
int MoveFundsCapped(CGameData* from, CGameData* to, int amount);
int MoveProvisionsCapped(CGameData* from, CGameData* to, int amount);
// 60 + max(0, v - 70) + max(0, v - 90), v the person's intelligence.
int AbilitySuccessPercent(const CPersonData* person);
// Changes the music to the force's turn music.
void PlayTurnMusic(CForceData* force);
