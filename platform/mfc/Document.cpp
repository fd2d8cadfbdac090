/*
 * Links documents, views and templates, and builds and tears down the set they form.
 * OpenDocumentFile makes the document first, then a frame that receives it through a creation
 * context, then runs OnNewDocument and the frame's initial update. Links run both ways, view to
 * document and document to template, so each destructor or remove call clears the opposite
 * pointer. Documents delete themselves in OnCloseDocument and must therefore come from new.
 */
#include "platform/mfc/Document.h"

#include "platform/mfc/WinApp.h"

IMPLEMENT_DYNAMIC(CDocument, CObject)
IMPLEMENT_DYNAMIC(CDocTemplate, CObject)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocument::~CDocument()
{
    // Views that outlive the document must not reach back into it.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        if (auto* view = static_cast<CView*>(m_viewList.GetNext(pos)))
            view->m_pDocument = nullptr;
    // The call is virtual, so the single-document template also drops its m_pOnlyDoc and is not
    // left with a dangling pointer.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::AddView(CView* view)
{
    // A view listed twice would be updated twice and would still be listed after one RemoveView.
    if (!view || m_viewList.Find(view))
        return;
    m_viewList.AddTail(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    // A view that is not in this list is left alone, so its link to another document survives.
    if (POSITION pos = m_viewList.Find(view)) {
        m_viewList.RemoveAt(pos);
        view->m_pDocument = nullptr;
    }
}

CView* CDocument::GetNextView(POSITION& pos) const
{
    return static_cast<CView*>(m_viewList.GetNext(pos));
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        // The position moves on before OnUpdate runs, so a view may remove itself there. It must
        // not remove the view after it, whose node the position already holds.
        CView* view = GetNextView(pos);
        if (view && view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying a view's frame destroys the view, which leaves the list.
    for (int guard = m_viewList.GetCount() + 1; guard > 0 && !m_viewList.IsEmpty(); --guard) {
        // Takes the head anew each round, since destroying one frame may remove several views. The
        // guard allows one round more than there were views, so the loop ends in any case.
        auto* view = static_cast<CView*>(m_viewList.GetHead());
        CWnd* frame = view->GetParent();
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        else
            view->DestroyWindow();
        // The view may be deleted by now, so only its address is compared; it is used again only
        // if it is still listed.
        if (m_viewList.GetHead() == view)
            RemoveView(view); // a view without a window
    }
    DeleteContents();
    // The destructor unhooks the document from its template. The caller must not touch the
    // document after this call.
    delete this;
}

CDocTemplate::CDocTemplate(
    UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId)
    , m_pDocClass(docClass)
    , m_pFrameClass(frameClass)
    , m_pViewClass(viewClass)
{
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    if (doc)
        doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    // A document that has since been given to another template keeps that link.
    if (doc && doc->m_pDocTemplate == this)
        doc->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Starts from the first document each time, because closing one takes it out of the template.
    // The limit ends the loop if an overridden OnCloseDocument keeps its document.
    for (int guard = 0; guard < 1000; ++guard) {
        POSITION pos = GetFirstDocPosition();
        if (!pos)
            return;
        CDocument* doc = GetNextDoc(pos);
        if (!doc)
            return;
        doc->OnCloseDocument();
    }
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* made = m_pDocClass->CreateObject();
    // An object of the wrong kind gives null here, while `made` still points to it so that it can
    // be deleted.
    CDocument* doc = DynamicDowncast<CDocument>(made);
    if (!doc) {
        delete made;
        return nullptr;
    }
    // Virtual: in a single-document template this also records the document as m_pOnlyDoc.
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd*)
{
    if (!m_pFrameClass)
        return nullptr;
    CObject* made = m_pFrameClass->CreateObject();
    CFrameWnd* frame = DynamicDowncast<CFrameWnd>(made);
    if (!frame) {
        delete made;
        return nullptr;
    }
    // Tells the frame which document and view class to use. It lives on the stack, so nothing may
    // keep its address after LoadFrame returns.
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    context.m_pCurrentFrame = frame;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
        if (frame->m_hWnd)
            frame->DestroyWindow(); // a frame with a window deletes itself with it
        else
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    if (frame)
        frame->InitialUpdateFrame(doc, makeVisible);
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // A document that outlives its template would otherwise call RemoveDocument on a deleted
    // object from its own destructor.
    if (m_pOnlyDoc)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    // The 1 is only a non-null mark, not a node address; GetNextDoc tests it against null and
    // clears it, so the walk yields at most one document.
    return m_pOnlyDoc ? reinterpret_cast<POSITION>(static_cast<ULONG_PTR>(1)) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& pos) const
{
    CDocument* doc = pos ? m_pOnlyDoc : nullptr;
    pos = nullptr;
    return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc)
{
    CDocTemplate::RemoveDocument(doc);
    // Removing some other document leaves the current one in place.
    if (m_pOnlyDoc == doc)
        m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR, BOOL makeVisible)
{
    // An existing document is reused with its frame: it only goes through OnNewDocument again, and
    // no second frame is made.
    CDocument* doc = m_pOnlyDoc;
    bool created = false;
    if (!doc) {
        doc = CreateNewDocument();
        created = true;
        if (!doc)
            return nullptr;
    }
    CWinApp* app = AfxGetApp();
    CFrameWnd* frame = nullptr;
    if (created) {
        frame = CreateNewFrame(doc, nullptr);
        if (!frame) {
            // Deleting the document also clears m_pOnlyDoc through its destructor, so a later call
            // starts afresh.
            delete doc;
            return nullptr;
        }
        // Set before OnNewDocument, so that an override can already reach the main window. One
        // that is already set is not replaced.
        if (app && !app->m_pMainWnd)
            app->m_pMainWnd = frame;
    }
    // If a reused document refuses, neither branch below applies: it stays alive and in the
    // template, though the caller gets null.
    if (!doc->OnNewDocument()) {
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        else if (created)
            delete doc;
        return nullptr;
    }
    if (frame)
        InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
