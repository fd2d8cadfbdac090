// Lists of forces and corps (one table of 50 records) with the predicates
// and keys the computer player, diplomacy and the force dialogs choose by.
#pragma once

#include "world/lists/GameDataList.h"

class CForceData;

class CForceList : public CVornDataList {
    DECLARE_DYNAMIC(CForceList)
public:
    CForceList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 50; }

    static int IsPlayerForce(CListBlock* block);
    static int IsNotMarked(CListBlock* block);
    static int HasSeveralOfficers(CListBlock* block);
    // A main force that is not marked, or a marked one whose settings
    // option (state title - 4) is set.
    static int IsRankedMainForce(CListBlock* block);
    // A force the player may choose to play: a main force with a ruler that
    // the settings allow (as IsRankedMainForce).
    static int IsSelectableForce(CListBlock* block);
    static int IsCoalitionTarget(CListBlock* block);
    static int IsMainForce(CListBlock* block);
    // CListRefTest with a force.
    static int IsSameMainForceAs(CListBlock* block);
    static int IsOtherMainForceThan(CListBlock* block);
    static int IsFriendshipBetween(CListBlock* block);
    static int IsFriendshipGradeBetween(CListBlock* block);
    // CListRefTest with a rank record: a main force holding that rank.
    static int HasRank(CListBlock* block);
    // CListPointTest: travel days from the point to the ruler's base.
    static int IsTravelDaysBetween(CListBlock* block);
    // CListRefTest with a force: an unmarked main force other than the
    // reference that is neither its coalition partner nor linked with it.
    static int IsRivalOf(CListBlock* block);
    static int KeyPrestige(CListBlock* block);
    static int KeyFriendship(CListBlock* block);

    // The other records of the force's main force whose policy aims at the
    // target (policy 2 a force, policy 3 the force of a facility).
    int FillCorpsTargeting(CForceData* force, CForceData* target);
};
