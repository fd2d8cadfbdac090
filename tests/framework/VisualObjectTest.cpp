// Visual objects and their list: depth order, invalidation, hit tests,
// selections, frames, copies, line objects and deletion.
#include <gtest/gtest.h>

#include <vector>

#include "ViewFixture.h"
#include "framework/draw/VisualObject.h"
#include "framework/view/VOWindow.h"

namespace {

// A visual object that counts its deletions.
class CCountedObject : public CVisualObject {
public:
    // The counter lives in the test, because it has to be read after the object is gone.
    explicit CCountedObject(int* deletions)
        : m_deletions(deletions)
    {
    }
    ~CCountedObject() override { ++*m_deletions; }

private:
    int* m_deletions;
};

bool Same(const RECT& r, LONG l, LONG t, LONG rr, LONG b)
{
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

// Gives each test a registry with sheet 1, a 100 x 100 view and a list that reports to that view.
// Tests place objects, clear the dirty state that placing them caused, make one change and read
// the view's count and rectangle.
class VisualObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Column 0 holds index 0, which hit tests treat as transparent; the other nine columns are
        // opaque.
        ASSERT_NE(AddGreySheet(m_registry, 1, 10, 10, [](int x, int) { return x == 0 ? 0 : 80; }), nullptr);
        m_view.m_rcView = {0, 0, 100, 100};
        // Without this link the objects' changes would have no view to be reported to.
        m_list.m_pView = &m_view;
    }
    // The list's destructor does not delete its objects, so they are deleted here, while the
    // registry and the view still exist.
    void TearDown() override { m_list.RemoveAll(TRUE); }

    // A new object in the list showing sheet 1 (counted once for the object).
    CVisualObject* Place(LONG x, LONG y, LONG z)
    {
        auto* o = new CVisualObject;
        CSprite* s = new CSprite;
        s->SetPicture(1);
        s->AddRef();
        o->SetSprite(s);
        o->SetPos(x, y);
        // Set before Add, which sorts the object in by its depth.
        o->m_z = z;
        m_list.Add(o);
        return o;
    }
    // Walks from head to tail, which is from back to front.
    std::vector<LONG> Depths()
    {
        std::vector<LONG> out;
        for (POSITION pos = m_list.GetHeadPosition(); pos;)
            out.push_back(static_cast<CVisualObject*>(m_list.GetNext(pos))->m_z);
        return out;
    }
    // Also brings the view back from -1, the state in which further rectangles are ignored.
    void ClearDirty()
    {
        m_view.m_nDirtyCount = 0;
        m_view.m_rcDirty = {0, 0, 0, 0};
    }

    CFrameBuffer m_registry;
    CVOWindow m_view;
    CVisualObjectList m_list;
};

} // namespace

TEST_F(VisualObjectTest, DepthOrderAndFrontMostHit)
{
    // Placed with depths 5, 3, 5, 1 and sorted to 1, 3, 5, 5. The two at depth 5 overlap, so the
    // hit test has to choose between them.
    CVisualObject* a = Place(0, 0, 5);
    Place(50, 50, 3);
    CVisualObject* b = Place(0, 0, 5);
    Place(50, 50, 1);
    EXPECT_EQ(Depths(), (std::vector<LONG> {1, 3, 5, 5}));
    EXPECT_EQ(m_list.GetTail(), b) << "the later of equal depths lies in front";
    EXPECT_EQ(m_list.HitTest(5, 5, nullptr), b);
    // A null limit means none. With 4, both objects at depth 5 drop out, and those at 1 and 3 lie
    // at 50, 50, away from the point.
    const LONG limit = 4;
    EXPECT_EQ(m_list.HitTest(5, 5, &limit), nullptr) << "deeper limit skips both";
    // Switched off for hit tests, b lets the point through to a, which lies behind it at the same
    // depth.
    b->m_bHitTest = 0;
    EXPECT_EQ(m_list.HitTest(5, 5, nullptr), a);
    EXPECT_EQ(m_list.HitTest(0, 5, nullptr), nullptr) << "transparent pixel";
    CVisualObject* hidden = Place(0, 0, -1);
    EXPECT_EQ(m_list.HitTest(5, 5, nullptr), a);
    CObList found;
    EXPECT_TRUE(m_list.SelectInRect(found, RECT {0, 0, 2, 2}, nullptr));
    // The three are b, a and the hidden one: the switch cleared on b counts for hit tests but not
    // for a selection by rectangle.
    EXPECT_EQ(found.GetCount(), 3) << "selection by rectangle keeps a negative depth";
    EXPECT_EQ(found.GetTail(), hidden) << "front to back: the deepest last";
}

