/*
 * Implements a doubly linked pointer list and the walk over a hash map. Inserting and removing
 * keep the list's head, tail and count in step, and the other removers go through RemoveAt, so
 * unlinking is done in one place. A list position is a node address, while a map position is a
 * running number, so the two must never be mixed.
 */
#include "platform/mfc/Collections.h"

struct CPtrList::Node {
    Node* prev;
    Node* next;
    void* data;
};

// A position is the node itself behind an opaque pointer type.
namespace {
// A template because Node is private to CPtrList: only the member functions can name the type, and
// they pass it in.
template <class N> N* NodeOf(POSITION pos)
{
    return reinterpret_cast<N*>(pos);
}
template <class N> POSITION PosOf(N* node)
{
    return reinterpret_cast<POSITION>(node);
}
} // namespace

// In an empty list the new node becomes the tail as well, so head and tail are either both null or
// both set.
POSITION CPtrList::AddHead(void* p)
{
    Node* n = new Node {nullptr, m_head, p};
    if (m_head)
        m_head->prev = n;
    else
        m_tail = n;
    m_head = n;
    ++m_count;
    return PosOf(n);
}

POSITION CPtrList::AddTail(void* p)
{
    Node* n = new Node {m_tail, nullptr, p};
    if (m_tail)
        m_tail->next = n;
    else
        m_head = n;
    m_tail = n;
    ++m_count;
    return PosOf(n);
}

void* CPtrList::GetHead() const
{
    return m_head ? m_head->data : nullptr;
}
void* CPtrList::GetTail() const
{
    return m_tail ? m_tail->data : nullptr;
}

void* CPtrList::RemoveHead()
{
    if (!m_head)
        return nullptr;
    // The data is read first, because RemoveAt deletes the node.
    void* p = m_head->data;
    RemoveAt(PosOf(m_head));
    return p;
}

void* CPtrList::RemoveTail()
{
    if (!m_tail)
        return nullptr;
    void* p = m_tail->data;
    RemoveAt(PosOf(m_tail));
    return p;
}

// Where a neighbour is missing, the list's own head or tail is rewritten instead, so removing the
// only node leaves both null. The position must belong to this list; null is ignored.
void CPtrList::RemoveAt(POSITION pos)
{
    Node* n = NodeOf<Node>(pos);
    if (!n)
        return;
    (n->prev ? n->prev->next : m_head) = n->next;
    (n->next ? n->next->prev : m_tail) = n->prev;
    delete n;
    --m_count;
}

void CPtrList::RemoveAll()
{
    while (m_head)
        RemoveAt(PosOf(m_head));
}

POSITION CPtrList::GetHeadPosition() const
{
    return PosOf(m_head);
}
POSITION CPtrList::GetTailPosition() const
{
    return PosOf(m_tail);
}

// The position must not be null. It moves on before the return, so the caller may remove the
// element just returned and continue the walk. The reference points into the node and ends with
// it.
void*& CPtrList::GetNext(POSITION& pos)
{
    Node* n = NodeOf<Node>(pos);
    pos = PosOf(n->next);
    return n->data;
}

void*& CPtrList::GetPrev(POSITION& pos)
{
    Node* n = NodeOf<Node>(pos);
    pos = PosOf(n->prev);
    return n->data;
}

void*& CPtrList::GetAt(POSITION pos)
{
    return NodeOf<Node>(pos)->data;
}

POSITION CPtrList::InsertBefore(POSITION pos, void* p)
{
    Node* at = NodeOf<Node>(pos);
    // Null and the head both mean a new head, so at->prev is known to exist below.
    if (!at || at == m_head)
        return AddHead(p);
    Node* n = new Node {at->prev, at, p};
    at->prev->next = n;
    at->prev = n;
    ++m_count;
    return PosOf(n);
}

POSITION CPtrList::InsertAfter(POSITION pos, void* p)
{
    Node* at = NodeOf<Node>(pos);
    // Null and the tail both mean a new tail, so at->next is known to exist below.
    if (!at || at == m_tail)
        return AddTail(p);
    Node* n = new Node {at, at->next, p};
    at->next->prev = n;
    at->next = n;
    ++m_count;
    return PosOf(n);
}

POSITION CPtrList::Find(void* p, POSITION start) const
{
    // The start itself is tested too; to find a further duplicate, pass the position after the
    // last match.
    for (Node* n = start ? NodeOf<Node>(start) : m_head; n; n = n->next)
        if (n->data == p)
            return PosOf(n);
    return nullptr;
}

POSITION CPtrList::FindIndex(int index) const
{
    if (index < 0)
        return nullptr;
    Node* n = m_head;
    // Runs off the end into null: with three elements, index 2 gives the last and index 3 gives
    // null.
    for (; n && index > 0; --index)
        n = n->next;
    return PosOf(n);
}

BOOL CMapPtrToPtr::Lookup(void* key, void*& value) const
{
    // Unlike operator[], this adds no pair for a missing key, and it leaves value untouched then.
    auto it = m_map.find(key);
    if (it == m_map.end())
        return FALSE;
    value = it->second;
    return TRUE;
}

// Map positions count pairs from 1; 0 (null) ends the walk.
POSITION CMapPtrToPtr::GetStartPosition() const
{
    return m_map.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<ULONG_PTR>(1));
}

void CMapPtrToPtr::GetNextAssoc(POSITION& pos, void*& key, void*& value) const
{
    const auto index = reinterpret_cast<ULONG_PTR>(pos);
    if (index == 0 || index > m_map.size()) {
        pos = nullptr;
        key = value = nullptr;
        return;
    }
    auto it = m_map.begin();
    // Each step counts again from the beginning, so a full walk takes quadratic time. With three
    // pairs the position goes 1, 2, 3, then null.
    std::advance(it, static_cast<std::ptrdiff_t>(index - 1));
    key = it->first;
    value = it->second;
    pos = index < m_map.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
}
