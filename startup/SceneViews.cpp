/*
 * Connects the start-up scenes' pictures, views and clicks. A range of sheets is registered with
 * the frame buffer, a run of consecutive pictures becomes one phased sprite, and a drawable can be
 * handed to a motion object in a view's list. On a view switch OnLeave runs Activate, and an
 * arriving view then gets MakeScene. A left release is turned into a task notification on the
 * document.
 */
#include "startup/SceneViews.h"

#include <vector>

#include "game/app/VornDoc.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/motion/MotionVO.h"

bool RegisterSheetRun(int first, int last, LONG palette)
{
    CFrameBuffer* registry = GetFrameBuffer();
    // A reversed range such as 5..4 fails here, so the list handed on below holds at least one
    // entry.
    if (!registry || last < first)
        return false;
    std::vector<PictureSheetEntry> sheets;
    for (int sheet = first; sheet <= last; ++sheet)
        sheets.push_back({static_cast<PictureId>(sheet), palette});
    return registry->RegisterPictureSheets(static_cast<int>(sheets.size()), sheets.data(), false);
}

CMotionVO* AddSceneAnimation(
    CVornView& view, CDIB* drawable, LONG frameCount, LONG x, LONG y, LONG depth, DWORD mode, DWORD interval)
{
    if (!drawable)
        return nullptr;
    auto* object = new CMotionVO(0, -1);
    if (!object) {
        CSprite::Release(drawable);
        return nullptr;
    }
    object->SetSteps(frameCount, 1);
    object->SetSprite(drawable); // the caller's reference passes to the object
    object->m_x = x;
    object->m_y = y;
    object->m_z = depth;
    object->m_dwFlags = mode;
    object->SetInterval(interval);
    view.GetMotionList()->Add(object);
    return object;
}

CDIB* NewFrameRun(PictureId first, int frameCount)
{
    std::vector<PictureId> ids;
    // With first 100 and frameCount 3 the ids are 100, 101 and 102.
    for (int i = 0; i < frameCount; ++i)
        ids.push_back(first + static_cast<PictureId>(i));
    auto* sprite = new CPhasedSprite2;
    if (!SetPhasedSprite2Frames(sprite, ids.data(), frameCount)) {
        delete sprite;
        return nullptr;
    }
    sprite->AddRef();
    return sprite;
}

IMPLEMENT_DYNAMIC(CStartupSceneView, CVornView)

BOOL CStartupSceneView::MakeScene()
{
    m_objectList.RemoveAll(TRUE);
    return TRUE;
}

void CStartupSceneView::OnLeave(int entering)
{
    Activate(entering);
    if (entering)
        MakeScene();
}

BOOL CStartupSceneView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_LBUTTONUP)
        return CVornView::OnWndMsg(message, wParam, lParam, result);
    // A document of another class gets no notification, yet the release still counts as handled
    // and the base class does not see it.
    if (auto* doc = DynamicDowncast<CVornDoc>(GetDocument())) {
        // The window's point is already y << 16 | x, both 16 bits.
        doc->NotifyTask(kSceneClickNotification, static_cast<DWORD>(lParam), static_cast<UINT>(wParam));
    }
    *result = 0;
    return TRUE;
}

void ActivatePlainScene(CVornView& view, int show)
{
    view.GetObjectList()->RemoveAll(TRUE);
    if (!show)
        return;
    view.LockUpdate();
    view.SetBlankBackground();
    view.UnlockUpdate();
}
