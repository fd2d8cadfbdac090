// The live messages of the map: made for the animation records, closed by
// owner or by overlap, dismissed by a click.
#include "map/motion/LiveMessageVO.h"
#include "map/display/MapDisplayData.h"
#include "map/motion/MapVOManager.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/motion/MotionVOList.h"

namespace {

// The shown live messages of the list but the excepted one.
template <class F> void ForEachShownMessage(CMotionVOList* list, const CVisualObject* except, F&& visit)
{
    // A manager without an object list shows no messages, so the callback is then not called.
    if (!list)
        return;
    CObList messages;
    // The matches go into a local list, and the callbacks run from that list rather than from the
    // manager's own.
    list->SelectByFlags(messages, kMapVOLiveMessage, 1);
    for (POSITION pos = messages.GetHeadPosition(); pos;) {
        auto* message = DynamicDowncast<CMapLiveMessageVO>(static_cast<CObject*>(messages.GetNext(pos)));
        if (message && message != except && message->IsVisible())
            visit(*message);
    }
}

// Right and bottom edges are exclusive, so rectangles that only touch share 0. For example {0, 0,
// 10, 10} and {5, 5, 20, 20} overlap from 5 to 10 both ways, which gives 25.
DWORD OverlapArea(const RECT& a, const RECT& b)
{
    const LONG left = a.left > b.left ? a.left : b.left, right = a.right < b.right ? a.right : b.right;
    const LONG top = a.top > b.top ? a.top : b.top, bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    if (right <= left || bottom <= top)
        return 0;
    return static_cast<DWORD>(right - left) * static_cast<DWORD>(bottom - top);
}

// The strict comparisons leave out rectangles that only share an edge: a right edge of 10 does not
// meet a left edge of 10.
bool Meet(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

void CMapVOManager::CloseLiveMessagesWithKey(int key, CVisualObject* except)
{
    ForEachShownMessage(GetObjectList(), except, [key](CMapLiveMessageVO& message) {
        if (message.m_ownerKey == key)
            message.Close();
    });
}

DWORD CMapVOManager::GetLiveMessageArea(const RECT& rect, CVisualObject* except)
{
    DWORD sum = 0;
    // The overlap is added up message by message, so ground covered by two messages counts twice.
    ForEachShownMessage(GetObjectList(), except,
        [&](CMapLiveMessageVO& message) { sum = limadd(sum, OverlapArea(rect, message.GetTextRect()), 0xFFFFFFFFu); });
    return sum;
}

void CMapVOManager::CloseOverlappingLiveMessages(const RECT& rect, CVisualObject* except)
{
    ForEachShownMessage(GetObjectList(), except, [&](CMapLiveMessageVO& message) {
        if (Meet(rect, message.GetTextRect()))
            message.Close();
    });
}

void CMapVOManager::RemoveLiveMessagesAt(POINT point)
{
    // The hits are collected first and deleted in a second loop, so no message goes away while
    // ForEachShownMessage is still walking.
    CObList hit;
    ForEachShownMessage(GetObjectList(), nullptr, [&](CMapLiveMessageVO& message) {
        const RECT r = message.GetTextRect();
        // The right and bottom edges are outside, so a point on the border between two adjoining
        // messages hits only one of them.
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            hit.AddTail(&message);
    });
    for (POSITION pos = hit.GetHeadPosition(); pos;)
        DeleteObject(static_cast<CVisualObject*>(hit.GetNext(pos)));
}

BOOL CMapVOManager::AddLiveMessage(
    int face, LPCSTR title, LPCSTR text, POINT point, int corner, int colour, int delay, CVornMapData* owner)
{
    auto* message = new CMapLiveMessageVO(this);
    if (!message)
        return FALSE;
    // The owner first: placing closes the owner's earlier message.
    message->SetOwner(owner);
    // A message that fails here has not been added to the list yet, so it has to be deleted on the
    // spot.
    if (!message->Setup(face, title, text, point, corner, colour, delay)) {
        delete message;
        return FALSE;
    }
    return AddObject(message, kMapVOLiveMessageWord);
}
