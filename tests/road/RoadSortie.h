// 出征 as the player gives it by clicks in one command phase (see
// RoadPlayerSortie), and the unit it formed as the run goes on.
#pragma once

#include "platform/win32/Types.h"
#include "tests/road/RoadClicks.h"
#include "tests/road/RoadRun.h"

class COrderShingunDlg;
class COrderShutsujinDlg;

class CRoadSortieClicks : public CRoadOrderClicks {
public:
    using CRoadOrderClicks::CRoadOrderClicks;

    // The target is a unit of another force in the field instead of a
    // facility: the least friendly force's, with the fewest troops, the
    // nearest of those.
    void TargetFieldUnits() { m_fieldUnitTarget = true; }
    // Against a field unit: the view showed none when the target was to be
    // clicked, and every stage was cancelled; the order may wait for a
    // later turn (Reset) and is no problem of the run.
    bool IsDeferred() const { return m_deferred; }
    // Against a field unit the view is first centred on the city, so that
    // the units it shows do not hang on where earlier turns left it (a
    // loaded game's view starts elsewhere than the straight run's).
    bool Start(CMainmapView& view, CForceData* force) override;
    // Against a field unit: the unit the order formed is gone (home again,
    // or lost) without having stood beside a unit of another force in the
    // field; another sortie may be sent (Reset).
    bool IsOverWithoutMeeting() const;
    void Reset() override;

    // Answers the command menu, the make-up and its person list, the target
    // and a relay square on the map, and the policy. Where the order cannot go on (no target to
    // click, the make-up refused), every stage is cancelled and the run notes it.
    bool Poll() override;
    // Once the order is given: the unit the first chosen officer serves in,
    // at the first call, and its square at every call while it stands.
    void NoteUnit();
    // At every pass of an execution phase: the unit's square, when it
    // stepped onto another since the last look.
    void NoteMarch();
    const RoadPlayerSortie& GetSortie() const { return m_sortie; }

private:
    void AnswerMakeUp(COrderShutsujinDlg& makeUp);
    void AnswerTarget(COrderShingunDlg& pick);
    // The point where the view shows the target alone: of the facilities
    // (or the field units) of other forces, one of the least friendly force, with the fewest
    // troops, nearest to the acting facility; chosen at the first call.
    bool FindTarget(COrderShingunDlg& pick, POINT& at);
    // The point where the view shows an empty land square within three
    // squares of the acting facility and no farther from the target: the
    // relay square, which bends the unit's march.
    bool FindRelay(COrderShingunDlg& pick, POINT& at);

    RoadPlayerSortie m_sortie;
    bool m_fieldUnitTarget = false;
    bool m_deferred = false;
};
