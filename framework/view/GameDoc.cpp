/*
 * Files each view's scene in three maps under the view id, so background, object list and open
 * file can come and go separately. CreateBufferedBackground builds a streamed picture, records its
 * file and hands the drawable to SetBackground, which tells the view if there is one. Teardown by
 * ReleaseScene, DeleteContents or the destructor closes a file before its drawable is released,
 * because closing looks the drawable up to detach it. RequestUpdate passes scene requests on to
 * the views.
 */
#include "framework/view/GameDoc.h"

#include <memory>

#include "framework/draw/BufferedDIB.h"
#include "framework/draw/Sprite.h"
#include "framework/file/GameFile.h"
#include "framework/view/VOWindow.h"

IMPLEMENT_DYNCREATE(CGameDoc, CDocument)

CGameDoc::~CGameDoc()
{
    // Must run while the drawables are still in their map, where CloseBackgroundFile looks for the
    // one to detach. It restarts at begin() because each call erases its entry.
    while (!m_backgroundFiles.empty())
        CloseBackgroundFile(m_backgroundFiles.begin()->first);
    for (auto& [id, background] : m_backgrounds)
        CSprite::Release(background);
    m_backgrounds.clear();
    for (auto& [id, list] : m_objectLists) {
        // Cleared first, so that emptying the list has no view to report to.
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
    // The old view must go before the new one is added, or FindView would meet two views with one
    // id. DetachView also releases the scene, so a prepared scene survives only when no other view
    // held the id.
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
    // Released while the view is still attached; after RemoveView this method touches nothing more
    // of the document.
    ReleaseScene(id);
    RemoveView(view);
    return 1;
}

CDIB* CGameDoc::GetBackground(UINT id)
{
    const auto it = m_backgrounds.find(id);
    return it == m_backgrounds.end() ? nullptr : it->second;
}

CGameFile* CGameDoc::GetBackgroundFile(UINT id) const
{
    const auto it = m_backgroundFiles.find(id);
    return it == m_backgroundFiles.end() ? nullptr : it->second;
}

void CGameDoc::CloseBackgroundFile(UINT id)
{
    const auto it = m_backgroundFiles.find(id);
    if (it == m_backgroundFiles.end())
        return;
    CGameFile* file = it->second;
    m_backgroundFiles.erase(it);
    // The file comparison matters: a buffered background that reads from some other file keeps it.
    const auto stored = m_backgrounds.find(id);
    if (stored != m_backgrounds.end())
        if (auto* buffered = DynamicDowncast<CBufferedDIB>(stored->second))
            if (buffered->GetFile() == file)
                buffered->DetachFile();
    delete file; // closes it (a file opened for reading closes without raising)
}

CBufferedDIB* CGameDoc::CreateBufferedBackground(int width, int height, int depth, LPCSTR fileName, UINT id)
{
    MapGridInfo grid;
    std::unique_ptr<CBufferedDIB> background;
    if (ChooseMapBackground(&grid, fileName, id)) {
        auto map = std::make_unique<CMapDIB>();
        if (!map->SetGrid(grid))
            return nullptr;
        background = std::move(map);
    } else {
        background = std::make_unique<CBufferedDIB>();
    }
    // A null fileName fails only here, after ChooseMapBackground has already been called with it.
    if (!background->Setup(width, height, depth) || !fileName)
        return nullptr;
    auto file = std::make_unique<CGameFile>();
    if (!file->CFile::Open(fileName, CFile::modeRead | CFile::shareDenyWrite))
        return nullptr;
    if (!background->Load(file.get()))
        return nullptr; // the file closes with its object
    // Until here a failure leaves the document as it was. The old file is closed while the old
    // background is still stored, so that background gets detached. The new file is recorded next,
    // and SetBackground leaves it open because the drawable is buffered.
    CloseBackgroundFile(id);
    m_backgroundFiles[id] = file.release();
    // The reference that SetBackground takes over.
    background->AddRef();
    CBufferedDIB* made = background.release();
    SetBackground(made, id);
    return made;
}

LRESULT CGameDoc::SetBackground(CDIB* drawable, UINT id)
{
    if (!DynamicDowncast<CBufferedDIB>(drawable))
        CloseBackgroundFile(id);
    const auto it = m_backgrounds.find(id);
    // The same drawable again is kept as it is (releasing it could delete it).
    if (it != m_backgrounds.end() && it->second != drawable)
        CSprite::Release(it->second);
    // Null removes the entry, so the loops that release backgrounds meet no null pointer.
    if (drawable)
        m_backgrounds[id] = drawable;
    else
        m_backgrounds.erase(id);
    // The view is told last, so that a handler asking for the background already gets the new one.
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
    // Taken out of the map first, so that GetObjectList answers null for this id while the objects
    // are being deleted.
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
    // With kAllViews the answers are combined by OR: views answering 0 and 1 give 1. With a single
    // id the first match answers alone, and an unknown id gives 0.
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
    CloseBackgroundFile(id);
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
    while (!m_backgroundFiles.empty())
        CloseBackgroundFile(m_backgroundFiles.begin()->first);
    for (auto& [id, background] : m_backgrounds)
        CSprite::Release(background);
    m_backgrounds.clear();
    // The emptied lists stay in the map under their ids, so pointers to them remain valid, unlike
    // after DeleteObjectList.
    for (auto& [id, list] : m_objectLists)
        DeleteObjects(id, list);
}
