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
    // The inner corners of the top-right and bottom-right pieces (the
    // frame's own coordinates), where the dialog's buttons are placed from.
    POINT GetTopRightInner() const { return m_topRightInner; }
    POINT GetBottomRightInner() const { return m_bottomRightInner; }

private:
    POINT m_topRightInner {0, 0};
    POINT m_bottomRightInner {0, 0};
};

// The start-up layout's background, picture 1368, with its three framed
// panels (rims 1255-1262, open inside) as sprites of their own.
class CStartupDIB : public CSprite {
    DECLARE_DYNAMIC(CStartupDIB)
public:
    static constexpr int kPanelCount = 3;
    CStartupDIB() = default;
    // False without the background; a panel whose rim is missing stays empty.
    bool Build();
    const CSprite& GetPanel(int i) const { return m_panels[i]; }
    CSprite& GetPanel(int i) { return m_panels[i]; }
    // Where panel i stands (from the dialog's origin).
    static RECT GetPanelRect(int i);

private:
    CSprite m_panels[kPanelCount];
};

// A plate: corners and edges 1303-1310 around a tiled 1360.
class CEditPlateSprite : public CSprite {
    DECLARE_DYNAMIC(CEditPlateSprite)
public:
    static constexpr int kInnerMargin = 4;
    CEditPlateSprite() = default;
    bool Build(int width, int height);
};
