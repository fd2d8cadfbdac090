// The cooperative task tree that carries the whole game flow. A task is an
// object with a step function; the document steps the tree's root once per
// idle pass, and only the deepest task (the leaf) steps. A task hands control
// on by naming its next task (a new child, its parent, an ancestor or a
// sibling); the switch is carried out at the start of the following scheduler
// step, and a task that ends hands its result to its parent.
//
// Ownership: a task is created with new and deleted only through its own
// reference count. Every task except a root is held by exactly one link: its
// parent's child link, or the pending-next link of the task that named it
// (SetNext with the add-reference flag). The document owns its root task and
// deletes it directly; a root being deleted releases its whole chain.
#pragma once

#include "game/task/TaskHost.h"
#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class CGameDoc;
class CVOWindow;
class CVornDoc;
class CVornView;

// State convention of the derived tasks: values from kTaskStateFirst on are
// the task's own steps; 0, 1 and 2 mean "finished" (at its next step the task
// names its parent); any other value is read as kTaskStateFirst (restart).
constexpr int kTaskStateFirst = 1000;
constexpr bool IsTaskStateFinished(int state)
{
    return state >= 0 && state <= 2;
}
constexpr int NormalizeTaskState(int state)
{
    return (IsTaskStateFinished(state) || state >= kTaskStateFirst) ? state : kTaskStateFirst;
}

// Result codes a parent finds in its last-child-result field.
constexpr int kTaskResultNone = -1; // no child has ended yet
constexpr int kTaskResultRefused = 0; // some commands: refused or cancelled
constexpr int kTaskResultDone = 1; // ended normally
constexpr int kTaskResultEventDone = 3; // an event ran to its end

namespace task_detail {
// The host SetTaskHost installed; null before and without one.
extern ITaskHost* g_taskHost;
} // namespace task_detail

// The active game document of the installed task host; null without one.
// Inline: every task built without a parent asks it.
inline CGameDoc* ActiveGameDoc()
{
    ITaskHost* host = task_detail::g_taskHost;
    return host ? host->GetActiveGameDoc() : nullptr;
}

class CTask {
public:
    // A root task. With a null document the task takes the active game
    // document of the application (see ITaskHost).
    explicit CTask(CGameDoc* document);
    // A task under a parent; it works for the parent's document. Inline, as
    // is the destructor: estimates build and drop executors by the thousand.
    explicit CTask(CTask* parent)
        : m_document(parent ? parent->m_document : ActiveGameDoc())
        , m_parent(parent)
    {
    }
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;
    virtual ~CTask()
    {
        if (!m_parent) {
            // A root going away takes its running chain and any pending task
            // with it; a root that holds neither (a command built only for an
            // estimate) has nothing to give back.
            if (m_child || m_next != this)
                Release();
            return;
        }
        // A task under a parent normally leaves through Release, which has
        // already unlinked it; never leave the parent pointing at a deleted
        // task.
        if (m_parent->m_child == this)
            m_parent->m_child = nullptr;
    }

    // Called by SetNext on a task that is named from outside its own chain.
    virtual void OnSwitchedTo() { }
    // The start test when the scheduler switches to the task; 0 refuses
    // (a refused child is deleted at once).
    virtual int Start() { return CanRun(); }
    virtual void Step() = 0;
    virtual int GetResult() { return kTaskResultDone; }
    virtual int OnCommand(UINT code);
    // point is packed x in the low 16 bits, y in the high 16 bits.
    virtual void OnNotify(UINT code, DWORD point, UINT flags);
    // A refusal stores the message id or a literal text that explains it.
    virtual int CanRun() { return 1; }
    // Fills text with the refusal message of the given id.
    virtual void FormatRefusal(CString& text, int messageId);

    // One scheduler step on a root: 0 when the root refused to start or has
    // just ended, else 1.
    int RunStep();
    // Steps until RunStep answers 0 (runs a small root task to its end).
    void RunSteps();

    // Names the task that gets control at the next scheduler step and returns
    // the one named before (which is not released: the caller owns any
    // reference it took on it). addRef takes the reference that the new
    // link holds: 1 for a new child or a sibling, 0 for the parent or an
    // ancestor.
    CTask* SetNext(CTask* task, BOOL addRef);
    bool IsSwitchPending() const { return m_next != this; }

    CTask* FindLeaf();
    CTask* FindRoot();
    bool IsRoot() const { return m_parent == nullptr; }
    bool IsUnstartedRoot() const { return m_parent == nullptr && m_refCount <= 0; }
    // Along the running path (child links); both false for null and for the
    // task itself.
    bool IsAncestorOf(const CTask* task) const;
    bool IsDescendantOf(const CTask* task) const;
    // The task itself, an ancestor or a descendant; false for null.
    bool IsInChainOf(const CTask* task) const;

    void AddRef() { ++m_refCount; }
    // Drops one reference (after dropping the pending task and the child);
    // a task under a parent is deleted when its count reaches 0. Answers the
    // new count.
    int Release();
    void SetChild(CTask* task) { ReplaceLink(m_child, task); }

    // Calls the leaf's OnCommand and answers its result.
    int PostCommand(UINT code);
    // Calls the leaf's OnNotify; answers 1.
    int PostNotify(UINT code, DWORD point, UINT flags);

    // Clears the refusal and answers CanRun.
    int CheckCanRun()
    {
        ClearRefusal();
        return CanRun();
    }
    // The refusal text (formatted from the message id when there is one, else
    // the literal text); true when it is not empty.
    bool GetRefusalText(CString& text);

    int GetUserValue() const { return m_userValue; }
    int SetUserValue(int value);
    int GetKey() const { return m_key; }
    void SetKey(int key) { m_key = key; }
    // Gives value as user value to the uppermost task of the running chain
    // whose key is key; false when none has it (-1 is no key and matches none).
    bool SetKeyValue(int key, int value);

    CGameDoc* GetDocument() const { return m_document; }
    // The document as the game's document; null when it is of another class.
    CVornDoc* GetDoc() const;
    // The document's main view (id 0xE900), or null.
    CVOWindow* GetMainView() const;
    // That view as a scene view; null when it is of another class.
    CVornView* GetVornView() const;
    CTask* GetParent() const { return m_parent; }
    CTask* GetChild() const { return m_child; }
    CTask* GetNext() const { return m_next; }
    int GetLastChildResult() const { return m_lastChildResult; }
    int GetRefCount() const { return m_refCount; }
    int GetRefusalMessageId() const { return m_refusalMessageId; }

protected:
    // For CanRun: the reason of a refusal, a message id or a text. The task
    // keeps its own copy: the text is often built for the refusal alone.
    void SetRefusalId(int messageId) { m_refusalMessageId = messageId; }
    void SetRefusalText(LPCSTR text) { m_refusalText = text ? text : ""; }
    void ClearRefusal()
    {
        m_refusalMessageId = -1;
        m_refusalText.Empty();
    }

private:
    void ReplaceLink(CTask*& link, CTask* task);

    CGameDoc* m_document = nullptr;
    CTask* m_parent = nullptr;
    CTask* m_child = nullptr;
    CTask* m_next = this;
    int m_userValue = 0;
    int m_lastChildResult = kTaskResultNone;
    int m_refCount = 0;
    int m_key = -1;
    int m_refusalMessageId = -1;
    CString m_refusalText;
};

// A task constructed under a parent; the base of the game's processes, events
// and event sets.
class CSubTask : public CTask {
public:
    explicit CSubTask(CTask* parent)
        : CTask(parent)
    {
    }
};
