// What the application core and the main view use of the view shell, the
// document scenes, the presentation and the movie control.
#pragma once

#include "framework/draw/Sprite.h"
#include "framework/media/MovieCtrl.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/view/VOWindow.h"
#include "platform/mfc/Wnd.h"

// Asks the blitter library IsMMXSupported.
BOOL BlitterIsMMXSupported();
// The picture registry's start hook (it does nothing at present).
void StartPictureRegistry();
