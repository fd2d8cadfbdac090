#include "panels/edit/EditFrames.h"

#include "panels/info/InfoParts.h"

IMPLEMENT_DYNAMIC(CEditDialogDIB, CSprite)
IMPLEMENT_DYNAMIC(CStartupDIB, CSprite)
IMPLEMENT_DYNAMIC(CEditPlateSprite, CSprite)

namespace {
constexpr NinePartPictures kDialogFrame {1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292, 1282};
constexpr NinePartPictures kPlate {1303, 1304, 1305, 1306, 1307, 1308, 1309, 1310, 1360};
constexpr PictureId kStartupBackground = 1368;
} // namespace

bool CEditDialogDIB::Build(int width, int height)
{
    return BuildNinePartFrame(*this, kDialogFrame, width, height, 0);
}

bool CStartupDIB::Build()
{
    return SetPicture(kStartupBackground) != FALSE;
}

bool CEditPlateSprite::Build(int width, int height)
{
    return BuildNinePartFrame(*this, kPlate, width, height, 0);
}
