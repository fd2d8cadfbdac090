/*
 * Holds three pointers that the game installs and others read back. A setter only replaces its
 * pointer and deletes nothing, so an installed object must live until it is replaced, by null if
 * need be.
 */
#include "framework/media/SoundServices.h"

namespace {
ISoundSettings* g_settings = nullptr;
IMainMapView* g_mainMapView = nullptr;
CSoundManager* g_appSoundManager = nullptr;
} // namespace

void SetAppSoundManager(CSoundManager* manager)
{
    g_appSoundManager = manager;
}

CSoundManager* GetAppSoundManager()
{
    return g_appSoundManager;
}

void SetSoundSettings(ISoundSettings* settings)
{
    g_settings = settings;
}

ISoundSettings* GetSoundSettings()
{
    return g_settings;
}

void SetMainMapView(IMainMapView* view)
{
    g_mainMapView = view;
}

IMainMapView* GetMainMapView()
{
    return g_mainMapView;
}
