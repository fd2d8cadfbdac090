// The world store's answers to what the reference records (items,
// formations, ranks and titles, the chronicle log) ask of persons, forces,
// areas and the calendar: each question is answered from the store's own
// tables and records.
//
// Regional buildings and the base of a person's unit keep the "none" answers
// until their records live in the store.
#pragma once

#include "world/records/ReferenceLinks.h"

class CStoreReferenceLinks : public IReferenceLinks {
public:
    CPersonData* GetPersonByIndex(int index) override;
    CGameData* GetPersonRecord(CPersonData* person) override;
    int GetPersonStatus(CPersonData* person) override;
    CString GetPersonFullName(CPersonData* person) override;
    CForceData* GetPersonForce(CPersonData* person) override;
    BOOL IsPersonInSameForceAs(CPersonData* person, CForceData* force) override;
    int GetPersonOfficialTitle(CPersonData* person) override;
    int GetPersonBaseMapId(CPersonData* person) override;
    void SetPersonFormationPosition(CPersonData* person, int position) override;
    void PersonTakeItem(CPersonData* person, CItemData* item, BOOL recalc) override;
    void RemoveItemFromPersonList(CPersonData* person, CItemData* item) override;
    void RecomputePersonAbilities(CPersonData* person) override;

    CForceData* GetForceByIndex(int index) override;
    CPersonData* GetForceRuler(CForceData* force) override;
    CString GetForceName(CForceData* force) override;
    int GetForceRankIndex(CForceData* force) override;
    int GetForceStateTitleIndex(CForceData* force) override;
    int GetForceColor(CForceData* force) override;

    CAreaData* GetAreaByIndex(int index) override;
    CString GetAreaName(int index) override;
    CChiikiBuildingData* GetRegionalBuildingByMapId(int id) override;
    CString GetRegionalBuildingName(int id) override;

    CForceData* GetActingForce() override;
    CForceData* GetListSubject() override;
    void GetToday(int& year, int& month, int& day) override;
};

// The name of the state title with that table index when that record is
// valid; null otherwise.
const char* LookUpStateTitleName(int number);

// Installs the store's answers to the records: the reference records' links
// and the state-title names the forces show. Called once where the world is
// set up (and by tests); installing again changes nothing.
void InstallStoreReferenceLinks();
