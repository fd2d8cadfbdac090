/*
 * Supplies what scripted events share: the common guard, the test for a rise in rank, the numbered
 * sets, the tutorial deadline and the choice dialogs. InstallGameEvents hands over one factory
 * object, and through it the turn code gets the event sets without knowing their classes. A set's
 * Accept decides which numbers it takes, and CNumberedEventSet::Step notes finished events in a
 * journal pointer shared by the numbered sets. SetEventJournal must therefore be called before a
 * set steps if its events are to be recorded.
 */
#include "Event/HistoricalEvent.h"

#include <iterator>

#include "Event/TrialScript.h"
#include "Event/TrialStory.h"
#include "game/turn/GameEvents.h"
#include "game/turn/ValueReports.h"
#include "world/lists/TypedLists.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/KanshakuData.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/store/WorldStore.h"

namespace {

// The closing -1 is counted in the size given to the set; Accept refuses it, which ends the pass.
constexpr int kTutorialEvents[] = {67, 68, 69, 70, 71, 72, -1};
constexpr int kTutorialGameMode = WorldHeader::kKindTutorial;
constexpr int kTrialGameMode = WorldHeader::kKindTrialStory;

// Borrowed from the caller and not freed here: the vector must outlive its use, or be replaced by
// null first.
std::vector<int>* g_journal = nullptr;

class CProgramGameEvents : public IGameEvents {
public:
    CTask* CreateTutorialEventSet(CTask* parent) override { return new CTutorialEventSet(parent); }
    CTask* CreateTrialEventSet(CTask* parent) override { return new CEvtTrialSet(parent); }
    void ShowStageLocationPicture() override { ::ShowStageLocationPicture(); }
    void EnsureTrialStoryObject() override { ::EnsureTrialStoryObject(); }
    void DeleteTrialStoryObject() override { ::DeleteTrialStoryObject(); }
    CTask* CreateHistoricalEventSet(CTask* parent, const int* numbers, int count) override
    {
        return new CHistoricalEventSet(parent, numbers, count);
    }
    // The month task's defeat path reaches the resident object directly.
    void FailTrialStage() override
    {
        // Without a resident story object the defeat has nobody to reach and is passed over.
        if (CEvtTrialBase* story = GetTrialStoryObject())
            story->OnDefeat();
    }
};

} // namespace

// --- the event base ------------------------------------------------------------

CHistoricalEvent::~CHistoricalEvent() = default;

bool CHistoricalEvent::PassesCommonGuard()
{
    const int mode = GetCurrentGameMode();
    return CEvent::Condition() && mode != kTutorialGameMode && mode != kTrialGameMode;
}

bool CHistoricalEvent::CanRiseInRank(CForceData* force)
{
    if (!IsGameObjectValid(force) || !force->GetKanshakuData())
        return false;
    const int rank = force->GetKanshakuIndex();
    // Lower indices are higher ranks, so index 0 has nothing above it and rank - 1 would be no
    // index.
    if (rank <= 0)
        return false;
    // A force without a rank is judged by its land alone; its prestige is not looked at.
    if (rank == CForceData::kNoRank) {
        CAreaList areas;
        return force->GetFullyOwnedAreas(areas) > 0;
    }
    // At index 5 the record at index 4 sets the prestige needed, and an equal value is enough.
    const CKanshakuData* higher = GetKanshakuByIndex(rank - 1);
    return IsGameObjectValid(higher) && force->GetPrestige() >= higher->GetRankValue();
}

// --- the sets ---------------------------------------------------------------------

void CNumberedEventSet::Step()
{
    // The index already stands one past the event that ran: at index 3 the journal gets m_list[2].
    // At index 0 this gives -1, which the test below keeps away from the list.
    const int index = GetIndex() - 1;
    if (g_journal && !IsTaskStateFinished(GetState()) && GetLastChildResult() == kTaskResultEventDone && m_list
        && index >= 0)
        g_journal->push_back(m_list[index]);
    // Comes after the journal entry, because the base step may change the index, state and child
    // result read above.
    CEventSet::Step();
}

CTask* CNumberedEventSet::CreateEvent(int /*number*/)
{
    return nullptr;
}

int CNumberedEventSet::Accept(int number)
{
    return number >= 0 && number <= 104;
}

int CHistoricalEventSet::Accept(int number)
{
    return number >= 0 && number <= 29;
}

CTutorialEventSet::CTutorialEventSet(CTask* parent)
    : CNumberedEventSet(parent, kTutorialEvents, static_cast<int>(std::size(kTutorialEvents)))
{
}

int CTutorialEventSet::Accept(int number)
{
    return number >= 67 && number <= 72;
}

// --- the person pair ---------------------------------------------------------------

CPersonPairEvent::CPersonPairEvent(CTask* parent, int number, CPersonData* first, CPersonData* second)
    : CHistoricalEvent(parent, number)
    , m_first(first)
    , m_second(second)
    , m_firstForce(first ? first->GetForce() : nullptr)
    , m_secondForce(second ? second->GetForce() : nullptr)
{
}

bool CPersonPairEvent::IsSecondPersonNumber(int number) const
{
    return IsGameObjectValid(m_second) && m_second->GetPersonNumber() == number;
}

// --- the tutorial step -----------------------------------------------------------------

CTutorialEvent::CTutorialEvent(CTask* parent, int number)
    : CHistoricalEvent(parent, number)
    , m_step(GetGameProgress().GetTutorialStep())
    , m_force(GetGameProgress().GetTutorialForce())
{
}

void CTutorialEvent::Prepare()
{
    PlayTurnMusic(m_force);
}

void CTutorialEvent::SetDeadline(int year, int month, int day)
{
    m_deadline[0] = year;
    m_deadline[1] = month;
    m_deadline[2] = day;
}

bool CTutorialEvent::IsDeadlineReached() const
{
    return IsDeadlineDateReached(m_deadline[0], m_deadline[1], m_deadline[2]);
}

// --- choices -------------------------------------------------------------------------------

int AskTwoWayChoice(const DisplayText& text, const char* first, const char* second)
{
    const char* labels[] = {first, second};
    return GetRuleDialogs().ShowSelectDlg(text, static_cast<int>(std::size(labels)), labels);
}

int AskThreeWayChoice(const DisplayText& text, const char* first, const char* second, const char* third)
{
    const char* labels[] = {first, second, third};
    return GetRuleDialogs().ShowSelectDlg(text, static_cast<int>(std::size(labels)), labels);
}

void SetEventJournal(std::vector<int>* journal)
{
    g_journal = journal;
}

void InstallGameEvents()
{
    // Static, because SetGameEvents is given its address and the object must live on after this
    // call.
    static CProgramGameEvents events;
    SetGameEvents(&events);
    InstallTrialStoryNotifications();
}
