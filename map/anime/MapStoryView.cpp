/*
 * Finds the story view by casting across from the installed main map view; a missing or unsuitable
 * view gives null.
 */
#include "map/anime/MapStoryView.h"

#include "framework/media/SoundServices.h"

IMapStoryView* GetMapStoryView()
{
    return dynamic_cast<IMapStoryView*>(GetMainMapView());
}

IMapStoryPanel* GetMainPanel()
{
    IMapStoryView* view = GetMapStoryView();
    return view ? view->GetMainPanel() : nullptr;
}
