/*
 * Passes the rules' story notices to one installed listener, or to a fallback that allows the
 * reports and hands values back unchanged. A destruction context brackets the end of one unit: its
 * constructor fetches a value from the listener, its questions carry that value back, and its
 * destructor closes with it. The context borrows the unit and victor pointers, so both must still
 * be usable when it ends.
 */
#include "world/records/TrialStoryNotifications.h"

namespace {
// No story: nothing is told, every question is answered yes.
class CNoStory : public ITrialStoryNotifications {
public:
    void NotifyTrialUnitEntersFacility(CUnitData*, CChiikiBuildingData*) override { }
    void NotifyTrialFacilityFalling(CChiikiBuildingData*, CForceData*) override { }
    void NotifyTrialFacilityFallen(CChiikiBuildingData*, CForceData*) override { }
    int NotifyTrialUnitDestroyed(CUnitData*, CMapObjectData*) override { return 0; }
    int NotifyTrialUnitDestroyedAfter(int value, CUnitData*, CMapObjectData*) override { return value; }
    bool NotifyTrialDestroyedReport(int, int, CUnitData*, CMapObjectData*) override { return true; }
    bool NotifyTrialMemberFate(int, int, CUnitData*, CPersonData*) override { return true; }
    int NotifyTrialForceDestroyed(int value, CPersonData*, CForceData*) override { return value; }
    void CreateTrialStoryObject() override { }
};

CNoStory g_none;
ITrialStoryNotifications* g_notifications = nullptr;
} // namespace

// This and the next method have bodies, so a listener may leave them out, as the fallback class
// above does.
bool ITrialStoryNotifications::NotifyTrialUnitEngages(CMapObjectData*, CMapObjectData*)
{
    return false;
}

void ITrialStoryNotifications::NotifyTrialUnitEmbarkChanged(CUnitData*, POINT) { }

void SetTrialStoryNotifications(ITrialStoryNotifications* notifications)
{
    // The pointer is borrowed, not owned; passing null brings the fallback back.
    g_notifications = notifications;
}

ITrialStoryNotifications& GetTrialStoryNotifications()
{
    return g_notifications ? *g_notifications : g_none;
}

CDestructionContext::CDestructionContext(CUnitData* unit, CMapObjectData* victor)
    : m_unit(unit)
    , m_victor(victor)
    , m_value(GetTrialStoryNotifications().NotifyTrialUnitDestroyed(unit, victor))
{
}

CDestructionContext::~CDestructionContext()
{
    // The returned value is dropped, since the context ends here.
    GetTrialStoryNotifications().NotifyTrialUnitDestroyedAfter(m_value, m_unit, m_victor);
}

bool CDestructionContext::AllowsReport(int kind) const
{
    return GetTrialStoryNotifications().NotifyTrialDestroyedReport(m_value, kind, m_unit, m_victor);
}

bool CDestructionContext::AllowsMemberFate(int kind, CPersonData* person) const
{
    return GetTrialStoryNotifications().NotifyTrialMemberFate(m_value, kind, m_unit, person);
}
