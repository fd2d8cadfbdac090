// The editor's frame pictures: the in-game frame around the whole dialog,
// the start-up layout's background, and the plates laid under groups of
// rows.
#pragma once

#include "framework/draw/Sprite.h"

// The in-game frame: corners and edges 1285-1292 around a tiled 1282, as
// large as the dialog.
class CEditDialogDIB : public CSprite {
    DECLARE_DYNAMIC(CEditDialogDIB)
public:
    CEditDialogDIB() = default;
    // False (nothing drawn) for a size below 1.
    bool Build(int width, int height);
};

// The start-up layout's background, picture 1368.
class CStartupDIB : public CSprite {
    DECLARE_DYNAMIC(CStartupDIB)
public:
    CStartupDIB() = default;
    bool Build();
};

// A plate: corners and edges 1303-1310 around a tiled 1360.
class CEditPlateSprite : public CSprite {
    DECLARE_DYNAMIC(CEditPlateSprite)
public:
    static constexpr int kInnerMargin = 4;
    CEditPlateSprite() = default;
    bool Build(int width, int height);
};
