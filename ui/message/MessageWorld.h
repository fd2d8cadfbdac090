// What the message engine asks of the world beyond the records' parameter
// interface: relations and tests of persons and forces, the calendar and the
// game progress. The world installs its answers at start; until then (and in
// tests that do not install their own) every question answers 0 or false.
#pragma once

#include "platform/win32/Types.h"

class CGameData;

class CMessageWorldQueries {
public:
    virtual ~CMessageWorldQueries() = default;

    // Persons (the engine passes only valid person records).
    virtual DWORD GetPersonFlagWord(CGameData*) { return 0; }
    virtual bool IsRulerOfRank(CGameData*, int /*level*/) { return false; }
    virtual bool HasShakui(CGameData*, int /*level*/) { return false; }
    virtual bool IsFemale(CGameData*) { return false; }
    virtual bool HasThirdName(CGameData*) { return false; }
    virtual bool IsParentOrChildOf(CGameData*, CGameData*) { return false; }
    virtual bool IsSiblingOf(CGameData*, CGameData*) { return false; }
    virtual bool IsSameFamily(CGameData*, CGameData*) { return false; }
    virtual bool IsElderKinOf(CGameData*, CGameData*) { return false; }
    virtual bool IsYoungerKinOf(CGameData*, CGameData*) { return false; }
    virtual int GetCompatibilityDistance(CGameData*, CGameData*) { return 0; }
    // HasItem of the item with that table index (no item: false).
    virtual bool HasItemByIndex(CGameData*, int /*itemIndex*/) { return false; }
    virtual bool HasItemOfType(CGameData*, int /*itemType*/) { return false; }
    virtual bool IsInSameForceAsObject(CGameData*, CGameData*) { return false; }
    // The person's unit: on a field order, and its flag word (0 without a valid unit).
    virtual bool IsUnitOnFieldOrder(CGameData*) { return false; }
    virtual DWORD GetUnitFlagWord(CGameData*) { return 0; }

    // Forces.
    virtual bool HasStateTitle(CGameData*) { return false; }
    virtual int GetFriendship(CGameData*, CGameData*) { return 0; }

    // World header and game progress.
    virtual int GetScenarioNumber() { return 0; }
    virtual int GetYear() { return 0; }
    virtual int GetSeason() { return 0; }
    virtual int GetMonth() { return 0; }
    virtual int GetDay() { return 0; }
    virtual int GetHistoryMode() { return 0; }
    virtual bool TestEventFlag(int) { return false; }
};

// Installs the world's answers (null goes back to the default ones).
void SetMessageWorldQueries(CMessageWorldQueries* queries);
CMessageWorldQueries& GetMessageWorldQueries();
