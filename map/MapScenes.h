// The scenes that the map hands the story over to, and the scene objects it
// shows but does not make itself: the battle (zoom-in) scene, the duel, the
// slide shows, the change of season and the rising and sinking numbers. (A ruler's chronicle opens
// through the rule dialogs, world/records/RuleDialogs.h.)
// They are built with the scenes' own code and reach the map through this
// interface, which the program installs at start. Uninstalled, the
// stand-ins show nothing, so that a queue plays through without them.
#pragma once

#include "platform/win32/Types.h"

class CIkkiScript;
class CMainmapView;
class CMotionVO;
struct SlideShowList;
struct ZoomInParams;

class IMapScenes {
public:
    virtual ~IMapScenes() = default;
    // The battle scene, modal, over the block and the sub-list it holds.
    virtual void RunZoomInScene(ZoomInParams& params) = 0;
    // The duel scene, modal; a script that is not enabled shows nothing.
    virtual void RunDuelScene(CIkkiScript& script) = 0;
    // The slide-show scene, modal, with a music number (-1 none); answers
    // its result field.
    virtual int RunSlideShowScene(const SlideShowList& slides, int music) = 0;
    // A number rising (positive) or sinking (negative) at a point: the text
    // in number style 0..2, at the depth, after delay ms. Null when it
    // cannot be made; the caller adds it to its list.
    virtual CMotionVO* CreateUpDownNumber(LPCSTR text, int style, POINT point, LONG depth, int delay, int value) = 0;
    // The change of season over the main map, modal: while it runs it loads
    // the season's palette and shows the new date, so that the map shows
    // the season when it ends.
    virtual void RunSeasonChangeScene(CMainmapView& view, int season) = 0;
};

// The scenes of the program when nothing else is installed: each shows
// nothing and answers 0 or null; the change of season still changes the
// map's season and date.
class CMapSceneStandIns : public IMapScenes {
public:
    void RunZoomInScene(ZoomInParams&) override { }
    void RunDuelScene(CIkkiScript&) override { }
    int RunSlideShowScene(const SlideShowList&, int) override { return 0; }
    CMotionVO* CreateUpDownNumber(LPCSTR, int, POINT, LONG, int, int) override { return nullptr; }
    void RunSeasonChangeScene(CMainmapView& view, int season) override;
};

// Installs the scenes (null: the stand-ins); answers the ones replaced.
IMapScenes* SetMapScenes(IMapScenes* scenes);
// The installed scenes, or the stand-ins; never null.
IMapScenes& GetMapScenes();