TEST_F(VisualObjectTest, ChangesReportTheirRectanglesToTheView)
{
    CVisualObject* o = Place(10, 10, 0);
    ClearDirty();
    // The sheet is 10 x 10, so the object covered 10, 10, 20, 20 and now covers 15, 12, 25, 22.
    // Both areas need a redraw, and they arrive as one change.
    o->SetPos(15, 12);
    EXPECT_TRUE(Same(m_view.m_rcDirty, 10, 10, 25, 22)) << "old and moved rectangle together";
    EXPECT_EQ(m_view.m_nDirtyCount, 1);

    ClearDirty();
    o->SetZ(0);
    EXPECT_EQ(m_view.m_nDirtyCount, 0) << "the same depth reports nothing";
    // Puts a second object in front of o, so that the new depth 3 has to move o within the list
    // and not just change a number.
    Place(0, 0, 2);
    ClearDirty();
    o->SetZ(3);
    EXPECT_EQ(m_list.GetTail(), o) << "moved to the front";
    EXPECT_GE(m_view.m_nDirtyCount, 1);

    ClearDirty();
    // The answer is the mode that was set before: 0 the first time, BLEND_HIDDEN the second.
    EXPECT_EQ(o->SetBlendMode(BLEND_HIDDEN), 0u);
    EXPECT_EQ(m_view.m_nDirtyCount, 1);
    EXPECT_EQ(o->SetBlendMode(BLEND_HIDDEN), BLEND_HIDDEN);
    EXPECT_EQ(m_view.m_nDirtyCount, 1) << "an unchanged mode reports nothing";

    // From here the count is -1 and the area is the whole view; the move must change neither.
    m_view.InvalidateAll();
    o->SetPos(40, 40);
    EXPECT_EQ(o->m_x, 40) << "the object still moves";
    EXPECT_EQ(m_view.m_nDirtyCount, -1);
    EXPECT_TRUE(Same(m_view.m_rcDirty, 0, 0, 100, 100));
}

TEST_F(VisualObjectTest, FramesStepAndReportOnlyForDrawablesWithFrames)
{
    auto* phased = new CPhasedSprite;
    ASSERT_TRUE(phased->SetPicture(1));
    ASSERT_TRUE(phased->SetRowCount(4));
    phased->AddRef();
    auto* o = new CVisualObject;
    o->SetSprite(phased);
    m_list.Add(o);
    EXPECT_EQ(o->GetFrame(), 0);
    // The last of the four frames, 0 to 3.
    o->SetFrame(3);
    ClearDirty();
    // -1 asks for the next frame: 3 + 1 = 4 is past the end and wraps to 0.
    o->SetFrame(-1);
    EXPECT_EQ(o->GetFrame(), 0) << "past the last of four frames";
    EXPECT_EQ(m_view.m_nDirtyCount, 1);

    CVisualObject* still = Place(0, 0, 0);
    ClearDirty();
    // A plain sprite has no frames, so the number cannot change the picture and no redraw is
    // needed.
    still->SetFrame(2);
    EXPECT_EQ(still->GetFrame(), 2) << "stored";
    EXPECT_EQ(m_view.m_nDirtyCount, 0) << "but nothing reported";

    // Drawn, the object hands its frame to the drawable.
    ScopedBackBuffer back(20, 20);
    // Drawing needs an installed back buffer, hence the one above. Its pixels are not looked at;
    // the row taken over by the sprite is the result.
    o->SetFrame(1);
    o->Draw(0, 0, RECT {0, 0, 20, 20}, POINT {0, 0});
    EXPECT_EQ(phased->m_row, 1);
}

TEST_F(VisualObjectTest, CopiesShareTheDrawableAndCountOnlyCountedOnes)
{
    // A count of 0 marks a drawable that is not reference counted, and copying leaves it at 0. A
    // counted one gains a reference for the copy, 1 + 1 = 2.
    struct Case {
        LONG count;
        LONG after;
    } cases[] = {{0, 0}, {1, 2}};
    for (const Case& c : cases) {
        CSprite sprite;
        sprite.SetPicture(1);
        sprite.m_refCount = c.count;
        CVisualObject source;
        // Assigned directly, so the count stays exactly as the row set it before the copy is made.
        source.m_pSprite = &sprite;
        source.m_x = 4;
        source.m_nKey = 9;
        source.m_dwFlags = 3;
        source.m_bHitTest = 0;
        CVisualObject copy;
        copy.CopyFrom(source);
        EXPECT_EQ(copy.m_pSprite, &sprite);
        EXPECT_EQ(sprite.m_refCount, c.after) << c.count;
        EXPECT_EQ(copy.m_x, 4);
        EXPECT_EQ(copy.m_nKey, 9);
        // The copy keeps the 1 that a new object starts with, although the source holds 0.
        EXPECT_EQ(copy.m_bHitTest, 1) << "the hit-test switch is not copied";
        copy.m_pSprite = nullptr; // the stack sprite is not the objects' to release
        source.m_pSprite = nullptr;
    }
}

