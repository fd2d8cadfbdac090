/*
 * Answers the records' questions about persons, forces, buildings and areas by forwarding them to
 * the store's tables, the game progress and the record objects. Where a record may be absent, a
 * query gives a neutral value such as -1, null or an empty text, and a change does nothing, so
 * callers can pass on a lookup's result unchecked. InstallStoreReferenceLinks must run before
 * records can reach the store through this object.
 */
#include "world/store/StoreReferenceLinks.h"

#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"
#include "world/store/PersonTable.h"
#include "world/store/ReferenceTables.h"
#include "world/store/WorldStore.h"

// The leading :: reaches the table function of the same name; without it the method would call
// itself. The other lookups named like their table function do the same.
CPersonData* CStoreReferenceLinks::GetPersonByIndex(int index)
{
    return ::GetPersonByIndex(index);
}

// The conversion to the base class needs the full class definition, which this file includes. Null
// stays null.
CGameData* CStoreReferenceLinks::GetPersonRecord(CPersonData* person)
{
    return person;
}

// No person counts as dormant.
int CStoreReferenceLinks::GetPersonStatus(CPersonData* person)
{
    return person ? person->GetStatus() : kPersonDormant;
}

CString CStoreReferenceLinks::GetPersonFullName(CPersonData* person)
{
    CString text;
    if (person)
        person->AppendFullName(text);
    return text;
}

CForceData* CStoreReferenceLinks::GetPersonForce(CPersonData* person)
{
    return person ? person->GetForce() : nullptr;
}

BOOL CStoreReferenceLinks::IsPersonInSameForceAs(CPersonData* person, CForceData* force)
{
    return person && person->IsInSameForceAs(force) ? TRUE : FALSE;
}

int CStoreReferenceLinks::GetPersonOfficialTitle(CPersonData* person)
{
    return person ? person->GetShakuiIndex() : -1;
}

// -1 stands both for no person and for a person without a base.
int CStoreReferenceLinks::GetPersonBaseMapId(CPersonData* person)
{
    const CChiikiBuildingData* base = person ? person->GetBase() : nullptr;
    return base ? base->GetId() : -1;
}

CChiikiBuildingData* CStoreReferenceLinks::GetRegionalBuildingByMapId(int id)
{
    return ::GetRegionalBuildingByMapId(id);
}

CString CStoreReferenceLinks::GetRegionalBuildingName(int id)
{
    const CChiikiBuildingData* facility = ::GetRegionalBuildingByMapId(id);
    return facility ? CString(facility->GetName()) : CString();
}

void CStoreReferenceLinks::SetPersonFormationPosition(CPersonData* person, int position)
{
    if (person)
        person->SetFormationPosition(position);
}

// Sets both sides of the link, the person's list and the item's holder. A previous holder's list
// is not touched here. With recalc off, the abilities stay as they were until
// RecomputePersonAbilities is called.
void CStoreReferenceLinks::PersonTakeItem(CPersonData* person, CItemData* item, BOOL recalc)
{
    if (!person || !item)
        return;
    person->AddItemToList(item);
    item->SetHolder(person);
    if (recalc)
        person->RecalcAbilities();
}

// Changes the list alone: the item's holder stays set and the abilities are not recalculated, so
// both are left to the caller.
void CStoreReferenceLinks::RemoveItemFromPersonList(CPersonData* person, CItemData* item)
{
    if (person)
        person->RemoveItemFromList(item);
}

void CStoreReferenceLinks::RecomputePersonAbilities(CPersonData* person)
{
    if (person)
        person->RecalcAbilities();
}

CForceData* CStoreReferenceLinks::GetForceByIndex(int index)
{
    return ::GetForceByIndex(index);
}

CPersonData* CStoreReferenceLinks::GetForceRuler(CForceData* force)
{
    return force ? force->GetRuler() : nullptr;
}

CString CStoreReferenceLinks::GetForceName(CForceData* force)
{
    return force ? force->GetName() : CString();
}

int CStoreReferenceLinks::GetForceRankIndex(CForceData* force)
{
    // Rank 8 is a record too (the lowest rank, without a name); a value
    // outside the nine records means none.
    const int rank = force ? force->GetKanshakuIndex() : -1;
    return rank >= 0 && rank < kKanshakuCount ? rank : -1;
}

int CStoreReferenceLinks::GetForceStateTitleIndex(CForceData* force)
{
    return force ? force->GetStateTitleIndex() : -1;
}

// 0xFF is the answer for no force.
int CStoreReferenceLinks::GetForceColor(CForceData* force)
{
    return force ? force->GetColor() : 0xFF;
}

CAreaData* CStoreReferenceLinks::GetAreaByIndex(int index)
{
    return ::GetAreaByIndex(index);
}

CString CStoreReferenceLinks::GetAreaName(int index)
{
    const CAreaData* area = ::GetAreaByIndex(index);
    return area ? CString(area->GetFirstName()) : CString();
}

CForceData* CStoreReferenceLinks::GetActingForce()
{
    return GetGameProgress().GetActingForce();
}

CForceData* CStoreReferenceLinks::GetListSubject()
{
    return GetGameProgress().GetListSubject();
}

void CStoreReferenceLinks::GetToday(int& year, int& month, int& day)
{
    const CGameProgress& progress = GetGameProgress();
    year = progress.GetYear();
    month = progress.GetMonth();
    day = progress.GetDay();
}

// Gives null, not an empty text, when the number has no valid title. The name belongs to the title
// record and is not copied here.
const char* LookUpStateTitleName(int number)
{
    const CKokugouData* title = GetKokugouByIndex(number);
    return IsGameObjectValid(title) ? title->GetName() : nullptr;
}

void InstallStoreReferenceLinks()
{
    // Static because its address is handed out and has to outlive this call.
    static CStoreReferenceLinks links;
    SetReferenceLinks(&links);
    SetStateTitleNameLookup(&LookUpStateTitleName);
}
