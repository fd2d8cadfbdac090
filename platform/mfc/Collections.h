// The class library's pointer collections: doubly linked lists walked by
// position (CPtrList, CObList) and a pointer-to-pointer map (CMapPtrToPtr).
// A position stays valid until its own element is removed.
#pragma once

#include <unordered_map>

#include "platform/mfc/Object.h"

struct VornPosition;
using POSITION = VornPosition*;

class CPtrList : public CObject {
public:
    CPtrList() = default;
    ~CPtrList() override { RemoveAll(); }
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    int GetCount() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    POSITION AddHead(void* p);
    POSITION AddTail(void* p);
    // Null when the list is empty.
    void* GetHead() const;
    void* GetTail() const;
    void* RemoveHead();
    void* RemoveTail();
    void RemoveAt(POSITION pos);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // The element at pos; pos moves to the next (previous) one, null at the end.
    void*& GetNext(POSITION& pos);
    void*& GetPrev(POSITION& pos);
    void*& GetAt(POSITION pos);
    void SetAt(POSITION pos, void* p) { GetAt(pos) = p; }
    POSITION InsertBefore(POSITION pos, void* p);
    POSITION InsertAfter(POSITION pos, void* p);
    // The first position holding p at or after start (null: from the head).
    POSITION Find(void* p, POSITION start = nullptr) const;
    POSITION FindIndex(int index) const;

private:
    struct Node;
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

// A list of class-library objects; it does not own them.
class CObList : public CObject {
public:
    int GetCount() const { return m_list.GetCount(); }
    BOOL IsEmpty() const { return m_list.IsEmpty(); }
    POSITION AddHead(CObject* p) { return m_list.AddHead(p); }
    POSITION AddTail(CObject* p) { return m_list.AddTail(p); }
    CObject* GetHead() const { return static_cast<CObject*>(m_list.GetHead()); }
    CObject* GetTail() const { return static_cast<CObject*>(m_list.GetTail()); }
    CObject* RemoveHead() { return static_cast<CObject*>(m_list.RemoveHead()); }
    CObject* RemoveTail() { return static_cast<CObject*>(m_list.RemoveTail()); }
    void RemoveAt(POSITION pos) { m_list.RemoveAt(pos); }
    void RemoveAll() { m_list.RemoveAll(); }
    POSITION InsertBefore(POSITION pos, CObject* p) { return m_list.InsertBefore(pos, p); }
    POSITION InsertAfter(POSITION pos, CObject* p) { return m_list.InsertAfter(pos, p); }
    POSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
    POSITION GetTailPosition() const { return m_list.GetTailPosition(); }
    CObject* GetNext(POSITION& pos) { return static_cast<CObject*>(m_list.GetNext(pos)); }
    CObject* GetPrev(POSITION& pos) { return static_cast<CObject*>(m_list.GetPrev(pos)); }
    CObject* GetAt(POSITION pos) { return static_cast<CObject*>(m_list.GetAt(pos)); }
    POSITION Find(CObject* p, POSITION start = nullptr) const { return m_list.Find(p, start); }
    POSITION FindIndex(int index) const { return m_list.FindIndex(index); }

private:
    CPtrList m_list;
};

class CMapPtrToPtr : public CObject {
public:
    int GetCount() const { return static_cast<int>(m_map.size()); }
    BOOL IsEmpty() const { return m_map.empty(); }
    BOOL Lookup(void* key, void*& value) const;
    void SetAt(void* key, void* value) { m_map[key] = value; }
    void*& operator[](void* key) { return m_map[key]; }
    BOOL RemoveKey(void* key) { return m_map.erase(key) ? TRUE : FALSE; }
    void RemoveAll() { m_map.clear(); }
    // Walks the pairs in no fixed order; the map must not change during a walk.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& pos, void*& key, void*& value) const;

private:
    std::unordered_map<void*, void*> m_map;
};