TEST_F(VisualObjectTest, RemovalDeletesOnceAndOnlyWhenAsked)
{
    int deletions = 0;
    auto* a = new CCountedObject(&deletions);
    auto* b = new CCountedObject(&deletions);
    m_list.Add(a);
    m_list.Add(b);
    CVisualObjectList other;
    EXPECT_EQ(other.Remove(a, TRUE), nullptr) << "not in that list";
    EXPECT_EQ(deletions, 0);
    // Without deletion the object comes back to the caller, who owns it from then on, and its link
    // to the list is cleared.
    EXPECT_EQ(m_list.Remove(a, FALSE), a);
    EXPECT_EQ(a->m_pList, nullptr);
    // The object is no longer in the list, so the request to delete has no effect on it.
    EXPECT_EQ(m_list.Remove(a, TRUE), nullptr);
    EXPECT_EQ(deletions, 0);
    m_list.Add(a);
    // The pointer returned here refers to a deleted object. It may be compared with null but not
    // used.
    EXPECT_NE(m_list.Remove(a, TRUE), nullptr);
    EXPECT_EQ(deletions, 1);
    m_list.RemoveAll(TRUE);
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(m_list.GetCount(), 0);

    // An object moved to another list leaves the first one.
    auto* c = new CCountedObject(&deletions);
    m_list.Add(c);
    // Add takes the object out of its old list first, so it is in one list at a time and cannot be
    // deleted twice.
    other.Add(c);
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_EQ(c->m_pList, &other);
    other.RemoveAll(TRUE);
    EXPECT_EQ(deletions, 3);

    // A list that goes away deletes nothing and its objects forget it.
    auto* kept = new CCountedObject(&deletions);
    {
        CVisualObjectList shortLived;
        shortLived.Add(kept);
    }
    EXPECT_EQ(kept->m_pList, nullptr);
    EXPECT_EQ(deletions, 3);
    // No list owns the object any more, so the test has to delete it.
    delete kept;

    // Deleting an object releases its drawable exactly once.
    int spriteDeletions = 0;
    auto* s = new CCountedSprite(&spriteDeletions);
    // This is the single reference, and the object takes it over. Releasing it on deletion brings
    // the count to 0 and deletes the sprite.
    s->AddRef();
    auto* d = new CVisualObject;
    d->SetSprite(s);
    m_list.Add(d);
    CObList selected;
    selected.AddTail(d);
    m_list.RemoveObjectsOf(selected, TRUE);
    EXPECT_EQ(spriteDeletions, 1);
}

