#include "game/app/MovieView.h"

#include "framework/draw/Sprite.h"
#include "framework/view/GameDoc.h"

IMPLEMENT_DYNCREATE(CMovieView, CVornView)

void CMovieView::OnLeave(int entering)
{
    if (CVisualObjectList* list = GetObjectList())
        list->RemoveAll(TRUE);
    if (!entering)
        return;
    LockUpdate();
    auto* black = new CDIB;
    if (black->SetBlank(1024, 768, kBlack)) {
        black->AddRef(); // the document's reference
        if (CGameDoc* doc = GetGameDoc())
            doc->SetBackground(black, CGameDoc::kMainViewId);
        else
            CSprite::Release(black);
    } else {
        delete black;
    }
    UnlockUpdate();
}
