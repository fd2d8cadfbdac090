// The plain background on which the ending sequence draws.
#pragma once

#include "startup/SceneViews.h"

class CEndingView : public CStartupSceneView {
    DECLARE_DYNCREATE(CEndingView)
public:
    static constexpr int kFirstSheet = 3000;
    static constexpr int kSheetCount = 51;

    bool RegisterPictures() override;
    // "G_Ending.r7" from the data folder.
    bool LoadArchives() override;
};
