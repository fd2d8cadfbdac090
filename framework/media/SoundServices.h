// What the sound manager needs of the game above the framework. The game
// installs each at start-up; until one is installed the manager behaves as
// when the thing is missing (all sound switched off, no main map view).
#pragma once

#include "platform/win32/Window.h"

class CSoundManager;

// The application's one sound manager, which it keeps for the whole run and
// installs here at start; the game's views and dialogs play through it. Null
// until then (nothing is played).
void SetAppSoundManager(CSoundManager* manager);
CSoundManager* GetAppSoundManager();

// The player's three sound switches, read and written back by
// CSoundManager::ApplySoundSettings and read by PlayMovie.
class ISoundSettings {
public:
    virtual ~ISoundSettings() = default;
    virtual int GetPlayBGM() = 0;
    virtual int GetPlaySound() = 0;
    virtual int GetPlayMovie() = 0;
    virtual void SetPlayBGM(int on) = 0;
    virtual void SetPlaySound(int on) = 0;
    virtual void SetPlayMovie(int on) = 0;
};
void SetSoundSettings(ISoundSettings* settings);
ISoundSettings* GetSoundSettings();

// The main map view, while the map scene is shown: where positional effects
// are heard, where the objects they follow stand, and the main dialog that a
// movie disables for its length. Every answer is false or null while the map
// scene is not shown.
class IMainMapView {
public:
    virtual ~IMainMapView() = default;
    // The map picture rectangle shown at present.
    virtual bool GetVisibleArea(RECT& area) = 0;
    // The map position of the object a positional effect follows (keys with
    // 22 or 23 in the high 16 bits name the view's map objects); false when
    // the object is gone or not visible.
    virtual bool GetKeyPosition(POINT& point, int key) = 0;
    virtual HWND GetMainDialogWindow() = 0;
};
void SetMainMapView(IMainMapView* view);
IMainMapView* GetMainMapView();
