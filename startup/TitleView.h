// The title picture that the start-up shows until the player clicks: a
// still, a second still below and two animated strips over them.
#pragma once

#include "framework/draw/Sprite.h"
#include "startup/SceneViews.h"

class CTitleView : public CStartupSceneView {
    DECLARE_DYNCREATE(CTitleView)
public:
    static constexpr int kFirstSheet = 3000;
    static constexpr int kSheetCount = 4;

    CTitleView() = default;
    // The objects go before the stills they show.
    ~CTitleView() override { m_objectList.RemoveAll(TRUE); }

    BOOL MakeScene() override;
    bool RegisterPictures() override;
    // "G_TitlVX.r7" from the program's own folder.
    bool LoadArchives() override;

private:
    // Members, not counted: the object list never deletes them.
    CSprite m_title;
    CSprite m_still;
};
