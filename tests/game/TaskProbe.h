// A scripted task for the scheduler tests: it records its start, steps and
// deletion in a shared journal and runs a test-given action on each step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/task/Task.h"

struct TaskJournal {
    std::vector<std::string> lines;
    int alive = 0;

    // The lines written since the last call, joined by spaces.
    std::string Take()
    {
        std::string joined;
        for (const std::string& line : lines)
            joined += (joined.empty() ? "" : " ") + line;
        lines.clear();
        return joined;
    }
};

class CProbeTask : public CTask {
public:
    CProbeTask(TaskJournal& journal, std::string name, CTask* parent)
        : CTask(parent)
        , m_journal(journal)
        , m_name(std::move(name))
    {
        ++m_journal.alive;
    }
    ~CProbeTask() override
    {
        --m_journal.alive;
        m_journal.lines.push_back(m_name + ".del");
    }

    int Start() override
    {
        m_journal.lines.push_back(m_name + ".start");
        return startResult;
    }
    void Step() override
    {
        ++steps;
        m_journal.lines.push_back(m_name + ".step");
        if (onStep)
            onStep(*this);
    }
    int GetResult() override { return result; }
    void OnSwitchedTo() override { ++switchedTo; }
    int OnCommand(UINT code) override
    {
        m_journal.lines.push_back(m_name + ".cmd" + std::to_string(code));
        return static_cast<int>(code) + 1;
    }
    void OnNotify(UINT code, DWORD point, UINT flags) override
    {
        m_journal.lines.push_back(m_name + ".notify" + std::to_string(code) + "@" + std::to_string(point & 0xFFFF) + ","
            + std::to_string(point >> 16) + "/" + std::to_string(flags));
    }

    // Names a new child and answers it.
    CProbeTask* StartChild(const std::string& name, int childStartResult = 1)
    {
        auto* child = new CProbeTask(m_journal, name, this);
        child->startResult = childStartResult;
        SetNext(child, TRUE);
        return child;
    }
    void End(int withResult)
    {
        result = withResult;
        SetNext(GetParent(), FALSE);
    }

    const std::string& GetName() const { return m_name; }

    std::function<void(CProbeTask&)> onStep;
    int startResult = 1;
    int result = 1;
    int steps = 0;
    int switchedTo = 0;

private:
    TaskJournal& m_journal;
    std::string m_name;
};
