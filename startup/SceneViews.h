// What the start-up screens' background views share: their pictures come
// from runs of sheets, they animate pictures as motion objects, and a left
// release on them is the click the current task waits for.
#pragma once

#include "framework/draw/FrameBuffer.h"
#include "ui/dialog/VornView.h"

class CMotionVO;

// The click notification a left release in a scene view gives the current
// task, with the point packed as y << 16 | x.
constexpr UINT kSceneClickNotification = 2001;

// Registers the sheets first..last, not resident, each on the palette;
// false without a registry or when one is refused.
bool RegisterSheetRun(int first, int last, LONG palette);

// A motion object showing the drawable (counted once by the caller, which
// passes that reference on), cycling its frameCount frames every interval
// milliseconds, added to the view's list; null without a drawable or when
// the pool is full (the drawable is then released).
CMotionVO* AddSceneAnimation(
    CVornView& view, CDIB* drawable, LONG frameCount, LONG x, LONG y, LONG depth, DWORD mode, DWORD interval);
// The pictures first..first + frameCount - 1, one per frame; counted once
// for the caller, null when the first picture is missing.
CDIB* NewFrameRun(PictureId first, int frameCount);

// The activation of the plain scene views: the objects go; shown, the
// background becomes the blank screen.
void ActivatePlainScene(CVornView& view, int show);

// The title, start-up and ending views: the frame's view switch activates
// them and, arriving, builds their scene; a left release tells the
// document's current task (kSceneClickNotification with the point and the
// key flags).
class CStartupSceneView : public CVornView {
    DECLARE_DYNAMIC(CStartupSceneView)
public:
    // Empties the object list and shows the view's pictures.
    virtual BOOL MakeScene();
    // The plain activation.
    virtual void Activate(int show) { ActivatePlainScene(*this, show); }
    // Activation empties the list, so the scene comes after it.
    void OnLeave(int entering) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
