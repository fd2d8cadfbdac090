/*
 * Assembles the editor's frame sprites from numbered pictures, as nine-part frames of a given
 * size. The dialog frame also records two inner corners, from which buttons are placed, and the
 * start-up sprite combines a background with three separately framed panels.
 */
#include "panels/edit/EditFrames.h"

#include "panels/edit/EditLayout.h"
#include "panels/info/InfoParts.h"
#include "ui/dialog/PartsBitmapBuilder.h"

IMPLEMENT_DYNAMIC(CEditDialogDIB, CSprite)
IMPLEMENT_DYNAMIC(CStartupDIB, CSprite)
IMPLEMENT_DYNAMIC(CEditPlateSprite, CSprite)

namespace {
constexpr NinePartPictures kDialogFrame {1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292, 1282};
constexpr NinePartPictures kPlate {1303, 1304, 1305, 1306, 1307, 1308, 1309, 1310, 1360};
constexpr PictureId kStartupBackground = 1368;
constexpr NinePartPictures kStartupRim {1255, 1256, 1257, 1258, 1259, 1260, 1261, 1262, kNoPicture};

} // namespace

bool CEditDialogDIB::Build(int width, int height)
{
    const SIZE topRight = PictureSizeOr0(kDialogFrame.topRight), bottomRight = PictureSizeOr0(kDialogFrame.bottomRight);
    // With a top-right piece of 40 x 30 in a frame 1024 wide, the inner corner is at (984, 30).
    m_topRightInner = {width - topRight.cx, topRight.cy};
    m_bottomRightInner = {width - bottomRight.cx, height - bottomRight.cy};
    return BuildNinePartFrame(*this, kDialogFrame, width, height, 0);
}

RECT CStartupDIB::GetPanelRect(int i)
{
    return editlayout::kStartupPanels[i];
}

bool CStartupDIB::Build()
{
    for (int i = 0; i < kPanelCount; ++i) {
        const RECT r = GetPanelRect(i);
        BuildNinePartFrame(m_panels[i], kStartupRim, r.right - r.left, r.bottom - r.top, 0);
    }
    // The background alone decides the result; the outcome of the panels is not reported.
    return SetPicture(kStartupBackground) != FALSE;
}

bool CEditPlateSprite::Build(int width, int height)
{
    return BuildNinePartFrame(*this, kPlate, width, height, 0);
}
