/*
 * Registers sheets 3000 to 3050 for the ending and loads their archive from the first one on.
 */
#include "startup/EndingView.h"

#include "framework/draw/PictureArchive.h"

IMPLEMENT_DYNCREATE(CEndingView, CStartupSceneView)

bool CEndingView::RegisterPictures()
{
    return RegisterSheetRun(kFirstSheet, kFirstSheet + kSheetCount - 1, 0);
}

bool CEndingView::LoadArchives()
{
    return LoadPictureArchive("G_Ending.r7", 0, kFirstSheet);
}
