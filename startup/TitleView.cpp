/*
 * Builds the title scene from sheets 3000 to 3003: the first and last are stills held as members,
 * the two between are eight-frame strips. A still whose picture cannot be set is left out, and the
 * scene is built without it.
 */
#include "startup/TitleView.h"

#include "framework/draw/PictureArchive.h"
#include "ui/dialog/PhasedSprites.h"

IMPLEMENT_DYNCREATE(CTitleView, CStartupSceneView)

namespace {
constexpr DWORD kStripInterval = 200;
constexpr int kStripFrames = 8;
} // namespace

BOOL CTitleView::MakeScene()
{
    // Emptied first, so that a second build does not add the member stills twice.
    m_objectList.RemoveAll(TRUE);
    if (m_title.SetPicture(kFirstSheet))
        AddVisualObject(&m_title, 0, 0, 0, 0);
    if (m_still.SetPicture(kFirstSheet + 3))
        AddVisualObject(&m_still, 224, 680, 1, 0);
    AddSceneAnimation(
        *this, CreatePhasedSprite(kFirstSheet + 1, kStripFrames), kStripFrames, 428, -18, 1, 2, kStripInterval);
    AddSceneAnimation(
        *this, CreatePhasedSprite(kFirstSheet + 2, kStripFrames), kStripFrames, 296, 594, 1, 1, kStripInterval);
    return TRUE;
}

bool CTitleView::RegisterPictures()
{
    return RegisterSheetRun(kFirstSheet, kFirstSheet + kSheetCount - 1, 0);
}

bool CTitleView::LoadArchives()
{
    return LoadProgramPictureArchive("G_TitlVX.r7", 0, kFirstSheet);
}
