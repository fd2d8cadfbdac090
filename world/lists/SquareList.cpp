// Predicates, keys and queries of the square list.
#include "world/lists/TypedLists.h"

#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

namespace {

// The flag bit is clear, or the square's regional building is not valid or
// not vacant: a site that a vacant slot's marks do not close.
int IsOpenFlag(CListBlock* block, WORD bit)
{
    const CSquareData* square = GetListElement<CSquareData>(block);
    if (!square)
        return 0;
    // A clear bit answers 1 at once; the building matters only when the bit is set.
    if ((square->GetFlags() & bit) == 0)
        return 1;
    const CChiikiBuildingData* facility = square->GetChiikiBuilding();
    // With the bit set, the square is closed only by a valid building that is vacant. Validity is
    // tested first, so IsVacant runs only on a valid record.
    return !IsGameObjectValid(facility) || !facility->IsVacant();
}

} // namespace

int CSquareList::IsOpenBit12(CListBlock* block)
{
    return IsOpenFlag(block, 0x1000);
}

int CSquareList::IsOpenBit13(CListBlock* block)
{
    return IsOpenFlag(block, 0x2000);
}

int CSquareList::IsOpenBit0(CListBlock* block)
{
    return IsOpenFlag(block, 0x1);
}

// Both bounds are inclusive, but the height test is strict: a square level with the reference
// fails. The block must be a CListTest that also carries the reference square, because the cast
// below is unchecked.
int CSquareList::IsHighGroundInRange(CListBlock* block)
{
    const CSquareData* square = GetListElement<CSquareData>(block);
    const CSquareData* reference = GetListReference<CSquareData>(block);
    if (!square || !reference)
        return 0;
    const auto* test = static_cast<CListTest*>(block);
    const int distance = square->GetDistanceTo(reference);
    return test->low <= distance && distance <= test->high && square->GetTerrainClass() == kTerrainRock
        && reference->GetHeight() < square->GetHeight();
}

// Searches a route from the block's map point, first converted to its square, to the element. The
// block must be a CListPointTest. Each call runs a whole route search, so this costs far more than
// the flag tests.
int CSquareList::IsRouteTimeBetween(CListBlock* block)
{
    CSquareData* square = GetListElement<CSquareData>(block);
    if (!square)
        return 0;
    const auto* test = static_cast<CListPointTest*>(block);
    POINT from {test->x, test->y};
    MapPointToSquare(from);
    CUnitSquareMapping search(GetSquareAtPoint(from), square);
    CSquareList path;
    search.SearchList(path);
    // The two end entries are dropped before timing, so a path of five squares is timed over its
    // middle three.
    path.RemoveHead();
    path.RemoveTail();
    const int time = GetRouteTravelTime(path, 10, 10);
    return test->low <= time && time <= test->high;
}

int CSquareList::KeyIndex(CListBlock* block)
{
    const CSquareData* square = GetListElement<CSquareData>(block);
    return square ? square->GetIndex() : 0;
}

// Sorts the given list by index, then walks it in step with the square table and adds each square
// it does not hold. The caller's list stays reordered, and it must not be this list, which is
// emptied before the other is read.
int CSquareList::FillComplementOf(CSquareList& list)
{
    if (list.IsEmpty())
        return FillAll();
    RemoveAll();
    list.SortByKey(&CSquareList::KeyIndex, 1);
    Position at = list.GetHeadPosition();
    for (int index = 0; index < kSquareCount; ++index) {
        CSquareData* square = GetSquareByIndex(index);
        if (at && at->element == square) {
            // Steps over repeats of one square. With indexes 1, 1, 3 in the list, 0 is added, 1
            // passes both copies, 2 is added, 3 is passed, and the rest are added.
            while (at && at->element == square)
                at = at->next;
            continue;
        }
        if (square)
            Add(square);
    }
    return GetCount();
}

int CSquareList::FillSquaresOf(CMapObjectData* object, bool append)
{
    if (!append)
        RemoveAll();
    // An invalid object adds nothing: the list is then empty, or with append keeps what it had.
    if (!IsGameObjectValid(object))
        return GetCount();
    RECT r;
    object->GetSquareRect(r);
    // Right and bottom are exclusive, and squares off the map are skipped. Left 3, right 5, top 7,
    // bottom 9 gives (3,7), (4,7), (3,8), (4,8).
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (x >= 0 && x < GetMapWidth() && y >= 0 && y < GetMapHeight())
                Add(GetSquareAtXY(x, y));
    return GetCount();
}

int CSquareList::FillSquaresOfAll(const CGameDataList& objects, bool append)
{
    if (!append)
        RemoveAll();
    // The list is cleared at most once, above; each object is then appended, or it would wipe out
    // the squares of the one before.
    for (Position pos = objects.GetHeadPosition(); pos;)
        FillSquaresOf(DynamicDowncast<CMapObjectData>(GetNext(pos)), true);
    return GetCount();
}

// Builds the shape in layers around the centre square, clipped to the map. Kinds 10, 12 and 14
// give a column of three, 11, 13 and 15 a row of three, 0 to 9 and 16 a block of nine, and any
// other kind a cross of five.
int CSquareList::FillFootprint(int kind, const CSquareData* square, bool append)
{
    if (!append)
        RemoveAll();
    if (!IsGameObjectValid(square))
        return GetCount();
    const POINT c = square->GetPosition();
    auto add = [this](int x, int y) {
        if (x >= 0 && x < GetMapWidth() && y >= 0 && y < GetMapHeight())
            Add(GetSquareAtXY(x, y));
    };
    add(c.x, c.y);
    if (kind != 10 && kind != 12 && kind != 14) {
        add(c.x + 1, c.y);
        add(c.x - 1, c.y);
    }
    if (kind != 11 && kind != 13 && kind != 15) {
        add(c.x, c.y - 1);
        add(c.x, c.y + 1);
    }
    if ((kind >= 0 && kind <= 9) || kind == 16) {
        add(c.x + 1, c.y - 1);
        add(c.x + 1, c.y + 1);
        add(c.x - 1, c.y + 1);
        add(c.x - 1, c.y - 1);
    }
    // Kind 4 extends the block to 3 wide by 5 high, 15 squares; kind 5 below makes it 5 wide by 3
    // high. The second run goes backwards, so the added squares follow one direction around the
    // block.
    if (kind == 4) {
        for (int dx : {-1, 0, 1})
            add(c.x + dx, c.y - 2);
        for (int dx : {1, 0, -1})
            add(c.x + dx, c.y + 2);
    }
    if (kind == 5) {
        for (int dy : {-1, 0, 1})
            add(c.x + 2, c.y + dy);
        for (int dy : {1, 0, -1})
            add(c.x - 2, c.y + dy);
    }
    return GetCount();
}
