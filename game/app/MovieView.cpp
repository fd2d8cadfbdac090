/*
 * Empties the scene at both ends of a switch and blanks the background only on arrival.
 */
#include "game/app/MovieView.h"


IMPLEMENT_DYNCREATE(CMovieView, CVornView)

void CMovieView::OnLeave(int entering)
{
    if (CVisualObjectList* list = GetObjectList())
        list->RemoveAll(TRUE);
    if (!entering)
        return;
    LockUpdate();
    SetBlankBackground();
    UnlockUpdate();
}
