// The framework's document: it keeps the scene of every view under the view's
// id (the background drawable, the visual-object list and, for a background
// that streams its pictures from a file, that open file), so that a scene can
// be prepared before its view exists and outlive a view that is made again.
// Views and dialogs only borrow their scene.
#pragma once

#include <map>

#include "framework/draw/DIB.h"
#include "framework/draw/VisualObject.h"
#include "platform/mfc/Document.h"

class CBufferedDIB;
class CGameFile;
class CVOWindow;
struct MapGridInfo;

class CGameDoc : public CDocument {
    DECLARE_DYNCREATE(CGameDoc)
public:
    // The main view's id.
    static constexpr UINT kMainViewId = 0xE900;
    // The view id that addresses every view in RequestUpdate.
    static constexpr UINT kAllViews = 0xFFFFFFFFu;

    CGameDoc() = default;
    ~CGameDoc() override;

    // The first of the document's views with the id, or null.
    CVOWindow* FindView(UINT id) const;

    virtual CVOWindow* GetView(UINT id) { return FindView(id); }
    // Makes the view this document's under the id; answers the view that had the id before.
    virtual CVOWindow* AttachView(CVOWindow* view, UINT id);
    // 1 when a view had the id (it loses its document and its scene), else 0.
    virtual int DetachView(UINT id);
    // A background streamed from the BMP file fileName, with a window of
    // width x height at depth, made the background of id; the document keeps
    // the file open while it is the background. Null (nothing changed) when
    // the file cannot be opened or is not a picture the background can stream.
    virtual CBufferedDIB* CreateBufferedBackground(int width, int height, int depth, LPCSTR fileName, UINT id);
    virtual CDIB* GetBackground(UINT id);
    // The caller's reference passes to the document; answers the view's
    // OnBackgroundChanged, or 1 without a view. A drawable that is not a
    // buffered background closes the background file of id.
    virtual LRESULT SetBackground(CDIB* drawable, UINT id);
    // Hook of CreateBufferedBackground: TRUE, with the grid filled in, to
    // stream fileName as a grid of tiles; the framework's document answers FALSE.
    virtual BOOL ChooseMapBackground(MapGridInfo*, LPCSTR, UINT) { return FALSE; }
    virtual CVisualObjectList* GetOrCreateObjectList(UINT id);
    virtual int DeleteObjectList(UINT id);
    virtual CVisualObjectList* GetObjectList(UINT id);
    // Request 0 refresh, 1 add, 2 remove, 3 replace; id -1 reaches every view.
    virtual int RequestUpdate(int request, LONG key, void* owner, LPARAM extra, UINT id);
    // Hook: a view's view rectangle changed.
    virtual void OnViewRectChanged(const RECT&, UINT) { }
    // The view goes away: its background is released (its file closed) and its list deleted.
    virtual void ReleaseScene(UINT id);
    // Deletes every object of the list; the list stays.
    virtual void DeleteObjects(UINT id, CVisualObjectList* list);

    void DeleteContents() override;

    // The open file of id's buffered background, or null.
    CGameFile* GetBackgroundFile(UINT id) const;

protected:
    // Closes and deletes the file of id; a buffered background of id that
    // reads from it is told first, so that it never reads a closed file.
    void CloseBackgroundFile(UINT id);

    std::map<UINT, CDIB*> m_backgrounds; // one reference each
    std::map<UINT, CVisualObjectList*> m_objectLists; // owned
    std::map<UINT, CGameFile*> m_backgroundFiles; // owned, open
};
