// Lists of persons: the predicates and keys every command dialog, planner,
// event and panel gathers officers with, the fills by place, facility,
// force and captivity, the best-by-value searches and the chance fill.
#pragma once

#include "world/lists/GameDataList.h"

class CForceData;
class CMapObjectData;

class CPersonList : public CVornDataList {
    DECLARE_DYNAMIC(CPersonList)
public:
    // Inline: executors and searches make and drop person lists by the
    // thousand.
    CPersonList()
        : CVornDataList(kElementClass)
    {
    }
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 850; }

    // --- predicates
    // CListTest (low the status mask, high the mode).
    static int IsStatusIn(CListBlock* block);
    static int IsRuler(CListBlock* block);
    static int IsOfficer(CListBlock* block);
    static int IsCaptive(CListBlock* block);
    static int IsFree(CListBlock* block);
    static int IsHidden(CListBlock* block);
    static int IsStandby(CListBlock* block);
    static int IsServing(CListBlock* block);
    // CListTest (low the tactic index).
    static int HasAssignedTactic(CListBlock* block);
    // Registered persons (numbers 700..799) and their states.
    static int IsRegistered(CListBlock* block);
    static int IsRegisteredNotReserved(CListBlock* block);
    static int IsRegisteredInService(CListBlock* block);
    static int IsRegisteredWaiting(CListBlock* block);
    static int IsRegisteredActive(CListBlock* block);
    static int IsHurt(CListBlock* block);
    // CListTest (high the year).
    static int IsOfAgeIn(CListBlock* block);
    static int IsNotNumber650To699(CListBlock* block);
    // CListTest ranges.
    static int IsWarBetween(CListBlock* block);
    static int IsIntelligenceBetween(CListBlock* block);
    static int IsPoliticsBetween(CListBlock* block);
    static int IsLeadershipBetween(CListBlock* block);
    static int IsLoyaltyBetween(CListBlock* block);
    static int IsRighteousnessBetween(CListBlock* block);
    static int IsPersonalityBetween(CListBlock* block);
    static int IsHealthBetween(CListBlock* block);
    // CListRefTest.
    static int IsInSameForceAs(CListBlock* block);
    static int IsOfCorps(CListBlock* block);
    static int IsCaptiveOf(CListBlock* block);
    static int IsServingInCity(CListBlock* block);
    static int IsFreeInCity(CListBlock* block);
    static int IsAtBase(CListBlock* block);
    static int IsSameFamilyAs(CListBlock* block);
    // CListTest (low the tactic index).
    static int HasLearnedTactic(CListBlock* block);
    static int IsUnitFree(CListBlock* block);
    static int IsIdle(CListBlock* block);
    static int IsNotFreeMarked(CListBlock* block);
    static int IsNotFlag14(CListBlock* block);
    // CListRefTest with a force.
    static int IsTransferableTo(CListBlock* block);
    static int IsRecruitTargetOf(CListBlock* block);
    static int IsPoachTargetOf(CListBlock* block);

    // --- keys
    static int KeyWar(CListBlock* block);
    static int KeyIntelligence(CListBlock* block);
    static int KeyPolitics(CListBlock* block);
    static int KeyLeadership(CListBlock* block);
    static int KeyAbilitySum(CListBlock* block);
    static int KeyAge(CListBlock* block);
    static int KeyLoyalty(CListBlock* block);
    // CListPointTest.
    static int KeyTravelDays(CListBlock* block);
    // CListRefTest with a person.
    static int KeyCompatibility(CListBlock* block);
    static int KeyTitleGrade(CListBlock* block);
    static int KeyTitleOrder(CListBlock* block);
    static int KeyRankOrder(CListBlock* block);
    // 200000 for a ruler, else person index + 1000 x the ability.
    static int KeyWarOrder(CListBlock* block);
    static int KeyIntelligenceOrder(CListBlock* block);
    static int KeyPoliticsOrder(CListBlock* block);
    static int KeyLeadershipOrder(CListBlock* block);
    static int KeyServiceLoyalty(CListBlock* block);
    static int KeyFormationRow(CListBlock* block);

    // --- queries (each answers the count)
    // Valid persons of status 0..5 whose base (or unit) is the place / unit.
    int FillAtLocation(CGameData* place, bool append);
    int FillInUnit(CMapObjectData* unit, bool append);
    // The persons of each facility (its garrison's members) that the
    // predicate accepts (all without one).
    int FillFromFacilities(const CGameDataList& facilities, ListPredicate predicate, CListBlock* block, bool append);
    int FillFromBuilding(CGameData* facility, ListPredicate predicate, bool append);
    int FillFromCities(const CGameDataList& cities, ListPredicate predicate, bool append);
    // The same over the facilities owned by each force (a list of forces or
    // one force).
    int FillFromForceFacilities(const CGameDataList& forces, ListPredicate predicate, bool append);
    int FillFromForceFacilities(CForceData* force, ListPredicate predicate, bool append);
    // The hidden persons of each facility's garrison.
    int FillHiddenAt(const CGameDataList& facilities, ListPredicate predicate, bool append);
    // The captives of each facility's garrison.
    int FillCaptivesAt(const CGameDataList& facilities, ListPredicate predicate, CListBlock* block, bool append);
    int FillCaptivesAt(CGameData* facility, ListPredicate predicate, CListBlock* block, bool append);
    // The captives held in the facilities owned by each force.
    int FillCaptivesInForce(const CGameDataList& forces, ListPredicate predicate, bool append);
    int FillCaptivesInForce(CForceData* force, ListPredicate predicate, bool append);
    // The persons of status 1..3 serving the force, filtered.
    int FillSubordinatesOf(CForceData* force, ListPredicate predicate, CListBlock* block, bool append);
    // Appends (never empties) the captives held by the holder's main force
    // whose home force is of the owner's main force.
    int FillCaptivesHeldBy(CForceData* holder, CForceData* owner);
    // The captives of the force held by any other main force.
    int FillCaptivesAbroad(CForceData* force);

    // --- best by value; null without a valid person
    CGameData* FindBestByParam(int* value, int paramId, bool highest) const;
    // n 0..3: leadership, war, intelligence, politics.
    CGameData* FindBestByAbility(int* value, int n, bool highest) const;
    // n 0..8: proficiency in tactic group n.
    CGameData* FindBestByProficiency(int* value, int n, bool highest) const;
    // Valid persons of the list whose assigned-tactic class is n (0..3).
    int CountByAssignedTacticClass(int n) const;

    // Takes each source person with the predicate's value as a chance in
    // percent, until wanted persons are held or the examine limit is
    // reached.
    int FillByChanceWithArgs(const CGameDataList& source, ListPredicate predicate, CListBlock* block, bool append,
        int examineLimit, int wanted);
    int FillByChance(const CGameDataList& source, ListPredicate predicate, bool append, int examineLimit, int wanted);

private:
    // The person record's class, which this header cannot name.
    static const CRuntimeClass* const kElementClass;
};
