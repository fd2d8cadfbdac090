// Documents and the single-document template that makes the document, its
// frame and its view from their run-time classes.
#pragma once

#include "platform/mfc/Collections.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"

class CDocument : public CObject {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& pos) const;
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCSTR title) { m_strTitle = title; }

    // Whether the document changed since it was made or last cleared.
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    virtual BOOL OnNewDocument();
    // The question before the document's frame closes: FALSE keeps it open.
    virtual BOOL ConfirmClose() { return TRUE; }
    // Destroys the frames of the document's views, leaves the template and
    // deletes the document.
    virtual void OnCloseDocument();
    virtual void DeleteContents() { }

    CString m_strTitle;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;

protected:
    mutable CPtrList m_viewList;
};

class CDocTemplate : public CObject {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
        const CRuntimeClass* viewClass);

    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& pos) const = 0;
    virtual void AddDocument(CDocument* doc);
    virtual void RemoveDocument(CDocument* doc);
    virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) = 0;
    virtual void CloseAllDocuments(BOOL endSession);

    // Made from the run-time classes; null (and nothing left behind) when a
    // class is missing, cannot be made or is not of the expected kind.
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
};

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;

    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& pos) const override;
    void AddDocument(CDocument* doc) override;
    void RemoveDocument(CDocument* doc) override;
    CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;

protected:
    CDocument* m_pOnlyDoc = nullptr;
};