TEST_F(VisualObjectTest, SelectionsByKeyFlagsAndPrecision)
{
    int owner = 0;
    CVisualObject* a = Place(0, 0, 0);
    a->m_nKey = 7;
    a->m_pOwner = &owner;
    a->m_dwFlags = 0x3;
    CVisualObject* b = Place(20, 0, 0);
    b->m_nKey = 7;
    b->m_dwFlags = 0x1;
    CVisualObject* c = Place(40, 0, 0);
    c->m_dwFlags = 0x4;

    CObList r;
    // A null owner matches any owner, so both objects with key 7 are found; with &owner just a
    // remains.
    EXPECT_TRUE(m_list.SelectByKey(r, 7, nullptr));
    EXPECT_EQ(r.GetCount(), 2);
    r.RemoveAll();
    EXPECT_TRUE(m_list.SelectByKey(r, 7, &owner));
    EXPECT_EQ(r.GetCount(), 1);
    r.RemoveAll();
    EXPECT_FALSE(m_list.SelectByKey(r, 8, nullptr));

    // Against the mask 0x3, a carries both bits, b one and c none, so the modes give different
    // counts. Modes 5 and 0 select nothing.
    struct Case {
        int mode;
        int count;
    } cases[] = {{1, 2}, {2, 1}, {3, 1}, {4, 2}, {5, 0}, {0, 0}};
    for (const Case& k : cases) {
        r.RemoveAll();
        EXPECT_EQ(m_list.SelectByFlags(r, 0x3, k.mode), k.count > 0) << k.mode;
        EXPECT_EQ(r.GetCount(), k.count) << k.mode;
    }

    // Precise: only a corner of the common part that lands on a pixel counts.
    // Sheet 3 is opaque only at 4..5 in both directions.
    ASSERT_NE(
        AddGreySheet(m_registry, 3, 10, 10, [](int x, int y) { return x / 2 == 2 && y / 2 == 2 ? 80 : 0; }), nullptr);
    auto* ring = new CSprite;
    ring->SetPicture(3);
    ring->AddRef();
    auto* d = new CVisualObject;
    d->SetSprite(ring);
    d->SetPos(60, 60);
    m_list.Add(d);
    r.RemoveAll();
    EXPECT_TRUE(m_list.SelectInRect(r, RECT {60, 60, 63, 63}, nullptr));
    r.RemoveAll();
    // The common part is 60, 60, 63, 63. Its corners fall on sheet positions 0 and 3, all of them
    // transparent, although the rectangles overlap.
    EXPECT_FALSE(m_list.SelectInRectPrecise(r, RECT {60, 60, 63, 63}, nullptr));
    // The far corner now falls on sheet position 65 - 60 = 5 in both directions, which is opaque.
    EXPECT_TRUE(m_list.SelectInRectPrecise(r, RECT {60, 60, 65, 65}, nullptr)) << "(right, bottom) is on a pixel";
    EXPECT_EQ(r.GetHead(), d);

    // With flags, only the objects that carry all of them, still front to back.
    CVisualObject* below = Place(60, 60, -2);
    CVisualObject* above = Place(60, 60, 9);
    below->m_dwFlags = 0x300;
    above->m_dwFlags = 0x100;
    d->m_dwFlags = 0x200;
    // Both added objects show sheet 1 and are opaque at the far corner. Front to back the order is
    // above (9), d (0), below (-2). For 0x300 an object needs both bits, which just below has.
    const struct {
        DWORD flags;
        std::vector<CVisualObject*> want;
    } picks[] = {{0x100, {above, below}}, {0x300, {below}}, {0x200, {d, below}}, {0x400, {}}};
    for (const auto& c : picks) {
        CObList picked;
        EXPECT_EQ(m_list.SelectInRectPrecise(picked, RECT {60, 60, 65, 65}, nullptr, c.flags) != FALSE, !c.want.empty());
        std::vector<CVisualObject*> got;
        for (POSITION pos = picked.GetHeadPosition(); pos;)
            got.push_back(static_cast<CVisualObject*>(picked.GetNext(pos)));
        EXPECT_EQ(got, c.want) << std::hex << c.flags;
    }
}

TEST_F(VisualObjectTest, NestedListsPlaceObjectsFromTheirParent)
{
    CVisualObject* parent = Place(30, 20, 0);
    CVisualObjectList group;
    // The group is tied to its parent by this pointer alone; it is not itself in m_list.
    group.m_pParent = parent;
    auto* child = new CVisualObject;
    child->m_x = 5;
    child->m_y = 6;
    group.Add(child);
    LONG x = 0, y = 0;
    // Adds the parent's position to the child's own: 30 + 5 = 35 and 20 + 6 = 26.
    child->GetAbsolutePos(&x, &y);
    EXPECT_EQ(x, 35);
    EXPECT_EQ(y, 26);
    group.GetOrigin(&x, &y);
    EXPECT_EQ(x, 30);
    RECT r;
    child->GetRect(&r);
    EXPECT_TRUE(Same(r, 5, 6, 5, 6)) << "without a drawable: empty at its own position";
    // Needed because the group would otherwise go out of scope and leave the child undeleted.
    group.RemoveAll(TRUE);
}

TEST_F(VisualObjectTest, LineObjectsDrawBetweenTheirCorners)
{
    struct Case {
        LONG points[4];
        POINT on[2];
        POINT off;
    } cases[] = {
        {{2, 8, 8, 2}, {{2, 8}, {8, 2}}, {2, 2}}, // bottom-left to top-right
        {{8, 8, 2, 2}, {{2, 2}, {8, 8}}, {2, 8}}, {{1, 5, 9, 5}, {{1, 5}, {9, 5}}, {1, 4}}, // horizontal
    };
    for (const Case& c : cases) {
        ScopedBackBuffer back(12, 12);
        CVisualObject line;
        line.m_nKey = CVisualObject::kLineKey;
        // With the line key, the owner pointer is read as four coordinates, x and y of one end and
        // then of the other. The array must therefore outlive the drawing.
        line.m_pOwner = const_cast<LONG*>(c.points);
        // Either offset would push the line out of the 12 x 12 buffer, so finding both ends at
        // their own coordinates shows that neither was added.
        line.Draw(50, 50, RECT {0, 0, 12, 12}, POINT {30, 30}); // neither offset nor origin applies
        const WORD grey = Rgb555(0xB4, 0xB4, 0xB4);
        for (const POINT& p : c.on)
            EXPECT_EQ(back.At(p.x, p.y), grey) << c.points[0] << "," << c.points[1] << " at " << p.x << "," << p.y;
        // The buffer was filled with 0, so this pixel was not touched.
        EXPECT_EQ(back.At(c.off.x, c.off.y), 0);
    }
}
