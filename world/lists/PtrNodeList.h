// The doubly linked pointer list under every record list: nodes with next and
// previous links and one element pointer, head, tail, element count, and a
// chain of free nodes. The first few nodes live in the list itself; further
// nodes are allocated in blocks and kept until the list is emptied, so a
// short list built and thrown away (an executor's officers, a search's
// result) allocates nothing.
//
// A node pointer is a position in the list; it stays valid until that node
// is removed. Removing from an empty list answers null and changes nothing.
#pragma once

#include <cstddef>
#include <new>

template <class T> class TPtrNodeList {
public:
    struct Node {
        Node* next = nullptr;
        Node* prev = nullptr;
        T* element = nullptr;
    };

    explicit TPtrNodeList(int blockSize = 10)
        : m_blockSize(blockSize > 0 ? blockSize : 10)
    {
    }
    TPtrNodeList(const TPtrNodeList&) = delete;
    TPtrNodeList& operator=(const TPtrNodeList&) = delete;
    ~TPtrNodeList() { FreeBlocks(); }

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    Node* GetHeadPosition() const { return m_head; }
    Node* GetTailPosition() const { return m_tail; }
    T* GetHead() const { return m_head ? m_head->element : nullptr; }
    T* GetTail() const { return m_tail ? m_tail->element : nullptr; }

    // The element at a position, then the position moves on (or back).
    static T* GetNext(Node*& pos)
    {
        T* element = pos->element;
        pos = pos->next;
        return element;
    }
    static T* GetPrev(Node*& pos)
    {
        T* element = pos->element;
        pos = pos->prev;
        return element;
    }

    Node* AddTail(T* element)
    {
        if (m_count == 0)
            return AddFirst(element);
        Node* node = NewNode(m_tail, nullptr, element);
        if (m_tail)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        return node;
    }

    Node* AddHead(T* element)
    {
        if (m_count == 0)
            return AddFirst(element);
        Node* node = NewNode(nullptr, m_head, element);
        if (m_head)
            m_head->prev = node;
        else
            m_tail = node;
        m_head = node;
        return node;
    }

    // Before / after the given node; a null position means the head / tail.
    Node* InsertBefore(Node* pos, T* element)
    {
        if (!pos)
            return AddHead(element);
        Node* node = NewNode(pos->prev, pos, element);
        if (pos->prev)
            pos->prev->next = node;
        else
            m_head = node;
        pos->prev = node;
        return node;
    }

    Node* InsertAfter(Node* pos, T* element)
    {
        if (!pos)
            return AddTail(element);
        Node* node = NewNode(pos, pos->next, element);
        if (pos->next)
            pos->next->prev = node;
        else
            m_tail = node;
        pos->next = node;
        return node;
    }

    void RemoveAt(Node* pos)
    {
        if (!pos)
            return;
        if (pos->prev)
            pos->prev->next = pos->next;
        else
            m_head = pos->next;
        if (pos->next)
            pos->next->prev = pos->prev;
        else
            m_tail = pos->prev;
        FreeNode(pos);
    }

    T* RemoveHead()
    {
        if (!m_head)
            return nullptr;
        T* element = m_head->element;
        RemoveAt(m_head);
        return element;
    }

    T* RemoveTail()
    {
        if (!m_tail)
            return nullptr;
        T* element = m_tail->element;
        RemoveAt(m_tail);
        return element;
    }

    // Empties the list and gives its node blocks back.
    void RemoveAll()
    {
        m_head = m_tail = m_free = nullptr;
        m_count = 0;
        m_inlineUsed = 0;
        FreeBlocks();
    }

    // The first node holding the element, searched from after the given
    // position (from the head when none).
    Node* Find(const T* element, Node* after = nullptr) const
    {
        for (Node* node = after ? after->next : m_head; node; node = node->next)
            if (node->element == element)
                return node;
        return nullptr;
    }

private:
    // An empty list holds no free node and has used no inline node (emptying
    // resets both), so its first element takes the first inline node.
    Node* AddFirst(T* element)
    {
        Node* node = ::new (static_cast<void*>(m_inline)) Node {nullptr, nullptr, element};
        m_inlineUsed = 1;
        m_count = 1;
        m_head = m_tail = node;
        return node;
    }

    Node* NewNode(Node* prev, Node* next, T* element)
    {
        Node* node;
        if (m_free) {
            node = m_free;
            m_free = node->next;
        } else if (m_inlineUsed < kInlineNodes) {
            // The inline nodes are handed out in order, each made as it is
            // first needed; freed nodes come back through the free chain.
            node = reinterpret_cast<Node*>(m_inline) + m_inlineUsed++;
        } else {
            Node* block = new Node[static_cast<size_t>(m_blockSize) + 1];
            block[0].next = m_blocks;
            m_blocks = block;
            for (int i = m_blockSize; i > 1; --i) {
                block[i].next = m_free;
                m_free = &block[i];
            }
            node = &block[1];
        }
        ::new (node) Node {next, prev, element};
        ++m_count;
        return node;
    }

    void FreeBlocks()
    {
        for (Node* block = m_blocks; block;) {
            Node* older = block->next;
            delete[] block;
            block = older;
        }
        m_blocks = nullptr;
    }

    void FreeNode(Node* node)
    {
        node->element = nullptr;
        node->prev = nullptr;
        node->next = m_free;
        m_free = node;
        if (--m_count == 0)
            RemoveAll();
    }

    static constexpr int kInlineNodes = 4;

    int m_blockSize;
    int m_count = 0;
    int m_inlineUsed = 0;
    // Raw room for the first nodes: they are made when first needed, so an
    // empty list costs no initialisation.
    alignas(Node) unsigned char m_inline[kInlineNodes * sizeof(Node)];
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_free = nullptr;
    // The allocated blocks, newest first: a block's first node holds no
    // element and links to the block allocated before it.
    Node* m_blocks = nullptr;
};
