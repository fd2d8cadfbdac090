/*
 * Changes morale, loyalty, health, item ownership and stocks within their limits, and tells the
 * player when the change concerns him. The Change, Injure, Transfer and Move routines store their
 * result; the Report routines only work out an amount and tell it. The funds and provisions
 * reports read the stock as it stands to say what will remain, so they have to run before the
 * stock itself is changed. Every stock is reached through GetTreasuryOf, so a record other than a
 * force shares the stock of its corps.
 */
#include "game/turn/ValueReports.h"

#include "game/app/VornApp.h"
#include "game/display/DisplayRequests.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/DisplayRequests.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HardRules.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/TurnMusic.h"

namespace {

constexpr int kMaxLoyalty = 255;
// Loyalty above this is the zone of the devoted, told in other words.
constexpr int kDevotedLoyalty = 100;

bool IsPlayers(const CGameData* record)
{
    return IsGameObjectValid(record) && (record->IsPlayerForce() || record->IsPlayerCorps());
}

// Without a treasury the stock counts as 0, which makes ReportLoss stay silent.
int FundsOf(CGameData* record)
{
    CForceData* treasury = GetTreasuryOf(record);
    return treasury ? treasury->GetFunds() : 0;
}

int ProvisionsOf(CGameData* record)
{
    CForceData* treasury = GetTreasuryOf(record);
    return treasury ? treasury->GetProvisions() : 0;
}

// 0 healthy, 1 for levels 1..4, 2 from 5 on.
int HealthState(int level)
{
    return level <= 0 ? 0 : level <= 4 ? 1 : 2;
}

// The stock is the one before the loss. With a stock of 500 and an amount of 800 the loss told is
// 500 and the remainder 0; an empty stock gives a loss of 0 and no message.
void ReportLoss(CGameData* place, CGameData* actor, int stock, int amount, int sound, DWORD narration, DWORD log)
{
    const int loss = min(stock, amount);
    if (loss < 1 || !IsGameObjectValid(place) || (!IsPlayers(actor) && !IsPlayers(place)))
        return;
    // The remaining stock comes first, then the loss; both texts take their numbers in this order.
    const std::initializer_list<LONG> values = {stock - loss, loss};
    auto* mapObject = DynamicDowncast<CMapObjectData>(place);
    CPersonData* governor = mapObject ? mapObject->GetLeader() : nullptr;
    GetDisplayRequests().ShowLogOrNarration(
        DisplayText(narration, {place->GetForce(), governor, place}).WithNumbers(values),
        DisplayText(log, {place->GetForce(), governor, place}).WithNumbers(values), 1, place, place, sound, kKeepMusic);
}

void ReportGain(CGameData* actor, CForceData* receiver, int stock, int amount, int sound, DWORD message)
{
    // With a stock of 999500 and an amount of 800 only 500 fit below the cap, so the text tells
    // 1000000 and 500. A full treasury leaves 0 and nothing is told.
    const int gain = min(amount, kSupplyCap - stock);
    if (gain <= 0 || !IsGameObjectValid(receiver) || (!IsPlayers(actor) && !IsPlayers(receiver)))
        return;
    GetDisplayRequests().ShowNarration(
        DisplayText(message, {receiver, actor}).WithNumbers({stock + gain, gain}), sound, kKeepMusic);
}

} // namespace

CForceData* GetTreasuryOf(CGameData* record)
{
    if (!IsGameObjectValid(record))
        return nullptr;
    if (auto* force = DynamicDowncast<CForceData>(record))
        return force;
    CForceData* corps = record->GetCorps();
    return IsGameObjectValid(corps) ? corps : nullptr;
}

void ChangeUnitValueWithMessage(CGameData* actor, CUnitData* unit, int delta, bool report)
{
    if (!IsGameObjectValid(unit) || delta == 0)
        return;
    const int morale = unit->GetMorale();
    // A rise has room up to the maximum, a fall only down to 1. Morale 30 with a delta of -50 has
    // room 29 and ends at 1; at morale 0 the room is negative and is cut to 0 below, so a fall
    // changes nothing.
    const int room = delta > 0 ? CUnitData::kMaxMorale - morale : morale - 1;
    const int applied = min(delta > 0 ? delta : -delta, max(room, 0));
    if (applied <= 0)
        return;
    const int value = delta > 0 ? morale + applied : morale - applied;
    unit->SetMorale(value);
    if (report && (IsPlayers(actor) || IsPlayers(unit))) {
        GetDisplayRequests().AddMapLogIfQueued(
            DisplayText(delta > 0 ? 9955 : 9957, {unit}).WithNumbers({value, applied}), 1, unit, unit);
    }
}

