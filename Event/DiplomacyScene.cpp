// The court's audiences staged by the diplomacy scene: the person of the
// message speaks first, the host force's ruler answers with the line.
#include "Event/DiplomacyScene.h"

#include "game/display/DisplayRequests.h"
#include "map/anime/GaikouDlg.h"
#include "world/records/ForceData.h"

namespace {

class CCourtAudienceScene : public IDiplomacyScene {
public:
    void RunDiplomacyScene(
        int kind, CForceData* force, CPersonData* person, const DisplayText& message, const DisplayText& line) override
    {
        GaikouParams params;
        params.kind = kind;
        params.host = force;
        params.messages[0] = {ComposeDisplayText(message), person};
        params.messages[1] = {ComposeDisplayText(line), IsGameObjectValid(force) ? force->GetRuler() : nullptr};
        RunGaikouDlg(params);
    }
};

} // namespace

void InstallDiplomacyScene()
{
    static CCourtAudienceScene scene;
    SetDiplomacyScene(&scene);
}
