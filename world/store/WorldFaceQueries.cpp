/*
 * Answers the face cache's questions from the world store through one stateless object; it is
 * registered by address, so it has static lifetime.
 */
#include "world/store/WorldFaceQueries.h"

#include "framework/draw/PictureCache.h"
#include "world/records/PersonData.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldStore.h"

namespace {

// Scenario kind of a story stage.
constexpr int kStoryStageKind = 9;

class CWorldFaceQueries : public IFaceWorldQueries {
public:
    int GetLoadedStoryStage() override
    {
        const WorldHeader& header = GetWorldHeader();
        // Outside a story the answer is -1, even when the scenario number is set.
        return header.scenarioKind == kStoryStageKind ? header.scenarioNumber : -1;
    }
    POINT GetFacePoint(int face) override { return ::GetFacePoint(face); }
    int GetPersonFaceNumber(const CPersonData* person) override { return person ? person->GetFaceNumber() : -1; }
};

CWorldFaceQueries g_queries;

} // namespace

void InstallWorldFaceQueries()
{
    SetFaceWorldQueries(&g_queries);
}
