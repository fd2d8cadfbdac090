// Document scenes: backgrounds and object lists kept per view id, their
// release, scene requests through the document and delete-contents.
#include <gtest/gtest.h>

#include <vector>

#include "ViewFixture.h"
#include "framework/view/GameDoc.h"
#include "framework/view/VOWindow.h"

namespace {

// Unlike a plain view it answers with recognisable numbers: 5 for a changed background, 2 for
// request 1 and 1 for other requests. A test can thus tell the view's own answer from the
// document's.
class CCountingView : public CVOWindow {
public:
    LRESULT OnBackgroundChanged(CDIB* drawable) override
    {
        m_changes.push_back(drawable);
        return 5;
    }
    int UpdateScene(int request, LONG, void*, LPARAM) override
    {
        ++m_requests;
        return request == 1 ? 2 : 1;
    }
    std::vector<CDIB*> m_changes;
    int m_requests = 0;
};

class CCountedObject : public CVisualObject {
public:
    // The counter is only pointed to, so it must outlive the object, including one that the
    // document deletes at its end.
    explicit CCountedObject(int* deletions)
        : m_deletions(deletions)
    {
    }
    ~CCountedObject() override { ++*m_deletions; }

private:
    int* m_deletions;
};

} // namespace

TEST(DocScene, BackgroundsAreCountedAndViewsNotified)
{
    int deletions = 0; // before the document, whose end counts into it
    CGameDoc doc;
    auto* view = new CCountingView;
    doc.AttachView(view, 0xE900);
    auto* first = new CCountedSprite(&deletions);
    // Makes the reference that the document takes over; SetBackground adds none of its own, as the
    // count of 1 below shows.
    first->AddRef();
    EXPECT_EQ(doc.SetBackground(first, 0xE900), 5) << "the view's answer";
    EXPECT_EQ(doc.SetBackground(first, 0xE900), 5);
    EXPECT_EQ(deletions, 0) << "the same drawable again is kept";
    EXPECT_EQ(first->m_refCount, 1);
    EXPECT_EQ(view->m_changes.size(), 2u) << "and the view is still told";

    auto* second = new CCountedSprite(&deletions);
    second->AddRef();
    doc.SetBackground(second, 0xE900);
    EXPECT_EQ(deletions, 1) << "the replaced one is released";
    EXPECT_EQ(doc.GetBackground(0xE900), second);
    EXPECT_EQ(doc.SetBackground(nullptr, 0x10), 1) << "no view with the id";

    CSprite uncounted; // count 0: never deleted by the document
    // This sprite lives on the stack, so a delete by the document would be fatal.
    doc.SetBackground(&uncounted, 0x11);
    doc.ReleaseScene(0x11);
    EXPECT_EQ(doc.GetBackground(0x11), nullptr);
    delete view;
    // The document's end releases the rest.
}

TEST(DocScene, ObjectListsLiveUntilTheSceneIsReleased)
{
    int deletions = 0;
    CGameDoc doc;
    EXPECT_EQ(doc.GetObjectList(0x20), nullptr);
    CVisualObjectList* list = doc.GetOrCreateObjectList(0x20);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_pView, nullptr) << "no view yet";
    // Asking again returns the same list, so a scene can be filled in steps before its view
    // exists.
    EXPECT_EQ(doc.GetOrCreateObjectList(0x20), list);
    list->Add(new CCountedObject(&deletions));
    list->Add(new CCountedObject(&deletions));

    auto* view = new CCountingView;
    // AttachView returns the view that held the id before: null at first, the view itself when
    // attached twice, and the displaced one further down.
    EXPECT_EQ(doc.AttachView(view, 0x20), nullptr);
    EXPECT_EQ(list->m_pView, view) << "a prepared scene reports to its new view";
    EXPECT_EQ(doc.GetView(0x20), view);
    EXPECT_EQ(doc.AttachView(view, 0x20), view) << "already holding the id";

    auto* sprite = new CCountedSprite(&deletions);
    sprite->AddRef();
    doc.SetBackground(sprite, 0x20);
    doc.ReleaseScene(0x20);
    EXPECT_EQ(deletions, 3) << "two objects and the background";
    EXPECT_EQ(doc.GetBackground(0x20), nullptr);
    EXPECT_EQ(doc.GetObjectList(0x20), nullptr);
    // Nothing is left to delete after the release, and the answer is 0 rather than a failure.
    EXPECT_EQ(doc.DeleteObjectList(0x20), 0);

    // A second view for the id replaces the first, which loses its document.
    auto* other = new CCountingView;
    EXPECT_EQ(doc.AttachView(other, 0x20), view);
    EXPECT_EQ(view->GetDocument(), nullptr);
    EXPECT_EQ(doc.GetView(0x20), other);
    EXPECT_EQ(doc.DetachView(0x20), 1);
    EXPECT_EQ(doc.DetachView(0x20), 0);
    // Neither replacing nor detaching deletes a view, so both are still the test's to delete.
    delete view;
    delete other;
}

TEST(DocScene, RequestsReachOneViewOrAll)
{
    CGameDoc doc;
    auto* a = new CCountingView;
    auto* b = new CCountingView;
    auto* c = new CCountingView;
    doc.AttachView(a, 0x30);
    doc.AttachView(b, 0x31);
    doc.AttachView(c, 0x32);
    // Set directly, past AttachView, which would have replaced the first view with this id.
    c->m_nViewId = 0x31; // two views with one id: the first answers
    EXPECT_EQ(doc.RequestUpdate(1, 0, nullptr, 0, 0x31), 2);
    EXPECT_EQ(b->m_requests, 1);
    EXPECT_EQ(c->m_requests, 0);
    EXPECT_EQ(doc.RequestUpdate(0, 0, nullptr, 0, 0x99), 0) << "no view with the id";
    // Three views answer 2 each and the result is 2, so the answers are not added up.
    EXPECT_EQ(doc.RequestUpdate(1, 0, nullptr, 0, CGameDoc::kAllViews), 2);
    EXPECT_EQ(a->m_requests, 1);
    // One request by id and one to all views; the view sharing its id got just the second.
    EXPECT_EQ(b->m_requests, 2);
    EXPECT_EQ(c->m_requests, 1);
    EXPECT_EQ(doc.FindView(0x30), a);
    delete a;
    delete b;
    delete c;
}

TEST(DocScene, DeleteContentsEmptiesTheScenesButKeepsTheLists)
{
    int deletions = 0;
    CGameDoc doc;
    auto* sprite = new CCountedSprite(&deletions);
    sprite->AddRef();
    doc.SetBackground(sprite, 0x40);
    // The list has a different id from the background, so neither scene has both parts and each
    // must be emptied for its own sake.
    CVisualObjectList* list = doc.GetOrCreateObjectList(0x41);
    list->Add(new CCountedObject(&deletions));
    doc.DeleteContents();
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(doc.GetBackground(0x40), nullptr);
    // The list itself survives, so pointers to it stay good and it can be filled again at once.
    EXPECT_EQ(doc.GetObjectList(0x41), list);
    EXPECT_EQ(list->GetCount(), 0);
    list->Add(new CCountedObject(&deletions));
    // The document's end deletes the list with its objects.
}
