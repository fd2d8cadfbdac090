/*
 * Routes questions about linked records through one replaceable service. The installed pointer is
 * kept but not owned, so the service must outlive its use or be replaced with null first.
 */
#include "world/records/ReferenceLinks.h"

#include "world/records/GameData.h"

namespace {
IReferenceLinks g_defaultLinks;
IReferenceLinks* g_links = nullptr;
} // namespace

void SetReferenceLinks(IReferenceLinks* links)
{
    g_links = links;
}

IReferenceLinks& GetReferenceLinks()
{
    return g_links ? *g_links : g_defaultLinks;
}

bool IsPersonValid(CPersonData* person)
{
    return person && IsGameObjectValid(GetReferenceLinks().GetPersonRecord(person));
}

int GetPersonIndexOf(CPersonData* person)
{
    return IsPersonValid(person) ? GetReferenceLinks().GetPersonRecord(person)->GetIndex() : -1;
}
