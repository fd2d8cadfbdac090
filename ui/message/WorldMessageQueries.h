// The message engine's questions answered from the world: persons and forces
// from their records, the scenario number from the world header, the date,
// history mode and event flags from the game progress.
//
// A record argument of the wrong class answers as a missing one (false or
// 0). The person's unit (on a field order, its flag word) keeps the "none"
// answers until the unit records live in the world store.
#pragma once

#include "ui/message/MessageWorld.h"

class CWorldMessageQueries : public CMessageWorldQueries {
public:
    DWORD GetPersonFlagWord(CGameData* person) override;
    bool IsRulerOfRank(CGameData* person, int level) override;
    // Holds an official title (any; the engine asks with 0).
    bool HasShakui(CGameData* person, int level) override;
    bool IsFemale(CGameData* person) override;
    // The third name is the courtesy name.
    bool HasThirdName(CGameData* person) override;
    bool IsParentOrChildOf(CGameData* a, CGameData* b) override;
    bool IsSiblingOf(CGameData* a, CGameData* b) override;
    bool IsSameFamily(CGameData* a, CGameData* b) override;
    bool IsElderKinOf(CGameData* a, CGameData* b) override;
    bool IsYoungerKinOf(CGameData* a, CGameData* b) override;
    int GetCompatibilityDistance(CGameData* a, CGameData* b) override;
    bool HasItemByIndex(CGameData* person, int itemIndex) override;
    // An item of that kind is in his list.
    bool HasItemOfType(CGameData* person, int itemType) override;
    bool IsInSameForceAsObject(CGameData* person, CGameData* object) override;

    bool HasStateTitle(CGameData* force) override;
    int GetFriendship(CGameData* force, CGameData* other) override;

    int GetScenarioNumber() override;
    int GetYear() override;
    int GetSeason() override;
    int GetMonth() override;
    int GetDay() override;
    int GetHistoryMode() override;
    bool TestEventFlag(int n) override;
};

// Installs the world's answers for the message engine; called where the
// engines are set up at start (and by tests). Installing again changes
// nothing.
void InstallWorldMessageQueries();