void ChangePersonLoyaltyWithReport(CGameData* actor, CPersonData* person, int delta, bool report)
{
    if (!IsGameObjectValid(person) || delta == 0)
        return;
    const int old = person->GetLoyalty();
    const bool rise = delta > 0;
    // The amount is what really changes, not what was asked: loyalty 250 with +10 gives 5, loyalty
    // 3 with -8 gives 3.
    const int amount = rise ? min(delta, max(kMaxLoyalty - old, 0)) : min(-delta, max(old, 0));
    const int value = rise ? old + amount : old - amount;
    // Stored before the report conditions are looked at, so an untold change still takes effect.
    person->SetLoyalty(value);
    if (!report || amount <= 0 || !IsPlayers(actor))
        return;
    DisplayText narration;
    DisplayText log;
    // Either side of the change counts. From 95 to 105 is a rise and stays untold; from 105 to 95
    // is told with the texts for the devoted.
    if (old > kDevotedLoyalty || value > kDevotedLoyalty) {
        if (rise)
            return;
        narration = DisplayText(7407, {person, person->GetForceRuler()});
        log = DisplayText(9950, {person, person->GetForceRuler()});
    } else {
        narration = DisplayText(rise ? 7176 : 7177, {person});
        log = DisplayText(rise ? 9988 : 9989, {person});
    }
    narration.WithNumbers({value, amount});
    log.WithNumbers({value, amount});
    GetDisplayRequests().ShowLogOrNarration(narration, log, 2, person->GetSquare(), actor, rise ? 5 : 6, kKeepMusic);
}

// Nothing is stored here; the caller must store the answer. Injuries do not add up: level 3 on a
// person at 5 answers 5.
int ReportPersonInjury(CPersonData* person, int level, bool report)
{
    if (!IsGameObjectValid(person))
        return level;
    const int current = person->GetHealth();
    if (level <= current)
        return current;
    // Only the injured person's own corps decides here; there is no acting object to consider.
    if (report && person->IsPlayerCorps()) {
        const char* state = GetHealthStateName(HealthState(level));
        GetDisplayRequests().ShowLogOrNarration(DisplayText(7174, {person}).WithText(0, state),
            DisplayText(9939, {person}).WithText(0, state), 1, person->GetSquare(), person->GetForce(), 6, kKeepMusic);
    }
    return level;
}

void InjurePerson(CPersonData* person, int level, bool report)
{
    if (IsGameObjectValid(person))
        person->SetHealth(ReportPersonInjury(person, level, report), true);
}

void ReportFundsLoss(CGameData* place, CGameData* actor, int amount, int sound)
{
    ReportLoss(place, actor, FundsOf(place), amount, sound, 7170, 9935);
}

void ReportProvisionsLoss(CGameData* place, CGameData* actor, int amount, int sound)
{
    ReportLoss(place, actor, ProvisionsOf(place), amount, sound, 7172, 9985);
}

void ReportForceFundsGain(CGameData* actor, CForceData* receiver, int amount, int sound)
{
    ReportGain(actor, receiver, FundsOf(receiver), amount, sound, 7169);
}

void ReportForceProvisionsGain(CGameData* actor, CForceData* receiver, int amount, int sound)
{
    ReportGain(actor, receiver, ProvisionsOf(receiver), amount, sound, 7171);
}

void TransferItemWithReport(CGameData* giver, CPersonData* receiver, CItemData* item, bool report)
{
    if (!item)
        return;
    item->GiveTo(receiver, TRUE);
    if (!report || !IsGameObjectValid(item))
        return;
    // Narrower than IsPlayers: only player forces count here, not player corps.
    if (!(IsGameObjectValid(giver) && giver->IsPlayerForce())
        && !(IsGameObjectValid(receiver) && receiver->IsPlayerForce()))
        return;
    GetDisplayRequests().ShowNarration(
        DisplayText(6374, {IsGameObjectValid(giver) ? giver->GetForceRuler() : nullptr, receiver, item}), 5,
        kKeepMusic);
}

// The two limits apply in turn. Asked for 500 from a stock of 300 to one of 999900, the source
// loses 300, the target gains 100 and the answer is 100. A side without a treasury sets no limit
// and keeps no account, so a null source lets the target gain the full amount up to its cap.
int MoveFundsCapped(CGameData* from, CGameData* to, int amount)
{
    int moved = max(amount, 0);
    if (CForceData* source = GetTreasuryOf(from)) {
        moved = min(source->GetFunds(), moved);
        source->SubFunds(moved);
    }
    if (CForceData* target = GetTreasuryOf(to)) {
        moved = min(max(kSupplyCap - target->GetFunds(), 0), moved);
        target->AddFunds(moved);
    }
    return moved;
}

int MoveProvisionsCapped(CGameData* from, CGameData* to, int amount)
{
    int moved = max(amount, 0);
    if (CForceData* source = GetTreasuryOf(from)) {
        moved = min(source->GetProvisions(), moved);
        source->SubProvisions(moved);
    }
    if (CForceData* target = GetTreasuryOf(to)) {
        moved = min(max(kSupplyCap - target->GetProvisions(), 0), moved);
        target->AddProvisions(moved);
    }
    return moved;
}

// A missing person counts as intelligence 0 and gets the base of 60. Intelligence 95 gives 60 + 25
// + 5 = 90. Active hard rules replace this formula altogether.
int AbilitySuccessPercent(const CPersonData* person)
{
    const int v = person ? person->GetAbility(kAbilityIntelligence) : 0;
    if (GetHardRules().IsActive())
        return HardJudgementAccuracy(v, person && person->IsPlayerForce());
    return 60 + max(0, v - 70) + max(0, v - 90);
}

void PlayTurnMusic(CForceData* force)
{
    if (CVornApp* app = GetGameApp())
        app->GetSoundManager().ChangeMusic(GetTurnMusicNumber(force), TRUE);
}
