#include "framework/view/GameDoc.h"

#include "framework/draw/Sprite.h"
#include "framework/view/VOWindow.h"

IMPLEMENT_DYNCREATE(CGameDoc, CDocument)

CGameDoc::~CGameDoc()
{
    for (auto& [id, background] : m_backgrounds)
        CSprite::Release(background);
    m_backgrounds.clear();
    for (auto& [id, list] : m_objectLists) {
        list->m_pView = nullptr;
        list->RemoveAll(TRUE);
        delete list;
    }
    m_objectLists.clear();
}

CVOWindow* CGameDoc::FindView(UINT id) const
{
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (auto* view = DynamicDowncast<CVOWindow>(GetNextView(pos)))
            if (view->m_nViewId == id)
                return view;
    return nullptr;
}

CVOWindow* CGameDoc::AttachView(CVOWindow* view, UINT id)
{
    if (!view)
        return nullptr;
    CVOWindow* previous = GetView(id);
    if (previous == view)
        return view;
    if (previous)
        DetachView(id);
    view->m_nViewId = id;
    AddView(view);
    // A scene prepared before its view reports to the view from now on.
    if (CVisualObjectList* list = GetObjectList(id))
        list->m_pView = view;
    return previous;
}

int CGameDoc::DetachView(UINT id)
{
    CVOWindow* view = GetView(id);
    if (!view)
        return 0;
    ReleaseScene(id);
    RemoveView(view);
    return 1;
}

CDIB* CGameDoc::GetBackground(UINT id)
{
    const auto it = m_backgrounds.find(id);
    return it == m_backgrounds.end() ? nullptr : it->second;
}

LRESULT CGameDoc::SetBackground(CDIB* drawable, UINT id)
{
    const auto it = m_backgrounds.find(id);
    // The same drawable again is kept as it is (releasing it could delete it).
    if (it != m_backgrounds.end() && it->second != drawable)
        CSprite::Release(it->second);
    if (drawable)
        m_backgrounds[id] = drawable;
    else
        m_backgrounds.erase(id);
    if (CVOWindow* view = GetView(id))
        return view->OnBackgroundChanged(drawable);
    return 1;
}

CVisualObjectList* CGameDoc::GetOrCreateObjectList(UINT id)
{
    if (CVisualObjectList* list = GetObjectList(id))
        return list;
    auto* list = new CVisualObjectList;
    list->m_pView = GetView(id);
    m_objectLists[id] = list;
    return list;
}

int CGameDoc::DeleteObjectList(UINT id)
{
    const auto it = m_objectLists.find(id);
    if (it == m_objectLists.end())
        return 0;
    CVisualObjectList* list = it->second;
    m_objectLists.erase(it);
    DeleteObjects(id, list);
    delete list;
    return 1;
}

CVisualObjectList* CGameDoc::GetObjectList(UINT id)
{
    const auto it = m_objectLists.find(id);
    return it == m_objectLists.end() ? nullptr : it->second;
}

int CGameDoc::RequestUpdate(int request, LONG key, void* owner, LPARAM extra, UINT id)
{
    int result = 0;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* view = DynamicDowncast<CVOWindow>(GetNextView(pos));
        if (!view)
            continue;
        if (id == kAllViews)
            result |= view->UpdateScene(request, key, owner, extra);
        else if (view->m_nViewId == id)
            return view->UpdateScene(request, key, owner, extra);
    }
    return result;
}

void CGameDoc::ReleaseScene(UINT id)
{
    const auto it = m_backgrounds.find(id);
    if (it != m_backgrounds.end()) {
        CDIB* background = it->second;
        m_backgrounds.erase(it);
        CSprite::Release(background);
    }
    DeleteObjectList(id);
}

void CGameDoc::DeleteObjects(UINT, CVisualObjectList* list)
{
    if (list)
        list->RemoveAll(TRUE);
}

void CGameDoc::DeleteContents()
{
    for (auto& [id, background] : m_backgrounds)
        CSprite::Release(background);
    m_backgrounds.clear();
    for (auto& [id, list] : m_objectLists)
        DeleteObjects(id, list);
}
