/*
 * Keeps one installed script pointer and a neutral fallback object, so callers get a usable
 * reference even when nothing is installed. A destruction context checks once, while it is built,
 * whether the world is a story stage; its questions and its closing notice then follow that stored
 * answer.
 */
#include "world/records/StoryHooks.h"

#include "world/store/WorldStore.h"

namespace {
// A game without a story script: nothing is told, every question is yes.
class CNoStoryScript : public IStoryHooks {
public:
    int OnUnitDestroyed(CUnitData*) override { return 0; }
    bool AllowDestructionTexts(int, int) override { return true; }
    void OnUnitDestructionDone(int) override { }
    void OnUnitEntersFacility(CUnitData*, CChiikiBuildingData*) override { }
    void OnFacilityCaptured(CChiikiBuildingData*, CForceData*) override { }
    void OnFacilityCaptureDone(CChiikiBuildingData*, CForceData*) override { }
    int OnForceFallen(int value, CPersonData*, CGameData*) override { return value; }
    void CreateStoryStageScript(int) override { }
};

CNoStoryScript g_none;
IStoryHooks* g_hooks = nullptr;

constexpr int kStoryStageKind = 9;
} // namespace

void SetStoryHooks(IStoryHooks* hooks)
{
    g_hooks = hooks;
}

IStoryHooks& GetStoryHooks()
{
    return g_hooks ? *g_hooks : g_none;
}

CDestructionContext::CDestructionContext(CUnitData* unit)
    : m_story(GetWorldHeader().scenarioKind == kStoryStageKind)
{
    if (m_story)
        m_context = GetStoryHooks().OnUnitDestroyed(unit);
}

CDestructionContext::~CDestructionContext()
{
    // The end goes to the hooks installed at this moment, so they should not be exchanged while a
    // context lives.
    if (m_story)
        GetStoryHooks().OnUnitDestructionDone(m_context);
}

bool CDestructionContext::Allows(int phase) const
{
    return !m_story || GetStoryHooks().AllowDestructionTexts(m_context, phase);
}
