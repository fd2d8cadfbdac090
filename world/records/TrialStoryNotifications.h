// What the story of a trial stage is told of, and asked, while the world's
// rules run: a unit entering a facility, a facility falling, a unit
// destroyed and the fate of its members, a force destroyed; and the making
// of the stage's story at the start of a story game. The events subsystem
// answers through its resident story object; it does nothing and gives the
// defaults noted here outside a story game or without a story, and so does
// the answer in place while none is installed.
#pragma once

#include "platform/win32/Types.h"

class CChiikiBuildingData;
class CForceData;
class CMapObjectData;
class CPersonData;
class CUnitData;

class ITrialStoryNotifications {
public:
    virtual ~ITrialStoryNotifications() = default;
    // Before the unit is merged into the garrison.
    virtual void NotifyTrialUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) = 0;
    // A facility is taken: after the chronicle entries, before ownership
    // and garrison change; and as the capture's last step.
    virtual void NotifyTrialFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner) = 0;
    virtual void NotifyTrialFacilityFallen(CChiikiBuildingData* facility, CForceData* newOwner) = 0;
    // A unit is about to be destroyed: the answer (default 0) is the value
    // the other questions of that destruction carry.
    virtual int NotifyTrialUnitDestroyed(CUnitData* unit, CMapObjectData* victor) = 0;
    // The destruction's last step; answers the value (default: unchanged).
    virtual int NotifyTrialUnitDestroyedAfter(int value, CUnitData* unit, CMapObjectData* victor) = 0;
    // Before each destruction report (kind 1 or 2); false suppresses it.
    virtual bool NotifyTrialDestroyedReport(int value, int kind, CUnitData* unit, CMapObjectData* victor) = 0;
    // Before each report of a beaten unit's member's fate (kind 1 captured
    // with his last words, 2 captured, 3 escaped); false suppresses it.
    virtual bool NotifyTrialMemberFate(int value, int kind, CUnitData* unit, CPersonData* person) = 0;
    // After a force was destroyed (default: the value unchanged).
    virtual int NotifyTrialForceDestroyed(int value, CPersonData* ruler, CForceData* victor) = 0;
    // A new story game: the resident story object of the current stage.
    virtual void CreateTrialStoryObject() = 0;
    // The attack on a target takes its next attacking unit: true ends the
    // attack at once (default false).
    virtual bool NotifyTrialUnitEngages(CMapObjectData* unit, CMapObjectData* target);
    // A move took the unit from land to water or back (default nothing);
    // the position is the unit's new centre in map units.
    virtual void NotifyTrialUnitEmbarkChanged(CUnitData* unit, POINT position);
};

void SetTrialStoryNotifications(ITrialStoryNotifications* notifications);
// The installed answer, or the defaults; never null.
ITrialStoryNotifications& GetTrialStoryNotifications();

// One unit's destruction as the story sees it: told when it begins and when
// it ends, asked before each report.
class CDestructionContext {
public:
    CDestructionContext(CUnitData* unit, CMapObjectData* victor);
    ~CDestructionContext();
    CDestructionContext(const CDestructionContext&) = delete;
    CDestructionContext& operator=(const CDestructionContext&) = delete;
    bool AllowsReport(int kind) const;
    bool AllowsMemberFate(int kind, CPersonData* person) const;

private:
    CUnitData* m_unit;
    CMapObjectData* m_victor;
    int m_value;
};
