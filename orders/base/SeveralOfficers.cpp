/*
 * Chooses between a single and a multiple officer selection and passes the result on. Several
 * officers need both a listed command index and a live companion link, asked for at the moment of
 * the choice. The single path empties the chosen list, so an older group cannot travel with the
 * order.
 */
#include "orders/base/SeveralOfficers.h"

#include "game/app/CompanionLink.h"
#include "panels/list/ListSelection.h"
#include "world/lists/PersonList.h"
#include "world/records/PersonData.h"

namespace {

// 23 search, 24 recruitment, 25 false report, 26 disturbance, 28 relief,
// 29 discord, 30 burning, 31 seizure.
bool IsSeveralOfficerOrder(int commandIndex)
{
    switch (commandIndex) {
    case 23:
    case 24:
    case 25:
    case 26:
    case 28:
    case 29:
    case 30:
    case 31:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TakesSeveralOfficers(int commandIndex)
{
    const ICompanionLink* link = GetCompanionLink();
    return IsSeveralOfficerOrder(commandIndex) && link && link->IsLinked();
}

bool ChooseOrderOfficers(int commandIndex, CPersonData*& officer, CPersonList& candidates, int prompt,
    const ListPage* page, CPersonList& chosen)
{
    if (!TakesSeveralOfficers(commandIndex)) {
        chosen.RemoveAll();
        return SelectPerson(officer, candidates, prompt, page);
    }
    CPersonList picked;
    // Leaving here keeps the caller's officer and chosen list as they were.
    if (!SelectPersons(picked, candidates, candidates.GetCount(), prompt, page) || picked.IsEmpty())
        return false;
    chosen.CopyFrom(picked);
    officer = DowncastGameObject<CPersonData>(chosen.GetHead());
    return true;
}

void HandOverOfficerChoice(const CPersonList& chosen, CPersonData* officer, CPersonList& handed)
{
    handed.RemoveAll();
    // A group A, B with A as officer is handed over; with B as officer, nothing is.
    if (chosen.GetCount() > 1 && chosen.GetHead() == officer)
        handed.CopyFrom(chosen);
}
