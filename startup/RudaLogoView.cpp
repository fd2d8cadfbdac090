/*
 * Puts a single logo sprite on screen as a scene: the registered sheet comes from a program
 * archive, and arriving at the view activates it before the sprite is listed.
 */
#include "startup/RudaLogoView.h"

#include "framework/draw/PictureArchive.h"
#include "startup/SceneViews.h"

IMPLEMENT_DYNCREATE(CRudaLogoView, CVornView)

BOOL CRudaLogoView::MakeScene()
{
    // Emptying first keeps a repeated call from listing the same member sprite twice.
    m_objectList.RemoveAll(TRUE);
    m_logo.SetPicture(kLogoSheet);
    AddVisualObject(&m_logo, 0, 0, 0, 0);
    return TRUE;
}

bool CRudaLogoView::RegisterPictures()
{
    return RegisterSheetRun(kLogoSheet, kLogoSheet, 0);
}

bool CRudaLogoView::LoadArchives()
{
    return LoadProgramPictureArchive("G_RLgVX.r7", 0, kLogoSheet);
}

void CRudaLogoView::Activate(int show)
{
    ActivatePlainScene(*this, show);
}

void CRudaLogoView::OnLeave(int entering)
{
    // Activation empties the list, so the scene comes after it.
    Activate(entering);
    if (entering)
        MakeScene();
}
