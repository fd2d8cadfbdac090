/*
 * Stops the sound, switches the frame to the logo view and holds it for two seconds. The first
 * Step shows the logo and starts the clock; later ones wait in TestTime, and once the time is up
 * each hands control to the parent.
 */
#include "startup/LogoTask.h"

#include <algorithm>

#include "game/app/GameAccessors.h"
#include "game/app/MainFrame.h"
#include "platform/win32/Clock.h"
#include "startup/RudaLogoView.h"
#include "ui/dialog/DialogSound.h"

CLogoTask::CLogoTask(CTask* parent)
    : CSubTask(parent)
{
    IDialogSound& sound = GetDialogSound();
    sound.StopAllEffects();
    sound.StopMusic(kMusicFade, 0);
}

void CLogoTask::Step()
{
    switch (m_state) {
    case kStateShown:
        TestTime();
        break;
    case kStateTimeUp:
        SetNext(GetParent(), FALSE);
        m_state = 2;
        break;
    case 2:
        SetNext(GetParent(), FALSE);
        break;
    default:
        // Without the game's frame, or when the switch fails, the logo time
        // still passes.
        if (CMainFrame* frame = GetMainFrame())
            frame->SwitchView(RUNTIME_CLASS(CRudaLogoView));
        m_startTick = GetTickCount();
        m_state = kStateShown;
        TestTime();
        break;
    }
}

void CLogoTask::TestTime()
{
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps to zero
    // during the wait.
    const DWORD elapsed = GetTickCount() - m_startTick;
    if (elapsed >= kShowMilliseconds) {
        m_state = kStateTimeUp;
        return;
    }
    Sleep(std::min<DWORD>(kShowMilliseconds - elapsed, CVornView::kFrameInterval));
}
