/*
 * Answers the message engine's questions by turning each generic record into a person or force and
 * asking that record, or by reading the world header and game progress. Every record question
 * first goes through a checked downcast, and a null result ends it with 0 or false before the
 * record is used. Relations between two persons share one helper that checks both sides. The
 * calendar, scenario and event questions take no record and read the current world at each call,
 * so nothing is cached here. The object holds no state of its own, and one shared instance is
 * handed to the engine.
 */
#include "ui/message/WorldMessageQueries.h"

#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

CPersonData* AsPerson(CGameData* record)
{
    return DowncastGameObject<CPersonData>(record);
}

CForceData* AsForce(CGameData* record)
{
    return DowncastGameObject<CForceData>(record);
}

// Both records are valid persons.
template <class Test> bool BothPersons(CGameData* a, CGameData* b, Test test)
{
    CPersonData* first = AsPerson(a);
    CPersonData* second = AsPerson(b);
    // The test runs only after both casts succeed, so the lambdas below may use their two pointers
    // unchecked. The order is kept: x comes from a and y from b, which matters for the elder and
    // younger tests.
    return first && second && test(first, second);
}

} // namespace

DWORD CWorldMessageQueries::GetPersonFlagWord(CGameData* person)
{
    CPersonData* p = AsPerson(person);
    return p ? p->GetFlags() : 0;
}

bool CWorldMessageQueries::IsRulerOfRank(CGameData* person, int level)
{
    CPersonData* p = AsPerson(person);
    return p && p->IsRulerOfRank(level);
}

bool CWorldMessageQueries::HasShakui(CGameData* person, int /*level*/)
{
    CPersonData* p = AsPerson(person);
    // The level is ignored. Index 0 counts as a title; only a negative index means none.
    return p && p->GetShakuiIndex() >= 0;
}

bool CWorldMessageQueries::IsFemale(CGameData* person)
{
    CPersonData* p = AsPerson(person);
    return p && p->IsFemale();
}

bool CWorldMessageQueries::HasThirdName(CGameData* person)
{
    CPersonData* p = AsPerson(person);
    return p && p->HasCourtesyName();
}

bool CWorldMessageQueries::IsParentOrChildOf(CGameData* a, CGameData* b)
{
    return BothPersons(a, b, [](CPersonData* x, CPersonData* y) { return x->IsParentOrChildOf(y); });
}

bool CWorldMessageQueries::IsSiblingOf(CGameData* a, CGameData* b)
{
    return BothPersons(a, b, [](CPersonData* x, CPersonData* y) { return x->IsSibling(y); });
}

bool CWorldMessageQueries::IsSameFamily(CGameData* a, CGameData* b)
{
    return BothPersons(a, b, [](CPersonData* x, CPersonData* y) { return x->IsSameFamily(y); });
}

bool CWorldMessageQueries::IsElderKinOf(CGameData* a, CGameData* b)
{
    return BothPersons(a, b, [](CPersonData* x, CPersonData* y) { return x->IsElderRelative(y); });
}

bool CWorldMessageQueries::IsYoungerKinOf(CGameData* a, CGameData* b)
{
    return BothPersons(a, b, [](CPersonData* x, CPersonData* y) { return x->IsYoungerRelative(y); });
}

int CWorldMessageQueries::GetCompatibilityDistance(CGameData* a, CGameData* b)
{
    CPersonData* first = AsPerson(a);
    CPersonData* second = AsPerson(b);
    // 0 is also the answer when either record is no person, so a caller can't tell that case from
    // a distance of 0.
    return first && second ? first->GetCompatibilityDistance(second) : 0;
}

bool CWorldMessageQueries::HasItemByIndex(CGameData* person, int itemIndex)
{
    CPersonData* p = AsPerson(person);
    return p && p->HasItemIndex(itemIndex);
}

bool CWorldMessageQueries::HasItemOfType(CGameData* person, int itemType)
{
    CPersonData* p = AsPerson(person);
    return p && p->HasItemOfKind(itemType);
}

bool CWorldMessageQueries::IsInSameForceAsObject(CGameData* person, CGameData* object)
{
    CPersonData* p = AsPerson(person);
    // The object may be of another class than person, so it is only checked for validity, not
    // cast; the person's own method sorts out what it is.
    return p && IsGameObjectValid(object) && p->IsInSameForceAsObject(object);
}

bool CWorldMessageQueries::HasStateTitle(CGameData* force)
{
    CForceData* f = AsForce(force);
    return f && f->HasStateTitle();
}

int CWorldMessageQueries::GetFriendship(CGameData* force, CGameData* other)
{
    CForceData* f = AsForce(force);
    // Only the first record is cast here; the other goes on as it came, so its handling is left to
    // the force's method.
    return f ? f->GetFriendship(other) : 0;
}

int CWorldMessageQueries::GetScenarioNumber()
{
    return GetWorldHeader().scenarioNumber;
}

int CWorldMessageQueries::GetYear()
{
    return GetGameProgress().GetYear();
}

int CWorldMessageQueries::GetSeason()
{
    return GetGameProgress().GetSeason();
}

int CWorldMessageQueries::GetMonth()
{
    return GetGameProgress().GetMonth();
}

int CWorldMessageQueries::GetDay()
{
    return GetGameProgress().GetDay();
}

int CWorldMessageQueries::GetHistoryMode()
{
    return GetGameProgress().GetHistoryMode();
}

bool CWorldMessageQueries::TestEventFlag(int n)
{
    return GetGameProgress().TestEventFlag(n);
}

void InstallWorldMessageQueries()
{
    // Static because only the pointer is stored: the object must outlive this call. A later call
    // replaces whatever was installed in between with this same instance.
    static CWorldMessageQueries queries;
    SetMessageWorldQueries(&queries);
}
