// What the reference records (items, formations, ranks and titles, and the
// chronicle log) ask of the records and objects they point at: persons,
// forces, areas, regional facilities and the calendar.
//
// Those records reach one another only through this interface, which the
// world store installs at start. Until it is installed (and for anything an
// installed service leaves to the defaults) every question answers "none":
// null, -1, false or the empty text.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class CGameData;
class CForceData;
class CPersonData;
class CAreaData;
class CChiikiBuildingData;
class CItemData;

class IReferenceLinks {
public:
    virtual ~IReferenceLinks() = default;

    // Persons.
    virtual CPersonData* GetPersonByIndex(int) { return nullptr; }
    // The person as a record (validity, index, parameters); null for null.
    virtual CGameData* GetPersonRecord(CPersonData*) { return nullptr; }
    virtual int GetPersonStatus(CPersonData*) { return -1; }
    virtual CString GetPersonFullName(CPersonData*) { return CString(); }
    virtual CForceData* GetPersonForce(CPersonData*) { return nullptr; }
    virtual BOOL IsPersonInSameForceAs(CPersonData*, CForceData*) { return FALSE; }
    virtual int GetPersonOfficialTitle(CPersonData*) { return -1; }
    // The MapObjectId of the base of the person's unit; -1 without one.
    virtual int GetPersonBaseMapId(CPersonData*) { return -1; }
    virtual void SetPersonFormationPosition(CPersonData*, int) { }
    // The person's TakeItem: the item joins his list unless already there,
    // the item's holder becomes him, abilities recomputed when asked.
    virtual void PersonTakeItem(CPersonData*, CItemData*, BOOL /*recalc*/) { }
    // The item list only; the item's holder field is the item's.
    virtual void RemoveItemFromPersonList(CPersonData*, CItemData*) { }
    virtual void RecomputePersonAbilities(CPersonData*) { }

    // Forces.
    virtual CForceData* GetForceByIndex(int) { return nullptr; }
    virtual CPersonData* GetForceRuler(CForceData*) { return nullptr; }
    virtual CString GetForceName(CForceData*) { return CString(); }
    // The rank record index the force holds (GetKanshakuData); -1 without one.
    virtual int GetForceRankIndex(CForceData*) { return -1; }
    virtual int GetForceStateTitleIndex(CForceData*) { return -1; }
    virtual int GetForceColor(CForceData*) { return 0xFF; }

    // Areas and regional facilities.
    virtual CAreaData* GetAreaByIndex(int) { return nullptr; }
    virtual CString GetAreaName(int) { return CString(); }
    virtual CChiikiBuildingData* GetRegionalBuildingByMapId(int) { return nullptr; }
    virtual CString GetRegionalBuildingName(int) { return CString(); }

    // The calendar.
    virtual CForceData* GetActingForce() { return nullptr; }
    // The force a title list is open over (the progress object's list
    // subject); null when none is.
    virtual CForceData* GetListSubject() { return nullptr; }
    virtual void GetToday(int& year, int& month, int& day)
    {
        year = 0;
        month = 0;
        day = 0;
    }
};

// Installs the service (null returns to the defaults).
void SetReferenceLinks(IReferenceLinks* links);
// The installed service, or the defaults; never null.
IReferenceLinks& GetReferenceLinks();

// Shorthands over the service.
bool IsPersonValid(CPersonData* person);
// The person's table index; -1 for a person that is not valid.
int GetPersonIndexOf(CPersonData* person);
