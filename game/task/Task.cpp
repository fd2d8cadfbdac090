#include "Task.h"

#include "TaskHost.h"
#include "game/app/VornDoc.h"
#include "ui/dialog/VornView.h"

namespace task_detail {

ITaskHost* g_taskHost = nullptr;

} // namespace task_detail

using task_detail::g_taskHost;

void SetTaskHost(ITaskHost* host)
{
    g_taskHost = host;
}

ITaskHost* GetTaskHost()
{
    return g_taskHost;
}

CTask::CTask(CGameDoc* document)
    : m_document(document ? document : ActiveGameDoc())
{
}


CVornDoc* CTask::GetDoc() const
{
    return DynamicDowncast<CVornDoc>(m_document);
}

CVOWindow* CTask::GetMainView() const
{
    return m_document ? m_document->FindView(CGameDoc::kMainViewId) : nullptr;
}

CVornView* CTask::GetVornView() const
{
    return DynamicDowncast<CVornView>(GetMainView());
}

int CTask::OnCommand(UINT /*code*/)
{
    return 0;
}

void CTask::OnNotify(UINT /*code*/, DWORD /*point*/, UINT /*flags*/)
{
}

void CTask::FormatRefusal(CString& /*text*/, int /*messageId*/)
{
}

int CTask::RunStep()
{
    // Only a root runs the tree: stepping a task from inside the tree could
    // end and delete the very task the call was made on.
    if (m_parent)
        return 0;
    if (IsUnstartedRoot()) {
        if (!Start())
            return 0;
        AddRef();
    }

    CTask* current = FindLeaf();
    if (current->m_next != current) {
        CTask* target = current->m_next;
        current->m_next = current;
        for (;;) {
            CTask* parent = current->m_parent;
            if (target == parent || !target) {
                // The current task ends (naming null below the root ends it as
                // well; there is nothing else that null could mean).
                const int result = current->GetResult();
                current->Release();
                if (!parent)
                    return 0;
                parent->m_lastChildResult = result;
                break;
            }
            if (target->m_parent == current) {
                // A new child: it first steps in this same scheduler step.
                current->SetChild(target);
                if (!target->Start())
                    target->Release();
                break;
            }
            // The target replaces the current task; walking up lets it take
            // its place under its own parent (a sibling) or end the chain up
            // to an ancestor.
            target->m_lastChildResult = current->GetResult();
            current->Release();
            if (!parent)
                break;
            current = parent;
        }
    }

    FindLeaf()->Step();
    return 1;
}

void CTask::RunSteps()
{
    while (RunStep()) { }
}

CTask* CTask::SetNext(CTask* task, BOOL addRef)
{
    if (task && !IsInChainOf(task))
        task->OnSwitchedTo();
    if (task && addRef)
        task->AddRef();
    CTask* previous = m_next;
    m_next = task;
    return previous;
}

CTask* CTask::FindLeaf()
{
    CTask* task = this;
    while (task->m_child)
        task = task->m_child;
    return task;
}

CTask* CTask::FindRoot()
{
    CTask* task = this;
    while (task->m_parent)
        task = task->m_parent;
    return task;
}

bool CTask::IsAncestorOf(const CTask* task) const
{
    if (!task)
        return false;
    for (const CTask* below = m_child; below; below = below->m_child) {
        if (below == task)
            return true;
    }
    return false;
}

bool CTask::IsDescendantOf(const CTask* task) const
{
    return task && task->IsAncestorOf(this);
}

bool CTask::IsInChainOf(const CTask* task) const
{
    return task && (task == this || IsAncestorOf(task) || IsDescendantOf(task));
}

int CTask::Release()
{
    // A task named with a reference that never started is dropped with the
    // task that named it.
    if (m_next && !IsInChainOf(m_next)) {
        CTask* pending = m_next;
        m_next = this;
        pending->Release();
    }
    if (m_child)
        m_child->Release();

    const int count = --m_refCount;
    if (count == 0 && m_parent) {
        // Only the link that actually holds this task is cleared: a pending
        // task that never started is not its parent's child.
        if (m_parent->m_child == this)
            m_parent->m_child = nullptr;
        delete this;
    }
    return count;
}

void CTask::ReplaceLink(CTask*& link, CTask* task)
{
    CTask* old = link;
    link = task;
    if (old && old != this && old != task)
        old->Release();
}

int CTask::PostCommand(UINT code)
{
    return FindLeaf()->OnCommand(code);
}

int CTask::PostNotify(UINT code, DWORD point, UINT flags)
{
    FindLeaf()->OnNotify(code, point, flags);
    return 1;
}

bool CTask::GetRefusalText(CString& text)
{
    text.Empty();
    if (m_refusalMessageId != -1)
        FormatRefusal(text, m_refusalMessageId);
    else
        text = m_refusalText;
    return !text.IsEmpty();
}

int CTask::SetUserValue(int value)
{
    const int previous = m_userValue;
    m_userValue = value;
    return previous;
}

bool CTask::SetKeyValue(int key, int value)
{
    if (key == -1)
        return false;
    for (CTask* task = FindRoot(); task; task = task->m_child) {
        if (task->m_key == key) {
            task->m_userValue = value;
            return true;
        }
    }
    return false;
}
