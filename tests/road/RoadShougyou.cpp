/*
 * Gives the commerce order by clicks and records what it does to the city. Poll hands PollOrder
 * two answers: one takes the first two rows of the officer list, the other works the order dialog.
 * AnswerOrder notes the city's commerce and sets m_given, without which NoteGiven and NoteAfter
 * record nothing.
 */
#include "tests/road/RoadShougyou.h"

#include "commands/NaiseiExec.h"
#include "commands/entries/CityEntries.h"
#include "commands/turn/CommandMenu.h"
#include "orders/person/OrderDevelopmentDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/VornListDlg.h"
#include "tests/road/ControlClick.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

bool CRoadShougyouClicks::Poll()
{
    return PollOrder(
        PlayerCommandId(CShougyouEntry::kCommandIndex),
        [this](CVornListDlg& list) { return TakeFirstTwoRows(list, kPersonPageCommerce); },
        [this](CWnd* active) {
            return AnswerOpen<COrderShougyouDlg>(active, [this](COrderShougyouDlg& d) { AnswerOrder(d); });
        });
}

void CRoadShougyouClicks::AnswerOrder(COrderShougyouDlg& order)
{
    // The dialog is answered in two steps: until the officer list has been answered, the only
    // click is on the choose button.
    if (!m_listAnswered) {
        Click(order, COrderDevelopmentDlg::kChooseButton);
        return;
    }
    auto* city = DowncastGameObject<CCityData>(m_city);
    if (order.GetChosen().IsEmpty() || !order.IsControlEnabled(kOrderExecuteId) || !city) {
        // The order is called off and the run notes it.
        Fail("the commerce dialog refused 執行");
        // m_given stays false on this path, so commerceBefore and commerceAfter keep their -1.
        Click(order, kOrderCancelId);
        return;
    }
    // Noted ahead of the click on 執行, so that commerceBefore is the value the order starts from.
    m_commerce.city = city->GetIndex();
    m_commerce.officers = PersonIndices(order.GetChosen());
    m_commerce.commerceBefore = city->GetCommerce();
    m_dialogs.push_back("commerce of " + std::to_string(m_commerce.officers.size()) + ", 執行");
    m_given = m_commerce.given = true;
    ClickControl(m_backend, order, kOrderExecuteId);
}

// The ruler may stay in a city his force does not hold; then the lowest-indexed city of the force
// serves, and nullptr means it has none.
CChiikiBuildingData* CRoadShougyouClicks::ActingFacility(CForceData* force)
{
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    CCityData* city = ruler ? ruler->GetCity() : nullptr;
    if (IsGameObjectValid(city) && city->GetCorps() == force)
        return city;
    // Else the force's first city.
    for (int i = 0; i < kCityCount; ++i)
        if (city = GetCityByIndex(i); IsGameObjectValid(city) && city->GetCorps() == force)
            return city;
    return nullptr;
}

void CRoadShougyouClicks::NoteGiven()
{
    // The run notes every order given, a later turn's too, and a month's
    // start clears the mark: the first note after the commerce tells.
    if (auto* city = DowncastGameObject<CCityData>(m_city); m_given && city && !m_markNoted) {
        m_commerce.marked = (city->GetCityFlags() & NaiseiMarks::kCityCommerceDone) != 0;
        // Set only once the mark was read: if m_city gives no city, the next call tries again.
        m_markNoted = true;
    }
}

void CRoadShougyouClicks::NoteAfter()
{
    auto* city = DowncastGameObject<CCityData>(m_city);
    // Below 0 means not yet read, so the first reading stands, even one of 0, and later calls
    // leave it alone.
    if (m_given && city && m_commerce.commerceAfter < 0)
        m_commerce.commerceAfter = city->GetCommerce();
}
